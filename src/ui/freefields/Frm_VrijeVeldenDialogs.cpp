#include "ui/freefields/Frm_VrijeVeldenDialogs.h"

#include <algorithm>

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/QvkbmMemTable.h"
#include "platform/grid/Grids.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/FormResources.h"
#include "ui/freefields/DM_VrijeVeldenEnSchermenBeheer.h"
#include "ui/freefields/un_FreeFields.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"
#include "ui/vizSelection.h"

TL_IMPLEMENT_FORM(TfrmNewEditField, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmNewEditField, frmNewEditField)
TL_IMPLEMENT_FORM(TfrmNewEditGroup, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmNewEditGroup, frmNewEditGroup)
TL_IMPLEMENT_FORM(TfrmNewEditGroupOrigin, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmNewEditGroupOrigin, frmNewEditGroupOrigin)

namespace {

void Inform(const std::string &text) {
  ShowUserMessage(GetUserMessaging(), TranslateText(tl::db::ApplicationTitle()), text, 2, 0, awNone);
}

// "Er is geen %s ingevuld. Vul een %s in." with the translated name of what is missing.
void Missing(const std::string &what) {
  const std::string t = TranslateText(what);
  Inform(Format(TranslateText("Er is geen %s ingevuld. Vul een %s in."), {t, t}));
}

TvizDBGrid *ListGrid(TComponent *owner, TWinControl *parent, const char *name, TDataSet *data,
                     std::initializer_list<std::pair<const char *, const char *>> columns) {
  auto *grid = new TvizDBGrid(owner);
  grid->SetName(name);
  grid->SetParent(parent);
  grid->SetAlign(alClient);
  auto *source = new TDataSource(owner);
  source->SetDataSet(data);
  grid->SetDataSource(source);
  for (const auto &[field, caption] : columns) {
    auto *c = grid->CreateColumn();
    c->SetFieldName(field);
    c->SetCaption(TranslateText(caption));
    if (!*caption) c->SetVisible(false);
  }
  return grid;
}

TAction *ListAction(TComponent *owner, TActionList *list, const char *name, TShortCut shortCut,
                    std::function<void(TObject *)> run) {
  auto *a = new TAction(owner);
  a->SetName(name);
  a->SetActionList(list);
  a->SetShortCut(shortCut);
  a->OnExecute = std::move(run);
  return a;
}

void ListButtons(TComponent *owner, TWinControl *parent, std::initializer_list<std::pair<TAction *, const char *>> actions) {
  int top = 180;
  for (const auto &[action, caption] : actions) {
    auto *b = new TSpeedButton(owner);
    b->SetParent(parent);
    b->SetBounds(304, top, 30, 26);
    b->SetAction(action);
    b->SetCaption(caption);
    top += 32;
  }
}

void MoveRow(TDataSet *from, TDataSet *to, std::initializer_list<const char *> fields, const char *idField,
             std::function<void(TDataSet *)> extra) {
  if (!from->Active() || from->IsEmpty()) return;
  const int id = from->FieldByName(idField)->AsInteger();
  if (!to->Locate(idField, Variant(id))) {
    to->Append();
    for (const char *f : fields)
      if (to->FindField(f) && from->FindField(f)) to->FieldByName(f)->SetAsString(from->FieldByName(f)->AsString());
    if (extra) extra(to);
    to->Post();
  }
  from->Delete();
}

} // namespace

