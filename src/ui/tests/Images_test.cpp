#include <gtest/gtest.h>

#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridTestKit.h"
#include "platform/grid/dxDBGrid.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/DM_Images.h"
#include "ui/Frm_Styl.h"
#include "ui/vizDBGrid.h"

namespace {

std::unique_ptr<TBitmap> Filled(int w, int h, TColor c) {
  auto bmp = std::make_unique<TBitmap>(w, h);
  bmp->Canvas()->Brush()->SetColor(c);
  bmp->Canvas()->FillRect(Rect(0, 0, w, h));
  return bmp;
}

TEST(TopRightPictures, TheSeasonDecidesTheList) {
  TDMImages images(nullptr);
  struct Case {
    int Month, Day;
    TImageList *Seasonal;
    TImageList *Valentine;
  } cases[] = {
      {12, 14, images.ilTopRightNormaImages, images.ilTopRightNormaImages},
      {12, 15, images.ilTopRightChristmasImages, images.ilTopRightNormaImages},
      {12, 28, images.ilTopRightChristmasImages, images.ilTopRightNormaImages},
      {12, 29, images.ilTopRightNewYearImages, images.ilTopRightNormaImages},
      {1, 3, images.ilTopRightNewYearImages, images.ilTopRightNormaImages},
      {1, 4, images.ilTopRightNewYearSecondImages, images.ilTopRightNormaImages},
      {1, 17, images.ilTopRightNewYearSecondImages, images.ilTopRightNormaImages},
      {1, 18, images.ilTopRightNormaImages, images.ilTopRightNormaImages},
      {2, 10, images.ilTopRightNormaImages, images.ilTopRightNormaImages},
      {2, 11, images.ilTopRightNormaImages, images.ilTopRightValentineImages},
      {2, 14, images.ilTopRightNormaImages, images.ilTopRightValentineImages},
      {2, 15, images.ilTopRightNormaImages, images.ilTopRightNormaImages},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.Day) + "-" + std::to_string(c.Month));
    const TDateTime day = EncodeDate(2026, c.Month, c.Day);
    EXPECT_EQ(images.SeasonalList(day), c.Seasonal);
    EXPECT_EQ(images.ValentineList(day), c.Valentine);
  }
  auto pic = images.SeasonalTopRightPicture(EncodeDate(2026, 12, 20));
  ASSERT_GT(images.ilTopRightChristmasImages->Count(), 0);
  EXPECT_EQ(pic->Width(), 166);
  EXPECT_EQ(pic->Height(), 115);
  // The Christmas picture it copied, pixel for pixel.
  EXPECT_EQ(pic->Pixel(80, 2), images.ilTopRightChristmasImages->Image(0)->Pixel(80, 2));
}

TEST(BitmapRoutines, BlendingWeighsTheTwoPicturesOverTheirCommonSize) {
  auto first = Filled(4, 3, RGB(200, 100, 0));
  auto second = Filled(3, 5, RGB(0, 50, 255));
  auto none = BlendBitmaps(first.get(), second.get(), 0);
  auto all = BlendBitmaps(first.get(), second.get(), 255);
  auto half = BlendBitmaps(first.get(), second.get(), 128);
  EXPECT_EQ(none->Width(), 3);
  EXPECT_EQ(none->Height(), 3);
  EXPECT_EQ(none->Pixel(1, 1), RGB(200, 100, 0));
  EXPECT_EQ(all->Pixel(2, 2), RGB(0, 50, 255));
  // Each product divided on its own: 127*200/255 = 99, 128*0/255 = 0; 127*100/255 + 128*50/255 = 49 + 25.
  EXPECT_EQ(half->Pixel(0, 0), RGB(99, 74, 128));
}

