#pragma once
// The two pages of the project renumbering wizard: tick the debtors, then check and adjust the
// proposed numbers of their projects.

#include "ui/Frm_QuorvanelDialogs.h"

class TDmWizRenumberProjects;
class TvizDBGrid;

class TFrmWizRenumberProjects10 : public TfrmVRNOWizardForm {
  TL_CLASS(TFrmWizRenumberProjects10, TfrmVRNOWizardForm)
public:
  explicit TFrmWizRenumberProjects10(TComponent *AOwner) : TfrmVRNOWizardForm(AOwner) {}
  TdocCustomTranslate *GetTranslator() override;
  TvizDBGrid *cxGridDebtors = nullptr;
  TDmWizRenumberProjects *Module = nullptr;
  void frmWizardFormLoadInformation(TfrmWizardForm *Sender);

protected:
  void CreateComponents() override;
  void BindComponents() override;
};

class TFrmWizRenumberProjects20 : public TfrmVRNOWizardForm {
  TL_CLASS(TFrmWizRenumberProjects20, TfrmVRNOWizardForm)
public:
  explicit TFrmWizRenumberProjects20(TComponent *AOwner) : TfrmVRNOWizardForm(AOwner) {}
  TdocCustomTranslate *GetTranslator() override;
  TvizDBGrid *cxGridProjects = nullptr;
  TDmWizRenumberProjects *Module = nullptr;
  void frmWizardFormLoadInformation(TfrmWizardForm *Sender);

protected:
  void CreateComponents() override;
  void BindComponents() override;
};
