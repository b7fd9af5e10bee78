#include <gtest/gtest.h>

#include "DefinitionText.h"

#include <map>

#include "db/testing/AdministrationFixture.h"
#include "db/testing/ServerAdministration.h"
#include "platform/unidac/UniError.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "reports/data/frxBDEComponents.h"
#include "reports/design/DM_QVDesignReport.h"
#include "reports/design/DM_QVDesignSchedulingReport.h"

using namespace tl::report;

namespace {

constexpr int kGroup = 700;

// A designable module of another set, as the modules of the system derive them.
class TDMTestCleaningReports : public TDMQVDesignReport {
  TL_CLASS(TDMTestCleaningReports, TDMQVDesignReport)
public:
  explicit TDMTestCleaningReports(TComponent *owner = nullptr) : TDMQVDesignReport(owner) {}
  std::string GetReportClassName() override { return "TDMTestCleaningReports"; }
};

} // namespace

TL_IMPLEMENT_COMPONENT(TDMTestCleaningReports, TDMQVDesignReport)
TL_REGISTER_CLASS(TDMTestCleaningReports)
namespace {
const bool registered = (DesignableReportClasses().Add("TDMTESTCLEANINGREPORTS"), true);

// A definition as the designer gives it: one data band over the cleaning rounds.
std::string RoundsDefinition(const std::string &title) {
  TfrxReport r;
  r.ReportOptions.Name = title;
  auto q = std::make_unique<TfrxBDEQuery>();
  q->SetName("qryRondes");
  q->SetDatabaseName("quorvanel");
  q->SQL()->SetText("select RND_ID, RND_NAAM from TST_RONDES order by RND_ID");
  TReportDataComponent &c = r.Engine().AddDataComponent(std::move(q));
  auto &band = r.Engine().AddBand(bkMasterData, "Rondes", 6);
  band.DataSet = c.DataSet();
  band.AddText(0, 0, 80, 5, "Ronde [qryRondes.RND_ID]: [qryRondes.RND_NAAM]");
  return tl::test::DefinitionText(r);
}

std::vector<std::string> PageLines(TfrxReport &r) {
  std::vector<std::string> out;
  for (auto &p : r.Engine().Pages())
    for (auto &l : p.TextLines()) out.push_back(l);
  return out;
}

class DesignReport : public tl::test::TAdministrationFixture {
public:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table TST_RONDES (RND_ID integer not null primary key, RND_NAAM varchar(40))");
    auto &c = Connection();
    for (int i = 1; i <= 3; ++i)
      c.ExecSQL("insert into TST_RONDES values (:I, :N)", {Variant(i), Variant("Ronde " + std::string(1, char('A' + i - 1)))});
    c.ExecSQL("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('RPTAB', 4, 'Schoonmaak')", {});
    Exec("set generator GN_WORKFLOW_DESC to 100");
  }

protected:
  void SetUp() override {
    Exec("delete from TBL_WORKFLOW_DESC");
    Exec("delete from TBL_DESCRIPTIONS where DS_GROUP = 'RPTAB' and DS_VALUE <> 4");
  }
  void TearDown() override {
    SetDesignerWindow(nullptr);
    TDMQVDesignReport::SetReportPropertiesDialog(nullptr);
  }
  static void Insert(int id, const Variant &description, int kind, const Variant &documentClass,
                     const std::string &definition, const Variant &group = Variant::Null()) {
    Connection().ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS, WFD_REPORT, "
                         "WFD_GROUP, WFD_REPORTORDER, WFD_SYSTEM) values (:I, :D, :K, :C, :R, :G, :O, 0)",
                         {Variant(id), description, Variant(kind), documentClass, Variant(definition), group, Variant(id)});
  }
  static std::vector<int> ListedIds(TDMQVDesignReport &m) {
    std::vector<int> ids;
    for (m.kbmReports->First(); !m.kbmReports->Eof(); m.kbmReports->Next())
      ids.push_back(m.kbmReports->FieldByName("ID")->AsInteger());
    return ids;
  }
};

TEST_F(DesignReport, EmptyGroupListsNothingAndLoadsNothing) {
  auto m = TDMQuorvanel::Make<TDMTestCleaningReports>();
  m->ReportId = 5;
  m->SetReportGroup(kGroup);
  m->FillReportList();
  EXPECT_EQ(m->kbmReports->RecordCount(), 0);
  EXPECT_FALSE(m->Loaded);
  EXPECT_EQ(m->GetReport(), m->frxReport);
  EXPECT_TRUE(m->GetReport()->Engine().Bands().empty());
}

