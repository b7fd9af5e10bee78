#include <gtest/gtest.h>

#include <algorithm>

#include "Messages.h"
#include "core/session/un_SelectionRegistry.h"
#include "db/DBUtils.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridTestKit.h"
#include "platform/rtl/FileUtils.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "reports/exchange/DM_ImportExportLayouts.h"
#include "reports/exchange/DM_MasterLayout.h"
#include "ui/Frm_DescriptionSelection.h"
#include "ui/vizDBGrid.h"

namespace {

const std::string kInvoice("FACTUUR\0\1\2\xff", 11);
const std::string kReminder("AANMANING", 9);

class Layouts : public tl::test::TAdministrationFixture {
public:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    auto &c = Connection();
    c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, WFD_REPORT) values (11, 'Factuur A4', 1, :R)",
              {Variant(kInvoice)});
    c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, WFD_REPORT) values (12, 'Factuur/Brief', 1, :R)",
              {Variant(kInvoice)});
    c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, WFD_REPORT) values (13, 'Melding', 23, 'M')");
    c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, WFD_REPORT) values (14, 'Afmelding', 23, 'A')");
    c.ExecSQL("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (951, 'LAYTYPE', '1', 'Facturen')");
    c.ExecSQL("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (952, 'SJABLTYPE', '41', 'Personeel')");
    // The layout and template lists come with the administration.
    SelectionRegistry().Clear();
    SelectionRegistry().LoadSelections(DefaultDatabaseName, false, nullptr);
  }
  static void TearDownTestSuite() {
    SelectionRegistry().Clear();
    TAdministrationFixture::TearDownTestSuite();
  }
  // Every test starts from the suite's four layouts as they were made: what an earlier test
  // imported, replaced or linked is undone, whatever order the tests run in.
  void SetUp() override {
    auto &c = Connection();
    c.ExecSQL("delete from TBL_MASTERLAYOUT");
    c.ExecSQL("delete from TBL_LAYOUTPRINTED");
    c.ExecSQL("delete from TBL_WORKFLOW_DESC where WFD_ID not in (11, 12, 13, 14)");
    c.ExecSQL("update TBL_WORKFLOW_DESC set WFD_REPORT = :R where WFD_ID in (11, 12)", {Variant(kInvoice)});
    c.ExecSQL("update TBL_WORKFLOW_DESC set WFD_REPORT = 'M' where WFD_ID = 13");
    c.ExecSQL("update TBL_WORKFLOW_DESC set WFD_REPORT = 'A' where WFD_ID = 14");
  }
  static std::string File(const std::string &name) { return tl::test::TestFolder() + "/" + name; }
  static std::string Blob(int id) {
    return SelectSingleValue("select WFD_REPORT from TBL_WORKFLOW_DESC where WFD_ID = :I", {{"I", Variant(id)}}).AsString();
  }
  static int Count(const std::string &sql) { return SelectSingleValue(sql).AsInteger(); }
  // Chooses the row with the text in the description picker that is shown.
  static void Pick(tl::test::ScriptedDialogs &dialogs, const std::string &text) {
    dialogs.OnModal([text](TCustomForm *f) {
      auto *d = dynamic_cast<TFrm_DescriptionSelection *>(f);
      ASSERT_NE(d, nullptr);
      for (int r = 0; r < tl::test::ShownRowCount(d->dxDBSearch); ++r)
        for (int col = 0; col < 2; ++col)
          if (tl::test::ShownCellText(d->dxDBSearch, r, col) == text) {
            tl::test::ClickCell(d->dxDBSearch, r, col);
            tl::test::Click(d->Btn_Ok);
            return;
          }
      ADD_FAILURE() << text << " is not offered";
    });
  }
};


