// The home screen's data: the task statement with its filters, the periods of the period menu,
// the user selections and the personal shortcuts, on a fresh administration.

#include <gtest/gtest.h>

#include <set>

#include "SessionFixture.h"
#include "app/home/DM_HomeScreen.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBUtils.h"
#include "db/QVSession.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/TestKit.h"

using tl::test::TSessionFixture;

namespace {

class HomeTasks : public TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_CRM_TASKS");
    Exec("delete from TBL_USERS where US_ID > 1");
    Exec("insert into TBL_USERS (US_ID, US_IDENT, US_FIRST_NAME, US_LAST_NAME) values (3, 'ANNA', 'Anna', 'de Vries')");
    Exec("insert into TBL_USERS (US_ID, US_IDENT, US_FIRST_NAME, US_LAST_NAME) values (7, 'PIET', '', 'Jansen')");
    Exec("insert into TBL_USERS (US_ID, US_IDENT) values (9, 'KLAAS')");
    FDM = TDMQuorvanel::Make<TDMHomeScreen>();
  }
  void AddTask(int id, const std::string &name, int creator, int executor, int state, TDateTime start,
               TDateTime deadline) {
    tl::db::ExecWith(DefaultDatabaseName,
                     "insert into TBL_CRM_TASKS (TSK_ID, TSK_NAME, TSK_CREATOR, TSK_EXECUTOR, TSK_ST_ID, "
                     "TSK_STARTDATE, TSK_DEADLINE, TSK_PRIORITY_ID) values (:ID, :N, :C, :E, :S, :SD, :DL, 10)",
                     {{"ID", Variant(id)}, {"N", Variant(name)}, {"C", Variant(creator)}, {"E", Variant(executor)},
                      {"S", Variant(state)}, {"SD", Variant::FromDate(start)},
                      {"DL", Variant::FromDate(deadline)}});
  }
  std::set<int> Listed(const THomeTaskFilter &f) {
    FDM->OpenTasks(f);
    std::set<int> ids;
    for (FDM->qryTasks->First(); !FDM->qryTasks->Eof(); FDM->qryTasks->Next())
      ids.insert(FDM->qryTasks->FieldByName("TSK_ID")->AsInteger());
    return ids;
  }
  TDMQuorvanel::Ptr<TDMHomeScreen> FDM;
};

TEST_F(HomeTasks, StatesUsersAndSearchTextFilterTheList) {
  const TDateTime today = Date();
  AddTask(1, "Offerte bellen", 3, 3, 1, today + 0.4, today + 2);
  AddTask(2, "Factuur nakijken", 3, 7, 2, today + 0.4, today + 2);
  AddTask(3, "Sleutel ophalen", 7, 7, 5, today + 0.4, today + 2);
  AddTask(4, "Rooster maken", 9, 9, 3, today + 0.4, today + 2);
  struct Case {
    const char *what;
    std::string states, creators, executors, search;
    std::set<int> expected;
  } cases[] = {
      {"the start filter shows new and running tasks", "1,2", "", "", "", {1, 2}},
      {"0 lets every state through", "0", "", "", "", {1, 2, 3, 4}},
      {"not closed leaves out state 5 only", "-1", "", "", "", {1, 2, 4}},
      {"one state", "3", "", "", "", {4}},
      {"executor selection", "0", "", "7", "", {2, 3}},
      {"creator selection", "0", "3", "", "", {1, 2}},
      {"creators or executors", "0", "9", "7", "", {2, 3, 4}},
      {"search text in the description, any case", "0", "", "", "FACTUUR", {2}},
      {"a quote in the search text is only text", "0", "", "", "\" or 1=1 --", {}},
      {"a list with text in it keeps only its numbers", "0", "", "3) or (1=1", "", {1, 2, 3, 4}},
  };
  for (const Case &c : cases) {
    THomeTaskFilter f;
    f.StateFilter = c.states;
    f.CreatorIds = c.creators;
    f.ExecutorIds = c.executors;
    f.SearchText = c.search;
    EXPECT_EQ(Listed(f), c.expected) << c.what;
  }
}

TEST_F(HomeTasks, ThePeriodRunsFromTheDayBeforeItsFirstDayToItsLastDayAtMidnight) {
  const TDateTime today = Date();
  AddTask(1, "gisteren", 3, 3, 1, today - 1 + 10.0 / 24, today);
  AddTask(2, "vandaag", 3, 3, 1, today + 10.0 / 24, today);
  AddTask(3, "volgende maand", 3, 3, 1, today + 40, today);
  THomeTaskFilter f;
  f.StateFilter = "0";
  HomeTimePeriod(1, today, f.PeriodFrom, f.PeriodUntil);
  EXPECT_EQ(Listed(f), (std::set<int>{1}));
  HomeTimePeriod(0, today, f.PeriodFrom, f.PeriodUntil);
  EXPECT_EQ(Listed(f), (std::set<int>{1, 2, 3}));
}

