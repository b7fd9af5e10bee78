// The home screen, its side bar and its dialogs speak the user's language.

#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "app/home/Frm_HomeScreen.h"
#include "app/home/Frm_TaskDetail.h"
#include "app/home/HomeWindows.h"
#include "app/home/frm_HSFullRSS.h"
#include "app/home/frm_SideBar.h"
#include "core/session/un_ApplicationSettings.h"
#include "db/QVSession.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/un_Translate.h"

namespace {

class HomeTexts : public tl::test::TSessionFixture {
protected:
  void SetUp() override {
    tl::app::home::LinkHomeWindows();
    GetApplicationSettings().PathSettings.G11nPath = TL_G11N_DIR;
    GetApplicationSettings().G11nSettings = {"nl", "NL", "en", "US"};
    MachineLanguage = "0";
    LogOnSession(1);
    GlobalSession().SetValue("UserCode", Variant(1));
  }
  void TearDown() override {
    DoneTranslations();
    GetApplicationSettings().SetLanguage(0);
    MachineLanguage = "0";
    TSessionFixture::TearDown();
  }
  // The translators take their language when they are made, as at start-up.
  static void Use(int number) {
    DoneTranslations();
    GetApplicationSettings().SetLanguage(number);
    MachineLanguage = std::to_string(number);
    ASSERT_TRUE(InitTranslations());
  }
};

TEST_F(HomeTexts, WindowsAreTranslatedWhenCreated) {
  struct Case {
    int Language;
    const char *AddTask, *Overdue, *TaskName, *Clock, *CloseQuestion, *SortAscending, *FieldChooser, *News;
  } cases[] = {
      {0, "Nieuwe taak toevoegen", "Verlopen taken", "Omschrijving", "Klok", "Weet u zeker dat u deze taak wilt sluiten ?",
       "Oplopend sorteren", "Veld kiezer", "RSS-feeds"},
      {2, "Add new task", "Overdue tasks", "Description", "Clock", "Are you sure you want to close this task?",
       "Sort ascending", "Field chooser", "RSS Feeds"},
      {5, "Ajouter une tâche", "Tâches en retard", "Description", "Horloge", "Voulez-vous vraiment clôturer cette tâche ?",
       "Tri croissant", "Sélecteur de champs", "Flux RSS"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Language);
    Use(c.Language);
    auto *home = TCustomForm::Create<TfrmHomeScreen>(nullptr);
    EXPECT_EQ(home->actInsertTask->Caption(), c.AddTask);
    EXPECT_EQ(home->rbOverdue->Caption(), c.Overdue);
    EXPECT_EQ(dynamic_cast<TMenuItem *>(home->FindComponent("miSortAscending"))->Caption(), c.SortAscending);
    EXPECT_EQ(dynamic_cast<TMenuItem *>(home->FindComponent("miHdrFieldChooser"))->Caption(), c.FieldChooser);
    home->Free();
    auto *news = TCustomForm::Create<TfrmHSFullRSS>(nullptr);
    EXPECT_EQ(news->Caption(), c.News);
    news->Free();
    auto *task = TCustomForm::Create<TfrmTaskDetail>(nullptr);
    EXPECT_EQ(dynamic_cast<TLabel *>(task->FindComponent("lblName"))->Caption(), c.TaskName);
    task->Free();
    auto *bar = TCustomForm::Create<TfrmSideBar>(nullptr);
    EXPECT_EQ(bar->miClockVisible->Caption(), c.Clock);
    bar->Free();
    EXPECT_EQ(TranslateText("Weet u zeker dat u deze taak wilt sluiten ?"), c.CloseQuestion);
  }
}

} // namespace