namespace tl::freefields {

std::vector<int> RowsInOrder(TDataSet *List, const std::string &OrderField, const std::string &IdField) {
  std::vector<std::pair<int, int>> rows;
  for (List->First(); !List->Eof(); List->Next())
    rows.emplace_back(List->FieldByName(OrderField)->AsInteger(), List->FieldByName(IdField)->AsInteger());
  std::stable_sort(rows.begin(), rows.end(), [](auto &a, auto &b) { return a.first < b.first; });
  std::vector<int> ids;
  for (auto &r : rows) ids.push_back(r.second);
  return ids;
}

bool MoveInOrder(TDataSet *List, const std::string &OrderField, const std::string &IdField, bool Up) {
  if (!List->Active() || List->IsEmpty()) return false;
  const int id = List->FieldByName(IdField)->AsInteger();
  std::vector<int> ids = RowsInOrder(List, OrderField, IdField);
  auto it = std::find(ids.begin(), ids.end(), id);
  if (it == ids.end()) return false;
  if (Up ? it == ids.begin() : it + 1 == ids.end()) return false;
  std::iter_swap(it, Up ? it - 1 : it + 1);
  // The list positions become the orders.
  for (size_t i = 0; i < ids.size(); ++i) {
    List->Locate(IdField, Variant(ids[i]));
    List->Edit();
    List->FieldByName(OrderField)->SetAsInteger(static_cast<int>(i));
    List->Post();
  }
  List->Locate(IdField, Variant(id));
  return true;
}

} // namespace tl::freefields

// ---------------------------------------------------------------- field dialog

void TfrmNewEditField::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(edtName, "edtName");
  Bind(cmbTypeList, "cmbTypeList");
  Bind(cmbStamLijst, "cmbStamLijst");
  Bind(lblValues, "lblValues");
  Bind(lblStamLijst, "lblStamLijst");
  cmbTypeList->SetStyle(csDropDownList);
  cmbStamLijst->SetStyle(csDropDownList);
  for (int kind = 0; kind <= 7; ++kind) cmbTypeList->Items()->Add(FreeFieldKindText(kind));
  sgValues = new TStringGrid(this);
  sgValues->SetName("sgValues");
  sgValues->SetParent(this);
  sgValues->SetBounds(110, 124, 340, 250);
  sgValues->SetColCount(2);
  sgValues->SetRowCount(20000);
  sgValues->SetFixedRows(1);
  sgValues->SetFixedCols(0);
  sgValues->SetOptions(sgValues->Options() | goEditing | goAlwaysShowEditor);
  cmbTypeList->OnChange = [this](TObject *s) { cmbTypeListChange(s); };
  OnCloseQuery = [this](TObject *s, bool &c) { FormCloseQuery(s, c); };
}

void TfrmNewEditField::FormShow(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormShow(Sender);
  sgValues->SetCells(0, 0, TranslateText("Waarde"));
  sgValues->SetCells(1, 0, TranslateText("Opmerking"));
  UpdateControls();
  TDMQuorvanel::Ptr<TdmVrijeVeldenEnSchermenBeheer> dm(TDMQuorvanel::Create<TdmVrijeVeldenEnSchermenBeheer>(nullptr));
  cmbStamLijst->Items()->SetText(dm->MasterListNames());
  cmbStamLijst->SetItemIndex(cmbStamLijst->Items()->IndexOf(dm->MasterListName(Ident)));
}

void TfrmNewEditField::UpdateControls() {
  const int kind = cmbTypeList->ItemIndex();
  lblValues->SetEnabled(kind == ffkLookup);
  sgValues->SetEnabled(kind == ffkLookup);
  sgValues->Font()->SetColor(kind == ffkLookup ? clWindowText : 0x808080);
  lblStamLijst->SetEnabled(kind == ffkMasterList);
  cmbStamLijst->SetEnabled(kind == ffkMasterList);
}

void TfrmNewEditField::cmbTypeListChange(TObject *) { UpdateControls(); }

