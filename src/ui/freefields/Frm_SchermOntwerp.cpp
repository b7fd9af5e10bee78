#include "ui/freefields/Frm_SchermOntwerp.h"

#include "core/objects/docUserMessaging.h"
#include "core/session/DM_ProgramSecurity.h"
#include "core/session/Dm_Instellingen.h"
#include "db/DBHooks.h"
#include "db/DbTransaction.h"
#include "db/QVSession.h"
#include "db/QvkbmMemTable.h"
#include "platform/designer/CompPalette.h"
#include "platform/designer/Designer.h"
#include "platform/designer/Inspectors.h"
#include "platform/rtl/SysUtils.h"
#include "platform/unidac/UniError.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/FormResources.h"
#include "ui/freefields/DM_VrijeVeldenEnSchermenBeheer.h"
#include "ui/freefields/un_FreeFields.h"
#include "ui/freefields/un_FreeForm.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TfrmSchermOntwerp, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmSchermOntwerp, frmSchermOntwerp)

TL_PUBLISHED(TfrmSchermOntwerp) {
  P.Method<TCloseQueryEvent>("FormCloseQuery", &TfrmSchermOntwerp::FormCloseQuery, "TCloseQueryEvent");
  P.Method<TNotifyEvent>("Change", &TfrmSchermOntwerp::Change);
  P.Method<TNotifyEvent>("DataSetInspectorExit", &TfrmSchermOntwerp::DataSetInspectorExit);
  P.Method<TNotifyEvent>("pnlDesignResize", &TfrmSchermOntwerp::pnlDesignResize);
  P.Method<TMouseMoveEvent>("pnlDesignMouseMove", &TfrmSchermOntwerp::pnlDesignMouseMove, "TMouseMoveEvent");
  P.Method<TMouseMoveEvent>("grpOntwerpMouseMove", &TfrmSchermOntwerp::grpOntwerpMouseMove, "TMouseMoveEvent");
}

