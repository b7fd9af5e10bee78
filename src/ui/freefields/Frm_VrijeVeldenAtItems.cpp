#include "ui/freefields/Frm_VrijeVeldenAtItems.h"

#include <set>

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/QVSession.h"
#include "platform/grid/cxTL.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "platform/win/Registry.h"
#include "ui/FormResources.h"
#include "ui/freefields/DM_VrijeVeldenEnSchermenBeheer.h"
#include "ui/freefields/Frm_FreeFieldValueAtItem.h"
#include "ui/freefields/Frm_VrijeVeldenGrid.h"
#include "ui/freefields/un_FreeFields.h"
#include "ui/freefields/un_FreeForm.h"
#include "ui/freefields/Frm_NewFieldGroupRecordAtItems.h"
#include "db/QvkbmMemTable.h"
#include "platform/designer/Designer.h"
#include "platform/rtl/DateUtils.h"
#include "ui/vizDBGrid.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TfrmVrijeVeldenAtItems, TFrmQuorvanel)
TL_FORM_RESOURCE(TfrmVrijeVeldenAtItems, frmVrijeVeldenAtItems)

TL_PUBLISHED(TfrmVrijeVeldenAtItems) {
  P.Method<TNotifyEvent>("actNieuwExecute", &TfrmVrijeVeldenAtItems::actNieuwExecute);
  P.Method<TNotifyEvent>("actWijzigenExecute", &TfrmVrijeVeldenAtItems::actWijzigenExecute);
  P.Method<TNotifyEvent>("actDeleteExecute", &TfrmVrijeVeldenAtItems::actDeleteExecute);
  P.Method<TNotifyEvent>("actOpenDocExecute", &TfrmVrijeVeldenAtItems::actOpenDocExecute);
  P.Method<TNotifyEvent>("dtlModuleGroupsFieldsDblClick", &TfrmVrijeVeldenAtItems::dtlModuleGroupsFieldsDblClick);
  P.Method<TNotifyEvent>("dtlModuleGroupsFieldsEnter", &TfrmVrijeVeldenAtItems::dtlModuleGroupsFieldsEnter);
  P.Method<TNotifyEvent>("dtlModuleGroupsFieldsExit", &TfrmVrijeVeldenAtItems::dtlModuleGroupsFieldsExit);
  P.Method<TNotifyEvent>("rdbAlleClick", &TfrmVrijeVeldenAtItems::rdbAlleClick);
  P.Method<TNotifyEvent>("rdbAlleenNietOntworpenVeldenClick",
                         &TfrmVrijeVeldenAtItems::rdbAlleenNietOntworpenVeldenClick);
  P.Method<TNotifyEvent>("TabelWeergave1Click", &TfrmVrijeVeldenAtItems::TabelWeergave1Click);
}

namespace {

constexpr TColor clTreeHeaderActive = 0x66B3FF;
constexpr TColor clTreeHeaderInactive = 0xDACFC2;

void Inform(const std::string &text) {
  ShowUserMessage(GetUserMessaging(), TranslateText(tl::db::ApplicationTitle()), TranslateText(text), 2, 0, awNone);
}

} // namespace

