#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/objects/docUserMessaging.h"
#include "core/session/Frm_Bedrijven.h"
#include "db/DBUtils.h"
#include "db/testing/AdministrationFixture.h"
#include "dbupdate/DM_VersionManagement.h"
#include "dbupdate/UpdateSchedule.h"
#include "dbupdate/un_UpdateHelpers.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/Shell.h"
#include "ui/session/ProgramEnd.h"

using tl::test::TAdministrationFixture;

// Update steps of a test schedule, exported from this program like the program's own steps.
namespace {
bool gFailStep = false;
void LogStep(const char *name) {
  ExecSQLStatement(std::string("insert into T_STEPS (NAME) values ('") + name + "')");
}
} // namespace

extern "C" {
bool Update20990101() { LogStep("Update20990101"); return true; }
bool Update20990103() { LogStep("Update20990103"); return true; }
// Asks for a reconnect after its commit.
bool Update20990201() { LogStep("Update20990201"); return false; }
bool Update20990301() {
  LogStep("Update20990301");
  if (gFailStep)
    ExecSQLStatement("insert into T_NO_SUCH_TABLE values (1)");
  return true;
}
bool Update20990302() { LogStep("Update20990302"); return true; }
}

namespace {

// The version manager with a small schedule of its own in place of the program year's block.
class TTestVersionManager : public TDM_VersionManagement {
public:
  TTestVersionManager() { ReconnectPause = 0; }
  tl::db::TDatabaseVersion ScheduleEnd() const override { return {2099, 3, 2}; }
  void RegisterUpdateSteps(int &version, int &subVersion, int &build, std::string &reached) override {
    for (const auto &e : tl::dbupdate::ParseScheduleBlock(2099, "1: 1, E2, 3; 2: 1; 3: 1-2")) {
      if (e.WeekOpening)
        RunSubVersionStep(subVersion, e.Week, e.Year, e.StepName, build);
      else
        RunBuildStep(build, e.Build, e.Week, e.Year, e.StepName);
    }
    reached = tl::db::TDatabaseVersion{version, subVersion, build}.Text();
  }
};

struct Messages : IdocUserMessagePresenter {
  Messages() { SetUserMessagePresenter(this); }
  ~Messages() override { SetUserMessagePresenter(nullptr); }
  void Present(TdocMessage *message, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    Shown.push_back(message->Text());
  }
  std::vector<std::string> Shown;
};

class VersionManager : public TAdministrationFixture {
protected:
  void SetUp() override {
    tl::session::ResetHalt();
    gFailStep = false;
    if (!TableExists("T_STEPS"))
      Exec("create table T_STEPS (ID integer, NAME varchar(30))");
    Exec("delete from T_STEPS");
  }
  void TearDown() override { tl::session::ResetHalt(); }
  // The database stands at this triple: its version rows are replaced by one.
  static void StandAt(int v, int s, int b) {
    Exec("delete from TBL_VERSION");
    Exec("insert into TBL_VERSION (VER_VERSION, VER_SUBVERSION, VER_BUILD) values (" + std::to_string(v) + ", " +
         std::to_string(s) + ", " + std::to_string(b) + ")");
  }
  static std::vector<std::string> StepsRun() {
    std::vector<std::string> names;
    auto q = NewQuery();
    q->SQL()->SetText("select NAME from T_STEPS order by ID");
    q->Open();
    for (q->First(); !q->Eof(); q->Next())
      names.push_back(Trim(q->Fields()[0]->AsString()));
    return names;
  }
  static std::vector<std::string> VersionRows() {
    std::vector<std::string> rows;
    auto q = NewQuery();
    q->SQL()->SetText("select VER_VERSION, VER_SUBVERSION, VER_BUILD from TBL_VERSION "
                      "order by VER_VERSION, VER_SUBVERSION, VER_BUILD");
    q->Open();
    for (q->First(); !q->Eof(); q->Next())
      rows.push_back(tl::db::TDatabaseVersion{q->Fields()[0]->AsInteger(), q->Fields()[1]->AsInteger(),
                                               q->Fields()[2]->AsInteger()}
                         .Text());
    return rows;
  }
  Messages messages;
  tl::test::ScriptedDialogs dialogs;
};

} // namespace

