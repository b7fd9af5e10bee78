#include "ui/freefields/Frm_FreeFieldValueAtItem.h"

#include <algorithm>

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/FormResources.h"
#include "ui/freefields/DM_VrijeVeldenEnSchermenBeheer.h"
#include "ui/freefields/un_FreeFields.h"
#include "ui/un_Translate.h"
#include "ui/vizSelection.h"

// The value controls the dialogs' resources name.
TL_REGISTER_CLASS(TDateTimePicker)
TL_REGISTER_CLASS(TButtonEdit)
TL_REGISTER_CLASS(TFilenameEdit)

TL_IMPLEMENT_FORM(TfrmFreeFieldValueAtItem, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmFreeFieldValueAtItem, frmFreeFieldValueAtItem)
TL_IMPLEMENT_FORM(TfrmFreeFieldNewValueAtItem, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmFreeFieldNewValueAtItem, frmFreeFieldNewValueAtItem)

TL_PUBLISHED(TfrmFreeFieldValueAtItem) {
  P.Method<TCloseQueryEvent>("FormCloseQuery", &TfrmFreeFieldValueAtItem::FormCloseQuery, "TCloseQueryEvent");
}

TL_PUBLISHED(TfrmFreeFieldNewValueAtItem) {
  P.Method<TButtonClickEvent>("edtGroepButtonClick", &TfrmFreeFieldNewValueAtItem::edtGroepButtonClick,
                              "TButtonClickEvent");
  P.Method<TButtonClickEvent>("edtVeldButtonClick", &TfrmFreeFieldNewValueAtItem::edtVeldButtonClick,
                              "TButtonClickEvent");
}

namespace {

void FillLines(TStrings *target, const std::string &lines) {
  target->Clear();
  TStringList l;
  l.SetText(lines);
  for (int i = 0; i < l.Count(); ++i) target->Add(l[i]);
}

// Shows exactly the one value control of the kind.
void ShowOnly(TControl *shown, std::initializer_list<TControl *> all) {
  for (TControl *c : all) c->SetVisible(c == shown);
}

std::string HintAt(const TStringList *remarks, int index) {
  if (!remarks || index < 0 || index >= remarks->Count()) return "";
  return Trim((*remarks)[index]);
}

} // namespace

// ---------------------------------------------------------------- the value of a shown field

TfrmFreeFieldValueAtItem::TfrmFreeFieldValueAtItem(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
TfrmFreeFieldValueAtItem::~TfrmFreeFieldValueAtItem() = default;

void TfrmFreeFieldValueAtItem::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(lblVeldwaarde, "lblVeldwaarde");
  Bind(lblOmschrijving, "lblOmschrijving");
  Bind(cmbWaarde, "cmbWaarde");
  Bind(edtOmschrijving, "edtOmschrijving");
  Bind(chkWaarde, "chkWaarde");
  Bind(dtpWaarde, "dtpWaarde");
  Bind(memWaarde, "memWaarde");
  Bind(edtFilename, "edtFilename");
  OnCloseQuery = [this](TObject *s, bool &c) { FormCloseQuery(s, c); };
  cmbWaarde->OnChange = [this](TObject *) { ChoiceChanged(); };
  edtFilename->SetFilter("All files (*.*)|*.*");
}

void TfrmFreeFieldValueAtItem::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Waarde"), TranslateText("Geef de waarde voor dit veld."));
}

std::string TfrmFreeFieldValueAtItem::ChoiceHint(int Index) const { return HintAt(ChoiceRemarks.get(), Index); }

void TfrmFreeFieldValueAtItem::ChoiceChanged() {
  cmbWaarde->SetHint(ChoiceHint(cmbWaarde->ItemIndex()));
  cmbWaarde->SetShowHint(!cmbWaarde->Hint().empty());
}