void TfrmNewEditField::FormCloseQuery(TObject *, bool &CanClose) {
  const int kind = cmbTypeList->ItemIndex();
  if (ModalResult() == mrOk) {
    // The message names the last item of the order that fails.
    std::string missing;
    if (Trim(edtName->Text()).empty()) missing = "veldnaam";
    if (!Trim(edtName->Text()).empty() && kind < 0) missing = "typering voor het veld";
    if (kind == ffkLookup) {
      bool any = false;
      for (int r = 1; r < sgValues->RowCount() && !any; ++r) any = !Trim(sgValues->Cells(0, r)).empty();
      if (!any) missing = "waarde voor de opzoeklijst";
    }
    if (kind == ffkMasterList && cmbStamLijst->ItemIndex() < 0) missing = "stamlijst";
    if (!missing.empty()) {
      Missing(missing);
      CanClose = false;
      return;
    }
  }
  Ident.clear();
  if (kind == ffkMasterList && cmbStamLijst->ItemIndex() >= 0) {
    TDMQuorvanel::Ptr<TdmVrijeVeldenEnSchermenBeheer> dm(TDMQuorvanel::Create<TdmVrijeVeldenEnSchermenBeheer>(nullptr));
    Ident = dm->MasterListIdent(cmbStamLijst->Text());
  }
}

// ---------------------------------------------------------------- group dialog

void TfrmNewEditGroup::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(edtName, "edtName");
  Bind(chkRecord, "chkRecord");
  FDM = TDMQuorvanel::Create<TdmVrijeVeldenEnSchermenBeheer>(this);
  dbgGroupFields = ListGrid(this, Find<TGroupBox>("grpVelden"), "dbgGroupFields", FDM->kbmFieldGroup,
                            {{"FF_ID", "Nummer"}, {"FF_NAME", "Naam"}, {"ORDER", ""}});
  dbgBeschikbareVelden = ListGrid(this, Find<TGroupBox>("grpBeschikbareVelden"), "dbgBeschikbareVelden",
                                  FDM->kbmAllFields, {{"FF_ID", "Nummer"}, {"FF_NAME", "Naam"}, {"Kind", "Type"}});
  aclLijst = new TActionList(this);
  actAdd = ListAction(this, aclLijst, "actAdd", ShortCut(VK_LEFT, ssCtrl), [this](TObject *s) { actAddExecute(s); });
  actRemove =
      ListAction(this, aclLijst, "actRemove", ShortCut(VK_RIGHT, ssCtrl), [this](TObject *s) { actRemoveExecute(s); });
  actUp = ListAction(this, aclLijst, "actUp", ShortCut(VK_UP, ssCtrl), [this](TObject *s) { actUpExecute(s); });
  actDown = ListAction(this, aclLijst, "actDown", ShortCut(VK_DOWN, ssCtrl), [this](TObject *s) { actDownExecute(s); });
  ListButtons(this, this, {{actAdd, "<"}, {actRemove, ">"}, {actUp, "^"}, {actDown, "v"}});
  OnCloseQuery = [this](TObject *s, bool &c) { FormCloseQuery(s, c); };
}

void TfrmNewEditGroup::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  auto *all = FDM->kbmAllFields;
  all->EmptyTable();
  auto *q = FDM->qryLoadAllFields;
  q->Close();
  q->Open();
  for (; !q->Eof(); q->Next()) {
    all->Append();
    all->FieldByName("FF_ID")->SetAsInteger(q->FieldByName("FF_ID")->AsInteger());
    all->FieldByName("FF_NAME")->SetAsString(q->FieldByName("FF_NAME")->AsString());
    all->FieldByName("FF_TYPE")->SetAsInteger(q->FieldByName("FF_TYPE")->AsInteger());
    all->FieldByName("Kind")->SetAsString(FreeFieldKindText(q->FieldByName("FF_TYPE")->AsInteger()));
    all->Post();
  }
  q->Close();
  all->First();
  FDM->kbmFieldGroup->EmptyTable();
}

void TfrmNewEditGroup::FormDestroy(TObject *Sender) { TFrmQuorvanelOkCancel::FormDestroy(Sender); }

