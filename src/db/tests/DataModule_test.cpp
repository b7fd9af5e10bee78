// The base data module: sessions, updates, confirmations, row filters and look-ups.

#include <gtest/gtest.h>

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DM_Quorvanel.h"
#include "db/testing/AdministrationFixture.h"

namespace {

// Answers every question with a fixed button and remembers the text.
struct ScriptedAnswers : IdocUserMessagePresenter {
  uint8_t Answer = awOK;
  std::string LastText;
  void Present(TdocMessage *message, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    LastText = message->Text();
    if (auto *q = dynamic_cast<TdocQNUserMessage *>(message))
      q->Result = Answer;
  }
};

} // namespace

class BaseDataModule : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    // Units: 1 <- 2 <- 3 (3's parent is 2, 2's parent is 1); tree 4.
    Exec("insert into TBL_ORGUNIT_ELEMENT (OE_ID, OE_NAME) values (4, 'Regio')");
    Exec("insert into TBL_ORGUNIT_UNITS (OU_ID, OU_PARENT_ID, OU_OE_ID, OU_REL_ID, OU_EXTID, OU_NAME) values (1, 0, 4, 0, 1, 'Noord')");
    Exec("insert into TBL_ORGUNIT_UNITS (OU_ID, OU_PARENT_ID, OU_OE_ID, OU_REL_ID, OU_EXTID, OU_NAME) values (2, 1, 4, 0, 2, 'Noord-West')");
    Exec("insert into TBL_ORGUNIT_UNITS (OU_ID, OU_PARENT_ID, OU_OE_ID, OU_REL_ID, OU_EXTID, OU_NAME) values (3, 2, 4, 0, 3, 'Noord-West A')");
    Exec("create table T_DM (D_ID integer not null primary key, D_NAME varchar(20))");
  }
  void SetUp() override { Exec("delete from TBL_ROWFILTER"); }
};

TEST_F(BaseDataModule, WithoutSessionNoOrganisationUnits) {
  TDMQuorvanel dm;
  EXPECT_FALSE(dm.UseOrganizationUnits());
  EXPECT_EQ(dm.DatabaseType(), 0);
  EXPECT_EQ(dm.qryQv->Connection(), &Connection());
  EXPECT_TRUE(dm.qryQv->RequestLive());
}

TEST_F(BaseDataModule, RowFiltersFollowTheUnitAndItsParents) {
  TDMQuorvanel dm;
  EXPECT_TRUE(dm.InsertRowFilters(10, 5)); // no unit list yet
  dm.SetOrgUnit(3);
  EXPECT_EQ(dm.OrgUnitList(), (std::vector<int>{3, 2, 1}));
  EXPECT_FALSE(dm.InsertRowFilters(10, 5));
  EXPECT_EQ(dm.LoadRowFilterOrgUnits(10, 5), 3);
  int count = 0;
  EXPECT_EQ(dm.FindRowFilterOrgUnit(10, 5, 4, count), dm.OrgUnitList().front());
  EXPECT_EQ(count, 3);
  EXPECT_EQ(dm.FindRowFilterOrgUnit(11, 5, 4, count), -1);
  EXPECT_EQ(count, 0);
  dm.DeleteRowFilters("10,11", 5);
  EXPECT_EQ(Scalar("select count(*) from TBL_ROWFILTER").AsInteger(), 0);
  EXPECT_EQ(dm.OrgUnitColumnSQL(4, "x", "", 2, "1", "ID"), "");
  EXPECT_NE(dm.OrgUnitColumnSQL(4, "org_4", "coalesce", 0, "1,2", "REL_ID").find("coalesce((select first 1"),
            std::string::npos);
}

TEST_F(BaseDataModule, EmployerCountryCodeMustBeKnown) {
  Exec("delete from TBL_WERKGEVER_NAW");
  Exec("insert into TBL_WERKGEVER_NAW (WG_KODE, WG_KODE_LAND) values (1, 'DE')");
  TDMQuorvanel dm;
  try {
    dm.EmployerCountryCode();
    FAIL();
  } catch (const Exception &e) {
    EXPECT_STREQ(e.what(), "DE is not a valid country code");
  }
  Exec("update TBL_WERKGEVER_NAW set WG_KODE_LAND = 'NL'");
  EXPECT_EQ(dm.EmployerCountryCode(), "NL");
}

TEST_F(BaseDataModule, ConfirmDeleteAsksWithTheWord) {
  ScriptedAnswers answers;
  SetUserMessagePresenter(&answers);
  TDMQuorvanel dm;
  EXPECT_TRUE(dm.ConfirmDelete("contract"));
  EXPECT_EQ(answers.LastText, "Weet u zeker dat u dit contract record wilt verwijderen?");
  answers.Answer = awNo;
  EXPECT_FALSE(dm.ConfirmDelete("contract"));
  SetUserMessagePresenter(nullptr);
}