TfrmVrijeVeldenAtItems::TfrmVrijeVeldenAtItems(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
TfrmVrijeVeldenAtItems::~TfrmVrijeVeldenAtItems() = default;

void TfrmVrijeVeldenAtItems::BindComponents() {
  Bind(pnlAlleVeldenZichtbaar, "pnlAlleVeldenZichtbaar");
  Bind(rdbAlle, "rdbAlle");
  Bind(rdbAlleenNietOntworpenVelden, "rdbAlleenNietOntworpenVelden");
  Bind(aclWijzigen, "aclWijzigen");
  Bind(actNieuw, "actNieuw");
  Bind(actWijzigen, "actWijzigen");
  Bind(actDelete, "actDelete");
  Bind(actOpenDoc, "actOpenDoc");
  Bind(pmuWijzigen, "pmuWijzigen");
  Bind(TabelWeergave1, "TabelWeergave1");

  // The tree of groups, fields and values.
  dtlModuleGroupsFields = new TcxDBTreeList(this);
  dtlModuleGroupsFields->SetName("dtlModuleGroupsFields");
  dtlModuleGroupsFields->SetParent(this);
  dtlModuleGroupsFields->SetAlign(alClient);
  dtlModuleGroupsFields->SetColor(0xF9F9F9);
  dtlModuleGroupsFields->SetKeyField("RecId");
  dtlModuleGroupsFields->SetParentField("ParentID");
  dtlModuleGroupsFields->SetRootValue(Variant(-1));
  dtlModuleGroupsFields->SetPopupMenu(pmuWijzigen);
  struct Col {
    TcxDBTreeListColumn **Member;
    const char *Field;
    const char *Caption;
    bool Visible;
  };
  for (const Col &c : {Col{&dtlModuleGroupsFieldsName, "Omschrijving", "", true},
                       Col{&dtlModuleGroupsFieldsValue, "Value", "Waarde", true},
                       Col{&dtlModuleGroupsFieldsRemark, "Remark", "Opmerking", true},
                       Col{&dtlModuleGroupsFieldsType, "Type", "Type", false},
                       Col{&dtlModuleGroupsFieldsID, "ID", "ID", false}}) {
    *c.Member = dtlModuleGroupsFields->CreateColumn();
    (*c.Member)->SetFieldName(c.Field);
    (*c.Member)->SetCaption(c.Caption);
    (*c.Member)->SetVisible(c.Visible);
  }
  auto *header = new TcxStyle(this);
  header->SetName("stlTreeHeader");
  header->SetColor(clTreeHeaderInactive);
  dtlModuleGroupsFields->Styles()->Header = header;
  dtlModuleGroupsFields->OnDblClick = [this](TObject *s) { dtlModuleGroupsFieldsDblClick(s); };
  dtlModuleGroupsFields->OnEnter = [this](TObject *s) { dtlModuleGroupsFieldsEnter(s); };
  dtlModuleGroupsFields->OnExit = [this](TObject *s) { dtlModuleGroupsFieldsExit(s); };
  dtlModuleGroupsFields->OnFocusedNodeChanged = [this](TcxDBTreeList *, TcxTreeListNode *, TcxTreeListNode *) {
    dtlModuleGroupsFieldsCanNodeSelected(dtlModuleGroupsFields);
  };
}

// ---------------------------------------------------------------- life cycle

void TfrmVrijeVeldenAtItems::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  FDM = TDMQuorvanel::Create<TdmVrijeVeldenEnSchermenBeheer>(this);
  FTreeSource = FDM->dsFreeFieldAtItem;
  LoadPlacement();
}

void TfrmVrijeVeldenAtItems::FormDestroy(TObject *Sender) {
  TFrmQuorvanel::FormDestroy(Sender);
  if (dtlModuleGroupsFields) dtlModuleGroupsFields->SetDataSource(nullptr);
  if (FDM) {
    FDM->Free();
    FDM = nullptr;
  }
}

void TfrmVrijeVeldenAtItems::FormShow(TObject *Sender) {
  TFrmQuorvanel::FormShow(Sender);
  if (!FormMode && rdbAlleenNietOntworpenVelden->Checked()) ApplyNotDesignedFilter();
}

void TfrmVrijeVeldenAtItems::FormClose(TObject *Sender, TCloseAction &Action) {
  TFrmQuorvanel::FormClose(Sender, Action);
  SavePlacement();
}

// The choice of the radio buttons is kept per user.
std::string TfrmVrijeVeldenAtItems::StorageKey() const {
  // Beside the saved control bounds of the program, under the class name: the panel is docked
  // into many windows and keeps one choice for all of them.
  std::string key = ControlStateKey(pnlAlleVeldenZichtbaar);
  const size_t at = key.find("\\ControlState\\");
  if (at != std::string::npos) key.resize(at);
  return key + "\\FormStorage\\" + ClassName();
}

void TfrmVrijeVeldenAtItems::LoadPlacement() {
  TRegistry reg;
  if (!reg.OpenKeyReadOnly(StorageKey())) return;
  if (reg.ValueExists("rdbAlleenNietOntworpenVelden.Checked") && reg.ReadBool("rdbAlleenNietOntworpenVelden.Checked"))
    rdbAlleenNietOntworpenVelden->SetChecked(true);
  else
    rdbAlle->SetChecked(true);
}

void TfrmVrijeVeldenAtItems::SavePlacement() {
  TRegistry reg;
  if (!reg.OpenKey(StorageKey(), true)) return;
  reg.WriteBool("rdbAlle.Checked", rdbAlle->Checked());
  reg.WriteBool("rdbAlleenNietOntworpenVelden.Checked", rdbAlleenNietOntworpenVelden->Checked());
}