namespace {

// The surface of the designer that is open; one at a time, as the designer is modal.
TfrmFormDesign *gFormDesign = nullptr;

constexpr int kSettingsModule = 50;
const char *const kNeverAsk = "NeverShowMsgAgainAllowTypeWithComponent";
const char *const kAllow = "AllowAllowTypeWithComponent";

std::string Title() { return TranslateText(tl::db::ApplicationTitle()); }

void Inform(const std::string &text) { ShowUserMessage(GetUserMessaging(), Title(), text, 2, 0, awNone); }

bool Ask(const std::string &text) {
  return ShowUserMessage(GetUserMessaging(), Title(), text, 3, AnswerBit(awYes) | AnswerBit(awNo), awNo) == awYes;
}

TQvkbmMemTable *MemTable(TComponent *owner, const char *name,
                         std::initializer_list<std::tuple<const char *, TFieldType, int>> fields) {
  auto *t = new TQvkbmMemTable(owner);
  t->SetName(name);
  for (const auto &[field, type, size] : fields) t->FieldDefs().Add(field, type, size);
  t->CreateTable();
  return t;
}

// The properties a user may change on a free form, and their groups (alias list).
const char *const kShownProperties[] = {"Color", "Caption", "Flat",  "Font",     "Height",     "Items",
                                        "ItemHeight", "Left", "Top", "Width", "TabOrder", "GroupIndex",
                                        "Text", "Lines", "Align", "Stretch"};

struct TAlias {
  const char *Property;
  const char *Display; // nullptr: shown by its own name
};
struct TAliasGroup {
  const char *Caption;
  std::vector<TAlias> Entries;
};
const std::vector<TAliasGroup> &AliasGroups() {
  static const std::vector<TAliasGroup> groups = {
      {"[Opmaak]",
       {{"Color", "Kleur"}, {"Caption", "Text"}, {"Cursor", nullptr}, {"Alignment", nullptr}, {"ParentColor", nullptr},
        {"Transparent", nullptr}, {"WordWrap", nullptr}, {"Flat", nullptr}, {"Glyph", nullptr}, {"Ctl3d", nullptr},
        {"Text", nullptr}}},
      {"[Gedrag]",
       {{"OnEditButtonClick", nullptr}, {"OnEnter", nullptr}, {"OnExit", nullptr}, {"TabOrder", "Tabvolgorde"},
        {"TabStop", nullptr}, {"DragCursor", nullptr}, {"DragMode", nullptr}, {"Cancel", nullptr}, {"Default", nullptr},
        {"Enabled", nullptr}, {"Visible", nullptr}, {"GroupIndex", nullptr}, {"ImeMode", nullptr}, {"ImeName", nullptr}}},
      {"[Lijst]",
       {{"IntegralHeight", nullptr}, {"ItemHeight", "ItemHoogte"}, {"Items", nullptr}, {"Lines", "Regels"},
        {"MultiSelect", nullptr}}},
      {"[Lettertype]", {{"Font", "Lettertype"}, {"ParentFont", nullptr}}},
      {"[Overig]",
       {{"Name", "Omschrijving"}, {"PopupMenu", nullptr}, {"HelpContext", nullptr}, {"Tag", nullptr},
        {"FocusControl", nullptr}, {"Stretch", nullptr}}},
      {"[Hint]", {{"ParentShowHint", nullptr}, {"ShowHint", nullptr}, {"Hint", nullptr}}},
      {"[Positie]",
       {{"Height", "Hoogte"}, {"Top", nullptr}, {"Left", "Links"}, {"Width", "Breedte"}, {"Autosize", nullptr},
        {"Align", "Uitlijning"}}},
      {"[Data]", {{"DataSource", nullptr}, {"DataField", nullptr}, {"DataSet", nullptr}}},
      {"[Keyboard]", {{"OnKeyDown", nullptr}, {"OnKeyPress", nullptr}, {"OnKeyUp", nullptr}}},
      {"[Mouse]",
       {{"OnClick", nullptr}, {"OnDblClick", nullptr}, {"OnMouseDown", nullptr}, {"OnMouseMove", nullptr},
        {"OnMouseUp", nullptr}}},
      {"[DragDrop]", {{"OnDragDrop", nullptr}, {"OnDragOver", nullptr}, {"OnEndDrag", nullptr}, {"OnStartDrag", nullptr}}},
  };
  return groups;
}

// Which control classes may show a field kind; empty: every class.
std::vector<std::string> AllowedClasses(int kind) {
  switch (kind) {
  case ffkLookup:
  case ffkMasterList: return {"TListBox", "TComboBox", "TRadioGroup"};
  case ffkText:
  case ffkNumeric: return {"TEdit"};
  case ffkBoolean: return {"TCheckBox"};
  case ffkMemo: return {"TMemo"};
  case ffkDate: return {"TDateTimePicker"};
  case ffkDocument: return {"TDCFileNameEdit"};
  default: return {};
  }
}

bool IsLayoutClass(const TComponent *c) {
  for (const char *name : {"TLabel", "TGroupBox", "TvizDBGrid", "TPanel", "TImage", "TShape", "TBevel", "TPageControl"})
    if (c->ClassName() == name) return true;
  return false;
}

} // namespace

namespace tl::freefields {

void SwitchActivities(TQVSession *Session, const std::vector<int> &Activities, bool On) {
  if (!Session) return;
  auto *security = dynamic_cast<TDMProgramSecurity *>(Session->Security());
  if (!security) security = dynamic_cast<TDMProgramSecurity *>(Session->ProgramSecurity());
  if (!security) return;
  bool changed = false;
  for (int activity : Activities) {
    const bool present = Session->HasActivity(activity) != 0;
    if (present == On) continue;
    security->EnableActivity(activity, On);
    changed = true;
  }
  if (changed) security->LoadRights();
}

} // namespace tl::freefields

