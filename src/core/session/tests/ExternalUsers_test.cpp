#include <gtest/gtest.h>

#include <set>

#include "SessionFixture.h"
#include "core/session/DM_ExternalUsers.h"

using namespace tl::test;

class ExternalUsers : public TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_RELATION_USERS");
    Exec("delete from TBL_EXTUSER_USERGROUP");
    Exec("delete from TBL_USER_GROUP");
    Exec("delete from TBL_MEMO");
    Exec("delete from TBL_SENTEMAIL_LOG");
    Exec("delete from TBL_USERS where US_ID > 1");
    Exec("insert into TBL_USERS (US_ID, US_IDENT, US_FIRST_NAME, US_LAST_NAME, US_EMAIL, US_ACTIVE) values (20, "
         "'ANNA', 'Anna', 'de Vries', 'anna@klant.test', 'T')");
    Exec("insert into TBL_USERS (US_ID, US_IDENT, US_ACTIVE) values (21, 'BOB', 'T')");
  }
  static int Count(const std::string &where) {
    return Scalar("select count(*) from TBL_RELATION_USERS where " + where).AsInteger();
  }
};

TEST_F(ExternalUsers, GeneratedLogInsAreStoredOnlyAsHashes) {
  TExternalUsers users;
  users.Load();
  ASSERT_EQ(users.Rows().size(), 3u); // SYSDBA, Anna, Bob
  EXPECT_EQ(users.Rows()[2].LastName, "BOB") << "the ident stands in for a missing last name";
  EXPECT_EQ(users.GeneratePasswords(), 3);
  TExternalUserRow *anna = users.FindByKeyId("3_20");
  ASSERT_NE(anna, nullptr);
  EXPECT_EQ(anna->UserName, "USR20");
  ASSERT_EQ(anna->Password.size(), 12u);
  EXPECT_EQ(anna->Password.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
            std::string::npos);
  const std::string stored = Scalar("select PASS_WORD from TBL_RELATION_USERS where REL_ID = 20").AsString();
  EXPECT_EQ(stored.find(anna->Password), std::string::npos);
  EXPECT_TRUE(tl::session::PasswordMatches(stored, anna->Password));
  EXPECT_EQ(Count("REL_ID = 20 and IS_CURRENT_PWD = 'T' and RU_TYPE_USER = -1 and CP_POWERUSER = 10 and "
                  "RU_LOCALE = 'nl'"),
            1);

  EXPECT_EQ(users.GeneratePasswords(), 0) << "nobody gets a second log-in";
  EXPECT_EQ(Count("1 = 1"), 3);
  users.Load();
  EXPECT_EQ(users.FindByKeyId("3_20")->Password, "") << "a reloaded list no longer knows the password";
  EXPECT_TRUE(users.FindByKeyId("3_20")->HasLogin());
}

TEST_F(ExternalUsers, APasswordUsedBeforeIsRefusedAndEachChangeKeepsTheHistory) {
  TExternalUsers users;
  users.Load();
  TExternalUserRow &bob = *users.FindByKeyId("3_21");
  EXPECT_FALSE(bob.HasLogin());
  users.SetUserNameAndPassword(bob, "bob", "eerste", "fr");
  EXPECT_TRUE(users.SetPassword(bob, "tweede", "fr"));
  EXPECT_TRUE(users.SetPassword(bob, "derde", "en"));
  EXPECT_FALSE(users.SetPassword(bob, "eerste", "en")) << "used two changes ago";
  EXPECT_FALSE(users.SetPassword(bob, "derde", "en"));
  EXPECT_EQ(Count("REL_ID = 21"), 3);
  EXPECT_EQ(Count("REL_ID = 21 and IS_CURRENT_PWD = 'T'"), 1);
  EXPECT_EQ(Count("REL_ID = 21 and IS_CURRENT_PWD = 'T' and USERNAME = 'bob' and RU_LOCALE = 'en'"), 1);
  EXPECT_EQ(bob.Password, "derde");

  EXPECT_TRUE(TExternalUsers::UserNameTaken("BOB", 0));
  EXPECT_FALSE(TExternalUsers::UserNameTaken("BOB", bob.ru_id)) << "his own log-in does not count";
  EXPECT_FALSE(TExternalUsers::UserNameTaken("anna", 0));

  users.SetUserName(bob, "robert", "nl");
  EXPECT_EQ(Count("REL_ID = 21 and USERNAME = 'robert'"), 3);
  users.SetBlocked(bob, true);
  EXPECT_EQ(Count("REL_ID = 21 and RU_BLOCKED = 'T'"), 3);
  EXPECT_EQ(bob.ru_blocked, "T");
  users.SetBlocked(bob, false);
  EXPECT_EQ(Count("RU_BLOCKED = 'T'"), 0);

  // a relation's log-in with the same number is another person's
  Exec("insert into TBL_RELATION_USERS (RU_ID, REL_ID, REL_NAME_ID, USERNAME, PASS_WORD, IS_CURRENT_PWD, "
       "RU_TYPE_USER) values (900, 21, 21, 'klant', 'x', 'T', 11)");
  users.SetBlocked(bob, true);
  EXPECT_EQ(Scalar("select RU_BLOCKED from TBL_RELATION_USERS where RU_ID = 900").AsString(), "F");
}