// ---------------------------------------------------------------- rights

int TfrmVrijeVeldenAtItems::EditRight(int AOrigin, int ATypeId) {
  static const int bases[] = {51000, 53000, 55000, 57000, 59000};
  if (AOrigin < 1 || AOrigin > 5) return 0;
  return bases[AOrigin - 1] + ATypeId;
}

bool TfrmVrijeVeldenAtItems::MayEdit() {
  const int right = EditRight(Origin, TypeId);
  TQVSession *session = FSession ? FSession : (GetSessionList() ? GetSessionList()->CurrentSession() : nullptr);
  if (right != 0 && session && session->HasUserRight(right)) return true;
  Inform("U heeft geen gebruikersrechten om aanpassingen te maken.");
  return false;
}

// ---------------------------------------------------------------- the tree

bool TfrmVrijeVeldenAtItems::TreeHasFocus() const { return dtlModuleGroupsFields->Focused(); }

bool TfrmVrijeVeldenAtItems::FocusedFieldRow() {
  auto *t = FDM->kbmFreeFieldAtItem;
  return t->Active() && !t->IsEmpty() && t->FieldByName("ParentID")->AsInteger() != -1;
}

void TfrmVrijeVeldenAtItems::ExpandAndFocusFirst() {
  dtlModuleGroupsFields->FullExpand();
  if (dtlModuleGroupsFields->Root()->Count() > 0) dtlModuleGroupsFields->Root()->Items(0)->SetFocused(true);
}

void TfrmVrijeVeldenAtItems::ShowItem(int ATypeId, int AOrigin, int AMaster) {
  dtlModuleGroupsFields->SetDataSource(nullptr);
  if (!FDM) {
    FDM = TDMQuorvanel::Create<TdmVrijeVeldenEnSchermenBeheer>(this);
    FTreeSource = FDM->dsFreeFieldAtItem;
  }
  FDM->BuildItemTree(ATypeId, AOrigin, AMaster);
  dtlModuleGroupsFields->SetDataSource(FTreeSource);
  TypeId = ATypeId;
  Origin = AOrigin;
  Master = AMaster;
  ExpandAndFocusFirst();
  dtlModuleGroupsFieldsCanNodeSelected(dtlModuleGroupsFields);
  if (FormMode) {
    pnlAlleVeldenZichtbaar->SetVisible(false);
    BuildFreeForm();
  }
}

void TfrmVrijeVeldenAtItems::EditValue() {
  auto *t = FDM->kbmFreeFieldAtItem;
  if (!t->Active() || t->IsEmpty() || !FocusedFieldRow()) return;
  if (!MayEdit()) return;
  const std::string caption = t->FieldByName("Omschrijving")->AsString();
  const int kind = t->FieldByName("KindID")->AsInteger();
  const int fieldId = t->FieldByName("ID")->AsInteger();
  const int valueId = t->FieldByName("ValueID")->AsInteger();
  const std::string remark = t->FieldByName("Remark")->AsString();
  TFreeFieldValue value;
  value.Load(valueId);
  auto *dlg = TCustomForm::Create<TfrmFreeFieldValueAtItem>(this);
  tl::ScopeExit freeDialog([dlg] { dlg->Free(); });
  dlg->FieldCaption = caption;
  dlg->Kind = kind;
  dlg->FieldId = fieldId;
  dlg->Value = value.Value;
  dlg->Remark = remark;
  dlg->memWaarde->Lines()->Assign(&value.MemoLines);
  if (dlg->ShowModal() != mrOk) return;
  const bool wasEmpty = value.Value.empty();
  if (dlg->memWaarde->Visible()) {
    value.InMemo = true;
    value.MemoLines.Assign(dlg->memWaarde->Lines());
  }
  if (!dlg->memWaarde->Visible()) value.Value = dlg->Value;
  value.Remark = dlg->Remark;
  value.FieldId = dlg->FieldId;
  value.Standard = false;
  value.Master = Master;
  if (wasEmpty)
    value.Insert();
  else
    value.Update();
  ShowItem(TypeId, Origin, Master);
}

