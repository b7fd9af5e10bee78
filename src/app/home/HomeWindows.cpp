#include "app/home/HomeWindows.h"

#include "app/home/DM_CRM.h"
#include "app/home/Frm_HomeScreen.h"
#include "app/home/Frm_TaskDetail.h"
#include "app/home/Frm_TasksList.h"
#include "app/home/Frm_WizHPShortCuts.h"
#include "app/home/frm_DashboardScreen.h"
#include "app/home/frm_HSFullRSS.h"
#include "app/home/frm_SideBar.h"
#include "app/home/frm_SideBarDialogs.h"

namespace tl::app::home {

void LinkHomeWindows() {
  // Naming each class links its unit, whose registration by name then runs at start-up.
  (void)TfrmHomeScreen::StaticClass();
  (void)TfrmTaskDetail::StaticClass();
  (void)TfrmNoteDetail::StaticClass();
  (void)TfrmTasksList::StaticClass();
  (void)TFrmWizHPShortCuts10::StaticClass();
  (void)TFrmWizHPShortCuts20::StaticClass();
  (void)TfrmSideBar::StaticClass();
  (void)TfrmDashboardScreen::StaticClass();
  (void)TfrmSideBarSettings::StaticClass();
  (void)TFCalendarConf::StaticClass();
  (void)TFAddSD::StaticClass();
  (void)TfWeatherConf::StaticClass();
  (void)TFRssConf::StaticClass();
  (void)TfrmHSFullRSS::StaticClass();
  (void)TfrmRSSLargeView::StaticClass();
  SetTaskEditor([](TCrmTask &task, bool isNew) { return TfrmTaskDetail::Execute(task, isNew); });
  SetNoteEditor([](TCrmNote &note, bool isNew) { return TfrmNoteDetail::Execute(note, isNew); });
}

} // namespace tl::app::home
