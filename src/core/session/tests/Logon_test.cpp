#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "core/session/DM_WorkFlowDocumentRights.h"
#include "core/session/U_Inlog.h"
#include "db/MachineConfig.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/FileAccess.h"
#include "platform/win/RegistryTesting.h"

using namespace tl::test;

class LogOn : public TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_USERS where US_ID > 1");
    Exec("update TBL_USERS set US_PASSWORD = null where US_ID = 1");
    Exec("delete from TBL_USER_CONNECTIONS");
    Exec("delete from TBL_LOGON_FAILURES");
  }
  int AddUser(const std::string &ident, const std::string &password, bool active = true, int language = 0) {
    TDMWorkFlowDocumentRights dm;
    TUserData u;
    u.Ident = ident;
    u.Password = password;
    u.Active = true;
    u.Language = language;
    int id = dm.NewUser(u);
    if (!active)
      Exec("update TBL_USERS set US_ACTIVE = 'F' where US_ID = " + std::to_string(id));
    return id;
  }
};

TEST_F(LogOn, RightPasswordLogsOnWrongOrUnknownDoesNot) {
  int id = AddUser("JANSEN", "Geheim!1", true, 5);
  struct Case {
    std::string User, Password;
    bool LoggedOn;
    int Error;
  } cases[] = {{"JANSEN", "Geheim!1", true, 0},
               {"JANSEN", "geheim!1", false, 2},
               {"JANSEN", "", false, 2},
               {"jansen", "Geheim!1", false, 1},
               {"PIETERS", "Geheim!1", false, 1}};
  for (const auto &c : cases) {
    TDMSecurity s;
    s.CheckLogon(c.User, c.Password);
    EXPECT_EQ(s.LoggedOn, c.LoggedOn) << c.User << "/" << c.Password;
    EXPECT_EQ(s.LoginError, c.Error) << c.User << "/" << c.Password;
    if (c.LoggedOn) {
      EXPECT_EQ(s.UserCode, id);
      EXPECT_EQ(s.LanguageCode, 5);
    }
  }
}

TEST_F(LogOn, InactiveUserIsRefusedOnlyAfterTheRightPassword) {
  AddUser("OUD", "pw1", false);
  TDMSecurity s;
  s.CheckLogon("OUD", "fout");
  EXPECT_EQ(s.LoginError, 2);
  s.CheckLogon("OUD", "pw1");
  EXPECT_EQ(s.LoginError, 3);
  EXPECT_FALSE(s.LoggedOn);
}

TEST_F(LogOn, OldScrambledPasswordIsAcceptedOnceAndReplacedByAHash) {
  Exec("insert into TBL_USERS (US_ID, US_IDENT, US_PASSWORD, US_ACTIVE) values (7, 'LEGACY', '" +
       EncodePassword(PasswordScrambleKey, "oud123") + "', 'T')");
  {
    TDMSecurity s;
    s.CheckLogon("LEGACY", "verkeerd");
    EXPECT_EQ(s.LoginError, 2);
    EXPECT_FALSE(tl::session::IsPasswordHash(Scalar("select US_PASSWORD from TBL_USERS where US_ID = 7").AsString()))
        << "a failed attempt changes nothing";
  }
  TDMSecurity s;
  s.CheckLogon("LEGACY", "oud123");
  EXPECT_TRUE(s.LoggedOn);
  EXPECT_TRUE(s.PasswordUpgraded);
  std::string stored = Scalar("select US_PASSWORD from TBL_USERS where US_ID = 7").AsString();
  EXPECT_TRUE(tl::session::IsPasswordHash(stored));
  EXPECT_TRUE(tl::session::PasswordMatches(stored, "oud123"));
  TDMSecurity again;
  again.CheckLogon("LEGACY", "oud123");
  EXPECT_TRUE(again.LoggedOn);
  EXPECT_FALSE(again.PasswordUpgraded);
}