void TfrmVrijeVeldenAtItems::AddValue() {
  if (!MayEdit()) return;
  if (!FDM->AttachmentsExist(Origin, TypeId)) return;
  auto *dlg = TCustomForm::Create<TfrmFreeFieldNewValueAtItem>(this);
  tl::ScopeExit freeDialog([dlg] { dlg->Free(); });
  dlg->Origin = Origin;
  dlg->TypeId = TypeId;
  if (dlg->ShowModal() != mrOk || dlg->FieldId == 0) return;
  TFreeFieldValue value;
  value.Remark = dlg->edtOpmerking->Text();
  if (dlg->chkWaarde->Visible())
    value.Value = dlg->chkWaarde->Checked() ? "T" : "F";
  else if (dlg->dtpWaarde->Visible())
    value.Value = DateToStr(dlg->dtpWaarde->Date());
  else if (dlg->memWaarde->Visible()) {
    value.InMemo = true;
    value.MemoLines.Assign(dlg->memWaarde->Lines());
  } else if (dlg->edtFilename->Visible())
    value.Value = dlg->edtFilename->Text();
  else
    value.Value = dlg->cmbWaarde->Text();
  value.Master = Master;
  value.Standard = false;
  value.FieldId = dlg->FieldId;
  value.Insert();
  ShowItem(TypeId, Origin, Master);
}

void TfrmVrijeVeldenAtItems::DeleteValue() {
  if (!MayEdit()) return;
  auto *t = FDM->kbmFreeFieldAtItem;
  if (!t->Active() || t->IsEmpty()) return;
  const int valueId = t->FieldByName("ValueID")->AsInteger();
  if (valueId <= 0) return;
  const uint8_t answer =
      ShowUserMessage(GetUserMessaging(), TranslateText(tl::db::ApplicationTitle()),
                      Format(TranslateText("Weet u zeker dat u deze %s wilt verwijderen?"), {TranslateText("waarde")}),
                      3, AnswerBit(awYes) | AnswerBit(awNo), awNo);
  if (answer != awYes) return;
  TFreeFieldValue value;
  value.Load(valueId);
  value.Delete();
  ShowItem(TypeId, Origin, Master);
}

// ---------------------------------------------------------------- fields not on the free form

void TfrmVrijeVeldenAtItems::ApplyNotDesignedFilter() {
  auto *t = FDM->kbmFreeFieldAtItem;
  std::set<int> onForm;
  const Variant formId = SelectSingleValue("select first 1 FF_ID from TBL_FREEFORMS where FF_TYPE = :T and FF_ORIGIN = :O",
                                           {{"T", TypeId}, {"O", Origin}});
  if (!formId.IsNullOrEmpty()) {
    auto *q = FDM->qryGetVeldBijComponenten;
    q->Close();
    q->ParamByName("FFF_FREEFORM_ID")->SetAsInteger(formId.AsInteger());
    q->Open();
    for (; !q->Eof(); q->Next())
      if (const int id = q->FieldByName("FFF_FREEFIELD_ID")->AsInteger(); id > 0) onForm.insert(id);
    q->Close();
  }
  dtlModuleGroupsFields->SetDataSource(nullptr);
  if (onForm.empty()) {
    t->OnFilterRecord = nullptr;
    t->SetFiltered(false);
  } else {
    t->OnFilterRecord = [onForm](TDataSet *ds, bool &accept) {
      accept = ds->FieldByName("ParentID")->AsInteger() == -1 || ds->FieldByName("Group")->AsInteger() != 1 ||
               onForm.count(ds->FieldByName("ID")->AsInteger()) == 0;
    };
    t->SetFiltered(true);
  }
  dtlModuleGroupsFields->SetDataSource(FTreeSource);
  ExpandAndFocusFirst();
}

// ---------------------------------------------------------------- handlers

void TfrmVrijeVeldenAtItems::actNieuwExecute(TObject *) {
  if (TreeHasFocus()) AddValue();
  if (FormMode && FFormSurface) NewRecord();
}

void TfrmVrijeVeldenAtItems::actWijzigenExecute(TObject *) {
  if (TreeHasFocus()) EditValue();
  if (FormMode && FFormSurface) EditRecord();
}

void TfrmVrijeVeldenAtItems::actDeleteExecute(TObject *) {
  if (TreeHasFocus()) DeleteValue();
  if (FormMode && FFormSurface) DeleteRecord();
}

void TfrmVrijeVeldenAtItems::dtlModuleGroupsFieldsDblClick(TObject *) { EditValue(); }

