// The session, the session list and the global session.

#include <gtest/gtest.h>

#include <set>

#include "db/QVSession.h"
#include "db/testing/AdministrationFixture.h"

namespace {

struct Security : IQVProgramSecurity {
  std::set<int> Off;
  bool ActivitySwitchedOff(int activity) const override { return Off.count(activity) > 0; }
};

struct SessionRights {
  TStringList Rights;
  std::vector<int> Activities{2, 100, 36100};
  Security Sec;
  TQVSession Session;
  SessionRights() {
    Rights.AddObject("100", UserRightValueObject(0));
    Rights.AddObject("200", UserRightValueObject(5));
    Session.SetUserrights(&Rights);
    Session.SetActivities(&Activities);
    Session.SetProgramSecurity(&Sec);
    Session.SetUserCode(7);
  }
};

} // namespace

TEST(SessionRights, ActivitiesAndRightsHonourSwitchedOffActivities) {
  SessionRights s;
  EXPECT_EQ(s.Session.HasActivity(100), 1);
  EXPECT_EQ(s.Session.HasActivity(101), 0);
  s.Sec.Off.insert(100);
  EXPECT_EQ(s.Session.HasActivity(100), 0);
  EXPECT_EQ(s.Session.HasUserRight(100), 0);
  s.Sec.Off.clear();
  EXPECT_EQ(s.Session.HasActivity(100), 1);
  EXPECT_EQ(s.Session.HasUserRight(100), 1);
  EXPECT_EQ(s.Session.GetUserRightValue(100), 0);
  EXPECT_EQ(s.Session.GetUserRightValue(200), 5);
  EXPECT_EQ(s.Session.HasUserRight(300), 0);
}

TEST(SessionRights, MaintenanceAccountNeverUsesOrganisationUnits) {
  SessionRights s;
  EXPECT_TRUE(s.Session.UseOrganizationUnits());
  s.Session.SetUserCode(1);
  EXPECT_FALSE(s.Session.UseOrganizationUnits());
}

TEST(SessionList, FirstAddedBecomesCurrentAndNamesAreUnique) {
  TQVSessionList list;
  auto *a = new TQVSession;
  auto *b = new TQVSession;
  EXPECT_TRUE(list.AddSession("AutoCreate", a));
  EXPECT_FALSE(list.AddSession("autocreate", b));
  EXPECT_TRUE(list.AddSession("Second", b));
  EXPECT_EQ(list.CurrentSession(), a);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.FindSession("SECOND"), b);
}

TEST(SessionList, CreateSessionMakesItCurrent) {
  TQVSessionList list;
  TComponent app;
  TQVSession *s = list.CreateSession(&app, nullptr, nullptr);
  EXPECT_EQ(list.CurrentSession(), s);
  EXPECT_EQ(list.FirstCreated(), s);
  EXPECT_EQ(s->Owner(), &app);
  EXPECT_FALSE(s->useMessage());
  EXPECT_EQ(list.Count(), 0);
}

TEST(GlobalSessionValues, UnknownIsNullAndNamesKeepOneEntry) {
  TGlobalSession g;
  EXPECT_TRUE(g.GetValue("UserCode").IsNull());
  g.SetValue("UserCode", Variant(3));
  g.SetValue("usercode", Variant(4));
  EXPECT_EQ(g.GetValue("USERCODE").AsInteger(), 4);
  GlobalSession().SetValue("LOADDB", Variant("/data/a.fdb"));
  EXPECT_EQ(GlobalSession().GetValue("LOADDB").AsString(), "/data/a.fdb");
}

class SessionDatabase : public tl::test::TAdministrationFixture {};

TEST_F(SessionDatabase, BindsDataSetsAndCachesRayons) {
  TComponent vm;
  TComponent owner;
  auto *q = new TUniQvQuery(&owner);
  q->SetDatabaseName("nothing");
  TQVSession s;
  s.SetDbmsConnection(&vm);
  EXPECT_EQ(s.Database(), nullptr);
  s.SetAppDbName("Quorvanel");
  s.SetSessionName("S");
  s.SetUserCode(9);
  s.AssignDataSets(&owner);
  EXPECT_EQ(q->Connection(), &Connection());
  EXPECT_EQ(q->SessionName(), "S");
  EXPECT_EQ(s.GetUserRayons().Count(), 0);
  Exec("insert into TBL_USER_RAYONS (USR_USER, USR_RAYON) values (9, 'NOORD')");
  EXPECT_EQ(s.GetUserRayons().Count(), 0); // read once
}