TfrmSchermOntwerp::TfrmSchermOntwerp(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
TfrmSchermOntwerp::~TfrmSchermOntwerp() {
  // A designer freed without being closed (the program ending, a window freed by its opener)
  // still takes its surface along: the surface lies in this window's design panel and is gone
  // with it, and a later designer must not find it as its own.
  if (gFormDesign) {
    if (ObjectInspector) {
      ObjectInspector->SetSelection({});
      ObjectInspector->SetDesigner(nullptr);
    }
    tl::freefields::FreeFormSurface(gFormDesign);
    gFormDesign = nullptr;
  }
}

TfrmFormDesign *TfrmSchermOntwerp::Surface() { return gFormDesign; }

void TfrmSchermOntwerp::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(pnlOntwerp, "pnlOntwerp");
  Bind(pnlDesign, "pnlDesign");
  Bind(pnlName, "pnlName");
  Bind(pnlLeft, "pnlLeft");
  Bind(grpScherm, "grpScherm");
  Bind(grpOntwerp, "grpOntwerp");
  Bind(grpEigenschappen, "grpEigenschappen");
  Bind(lblName, "lblName");
  Bind(edtName, "edtName");

  tl::freefields::RegisterFreeFormClasses();
  DCCompPalette = new TDCCompPalette(this);
  DCCompPalette->SetName("DCCompPalette");
  DCCompPalette->SetParent(grpOntwerp);
  DCCompPalette->SetAlign(alClient);
  DCCompPalette->SetPageNames({"Data", "Ontwerp", "Record"});
  DCCompPalette->Rebuild();

  DataSetInspector = new TDataSetInspector(this);
  DataSetInspector->SetName("DataSetInspector");
  DataSetInspector->SetParent(grpEigenschappen);
  DataSetInspector->SetAlign(alTop);
  DataSetRecordInspector = new TDataSetInspector(this);
  DataSetRecordInspector->SetName("DataSetRecordInspector");
  DataSetRecordInspector->SetParent(grpEigenschappen);
  DataSetRecordInspector->SetAlign(alTop);
  ObjectInspector = new TObjectInspector(this);
  ObjectInspector->SetName("ObjectInspector");
  ObjectInspector->SetParent(grpEigenschappen);
  ObjectInspector->SetAlign(alClient);

  DCFormParent = new TDCFormParent(this);
  DCFormParent->SetName("DCFormParent");
  DCFormParent->SetParentControl(pnlDesign);

  kbmVeldNaam = MemTable(this, "kbmVeldNaam", {{"Naam", ftString, 100}, {"Type", ftInteger, 0}, {"ID", ftInteger, 0}});
  kbmVeld = MemTable(this, "kbmVeld", {{"Naam", ftString, 100}, {"Type", ftInteger, 0}, {"ID", ftInteger, 0}});
  kbmVeldenBijComponenten = MemTable(this, "kbmVeldenBijComponenten",
                                     {{"Naam", ftString, 100}, {"Component", ftString, 255}, {"ID", ftInteger, 0}});
  dsNaam = new TDataSource(this);
  dsNaam->SetName("dsNaam");
  dsNaam->SetDataSet(kbmVeld);
  for (TDataSetInspector *inspector : {DataSetInspector, DataSetRecordInspector}) {
    inspector->SetDataSource(dsNaam);
    inspector->SetFieldName("Naam");
    inspector->OnExit = [this](TObject *s) { DataSetInspectorExit(s); };
  }
  DataSetInspector->OnChangedPropValue = [this](TObject *s, std::string &v) { DataSetInspectorChangedPropValue(s, v); };
  DataSetRecordInspector->OnChangedPropValue = [this](TObject *s, std::string &v) {
    DataSetRecordInspectorChangedPropValue(s, v);
  };
  DCCompPalette->OnEnter = [this](TObject *s) { DataSetInspectorExit(s); };
  pnlDesign->OnMouseMove = [this](TObject *s, TShiftState sh, int x, int y) { pnlDesignMouseMove(s, sh, x, y); };
  pnlDesign->OnResize = [this](TObject *s) { pnlDesignResize(s); };
  grpOntwerp->OnMouseMove = [this](TObject *s, TShiftState sh, int x, int y) { grpOntwerpMouseMove(s, sh, x, y); };
  pnlButtons->OnMouseMove = [this](TObject *s, TShiftState sh, int x, int y) { grpOntwerpMouseMove(s, sh, x, y); };
  OnCloseQuery = [this](TObject *s, bool &c) { FormCloseQuery(s, c); };
}