void TfrmNewEditGroup::AddChosen(int FieldId, int Kind, const std::string &Name, int Order) {
  auto *chosen = FDM->kbmFieldGroup;
  chosen->Append();
  chosen->FieldByName("FF_ID")->SetAsInteger(FieldId);
  chosen->FieldByName("FF_TYPE")->SetAsInteger(Kind);
  chosen->FieldByName("FF_NAME")->SetAsString(Name);
  chosen->FieldByName("Kind")->SetAsString(FreeFieldKindText(Kind));
  chosen->FieldByName("ORDER")->SetAsInteger(Order);
  chosen->Post();
  if (FDM->kbmAllFields->Locate("FF_ID", Variant(FieldId))) FDM->kbmAllFields->Delete();
}

void TfrmNewEditGroup::actAddExecute(TObject *) {
  auto *all = FDM->kbmAllFields;
  if (!all->Active() || all->IsEmpty()) return;
  const int order = all->RecordCount();
  MoveRow(all, FDM->kbmFieldGroup, {"FF_ID", "FF_NAME", "FF_TYPE", "Kind"}, "FF_ID",
          [order](TDataSet *t) { t->FieldByName("ORDER")->SetAsInteger(order); });
}

void TfrmNewEditGroup::actRemoveExecute(TObject *) {
  auto *chosen = FDM->kbmFieldGroup;
  if (!chosen->Active() || chosen->IsEmpty()) return;
  if (FDM->FieldHasValues(chosen->FieldByName("FF_ID")->AsInteger())) {
    Inform(TranslateText("Dit veld heeft al een waarde en kan dus niet verwijderd worden."));
    return;
  }
  MoveRow(chosen, FDM->kbmAllFields, {"FF_ID", "FF_NAME", "FF_TYPE", "Kind"}, "FF_ID", nullptr);
}

void TfrmNewEditGroup::actUpExecute(TObject *) {
  if (FDM->kbmFieldGroup->IsEmpty()) {
    Inform(TranslateText("U moet eerst een veld selecteren voordat u deze kunt verplaatsen."));
    return;
  }
  tl::freefields::MoveInOrder(FDM->kbmFieldGroup, "ORDER", "FF_ID", true);
}

void TfrmNewEditGroup::actDownExecute(TObject *) {
  if (FDM->kbmFieldGroup->IsEmpty()) {
    Inform(TranslateText("U moet eerst een veld selecteren voordat u deze kunt verplaatsen."));
    return;
  }
  tl::freefields::MoveInOrder(FDM->kbmFieldGroup, "ORDER", "FF_ID", false);
}

void TfrmNewEditGroup::FormCloseQuery(TObject *, bool &CanClose) {
  if (ModalResult() != mrOk) return;
  if (Trim(edtName->Text()).empty()) {
    Missing("groepnaam");
    if (edtName->CanFocus()) edtName->SetFocus();
    CanClose = false;
    return;
  }
  if (FDM->kbmFieldGroup->IsEmpty()) {
    Missing("veld");
    CanClose = false;
    return;
  }
  std::vector<std::string> ids;
  for (int id : tl::freefields::RowsInOrder(FDM->kbmFieldGroup, "ORDER", "FF_ID")) ids.push_back(IntToStr(id));
  FieldIds = tl::freefields::JoinComma(ids);
}

// ---------------------------------------------------------------- group-layout dialog

