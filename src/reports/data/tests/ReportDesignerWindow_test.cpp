#include <gtest/gtest.h>

#include "platform/db/kbmMemTable.h"
#include "platform/report/ReportDesigner.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "reports/data/frxClass.h"
#include "reports/data/frxDesgn.h"

using namespace tl::report;

namespace {

class DesignerWindowOfTheProgram : public ::testing::Test {
protected:
  void SetUp() override {
    Sales.FieldDefs().Add("NAME", ftString, 40);
    Sales.FieldDefs().Add("AMOUNT", ftFloat);
    Sales.CreateTable();
    Sales.AppendRecord({Variant("Bakker"), Variant(10.5)});
    Sales.AppendRecord({Variant("Visser"), Variant(20.0)});
    Sales.AppendRecord({Variant("Smit"), Variant(4.25)});
    Sales.First();
    Report.Engine().DataSets["Sales"] = &Sales;
  }
  void TearDown() override {
    SetFrxDesignerComp(nullptr);
    SetDesignerWindow(nullptr);
  }
  void Click(TCustomForm *f, const char *name) { tl::test::Click(f->Find<TButton>(name)); }

  TkbmMemTable Sales;
  TfrxReport Report;
  tl::test::ScriptedDialogs Dialogs;
};

} // namespace

// A new report designed in the program's designer window takes the designer component's
// defaults, is stored through its OnSaveReport, and runs from the stored definition.
TEST_F(DesignerWindowOfTheProgram, DesignedReportIsSavedThroughTheComponentAndRuns) {
  TfrxDesigner designer;
  designer.DefaultFontHeight = -16; // 12 points
  designer.DefaultPaperSize = 11;   // A5
  designer.DefaultLeftMargin = 15;
  designer.Restrictions.insert(drDontPreviewReport);
  TMemoryStream stored;
  int saves = 0;
  designer.OnSaveReport = [&](TfrxReport *r, bool SaveAs) {
    EXPECT_EQ(r, &Report);
    EXPECT_FALSE(SaveAs);
    ++saves;
    stored.SetSize(0);
    r->SaveToStream(&stored);
    return true;
  };
  SetFrxDesignerComp(&designer);
  Report.ReportOptions.Name = "Omzetlijst";
  Dialogs.OnModal([&](TCustomForm *f) {
    EXPECT_FALSE(f->Find<TButton>("btnPreview")->Enabled());
    TReportDesigner &d = ReportDesignerOf(f);
    d.AddBand(bkMasterData);
    d.SetProperty("DataSet", "Sales");
    const std::string name = d.InsertDataField("MasterData1", "Sales", "NAME", 0, 0).Name;
    const std::string amount = d.InsertDataField("MasterData1", "Sales", "AMOUNT", 40.4, 0.7).Name;
    EXPECT_DOUBLE_EQ(d.FindObject(amount)->Font.Size, 12);
    d.MoveSelection(9.8, 0); // to 50 mm
    d.Select(name);
    d.Select(amount, true);
    d.AlignSelection(daTop);
    d.SizeObject(amount, 3, -10.2, 0); // 20 mm wide
    d.SetProperty("DisplayFormat", "0.00");
    d.Undo();
    d.Redo();
    Click(f, "btnSave");
    Click(f, "btnClose");
  });
  Report.DesignReport();
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(Dialogs.Pending(), 0);

  TReport back;
  back.DataSets["Sales"] = &Sales;
  stored.SetPosition(0);
  std::string xml(static_cast<size_t>(stored.Size()), '\0');
  stored.ReadBuffer(xml.data(), static_cast<int64_t>(xml.size()));
  back.LoadFromXml(xml);
  EXPECT_EQ(back.Title, "Omzetlijst");
  EXPECT_EQ(back.Page.PaperName, "A5");
  EXPECT_DOUBLE_EQ(back.Page.MarginLeft, 15);
  back.Prepare();
  ASSERT_EQ(back.PageCount(), 1);
  EXPECT_EQ(back.Pages()[0].TextLines(), (std::vector<std::string>{"Bakker 10,50", "Visser 20,00", "Smit 4,25"}));
  int amounts = 0;
  for (auto &it : back.Pages()[0].Items)
    if (it.Text == "4,25") {
      ++amounts;
      EXPECT_DOUBLE_EQ(it.Left, 15 + 50);
      EXPECT_DOUBLE_EQ(it.Width, 20);
    }
  EXPECT_EQ(amounts, 1);
}

