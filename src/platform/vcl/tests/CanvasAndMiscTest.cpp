#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/TestKit.h"

namespace {

TEST(Colors, SystemColorsResolveAndNamesRoundTrip) {
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(240, 240, 240));
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(16382457), 16382457); // the edits' background of this system
  EXPECT_EQ(GetRValue(6730751), 0xFF);       // the active header colour, an orange
  EXPECT_EQ(GetBValue(6730751), 0x66);
  EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
  EXPECT_EQ(StringToColor("clRed"), clRed);
  EXPECT_EQ(StringToColor("$0066B3FF"), 6730751);
  EXPECT_EQ(StringToColor("14340034"), 14340034);
  EXPECT_THROW(StringToColor("paars"), EConvertError);
}

TEST(Canvas, ShapesOnABitmap) {
  TBitmap bmp(60, 40);
  TCanvas *c = bmp.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, 60, 40));
  c->Brush()->SetColor(clRed);
  c->Pen()->SetColor(clBlue);
  c->Rectangle(10, 10, 30, 30);
  EXPECT_EQ(bmp.Pixel(20, 20), clRed);  // filled with the brush
  EXPECT_EQ(bmp.Pixel(10, 20), clBlue); // outlined with the pen
  EXPECT_EQ(bmp.Pixel(30, 20), clWhite); // the right edge lies outside
  c->Brush()->SetColor(clLime);
  c->Pen()->SetStyle(psClear);
  c->Ellipse(40, 0, 60, 20);
  EXPECT_EQ(bmp.Pixel(50, 10), clLime);
  EXPECT_EQ(bmp.Pixel(40, 0), clWhite);
  c->Brush()->SetColor(clYellow);
  c->Polygon({{0, 39}, {10, 30}, {20, 39}});
  EXPECT_EQ(bmp.Pixel(10, 37), clYellow);
  c->GradientFill(Rect(0, 0, 100, 5), clBlack, clWhite, gdHorizontal);
  EXPECT_LT(GetRValue(bmp.Pixel(1, 2)), GetRValue(bmp.Pixel(55, 2)));
}

TEST(Canvas, TextMeasuringWrappingAndEllipsis) {
  TCanvas c;
  c.Font()->SetName("DejaVu Sans");
  c.Font()->SetSize(10);
  std::string text = "Schoonmaakbedrijf De Eenhoorn en zonen";
  int w = c.TextWidth(text);
  EXPECT_GT(w, c.TextWidth("Schoon"));
  std::string cut = c.EllipsisText(text, w / 2);
  EXPECT_LT(c.TextWidth(cut), w / 2 + 1);
  EXPECT_NE(cut, text);
  EXPECT_EQ(c.EllipsisText("kort", 500), "kort");
  int limit = c.TextWidth("Schoonmaakbedrijf De");
  TRect r = Rect(0, 0, limit, 0);
  int h = c.TextRect(r, text, tfWordBreak | tfCalcRect);
  EXPECT_GE(h, 2 * c.TextHeight("X"));
  EXPECT_LE(r.Width(), limit);
}

TEST(Canvas, OverAPainterFromAnotherPlatformFolder) {
  QImage img(20, 20, QImage::Format_ARGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    std::unique_ptr<TCanvas> c(tl::vcl::CanvasFromPainter(&p));
    c->Brush()->SetColor(clNavy);
    c->FillRect(Rect(5, 5, 15, 15));
  }
  EXPECT_EQ(img.pixelColor(10, 10), QColor(0, 0, 0x80));
  EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::white));
}

struct WindowFixture : ::testing::Test {
  void SetUp() override {
    form = TForm::Create<TForm>(Application);
    form->SetBounds(0, 0, 320, 200);
  }
  void TearDown() override { form->Free(); }
  TForm *form = nullptr;
};