void TfrmVrijeVeldenAtItems::actOpenDocExecute(TObject *) {
  if (!MayEdit()) return;
  auto *t = FDM->kbmFreeFieldAtItem;
  if (!t->Active() || t->IsEmpty() || t->FieldByName("KindID")->AsInteger() != ffkDocument) return;
  TFreeFieldValue value;
  value.Load(t->FieldByName("ValueID")->AsInteger());
  if (value.Value.empty()) return;
  // The desktop opens the file with its own program, as the shell's "OPEN" does.
  tl::ShellOpen(value.Value, "", "OPEN");
}

void TfrmVrijeVeldenAtItems::dtlModuleGroupsFieldsEnter(TObject *) {
  dtlModuleGroupsFields->Styles()->Header->SetColor(clTreeHeaderActive);
  ExpandAndFocusFirst();
}

void TfrmVrijeVeldenAtItems::dtlModuleGroupsFieldsExit(TObject *) {
  dtlModuleGroupsFields->Styles()->Header->SetColor(clTreeHeaderInactive);
}

void TfrmVrijeVeldenAtItems::dtlModuleGroupsFieldsCanNodeSelected(TObject *) {
  auto *t = FDM ? FDM->kbmFreeFieldAtItem : nullptr;
  actOpenDoc->SetEnabled(t && t->Active() && !t->IsEmpty() && t->FieldByName("KindID")->AsInteger() == ffkDocument &&
                         t->FieldByName("ParentID")->AsInteger() != -1);
}

void TfrmVrijeVeldenAtItems::rdbAlleClick(TObject *) {
  if (!rdbAlle->Checked()) return;
  FDM->kbmFreeFieldAtItem->SetFiltered(false);
  FDM->kbmFreeFieldAtItem->OnFilterRecord = nullptr;
  ShowItem(TypeId, Origin, Master);
}

void TfrmVrijeVeldenAtItems::rdbAlleenNietOntworpenVeldenClick(TObject *) {
  if (rdbAlleenNietOntworpenVelden->Checked()) ApplyNotDesignedFilter();
}

void TfrmVrijeVeldenAtItems::TabelWeergave1Click(TObject *) {
  auto *grid = TCustomForm::Create<TfrmVrijeVeldenGrid>(this);
  tl::ScopeExit freeGrid([grid] { grid->Free(); });
  grid->SetOrigin(Origin);
  grid->TypeId = TypeId;
  grid->SelectionTarget = SelectionTarget;
  grid->ShowModal();
}

// ---------------------------------------------------------------- form mode

namespace {

// How a control of the free form shows a value and gives it back, by its exact class.
enum TFormControlKind { fcNone, fcEdit, fcDate, fcMemo, fcCombo, fcList, fcRadio, fcCheck };

TFormControlKind FormControlKind(const TComponent *c) {
  const std::string &cls = c->ClassName();
  if (cls == "TEdit" || cls == "TDCFileNameEdit") return fcEdit;
  if (cls == "TDateTimePicker") return fcDate;
  if (cls == "TMemo") return fcMemo;
  if (cls == "TComboBox") return fcCombo;
  if (cls == "TListBox") return fcList;
  if (cls == "TRadioGroup") return fcRadio;
  if (cls == "TCheckBox") return fcCheck;
  return fcNone;
}

void ShowValue(TComponent *c, const TFreeFieldValue &value) {
  switch (FormControlKind(c)) {
  case fcEdit: static_cast<TCustomEdit *>(c)->SetText(value.Value); break;
  case fcDate:
    if (!value.Value.empty()) static_cast<TDateTimePicker *>(c)->SetDate(StrToDate(value.Value));
    break;
  case fcMemo:
    if (value.InMemo)
      static_cast<TMemo *>(c)->Lines()->Assign(&value.MemoLines);
    else
      static_cast<TMemo *>(c)->Lines()->SetText(value.Value);
    break;
  case fcCombo: {
    auto *combo = static_cast<TComboBox *>(c);
    combo->SetText(value.Value);
    combo->SetItemIndex(combo->Items()->IndexOf(value.Value));
    break;
  }
  case fcList: {
    auto *list = static_cast<TListBox *>(c);
    list->SetItemIndex(list->Items()->IndexOf(value.Value));
    break;
  }
  case fcRadio: {
    auto *radio = static_cast<TRadioGroup *>(c);
    radio->SetItemIndex(radio->Items()->IndexOf(value.Value));
    break;
  }
  case fcCheck: static_cast<TCheckBox *>(c)->SetChecked(value.Value == "T"); break;
  case fcNone: break;
  }
}

// The value a control gives; for a memo field the lines go into the value's memo.
void TakeValue(TComponent *c, int kind, TFreeFieldValue &value) {
  auto itemAt = [](TStrings *items, int index) { return index >= 0 && index < items->Count() ? items->Get(index) : ""; };
  switch (FormControlKind(c)) {
  case fcEdit: value.Value = static_cast<TCustomEdit *>(c)->Text(); break;
  case fcDate: value.Value = DateToStr(static_cast<TDateTimePicker *>(c)->Date()); break;
  case fcMemo: {
    auto *memo = static_cast<TMemo *>(c);
    if (value.InMemo || kind == ffkMemo) {
      value.InMemo = true;
      value.MemoLines.Assign(memo->Lines());
    } else {
      value.Value = memo->Lines()->Text();
    }
    break;
  }
  case fcCombo: value.Value = static_cast<TComboBox *>(c)->Text(); break;
  case fcList: {
    auto *list = static_cast<TListBox *>(c);
    value.Value = itemAt(list->Items(), list->ItemIndex());
    break;
  }
  case fcRadio: {
    auto *radio = static_cast<TRadioGroup *>(c);
    value.Value = itemAt(radio->Items(), radio->ItemIndex());
    break;
  }
  case fcCheck: value.Value = static_cast<TCheckBox *>(c)->Checked() ? "T" : "F"; break;
  case fcNone: break;
  }
}

} // namespace

