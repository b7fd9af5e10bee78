#include "reports/design/ui/Frm_ReportProperties.h"

#include <cctype>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/VirtualKeys.h"
#include "ui/FormResources.h"
#include "ui/un_Translate.h"
#include "ui/vizSelection.h"

TL_IMPLEMENT_COMPONENT(TDigitEdit, TEdit)
TL_REGISTER_CLASS(TDigitEdit)
TL_REGISTER_CLASS(TButtonEdit)
TL_IMPLEMENT_FORM(TfrmReportProperties, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmReportProperties, Frm_ReportProperties)

void TDigitEdit::UserTyped(const std::string &newText) {
  std::string digits;
  for (char c : newText)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  TEdit::UserTyped(digits);
  // The widget shows what was typed until told otherwise.
  if (digits != newText) SetText(digits);
}

void TfrmReportProperties::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(edtName, "edtName");
  Bind(edtSequence, "edtSequence");
  Bind(edtTab, "edtTab");
  Bind(chkNewTab, "chkNewTab");
  Bind(cxFilter, "cxFilter");
  Bind(cxSortOrder, "cxSortOrder");
  Bind(cxOptions, "cxOptions");
  Bind(edtFileName, "edtFileName");
  Bind(cbxOwnedBy, "cbxOwnedBy");
  Bind(edtOwner, "edtOwner");
  edtTab->AddButton("...");
  edtOwner->AddButton("...");
  edtTab->OnButtonClick = [this](TObject *s, int i) { edtTabButtonClick(s, i); };
  edtTab->OnKeyDown = [this](TObject *s, WORD &k, TShiftState sh) { edtTabKeyDown(s, k, sh); };
  edtOwner->OnButtonClick = [this](TObject *s, int i) { edtOwnerButtonClick(s, i); };
  chkNewTab->OnClick = [this](TObject *s) { chkNewTabClick(s); };
  cbxOwnedBy->OnClick = [this](TObject *s) { cbxOwnedByClick(s); };

  selTabs = new TvizSelection(this);
  selTabs->SetName("selTabs");
  selOwner = new TvizSelection(this);
  selOwner->SetName("selOwner");
  for (TvizSelection *s : {selTabs, selOwner}) {
    s->Title = TranslateText("Select a tab");
    s->ShowRecordsOnEmptyFilter = true;
  }
  auto *id = selTabs->Columns()->AddColumn();
  id->ColumnName = "DS_VALUE";
  id->Caption = TranslateText("ID");
  id->SetKeyField(true);
  auto *description = selTabs->Columns()->AddColumn();
  description->ColumnName = "DS_DESCRIPTION";
  description->Caption = TranslateText("Description");
  description->Sorted = true;
  auto *owner = selOwner->Columns()->AddColumn();
  owner->ColumnName = "WFD_DESCRIPTION";
  owner->Caption = TranslateText("Description");
  owner->SetKeyField(true);
}

void TfrmReportProperties::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Report properties"), TranslateText("The properties of a report."));
  // Only the illness reports have owners.
  const bool owned = Owner() && SameText(Owner()->ClassName(), "TdmQvIllnessReport");
  cbxOwnedBy->SetVisible(owned);
  edtOwner->SetVisible(owned);
  edtOwner->SetEnabled(cbxOwnedBy->Checked());
  chkNewTabClick(chkNewTab);
}

void TfrmReportProperties::SetReportName(const std::string &Name) {
  FReportName = Name;
  edtName->SetText(Name);
}

void TfrmReportProperties::SetOwnedBy(const std::string &Owner) {
  if (Owner.empty()) return;
  cbxOwnedBy->SetChecked(true);
  edtOwner->SetEnabled(true);
  edtOwner->SetText(Owner);
}

std::string TfrmReportProperties::GetOwnedBy() const { return cbxOwnedBy->Checked() ? edtOwner->Text() : std::string(); }