// A new administration has the layout and template lists, and each selects the rows it names:
// layouts and templates apart, the kinds from their description groups, one kind per kind list.
TEST_F(Layouts, ANewAdministrationHasTheLayoutAndTemplateLists) {
  auto &c = Connection();
  c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, WFD_REPORT) values (61, 'Kosten', 9, 'K')");
  c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, WFD_REPORT) values (62, 'Brief', 41, 'B')");
  c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, WFD_REPORT) values (63, 'Bijlage', 18, 'B')");
  struct Case {
    const char *List;
    std::vector<std::string> Values;
  };
  const Case cases[] = {
      {"LAYOUTS", {"11", "12", "13", "14", "61"}},
      {"SJABLOON", {"62", "63"}},
      {"LAYTYPE", {"1"}},
      {"SJABLTYPE", {"41"}},
      {"FACL", {"11", "12"}},
      {"KOSTL", {"61"}},
      {"ARBOLAY", {"61"}},
      {"MELDINGLAY", {"13", "14"}},
      {"PERSJABLN", {"62"}},
      {"BIJSJABLN", {"63"}},
      {"BONL", {}},
      {"PASLAY", {}},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.List);
    auto sel = NewQuery();
    sel->SQL()->SetText(std::string("select SEL_VALUE, SEL_TABLE, SEL_FILTER from TBL_SELECTIONS where SEL_REFERENCE = '") +
                        k.List + "'");
    sel->Open();
    ASSERT_FALSE(sel->Eof());
    const std::string value = sel->FieldByName("SEL_VALUE")->AsString();
    const std::string sql = "select " + value + " from " + sel->FieldByName("SEL_TABLE")->AsString() + " where " +
                            sel->FieldByName("SEL_FILTER")->AsString();
    sel->Next();
    EXPECT_TRUE(sel->Eof()) << "one row per list";
    auto rows = NewQuery();
    rows->SQL()->SetText(sql);
    rows->Open();
    std::vector<std::string> got;
    for (; !rows->Eof(); rows->Next()) got.push_back(rows->FieldByName(value)->AsString());
    std::vector<std::string> want = k.Values;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
  }
  c.ExecSQL("delete from TBL_WORKFLOW_DESC where WFD_ID in (61, 62, 63)");
}

} // namespace