int TfrmVrijeVeldenAtItems::FormEditRight(int AOrigin, int ATypeId) {
  static const int bases[] = {51500, 53500, 55500, 57500};
  if (AOrigin >= 1 && AOrigin <= 4) return bases[AOrigin - 1] + ATypeId;
  // Illness registrations have no free-form activity of their own: editing their values rules.
  return EditRight(AOrigin, ATypeId);
}

int TfrmVrijeVeldenAtItems::BindingOf(const std::string &ComponentName) const {
  for (const auto &b : FBindings)
    if (SameText(b.first, ComponentName)) return b.second;
  return -1;
}

void TfrmVrijeVeldenAtItems::BuildFreeForm() {
  tl::freefields::RegisterFreeFormClasses();
  LockWindowUpdate();
  tl::ScopeExit unlock([this] {
    UnlockWindowUpdate();
    Repaint();
  });
  FActiveGrid = nullptr;
  tl::freefields::FreeFormSurface(FFormSurface);
  FFormSurface = nullptr;
  for (TComponent *t : FRecordTables) delete t;
  FRecordTables.clear();
  for (TComponent *t : FGridStyles) delete t;
  FGridStyles.clear();
  FBindings.clear();

  TFreeForm form;
  form.Load(TypeId, Origin);
  FormId = form.Id;
  if (FormId == -1) return;
  FFormSurface = tl::freefields::NewFormSurface(this, false);
  FFormSurface->SetParent(this);
  FFormSurface->ReadForm(form.FormStream);
  FFormSurface->DreamDesigner->SetActive(false);
  FFormSurface->SetBorderStyle(bsNone);
  FFormSurface->SetAlign(alClient);

  auto *q = FDM->qryGetVeldBijComponenten;
  q->Close();
  q->ParamByName("FFF_FREEFORM_ID")->SetAsInteger(FormId);
  q->Open();
  for (; !q->Eof(); q->Next()) {
    const std::string component = q->FieldByName("FFF_COMPONENT")->AsString();
    if (BindingOf(component) != -1) continue; // the first row of a name counts
    int id = q->FieldByName("FFF_FREEFIELD_ID")->AsInteger();
    // A field deleted since leaves its component unbound; a grid's id names a group.
    if (!IsRecordGridName(component) && q->FieldByName("FF_NAME")->IsNull()) id = 0;
    FBindings.emplace_back(component, id);
  }
  q->Close();

  for (TComponent *c : FFormSurface->DreamDesigner->DesignedComponents()) {
    auto *control = dynamic_cast<TWinControl *>(c);
    if (!control) continue;
    if (auto *grid = dynamic_cast<TvizDBGrid *>(control); grid && control->ClassName() == "TvizDBGrid") {
      grid->SetPopupMenu(pmuWijzigen);
      auto *header = new TcxStyle(this);
      header->SetColor(clTreeHeaderInactive);
      grid->View()->Styles()->Header = header;
      FGridStyles.push_back(header);
      grid->OnEnter = [this](TObject *s) { RecordGridEnter(s); };
      grid->OnExit = [this](TObject *s) { RecordGridExit(s); };
      grid->OnDblClick = [this](TObject *) { EditRecord(); };
      continue;
    }
    if (FormControlKind(control) == fcNone) continue;
    TFreeFieldValue value;
    const int fieldId = BindingOf(control->Name());
    if (fieldId > 0) value.LoadFieldMaster(fieldId, Master);
    control->OnExit = [this](TObject *s) { SaveControl(s); };
    ShowValue(control, value);
  }
  FFormSurface->Show();
  TQVSession *session = FSession ? FSession : (GetSessionList() ? GetSessionList()->CurrentSession() : nullptr);
  const bool mayEdit = session && session->HasUserRight(FormEditRight(Origin, TypeId));
  for (TComponent *c : FFormSurface->DreamDesigner->DesignedComponents())
    if (auto *control = dynamic_cast<TWinControl *>(c); control && !dynamic_cast<TvizDBGrid *>(control))
      control->SetEnabled(mayEdit);
  FillRecordGrids();
}