TEST_F(BaseDataModule, DestroyPostsAnOpenEdit) {
  {
    TDMQuorvanel dm;
    auto *q = new TUniQvQuery(&dm);
    q->SetDatabaseName("Quorvanel");
    q->SQL()->SetText("select * from T_DM");
    q->Open();
    q->Append();
    q->FieldByName("D_ID")->SetAsInteger(1);
    q->FieldByName("D_NAME")->SetAsString("kept");
  }
  EXPECT_EQ(Scalar("select D_NAME from T_DM where D_ID = 1").AsString(), "kept");
}

TEST_F(BaseDataModule, ExecSQLTextKeepsTheFailingStatement) {
  TDMQuorvanel dm;
  EXPECT_THROW(dm.ExecSQLText("update NO_TABLE set X = 1"), Exception);
  EXPECT_EQ(dm.LastFailingStatement(), "update NO_TABLE set X = 1");
  EXPECT_FALSE(dm.ArticleExists("A1")); // no article table in this schema: errors count as absent
}

TEST_F(BaseDataModule, SessionBindsTheModuleDataSets) {
  auto list = std::make_unique<TQVSessionList>();
  TComponent app;
  TQVSession *s = list->CreateSession(&app, nullptr, nullptr);
  s->SetAppDbName("Quorvanel");
  std::vector<int> activities{36100};
  s->SetActivities(&activities);
  s->SetUserCode(5);
  SetSessionList(std::move(list));
  {
    TDMQuorvanel dm;
    EXPECT_EQ(dm.Session(), s);
    EXPECT_TRUE(dm.UseOrganizationUnits());
    Exec("insert into TBL_USER_ORGUNIT (UO_USER_ID, UO_OU_ID) values (5, 2)");
    EXPECT_EQ(dm.LoadUserOrgUnits(), 1);
    EXPECT_EQ(dm.LoadUserSingleOrgUnits(), 1);
  }
  SetSessionList(nullptr);
}

TEST_F(BaseDataModule, OrgUnitFieldsPerTree) {
  Exec("insert into TBL_ORGUNIT_ELEMENT (OE_ID, OE_NAME) values (3, 'Afdeling')");
  Exec("insert into TBL_ORGUNIT_ELEMENT (OE_ID, OE_NAME) values (7, 'Kostenplaats')");
  TDMQuorvanel dm;
  auto *q = new TUniQvQuery(&dm);
  q->SetName("qryRel");
  q->SetDatabaseName("Quorvanel");
  dm.AddOrgUnitFields(q, "ZZZ_ID", "", 0, "1");
  ASSERT_EQ(dm.OrgUnitColumns().Count(), 3);
  EXPECT_EQ(q->FieldByName("org_4")->DisplayLabel(), "Regio");
  EXPECT_NE(dm.OrgUnitColumns()[0].find("as org_3"), std::string::npos);
  // The column texts work in a select.
  q->SQL()->SetText("select ZZZ_ID as REL_ID, " + dm.OrgUnitColumns()[0] + ", " + dm.OrgUnitColumns()[1] + ", " +
                    dm.OrgUnitColumns()[2] + " from ZZZ_BIJSLUITTABEL");
  Exec("insert into TBL_ROWFILTER (RF_ROW_ID, RF_RD_ID, RF_OU_ID) values (1, 1, 2)");
  auto *id = new TIntegerField(&dm);
  id->SetFieldName("REL_ID");
  id->SetDataSet(q);
  q->Open();
  EXPECT_EQ(q->FieldByName("org_4")->AsString(), "2 Noord-West");
}

TEST_F(BaseDataModule, TranslatedLookupsTakeTheTranslations) {
  Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('KIND', 1, 'Eerste')");
  Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('KIND', 2, 'Tweede')");
  TDMQuorvanel dm;
  auto *mt = new TQvkbmMemTable(&dm);
  mt->SetName("mtKind");
  mt->SetDatabasename("Quorvanel");
  const std::string sql = "select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'KIND' order by DS_VALUE";
  EXPECT_TRUE(dm.OpenTranslatedLookup(mt, "Kind", sql));
  EXPECT_EQ(mt->FieldByName("DS_DESCRIPTION")->AsString(), "Eerste"); // no translator: as stored
  mt->Close();
  tl::db::SetTranslateTextHook([](const std::string &key) { return key == "mtKind_Kind_2" ? "Second" : key; });
  EXPECT_TRUE(dm.OpenTranslatedLookup(mt, "Kind", sql));
  tl::db::SetTranslateTextHook(nullptr);
  ASSERT_TRUE(mt->Locate("DS_VALUE", Variant(2)));
  EXPECT_EQ(mt->FieldByName("DS_DESCRIPTION")->AsString(), "Second");
  ASSERT_TRUE(mt->Locate("DS_VALUE", Variant(1)));
  EXPECT_EQ(mt->FieldByName("DS_DESCRIPTION")->AsString(), "Eerste");
  EXPECT_EQ(Scalar("select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'KIND' and DS_VALUE = 2").AsString(),
            "Tweede"); // only the memory table shows the translation
}