TEST_F(Layouts, LayoutTravelsAsItsBytesAndComesBackNewOrOverAChosenOne) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::TShownMessages shown;
  const std::string file = File("Factuur A4.lay");
  const int logRows = Count("select count(*) from TBL_LOG");
  {
    auto dm = TDMQuorvanel::Make<TDmImportExportLayouts>();
    dm->FileKind = 0;
    Pick(dialogs, "Factuur A4");
    dialogs.AnswerFile(file);
    dm->ExportLayout(-1);
    EXPECT_EQ(dm->LayoutKind, 1);
    EXPECT_EQ(dialogs.Last().kind, tl::DialogRequest::SaveFile);
  }
  EXPECT_EQ(tl::ReadFileBytes(file), kInvoice);
  EXPECT_EQ(shown.Texts, (std::vector<std::string>{"De layout is geëxporteerd."}));
  EXPECT_EQ(Count("select count(*) from TBL_LOG"), logRows + 1);

  // No to the replace question: a new row named after the file, even beside one of that name.
  {
    auto dm = TDMQuorvanel::Make<TDmImportExportLayouts>();
    dialogs.AnswerFile(file);
    shown.Answers = {awNo};
    dm->ImportLayout();
  }
  const int added = Count("select max(WFD_ID) from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = 'Factuur A4'");
  EXPECT_GT(added, 14);
  EXPECT_EQ(Blob(added), kInvoice);
  EXPECT_EQ(Count("select WFD_KIND from TBL_WORKFLOW_DESC where WFD_ID = " + std::to_string(added)), 1);
  EXPECT_EQ(shown.Texts.back(), "De layout is toegevoegd.");

  // Yes: the picked layout of the kind's list gets the file; its id, name and kind stay.
  tl::WriteFileBytes(File("aanmaning.lay"), kReminder);
  {
    auto dm = TDMQuorvanel::Make<TDmImportExportLayouts>();
    dialogs.AnswerFile(File("aanmaning.lay"));
    shown.Answers = {awYes};
    Pick(dialogs, "Factuur/Brief");
    dm->ImportLayout();
  }
  EXPECT_EQ(Blob(12), kReminder);
  EXPECT_EQ(SelectSingleValue("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC where WFD_ID = 12").AsString(), "Factuur/Brief");
  EXPECT_EQ(Blob(11), kInvoice);
  EXPECT_EQ(shown.Texts.back(), "De layout is vervangen.");
  EXPECT_EQ(Count("select count(*) from TBL_LOG"), logRows + 3);
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(Layouts, UnknownIdCancelledDialogsAndAnEmptyPickChangeNothing) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::TShownMessages shown;
  const int rows = Count("select count(*) from TBL_WORKFLOW_DESC");
  auto dm = TDMQuorvanel::Make<TDmImportExportLayouts>();
  dm->ExportLayout(999);
  EXPECT_EQ(shown.Texts, (std::vector<std::string>{"Fout bij bepalen van layout kind."}));
  dialogs.CancelFile();
  dm->ImportLayout();
  // The replace question answered Yes, then no layout picked: nothing imported.
  tl::WriteFileBytes(File("leeg.lay"), "X");
  dialogs.AnswerFile(File("leeg.lay"));
  shown.Answers = {awYes};
  dialogs.OnModal([](TCustomForm *f) { f->SetModalResult(mrCancel); });
  dm->ImportLayout();
  EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW_DESC"), rows);
  EXPECT_EQ(shown.Texts.size(), 2u); // the kind message and the replace question
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(Layouts, ProposedFileNamesLoseTheCharactersAFileNameCannotHold) {
  auto dm = TDMQuorvanel::Make<TDmImportExportLayouts>();
  struct TCase {
    int Kind;
    std::string Description, Expected;
  } cases[] = {{0, "", ".lay"}, {1, "", ".sja"}, {0, "Factuur A4", "Factuur A4.lay"},
               {0, "a\\b/c:d*e>f<g|h?i\"j", "a b c d e f g h i j.lay"}, {1, " Brief? ", "Brief.sja"}};
  for (auto &c : cases) {
    dm->FileKind = c.Kind;
    EXPECT_EQ(dm->ProposedFileName(c.Description), c.Expected) << c.Description;
  }
  dm->FileKind = 0;
  EXPECT_EQ(dm->ReplaceSelectionList(23), "MELDINGLAY");
  EXPECT_EQ(dm->ReplaceSelectionList(9), "KOSTL");
  EXPECT_EQ(dm->ReplaceSelectionList(77), "LAYOUTS");
  dm->FileKind = 1;
  EXPECT_EQ(dm->ReplaceSelectionList(77), "SJABLOON");
}

