#include "ui/session/Frm_Afdeling.h"

#include "platform/db/DB.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/FormResources.h"

extern const char TL_FORM_Frm_Afdeling[];
extern const char TL_FORM_Frm_Activities[];

TL_IMPLEMENT_FORM(TFrmAfdeling, TFrmQuorvanel)
TL_IMPLEMENT_FORM(TFrmActivities, TFrmQuorvanel)
[[maybe_unused]] static const bool tl_FormResource_TFrmAfdeling =
    tl::ui::RegisterFormResource("TFrmAfdeling", TL_FORM_Frm_Afdeling, "Frm_Afdeling.form");
[[maybe_unused]] static const bool tl_FormResource_TFrmActivities =
    tl::ui::RegisterFormResource("TFrmActivities", TL_FORM_Frm_Activities, "Frm_Activities.form");

void TFrmAfdeling::BindComponents() {
  Bind(lblGroepsnaam, "lblGroepsnaam");
  Bind(edtGroepsnaam, "edtGroepsnaam");
  Bind(lblAfdelingssoort, "lblAfdelingssoort");
  Bind(edtAfdelingssoort, "edtAfdelingssoort");
  Bind(lblAfdelingsniveau, "lblAfdelingsniveau");
  Bind(edtAfdelingsniveau, "edtAfdelingsniveau");
  Bind(btnOk, "btnOk");
  Bind(btnCancel, "btnCancel");
  FSource = new TDataSource(this);
}

void TFrmAfdeling::SetDataSet(TDataSet *departments) {
  FSource->SetDataSet(departments);
  edtGroepsnaam->SetDataSource(FSource);
  edtGroepsnaam->SetDataField("DP_NEW_DESCR");
  edtAfdelingssoort->SetDataSource(FSource);
  edtAfdelingssoort->SetDataField("DP_TYPE");
  edtAfdelingsniveau->SetDataSource(FSource);
  edtAfdelingsniveau->SetDataField("DP_LEVEL");
}

void TFrmActivities::BindComponents() {
  Bind(lblId, "lblId");
  Bind(edtId, "edtId");
  Bind(lblActiviteit, "lblActiviteit");
  Bind(edtActiviteit, "edtActiviteit");
  Bind(btnOk, "btnOk");
  Bind(btnCancel, "btnCancel");
  FSource = new TDataSource(this);
}

void TFrmActivities::SetDataSet(TDataSet *activities) {
  FSource->SetDataSet(activities);
  edtId->SetDataSource(FSource);
  edtId->SetDataField("ACT_ID");
  edtActiviteit->SetDataSource(FSource);
  edtActiviteit->SetDataField("ACT_NAME");
}