void TfrmNewEditGroupOrigin::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  FDM = TDMQuorvanel::Create<TdmVrijeVeldenEnSchermenBeheer>(this);
  edtCategory = new TButtonEdit(this);
  edtCategory->SetName("edtCategory");
  edtCategory->SetParent(this);
  edtCategory->SetBounds(110, 68, 200, 21);
  edtCategory->SetReadOnly(true);
  edtType = new TButtonEdit(this);
  edtType->SetName("edtType");
  edtType->SetParent(this);
  edtType->SetBounds(400, 68, 200, 21);
  edtType->SetReadOnly(true);
  edtCategory->OnButtonClick = [this](TObject *s, int i) { edtCategoryButtonClick(s, i); };
  edtType->OnButtonClick = [this](TObject *s, int i) { edtTypeButtonClick(s, i); };
  dbgGroups = ListGrid(this, Find<TGroupBox>("grpGroepen"), "dbgGroups", FDM->kbmModuleGroupField,
                       {{"FG_ID", "Nummer"}, {"FG_NAME", "Naam"}, {"Order", ""}, {"CHECKED", "Standaard"}});
  dbgBeschikbareGroepen = ListGrid(this, Find<TGroupBox>("grpBeschikbareGroepen"), "dbgBeschikbareGroepen",
                                   FDM->kbmGroups, {{"FG_ID", "Nummer"}, {"FG_NAME", "Naam"}});
  aclLijst = new TActionList(this);
  actAdd = ListAction(this, aclLijst, "actAdd", ShortCut(VK_LEFT, ssCtrl), [this](TObject *s) { actAddExecute(s); });
  actRemove =
      ListAction(this, aclLijst, "actRemove", ShortCut(VK_RIGHT, ssCtrl), [this](TObject *s) { actRemoveExecute(s); });
  actUp = ListAction(this, aclLijst, "actUp", ShortCut(VK_UP, ssCtrl), [this](TObject *s) { actUpExecute(s); });
  actDown = ListAction(this, aclLijst, "actDown", ShortCut(VK_DOWN, ssCtrl), [this](TObject *s) { actDownExecute(s); });
  ListButtons(this, this, {{actAdd, "<"}, {actRemove, ">"}, {actUp, "^"}, {actDown, "v"}});
  selCategory = new TvizSelection(this);
  selCategory->SetName("selCategory");
  selCategory->Title = TranslateText("Selecteer een categorie");
  selType = new TvizSelection(this);
  selType->SetName("selType");
  selType->Title = TranslateText("Selecteer een type");
  for (TvizSelection *s : {selCategory, selType}) {
    auto *key = s->Columns()->AddColumn();
    key->ColumnName = "DS_VALUE";
    key->Caption = TranslateText("Nummer");
    key->SetKeyField(true);
    key->SelectionColumn = true;
    auto *name = s->Columns()->AddColumn();
    name->ColumnName = "DS_DESCRIPTION";
    name->Caption = TranslateText("Categorie");
    name->SelectionColumn = true;
    s->ShowRecordsOnEmptyFilter = true;
  }
  selCategory->Query()->SQL()->SetText(
      "select cast(DS_VALUE as integer) as DS_VALUE, DS_DESCRIPTION, DS_FIELDNAME from TBL_DESCRIPTIONS "
      "where DS_GROUP = \"FFC\" order by 1");
  OnCloseQuery = [this](TObject *s, bool &c) { FormCloseQuery(s, c); };
}

void TfrmNewEditGroupOrigin::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  // Only groups attached nowhere may be chosen.
  auto *groups = FDM->kbmGroups;
  groups->EmptyTable();
  auto *q = FDM->qryLoadGroups;
  q->Close();
  q->Open();
  for (; !q->Eof(); q->Next()) {
    TFreeFieldGroupOrigin probe;
    probe.GroupId = q->FieldByName("FG_ID")->AsInteger();
    if (probe.GroupInUse()) continue;
    groups->Append();
    groups->FieldByName("FG_ID")->SetAsInteger(probe.GroupId);
    groups->FieldByName("FG_NAME")->SetAsString(q->FieldByName("FG_NAME")->AsString());
    groups->Post();
  }
  q->Close();
  FDM->kbmModuleGroupField->EmptyTable();
  Origin = -1;
  TypeId = -2;
}

void TfrmNewEditGroupOrigin::FormDestroy(TObject *Sender) { TFrmQuorvanelOkCancel::FormDestroy(Sender); }

