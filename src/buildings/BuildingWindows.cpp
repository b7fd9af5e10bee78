#include "buildings/BuildingWindows.h"

#include "buildings/DM_OmnummerProject.h"
#include "buildings/Dm_WizRenumberProjects.h"
#include "buildings/DM_gebouw.h"
#include "buildings/Frm_HernummerProject.h"
#include "buildings/Frm_BuildingTypes.h"
#include "buildings/Frm_InvoerRayons.h"
#include "buildings/Frm_ProjectGegevens.h"
#include "buildings/Frm_ProjectSpaces.h"
#include "buildings/Frm_ProjectTypesMaintenance.h"
#include "buildings/Frm_TypeDEspaces.h"
#include "ui/Frm_DescriptionSelection.h"
#include "ui/un_Translate.h"
#include "buildings/Frm_ProjectTimeSheet.h"
#include "buildings/Frm_WizRenumberProjects.h"

namespace tl::buildings {
void LinkBuildingWindows() {
  (void)TFrmHernummerProject::StaticClass();
  (void)TDMOmnummerProject::StaticClass();
  (void)TFrmProjectTimeSheet::StaticClass();
  (void)TFrmInvoerProjectgroepen::StaticClass();
  (void)TFrmInvoerRayons::StaticClass();
  (void)TFrmInvoerDistricten::StaticClass();
  (void)TfrmProjectSpaces::StaticClass();
  (void)TFrmProjectGegevens::StaticClass();
  (void)TFrmBuildingTypes::StaticClass();
  (void)TfrmTypeDEspaces::StaticClass();
  (void)TFrmProjectTypesMaintenance::StaticClass();
  (void)TfrmProjectSpacesDetail::StaticClass();
  (void)TfrmProjectSpacesTemplate::StaticClass();
  (void)TfrmProjectSpacesTreeTemplates::StaticClass();
  // The district of a region is chosen from the districts.
  if (!TDM_gebouw::SelectDescriptionHook)
    TDM_gebouw::SelectDescriptionHook = [](const std::string &selection, std::string &value) {
      if (selection != "DIS")
        return false;
      std::string chosen, description;
      if (!SelectFromQuery("select DIS_ID as DS_VALUE, DIS_NAAM as DS_DESCRIPTION from TBL_DISTRICTEN order by DIS_ID",
                           TranslateText("Districten"), false, "", chosen, description) ||
          chosen.empty())
        return false;
      value = chosen;
      return true;
    };
  (void)TDmWizRenumberProjects::StaticClass();
  (void)TFrmWizRenumberProjects10::StaticClass();
  (void)TFrmWizRenumberProjects20::StaticClass();
}
} // namespace tl::buildings
