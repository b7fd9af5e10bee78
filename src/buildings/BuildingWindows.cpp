#include "buildings/BuildingWindows.h"

#include "buildings/DM_OmnummerProject.h"
#include "buildings/Dm_WizRenumberProjects.h"
#include "buildings/Frm_HernummerProject.h"
#include "buildings/Frm_ProjectTimeSheet.h"
#include "buildings/Frm_WizRenumberProjects.h"

namespace tl::buildings {
void LinkBuildingWindows() {
  (void)TFrmHernummerProject::StaticClass();
  (void)TDMOmnummerProject::StaticClass();
  (void)TFrmProjectTimeSheet::StaticClass();
  (void)TDmWizRenumberProjects::StaticClass();
  (void)TFrmWizRenumberProjects10::StaticClass();
  (void)TFrmWizRenumberProjects20::StaticClass();
}
} // namespace tl::buildings