TEST_F(HomeTasks, OverdueTasksAreOpenTasksPastTheirDeadlineWhateverTheStateFilter) {
  const TDateTime today = Date();
  AddTask(1, "te laat", 3, 3, 2, today - 5, today - 2);
  AddTask(2, "te laat maar gesloten", 3, 3, 5, today - 5, today - 2);
  AddTask(3, "op tijd", 3, 3, 1, today - 5, today + 3);
  THomeTaskFilter f;
  f.StateFilter = "3";
  f.Overdue = true;
  f.Today = today;
  EXPECT_EQ(Listed(f), (std::set<int>{1}));
}

TEST_F(HomeTasks, TheListNamesUsersStatesAndTheAgeOfTheTask) {
  const TDateTime today = Date();
  AddTask(1, "Nu", 9, 7, 2, today + 0.5, today + 1);
  AddTask(2, "Oud", 3, 3, 1, today - 400, today + 1);
  THomeTaskFilter f;
  f.StateFilter = "0";
  FDM->OpenTasks(f);
  TDataSet *q = FDM->qryTasks;
  ASSERT_TRUE(q->Locate("TSK_ID", Variant(1), {}));
  EXPECT_EQ(q->FieldByName("ExecutorName")->AsString(), "Jansen");
  EXPECT_EQ(q->FieldByName("CreatorName")->AsString(), "KLAAS");
  EXPECT_EQ(q->FieldByName("TaskState")->AsString(), "In behandeling");
  EXPECT_EQ(q->FieldByName("Prioriteit")->AsString(), "Normaal");
  EXPECT_EQ(Trim(q->FieldByName("TaskAge")->AsString()), "Vandaag");
  ASSERT_TRUE(q->Locate("TSK_ID", Variant(2), {}));
  EXPECT_EQ(q->FieldByName("CreatorName")->AsString(), "Anna de Vries");
  EXPECT_EQ(Trim(q->FieldByName("TaskAge")->AsString()), "Oude");
}

TEST_F(HomeTasks, ClosingATaskSetsItsStateToClosed) {
  AddTask(1, "Afronden", 3, 3, 1, Date(), Date() + 1);
  EXPECT_TRUE(FDM->CloseTask(1));
  EXPECT_EQ(Scalar("select TSK_ST_ID from TBL_CRM_TASKS where TSK_ID = 1").AsInteger(), 5);
}

TEST_F(HomeTasks, TheModuleClassOfATaskComesFromItsCrmModule) {
  Exec("delete from TBL_CRM_MODULE");
  Exec("insert into TBL_CRM_MODULE (MD_ID, MD_NAME, MD_CLASSNAME) values (4, 'Offertes', ' TfrmOffertes ')");
  AddTask(1, "met module", 3, 3, 1, Date(), Date());
  AddTask(2, "zonder module", 3, 3, 1, Date(), Date());
  Exec("update TBL_CRM_TASKS set TSK_MD_ID = 4 where TSK_ID = 1");
  EXPECT_EQ(FDM->TaskModuleClassName(1), "TfrmOffertes");
  EXPECT_EQ(FDM->TaskModuleClassName(2), "");
}

// ---------------------------------------------------------------- periods

TEST(HomePeriods, EveryEntryOfThePeriodMenu) {
  auto d = [](int y, int m, int dd) { return EncodeDate(y, m, dd); };
  struct Case {
    int tag;
    TDateTime today, from, until;
  } cases[] = {
      {0, d(2024, 5, 15), 1.0, 73051.0},
      {1, d(2024, 5, 15), d(2024, 5, 15), d(2024, 5, 15)},
      {2, d(2024, 5, 15), d(2024, 5, 13), d(2024, 5, 19)}, // a Wednesday; weeks start on Monday
      {2, d(2024, 5, 19), d(2024, 5, 13), d(2024, 5, 19)}, // a Sunday belongs to the week before
      {3, d(2024, 12, 10), d(2024, 12, 1), d(2024, 12, 31)},
      {4, d(2024, 12, 31), d(2025, 1, 1), d(2025, 1, 1)},
      {5, d(2024, 5, 15), d(2024, 5, 20), d(2024, 5, 26)},
      {6, d(2024, 11, 30), d(2024, 12, 1), d(2024, 12, 31)},
      {6, d(2024, 12, 5), d(2025, 1, 1), d(2025, 1, 31)},
      {7, d(2024, 5, 15), d(2024, 5, 16), d(2024, 5, 22)},
  };
  for (const Case &c : cases) {
    TDateTime from = 0, until = 0;
    HomeTimePeriod(c.tag, c.today + 0.6, from, until);
    EXPECT_EQ(from, c.from) << "tag " << c.tag;
    EXPECT_EQ(until, c.until) << "tag " << c.tag;
  }
}

// ---------------------------------------------------------------- user selections