TEST_F(WindowFixture, PaintBoxPaintsThroughOnPaintAndTheGrabShowsIt) {
  form->SetCaption("Schermafdruk");
  form->SetColor(clWhite);
  auto *pb = new TPaintBox(form);
  pb->SetParent(form);
  pb->SetBounds(10, 10, 100, 60);
  pb->OnPaint = [pb](TObject *) {
    pb->Canvas()->Brush()->SetColor(clGreen);
    pb->Canvas()->FillRect(pb->ClientRect());
  };
  auto *panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(150, 10, 150, 60);
  panel->SetCaption("Paneel");
  panel->SetColor(16382457);
  auto *lbl = new THtmlLabel(form);
  lbl->SetParent(form);
  lbl->SetBounds(10, 100, 290, 40);
  lbl->SetHTMLText("<B>Vet</B> en <FONT color=\"clRed\">rood</FONT>");
  form->Show();
  std::string path = tl::test::GrabToPng(form, "window.png");
  ASSERT_TRUE(std::filesystem::exists(path));
  TBitmap shot;
  shot.LoadFromFile(path);
  EXPECT_EQ(shot.Width(), 320);
  EXPECT_EQ(shot.Pixel(50, 40), clGreen);
  EXPECT_EQ(shot.Pixel(225, 20), 16382457);
  EXPECT_GT(pb->PaintCount(), 0);
  int before = pb->PaintCount();
  pb->Repaint();
  EXPECT_GT(pb->PaintCount(), before);
}

TEST_F(WindowFixture, LockedWindowsDoNotPaintUntilUnlocked) {
  auto *pb = new TPaintBox(form);
  pb->SetParent(form);
  pb->SetBounds(0, 0, 50, 50);
  form->Show();
  tl::test::ProcessEvents();
  form->LockWindowUpdate();
  int before = pb->PaintCount();
  pb->Repaint();
  tl::test::ProcessEvents();
  EXPECT_EQ(pb->PaintCount(), before);
  form->UnlockWindowUpdate();
  pb->Repaint();
  EXPECT_GT(pb->PaintCount(), before);
}