TEST_F(VersionManager, AFreshAdministrationRunsNothing) {
  const auto before = VersionRows();
  ASSERT_EQ(before, std::vector<std::string>{tl::db::LastProgrammedVersion(tl::db::ProgramYear).Text()});
  TDM_VersionManagement vm;
  vm.DataBaseName = DefaultDatabaseName;
  vm.CheckProgramYear();
  vm.CheckDatabaseVersion();
  EXPECT_EQ(VersionRows(), before);
  EXPECT_EQ(vm.AdminYear, tl::db::ProgramYear);
  EXPECT_EQ(vm.LastProgrammedVersion, "2023.52.2");
  EXPECT_TRUE(messages.Shown.empty());
  EXPECT_FALSE(tl::session::HaltRequested());
}

TEST_F(VersionManager, AnOlderVersionRunsExactlyTheStepsAfterIt) {
  StandAt(2099, 1, 1);
  TTestVersionManager vm;
  vm.DataBaseName = DefaultDatabaseName;
  vm.CheckDatabaseVersion();
  // Build 1 of week 1 is behind the database; the empty build and the week openings write rows
  // without work; the step asking for a reconnect is committed and recorded before it.
  EXPECT_EQ(StepsRun(), (std::vector<std::string>{"Update20990103", "Update20990201", "Update20990301",
                                                  "Update20990302"}));
  EXPECT_EQ(VersionRows(), (std::vector<std::string>{"2099.1.1", "2099.1.2", "2099.1.3", "2099.2.0", "2099.2.1",
                                                     "2099.3.0", "2099.3.1", "2099.3.2"}));
  EXPECT_EQ(vm.Version(), "2099.3.2");
  EXPECT_TRUE(Connection().Connected());
  EXPECT_TRUE(messages.Shown.empty());
  EXPECT_FALSE(tl::session::HaltRequested());
}

TEST_F(VersionManager, AFailingStepIsRolledBackAndTheNextOpeningResumesThere) {
  StandAt(2099, 2, 1);
  gFailStep = true;
  {
    TTestVersionManager vm;
    vm.DataBaseName = DefaultDatabaseName;
    EXPECT_THROW(vm.CheckDatabaseVersion(), EDatabaseError);
    EXPECT_NE(vm.GetLastUpdateError().find("Build update 2099.3.1 is afgebroken met error:\r\n\r\n"), std::string::npos);
    EXPECT_NE(vm.GetLastUpdateError().find("Neem contact op met Quorvanel."), std::string::npos);
  }
  // Week 3 was opened and recorded; the failing step left neither its work nor a row.
  EXPECT_TRUE(StepsRun().empty());
  EXPECT_EQ(VersionRows(), (std::vector<std::string>{"2099.2.1", "2099.3.0"}));
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_NE(messages.Shown[0].find("afgebroken"), std::string::npos);
  EXPECT_TRUE(tl::session::HaltRequested());
  EXPECT_EQ(tl::session::HaltExitCode(), 1);

  tl::session::ResetHalt();
  gFailStep = false;
  TTestVersionManager again;
  again.DataBaseName = DefaultDatabaseName;
  again.CheckDatabaseVersion();
  EXPECT_EQ(StepsRun(), (std::vector<std::string>{"Update20990301", "Update20990302"}));
  EXPECT_EQ(VersionRows().back(), "2099.3.2");
}

TEST_F(VersionManager, AStepTheProgramDoesNotHaveStopsTheUpdate) {
  // The program year's own block: its steps come with later versions of the program.
  StandAt(2023, 52, 1);
  TDM_VersionManagement vm;
  vm.DataBaseName = DefaultDatabaseName;
  EXPECT_THROW(vm.CheckDatabaseVersion(), Exception);
  EXPECT_NE(vm.GetLastUpdateError().find("Update method Update20235202 is not found"), std::string::npos);
  EXPECT_EQ(VersionRows(), std::vector<std::string>{"2023.52.1"});
}