void TfrmFreeFieldValueAtItem::LoadLookupChoices() {
  auto dm = TDMQuorvanel::Make<TdmVrijeVeldenEnSchermenBeheer>();
  FillLines(cmbWaarde->Items(), dm->StandardValueTexts(FieldId));
  ChoiceRemarks->SetText(dm->StandardValueRemarks(FieldId));
  cmbWaarde->SetItemIndex(cmbWaarde->Items()->IndexOf(Value));
}

void TfrmFreeFieldValueAtItem::FormShow(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormShow(Sender);
  ChoiceRemarks = std::make_unique<TStringList>();
  lblVeldwaarde->SetCaption(FieldCaption);
  TLabel *wider = lblVeldwaarde->Width() > lblOmschrijving->Width() ? lblVeldwaarde : lblOmschrijving;
  const int left = wider->Left() + wider->Width() + 20;
  cmbWaarde->SetLeft(left);
  cmbWaarde->SetWidth(ClientWidth() - left - 20);
  for (TControl *c : std::initializer_list<TControl *>{chkWaarde, dtpWaarde, memWaarde, edtOmschrijving, edtFilename})
    c->SetLeft(left);
  for (TControl *c : std::initializer_list<TControl *>{memWaarde, edtOmschrijving, edtFilename})
    c->SetWidth(cmbWaarde->Width());
  edtOmschrijving->SetText(Remark);
  const std::initializer_list<TControl *> all{cmbWaarde, chkWaarde, dtpWaarde, memWaarde, edtFilename};
  switch (Kind) {
  case ffkLookup:
    ShowOnly(cmbWaarde, all);
    cmbWaarde->SetStyle(csDropDownList);
    LoadLookupChoices();
    break;
  case ffkText:
  case ffkNumeric:
    ShowOnly(cmbWaarde, all);
    cmbWaarde->SetStyle(csDropDown);
    break;
  case ffkBoolean:
    ShowOnly(chkWaarde, all);
    break;
  case ffkMemo:
    ShowOnly(memWaarde, all);
    edtOmschrijving->SetTop(128);
    lblOmschrijving->SetTop(132);
    break;
  case ffkDate:
    ShowOnly(dtpWaarde, all);
    if (!Value.empty()) dtpWaarde->SetDate(StrToDate(Value));
    break;
  case ffkMasterList: {
    ShowOnly(cmbWaarde, all);
    cmbWaarde->SetStyle(csDropDownList);
    TFreeField field;
    field.Load(FieldId);
    auto dm = TDMQuorvanel::Make<TdmVrijeVeldenEnSchermenBeheer>();
    FillLines(cmbWaarde->Items(), dm->MasterListValues(field.Ident));
    cmbWaarde->SetItemIndex(cmbWaarde->Items()->IndexOf(Value));
    break;
  }
  case ffkDocument:
    ShowOnly(edtFilename, all);
    edtFilename->SetText(Value);
    break;
  default:
    ShowOnly(cmbWaarde, all);
    break;
  }
  if (cmbWaarde->Text().empty() && cmbWaarde->Style() != csDropDownList) cmbWaarde->SetText(Value);
  if (chkWaarde->Visible()) chkWaarde->SetChecked(Value == "T");
}

void TfrmFreeFieldValueAtItem::FormCloseQuery(TObject *, bool &CanClose) {
  if (ModalResult() != mrOk) return;
  if (Kind == ffkNumeric) {
    double d = 0;
    if (!TryStrToFloat(Trim(cmbWaarde->Text()), d)) {
      ShowUserMessage(GetUserMessaging(), TranslateText(tl::db::ApplicationTitle()),
                      TranslateText("Er is geen nummerieke waarde ingevuld. Vul een nummerieke waarde in."), 2, 0,
                      awNone);
      CanClose = false;
      return;
    }
  }
  switch (Kind) {
  case ffkBoolean:
    Value = chkWaarde->Checked() ? "T" : "F";
    break;
  case ffkMemo:
    break;
  case ffkDate:
    Value = DateToStr(dtpWaarde->Date());
    break;
  case ffkDocument:
    Value = edtFilename->Text();
    break;
  default:
    Value = cmbWaarde->Text();
    break;
  }
  Remark = edtOmschrijving->Text();
}

