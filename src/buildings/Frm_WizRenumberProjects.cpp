#include "buildings/Frm_WizRenumberProjects.h"

#include "buildings/Dm_WizRenumberProjects.h"
#include "core/objects/docLogger.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"
#include "ui/vizWizard.h"

TL_IMPLEMENT_FORM(TFrmWizRenumberProjects10, TfrmVRNOWizardForm)
TL_FORM_RESOURCE(TFrmWizRenumberProjects10, FrmWizRenumberProjects10)
TL_IMPLEMENT_FORM(TFrmWizRenumberProjects20, TfrmVRNOWizardForm)
TL_FORM_RESOURCE(TFrmWizRenumberProjects20, FrmWizRenumberProjects20)

namespace {
constexpr TColor cxsActiveHeader = 0x66B3FF;
constexpr TColor cxsInactiveHeader = 0xDACFC2;

TDmWizRenumberProjects *ModuleOf(TfrmWizardForm *page) {
  TvizWizard *wizard = page && page->WizardItem() ? page->WizardItem()->GetWizard() : nullptr;
  return wizard ? dynamic_cast<TDmWizRenumberProjects *>(wizard->Owner()) : nullptr;
}

struct TColumnDef {
  const char *Field, *Caption;
  bool Check, Editable;
};

void BindWizGrid(TvizDBGrid *grid, TDataSource *source, TdocCustomTranslate *translator,
              std::initializer_list<TColumnDef> columns) {
  grid->SetDataSource(source);
  for (const TColumnDef &d : columns) {
    TcxGridColumn *c = grid->CreateColumn();
    c->SetFieldName(d.Field);
    c->SetCaption(translator ? translator->Translated(d.Caption) : std::string(d.Caption));
    if (d.Check)
      c->SetKind(ckCheck);
    c->SetEditing(d.Editable);
  }
  grid->View()->SetEditing(true);
  grid->View()->SetGroupByBox(false);
  grid->View()->SetHeaderColor(cxsInactiveHeader);
  grid->OnEnter = [grid](TObject *) { grid->View()->SetHeaderColor(cxsActiveHeader); };
  grid->OnExit = [grid](TObject *) { grid->View()->SetHeaderColor(cxsInactiveHeader); };
}
} // namespace

TdocCustomTranslate *TFrmWizRenumberProjects10::GetTranslator() {
  return ::GetTranslator().GetModuleTranslate(miMsgEng);
}

void TFrmWizRenumberProjects10::BindComponents() { Bind(cxGridDebtors, "cxGridDebtors"); }

void TFrmWizRenumberProjects10::CreateComponents() {
  TfrmWizardForm::CreateComponents();
  OnLoadInformation = [this](TfrmWizardForm *s) { frmWizardFormLoadInformation(s); };
}

void TFrmWizRenumberProjects10::frmWizardFormLoadInformation(TfrmWizardForm *) {
  if (Module)
    return;
  Module = ModuleOf(this);
  if (!Module)
    return;
  BindWizGrid(cxGridDebtors, Module->dsDebtors, GetTranslator(),
           {{"RENUMBER", "Renumber", true, true},
            {"NUMBER", "Number", false, false},
            {"DEBTOR", "Debtor", false, false},
            {"SEARCHNAME", "Search name", false, false}});
}

TdocCustomTranslate *TFrmWizRenumberProjects20::GetTranslator() {
  return ::GetTranslator().GetModuleTranslate(miMsgEng);
}

void TFrmWizRenumberProjects20::BindComponents() { Bind(cxGridProjects, "cxGridProjects"); }

void TFrmWizRenumberProjects20::CreateComponents() {
  TfrmWizardForm::CreateComponents();
  OnLoadInformation = [this](TfrmWizardForm *s) { frmWizardFormLoadInformation(s); };
}

void TFrmWizRenumberProjects20::frmWizardFormLoadInformation(TfrmWizardForm *) {
  if (!Module) {
    Module = ModuleOf(this);
    if (!Module)
      return;
    BindWizGrid(cxGridProjects, Module->dsProjects, GetTranslator(),
             {{"DEBTORS", "Debtor - Number", false, false},
              {"PROJECTNAME", "Project name", false, false},
              {"PROJECTNEWNO", "New no.", false, true},
              {"PROJECTOLDNO", "Old no.", false, false}});
  }
  Module->LoadProjects();
}