void TfrmNewEditGroupOrigin::AddChosen(int GroupId, const std::string &Name, bool Standard, int Order) {
  auto *chosen = FDM->kbmModuleGroupField;
  chosen->Append();
  chosen->FieldByName("FG_ID")->SetAsInteger(GroupId);
  chosen->FieldByName("FG_NAME")->SetAsString(Name);
  chosen->FieldByName("CHECKED")->SetAsString(Standard ? "T" : "F");
  chosen->FieldByName("Order")->SetAsInteger(Order);
  chosen->Post();
  if (FDM->kbmGroups->Locate("FG_ID", Variant(GroupId))) FDM->kbmGroups->Delete();
}

void TfrmNewEditGroupOrigin::PrepareTypeSelection() {
  auto *q = selType->Query();
  switch (Origin) {
  case 3:
    q->SQL()->SetText("select AB_ID as DS_VALUE, AB_DESCRIPTION as DS_DESCRIPTION from TBL_AUTO_BOEKING "
                      "where AB_KIND = 1 order by 1");
    break;
  case 4:
    q->SQL()->SetText("select SL_KODE_SOORT_LONER as DS_VALUE, SL_OMSCHRIJVING as DS_DESCRIPTION "
                      "from TBL_WERKNEMER_SOORT_LONER order by 1");
    break;
  default:
    q->SQL()->SetText("select cast(DS_VALUE as integer) as DS_VALUE, DS_DESCRIPTION, DS_FIELDNAME "
                      "from TBL_DESCRIPTIONS where DS_GROUP = :TYPEGROUP order by 1");
    q->ParamByName("TYPEGROUP")->SetAsString(TypeGroup);
    break;
  }
}

void TfrmNewEditGroupOrigin::edtCategoryButtonClick(TObject *, int) {
  if (Origin != -1) selCategory->SetValue("DS_VALUE", IntToStr(Origin));
  if (selCategory->Execute(true) != mrOk) return;
  try {
    const std::string value = selCategory->GetValue("DS_VALUE");
    if (!value.empty()) Origin = StrToInt(value);
    edtCategory->SetText(selCategory->GetValue("DS_DESCRIPTION"));
    TypeGroup = selCategory->GetValue("DS_FIELDNAME");
  } catch (const Exception &) {
    edtCategory->SetText("");
  }
  PrepareTypeSelection();
}

void TfrmNewEditGroupOrigin::edtTypeButtonClick(TObject *, int) {
  if (edtCategory->Text().empty()) {
    const std::string what = TranslateText("categorie");
    Inform(Format(TranslateText("Er is nog geen %s ingevuld. Vul eerst een %s in."), {what, what}));
    return;
  }
  if (TypeId != -2) selType->SetValue("DS_VALUE", IntToStr(TypeId));
  if (selType->Execute(true) != mrOk) return;
  try {
    const std::string value = selType->GetValue("DS_VALUE");
    if (!value.empty()) TypeId = StrToInt(value);
    edtType->SetText(selType->GetValue("DS_DESCRIPTION"));
  } catch (const Exception &) {
    edtType->SetText("");
  }
}

void TfrmNewEditGroupOrigin::FormShow(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormShow(Sender);
  if (Origin != -1) {
    auto row = SelectSingleValue("select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = \"FFC\" and DS_VALUE = :V",
                                 {{"V", IntToStr(Origin)}});
    edtCategory->SetText(row.IsNullOrEmpty() ? "" : row.AsString());
    auto group = SelectSingleValue("select DS_FIELDNAME from TBL_DESCRIPTIONS where DS_GROUP = \"FFC\" and DS_VALUE = :V",
                                   {{"V", IntToStr(Origin)}});
    TypeGroup = group.IsNullOrEmpty() ? "" : group.AsString();
    PrepareTypeSelection();
  }
  if (TypeId != -2) {
    Variant name;
    if (Origin == 3)
      name = SelectSingleValue("select AB_DESCRIPTION from TBL_AUTO_BOEKING where AB_ID = :V", {{"V", TypeId}});
    else if (Origin == 4)
      name = SelectSingleValue("select SL_OMSCHRIJVING from TBL_WERKNEMER_SOORT_LONER where SL_KODE_SOORT_LONER = :V",
                               {{"V", TypeId}});
    else
      name = SelectSingleValue("select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = :G and DS_VALUE = :V",
                               {{"G", TypeGroup}, {"V", IntToStr(TypeId)}});
    edtType->SetText(name.IsNullOrEmpty() ? "" : name.AsString());
  }
  FLoadedOrigin = Origin;
  FLoadedTypeId = TypeId;
}