TEST(BitmapRoutines, ResamplingAveragesBoxesMeasuredOneWider) {
  // A 4 by 1 source 0, 100, 200, 40 (red) sampled to 2 by 1: columns 0..1 and 1..2.
  TBitmap src(4, 1);
  const int reds[] = {0, 100, 200, 40};
  for (int x = 0; x < 4; ++x) src.Canvas()->SetPixel(x, 0, RGB(reds[x], 0, 0));
  auto out = ResampleBitmap(&src, 2, 1);
  ASSERT_EQ(out->Width(), 2);
  EXPECT_EQ(out->Pixel(0, 0), RGB(50, 0, 0));
  EXPECT_EQ(out->Pixel(1, 0), RGB(150, 0, 0)); // the last source column takes no part
  std::unique_ptr<TBitmap> resized = Filled(10, 10, RGB(9, 9, 9));
  ResizeBitmap(resized, 3, 4);
  EXPECT_EQ(resized->Width(), 3);
  EXPECT_EQ(resized->Height(), 4);
  EXPECT_EQ(resized->Pixel(2, 3), RGB(9, 9, 9));
}

TEST(BitmapRoutines, DrawingOnAColourReplacesTheSeeThroughColour) {
  auto pic = Filled(4, 4, clFuchsia);
  pic->Canvas()->SetPixel(1, 1, RGB(10, 20, 30));
  auto out = DrawOnColour(pic.get(), RGB(1, 2, 3));
  EXPECT_EQ(out->Pixel(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(out->Pixel(1, 1), RGB(10, 20, 30));
  auto fitted = ResizeBitmapOnColor(pic.get(), 2, 2, RGB(1, 2, 3));
  EXPECT_EQ(fitted->Width(), 2);
  // Box of source columns and rows 1..2: the one drawn pixel and three of the background.
  EXPECT_EQ(fitted->Pixel(1, 1), RGB((3 + 10) / 4, (6 + 20) / 4, (9 + 30) / 4));
}

TEST(GridStyles, RegisteredSortedAndAppliedByName) {
  RegisterGridStyles();
  auto *again = new tdxdbgstyle();
  again->Color = clRed;
  RegisterGridStyle("qv", again); // a second "qv" is ignored
  EXPECT_EQ(FindGridStyle("qv")->Color, RGB(249, 249, 249));
  EXPECT_EQ(FindGridStyle("qv")->ArrowsColor, RGB(255, 179, 102));
  EXPECT_EQ(FindGridStyle("geen"), nullptr);
  EXPECT_EQ(GridStyleNames(), (std::vector<std::string>{"qv", "qvbluefont", "qvredfont", "qvwhite"}));

  TdxDBGrid grid(nullptr);
  ApplyGridStyle(&grid, "qvwhite");
  EXPECT_EQ(grid.Color(), clWhite);
  EXPECT_EQ(grid.Font()->Color(), clBlack);
  // Every background white and every text black.
  TcxGridTableView *view = grid.View();
  for (const TcxViewParams &p : {view->ContentParams(-1, nullptr), view->HeaderParams(nullptr), view->GroupParams(0, 0),
                                 view->FooterParams(nullptr), view->GroupByBoxParams(), view->BandHeaderParams(0)}) {
    EXPECT_EQ(p.Color, clWhite);
    EXPECT_EQ(p.TextColor, clBlack);
  }
  EXPECT_EQ(FindGridStyle("qvwhite")->ArrowsColor, clRed);
  ApplyGridStyle(&grid, "qv");
  EXPECT_EQ(view->HeaderParams(nullptr).Color, RGB(194, 207, 218));
  EXPECT_EQ(view->HeaderParams(nullptr).TextColor, clNavy);
  EXPECT_EQ(view->GroupByBoxParams().Color, RGB(138, 163, 185));
  EXPECT_EQ(view->ContentParams(-1, nullptr).Color, RGB(249, 249, 249));
  ApplyGridStyle(&grid, "onbekend"); // changes nothing
  EXPECT_EQ(view->ContentParams(-1, nullptr).Color, RGB(249, 249, 249));
}

TEST(GridStyles, AStyledGridMarksItsGroupsInTheArrowsColourAndLeavesTheWheelToScrolling) {
  RegisterGridStyles();
  TForm *form = TCustomForm::Create<TForm>(nullptr);
  form->SetBounds(0, 0, 400, 160);
  auto *table = new TkbmMemTable(form);
  table->FieldDefs().Add("REGIO", ftString, 20);
  table->FieldDefs().Add("CODE", ftInteger);
  table->CreateTable();
  table->Open();
  for (int i = 1; i <= 30; ++i) table->AppendRecord({i <= 15 ? "Noord" : "Zuid", i});
  table->First();
  auto *src = new TDataSource(form);
  src->SetDataSet(table);
  auto *grid = new TdxDBGrid(form);
  grid->SetParent(form);
  grid->SetAlign(alClient);
  grid->SetDataSource(src);
  grid->CreateColumn()->SetFieldName("REGIO");
  grid->CreateColumn()->SetFieldName("CODE");
  grid->ColumnByFieldName("REGIO")->SetGroupIndex(0);
  form->Show();
  tl::test::Realize(form);
  ASSERT_EQ(tl::test::ShownCellText(grid, 0, 0).substr(0, 2), "- ") << "row 0 is the first group row";

  EXPECT_EQ(tl::test::ShownCellPixels(grid, 0, 0, clRed), 0) << "unstyled, the mark has the group text's colour";
  ApplyGridStyle(grid, "qvwhite");
  EXPECT_EQ(grid->ArrowsColor(), clRed);
  EXPECT_GT(tl::test::ShownCellPixels(grid, 0, 0, clRed), 0) << "the mark is painted red";
  EXPECT_GT(tl::test::ShownCellPixels(grid, 0, 0, clBlack), 0) << "the group text stays black";
  ApplyGridStyle(grid, "qvbluefont");
  EXPECT_EQ(tl::test::ShownCellPixels(grid, 0, 0, clRed), 0) << "the next style's arrows replace the red";

  // The wheel scrolls the rows and leaves the focused row where it is.
  EXPECT_FALSE(grid->Options() & egoMouseScroll);
  tl::test::ClickCell(grid, 1, 1);
  const int focused = grid->FocusedAbsoluteIndex();
  tl::test::TurnWheel(grid, -2);
  EXPECT_EQ(grid->FocusedAbsoluteIndex(), focused);
  ApplyGridStyle(grid, "onbekend");
  EXPECT_EQ(grid->ArrowsColor(), clBlue) << "an unknown style changes nothing";
  form->Free();
}

TEST(GridStyles, TheStyleWindowOffersTheNamesAndAnswersOkOrCancel) {
  RegisterGridStyles();
  tl::test::ScriptedDialogs dialogs;
  auto *frm = TForm::Create<TFrmStyl>(nullptr);
  EXPECT_EQ(frm->Stylnames->Items()->Count(), 4);
  dialogs.OnModal([](TCustomForm *f) {
    auto *styl = static_cast<TFrmStyl *>(f);
    tl::test::ChooseRow(styl->Stylnames, 1);
    tl::test::Click(styl->PnlOk);
  });
  EXPECT_EQ(frm->ShowModal(), mrOk);
  EXPECT_EQ(frm->Stylnames->Items()->Strings(frm->Stylnames->ItemIndex()), "qvbluefont");
  dialogs.OnModal([](TCustomForm *f) { tl::test::Click(static_cast<TFrmStyl *>(f)->PnlCancel); });
  EXPECT_EQ(frm->ShowModal(), mrCancel);

  // A window's chosen style reaches its data grids.
  auto *grid = new TvizDBGrid(frm);
  grid->SetParent(frm);
  frm->SetStyleName("qvredfont");
  EXPECT_EQ(grid->View()->HeaderParams(nullptr).TextColor, clRed);
  EXPECT_EQ(grid->View()->ContentParams(-1, nullptr).TextColor, clRed);
  frm->Free();
}

} // namespace
