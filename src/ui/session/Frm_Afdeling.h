#pragma once
// The small record dialogs of the user administration: the department (user group) dialog, which
// names the current row of the departments list, and the activity dialog, which edits a row of
// the activities list. Their callers show them modally and post or cancel the row.

#include "ui/Frm_Quorvanel.h"

class TLabel;
class TDBEdit;
class TButton;
class TDataSet;
class TDataSource;

class TFrmAfdeling : public TFrmQuorvanel {
  TL_CLASS(TFrmAfdeling, TFrmQuorvanel)
public:
  explicit TFrmAfdeling(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  // Binds the edits to the departments list (DP_NEW_DESCR, DP_TYPE, DP_LEVEL).
  void SetDataSet(TDataSet *departments);

  TLabel *lblGroepsnaam = nullptr, *lblAfdelingssoort = nullptr, *lblAfdelingsniveau = nullptr;
  TDBEdit *edtGroepsnaam = nullptr, *edtAfdelingssoort = nullptr, *edtAfdelingsniveau = nullptr;
  TButton *btnOk = nullptr, *btnCancel = nullptr;

protected:
  void BindComponents() override;

private:
  TDataSource *FSource = nullptr;
};

class TFrmActivities : public TFrmQuorvanel {
  TL_CLASS(TFrmActivities, TFrmQuorvanel)
public:
  explicit TFrmActivities(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  // Binds the edits to the activities list (ACT_ID, ACT_NAME).
  void SetDataSet(TDataSet *activities);

  TLabel *lblId = nullptr, *lblActiviteit = nullptr;
  TDBEdit *edtId = nullptr, *edtActiviteit = nullptr;
  TButton *btnOk = nullptr, *btnCancel = nullptr;

protected:
  void BindComponents() override;

private:
  TDataSource *FSource = nullptr;
};