TEST_F(LogOn, ThreeFailedTriesEndTheProgramAndEmptyNameIsNotCounted) {
  AddUser("KLAAS", "goed");
  TLogonEngine e;
  std::vector<std::string> messages;
  bool ended = false;
  e.OnMessage = [&](const std::string &m) { messages.push_back(m); };
  e.OnTerminate = [&] { ended = true; };
  e.Username = "";
  EXPECT_FALSE(e.OkPressed());
  EXPECT_EQ(e.Tries, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "U moet een gebruikersnaam invullen.");
  for (int i = 0; i < 2; ++i) {
    e.Username = "KLAAS";
    e.Password = "fout";
    EXPECT_FALSE(e.OkPressed());
    EXPECT_FALSE(ended);
    EXPECT_TRUE(e.Password.empty()) << "the typed password is not kept";
  }
  e.Username = "KLAAS";
  e.Password = "fout";
  EXPECT_FALSE(e.OkPressed());
  EXPECT_TRUE(ended);
  EXPECT_EQ(e.Tries, 3);
  EXPECT_EQ(messages.back(), "Het aanloggen is voor de derde keer mislukt de applicatie wordt afgesloten");
  EXPECT_EQ(Scalar("select count(*) from TBL_USER_CONNECTIONS").AsInteger(), 0);
}

TEST_F(LogOn, SuccessRecordsTheConnectionAndTheGlobalUserCode) {
  int id = AddUser("ANNA", "welkom");
  TLogonEngine e;
  e.OnMessage = [](const std::string &) {};
  bool raised = false;
  e.OnLogon = [&](TLogonEngine &) { raised = true; };
  e.Username = "ANNA";
  e.Password = "welkom";
  EXPECT_TRUE(e.OkPressed());
  EXPECT_TRUE(raised);
  EXPECT_EQ(e.UserCode, id);
  EXPECT_EQ(GlobalSession().GetValue("UserCode").AsInteger(), id);
  EXPECT_EQ(Scalar("select count(*) from TBL_USER_CONNECTIONS where USER_NAME = 'ANNA'").AsInteger(), 1);
}

TEST_F(LogOn, CommandLineLogOnNeedsAMachineThatTrustsThatUser) {
  TScopedRegistryFiles reg;
  AddUser("ANNA", "welkom");
  AddUser("BERT", "welkom");
  {
    TLogonEngine e;
    EXPECT_FALSE(e.AutomaticLogon("ANNA", false)) << "no trust: the password is asked for";
    EXPECT_EQ(e.Username, "ANNA");
    EXPECT_TRUE(e.Password.empty());
  }
  TRegistry r;
  r.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(r.OpenKey("SOFTWARE\\Quorvanel", true));
  r.WriteString("TrustedLogonUser", "ANNA");
  r.CloseKey();
  {
    TLogonEngine e;
    EXPECT_FALSE(e.AutomaticLogon("BERT", false)) << "trust holds for the one user only";
  }
  {
    TLogonEngine e;
    EXPECT_TRUE(e.AutomaticLogon("ANNA", false));
    EXPECT_GT(e.UserCode, 1);
  }
  // Written where the user could have written it himself, the trust counts for nothing.
  std::vector<std::string> notices;
  auto previous = tl::SetSecurityNoticeHook([&](const std::string &t) { notices.push_back(t); });
  auto restore = tl::ScopeExit([&] { tl::SetSecurityNoticeHook(previous); });
  reg.MakeMachineFileTheUsers();
  TLogonEngine e;
  EXPECT_FALSE(e.AutomaticLogon("ANNA", false));
  EXPECT_EQ(e.UserCode, -1);
  EXPECT_TRUE(e.Password.empty());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("TrustedLogonUser"), std::string::npos) << notices[0];
}

TEST_F(LogOn, MaintenanceAccountTakesTheMachinesAdministratorPasswordFirst) {
  TMachineConfiguration saved = MachineConfiguration();
  MachineConfiguration().DatabaseAdministratorPassword = "dba-geheim";
  TLogonEngine e;
  EXPECT_TRUE(e.OnlyMaintenanceUser());
  EXPECT_TRUE(e.AutomaticLogon("", false));
  EXPECT_EQ(e.UserCode, 1);
  std::string stored = Scalar("select US_PASSWORD from TBL_USERS where US_ID = 1").AsString();
  EXPECT_TRUE(tl::session::PasswordMatches(stored, "dba-geheim"));
  MachineConfiguration().DatabaseAdministratorPassword = "";
  TLogonEngine none;
  EXPECT_FALSE(none.AutomaticLogon("", false)) << "no administrator password: nothing automatic";
  MachineConfiguration() = saved;
}