TEST_F(VersionManager, ADatabaseOfALaterVersionIsRefused) {
  StandAt(2023, 52, 3);
  TDM_VersionManagement vm;
  vm.DataBaseName = DefaultDatabaseName;
  vm.CheckDatabaseVersion();
  ASSERT_FALSE(messages.Shown.empty());
  EXPECT_NE(messages.Shown[0].find("U werkt met programmaversie 2023.52.2 maar de administratie is aangepast voor "
                                   "versie 2023.52.3."),
            std::string::npos);
  EXPECT_TRUE(tl::session::HaltRequested());

  // Opened from the administrations window, the refusal is its message and nothing ends.
  tl::session::ResetHalt();
  messages.Shown.clear();
  try {
    CheckOpenedAdministration(Connection());
    ADD_FAILURE() << "the administration was not refused";
  } catch (const EAdministrationOpenError &e) {
    EXPECT_NE(std::string(e.what()).find("U werkt met programmaversie"), std::string::npos);
  }
  EXPECT_TRUE(messages.Shown.empty());
  EXPECT_FALSE(tl::session::HaltRequested());
  StandAt(2023, 52, 2);
}

TEST_F(VersionManager, TheYearCheckRefusesALaterYearAndHandsAnOlderOneOn) {
  TDM_VersionManagement vm;
  vm.DataBaseName = DefaultDatabaseName;
  Exec("update ZZZ_BIJSLUITTABEL set JAARTAL = 2024");
  dialogs.AnswerMessage(mrOk);
  vm.CheckProgramYear();
  ASSERT_EQ(dialogs.Count(tl::DialogRequest::Message), 1);
  EXPECT_EQ(dialogs.Last().Text,
            "Il n'est pas possible d'ouvrir une base 2024 avec une application 2023. L'application va se fermer.");
  EXPECT_TRUE(tl::session::HaltRequested());
  EXPECT_EQ(tl::session::HaltExitCode(), 0);

  // An older administration starts the year edition of its year with its five values.
  tl::session::ResetHalt();
  Exec("update ZZZ_BIJSLUITTABEL set JAARTAL = 2021");
  vm.AdministrationDatabaseName = "/data/Demo2021.fdb";
  vm.Servername = "srv:/data/Demo2021.fdb";
  vm.Path = "/data/";
  struct Starts : tl::IShellService {
    intptr_t ShellExecute(HWND, const std::string &, const std::string &file, const std::string &params,
                          const std::string &, int) override {
      File = file;
      Params = params;
      return 42;
    }
    int StartProcess(const std::string &, const std::vector<std::string> &, const std::string &, bool, int *) override {
      return 0;
    }
    bool WaitForProcess(int, int, int *) override { return true; }
    std::vector<tl::TProcessEntry> ProcessList() override { return {}; }
    std::string File, Params;
  };
  auto *starts = new Starts;
  auto previous = tl::SetShellService(std::unique_ptr<tl::IShellService>(starts));
  vm.CheckProgramYear();
  EXPECT_NE(starts->File.find("tb2021/tamberlode2021"), std::string::npos) << starts->File;
  EXPECT_EQ(starts->Params, "/s \"Demo2021.fdb\" \"srv:/data/Demo2021.fdb\" \"/data/\" \"\" \"\"");
  tl::SetShellService(std::move(previous));
  EXPECT_TRUE(tl::session::HaltRequested());
  Exec("update ZZZ_BIJSLUITTABEL set JAARTAL = " + std::to_string(tl::db::ProgramYear));
}

TEST_F(VersionManager, RetiredActivitiesGoWithTheirRights) {
  Exec("delete from TBL_PROGRAM_RIGHTS where PRG_ACT_ID = 4102");
  Exec("delete from TBL_ACTIVITIES where ACT_ID = 4102");
  Exec("insert into TBL_ACTIVITIES (ACT_ID, ACT_NAME) values (4102, 'oud')");
  Exec("insert into TBL_PROGRAM_RIGHTS (PRG_ACT_ID, PRG_RES_ID, PRG_RESOURCE, PRG_VALUE) values (4102, 1, 2, 15)");
  TDM_VersionManagement vm;
  vm.DataBaseName = DefaultDatabaseName;
  vm.CheckDatabaseVersion();
  EXPECT_EQ(Scalar("select count(*) from TBL_ACTIVITIES where ACT_ID = 4102").AsInteger(), 0);
  EXPECT_EQ(Scalar("select count(*) from TBL_PROGRAM_RIGHTS where PRG_ACT_ID = 4102").AsInteger(), 0);
  vm.DeleteActivity("   "); // nothing to do, nothing raised
}