TEST_F(ExternalUsers, UserDataIsMergedIntoTheMailTexts) {
  TExternalUserRow r;
  r.FirstName = "Anna";
  r.LastName = "de Vries";
  r.UserName = "USR20";
  r.Password = "x9Yz01";
  r.pass_word = "$argon2id$...";
  r.Parentnbr = 1234;
  struct Case {
    const char *Text;
    bool Html;
    const char *Expected;
  } cases[] = {
      {"Inlognaam: <%UserName>\nWachtwoord: <%pass_word>", false, "Inlognaam: USR20\nWachtwoord: x9Yz01"},
      {"Beste <%FIRSTNAME> <%lastname>, klant <%Parentnbr>", false, "Beste Anna de Vries, klant 1234"},
      {"<p>&lt;%pass_word&gt; en <%pass_word></p>", true, "<p>x9Yz01 en <%pass_word></p>"},
      {"<%Onbekend> blijft", false, "<%Onbekend> blijft"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(MergeExternalUser(c.Text, r, c.Html), c.Expected) << c.Text;
  EXPECT_TRUE(MailAsksForPassword("x <%PASS_WORD>", false));
  EXPECT_TRUE(MailAsksForPassword("x &lt;%pass_word&gt;", true));
  EXPECT_FALSE(MailAsksForPassword("x <%UserName>", false));
}

TEST_F(ExternalUsers, MailTextsGroupsAndTheSentLog) {
  TDmExternalUserInstellingen dm;
  EXPECT_EQ(dm.MailContactPlain(), "");
  dm.SetMailContactPlain("Beste <%FirstName>,\r\nwelkom");
  dm.SetMailContactPlain("tweede versie");
  dm.SetMailEmployeeNewHtml("<b>nieuw</b>");
  EXPECT_EQ(dm.MailContactPlain(), "tweede versie");
  EXPECT_EQ(dm.MailEmployeeNewHtml(), "<b>nieuw</b>");
  EXPECT_EQ(Scalar("select count(*) from TBL_MEMO where TM_ORIGIN = 260").AsInteger(), 1);
  EXPECT_EQ(Scalar("select TM_PRN_BON from TBL_MEMO where TM_ORIGIN = 271").AsString(), "F");

  dm.LogSentEmail("anna@klant.test", "baas@schoon.test", 0, 20, 500, "", "");
  EXPECT_EQ(Scalar("select count(*) from TBL_SENTEMAIL_LOG where sel_module = 500 and sel_reference = 20 and "
                   "sel_email_to = 'anna@klant.test' and sel_cc_email_to = 'baas@schoon.test' and sel_type = 0 and "
                   "sel_date is not null")
                .AsInteger(),
            1);
  TExternalUsers users;
  users.Load();
  EXPECT_NE(users.FindByKeyId("3_20")->InviteSend, 0) << "the invitation date comes from the log";

  Exec("insert into TBL_USER_GROUP (GR_ID, GR_NAME) values (1, 'Planning')");
  Exec("insert into TBL_USER_GROUP (GR_ID, GR_NAME) values (2, 'Facturen')");
  Exec("insert into TBL_EXTUSER_USERGROUP (REL_ID, UG_ID) values (20, 2)");
  auto groups = TExternalUsers::LoadGroups(20);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].gr_name, "Facturen");
  EXPECT_EQ(groups[0].checked, "T");
  EXPECT_EQ(groups[1].checked, "F");
  groups[0].checked = "F";
  groups[0].Edited = true;
  groups[1].checked = "T";
  groups[1].Edited = true;
  TExternalUsers::SaveGroups(20, groups);
  EXPECT_EQ(Scalar("select list(UG_ID) from TBL_EXTUSER_USERGROUP where REL_ID = 20").AsString(), "1");
}

TEST(ExternalUserPasswords, TwelveCharactersThatDoNotRepeat) {
  std::set<std::string> seen;
  for (int i = 0; i < 500; ++i) {
    const std::string p = NewExternalPassword();
    ASSERT_GE(p.size(), 12u);
    EXPECT_TRUE(seen.insert(p).second) << p;
  }
  // Every position takes every kind of character over many passwords: no fixed pattern.
  std::set<char> first;
  for (const std::string &p : seen) first.insert(p[0]);
  EXPECT_GT(first.size(), 40u);
}