void TfrmSchermOntwerp::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  FDM = TDMQuorvanel::Create<TdmVrijeVeldenEnSchermenBeheer>(this);
}

void TfrmSchermOntwerp::FormShow(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormShow(Sender);
  // 1. The surface, docked into the design panel, in design mode.
  tl::freefields::FreeFormSurface(gFormDesign);
  gFormDesign = tl::freefields::NewFormSurface(nullptr, true);
  DCFormParent->SetForm(gFormDesign);
  TDreamDesigner *designer = gFormDesign->DreamDesigner;
  designer->SetPalette(DCCompPalette);
  designer->SetActive(true);
  designer->OnSelectionChanged = [this](TObject *s) { Change(s); };
  designer->OnAfterInsert = [this](TObject *s, TComponent *c) { Afterinsert(s, c); };
  designer->OnDeleteComponent = [this](TObject *s, TComponent *c) { DeleteComponent(s, c); };
  designer->OnRestoreComponent = [this](TObject *, TComponent *c) { RestoreComponent(c); };
  ObjectInspector->SetDesigner(designer);
  DCCompPalette->LoadState();

  // 2. The inspectors' lists and the fields of the type.
  TStringList *aliases = ObjectInspector->AliasList();
  aliases->Clear();
  for (const TAliasGroup &g : AliasGroups()) {
    aliases->Add(TranslateText(g.Caption));
    for (const TAlias &a : g.Entries)
      aliases->Add(a.Display ? std::string(a.Property) + " = " + TranslateText(a.Display) : TranslateText(a.Property));
    aliases->Add("");
  }
  ObjectInspector->PropertiesToShow()->Clear();
  for (const char *p : kShownProperties) ObjectInspector->PropertiesToShow()->Add(p);
  DataSetInspector->AliasList()->SetText("Naam = " + TranslateText("Veldnaam"));
  DataSetRecordInspector->AliasList()->SetText("Naam = " + TranslateText("Groep"));
  DataSetInspector->SetTitle("Naam");
  DataSetRecordInspector->SetTitle("Naam");
  FillFieldLists();
  DataSetInspector->ResetRowHeight();
  DataSetRecordInspector->ResetRowHeight();

  // 3.-4. The stored form with its bindings.
  kbmVeldenBijComponenten->EmptyTable();
  TFreeForm form;
  form.Load(TypeId, Origin);
  FOpenedFormId = form.Id;
  edtName->SetText(form.Id == -1 ? "" : form.Name);
  if (form.Id != -1) {
    gFormDesign->ReadForm(form.FormStream);
    FDM->LoadFormComponents(form.Id, kbmVeldenBijComponenten);
  }
  // 5.
  designer->ClearSelection();
  UpdateInspectors();
}

