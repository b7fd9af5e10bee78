#include "ui/Frm_SmallDialogs.h"
#include "ui/FormResources.h"

#include "core/objects/docRegionDB.h"
#include "platform/rtl/FileUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmInvoeg, TForm)
TL_FORM_RESOURCE(TFrmInvoeg, Frm_Invoeg)
TL_IMPLEMENT_COMPONENT(TQvMonthCalender, TMonthCalendar)
TL_REGISTER_CLASS(TQvMonthCalender)
TL_IMPLEMENT_FORM(TFrmDateEdit, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmDateEdit, Frm_DateEdit)
TL_IMPLEMENT_FORM(TfrmLanguageSelector, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmLanguageSelector, frm_LanguageSelector)

TL_PUBLISHED(TFrmInvoeg) {
  P.Method<TNotifyEvent>("OkClick", &TFrmInvoeg::OkClick);
  P.Method<TNotifyEvent>("CancelClick", &TFrmInvoeg::CancelClick);
}

TL_PUBLISHED(TFrmDateEdit) {
  P.Method<TMouseEvent>("MCalMouseDown", &TFrmDateEdit::MCalMouseDown, "TMouseEvent");
  P.Method<TNotifyEvent>("MCalDblClick", &TFrmDateEdit::MCalDblClick);
}

namespace {
using tl::ui::BindComponent;
} // namespace

// ---------------------------------------------------------------- insert dialog

void TFrmInvoeg::CreateComponents() {
  TForm::CreateComponents();
  tl::ui::LoadFormResources(this);
  BindComponent(this, Ok, "Ok");
  BindComponent(this, Cancel, "Cancel");
  BindComponent(this, pnlNaam, "pnlNaam");
  BindComponent(this, pnlStartDate, "pnlStartDate");
  BindComponent(this, pnlMaskEdit, "pnlMaskEdit");
  BindComponent(this, Lb_naam, "Lb_naam");
  BindComponent(this, Label1, "Label1");
  BindComponent(this, Lbl_naam, "Lbl_naam");
  BindComponent(this, InvoegEdit, "InvoegEdit");
  BindComponent(this, MaskEdit1, "MaskEdit1");
  BindComponent(this, cxdConStartdate, "cxdConStartdate");
}

void TFrmInvoeg::SetCaptions(const std::string &Kind) {
  SetCaption(Format(TranslateText("Geef nummer %s"), {Kind}));
  Lb_naam->SetCaption(TranslateText("Nummer"));
  Lbl_naam->SetCaption(TranslateText("Naam"));
}

int TFrmInvoeg::ShowModal() {
  SetPopupMode(pmExplicit);
  if (Application->MainForm() && Application->MainForm() != this) SetPopupParent(Application->MainForm());
  return TForm::ShowModal();
}

void TFrmInvoeg::OkClick(TObject *) {
  if (pnlStartDate->Visible() && !(cxdConStartdate->Date() > 0)) {
    MessageDlg(TranslateText("Start date can not be empty!"), mtWarning, TMsgDlgButtons{mbOK});
    FocusControl(cxdConStartdate);
    return;
  }
  SetModalResult(mrOk);
}

void TFrmInvoeg::CancelClick(TObject *) { SetModalResult(mrCancel); }

// ---------------------------------------------------------------- date dialog

void TFrmDateEdit::BindComponents() { Bind(MCal, "MCal"); }

void TFrmDateEdit::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  CloseAfterSelect = true;
  DateClicked = false;
  MCal->SetDate(Date());
}

void TFrmDateEdit::SetMultiSelect(bool Value) { MCal->SetMultiSelect(Value); }

void TFrmDateEdit::MCalMouseDown(TObject *, TMouseButton, TShiftState, int, int Y) {
  // Below the calendar's title and navigation: a day.
  if (Y > 30) DateClicked = true;
}

void TFrmDateEdit::MCalDblClick(TObject *) {
  if (!DateClicked) return;
  if (FormStyle() == fsStayOnTop) {
    if (OnDateSelected) OnDateSelected(this, MCal->Date());
    if (CloseAfterSelect) Close();
  } else {
    SetModalResult(mrOk);
  }
  DateClicked = false;
}

// ---------------------------------------------------------------- folder chooser

bool TOpenDir::SelectFolder(std::string &Path) {
  std::string dir = Path;
  if (!SelectDirectory("Chose a folder", "", dir)) return false;
  Path = IncludeTrailingPathDelimiter(dir);
  return true;
}

// ---------------------------------------------------------------- language dialog

void TfrmLanguageSelector::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(cbLanguage, "cbLanguage");
}

void TfrmLanguageSelector::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  cbLanguage->Items()->Clear();
  FRegions.clear();
  if (!TextTranslator || TextTranslator->DatabaseCount() == 0) return;
  TdocTranslationDB *db = TextTranslator->Databases(0);
  for (int i = 0;; ++i) {
    TdocSupportedRegion *r = db->Regions()->FindRegionByIndex(i);
    if (!r) break;
    TdocRegion *region = TextTranslator->RegionDB()
                             ? TextTranslator->RegionDB()->FindRegion(r->Language(), r->Country())
                             : nullptr;
    cbLanguage->Items()->Add(region && !region->Description.empty() ? region->Description : r->GetName());
    FRegions.emplace_back(r->Language(), r->Country());
  }
}

bool TfrmLanguageSelector::RegionAt(int Index, std::string &Language, std::string &Country) const {
  if (Index < 0 || Index >= static_cast<int>(FRegions.size())) return false;
  Language = FRegions[static_cast<size_t>(Index)].first;
  Country = FRegions[static_cast<size_t>(Index)].second;
  return true;
}

int TfrmLanguageSelector::IndexOfRegion(const std::string &Language, const std::string &Country) const {
  for (size_t i = 0; i < FRegions.size(); ++i)
    if (SameText(FRegions[i].first, Language) && SameText(FRegions[i].second, Country)) return static_cast<int>(i);
  return -1;
}

int TfrmLanguageSelector::GetLanguageIndex() const { return cbLanguage->ItemIndex(); }
void TfrmLanguageSelector::SetLanguageIndex(int Index) { cbLanguage->SetItemIndex(Index); }
