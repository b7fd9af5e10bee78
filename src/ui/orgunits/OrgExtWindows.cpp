#include "ui/orgunits/OrgExtWindows.h"

#include "ui/orgunits/Frm_ExternalUser.h"
#include "ui/orgunits/Frm_MainOrganizationUnits.h"
#include "ui/orgunits/Frm_OrganisationUnits.h"
#include "ui/orgunits/frm_OrganizationElements.h"
#include "ui/orgunits/frmwizOrganizationUnit10.h"

std::vector<const TMetaClass *> OrgExtWindowClasses() {
  return {TfrmMainOrganizationUnits::StaticClass(), TfrmOrganizationElements::StaticClass(),
          TFrmOrganisationUnits::StaticClass(),
          TfrmwizOrganizationUnit10::StaticClass(), TfrmExternalUser::StaticClass()};
}