void TfrmSchermOntwerp::FillFieldLists() {
  kbmVeldNaam->EmptyTable();
  auto addRow = [](TDataSet *t, const std::string &name, int kind, int id) {
    t->Append();
    t->FieldByName("Naam")->SetAsString(name);
    t->FieldByName("Type")->SetAsInteger(kind);
    t->FieldByName("ID")->SetAsInteger(id);
    t->Post();
  };
  addRow(kbmVeldNaam, "", -1, -1);
  DataSetInspector->PickList()->Clear();
  DataSetInspector->PickList()->Add("");
  for (const std::string &id : tl::freefields::CommaEntries(FDM->FieldIdsAtType(TypeId))) {
    TFreeField field;
    field.Load(StrToInt(id));
    if (kbmVeldNaam->Locate("Naam", Variant(field.Name))) continue;
    addRow(kbmVeldNaam, field.Name, field.Kind, field.Id);
    DataSetInspector->PickList()->Add(field.Name);
  }
  kbmVeld->EmptyTable();
  for (kbmVeldNaam->First(); !kbmVeldNaam->Eof(); kbmVeldNaam->Next())
    addRow(kbmVeld, kbmVeldNaam->FieldByName("Naam")->AsString(), kbmVeldNaam->FieldByName("Type")->AsInteger(),
           kbmVeldNaam->FieldByName("ID")->AsInteger());
  kbmVeld->First();
  FGroups.clear();
  DataSetRecordInspector->PickList()->Clear();
  for (const std::string &id : tl::freefields::CommaEntries(FDM->GroupIdsAtType(TypeId))) {
    TFreeFieldGroup group;
    group.Load(StrToInt(id));
    FGroups.emplace_back(group.Name, group.Id);
    DataSetRecordInspector->PickList()->Add(group.Name);
  }
}

void TfrmSchermOntwerp::FormClose(TObject *Sender, TCloseAction &Action) {
  TFrmQuorvanelOkCancel::FormClose(Sender, Action);
  DCCompPalette->SaveState();
  ObjectInspector->SetSelection({});
  ObjectInspector->SetDesigner(nullptr);
  tl::freefields::FreeFormSurface(gFormDesign);
  gFormDesign = nullptr;
  if (FDM) {
    FDM->Free();
    FDM = nullptr;
  }
}

// ---------------------------------------------------------------- the inspectors

void TfrmSchermOntwerp::UpdateInspectors() {
  TDreamDesigner *designer = gFormDesign ? gFormDesign->DreamDesigner : nullptr;
  if (!designer || designer->SelectionCount() == 0) {
    DataSetInspector->SetVisible(false);
    DataSetRecordInspector->SetVisible(false);
    return;
  }
  TComponent *first = designer->Selection(0);
  DataSetRecordInspector->SetVisible(first->ClassName() == "TvizDBGrid");
  DataSetInspector->SetVisible(!IsLayoutClass(first));
}

void TfrmSchermOntwerp::Change(TObject *) {
  TDreamDesigner *designer = gFormDesign->DreamDesigner;
  std::vector<TComponent *> selection(designer->SelectionList().begin(), designer->SelectionList().end());
  ObjectInspector->SetSelection(selection);
  if (selection.empty()) {
    DataSetInspector->SetVisible(false);
    DataSetRecordInspector->SetVisible(false);
    return;
  }
  UpdateInspectors();
  std::string bound;
  if (kbmVeldenBijComponenten->Locate("Component", Variant(selection.front()->Name())))
    bound = kbmVeldenBijComponenten->FieldByName("Naam")->AsString();
  kbmVeld->First();
  kbmVeld->Edit();
  kbmVeld->FieldByName("Naam")->SetAsString(bound);
  kbmVeld->Post();
  DataSetInspector->UpdateItem();
  DataSetRecordInspector->UpdateItem();
}

void TfrmSchermOntwerp::Afterinsert(TObject *, TComponent *Component) {
  ObjectInspector->SetSelection({Component});
  UpdateInspectors();
  kbmVeldenBijComponenten->Append();
  kbmVeldenBijComponenten->FieldByName("Component")->SetAsString(Component->Name());
  kbmVeldenBijComponenten->FieldByName("Naam")->SetAsString("");
  kbmVeldenBijComponenten->FieldByName("ID")->SetAsInteger(-1);
  kbmVeldenBijComponenten->Post();
  if (auto *edit = dynamic_cast<TEdit *>(Component)) edit->SetText("");
  if (auto *memo = dynamic_cast<TMemo *>(Component)) memo->Lines()->Clear();
  if (auto *grid = dynamic_cast<TvizDBGrid *>(Component)) grid->SetOptions(GridOptions);
}