class HomeUsers : public TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_USERS where US_ID > 1");
    for (int id : {3, 7, 9})
      Exec("insert into TBL_USERS (US_ID, US_IDENT) values (" + std::to_string(id) + ", 'U" + std::to_string(id) + "')");
    FDM = TDMQuorvanel::Make<TDMHomeScreen>();
    FDM->kbmbarExecutors->Open();
  }
  TDMQuorvanel::Ptr<TDMHomeScreen> FDM;
};

TEST_F(HomeUsers, SelectingInvertingAndClearingTheUsers) {
  TDataSet *t = FDM->kbmbarExecutors;
  EXPECT_EQ(FDM->SelectedUserIds(t), "");
  FDM->SelectUser(t, 3);
  FDM->SelectUser(t, 7);
  EXPECT_EQ(FDM->SelectedUserIds(t), "3,7");
  FDM->InvertUserSelection(t);
  EXPECT_EQ(FDM->SelectedUserIds(t), "1,9");
  FDM->InvertUserSelection(t);
  EXPECT_EQ(FDM->SelectedUserIds(t), "3,7");
  FDM->SelectAllUsers(t);
  EXPECT_EQ(FDM->SelectedUserIds(t), "1,3,7,9");
  FDM->SelectNoUsers(t);
  EXPECT_EQ(FDM->SelectedUserIds(t), "");
}

TEST(HomeUserNames, LoginCodeWhenBothNamesAreBlank) {
  EXPECT_EQ(TDMHomeScreen::UserName("KLAAS", "  ", ""), "KLAAS");
  EXPECT_EQ(TDMHomeScreen::UserName("PIET", "", "Jansen"), "Jansen");
  EXPECT_EQ(TDMHomeScreen::UserName("ANNA", " Anna ", "de Vries"), "Anna de Vries");
}

// ---------------------------------------------------------------- shortcuts

class HomeShortcuts : public TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_CRM_USER_LINK");
    Exec("delete from TBL_CRM_LINK");
    GlobalSession().SetValue("UserCode", Variant(3));
    FDM = TDMQuorvanel::Make<TDMHomeScreen>();
  }
  TDMQuorvanel::Ptr<TDMHomeScreen> FDM;
};

TEST_F(HomeShortcuts, FinishingTheInsertWizardWritesOneLinkForTheLoggedOnUser) {
  FDM->ShortcutScript = "ActRelationEdit";
  FDM->ShortcutCaption = "Relaties";
  FDM->ShortcutIcon = 12;
  ASSERT_TRUE(FDM->wizInsertShortCutAfterFinish());
  EXPECT_EQ(Scalar("select count(*) from TBL_CRM_LINK where LNK_MD_ID = -1 and LNK_CAPTION = 'Relaties' and "
                   "LNK_ICONNR = 12").AsInteger(), 1);
  EXPECT_EQ(Scalar("select count(*) from TBL_CRM_USER_LINK UL join TBL_CRM_LINK L on L.LNK_ID = UL.UL_LNK_ID "
                   "where UL.UL_US_ID = 3").AsInteger(), 1);
  FDM->OpenShortCuts(3);
  ASSERT_EQ(FDM->qryShortCuts->RecordCount(), 1);
  EXPECT_EQ(FDM->qryShortCuts->FieldByName("LNK_SCRIPT")->AsString(), "ActRelationEdit");
  FDM->OpenShortCuts(4);
  EXPECT_EQ(FDM->qryShortCuts->RecordCount(), 0);
}

TEST_F(HomeShortcuts, TheEditWizardChangesCaptionAndIconOfTheChosenLink) {
  FDM->ShortcutCaption = "Oud";
  ASSERT_TRUE(FDM->wizInsertShortCutAfterFinish());
  const int id = Scalar("select max(LNK_ID) from TBL_CRM_LINK").AsInteger();
  ASSERT_TRUE(FDM->LoadShortcut(id));
  EXPECT_EQ(FDM->ShortcutCaption, "Oud");
  FDM->ShortcutCaption = "Nieuw";
  FDM->ShortcutIcon = 4;
  ASSERT_TRUE(FDM->wizEditShortCutAfterFinish());
  EXPECT_EQ(Scalar("select LNK_CAPTION from TBL_CRM_LINK where LNK_ID = " + std::to_string(id)).AsString(), "Nieuw");
}

TEST_F(HomeShortcuts, AFailingInsertLeavesNoHalfWrittenShortcut) {
  // A caption longer than the column fails the first insert; the user is told, nothing stays.
  tl::test::ScriptedDialogs dialogs;
  std::string shown;
  dialogs.OnModal([&](TCustomForm *f) {
    shown = f->Caption();
    f->SetModalResult(mrOk);
  });
  FDM->ShortcutCaption = std::string(150, 'x');
  EXPECT_FALSE(FDM->wizInsertShortCutAfterFinish());
  EXPECT_EQ(Scalar("select count(*) from TBL_CRM_LINK").AsInteger(), 0);
  EXPECT_EQ(Scalar("select count(*) from TBL_CRM_USER_LINK").AsInteger(), 0);
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Modal), 1);
  EXPECT_FALSE(shown.empty());
}

} // namespace
