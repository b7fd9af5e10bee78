#pragma once
// "Algemene gegevens": the general program settings of the administration and the user, the
// local database settings of a consolidated administration and the logging settings in one
// window.

#include <string>

#include "ui/Frm_Quorvanel.h"

class TDmInstellingen;
class TPageControl;
class TTabSheet;
class TCheckBox;
class TLabel;
class TGroupBox;
class TEdit;
class TAction;
class TToolBar;

class TMardeluneAlgemeen : public TFrmQuorvanel {
  TL_CLASS(TMardeluneAlgemeen, TFrmQuorvanel)
public:
  explicit TMardeluneAlgemeen(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  ~TMardeluneAlgemeen() override;

  // The one window of its kind while it exists.
  static TMardeluneAlgemeen *Instance();

  TPageControl *Pgc_Md_Algemeen = nullptr;
  TTabSheet *tsAlgemeen = nullptr, *tsLogging = nullptr;
  TCheckBox *chkModuleIndicatie = nullptr, *chkNieuwsberichten = nullptr, *chkPrivateDir = nullptr,
            *chkSpeedLog = nullptr, *chkLogDb = nullptr;
  TLabel *lblNieuws = nullptr;
  TGroupBox *gbLocalDb = nullptr;
  TEdit *edtLocalDbNumber = nullptr, *edtMaxRelationDigits = nullptr;
  TToolBar *tbAlgemeen = nullptr;
  TAction *actOverzichten = nullptr, *actRapportOntwerper = nullptr;
  // The log settings window shown in the Logging tab (none when it is not in the program).
  TCustomForm *LogSettings = nullptr;
  TDmInstellingen *Settings = nullptr;

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void chkModuleIndicatieClick(TObject *Sender);
  void chkNieuwsberichtenClick(TObject *Sender);
  void chkPrivateDirClick(TObject *Sender);
  void chkSpeedLogClick(TObject *Sender);
  void chkLogDbClick(TObject *Sender);
  // The overviews command: the general report overview for users with the designable general
  // reports (activity 950), else the print window of the general lists; both modal.
  void PrintRecord(bool Print) override;
  void actOverzichtenExecute(TObject *Sender);
  // "Rapport ontwerper": the report designer on the general reports (kind 91), for users with the
  // designable general reports.
  void actRapportOntwerperExecute(TObject *Sender);

protected:
  // A module window: a maximised child of the program's main window.
  void CreateComponents() override;
  void BindComponents() override;

private:
  int UserCode() const;
  bool FShowing = false;
  bool FLocalRead = false;
};