void TfrmSchermOntwerp::DeleteComponent(TObject *, TComponent *Component) {
  if (!kbmVeldenBijComponenten->Locate("Component", Variant(Component->Name()))) return;
  FRemovedBindings[Component->Name()] = {kbmVeldenBijComponenten->FieldByName("Naam")->AsString(),
                                         kbmVeldenBijComponenten->FieldByName("ID")->AsInteger()};
  kbmVeldenBijComponenten->Delete();
}

// A component that an undo brings back takes its binding back as well.
void TfrmSchermOntwerp::RestoreComponent(TComponent *Component) {
  if (kbmVeldenBijComponenten->Locate("Component", Variant(Component->Name()))) return;
  const auto it = FRemovedBindings.find(Component->Name());
  kbmVeldenBijComponenten->Append();
  kbmVeldenBijComponenten->FieldByName("Component")->SetAsString(Component->Name());
  kbmVeldenBijComponenten->FieldByName("Naam")->SetAsString(it == FRemovedBindings.end() ? "" : it->second.first);
  kbmVeldenBijComponenten->FieldByName("ID")->SetAsInteger(it == FRemovedBindings.end() ? -1 : it->second.second);
  kbmVeldenBijComponenten->Post();
}

bool TfrmSchermOntwerp::KindAllowed(int Kind, TComponent *Component) {
  const std::vector<std::string> allowed = AllowedClasses(Kind);
  if (allowed.empty()) return true;
  for (const std::string &c : allowed)
    if (Component->ClassName() == c) return true;
  const int user = FSession ? FSession->UserCode() : 0;
  if (GetSetting(kNeverAsk, "F", kSettingsModule, user) != "F")
    return GetSetting(kAllow, "T", kSettingsModule, user) == "T";
  bool remember = true; // offers the box; tells afterwards whether it was ticked
  const uint8_t answer = ShowUserMessageRemember(
      GetUserMessaging(), Title(),
      Format(TranslateText("Het is niet aan te raden om dit component met dit veld te koppelen, omdat de typeringen "
                           "niet overeenkomen. %s"),
             {TranslateText("Wilt u doorgaan?")}),
      3, AnswerBit(awYes) | AnswerBit(awNo), awNo, 0, remember);
  const bool yes = answer == awYes;
  if (remember) {
    SetSetting(kNeverAsk, "T", kSettingsModule, user);
    SetSetting(kAllow, yes ? "T" : "F", kSettingsModule, user);
  }
  return yes;
}