void TfrmVrijeVeldenAtItems::FillRecordGrids() {
  for (TComponent *t : FRecordTables) delete t;
  FRecordTables.clear();
  if (!FFormSurface) return;
  for (const auto &[component, groupId] : FBindings) {
    if (!IsRecordGridName(component)) continue;
    auto *grid = FFormSurface->Find<TvizDBGrid>(component);
    if (!grid) continue;
    TFreeFieldGroup group;
    group.Load(groupId);
    auto *table = new TQvkbmMemTable(this);
    if (!FindComponent("kbm" + IntToStr(groupId))) table->SetName("kbm" + IntToStr(groupId));
    table->FieldDefs().Add("ID", ftString, 20);
    std::map<int, int> kinds;
    for (const std::string &id : tl::freefields::CommaEntries(group.FieldIds)) {
      TFreeField field;
      field.Load(StrToInt(id));
      kinds[field.Id] = field.Kind;
      table->FieldDefs().Add("Field" + id, field.Kind == ffkMemo ? ftMemo : ftString, field.Kind == ffkMemo ? 0 : 255);
    }
    table->CreateTable();
    auto *source = new TDataSource(this);
    if (!FindComponent("ds" + IntToStr(groupId))) source->SetName("ds" + IntToStr(groupId));
    source->SetDataSet(table);
    FRecordTables.push_back(source);
    FRecordTables.push_back(table);
    // The master's values in the group's fields, per record.
    std::map<std::string, std::vector<std::tuple<int, int, std::string>>> records; // number -> field, value id, text
    auto *q = FDM->qryRecordLoading;
    q->Close();
    q->ParamByName("MASTER")->SetAsInteger(Master);
    q->ParamByName("FG_ID")->SetAsInteger(groupId);
    q->Open();
    for (; !q->Eof(); q->Next())
      records[IntToStr(q->FieldByName("FFV_GROUP")->AsInteger())].emplace_back(
          q->FieldByName("FF_ID")->AsInteger(), q->FieldByName("FFV_ID")->AsInteger(),
          q->FieldByName("FFV_VALUE")->AsString());
    q->Close();
    // Each record goes in before the one put in last: the list ends in descending text order.
    for (const auto &[number, values] : records) {
      table->Insert();
      table->FieldByName("ID")->SetAsString(number);
      for (const auto &[fieldId, valueId, text] : values) {
        TField *f = table->FindField("Field" + IntToStr(fieldId));
        if (!f) continue;
        if (kinds[fieldId] == ffkMemo) {
          TFreeFieldValue memo;
          memo.Load(valueId);
          f->SetAsString(memo.InMemo ? memo.MemoLines.Text() : memo.Value);
        } else {
          f->SetAsString(text);
        }
      }
      table->Post();
    }
    table->First();
    grid->SetDataSource(source);
    grid->SetKeyField("ID");
    for (int i = 0; i < grid->ColumnCount(); ++i) {
      TcxGridColumn *column = grid->Columns(i);
      std::string field = column->Name();
      if (field.rfind("Column", 0) == 0) field = "Field" + field.substr(6);
      column->SetFieldName(field);
    }
  }
}