void TfrmFreeFieldValueAtItem::FormClose(TObject *Sender, TCloseAction &Action) {
  TFrmQuorvanelOkCancel::FormClose(Sender, Action);
  ChoiceRemarks.reset();
}

// ---------------------------------------------------------------- a new value

TfrmFreeFieldNewValueAtItem::TfrmFreeFieldNewValueAtItem(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
TfrmFreeFieldNewValueAtItem::~TfrmFreeFieldNewValueAtItem() = default;

void TfrmFreeFieldNewValueAtItem::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(lblGroep, "lblGroep");
  Bind(lblVeld, "lblVeld");
  Bind(lblWaarde, "lblWaarde");
  Bind(lblOpmerking, "lblOpmerking");
  Bind(edtGroep, "edtGroep");
  Bind(edtVeld, "edtVeld");
  Bind(cmbWaarde, "cmbWaarde");
  Bind(chkWaarde, "chkWaarde");
  Bind(dtpWaarde, "dtpWaarde");
  Bind(memWaarde, "memWaarde");
  Bind(edtFilename, "edtFilename");
  Bind(edtOpmerking, "edtOpmerking");
}

void TfrmFreeFieldNewValueAtItem::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Nieuwe waarde"), TranslateText("Hier voegt u een nieuw waarde voor een extra veld toe ."));
  // One button each, pressed by Ctrl+Enter as well.
  for (TButtonEdit *e : {edtGroep, edtVeld}) {
    e->ClearButtons();
    e->AddButton();
    e->Buttons(0).Default = true;
    e->ButtonsChanged();
  }
  edtGroep->OnButtonClick = [this](TObject *s, int i) { edtGroepButtonClick(s, i); };
  edtVeld->OnButtonClick = [this](TObject *s, int i) { edtVeldButtonClick(s, i); };
  cmbWaarde->OnChange = [this](TObject *) { ChoiceChanged(); };
  edtFilename->SetFilter("All files (*.*)|*.*");
  selGroep = new TvizSelection(this);
  selGroep->SetName("selGroep");
  selGroep->Title = TranslateText("Selecteer een groep");
  selVeld = new TvizSelection(this);
  selVeld->SetName("selVeld");
  selVeld->Title = TranslateText("Selecteer een veld");
  for (TvizSelection *s : {selGroep, selVeld}) {
    const bool group = s == selGroep;
    auto *key = s->Columns()->AddColumn();
    key->ColumnName = group ? "FG_ID" : "FF_ID";
    key->Caption = TranslateText("Nummer");
    key->SetKeyField(true);
    key->SelectionColumn = true;
    auto *name = s->Columns()->AddColumn();
    name->ColumnName = group ? "FG_NAME" : "FF_NAME";
    name->Caption = TranslateText("Omschrijving");
    name->SelectionColumn = true;
    s->ShowRecordsOnEmptyFilter = true;
  }
}

std::string TfrmFreeFieldNewValueAtItem::ChoiceHint(int Index) const { return HintAt(ChoiceRemarks.get(), Index); }

void TfrmFreeFieldNewValueAtItem::ChoiceChanged() {
  cmbWaarde->SetHint(ChoiceHint(cmbWaarde->ItemIndex()));
  cmbWaarde->SetShowHint(!cmbWaarde->Hint().empty());
}

void TfrmFreeFieldNewValueAtItem::FormShow(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormShow(Sender);
  ChoiceRemarks = std::make_unique<TStringList>();
  PrepareGroupSelection();
}

