#pragma once
// TFrmBaseInstellingen: the frame of every module's settings dialog. Two pages, the settings of
// the whole administration and those of the logged-on user, OK and Cancel, a settings module for
// the window's lifetime, and the one user setting all modules share: whether the module's grids
// keep their layouts ("SaveGridLayouts"). A descendant adds its controls to the pages, sets its
// module number, reads its settings when shown and writes them in its OK handler after calling
// this one.

#include <string>

#include "ui/Frm_Quorvanel.h"

class TDmInstellingen;
class TPageControl;
class TTabSheet;
class TSpeedButton;
class TCheckBox;
class TPanel;
class TButton;

class TFrmBaseInstellingen : public TFrmQuorvanel {
  TL_CLASS(TFrmBaseInstellingen, TFrmQuorvanel)
public:
  explicit TFrmBaseInstellingen(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

  TDmInstellingen *Settings = nullptr;
  // The INS_MODULE under which the window keeps its settings; set before the window is shown.
  int ModuleNumber = 0;
  // Set by a descendant whose module stores grid layouts; raised by the delete button.
  TNotifyEvent OnDeleteGridLayouts;

  TPageControl *pgcInstellingen = nullptr;
  TTabSheet *tabSysteem = nullptr;
  TTabSheet *tabGebruiker = nullptr;
  TSpeedButton *sbVerwijderGridlayouts = nullptr;
  TCheckBox *chkSaveGrids = nullptr;
  TPanel *pnlBottom = nullptr;
  TButton *btnOk = nullptr;
  TButton *btnCancel = nullptr;

  void FormCreate(TObject *Sender) override;
  void FormDestroy(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  virtual void btnOkClick(TObject *Sender);
  virtual void btnCancelClick(TObject *Sender);
  void sbVerwijderGridlayoutsClick(TObject *Sender);
  // Deletes the key with its values under the current user's root; a failure is shown.
  void DeleteRegistryKey(const std::string &Key);

protected:
  void BindComponents() override;

private:
  int UserCode() const;
};