TEST_F(DesignReport, ListHoldsOnlyDesignableClassesInAnyLetterCase) {
  const std::string def = RoundsDefinition("R");
  Insert(1, Variant("Eigen klasse"), kGroup, Variant("TDMTestCleaningReports"), def, Variant(4));
  Insert(2, Variant("Andere familie"), kGroup, Variant("TQrpSchoonmaakLijst"), def);
  Insert(3, Variant("Zonder klasse"), kGroup, Variant::Null(), def);
  Insert(4, Variant("Kleine letters"), kGroup, Variant("tdmqvdesignreport"), def);
  Insert(5, Variant("Andere groep"), kGroup + 1, Variant("TDMTestCleaningReports"), def);
  auto m = TDMQuorvanel::Make<TDMTestCleaningReports>();
  m->ReportId = 4;
  m->SetReportGroup(kGroup);
  m->FillReportList();
  EXPECT_EQ(ListedIds(*m), (std::vector<int>{1, 4}));
  // The tab of the first row comes from its "RPTAB" description.
  m->LocateReport(1);
  EXPECT_EQ(m->kbmReports->FieldByName("TAB")->AsString(), "Schoonmaak");
  EXPECT_EQ(m->kbmReports->FieldByName("TABID")->AsString(), "4");
  // The current report of the group was loaded once.
  EXPECT_TRUE(m->Loaded);
  EXPECT_EQ(m->frxReport->ReportOptions.Name, "Kleine letters");
  m->ReportId = 1;
  m->LoadCurrentReport();
  EXPECT_EQ(m->frxReport->ReportOptions.Name, "Kleine letters");
}

TEST_F(DesignReport, LoadReportByNameTakesTheLowestIdOfTheKind) {
  Insert(12, Variant("BTW aangifte"), 79, Variant("TDMQVDesignReport"), RoundsDefinition("x"));
  Insert(11, Variant("BTW aangifte"), 80, Variant("TDMQVDesignReport"), RoundsDefinition("x"));
  Insert(13, Variant("Iets anders"), 79, Variant("TDMQVDesignReport"), RoundsDefinition("x"));
  auto m = TDMQuorvanel::Make<TDMQVDesignReport>();
  struct Case {
    std::string name;
    int kind, id;
  } cases[] = {{"BTW aangifte", -1, 11}, {"BTW aangifte", 79, 12}, {"BTW aangifte", 80, 11},
               {"BTW aangifte", 81, 0},  {"Bestaat niet", -1, 0}};
  for (auto &c : cases) {
    EXPECT_EQ(m->LoadReportByName(c.name, c.kind), c.id) << c.name << " " << c.kind;
    EXPECT_EQ(m->ReportId, c.id);
    EXPECT_EQ(m->frxReport->ReportOptions.Name, c.id ? c.name : "") << c.name << " " << c.kind;
  }
}

