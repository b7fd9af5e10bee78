#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "platform/print/Printers.h"
#include "platform/report/Report.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"

using namespace tl::report;

namespace {

class ReportPreview : public ::testing::Test {
protected:
  void SetUp() override {
    std::vector<tl::test::TSale> rows;
    static std::vector<std::string> names;
    names.clear();
    names.reserve(200);
    for (int i = 0; i < 150; ++i) {
      names.push_back("Klant " + std::to_string(i + 1));
      rows.push_back({i < 100 ? "Noord" : "Zuid", names.back().c_str(), 1.0 * i});
    }
    tl::test::FillSales(Sales, rows);
    tl::test::BuildGroupedReport(Report, &Sales);
    Report.Prepare();
    ASSERT_GE(Report.PageCount(), 3);
  }
  void TearDown() override { SetPreviewTextHook(nullptr); }

  std::string PageLabel(TCustomForm *f) { return f->Find<TLabel>("lblPage")->Caption(); }
  void ClickButton(TCustomForm *f, const char *name) { tl::test::Click(f->Find<TButton>(name)); }

  TkbmMemTable Sales;
  TReport Report;
  tl::test::ScriptedDialogs Dialogs;
};

} // namespace

TEST_F(ReportPreview, PagesAndZooms) {
  const std::string n = std::to_string(Report.PageCount());
  Dialogs.OnModal([&](TCustomForm *f) {
    EXPECT_EQ(PageLabel(f), "Page 1 of " + n + "  (100%)");
    EXPECT_FALSE(f->Find<TButton>("btnPrior")->Enabled());
    ClickButton(f, "btnNext");
    EXPECT_EQ(PageLabel(f), "Page 2 of " + n + "  (100%)");
    ClickButton(f, "btnLast");
    EXPECT_EQ(PageLabel(f), "Page " + n + " of " + n + "  (100%)");
    EXPECT_FALSE(f->Find<TButton>("btnNext")->Enabled());
    ClickButton(f, "btnFirst");
    EXPECT_EQ(f->Find<TEdit>("edtPage")->Text(), "1");
    // Go to a page typed by the user; a page outside the report is refused with a message.
    f->Find<TEdit>("edtPage")->SetText("2");
    ClickButton(f, "btnGoto");
    EXPECT_EQ(f->Find<TEdit>("edtPage")->Text(), "2");
    Dialogs.AnswerMessage(mrOk);
    f->Find<TEdit>("edtPage")->SetText("99");
    ClickButton(f, "btnGoto");
    EXPECT_EQ(Dialogs.Last().Text, "Select a page from 1 to " + n);
    EXPECT_EQ(f->Find<TEdit>("edtPage")->Text(), "99"); // still on page 2, the text left for correction
    EXPECT_NE(PageLabel(f).find("Page 2 of"), std::string::npos);
    // Zoom in and out, and to the width of the window.
    ClickButton(f, "btnZoomIn");
    EXPECT_NE(PageLabel(f).find("(125%)"), std::string::npos);
    ClickButton(f, "btnZoomOut");
    ClickButton(f, "btnZoomOut");
    EXPECT_NE(PageLabel(f).find("(75%)"), std::string::npos);
    ClickButton(f, "btnZoomWidth");
    const std::string widthZoom = PageLabel(f);
    ClickButton(f, "btnZoomFit");
    EXPECT_NE(PageLabel(f), widthZoom); // the whole page is smaller than its width
    ClickButton(f, "btnClose");
  });
  EXPECT_EQ(Report.ShowPreview(), mrOk);
  EXPECT_EQ(Dialogs.Pending(), 0);
}

TEST_F(ReportPreview, SearchGoesToThePageWithTheText) {
  // "Klant 140" stands on the last group's pages.
  int expectedPage = -1;
  for (int i = 0; i < Report.PageCount() && expectedPage < 0; ++i)
    for (auto &line : Report.Pages()[i].TextLines())
      if (line.rfind("Klant 140 ", 0) == 0) expectedPage = i + 1;
  ASSERT_GT(expectedPage, 1);
  Dialogs.OnModal([&](TCustomForm *f) {
    f->Find<TEdit>("edtFind")->SetText("klant 140");
    ClickButton(f, "btnFind");
    EXPECT_EQ(f->Find<TEdit>("edtPage")->Text(), std::to_string(expectedPage));
    Dialogs.AnswerMessage(mrOk);
    f->Find<TEdit>("edtFind")->SetText("niet aanwezig");
    ClickButton(f, "btnFind");
    EXPECT_EQ(Dialogs.Last().Text, "Text not found: niet aanwezig");
    ClickButton(f, "btnClose");
  });
  Report.ShowPreview();
}

TEST_F(ReportPreview, SavesToTheChosenFormat) {
  const std::string file = tl::test::TempPath("preview.txt");
  Dialogs.OnModal([&](TCustomForm *f) {
    Dialogs.AnswerFile(file);
    ClickButton(f, "btnSave");
    ClickButton(f, "btnClose");
  });
  Report.ShowPreview();
  EXPECT_EQ(tl::ReadFileBytes(file), Report.AsText());
}

TEST_F(ReportPreview, ShowsTheTranslatedTexts) {
  SetPreviewTextHook([](const std::string &t) {
    if (t == "Page") return std::string("Pagina");
    if (t == "of") return std::string("van");
    if (t == "Print") return std::string("Afdrukken");
    return t;
  });
  Dialogs.OnModal([&](TCustomForm *f) {
    EXPECT_EQ(PageLabel(f).substr(0, 11), "Pagina 1 va");
    EXPECT_EQ(f->Find<TButton>("btnPrint")->Caption(), "Afdrukken");
    ClickButton(f, "btnClose");
  });
  Report.ShowPreview();
}

TEST_F(ReportPreview, PrintsAfterThePrintDialog) {
  auto previous = SetPrinter(std::make_unique<TPrinter>());
  Printer()->SetOutput(pouPdf);
  Printer()->SetFileName(tl::test::TempPath("preview-print.pdf"));
  Dialogs.OnModal([&](TCustomForm *f) {
    Dialogs.AnswerPrint(false); // cancelled: nothing printed
    ClickButton(f, "btnPrint");
    EXPECT_EQ(Printer()->PageCount(), 0);
    Dialogs.AnswerPrint(true);
    ClickButton(f, "btnPrint");
    ClickButton(f, "btnClose");
  });
  Report.ShowPreview();
  EXPECT_EQ(Printer()->PageCount(), Report.PageCount());
  EXPECT_EQ(Dialogs.Pending(), 0);
  SetPrinter(std::move(previous));
}