void TfrmSchermOntwerp::BindSelected(const std::string &Name, int GroupId) {
  // (the caller has the selection)
  TComponent *c = gFormDesign->DreamDesigner->Selection(0);
  const bool grid = c->ClassName() == "TvizDBGrid";
  int boundId = grid ? GroupId : -1;
  int kind = -1;
  if (!grid && kbmVeldNaam->Locate("Naam", Variant(Name))) {
    boundId = kbmVeldNaam->FieldByName("ID")->AsInteger();
    kind = kbmVeldNaam->FieldByName("Type")->AsInteger();
  }
  if (!KindAllowed(kind, c)) throw EAbort("");
  if (!kbmVeldenBijComponenten->Locate("Component", Variant(c->Name()))) {
    kbmVeldenBijComponenten->Append();
    kbmVeldenBijComponenten->FieldByName("Component")->SetAsString(c->Name());
  } else {
    kbmVeldenBijComponenten->Edit();
  }
  kbmVeldenBijComponenten->FieldByName("Naam")->SetAsString(Name);
  kbmVeldenBijComponenten->FieldByName("ID")->SetAsInteger(boundId);
  kbmVeldenBijComponenten->Post();
  // A choice field shows its choices.
  TStrings *items = nullptr;
  if (auto *combo = dynamic_cast<TComboBox *>(c)) items = combo->Items();
  if (auto *list = dynamic_cast<TListBox *>(c)) items = list->Items();
  if (auto *radio = dynamic_cast<TRadioGroup *>(c)) items = radio->Items();
  if (items && (kind == ffkLookup || kind == ffkMasterList)) {
    std::string lines;
    if (kind == ffkLookup) {
      lines = FDM->StandardValueTexts(boundId);
    } else {
      TFreeField field;
      field.Load(boundId);
      lines = FDM->MasterListValues(field.Ident);
    }
    gFormDesign->DreamDesigner->SaveUndo();
    items->SetText(lines);
    gFormDesign->DreamDesigner->Modified();
  }
}

void TfrmSchermOntwerp::DataSetInspectorChangedPropValue(TObject *, std::string &Value) {
  if (!gFormDesign || gFormDesign->DreamDesigner->SelectionCount() == 0) return;
  try {
    BindSelected(Value, -1);
  } catch (const EAbort &) {
    Value = "";
  }
}

void TfrmSchermOntwerp::DataSetRecordInspectorChangedPropValue(TObject *, std::string &Value) {
  if (!gFormDesign || gFormDesign->DreamDesigner->SelectionCount() == 0) return;
  auto *grid = dynamic_cast<TvizDBGrid *>(gFormDesign->DreamDesigner->Selection(0));
  if (!grid) return;
  int groupId = -1;
  for (const auto &g : FGroups)
    if (g.first == Value) groupId = g.second;
  TDreamDesigner *designer = gFormDesign->DreamDesigner;
  designer->SaveUndo();
  // The grid's columns become those of the group, one per field, named after the field.
  while (grid->ColumnCount() > 0) delete grid->Columns(grid->ColumnCount() - 1);
  if (groupId != -1)
    for (const std::string &id : tl::freefields::CommaEntries(FDM->GroupFieldIds(groupId))) {
      TFreeField field;
      field.Load(StrToInt(id));
      TdxDBGridColumn *column = grid->CreateColumn();
      column->SetName("Column" + id);
      column->SetCaption(field.Name);
      column->SetFieldName("Field" + id);
      switch (field.Kind) {
      case ffkLookup:
      case ffkMasterList: column->SetKind(ckLookup); break;
      case ffkBoolean: column->SetKind(ckCheck); break;
      case ffkMemo: column->SetKind(ckMemo); break;
      case ffkDate: column->SetKind(ckDate); break;
      default: column->SetKind(ckText); break;
      }
    }
  designer->Modified();
  BindSelected(Value, groupId);
}

bool TfrmSchermOntwerp::AllFieldsUsed() {
  for (kbmVeldNaam->First(); !kbmVeldNaam->Eof(); kbmVeldNaam->Next()) {
    const int id = kbmVeldNaam->FieldByName("ID")->AsInteger();
    if (id == -1) continue;
    const std::string name = kbmVeldNaam->FieldByName("Naam")->AsString();
    bool used = false;
    for (kbmVeldenBijComponenten->First(); !kbmVeldenBijComponenten->Eof() && !used; kbmVeldenBijComponenten->Next())
      used = kbmVeldenBijComponenten->FieldByName("Naam")->AsString() == name;
    if (!used && gFormDesign)
      for (TComponent *c : gFormDesign->DreamDesigner->DesignedComponents())
        if (auto *grid = dynamic_cast<TvizDBGrid *>(c))
          for (int i = 0; i < grid->ColumnCount(); ++i)
            if (grid->Columns(i)->Name() == "Column" + IntToStr(id)) used = true;
    if (!used) return false;
  }
  return true;
}