TEST_F(Layouts, MasterLayoutsAreLinkedOnceAndPrintingIsLogged) {
  auto dm = TDMQuorvanel::Make<TdmMasterLayout>();
  dm->Origin = 23;
  const int employee = 4711;
  dm->LoadLayoutsToSelect(employee);
  TkbmMemTable *pick = dm->kbmAllLayoutsToSelect;
  ASSERT_EQ(pick->RecordCount(), 2);
  for (pick->First(); !pick->Eof(); pick->Next()) EXPECT_EQ(pick->FieldByName("CHECKED")->AsString(), "F");
  ASSERT_TRUE(pick->Locate("WFD_ID", Variant(13)));
  pick->Edit();
  pick->FieldByName("CHECKED")->SetAsString("T");
  pick->Post();
  dm->SaveLayoutSelection(employee);
  dm->SaveLayoutSelection(employee); // a second save changes nothing
  EXPECT_EQ(Count("select count(*) from TBL_MASTERLAYOUT where ML_MASTER = 4711 and ML_ORIGIN = 23"), 1);
  EXPECT_TRUE(dm->MasterLayoutExists(employee, 13));
  EXPECT_FALSE(dm->MasterLayoutExists(employee, 14));
  EXPECT_FALSE(dm->MasterLayoutExists(employee + 1, 13));

  dm->LoadLayoutsToSelect(employee);
  ASSERT_TRUE(pick->Locate("WFD_ID", Variant(13)));
  EXPECT_EQ(pick->FieldByName("CHECKED")->AsString(), "T");
  dm->LoadLayoutsToSelect(-1);
  for (pick->First(); !pick->Eof(); pick->Next()) EXPECT_EQ(pick->FieldByName("CHECKED")->AsString(), "F");

  // Unchecking unlinks; the other origin's links stay.
  auto other = TDMQuorvanel::Make<TdmMasterLayout>();
  other->Origin = 1;
  other->InsertMasterLayout(employee, 13);
  dm->LoadLayoutsToSelect(employee);
  ASSERT_TRUE(pick->Locate("WFD_ID", Variant(13)));
  pick->Edit();
  pick->FieldByName("CHECKED")->SetAsString("F");
  pick->Post();
  dm->SaveLayoutSelection(employee);
  EXPECT_FALSE(dm->MasterLayoutExists(employee, 13));
  EXPECT_TRUE(other->MasterLayoutExists(employee, 13));

  dm->InsertMasterLayout(employee, 14);
  dm->OpenMasterLayouts(employee);
  ASSERT_EQ(dm->qryLayouts->RecordCount(), 1);
  EXPECT_EQ(dm->qryLayouts->FieldByName("WFD_DESCRIPTION")->AsString(), "Afmelding");
  EXPECT_EQ(dm->GetLayoutDescription(14), "Afmelding");

  dm->InsertLayoutPrinted(employee, 14, "Afdrukken Afmelding", 2);
  dm->InsertLayoutPrinted(employee + 1, 14, "Voorbeeld", 1);
  dm->OpenLayoutsPrinted(employee);
  ASSERT_EQ(dm->qryLayoutsPrinted->RecordCount(), 1);
  EXPECT_EQ(dm->qryLayoutsPrinted->FieldByName("LP_DESCRIPTION")->AsString(), "Afdrukken Afmelding");
  EXPECT_EQ(dm->qryLayoutsPrinted->FieldByName("LP_STATUS")->AsInteger(), 2);
  EXPECT_EQ(dm->qryLayoutsPrinted->FieldByName("LP_LAYOUT")->AsInteger(), 14);
  EXPECT_EQ(dm->qryLayoutsPrinted->FieldByName("LP_ORIGIN")->AsInteger(), 23);
  // The day of printing, without its time.
  const TDateTime printed = dm->qryLayoutsPrinted->FieldByName("LP_DATE")->AsDateTime();
  EXPECT_EQ(printed, Date());
}

TEST_F(Layouts, ATemplateOfANewKindIsAddedAsATemplate) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::TShownMessages shown;
  const std::string file = File("Contract brief.sja");
  tl::WriteFileBytes(file, "SJABLOON");
  auto dm = TDMQuorvanel::Make<TDmImportExportLayouts>();
  dm->FileKind = 1;
  dialogs.AnswerFile(file);
  dm->ImportLayout(); // no templates of the kind yet: no replace question
  EXPECT_EQ(shown.Texts, (std::vector<std::string>{"De sjabloon is toegevoegd."}));
  auto q = NewQuery();
  q->SQL()->SetText("select WFD_KIND, WFD_TO, WFD_REPORT from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = 'Contract brief'");
  q->Open();
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName("WFD_KIND")->AsInteger(), 41);
  EXPECT_EQ(q->FieldByName("WFD_TO")->AsInteger(), 10);
  EXPECT_EQ(q->FieldByName("WFD_REPORT")->AsString(), "SJABLOON");
  EXPECT_EQ(dialogs.Last().kind, tl::DialogRequest::OpenFile);
  EXPECT_EQ(dialogs.Pending(), 0);
}
