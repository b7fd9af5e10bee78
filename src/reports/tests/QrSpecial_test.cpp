#include <gtest/gtest.h>

#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/vcl/Graphics.h"
#include "reports/QrSpecial.h"

using namespace tl::report;

TEST(PrintableCheckBoxes, CrossedByTheFieldsValue) {
  TComponent owner;
  TkbmMemTable t;
  t.FieldDefs().Add("ZIEK", ftString, 1);
  t.FieldDefs().Add("BOOL", ftBoolean);
  t.CreateTable();
  struct Case {
    Variant Text, Bool;
    bool TextChecked, BoolChecked;
  };
  const Case cases[] = {{Variant("T"), Variant(true), true, true},
                        {Variant("F"), Variant(false), false, false},
                        {Variant::Null(), Variant::Null(), false, false},
                        {Variant("2"), Variant(true), true, true}};
  for (auto &c : cases) t.AppendRecord({c.Text, c.Bool});
  TDataSource src;
  src.SetDataSet(&t);

  auto *rep = new TQVQuickReport(&owner);
  rep->DataSource = &src;
  auto *band = new TQVQRBand(&owner);
  band->BandType = rbDetail;
  band->SetName("Detail");
  band->SetParent(rep);
  auto box = [&](const char *field, int left) {
    auto *b = new TQrCheckBox(&owner);
    b->SetDataSource(&src);
    b->SetDataField(field);
    b->SetValueChecked("T");
    b->SetValueUnchecked("F");
    b->Left = left;
    b->SetParent(band);
    return b;
  };
  box("ZIEK", 0);
  box("BOOL", 40);
  auto *unbound = new TQrCheckBox(&owner); // no field: always crossed
  unbound->Left = 80;
  unbound->SetParent(band);
  auto *byCode = new TQRCheck(&owner);
  byCode->Left = 120;
  byCode->SetParent(band);
  int row = 0;
  band->BeforePrint = [&](TObject *, bool &) { byCode->Checked = row++ % 2 == 0; };

  rep->Prepare();
  const auto &items = rep->Report().Pages().at(0).Items;
  ASSERT_EQ(items.size(), 4 * std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[4 * i].Checked, cases[i].TextChecked);
    EXPECT_EQ(items[4 * i + 1].Checked, cases[i].BoolChecked);
    EXPECT_TRUE(items[4 * i + 2].Checked);
    EXPECT_EQ(items[4 * i + 3].Checked, i % 2 == 0);
    EXPECT_EQ(items[4 * i].Kind, okCheckBox);
  }
}

TEST(PrintableCheckBoxes, PenIsThreeTimesAsWideOnThePrinter) {
  TComponent owner;
  auto *rep = new TQVQuickReport(&owner);
  auto *band = new TQVQRBand(&owner);
  band->SetParent(rep);
  auto *box = new TQrCheckBox(&owner);
  box->Pen.Width = 1;
  box->SetParent(band);
  rep->Prepare();
  const auto &item = rep->Report().Pages().at(0).Items.at(0);
  EXPECT_DOUBLE_EQ(item.PenWidth, 3 * 25.4 / QrPrinterResolution);
  // The screen keeps the control's own width.
  TBitmap bmp(30, 30);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(TRect(0, 0, 30, 30));
  box->Paint(bmp.Canvas());
  EXPECT_EQ(bmp.Canvas()->Pen()->Width(), 1);
  EXPECT_NE(bmp.Pixel(10, 10), bmp.Pixel(5, 10)); // the diagonals cross in the middle
}

TEST(PrintableCheckBoxes, ShapeSetterSizesLines) {
  TComponent owner;
  auto *box = new TQrCheckBox(&owner);
  EXPECT_EQ(box->Width, 20);
  EXPECT_EQ(box->Height, 20);
  box->Pen.Width = 2;
  box->SetShape(qrsVertLine);
  EXPECT_EQ(box->Width, 5);
  box->SetShape(qrsHorLine);
  EXPECT_EQ(box->Height, 5);
}