// Several report modules may hold a designer component; the saves go to the one whose
// designer showed last.
TEST_F(DesignerWindowOfTheProgram, SavesGoToTheCurrentComponent) {
  TfrxDesigner first, second;
  std::vector<std::string> order;
  first.OnSaveReport = [&](TfrxReport *, bool) {
    order.push_back("first");
    return true;
  };
  second.OnSaveReport = [&](TfrxReport *, bool SaveAs) {
    order.push_back(SaveAs ? "second as" : "second");
    return true;
  };
  second.OnShow = [&](TObject *) { SetFrxDesignerComp(&second); };
  SetFrxDesignerComp(&second);
  Dialogs.OnModal([&](TCustomForm *f) {
    ReportDesignerOf(f).AddBand(bkTitle);
    Click(f, "btnSaveAs");
    SetFrxDesignerComp(&first);
    ReportDesignerOf(f).AddBand(bkSummary);
    Click(f, "btnSave");
  });
  Report.DesignReport();
  EXPECT_EQ(order, (std::vector<std::string>{"second as", "first"}));
}

// Without a designer component the report goes to an XML file chosen in the save dialog; the
// preview shows the engine's preview of the report.
TEST_F(DesignerWindowOfTheProgram, WithoutComponentSavesToAFileAndPreviews) {
  const std::string file = tl::test::TempDir() + "/designed.xml";
  bool previewed = false;
  Dialogs.OnModal([&](TCustomForm *f) {
    TReportDesigner &d = ReportDesignerOf(f);
    d.AddBand(bkMasterData);
    d.SetProperty("DataSet", "Sales");
    d.InsertDataField("MasterData1", "Sales", "NAME", 0, 0);
    Dialogs.OnModal([&](TCustomForm *preview) {
      previewed = true;
      EXPECT_EQ(preview->Find<TLabel>("lblPage")->Caption().substr(0, 11), "Page 1 of 1");
    });
    Click(f, "btnPreview");
    Dialogs.AnswerFile(file);
    Click(f, "btnSave");
  });
  Report.DesignReport();
  EXPECT_TRUE(previewed);
  TReport back;
  back.DataSets["Sales"] = &Sales;
  back.LoadFromFile(file);
  back.Prepare();
  EXPECT_EQ(back.Pages()[0].TextLines(), (std::vector<std::string>{"Bakker", "Visser", "Smit"}));
}

// Each restriction of the designer component switches off the window's commands it forbids,
// and only those.
TEST_F(DesignerWindowOfTheProgram, RestrictionsOfTheComponentSwitchOffTheirCommands) {
  struct Case {
    TfrxDesignerRestriction Restriction;
    const char *Control;
  } cases[] = {
      {drDontInsertObject, "btnToolText"},
      {drDontChangePageOptions, "edtValue"},
      {drDontPreviewReport, "btnPreview"},
      {drDontSaveReport, "btnSave"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Control);
    TfrxDesigner designer;
    designer.Restrictions.insert(c.Restriction);
    SetFrxDesignerComp(&designer);
    Dialogs.OnModal([&](TCustomForm *f) {
      for (const auto &other : cases)
        EXPECT_EQ(f->Find<TControl>(other.Control)->Enabled(), other.Restriction != c.Restriction) << other.Control;
      ReportDesignerOf(f).SetModified(false);
      Click(f, "btnClose");
    });
    Report.DesignReport();
    EXPECT_EQ(Dialogs.Pending(), 0);
    SetFrxDesignerComp(nullptr);
  }
}