// ---------------------------------------------------------------- saving

void TfrmSchermOntwerp::FormCloseQuery(TObject *, bool &CanClose) {
  if (ModalResult() != mrOk || !gFormDesign) return;
  const bool empty = gFormDesign->DreamDesigner->DesignedComponents().empty();
  // A form with controls needs a name: it is the caption of the record windows' tab.
  if (!empty && Trim(edtName->Text()).empty()) {
    const std::string what = TranslateText("naam voor het formulier");
    Inform(Format(TranslateText("Er is geen %s ingevuld. Vul een %s in."), {what, what}));
    CanClose = false;
    return;
  }
  if (!empty && !AllFieldsUsed() &&
      !Ask(Format(TranslateText("Niet alle velden zijn gebruikt in het schermontwerp. %s"),
                  {TranslateText("Wilt u doorgaan?")}))) {
    CanClose = false;
    return;
  }
  try {
    Save();
  } catch (const Exception &e) {
    // Refused or failed: nothing was stored and the design stays open as it is.
    Inform(e.Message());
    CanClose = false;
  }
}

void TfrmSchermOntwerp::Save() {
  const bool empty = gFormDesign->DreamDesigner->DesignedComponents().empty();
  int newId = -1;
  {
    // The old form goes and the new one comes in one step: a failure keeps the old one.
    tl::db::TTransactionScope tx;
    TFreeForm old;
    old.Load(TypeId, Origin);
    try {
      // Only over the form this designer opened: another user's design stored since stays.
      if (old.Id != FOpenedFormId)
        throw ERecordChanged("delete from TBL_FREEFORMS");
      old.Delete();
    } catch (...) {
      tl::db::RethrowInUsersWords();
    }
    if (!empty) {
      TFreeForm form;
      form.FormStream.WriteString(gFormDesign->FormText());
      form.TypeId = TypeId;
      form.Origin = Origin;
      form.Name = Trim(edtName->Text());
      form.Insert();
      newId = form.Id;
      for (kbmVeldenBijComponenten->First(); !kbmVeldenBijComponenten->Eof(); kbmVeldenBijComponenten->Next())
        form.InsertFieldComponent(kbmVeldenBijComponenten->FieldByName("ID")->AsInteger(),
                                  kbmVeldenBijComponenten->FieldByName("Component")->AsString());
    }
    tx.Commit();
  }
  FOpenedFormId = newId;
  SwitchFormActivities(!empty);
}

void TfrmSchermOntwerp::SwitchFormActivities(bool On) {
  static const int shown[] = {50500, 52500, 54500, 56500};
  static const int edited[] = {51500, 53500, 55500, 57500};
  if (Origin < 1 || Origin > 4) return; // illness registrations have no free-form activities
  TQVSession *session = FSession ? FSession : (GetSessionList() ? GetSessionList()->CurrentSession() : nullptr);
  tl::freefields::SwitchActivities(session, {shown[Origin - 1] + TypeId, edited[Origin - 1] + TypeId}, On);
}

// ---------------------------------------------------------------- focus and size

void TfrmSchermOntwerp::DataSetInspectorExit(TObject *) {
  if (grpOntwerp->CanFocus()) grpOntwerp->SetFocus();
}

void TfrmSchermOntwerp::pnlDesignMouseMove(TObject *, TShiftState, int, int) {
  if (gFormDesign && gFormDesign->CanFocus()) gFormDesign->SetFocus();
}

void TfrmSchermOntwerp::pnlDesignResize(TObject *) {
  if (gFormDesign) gFormDesign->SetBounds(0, 0, pnlDesign->ClientWidth(), pnlDesign->ClientHeight());
}

void TfrmSchermOntwerp::grpOntwerpMouseMove(TObject *Sender, TShiftState, int, int) { DataSetInspectorExit(Sender); }