void TfrmFreeFieldNewValueAtItem::FormClose(TObject *Sender, TCloseAction &Action) {
  TFrmQuorvanelOkCancel::FormClose(Sender, Action);
  ChoiceRemarks.reset();
}

void TfrmFreeFieldNewValueAtItem::PrepareGroupSelection() {
  auto *q = selGroep->Query();
  q->SQL()->SetText("select G.FG_ID, G.FG_NAME from TBL_FREEGROUPORIGIN O join TBL_FREEGROUP G on G.FG_ID = "
                    "O.FGO_FREEGROUP_ID where O.FGO_ORIGIN = :ORIGIN and O.FGO_TYPE = :TYPEID order by O.FGO_ORDER");
  q->ParamByName("ORIGIN")->SetAsInteger(Origin);
  q->ParamByName("TYPEID")->SetAsInteger(TypeId);
}

void TfrmFreeFieldNewValueAtItem::PrepareFieldSelection() {
  auto *q = selVeld->Query();
  q->SQL()->SetText("select F.FF_ID, F.FF_NAME from TBL_FREEFIELDGROUP L join TBL_FREEFIELD F on F.FF_ID = "
                    "L.FFG_FREEFIELD_ID where L.FFG_FREEGROUP_ID = :FG_ID order by L.FFG_ORDER");
  q->ParamByName("FG_ID")->SetAsInteger(GroupId);
}

void TfrmFreeFieldNewValueAtItem::edtGroepButtonClick(TObject *, int) {
  if (selGroep->Execute() != mrOk) return;
  GroupId = StrToIntDef(selGroep->GetValue("FG_ID"), 0);
  edtGroep->SetText(selGroep->GetValue("FG_NAME"));
  PrepareFieldSelection();
}

void TfrmFreeFieldNewValueAtItem::edtVeldButtonClick(TObject *, int) {
  if (GroupId == 0 || selVeld->Execute() != mrOk) return;
  edtVeld->SetText(selVeld->GetValue("FF_NAME"));
  FieldId = StrToIntDef(selVeld->GetValue("FF_ID"), 0);
  PrepareValueEditor();
}

void TfrmFreeFieldNewValueAtItem::PrepareValueEditor() {
  auto dm = TDMQuorvanel::Make<TdmVrijeVeldenEnSchermenBeheer>();
  ChoiceRemarks->SetText(dm->StandardValueRemarks(FieldId));
  FillLines(cmbWaarde->Items(), dm->StandardValueTexts(FieldId));
  cmbWaarde->SetStyle(cmbWaarde->Items()->Count() == 0 ? csDropDown : csDropDownList);
  TFreeField field;
  field.Load(FieldId);
  const std::initializer_list<TControl *> all{cmbWaarde, chkWaarde, dtpWaarde, memWaarde, edtFilename};
  switch (field.Kind) {
  case ffkLookup:
    ShowOnly(cmbWaarde, all);
    cmbWaarde->SetStyle(csDropDownList);
    break;
  case ffkText:
  case ffkNumeric:
    ShowOnly(cmbWaarde, all);
    cmbWaarde->SetStyle(csDropDown);
    break;
  case ffkBoolean:
    ShowOnly(chkWaarde, all);
    break;
  case ffkMemo:
    ShowOnly(memWaarde, all);
    break;
  case ffkDate:
    ShowOnly(dtpWaarde, all);
    dtpWaarde->SetDate(Date());
    break;
  case ffkMasterList:
    ShowOnly(cmbWaarde, all);
    cmbWaarde->SetStyle(csDropDownList);
    FillLines(cmbWaarde->Items(), dm->MasterListValues(field.Ident));
    break;
  case ffkDocument:
    ShowOnly(edtFilename, all);
    break;
  default:
    ShowOnly(cmbWaarde, all);
    break;
  }
  const bool memo = field.Kind == ffkMemo;
  edtOpmerking->SetTop(memo ? 200 : 176);
  lblOpmerking->SetTop(memo ? 204 : 180);
}
