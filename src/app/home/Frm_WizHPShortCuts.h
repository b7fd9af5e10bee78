#pragma once
// The pages of the home page's shortcut wizards: the first lets the user pick one of the main
// window's actions, the second the shortcut's text and icon. The wizards themselves belong to
// the home screen's data module; RunInsertShortcutWizard and RunEditShortcutWizard start them.

#include "ui/Frm_QuorvanelDialogs.h"

class TcxGrid;
class TcxGridDBTableView;
class TEdit;
class TComboBox;
class TDMHomeScreen;
class TvizWizard;

class TFrmWizHPShortCuts10 : public TfrmVRNOWizardForm {
  TL_CLASS(TFrmWizHPShortCuts10, TfrmVRNOWizardForm)
public:
  explicit TFrmWizHPShortCuts10(TComponent *AOwner) : TfrmVRNOWizardForm(AOwner) {}
  TcxGrid *MainFormShortcuts = nullptr;
  TcxGridDBTableView *tvActions = nullptr;
  void frmWizardFormLoadInformation(TfrmWizardForm *Sender);
  void frmWizardFormSaveInformation(TfrmWizardForm *Sender);

protected:
  void CreateComponents() override;
};

class TFrmWizHPShortCuts20 : public TfrmVRNOWizardForm {
  TL_CLASS(TFrmWizHPShortCuts20, TfrmVRNOWizardForm)
public:
  explicit TFrmWizHPShortCuts20(TComponent *AOwner) : TfrmVRNOWizardForm(AOwner) {}
  TEdit *eShortCutText = nullptr;
  TComboBox *cbIcon = nullptr;
  void frmWizardFormLoadInformation(TfrmWizardForm *Sender);
  void frmWizardFormSaveInformation(TfrmWizardForm *Sender);

protected:
  void CreateComponents() override;
};

// The data module a page's wizard was handed.
TDMHomeScreen *ShortcutModule(TfrmWizardForm *Page);
// Runs the insert wizard of the module; true when a shortcut was written.
bool RunInsertShortcutWizard(TDMHomeScreen *Module);
// Runs the edit wizard for the link; true when it was changed.
bool RunEditShortcutWizard(TDMHomeScreen *Module, int LinkId);
