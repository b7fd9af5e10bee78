#pragma once
// The two pages of the export of parameter descriptions: the first analyses when Next is
// pressed, the second offers the new and the modified descriptions with a check box each.

#include "ui/Frm_QuorvanelDialogs.h"

class TLabel;
class TGroupBox;
class TSplitter;
class TvizDBGrid;
class TDmWizExportParamsDesc;

// The data module of the run: the owner of the page's wizard.
TDmWizExportParamsDesc *ExportParamsDescModule(TfrmWizardForm *page);

class TFrmWizExportParamsDesc10 : public TfrmVRNOWizardForm {
  TL_CLASS(TFrmWizExportParamsDesc10, TfrmVRNOWizardForm)
public:
  explicit TFrmWizExportParamsDesc10(TComponent *AOwner) : TfrmVRNOWizardForm(AOwner) {}
  TdocCustomTranslate *GetTranslator() override;
  TLabel *lblFollow = nullptr;
  TLabel *lblAnalysing = nullptr;
  TDmWizExportParamsDesc *Module = nullptr;

protected:
  void CreateComponents() override;
  void BindComponents() override;
};

class TFrmWizExportParamsDesc20 : public TfrmVRNOWizardForm {
  TL_CLASS(TFrmWizExportParamsDesc20, TfrmVRNOWizardForm)
public:
  explicit TFrmWizExportParamsDesc20(TComponent *AOwner) : TfrmVRNOWizardForm(AOwner) {}
  TdocCustomTranslate *GetTranslator() override;
  TGroupBox *grpNew = nullptr;
  TSplitter *splDescriptions = nullptr;
  TGroupBox *grpModified = nullptr;
  TvizDBGrid *grdNew = nullptr;
  TvizDBGrid *grdModified = nullptr;
  TDmWizExportParamsDesc *Module = nullptr;

protected:
  void CreateComponents() override;
  void BindComponents() override;
  void DoShow() override;
};
