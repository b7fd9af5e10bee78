#include "ui/Frm_WizExportParamsDesc.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Dm_WizExportParamsDesc.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"
#include "ui/vizWizard.h"

TL_IMPLEMENT_FORM(TFrmWizExportParamsDesc10, TfrmVRNOWizardForm)
TL_FORM_RESOURCE(TFrmWizExportParamsDesc10, FrmWizExportParamsDesc10)
TL_IMPLEMENT_FORM(TFrmWizExportParamsDesc20, TfrmVRNOWizardForm)
TL_FORM_RESOURCE(TFrmWizExportParamsDesc20, FrmWizExportParamsDesc20)

namespace {
constexpr TColor clHeaderActive = 0x66B3FF;
constexpr TColor clHeaderInactive = 0xDACFC2;

void BindGrid(TvizDBGrid *grid, TDataSource *source) {
  grid->SetDataSource(source);
  TcxGridColumn *exportColumn = grid->CreateColumn();
  exportColumn->SetFieldName("Export");
  exportColumn->SetCaption("Export");
  exportColumn->SetKind(ckCheck);
  exportColumn->SetEditing(true);
  TcxGridColumn *description = grid->CreateColumn();
  description->SetFieldName("Description");
  description->SetCaption("Description");
  description->SetEditing(false);
  grid->View()->SetEditing(true);
  grid->View()->SetContentColor(0xF9F9F9);
  grid->View()->SetHeaderColor(clHeaderInactive);
  grid->OnEnter = [grid](TObject *) { grid->View()->SetHeaderColor(clHeaderActive); };
  grid->OnExit = [grid](TObject *) { grid->View()->SetHeaderColor(clHeaderInactive); };
}
} // namespace

TDmWizExportParamsDesc *ExportParamsDescModule(TfrmWizardForm *page) {
  TvizWizard *wizard = page && page->WizardItem() ? page->WizardItem()->GetWizard() : nullptr;
  return wizard ? dynamic_cast<TDmWizExportParamsDesc *>(wizard->Owner()) : nullptr;
}

// ---------------------------------------------------------------- first page

TdocCustomTranslate *TFrmWizExportParamsDesc10::GetTranslator() { return ::GetTranslator().GetModuleTranslate(miMsgEng); }

void TFrmWizExportParamsDesc10::BindComponents() {
  Bind(lblFollow, "lblFollow");
  Bind(lblAnalysing, "lblAnalysing");
}

// The page base would read the resources a second time; once is what a page with components of
// its own needs.
void TFrmWizExportParamsDesc10::CreateComponents() {
  TfrmWizardForm::CreateComponents();
  OnLoadInformation = [this](TfrmWizardForm *) { Module = ExportParamsDescModule(this); };
  OnCheckNext = [this](TfrmWizardForm *, bool &allow) {
    lblAnalysing->SetVisible(true);
    if (Application) Application->ProcessMessages();
    if (!Module) Module = ExportParamsDescModule(this);
    allow = Module && Module->Analyse();
  };
}

// ---------------------------------------------------------------- second page

TdocCustomTranslate *TFrmWizExportParamsDesc20::GetTranslator() { return ::GetTranslator().GetModuleTranslate(miMsgEng); }

void TFrmWizExportParamsDesc20::BindComponents() {
  Bind(grpNew, "grpNew");
  Bind(splDescriptions, "splDescriptions");
  Bind(grpModified, "grpModified");
  Bind(grdNew, "grdNew");
  Bind(grdModified, "grdModified");
}

void TFrmWizExportParamsDesc20::CreateComponents() {
  TfrmWizardForm::CreateComponents();
  OnLoadInformation = [this](TfrmWizardForm *) {
    Module = ExportParamsDescModule(this);
    if (!Module) return;
    BindGrid(grdNew, Module->dsNewDescriptions);
    BindGrid(grdModified, Module->dsModifiedDescriptions);
  };
}

void TFrmWizExportParamsDesc20::DoShow() {
  TfrmVRNOWizardForm::DoShow();
  if (grdNew->CanFocus()) grdNew->SetFocus();
}