TEST_F(LogOn, FillFirstUserNeverFillsAPassword) {
  AddUser("SUPER", "x1");
  TLogonEngine e;
  e.Password = "iets";
  e.FillFirstUser();
  EXPECT_EQ(e.Username, "SUPER");
  EXPECT_TRUE(e.Password.empty());
}

#include "core/session/un_SessionBuilder.h"

TEST_F(LogOn, SessionAfterLogOnAnswersTheUsersRightsFromTheDatabase) {
  int id = AddUser("RIA", "pw", true, 2);
  Exec("delete from TBL_PROGRAM_RIGHTS");
  Exec("insert into TBL_PROGRAM_RIGHTS (PRG_ACT_ID, PRG_RES_ID, PRG_RESOURCE, PRG_VALUE) values (2002, 1, " +
       std::to_string(id) + ", 6)");
  TLogonEngine e;
  e.OnMessage = [](const std::string &) {};
  TQVSession *built = nullptr;
  e.OnLogon = [&](TLogonEngine &l) { built = BuildLogonSession(nullptr, "Default", l); };
  e.Username = "RIA";
  e.Password = "pw";
  ASSERT_TRUE(e.OkPressed());
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->UserCode(), id);
  EXPECT_EQ(built->LanguageCode(), 2);
  EXPECT_EQ(built->GetUserRightValue(2002), 6);
  EXPECT_EQ(built->HasUserRight(2001), 0);
  ASSERT_NE(SessionProgramSecurity(built), nullptr);
  EXPECT_EQ(GetSessionList()->FindSession("AutoCreate"), built);
}

// ---------------------------------------------------------------- guessing

// Every password check does the same work, one Argon2id verification, whether the name exists,
// the stored value is a hash, an old scramble or empty; so the time of the answer tells nothing.
TEST_F(LogOn, EveryCheckCostsOneVerificationWhateverTheNameOrStoredValue) {
  AddUser("HASH", "goed");
  Exec("insert into TBL_USERS (US_ID, US_IDENT, US_PASSWORD, US_ACTIVE) values (20, 'OUDVORM', '" +
       EncodePassword(PasswordScrambleKey, "oud") + "', 'T')");
  Exec("insert into TBL_USERS (US_ID, US_IDENT, US_PASSWORD, US_ACTIVE) values (21, 'LEEG', null, 'T')");
  struct Case {
    const char *User, *Password;
    int Error;
  } cases[] = {{"NIEMAND", "iets", 1}, {"HASH", "fout", 2}, {"HASH", "goed", 0},  {"OUDVORM", "fout", 2},
               {"OUDVORM", "oud", 0},  {"LEEG", "", 2},      {"LEEG", "iets", 2}};
  for (const auto &c : cases) {
    const unsigned long long before = tl::session::PasswordVerifications();
    TDMSecurity s;
    s.CheckLogon(c.User, c.Password);
    EXPECT_EQ(s.LoginError, c.Error) << c.User << "/" << c.Password;
    EXPECT_EQ(tl::session::PasswordVerifications() - before, 1u) << c.User << "/" << c.Password;
  }
  const unsigned long long before = tl::session::PasswordVerifications();
  TDMSecurity trusted;
  trusted.CheckLogon("HASH", "", true);
  EXPECT_TRUE(trusted.LoggedOn);
  EXPECT_EQ(tl::session::PasswordVerifications(), before) << "a trusted log-on checks no password";
}

TEST(LogOnLockOut, LockPeriodsDoubleFromAMinuteUpToAnHour) {
  struct Case {
    int Failures, Seconds;
  } cases[] = {{0, 0}, {1, 0}, {3, 0}, {4, 60}, {5, 120}, {6, 240}, {9, 1920}, {10, 3600}, {40, 3600}};
  for (const auto &c : cases)
    EXPECT_EQ(tl::session::LogonLockSeconds(c.Failures), c.Seconds) << c.Failures;
}