void TfrmVrijeVeldenAtItems::SaveControl(TObject *Sender) {
  auto *control = dynamic_cast<TComponent *>(Sender);
  if (!control) return;
  const int fieldId = BindingOf(control->Name());
  if (fieldId <= 0) return;
  TFreeField field;
  field.Load(fieldId);
  TFreeFieldValue value;
  value.LoadFieldMaster(field.Id, Master);
  TakeValue(control, field.Kind, value);
  value.Standard = false;
  value.Master = Master;
  value.FieldId = field.Id;
  if (field.Id == 0) return;
  const bool exists = value.CountNonStandardValues() > 0;
  if (value.InMemo) {
    // A memo is always written; one emptied of all its lines goes (with its memo row).
    if (exists)
      value.Update();
    else if (value.MemoLines.Count() > 0)
      value.Insert();
    return;
  }
  // An emptied control leaves the stored value as it was.
  if (value.Value.empty()) return;
  if (exists)
    value.Update();
  else
    value.Insert();
}

// A record grid shows in its header that the record commands act on it.
void TfrmVrijeVeldenAtItems::RecordGridEnter(TObject *Sender) {
  FActiveGrid = dynamic_cast<TvizDBGrid *>(Sender);
  if (FActiveGrid)
    if (TcxStyle *header = FActiveGrid->View()->Styles()->Header) header->SetColor(clTreeHeaderActive);
}

void TfrmVrijeVeldenAtItems::RecordGridExit(TObject *Sender) {
  auto *grid = dynamic_cast<TvizDBGrid *>(Sender);
  if (grid)
    if (TcxStyle *header = grid->View()->Styles()->Header) header->SetColor(clTreeHeaderInactive);
  if (FActiveGrid == Sender) FActiveGrid = nullptr;
}

void TfrmVrijeVeldenAtItems::NewRecord() { RecordCommand(false); }
void TfrmVrijeVeldenAtItems::EditRecord() { RecordCommand(true); }

void TfrmVrijeVeldenAtItems::RecordCommand(bool Edit) {
  if (!FFormSurface) return;
  if (!MayEdit()) return;
  TvizDBGrid *grid = FActiveGrid;
  if (!grid) return;
  const int groupId = FDM->FieldOfFormComponent(grid->Name(), Origin, TypeId);
  TDataSet *rows = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
  const bool hasRows = rows && rows->Active() && !rows->IsEmpty();
  if (Edit && !hasRows) return;
  TFreeFieldGroup group;
  group.Load(groupId);
  auto *dlg = TCustomForm::Create<TfrmNewFieldGroupRecordAtItems>(this);
  tl::ScopeExit freeDialog([dlg] { dlg->Free(); });
  dlg->GroupId = groupId;
  dlg->FieldIds = group.FieldIds;
  dlg->Master = Master;
  dlg->RecordNumber = hasRows ? StrToIntDef(rows->FieldByName("ID")->AsString(), -1) : -1;
  dlg->EditMode = Edit;
  if (dlg->ShowModal() == mrOk) BuildFreeForm();
}

void TfrmVrijeVeldenAtItems::DeleteRecord() {
  if (!FFormSurface) return;
  if (!MayEdit()) return;
  const uint8_t answer =
      ShowUserMessage(GetUserMessaging(), TranslateText(tl::db::ApplicationTitle()),
                      Format(TranslateText("Weet u zeker dat u dit %s wilt verwijderen?"), {TranslateText("record")}),
                      3, AnswerBit(awYes) | AnswerBit(awNo), awNo);
  if (answer != awYes) return;
  TvizDBGrid *grid = FActiveGrid;
  if (!grid || !grid->Focused()) return;
  TDataSource *source = grid->DataSource();
  TDataSet *rows = source ? source->DataSet() : nullptr;
  if (!rows || !rows->Active() || rows->IsEmpty()) return;
  const int number = StrToIntDef(rows->FieldByName("ID")->AsString(), -1);
  const int groupId = BindingOf(grid->Name());
  FDM->DeleteGroupRecord(Master, groupId, number);
  rows->Delete();
  grid->SetDataSource(nullptr);
  grid->SetDataSource(source);
}