void TfrmReportProperties::edtTabButtonClick(TObject *, int) {
  // The tabs that already hold a report of this kind that no other report owns.
  auto *q = selTabs->Query();
  q->SetDatabaseName("Quorvanel");
  q->SQL()->SetText("select distinct DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS\n"
                    "join TBL_WORKFLOW_DESC on WFD_GROUP = DS_VALUE\n"
                    "where DS_GROUP = :GRP and WFD_KIND = :KIND and WFD_OWNED_BY is null");
  q->ParamByName("GRP")->SetAsString("RPTAB");
  q->ParamByName("KIND")->SetAsInteger(FReportKind);
  if (TabId >= 0) selTabs->SetValue("DS_VALUE", std::to_string(TabId));
  if (selTabs->Execute(true) != mrOk) return;
  TabId = StrToIntDef(selTabs->GetValue("DS_VALUE"), -1);
  edtTab->SetText(selTabs->GetValue("DS_DESCRIPTION"));
  edtTab->SetFocus();
}

void TfrmReportProperties::edtTabKeyDown(TObject *, WORD &Key, TShiftState Shift) {
  if (Key == VK_BACK && (Shift & ssAlt)) {
    edtTab->SetText("");
    TabId = -1;
    Key = 0;
  }
}

void TfrmReportProperties::chkNewTabClick(TObject *) {
  const bool typed = chkNewTab->Checked();
  edtTab->Buttons(0).Visible = !typed;
  edtTab->ButtonsChanged();
  edtTab->SetReadOnly(!typed);
}

void TfrmReportProperties::edtOwnerButtonClick(TObject *, int) {
  auto *q = selOwner->Query();
  q->SetDatabaseName("Quorvanel");
  q->SQL()->SetText("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC\n"
                    "where WFD_KIND = :KIND and WFD_OWNED_BY is null and WFD_DESCRIPTION <> :NAME");
  q->ParamByName("KIND")->SetAsInteger(FReportKind);
  q->ParamByName("NAME")->SetAsString(FReportName);
  if (!edtOwner->Text().empty()) selOwner->SetValue("WFD_DESCRIPTION", edtOwner->Text());
  if (selOwner->Execute(true) != mrOk) return;
  edtOwner->SetText(selOwner->GetValue("WFD_DESCRIPTION"));
}

void TfrmReportProperties::cbxOwnedByClick(TObject *) { edtOwner->SetEnabled(cbxOwnedBy->Checked()); }

bool TfrmReportProperties::Execute(TDMQVDesignReport &Owner, TReportPropertiesValues &Values) {
  auto *dlg = TForm::Create<TfrmReportProperties>(&Owner);
  bool ok = false;
  try {
    dlg->SetReportKind(Values.ReportKind);
    dlg->edtSequence->SetText(Values.Sequence);
    dlg->edtTab->SetText(Values.Tab);
    dlg->TabId = Values.TabId;
    dlg->cxFilter->SetText(Values.Filter);
    dlg->cxSortOrder->SetText(Values.SortOrder);
    dlg->cxOptions->SetText(Values.Options);
    dlg->edtFileName->SetText(Values.FileName);
    dlg->SetReportName(Values.Name);
    dlg->SetOwnedBy(Values.Owner);
    ok = dlg->ShowModal() == mrOk;
    if (ok) {
      Values.Sequence = dlg->edtSequence->Text();
      Values.Tab = dlg->edtTab->Text();
      Values.TabId = dlg->TabId;
      Values.NewTab = dlg->chkNewTab->Checked();
      Values.Filter = dlg->cxFilter->Text();
      Values.SortOrder = dlg->cxSortOrder->Text();
      Values.Options = dlg->cxOptions->Text();
      Values.Name = dlg->edtName->Text();
      Values.Owner = dlg->GetOwnedBy();
    }
  } catch (...) {
    dlg->Free();
    throw;
  }
  dlg->Free();
  return ok;
}