// Failed attempts are kept in the administration, so ending the program after three tries and
// starting it again buys no further guesses; a locked name is refused without any check, for a
// known name as for an unknown one.
TEST_F(LogOn, FailuresLockTheNameAcrossRestartsUntilThePeriodPassed) {
  AddUser("KLAAS", "goed");
  auto failures = [&](const std::string &name) {
    Variant v = Scalar("select LF_COUNT from TBL_LOGON_FAILURES where LF_IDENT = '" + name + "'");
    return v.IsNullOrEmpty() ? 0 : v.AsInteger();
  };
  auto pastSeconds = [&](int seconds) {
    Exec("update TBL_LOGON_FAILURES set LF_LAST = LF_LAST - " + std::to_string(seconds) + ".0 / 86400");
  };
  for (const char *name : {"KLAAS", "NIEMAND"}) {
    SCOPED_TRACE(name);
    {
      TLogonEngine first;
      first.OnMessage = [](const std::string &) {};
      for (int i = 0; i < 3; ++i) {
        first.Username = name;
        first.Password = "fout";
        EXPECT_FALSE(first.OkPressed());
      }
      EXPECT_TRUE(first.Terminated);
    }
    EXPECT_EQ(failures(name), 3);

    std::vector<std::string> messages;
    TLogonEngine second; // the program started again
    second.OnMessage = [&](const std::string &m) { messages.push_back(m); };
    second.Username = name;
    second.Password = "fout";
    EXPECT_FALSE(second.OkPressed());
    EXPECT_EQ(failures(name), 4);
    const unsigned long long before = tl::session::PasswordVerifications();
    second.Username = name;
    second.Password = "goed";
    EXPECT_FALSE(second.OkPressed()) << "locked: even the right password is not checked";
    EXPECT_EQ(second.LoginError, 4);
    EXPECT_EQ(tl::session::PasswordVerifications(), before);
    EXPECT_EQ(messages.back(),
              "Te veel mislukte pogingen om in te loggen met deze gebruikerscode. Probeer het over 1 minuten opnieuw.");
    EXPECT_EQ(second.FailureText, messages.back());
    EXPECT_EQ(failures(name), 4) << "a refused attempt does not lengthen the lock";

    TDMSecurity third; // and again
    third.CheckLogon(name, "goed");
    EXPECT_EQ(third.LoginError, 4);
    EXPECT_GT(third.LockedSeconds, 50);
    EXPECT_LE(third.LockedSeconds, 60);
  }
  Exec("delete from TBL_LOGON_FAILURES where LF_IDENT = 'NIEMAND'");

  pastSeconds(61);
  TDMSecurity afterwards;
  afterwards.CheckLogon("KLAAS", "fout");
  EXPECT_EQ(afterwards.LoginError, 2);
  EXPECT_EQ(failures("KLAAS"), 5);
  afterwards.CheckLogon("KLAAS", "goed");
  EXPECT_EQ(afterwards.LoginError, 4) << "the fifth failure locks for two minutes";
  EXPECT_GT(afterwards.LockedSeconds, 60);
  pastSeconds(121);
  afterwards.CheckLogon("KLAAS", "goed");
  EXPECT_TRUE(afterwards.LoggedOn);
  EXPECT_EQ(failures("KLAAS"), 0) << "a log-on ends the count";
}

TEST_F(LogOn, FailuresOfLongAgoAreForgotten) {
  AddUser("KLAAS", "goed");
  Exec("insert into TBL_LOGON_FAILURES (LF_IDENT, LF_COUNT, LF_LAST) values ('KLAAS', 12, current_timestamp - 2)");
  TDMSecurity s;
  s.CheckLogon("KLAAS", "fout");
  EXPECT_EQ(s.LoginError, 2);
  EXPECT_EQ(Scalar("select LF_COUNT from TBL_LOGON_FAILURES where LF_IDENT = 'KLAAS'").AsInteger(), 1);
  s.CheckLogon("KLAAS", "goed");
  EXPECT_TRUE(s.LoggedOn);
}

// An administration made before failures were kept gets the table at its first log-on.
TEST_F(LogOn, AnOlderAdministrationGetsTheFailureTable) {
  AddUser("KLAAS", "goed");
  Exec("drop table TBL_LOGON_FAILURES");
  TDMSecurity s;
  s.CheckLogon("KLAAS", "fout");
  EXPECT_EQ(s.LoginError, 2);
  EXPECT_EQ(Scalar("select LF_COUNT from TBL_LOGON_FAILURES where LF_IDENT = 'KLAAS'").AsInteger(), 1);
}