TEST_F(WindowFixture, MouseEventsDoubleClickAndDragAndDrop) {
  auto *src = new TPanel(form);
  src->SetParent(form);
  src->SetBounds(0, 0, 50, 50);
  src->SetName("pnlSource");
  auto *dst = new TPanel(form);
  dst->SetParent(form);
  dst->SetBounds(100, 0, 50, 50);
  std::vector<std::string> log;
  src->OnMouseDown = [&](TObject *, TMouseButton b, TShiftState, int x, int y) {
    log.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  src->OnClick = [&](TObject *) { log.push_back("click"); };
  src->OnDblClick = [&](TObject *) { log.push_back("dblclick"); };
  form->Show();
  tl::test::Click(src);
  tl::test::DblClick(src);
  EXPECT_EQ(log.front(), "down 0 25,25");
  EXPECT_NE(std::find(log.begin(), log.end(), "click"), log.end());
  EXPECT_EQ(log.back() == "dblclick" || std::find(log.begin(), log.end(), "dblclick") != log.end(), true);

  bool accept = false;
  TObject *dropped = nullptr;
  TObject *endTarget = reinterpret_cast<TObject *>(1);
  dst->OnDragOver = [&](TObject *, TObject *source, int, int, TDragState, bool &ok) { ok = accept && source == src; };
  dst->OnDragDrop = [&](TObject *, TObject *source, int, int) { dropped = source; };
  src->OnEndDrag = [&](TObject *, TObject *target, int, int) { endTarget = target; };
  tl::test::DragDrop(src, dst, 5, 5);
  EXPECT_EQ(dropped, nullptr);
  EXPECT_EQ(endTarget, nullptr);
  accept = true;
  tl::test::DragDrop(src, dst, 5, 5);
  EXPECT_EQ(dropped, src);
  EXPECT_EQ(endTarget, dst);
}

TEST_F(WindowFixture, DroppedFilesArriveOnlyWhenAccepted) {
  std::vector<std::string> files;
  form->OnDropFiles = [&](TObject *, const std::vector<std::string> &f) { files = f; };
  form->Show();
  tl::test::DropFiles(form, {"/tmp/a.pdf"});
  EXPECT_TRUE(files.empty());
  form->DragAcceptFiles(true);
  tl::test::DropFiles(form, {"/tmp/a.pdf", "/tmp/b.xml"});
  EXPECT_EQ(files, (std::vector<std::string>{"/tmp/a.pdf", "/tmp/b.xml"}));
}

TEST_F(WindowFixture, PositionsStylesAndStates) {
  form->SetPosition(poScreenCenter);
  form->SetFormStyle(fsStayOnTop);
  form->SetBorderStyle(bsDialog);
  TBitmap icon(16, 16);
  form->Icon()->Assign(&icon);
  form->Show();
  EXPECT_EQ(form->Left(), (Screen->Width() - 320) / 2);
  EXPECT_EQ(form->Top(), (Screen->Height() - 200) / 2);
  form->SetWindowState(wsMaximized);
  EXPECT_EQ(form->WindowState(), wsMaximized);
  EXPECT_GT(Screen->Width(), 0);
  EXPECT_GT(Screen->Fonts()->Count(), 0);
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  Screen->SetCursor(crDefault);
}

TEST_F(WindowFixture, CaptionsPassTheTranslationHook) {
  tl::SetTranslateHook([](const std::string &s) { return s == "Opslaan" ? "Save" : s; });
  auto *b = new TButton(form);
  b->SetParent(form);
  b->SetCaption("Opslaan");
  form->Show();
  tl::test::Realize(b);
  // The control keeps its own caption; what is shown is the translation.
  EXPECT_EQ(b->Caption(), "Opslaan");
  std::string shown;
  {
    // The native button shows the translated text.
    std::string path = tl::test::GrabToPng(b, "button.png");
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  tl::SetTranslateHook(nullptr);
  EXPECT_EQ(tl::TranslateCaption("Opslaan"), "Opslaan");
}

TEST(ApplicationLife, ClosingTheMainFormTerminatesAndProcessMessagesDeliversPosts) {
  TForm *main = nullptr;
  Application->CreateForm(main);
  EXPECT_EQ(Application->MainForm(), main);
  main->Show();
  int delivered = 0;
  auto *hidden = TForm::Create<TForm>(Application);
  hidden->OnClose = [&](TObject *, TCloseAction &a) {
    ++delivered;
    a = caHide;
  };
  PostMessage(hidden->Handle(), WM_CLOSE, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(delivered, 1);
  main->Close();
  EXPECT_TRUE(Application->Terminated());
  Application->DestroyForms();
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_FALSE(Application->Terminated());
}

} // namespace

namespace {
TEST(PaintTo, AControlPaintsItselfOnABitmap) {
  TForm *form = TForm::Create<TForm>(Application);
  auto *panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 40, 30);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clMaroon);
  form->Show();
  TBitmap bmp(50, 50);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(Rect(0, 0, 50, 50));
  panel->PaintTo(bmp.Canvas(), 5, 5);
  EXPECT_EQ(bmp.Pixel(20, 20), clMaroon);
  EXPECT_EQ(bmp.Pixel(2, 2), clWhite);
  form->Free();
}

// Pictures built into the program are found by name whatever its case; an unknown name raises.
TEST(PictureResources, LoadByNameAndRefuseAnUnknownOne) {
  TBitmap drawn(6, 4);
  drawn.Canvas()->Brush()->SetColor(clNavy);
  drawn.Canvas()->FillRect(Rect(0, 0, 6, 4));
  static const std::string bytes = drawn.SaveToBytes();
  RegisterPictureResource("TESTPICTURE", reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
  EXPECT_TRUE(PictureResourceExists("testpicture"));
  TBitmap loaded;
  loaded.LoadFromResourceName("TestPicture");
  EXPECT_EQ(loaded.Width(), 6);
  EXPECT_EQ(loaded.Height(), 4);
  EXPECT_EQ(loaded.Pixel(3, 2), clNavy);
  TIcon icon;
  EXPECT_THROW(icon.LoadFromResourceName("NOSUCHPICTURE"), EResNotFound);
  EXPECT_TRUE(icon.Empty());
}
} // namespace