void TfrmNewEditGroupOrigin::actAddExecute(TObject *) {
  auto *groups = FDM->kbmGroups;
  if (!groups->Active() || groups->IsEmpty()) return;
  const int order = groups->RecordCount();
  MoveRow(groups, FDM->kbmModuleGroupField, {"FG_ID", "FG_NAME"}, "FG_ID", [order](TDataSet *t) {
    t->FieldByName("Order")->SetAsInteger(order);
    t->FieldByName("CHECKED")->SetAsString("T");
  });
}

void TfrmNewEditGroupOrigin::actRemoveExecute(TObject *) {
  auto *chosen = FDM->kbmModuleGroupField;
  if (!chosen->Active() || chosen->IsEmpty()) return;
  if (FDM->GroupInOriginHasValue(chosen->FieldByName("FG_ID")->AsInteger(), TypeId, Origin)) {
    Inform(TranslateText("Deze groep heeft velden met waardes en kan dus niet verwijderd worden."));
    return;
  }
  MoveRow(chosen, FDM->kbmGroups, {"FG_ID", "FG_NAME"}, "FG_ID", nullptr);
}

void TfrmNewEditGroupOrigin::actUpExecute(TObject *) {
  if (FDM->kbmModuleGroupField->IsEmpty()) {
    Inform(TranslateText("U moet eerst een veld selecteren voordat u deze kunt verplaatsen."));
    return;
  }
  tl::freefields::MoveInOrder(FDM->kbmModuleGroupField, "Order", "FG_ID", true);
}

void TfrmNewEditGroupOrigin::actDownExecute(TObject *) {
  if (FDM->kbmModuleGroupField->IsEmpty()) {
    Inform(TranslateText("U moet eerst een veld selecteren voordat u deze kunt verplaatsen."));
    return;
  }
  tl::freefields::MoveInOrder(FDM->kbmModuleGroupField, "Order", "FG_ID", false);
}

void TfrmNewEditGroupOrigin::FormCloseQuery(TObject *, bool &CanClose) {
  if (ModalResult() != mrOk) return;
  if (edtCategory->Text().empty()) {
    Missing("categorie");
    CanClose = false;
    return;
  }
  if (edtType->Text().empty()) {
    Missing("type");
    CanClose = false;
    return;
  }
  auto *chosen = FDM->kbmModuleGroupField;
  if (chosen->IsEmpty()) {
    Missing("groep");
    CanClose = false;
    return;
  }
  if ((Origin != FLoadedOrigin || TypeId != FLoadedTypeId) && FDM->AttachmentsExist(Origin, TypeId)) {
    const std::string combination = edtCategory->Text() + "/" + edtType->Text();
    Inform(Format(TranslateText("De combinatie %s van categorie en type bestaat al. Wanneer u toch de combinatie %s "
                                "wil gaan gebruiken, moet u de combinatie %s wijzigen."),
                  {combination, combination, combination}));
    CanClose = false;
    return;
  }
  std::vector<std::string> ids, flags;
  for (int id : tl::freefields::RowsInOrder(chosen, "Order", "FG_ID")) {
    chosen->Locate("FG_ID", Variant(id));
    ids.push_back(IntToStr(id));
    flags.push_back(chosen->FieldByName("CHECKED")->AsString() == "T" ? "T" : "F");
  }
  GroupIds = tl::freefields::JoinComma(ids);
  StandardFlags = tl::freefields::JoinComma(flags);
}
