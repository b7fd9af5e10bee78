// Documents painted page by page through the canvas, written to PDF and shown in the preview.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/print/Printers.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"

namespace {

std::string ReadAll(const std::string &file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int Count(const std::string &hay, const std::string &needle) {
  int n = 0;
  for (size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
  return n;
}

// Two pages: a black inch square at the printable corner, then a line of text.
void PaintTwoPages(TPrinter &p) {
  p.BeginDoc();
  TCanvas *c = p.Canvas();
  c->Brush()->SetColor(clBlack);
  c->FillRect(Rect(0, 0, p.Resolution(), p.Resolution()));
  p.NewPage();
  c->Font()->SetName("DejaVu Sans");
  c->Font()->SetSize(12);
  c->Brush()->SetColor(clWhite);
  c->TextOut(0, 0, "Factuur 2026-0001");
}

TEST(PrinterDocument, PagesLandWhereTheCanvasPaintedThem) {
  TPrinter p;
  p.SetOutput(pouPdf);
  p.SetFileName(tl::test::TempDir() + "/printer-pages.pdf");
  PaintTwoPages(p);
  p.EndDoc();
  ASSERT_EQ(p.PageCount(), 2);

  auto page1 = p.PageBitmap(0, 50); // 50 dpi: the 10 mm margin is about 20 pixels
  EXPECT_EQ(page1->Pixel(20 + 25, 20 + 25), clBlack);
  EXPECT_EQ(page1->Pixel(10, 10), clWhite);
  EXPECT_EQ(page1->Pixel(20 + 60, 20 + 25), clWhite);
  auto page2 = p.PageBitmap(1, 50);
  // A 12 point line is about a sixth of an inch high on paper, whatever the resolution.
  int top = -1, bottom = -1;
  for (int y = 0; y < 60; ++y)
    for (int x = 15; x < 200; ++x)
      if (page2->Pixel(x, y) != clWhite) {
        if (top < 0) top = y;
        bottom = y;
      }
  ASSERT_GE(top, 0) << "the text was painted near the top of the page";
  EXPECT_GE(bottom - top, 5);
  EXPECT_LE(bottom - top, 14);

  std::string pdf = ReadAll(p.FileName());
  ASSERT_GT(pdf.size(), 100u);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(Count(pdf, "/Type /Page\n") + Count(pdf, "/Type /Page\r") + Count(pdf, "/Type /Page "), 2);
}

TEST(PrinterDocument, LandscapeSwapsThePageAndMisuseIsRefused) {
  TPrinter p;
  int portraitW = p.PageWidth();
  p.SetOrientation(poLandscape);
  EXPECT_GT(p.PageWidth(), portraitW);
  EXPECT_THROW(p.EndDoc(), EPrinter);
  EXPECT_THROW(p.NewPage(), EPrinter);
  p.BeginDoc();
  EXPECT_THROW(p.BeginDoc(), EPrinter);
  EXPECT_THROW(p.SetOrientation(poPortrait), EPrinter);
  p.Abort();
  EXPECT_TRUE(p.Aborted());
  EXPECT_EQ(p.PageCount(), 0);
  p.SetOutput(pouPdf);
  p.BeginDoc();
  EXPECT_THROW(p.EndDoc(), EPrinter) << "PDF output without a file name";
  EXPECT_THROW(p.PageSetup().SetPaper("B7"), EPrinter);
  EXPECT_EQ(p.Printers()->Get(0), "PDF");
}

TEST(PrintPreview, PagesThroughTheDocumentAndZooms) {
  tl::test::ScriptedDialogs dialogs;
  TPrinter p;
  p.SetOutput(pouPreview);
  p.SetTitle("Proef");
  std::vector<std::string> seen;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *lbl = f->Find<TLabel>("lblPage");
    seen.push_back(lbl->Caption());
    EXPECT_FALSE(f->Find<TButton>("btnPrior")->Enabled());
    tl::test::Click(f->Find<TButton>("btnNext"));
    tl::test::Click(f->Find<TButton>("btnZoomIn"));
    seen.push_back(lbl->Caption());
    EXPECT_FALSE(f->Find<TButton>("btnNext")->Enabled());
    tl::test::Click(f->Find<TButton>("btnClose"));
  });
  PaintTwoPages(p);
  p.EndDoc();
  EXPECT_EQ(seen, (std::vector<std::string>{"Page 1 of 2 (50%)", "Page 2 of 2 (75%)"}));
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST(PrinterSetup, TheDialogServiceChoosesCopies) {
  tl::test::ScriptedDialogs dialogs;
  TPrinter p;
  dialogs.AnswerPrint(true, 3);
  EXPECT_TRUE(p.ExecuteSetupDialog());
  EXPECT_EQ(p.Copies(), 3);
  dialogs.AnswerPrint(false);
  EXPECT_FALSE(p.ExecuteSetupDialog());
  EXPECT_EQ(p.Copies(), 3);
}

} // namespace

namespace {

int TextHeightAt(int dpi) {
  TPrinter p;
  p.SetResolution(dpi);
  p.BeginDoc();
  TCanvas *c = p.Canvas();
  c->Font()->SetName("DejaVu Sans");
  c->Font()->SetSize(12);
  c->TextOut(0, 0, "x"); // the page's painter is active from here
  const int h = c->TextHeight("Factuur");
  p.Abort();
  return h;
}

} // namespace

// A 12 point line is measured on the page, in printer pixels, so it doubles with the resolution.
TEST(PrinterText, IsMeasuredInThePagesPixels) {
  const int h300 = TextHeightAt(300);
  const int h600 = TextHeightAt(600);
  EXPECT_GT(h300, 40); // 12 pt at 300 dpi is 50 pixels; the screen would give about 17
  EXPECT_NEAR(h600, 2 * h300, 3);
}

namespace {

TEST(PageSetupDialog, TheUserChoosesPaperOrientationAndMargins) {
  tl::test::ScriptedDialogs dialogs;
  TPrinter p;
  dialogs.AnswerPageSetup([](tl::PageSetupValues &page) {
    page.PaperName = "A5";
    page.Landscape = true;
    page.MarginLeft = 15;
    page.MarginBottom = 20;
  });
  ASSERT_TRUE(ChoosePageSetup(p.PageSetup(), "Pagina-instelling"));
  const tl::DialogRequest &asked = dialogs.Last();
  EXPECT_EQ(asked.kind, tl::DialogRequest::PageSetup);
  EXPECT_EQ(asked.Title, "Pagina-instelling");
  EXPECT_EQ(asked.Page.PaperName, "A4"); // it starts from the printer's own setup
  EXPECT_EQ(asked.Page.Papers, (std::vector<std::string>{"A3", "A4", "A5", "Letter", "Legal"}));
  const TPageSetup &s = p.PageSetup();
  EXPECT_EQ(s.PaperName, "A5");
  EXPECT_DOUBLE_EQ(s.PaperWidth, 148);
  EXPECT_DOUBLE_EQ(s.PaperHeight, 210);
  EXPECT_EQ(p.Orientation(), poLandscape);
  EXPECT_DOUBLE_EQ(s.MarginLeft, 15);
  EXPECT_DOUBLE_EQ(s.MarginTop, 10);
  EXPECT_DOUBLE_EQ(s.MarginBottom, 20);
  EXPECT_GT(p.PaperWidthPx(), p.PaperHeightPx()); // the page the printer makes follows the choice
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST(PageSetupDialog, CancelAndImpossibleChoicesLeaveTheSetupAlone) {
  struct Case {
    const char *What;
    std::function<void(tl::PageSetupValues &)> Change;
  };
  const Case cases[] = {
      {"margins wider than the paper", [](tl::PageSetupValues &v) { v.MarginLeft = 100; v.MarginRight = 110; }},
      {"margins taller than landscape paper", [](tl::PageSetupValues &v) { v.Landscape = true; v.MarginTop = 110; v.MarginBottom = 100; }},
      {"a negative margin", [](tl::PageSetupValues &v) { v.MarginTop = -1; }},
      {"an unknown paper", [](tl::PageSetupValues &v) { v.PaperName = "B5"; }},
  };
  for (const Case &c : cases) {
    tl::test::ScriptedDialogs dialogs;
    TPageSetup setup;
    dialogs.AnswerPageSetup(c.Change);
    EXPECT_THROW(ChoosePageSetup(setup), EPrinter) << c.What;
    EXPECT_EQ(setup.PaperName, "A4") << c.What;
    EXPECT_EQ(setup.Orientation, poPortrait) << c.What;
    EXPECT_DOUBLE_EQ(setup.MarginTop, 10) << c.What;
    EXPECT_DOUBLE_EQ(setup.MarginLeft, 10) << c.What;
  }
  tl::test::ScriptedDialogs dialogs;
  TPageSetup setup;
  dialogs.CancelPageSetup();
  EXPECT_FALSE(ChoosePageSetup(setup));
  EXPECT_EQ(setup.PaperName, "A4");
}

} // namespace