TEST_F(DesignReport, DamagedDefinitionIsRefusedAndNothingChanges) {
  Insert(21, Variant("Goed"), kGroup, Variant("TDMQVDesignReport"), RoundsDefinition("Goed"));
  Insert(22, Variant("Kapot"), kGroup, Variant("TDMQVDesignReport"), "<report title=\"Kapot\"><band kind=\"bogus");
  auto m = TDMQuorvanel::Make<TDMQVDesignReport>();
  m->LoadReport(21);
  try {
    m->LoadReport(22);
    FAIL() << "a damaged definition was loaded";
  } catch (const Exception &e) {
    EXPECT_NE(std::string(e.what()).find("Het rapport \"Kapot\" (nummer 22) kan niet worden gelezen"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(m->frxReport->ReportOptions.Name, "Goed");
  ASSERT_EQ(m->frxReport->Engine().Bands().size(), 1u);
  EXPECT_EQ(Scalar("select WFD_REPORT from TBL_WORKFLOW_DESC where WFD_ID = 22").AsString(),
            "<report title=\"Kapot\"><band kind=\"bogus");
  EXPECT_EQ(Scalar("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC where WFD_ID = 22").AsString(), "Kapot");
}

// The designer as the user works in it: adds a data band over the rounds with a text holding a
// data field, names the report and saves, as often as the test asks.
struct TDesignerSession {
  int Saves = 1;
  std::string Title = "Rondelijst";
  std::vector<bool> SaveAnswers;
  void Install() {
    SetDesignerWindow([this](TfrxReport &report, TfrxDesigner *designer, bool modal) {
      ASSERT_TRUE(modal);
      ASSERT_NE(designer, nullptr);
      TReport &r = report.Engine();
      report.ReportOptions.Name = Title;
      if (r.FindDataComponent("qryRondes")) { // a stored report: saved as it is
        SaveAnswers.push_back(designer->OnSaveReport(&report, false));
        return;
      }
      auto q = std::make_unique<TfrxBDEQuery>();
      q->SetName("qryRondes");
      q->SetDatabaseName("quorvanel");
      q->SQL()->SetText("select RND_ID, RND_NAAM from TST_RONDES order by RND_ID");
      TReportDataComponent &c = r.AddDataComponent(std::move(q));
      auto &band = r.AddBand(bkMasterData, "Rondes", 6);
      band.DataSet = c.DataSet();
      band.AddText(0, 0, 80, 5, "Ronde [qryRondes.RND_ID]: [qryRondes.RND_NAAM]");
      for (int i = 0; i < Saves; ++i) {
        if (i > 0) r.AddBand(bkSummary, "Totaal" + std::to_string(i), 6).AddText(0, 0, 50, 5, "Einde");
        SaveAnswers.push_back(designer->OnSaveReport(&report, false));
      }
    });
  }
};

TEST_F(DesignReport, NewDefinitionMadeInTheDesignerIsStoredOnceAndRuns) {
  TDesignerSession designer;
  designer.Saves = 2;
  designer.Install();
  int dialogs = 0;
  TDMQVDesignReport::SetReportPropertiesDialog([&](TDMQVDesignReport &owner, TReportPropertiesValues &v) {
    ++dialogs;
    EXPECT_EQ(v.ReportKind, kGroup);
    v.Name = "Rondes per object";
    v.Sequence = "3";
    v.TabId = 4;
    v.Filter = "Object=RND_ID";
    return true;
  });
  {
    auto m = TDMQuorvanel::Make<TDMTestCleaningReports>();
    m->SetReportGroup(kGroup);
    m->FillReportList();
    m->NewReport();
  }
  EXPECT_EQ(designer.SaveAnswers, (std::vector<bool>{true, true}));
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(Scalar("select count(*) from TBL_WORKFLOW_DESC").AsInteger(), 1);
  const int id = Scalar("select WFD_ID from TBL_WORKFLOW_DESC").AsInteger();
  EXPECT_GT(id, 100); // from the generator
  // The insert took the properties; the update after the second save took the designer's name.
  EXPECT_EQ(Scalar("select DOCUMENTCLASS from TBL_WORKFLOW_DESC").AsString(), "TDMTestCleaningReports");
  EXPECT_EQ(Scalar("select WFD_KIND from TBL_WORKFLOW_DESC").AsInteger(), kGroup);
  EXPECT_EQ(Scalar("select WFD_GROUP from TBL_WORKFLOW_DESC").AsInteger(), 4);
  EXPECT_EQ(Scalar("select WFD_REPORTORDER from TBL_WORKFLOW_DESC").AsInteger(), 3);
  EXPECT_EQ(Scalar("select WFD_FILTER from TBL_WORKFLOW_DESC").AsString(), "Object=RND_ID");
  EXPECT_EQ(Scalar("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC").AsString(), "Rondelijst");
  EXPECT_FALSE(Scalar("select WFD_DATE_INSERTED from TBL_WORKFLOW_DESC").IsNull());
  EXPECT_FALSE(Scalar("select WFD_DATE_MODIFIED from TBL_WORKFLOW_DESC").IsNull());

  // A report screen loads the stored definition by name and runs it over the rounds.
  auto run = TDMQuorvanel::Make<TDMTestCleaningReports>();
  ASSERT_EQ(run->LoadReportByName("Rondelijst", kGroup), id);
  run->frxReport->PrepareReport();
  EXPECT_EQ(PageLines(*run->frxReport),
            (std::vector<std::string>{"Ronde 1: Ronde A", "Ronde 2: Ronde B", "Ronde 3: Ronde C", "Einde"}));
}

TEST_F(DesignReport, EmptyNamesAreStoredAsNull) {
  TDesignerSession designer;
  designer.Title = "";
  designer.Install();
  TDMQVDesignReport::SetReportPropertiesDialog([](TDMQVDesignReport &, TReportPropertiesValues &v) {
    v.Name = "";
    return true;
  });
  auto m = TDMQuorvanel::Make<TDMTestCleaningReports>();
  m->SetReportGroup(kGroup);
  m->NewReport();
  ASSERT_EQ(Scalar("select count(*) from TBL_WORKFLOW_DESC").AsInteger(), 1);
  EXPECT_TRUE(Scalar("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC").IsNull());
  // No tab chosen: no group either.
  EXPECT_TRUE(Scalar("select WFD_GROUP from TBL_WORKFLOW_DESC").IsNull());

  // Editing a named report and saving it without a name clears the name.
  Insert(31, Variant("Met naam"), kGroup, Variant("TDMTestCleaningReports"), RoundsDefinition("Met naam"));
  m->EditReport(31);
  EXPECT_TRUE(Scalar("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC where WFD_ID = 31").IsNull());
}

TEST_F(DesignReport, ASaveNeverOverwritesAnotherUsersChange) {
  Insert(61, Variant("Gedeeld"), kGroup, Variant("TDMTestCleaningReports"), RoundsDefinition("Gedeeld"));
  auto first = TDMQuorvanel::Make<TDMTestCleaningReports>();
  auto second = TDMQuorvanel::Make<TDMTestCleaningReports>();
  int depth = 0;
  std::string refused;
  SetDesignerWindow([&](TfrxReport &report, TfrxDesigner *designer, bool) {
    ++depth;
    if (depth == 1) {
      // While the first user designs, a second one stores the same report.
      second->EditReport(61);
      report.ReportOptions.Name = "Van de eerste";
      try {
        designer->OnSaveReport(&report, false);
      } catch (const Exception &e) {
        refused = e.what();
      }
    } else {
      report.ReportOptions.Name = "Van de tweede";
      designer->OnSaveReport(&report, false);
      designer->OnSaveReport(&report, false); // a second save of the same user goes on
    }
  });
  first->EditReport(61);
  EXPECT_NE(refused.find("door een andere gebruiker gewijzigd"), std::string::npos) << refused;
  EXPECT_EQ(Scalar("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC where WFD_ID = 61").AsString(), "Van de tweede");
}

// The same with two programs on a Firebird server, each with its own connection: the second
// save is refused in clear words and the first program's definition stays; a definition the
// other program is still storing is waited for once and reported with the wait.
class DesignReportOnTheServer : public ::testing::Test {
protected:
  void SetUp() override { TL_REQUIRE_SERVER(admin); }
  void TearDown() override { SetDesignerWindow(nullptr); }
  tl::test::TServerAdministration admin;
};

TEST_F(DesignReportOnTheServer, TwoProgramsSavingOneDefinitionLoseNothing) {
  auto a = admin.Connect(), b = admin.Connect(2);
  a->ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS, WFD_REPORT, "
             "WFD_SYSTEM) values (61, 'Gedeeld', :K, 'TDMTestCleaningReports', :R, 0)",
             {Variant(kGroup), Variant(RoundsDefinition("Gedeeld"))});
  admin.ActAs(*a);
  auto first = TDMQuorvanel::Make<TDMTestCleaningReports>();
  admin.ActAs(*b);
  auto second = TDMQuorvanel::Make<TDMTestCleaningReports>();
  int depth = 0;
  std::string refused;
  SetDesignerWindow([&](TfrxReport &report, TfrxDesigner *designer, bool) {
    ++depth;
    if (depth == 1) {
      // while the first program designs, the second one stores the same definition
      admin.ActAs(*b);
      second->EditReport(61);
      admin.ActAs(*a);
      report.ReportOptions.Name = "Van de eerste";
      try {
        designer->OnSaveReport(&report, false);
      } catch (const Exception &e) {
        refused = e.what();
      }
    } else {
      report.ReportOptions.Name = "Van de tweede";
      designer->OnSaveReport(&report, false);
    }
  });
  admin.ActAs(*a);
  first->EditReport(61);
  EXPECT_NE(refused.find("door een andere gebruiker gewijzigd"), std::string::npos) << refused;
  TUniQvQuery q;
  q.SetConnection(a.get());
  q.SQL()->SetText("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC where WFD_ID = 61");
  q.Open();
  EXPECT_EQ(q.Fields()[0]->AsString(), "Van de tweede");
  q.Close();

  // the second program saves again while the first is in the middle of storing it
  std::string locked;
  depth = 0;
  SetDesignerWindow([&](TfrxReport &report, TfrxDesigner *designer, bool) {
    a->StartTransaction();
    a->ExecSQL("update TBL_WORKFLOW_DESC set WFD_DESCRIPTION = 'bezig' where WFD_ID = 61", {});
    report.ReportOptions.Name = "Nog eens van de tweede";
    try {
      designer->OnSaveReport(&report, false);
    } catch (const ERecordLocked &e) {
      locked = e.Message();
    }
    a->Rollback();
  });
  admin.ActAs(*b);
  second->EditReport(61);
  EXPECT_NE(locked.find(" 2 seconden"), std::string::npos) << locked;
  q.Open();
  EXPECT_EQ(q.Fields()[0]->AsString(), "Van de tweede");
}

TEST_F(DesignReport, CancelledPropertiesStoreNothing) {
  TDesignerSession designer;
  designer.Install();
  TDMQVDesignReport::SetReportPropertiesDialog([](TDMQVDesignReport &, TReportPropertiesValues &) { return false; });
  auto m = TDMQuorvanel::Make<TDMTestCleaningReports>();
  m->SetReportGroup(kGroup);
  m->NewReport();
  EXPECT_EQ(designer.SaveAnswers, std::vector<bool>{true});
  EXPECT_EQ(Scalar("select count(*) from TBL_WORKFLOW_DESC").AsInteger(), 0);
  EXPECT_FALSE(m->EditingExisting);
}

TEST_F(DesignReport, CopyKeepsTheRowUnderANewIdAndDeleteRemovesOnlyOne) {
  Insert(41, Variant("Origineel"), kGroup, Variant("TDMTestCleaningReports"), RoundsDefinition("Origineel"), Variant(4));
  Insert(42, Variant("Ander"), kGroup, Variant("TDMTestCleaningReports"), RoundsDefinition("Ander"));
  auto m = TDMQuorvanel::Make<TDMTestCleaningReports>();
  m->SetReportGroup(kGroup);
  m->FillReportList();
  m->LocateReport(41);
  m->CopyReport();
  m->ReopenReportList(-1);
  m->FillReportList();
  const std::vector<int> ids = ListedIds(*m);
  ASSERT_EQ(ids.size(), 3u);
  const int copy = ids.back();
  EXPECT_GT(copy, 100);
  for (const char *col : {"WFD_DESCRIPTION", "WFD_KIND", "DOCUMENTCLASS", "WFD_REPORT", "WFD_GROUP"})
    EXPECT_EQ(Scalar(std::string("select ") + col + " from TBL_WORKFLOW_DESC where WFD_ID = " + std::to_string(copy))
                  .AsString(),
              Scalar(std::string("select ") + col + " from TBL_WORKFLOW_DESC where WFD_ID = 41").AsString())
        << col;
  m->LoadReport(copy);
  m->frxReport->PrepareReport();
  EXPECT_EQ(PageLines(*m->frxReport).size(), 3u);

  m->DeleteReport(41);
  m->FillReportList();
  EXPECT_EQ(ListedIds(*m), (std::vector<int>{42, copy}));
}

TEST_F(DesignReport, PropertiesOfAnExistingReportAreStoredWithANewTab) {
  Insert(51, Variant("Oud"), kGroup, Variant("TDMTestCleaningReports"), RoundsDefinition("Oud"), Variant(4));
  auto m = TDMQuorvanel::Make<TDMTestCleaningReports>();
  m->SetReportGroup(kGroup);
  m->FillReportList();
  m->LocateReport(51);
  TReportPropertiesValues seen;
  std::string sequence = "x7";
  TDMQVDesignReport::SetReportPropertiesDialog([&](TDMQVDesignReport &, TReportPropertiesValues &v) {
    seen = v;
    v.Name = "Nieuw";
    v.Sequence = sequence;
    v.NewTab = true;
    v.Tab = "Glasbewassing";
    return true;
  });
  // An order that is no number stores nothing, not even the new tab.
  EXPECT_THROW(m->EditReportProperties(true), EConvertError);
  EXPECT_EQ(Scalar("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC where WFD_ID = 51").AsString(), "Oud");
  EXPECT_EQ(Scalar("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'RPTAB'").AsInteger(), 1);
  EXPECT_EQ(seen.Name, "Oud");
  EXPECT_EQ(seen.TabId, 4);
  EXPECT_EQ(seen.Tab, "Schoonmaak");
  EXPECT_EQ(seen.Sequence, "51");

  sequence = "7";
  ASSERT_TRUE(m->EditReportProperties(true));
  EXPECT_EQ(Scalar("select DS_VALUE from TBL_DESCRIPTIONS where DS_DESCRIPTION = 'Glasbewassing'").AsInteger(), 5);
  EXPECT_EQ(Scalar("select WFD_GROUP from TBL_WORKFLOW_DESC where WFD_ID = 51").AsInteger(), 5);
  EXPECT_EQ(Scalar("select WFD_REPORTORDER from TBL_WORKFLOW_DESC where WFD_ID = 51").AsInteger(), 7);
  EXPECT_EQ(Scalar("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC where WFD_ID = 51").AsString(), "Nieuw");
}

// Properties another user stored while the dialog was open are not overwritten: the save is
// refused in the clear text, no new tab is left behind, and a designer that read the definition
// before the properties changed is refused at its save too.
TEST_F(DesignReport, PropertiesChangedWhileTheDialogIsOpenAreNotOverwritten) {
  Insert(52, Variant("Gedeeld"), kGroup, Variant("TDMTestCleaningReports"), RoundsDefinition("Gedeeld"), Variant(4));
  auto m = TDMQuorvanel::Make<TDMTestCleaningReports>();
  auto other = TDMQuorvanel::Make<TDMTestCleaningReports>();
  m->SetReportGroup(kGroup);
  m->FillReportList();
  m->LocateReport(52);
  TDMQVDesignReport::SetReportPropertiesDialog([&](TDMQVDesignReport &, TReportPropertiesValues &v) {
    other->StoreReportDescription(52, 4, 3, "Van de ander", "", "", "", "");
    v.Name = "Van mij";
    v.NewTab = true;
    v.Tab = "Vloeren";
    return true;
  });
  try {
    m->EditReportProperties(true);
    FAIL() << "the other user's properties were overwritten";
  } catch (const ERecordChanged &e) {
    EXPECT_NE(std::string(e.what()).find("door een andere gebruiker gewijzigd"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Scalar("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC where WFD_ID = 52").AsString(), "Van de ander");
  EXPECT_EQ(Scalar("select count(*) from TBL_DESCRIPTIONS where DS_DESCRIPTION = 'Vloeren'").AsInteger(), 0);

  // a designer open on the definition while its properties change is refused at its save
  std::string refused;
  SetDesignerWindow([&](TfrxReport &report, TfrxDesigner *designer, bool) {
    other->StoreReportDescription(52, 4, 3, "Nog eens van de ander", "", "", "", "");
    report.ReportOptions.Name = "Uit de ontwerper";
    try {
      designer->OnSaveReport(&report, false);
    } catch (const Exception &e) {
      refused = e.what();
    }
  });
  m->EditReport(52);
  SetDesignerWindow(nullptr);
  EXPECT_NE(refused.find("door een andere gebruiker gewijzigd"), std::string::npos) << refused;
  EXPECT_EQ(Scalar("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC where WFD_ID = 52").AsString(),
            "Nog eens van de ander");
}

TEST(DesignReportPeriods, OverlapConditionWithLiteralDates) {
  TDMQVDesignReport m; // no database needed
  const std::string s = m.PeriodeSelectionStr("PL_VAN", "PL_TOT", "01-01-2024", "31-12-2024");
  const std::string F = "\"01/01/2024\"", U = "\"12/31/2024\"";
  EXPECT_EQ(s, "(((PL_VAN <= " + U + ") and (PL_VAN >= " + F + ") and (PL_TOT >= " + U + ")) or " +
                   "((PL_VAN <= " + U + ") and (PL_TOT >= " + F + ") and (PL_TOT <= " + U + ")) or " +
                   "((PL_VAN >= " + F + ") and (PL_VAN <= " + U + ") and (PL_TOT >= " + F + ") and (PL_TOT <= " + U +
                   ")) or " + "((PL_VAN <= " + U + ") and ((PL_TOT=\"12/30/1899\") or (PL_TOT is null))) or " +
                   "((PL_VAN < " + F + ") and  (PL_TOT> " + U + ")))");
  EXPECT_THROW(m.PeriodeSelectionStr("A", "B", "31-02-2024", "01-03-2024"), EConvertError);
}

TEST_F(DesignReport, OverlapConditionSelectsTheOverlappingRows) {
  Exec("create table TST_PERIODEN (P_ID integer, P_VAN timestamp, P_TOT timestamp)");
  struct Row {
    int id;
    TDateTime from, until; // until -1: NULL
    bool overlaps;
  } rows[] = {
      {1, EncodeDate(2023, 6, 1), EncodeDate(2023, 12, 31), false}, {2, EncodeDate(2023, 6, 1), EncodeDate(2024, 2, 1), true},
      {3, EncodeDate(2024, 3, 1), EncodeDate(2024, 4, 1), true},    {4, EncodeDate(2024, 11, 1), EncodeDate(2025, 2, 1), true},
      {5, EncodeDate(2023, 1, 1), EncodeDate(2025, 1, 1), true},    {6, EncodeDate(2024, 5, 1), -1, true},
      {7, EncodeDate(2024, 5, 1), 0, true},                         {8, EncodeDate(2025, 1, 2), -1, false},
  };
  for (auto &r : rows)
    Connection().ExecSQL("insert into TST_PERIODEN values (:I, :V, :T)",
                         {Variant(r.id), Variant::FromDate(r.from), r.until < 0 ? Variant::Null() : Variant::FromDate(r.until)});
  TDMQVDesignReport m;
  auto q = NewQuery();
  q->SQL()->SetText("select P_ID from TST_PERIODEN where " +
                    m.PeriodeSelectionStr("P_VAN", "P_TOT", "01-01-2024", "31-12-2024") + " order by P_ID");
  q->Open();
  std::vector<int> got, want;
  for (; !q->Eof(); q->Next()) got.push_back(q->Fields()[0]->AsInteger());
  for (auto &r : rows)
    if (r.overlaps) want.push_back(r.id);
  EXPECT_EQ(got, want);
}

TEST_F(DesignReport, UnassignedDataSetEntriesGoAndTheOthersStayInOrder) {
  auto dm = TDMQuorvanel::Make<TDMQVDesignReport>();
  TDMQVDesignReport &m = *dm;
  TkbmMemTable a, d;
  auto &sets = m.frxReport->Engine().DataSets;
  sets["a_eerste"] = &a;
  sets["b_tweede"] = nullptr;
  sets["c_derde"] = nullptr;
  sets["d_vierde"] = &d;
  m.RemoveUnassignedDataSets();
  std::vector<std::string> left;
  for (auto &[name, set] : sets) left.push_back(name);
  EXPECT_EQ(left, (std::vector<std::string>{"a_eerste", "d_vierde"}));
  EXPECT_EQ(sets["a_eerste"], &a);
}

TEST(DesignReportDataSets, MemoryTableIsOfferedUnderItsOwnName) {
  TDMQVDesignReport m;
  auto *t = new TkbmMemTable(&m);
  t->SetName("kbmUren");
  m.AddMemTableDataSet(t);
  EXPECT_EQ(m.frxReport->Engine().DataSets.at("TdskbmUren"), t);
  auto *ds = dynamic_cast<TfrxDBDataset *>(m.FindComponent("TdskbmUren"));
  ASSERT_NE(ds, nullptr);
  EXPECT_EQ(ds->DataSet, t);
}

TEST(DesignReportClasses, EveryDesignableClassIsListedInUpperCase) {
  TStringList &classes = DesignableReportClasses();
  int at = 0;
  EXPECT_TRUE(classes.Find("TDMQVDESIGNREPORT", at));
  EXPECT_TRUE(classes.Find("TDMQVDESIGNSCHEDULINGREPORT", at));
  TDMQVDesignSchedulingReport s;
  EXPECT_EQ(s.GetReportClassName(), "TDMQVDesignSchedulingReport");
  EXPECT_NE(GetClass("TDMQVDesignSchedulingReport"), nullptr);
}

} // namespace
