#include "ui/freefields/admin/Frm_VrijeVeldenEnSchermenBeheer.h"

#include "core/objects/docUserMessaging.h"
#include "core/session/Dm_Instellingen.h"
#include "core/session/un_SelectionRegistry.h"
#include "db/DBHooks.h"
#include "db/DbTransaction.h"
#include "db/QVSession.h"
#include "db/QvkbmMemTable.h"
#include "platform/designer/Designer.h"
#include "platform/grid/Grids.h"
#include "platform/grid/cxTL.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/FormResources.h"
#include "ui/freefields/DM_VrijeVeldenEnSchermenBeheer.h"
#include "ui/freefields/Frm_SchermOntwerp.h"
#include "ui/freefields/Frm_VrijeVeldenDialogs.h"
#include "ui/freefields/un_FreeFields.h"
#include "ui/freefields/un_FreeForm.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TfrmVrijeVeldenEnSchermenBeheer, TfrmQuorvanelHoofdModule)
TL_FORM_RESOURCE(TfrmVrijeVeldenEnSchermenBeheer, frmVrijeVeldenEnSchermenBeheer)
TL_IMPLEMENT_FORM(TfrmVrijeVeldenEnSchermenInstellingen, TFrmBaseInstellingen)
TL_FORM_RESOURCE(TfrmVrijeVeldenEnSchermenInstellingen, frmVrijeVeldenEnSchermenInstellingen)

TL_PUBLISHED(TfrmVrijeVeldenEnSchermenBeheer) {
  P.Method<TNotifyEvent>("actRefreshHoofdModuleExecute", &TfrmVrijeVeldenEnSchermenBeheer::actRefreshHoofdModuleExecute);
  P.Method<TNotifyEvent>("actInstellingenExecute", &TfrmVrijeVeldenEnSchermenBeheer::actInstellingenExecute);
}

namespace {

constexpr TColor clHeaderActive = 0x66B3FF;
constexpr TColor clHeaderInactive = 0xDACFC2;
// The main window highlights the module button of the window that is active.
constexpr UINT WM_HIGHLIGHTMODULE = WM_APP + 620;
constexpr int kModule = 50;

std::string Title() { return TranslateText(tl::db::ApplicationTitle()); }
void Inform(const std::string &text) { ShowUserMessage(GetUserMessaging(), Title(), text, 2, 0, awNone); }
bool Ask(const std::string &text) {
  return ShowUserMessage(GetUserMessaging(), Title(), text, 3, AnswerBit(awYes) | AnswerBit(awNo), awNo) == awYes;
}

TvizDBGrid *Grid(TComponent *owner, TWinControl *parent, const char *name, TDataSource *source,
                 std::initializer_list<std::pair<const char *, const char *>> columns) {
  auto *grid = new TvizDBGrid(owner);
  grid->SetName(name);
  grid->SetParent(parent);
  grid->SetAlign(alClient);
  grid->SetOptions(grid->Options() | egoMultiSelect | egoAutoSearch);
  grid->SetDataSource(source);
  for (const auto &[field, caption] : columns) {
    auto *c = grid->CreateColumn();
    c->SetFieldName(field);
    c->SetCaption(TranslateText(caption));
    if (!*caption) c->SetVisible(false);
  }
  return grid;
}

TcxDBTreeList *Tree(TComponent *owner, TWinControl *parent, const char *name, TDataSource *source) {
  auto *tree = new TcxDBTreeList(owner);
  tree->SetName(name);
  tree->SetParent(parent);
  tree->SetAlign(alClient);
  tree->SetKeyField("RecId");
  tree->SetParentField("ParentID");
  tree->SetRootValue(Variant(-1));
  tree->SetDataSource(source);
  auto *nameColumn = tree->CreateColumn();
  nameColumn->SetFieldName("Omschrijving");
  nameColumn->SetCaption("");
  auto *type = tree->CreateColumn();
  type->SetFieldName("Type");
  type->SetCaption(TranslateText("Type"));
  return tree;
}

// The value activities of an origin and type: values shown and values edited.
std::vector<int> ValueActivities(int origin, int typeId) {
  static const int shown[] = {50100, 52000, 54000, 56000, 58000};
  static const int edited[] = {51000, 53000, 55000, 57000, 59000};
  if (origin < 1 || origin > 5) return {};
  return {shown[origin - 1] + typeId, edited[origin - 1] + typeId};
}

} // namespace

TfrmVrijeVeldenEnSchermenBeheer::TfrmVrijeVeldenEnSchermenBeheer(TComponent *AOwner)
    : TfrmQuorvanelHoofdModule(AOwner) {}
TfrmVrijeVeldenEnSchermenBeheer::~TfrmVrijeVeldenEnSchermenBeheer() = default;

void TfrmVrijeVeldenEnSchermenBeheer::BindComponents() {
  TfrmQuorvanelHoofdModule::BindComponents();
  Bind(pgcVrijeVeldenEnSchermenBeheer, "pgcVrijeVeldenEnSchermenBeheer");
  Bind(tabVelden, "tabVelden");
  Bind(tabFormulieren, "tabFormulieren");
  Bind(tabSelecties, "tabSelecties");
  Bind(pnlDesign, "pnlDesign");
  FDM = TDMQuorvanel::Create<TdmVrijeVeldenEnSchermenBeheer>(this);
  FValuesSource = new TDataSource(this);
  FValuesSource->SetName("dsLoadFieldValues");
  FValuesSource->SetDataSet(FDM->qryLoadFieldValues);
  FGroupFieldsSource = new TDataSource(this);
  FGroupFieldsSource->SetName("dsLoadGroupFields");
  FGroupFieldsSource->SetDataSet(FDM->qryLoadGroupFields);
  dbgVrijeVelden = Grid(this, Find<TGroupBox>("grpVrijeVelden"), "dbgVrijeVelden", FDM->dsLoadAllFields,
                        {{"FF_ID", "Nummer"}, {"FF_NAME", "Naam"}, {"Kind", "Type"}, {"FF_TYPE", ""}});
  dbgOpzoeklijst = Grid(this, Find<TGroupBox>("grpSearchList"), "dbgOpzoeklijst", FValuesSource,
                        {{"FFV_ID", "Nummer"}, {"FFV_VALUE", "Waarde"}, {"FFV_REMARK", "Opmerking"}});
  dbgGroups = Grid(this, Find<TGroupBox>("grpGroups"), "dbgGroups", FDM->dsLoadGroups,
                   {{"FG_ID", "Nummer"}, {"FG_NAME", "Naam"}, {"FG_RECORD", "Record"}});
  dbgGroupFields = Grid(this, Find<TGroupBox>("grpGroupFields"), "dbgGroupFields", FGroupFieldsSource,
                        {{"FF_ID", "Nummer"}, {"FF_NAME", "Naam"}, {"FFG_ORDER", ""}});
  dtlModuleGroupsFields = Tree(this, Find<TGroupBox>("grpModuleGroups"), "dtlModuleGroupsFields", FDM->dsTreeView);
  dtlSchermen = Tree(this, Find<TGroupBox>("grpModuleGroepenSchermen"), "dtlSchermen", FDM->dsTreeView);

  dbgVrijeVelden->OnEnter = [this](TObject *s) { dbgVrijeVeldenEnter(s); };
  dbgVrijeVelden->OnExit = [this](TObject *s) { dbgVrijeVeldenExit(s); };
  dbgVrijeVelden->OnDblClick = [this](TObject *) { EditField(); };
  dbgGroups->OnEnter = [this](TObject *s) { dbgGroupsEnter(s); };
  dbgGroups->OnExit = [this](TObject *s) { dbgVrijeVeldenExit(s); };
  dbgGroups->OnDblClick = [this](TObject *) { EditGroup(); };
  dtlModuleGroupsFields->OnEnter = [this](TObject *s) { dtlModuleGroupsFieldsEnter(s); };
  dtlModuleGroupsFields->OnExit = [this](TObject *s) { dbgVrijeVeldenExit(s); };
  dtlModuleGroupsFields->OnDblClick = [this](TObject *) {
    if (FDM->kbmTreeView->Active() && !FDM->kbmTreeView->IsEmpty() &&
        FDM->kbmTreeView->FieldByName("ParentID")->AsInteger() == -1)
      EditGroupLayout();
  };
  dtlModuleGroupsFields->OnFocusedNodeChanged = [this](TcxDBTreeList *, TcxTreeListNode *, TcxTreeListNode *) {
    dtlModuleGroupsFieldsChangeNode(dtlModuleGroupsFields);
  };
  dtlSchermen->OnEnter = [this](TObject *s) { dtlSchermenEnter(s); };
  dtlSchermen->OnExit = [this](TObject *s) { dtlSchermenExit(s); };
  dtlSchermen->OnDblClick = [this](TObject *) { OpenScreenDesigner(); };
  dtlSchermen->OnFocusedNodeChanged = [this](TcxDBTreeList *, TcxTreeListNode *, TcxTreeListNode *) {
    dtlModuleGroupsFieldsChangeNode(dtlSchermen);
  };
  FDM->qryLoadAllFields->AfterScroll = [this](TDataSet *) { dbgVrijeVeldenChangeNode(dbgVrijeVelden); };
  FDM->qryLoadGroups->AfterScroll = [this](TDataSet *) { dbgGroupsChangeNode(dbgGroups); };
  if (TAction *a = Action("actRefreshHoofdModule")) a->OnExecute = [this](TObject *s) { actRefreshHoofdModuleExecute(s); };
  if (TAction *a = Action("actInstellingen")) a->OnExecute = [this](TObject *s) { actInstellingenExecute(s); };
}

void TfrmVrijeVeldenEnSchermenBeheer::FormCreate(TObject *Sender) {
  TfrmQuorvanelHoofdModule::FormCreate(Sender);
  ModuleName = TranslateText("Vrije velden en schermen");
  // The classes a free form may hold, for the preview and the screen designer.
  tl::freefields::RegisterFreeFormClasses();
  BuildSelectionQueries();
  FDM->qryLoadAllFields->Open();
  FDM->qryLoadFieldValues->Open();
  FDM->qryLoadGroups->Open();
  FDM->qryLoadGroupFields->Open();
  BuildTrees();
  pgcVrijeVeldenEnSchermenBeheer->SetActivePageIndex(0);
  TQVSession *session = FSession ? FSession : (GetSessionList() ? GetSessionList()->CurrentSession() : nullptr);
  auto has = [session](int activity) { return session && session->HasUserRight(activity); };
  tabVelden->SetTabVisible(has(50001));
  tabSelecties->SetTabVisible(has(50002));
  tabFormulieren->SetTabVisible(has(50003));
}

void TfrmVrijeVeldenEnSchermenBeheer::BuildSelectionQueries() {
  SelectionQueries.Clear();
  for (int i = 0; i < FDM->SelectionReferences.Count(); ++i) {
    const std::string reference = FDM->SelectionReferences.Get(i);
    TSelectionObject *selection = SelectionRegistry().FindSelection(reference);
    if (!selection) continue;
    std::string sql = selection->SelectStatement;
    if (reference == "HND")
      sql = StringReplace(sql, "ch_id", "ch_id as FFV_ID", rfReplaceAll | rfIgnoreCase);
    else
      sql = StringReplace(sql, "ds_value", "FFV_ID", rfReplaceAll | rfIgnoreCase);
    sql = StringReplace(sql, "ds_description", "FFV_Value", rfReplaceAll | rfIgnoreCase);
    SelectionQueries.Add(reference + "=" + sql);
  }
}

void TfrmVrijeVeldenEnSchermenBeheer::BuildTrees() {
  dtlModuleGroupsFields->SetDataSource(nullptr);
  dtlSchermen->SetDataSource(nullptr);
  FDM->BuildAdminTree();
  dtlModuleGroupsFields->SetDataSource(FDM->dsTreeView);
  dtlSchermen->SetDataSource(FDM->dsTreeView);
  dtlModuleGroupsFields->FullExpand();
  dtlSchermen->FullExpand();
}

void TfrmVrijeVeldenEnSchermenBeheer::FormShow(TObject *Sender) {
  TfrmQuorvanelHoofdModule::FormShow(Sender);
  dbgVrijeVeldenChangeNode(dbgVrijeVelden);
}

void TfrmVrijeVeldenEnSchermenBeheer::FormActivate(TObject *Sender) {
  TfrmQuorvanelHoofdModule::FormActivate(Sender);
  if (Application && Application->MainForm() && Application->MainForm() != this)
    SendMessage(Application->MainForm()->Handle(), WM_HIGHLIGHTMODULE, kModule, 0);
}

void TfrmVrijeVeldenEnSchermenBeheer::FormDeactivate(TObject *Sender) {
  TfrmQuorvanelHoofdModule::FormDeactivate(Sender);
  if (Application && Application->MainForm() && Application->MainForm() != this)
    SendMessage(Application->MainForm()->Handle(), WM_HIGHLIGHTMODULE, 0, 0);
}

void TfrmVrijeVeldenEnSchermenBeheer::FormDestroy(TObject *Sender) {
  TfrmQuorvanelHoofdModule::FormDestroy(Sender);
  tl::freefields::FreeFormSurface(FPreview);
  FPreview = nullptr;
  FDM->qryLoadAllFields->AfterScroll = nullptr;
  FDM->qryLoadGroups->AfterScroll = nullptr;
}

// ---------------------------------------------------------------- focus and the current rows

TfrmVrijeVeldenEnSchermenBeheer::TFocus TfrmVrijeVeldenEnSchermenBeheer::CurrentFocus() const {
  if (dbgVrijeVelden->Focused()) return fcFields;
  if (dbgGroups->Focused()) return fcGroups;
  if (dtlModuleGroupsFields->Focused()) return fcLayouts;
  if (dtlSchermen->Focused()) return fcScreens;
  return fcOther;
}

void TfrmVrijeVeldenEnSchermenBeheer::dbgVrijeVeldenChangeNode(TObject *) {
  auto *q = FDM->qryLoadAllFields;
  CurrentFieldId = q->Active() && !q->IsEmpty() ? q->FieldByName("FF_ID")->AsInteger() : -1;
  ShowFieldValues();
}

// The values grid shows a lookup field's choices, or the entries of a master list.
void TfrmVrijeVeldenEnSchermenBeheer::ShowFieldValues() {
  auto *q = FDM->qryLoadAllFields;
  if (!q->Active() || q->IsEmpty()) return;
  if (q->FieldByName("FF_TYPE")->AsInteger() == ffkMasterList) {
    const std::string ident = q->FieldByName("FF_IDENT")->AsString();
    const std::string statement = SelectionQueries.Values(ident);
    if (FDM->SelectionReferences.IndexOf(ident) >= 0 && !statement.empty()) {
      auto *s = FDM->qryLoadTblSelections;
      s->Close();
      s->SQL()->SetText(statement);
      s->Open();
      FValuesSource->SetDataSet(s);
    } else {
      FDM->qryLoadStamLijst->Close();
      FDM->qryLoadStamLijst->Open();
      FValuesSource->SetDataSet(FDM->qryLoadStamLijst);
    }
  } else {
    FValuesSource->SetDataSet(FDM->qryLoadFieldValues);
  }
}

void TfrmVrijeVeldenEnSchermenBeheer::dbgVrijeVeldenEnter(TObject *) {
  auto *q = FDM->qryLoadAllFields;
  CurrentFieldId = q->Active() && !q->IsEmpty() ? q->FieldByName("FF_ID")->AsInteger() : -1;
}

void TfrmVrijeVeldenEnSchermenBeheer::dbgVrijeVeldenExit(TObject *) {}

void TfrmVrijeVeldenEnSchermenBeheer::dbgGroupsEnter(TObject *) {
  auto *q = FDM->qryLoadGroups;
  CurrentGroupId = q->Active() && !q->IsEmpty() ? q->FieldByName("FG_ID")->AsInteger() : -1;
}

void TfrmVrijeVeldenEnSchermenBeheer::dbgGroupsChangeNode(TObject *Sender) { dbgGroupsEnter(Sender); }

void TfrmVrijeVeldenEnSchermenBeheer::SetLayoutFromTree(TcxDBTreeList *) {
  auto *t = FDM->kbmTreeView;
  if (!t->Active() || t->IsEmpty()) {
    CurrentLayoutId = -1;
    return;
  }
  if (t->FieldByName("ParentID")->AsInteger() == -1) CurrentLayoutId = t->FieldByName("ID")->AsInteger();
}

void TfrmVrijeVeldenEnSchermenBeheer::dtlModuleGroupsFieldsEnter(TObject *Sender) {
  SetLayoutFromTree(dynamic_cast<TcxDBTreeList *>(Sender));
}

void TfrmVrijeVeldenEnSchermenBeheer::dtlModuleGroupsFieldsChangeNode(TObject *Sender) {
  SetLayoutFromTree(dynamic_cast<TcxDBTreeList *>(Sender));
  if (Sender == dtlSchermen) RefreshPreview();
}

void TfrmVrijeVeldenEnSchermenBeheer::dtlSchermenEnter(TObject *Sender) {
  dtlModuleGroupsFieldsEnter(Sender);
  FScreensFocused = true;
  Action("ActNieuw")->SetEnabled(false);
  Action("actVerwijderen")->SetEnabled(false);
}

void TfrmVrijeVeldenEnSchermenBeheer::dtlSchermenExit(TObject *) {
  FScreensFocused = false;
  Action("ActNieuw")->SetEnabled(true);
  Action("actVerwijderen")->SetEnabled(true);
}

// ---------------------------------------------------------------- command routing

void TfrmVrijeVeldenEnSchermenBeheer::ActNieuwExecute(TObject *) { Insertrecord(); }
void TfrmVrijeVeldenEnSchermenBeheer::ActWijzigenExecute(TObject *) { Editrecord(); }
void TfrmVrijeVeldenEnSchermenBeheer::actVerwijderenExecute(TObject *) { Deleterecord(); }

void TfrmVrijeVeldenEnSchermenBeheer::Insertrecord() {
  switch (CurrentFocus()) {
  case fcFields: NewField(); break;
  case fcGroups: NewGroup(); break;
  case fcScreens: break; // New is switched off while the screens tree has the focus
  default: NewGroupLayout(); break;
  }
}

void TfrmVrijeVeldenEnSchermenBeheer::Editrecord() {
  switch (CurrentFocus()) {
  case fcFields: EditField(); break;
  case fcGroups: EditGroup(); break;
  case fcLayouts: EditGroupLayout(); break;
  case fcScreens: OpenScreenDesigner(); break;
  default: break;
  }
}

void TfrmVrijeVeldenEnSchermenBeheer::Deleterecord() {
  switch (CurrentFocus()) {
  case fcFields: DeleteField(); break;
  case fcGroups: DeleteGroup(); break;
  case fcLayouts: DeleteGroupLayout(); break;
  default: break;
  }
}

void TfrmVrijeVeldenEnSchermenBeheer::actRefreshHoofdModuleExecute(TObject *) {
  for (TUniQvQuery *q : {FDM->qryLoadAllFields, FDM->qryLoadFieldValues, FDM->qryLoadGroups, FDM->qryLoadGroupFields}) {
    q->Close();
    q->Open();
  }
  BuildTrees();
  dbgVrijeVeldenChangeNode(dbgVrijeVelden);
  dbgGroupsChangeNode(dbgGroups);
}

// ---------------------------------------------------------------- fields

namespace {

void InsertChoices(TfrmNewEditField *dlg, int fieldId) {
  for (int r = 1; r < dlg->sgValues->RowCount(); ++r) {
    const std::string value = dlg->sgValues->Cells(0, r);
    if (Trim(value).empty()) continue;
    TFreeFieldValue v;
    v.Value = value;
    v.Remark = dlg->sgValues->Cells(1, r);
    v.Standard = true;
    v.Master = -1;
    v.FieldId = fieldId;
    v.Insert();
  }
}

} // namespace

void TfrmVrijeVeldenEnSchermenBeheer::NewField() {
  auto *dlg = TCustomForm::Create<TfrmNewEditField>(this);
  tl::ScopeExit freeDialog([dlg] { dlg->Free(); });
  if (dlg->ShowModal() != mrOk) return;
  {
    tl::db::TTransactionScope tx;
    TFreeField field;
    field.Name = Trim(dlg->edtName->Text());
    field.Ident = dlg->Ident;
    field.Kind = dlg->cmbTypeList->ItemIndex();
    field.Insert();
    if (field.Kind == ffkLookup) InsertChoices(dlg, field.Id);
    tx.Commit();
  }
  actRefreshHoofdModuleExecute(this);
}

void TfrmVrijeVeldenEnSchermenBeheer::EditField() {
  if (CurrentFieldId == -1) return;
  TFreeField field;
  field.Load(CurrentFieldId);
  auto *dlg = TCustomForm::Create<TfrmNewEditField>(this);
  tl::ScopeExit freeDialog([dlg] { dlg->Free(); });
  dlg->edtName->SetText(field.Name);
  dlg->cmbTypeList->SetItemIndex(field.Kind);
  for (int i = 0; i < field.ValueCount(); ++i) {
    dlg->sgValues->SetCells(0, i + 1, field.Values(i)->Value);
    dlg->sgValues->SetCells(1, i + 1, field.Values(i)->Remark);
  }
  if (field.Kind == ffkMasterList) dlg->Ident = field.Ident;
  if (dlg->ShowModal() != mrOk) return;
  {
    tl::db::TTransactionScope tx;
    field.Ident = dlg->Ident;
    field.Name = Trim(dlg->edtName->Text());
    field.Kind = dlg->cmbTypeList->ItemIndex();
    if (field.Kind == ffkLookup) {
      field.DeleteStandardValues();
      InsertChoices(dlg, field.Id);
    }
    field.Update();
    tx.Commit();
  }
  actRefreshHoofdModuleExecute(this);
}

void TfrmVrijeVeldenEnSchermenBeheer::DeleteField() {
  if (CurrentFieldId == -1) return;
  if (FDM->FieldHasValues(CurrentFieldId)) {
    Inform(TranslateText("Dit veld heeft al een waarde en kan dus niet verwijderd worden."));
    return;
  }
  if (!Ask(Format(TranslateText("Weet u zeker dat u dit %s wilt verwijderen?"), {TranslateText("vrije veld")}))) return;
  TFreeField field;
  field.Load(CurrentFieldId);
  field.Delete();
  CurrentFieldId = -1;
  actRefreshHoofdModuleExecute(this);
}

// ---------------------------------------------------------------- groups

void TfrmVrijeVeldenEnSchermenBeheer::NewGroup() {
  auto *dlg = TCustomForm::Create<TfrmNewEditGroup>(this);
  tl::ScopeExit freeDialog([dlg] { dlg->Free(); });
  if (dlg->ShowModal() != mrOk) return;
  TFreeFieldGroup group;
  group.Name = Trim(dlg->edtName->Text());
  group.RecordGroup = dlg->chkRecord->Checked();
  group.FieldIds = dlg->FieldIds;
  group.Insert();
  actRefreshHoofdModuleExecute(this);
}

void TfrmVrijeVeldenEnSchermenBeheer::EditGroup() {
  if (CurrentGroupId == -1) return;
  TFreeFieldGroup group;
  group.Load(CurrentGroupId);
  auto *dlg = TCustomForm::Create<TfrmNewEditGroup>(this);
  tl::ScopeExit freeDialog([dlg] { dlg->Free(); });
  const std::vector<std::string> ids = tl::freefields::CommaEntries(group.FieldIds);
  for (size_t i = ids.size(); i-- > 0;) {
    TFreeField field;
    field.Load(StrToInt(ids[i]));
    dlg->AddChosen(field.Id, field.Kind, field.Name, static_cast<int>(i));
  }
  dlg->edtName->SetText(group.Name);
  dlg->chkRecord->SetChecked(group.RecordGroup);
  if (dlg->ShowModal() != mrOk) return;
  group.Name = Trim(dlg->edtName->Text());
  group.RecordGroup = dlg->chkRecord->Checked();
  group.FieldIds = dlg->FieldIds;
  group.Update();
  actRefreshHoofdModuleExecute(this);
}

void TfrmVrijeVeldenEnSchermenBeheer::DeleteGroup() {
  if (FDM->GroupHasValues()) {
    Inform(TranslateText("Deze groep heeft velden met waardes en kan dus niet verwijderd worden."));
    return;
  }
  if (CurrentGroupId == -1) return;
  if (!Ask(Format(TranslateText("Weet u zeker dat u deze %s wilt verwijderen?"), {TranslateText("groep")}))) return;
  TFreeFieldGroup group;
  group.Load(CurrentGroupId);
  group.Delete();
  CurrentGroupId = -1;
  actRefreshHoofdModuleExecute(this);
}

// ---------------------------------------------------------------- group layouts

void TfrmVrijeVeldenEnSchermenBeheer::NewGroupLayout() {
  auto *dlg = TCustomForm::Create<TfrmNewEditGroupOrigin>(this);
  tl::ScopeExit freeDialog([dlg] { dlg->Free(); });
  if (dlg->ShowModal() != mrOk) return;
  const std::vector<std::string> ids = tl::freefields::CommaEntries(dlg->GroupIds);
  const std::vector<std::string> flags = tl::freefields::CommaEntries(dlg->StandardFlags);
  TQVSession *session = FSession ? FSession : (GetSessionList() ? GetSessionList()->CurrentSession() : nullptr);
  tl::ScopeExit refresh([this] { actRefreshHoofdModuleExecute(this); });
  for (size_t i = 0; i < ids.size(); ++i) {
    TFreeFieldGroupOrigin attachment;
    attachment.Origin = dlg->Origin;
    attachment.TypeId = dlg->TypeId;
    attachment.Standard = i < flags.size() && flags[i] == "T";
    attachment.Order = static_cast<int>(i);
    attachment.GroupId = StrToInt(ids[i]);
    attachment.Insert();
    try {
      tl::freefields::SwitchActivities(session, ValueActivities(dlg->Origin, dlg->TypeId), true);
    } catch (const Exception &) {
      // The attachment stands; the rights can be set by hand.
    }
  }
}

void TfrmVrijeVeldenEnSchermenBeheer::EditGroupLayout() {
  if (CurrentLayoutId == -1) return;
  TFreeFieldGroupOrigin attachment;
  attachment.Load(CurrentLayoutId);
  auto *dlg = TCustomForm::Create<TfrmNewEditGroupOrigin>(this);
  tl::ScopeExit freeDialog([dlg] { dlg->Free(); });
  dlg->Origin = attachment.Origin;
  dlg->TypeId = attachment.TypeId;
  const std::vector<std::string> ids = tl::freefields::CommaEntries(attachment.GroupIds());
  const std::vector<std::string> flags = tl::freefields::CommaEntries(attachment.StandardFlags());
  for (size_t i = 0; i < ids.size(); ++i) {
    TFreeFieldGroup group;
    group.Load(StrToInt(ids[i]));
    dlg->AddChosen(group.Id, group.Name, i < flags.size() && flags[i] == "T", static_cast<int>(i));
  }
  if (dlg->ShowModal() != mrOk) return;
  attachment.SaveCombination(dlg->GroupIds, dlg->Origin, dlg->TypeId, dlg->StandardFlags);
  actRefreshHoofdModuleExecute(this);
}

void TfrmVrijeVeldenEnSchermenBeheer::DeleteGroupLayout() {
  if (CurrentLayoutId == -1) return;
  auto *t = FDM->kbmTreeView;
  if (t->Active() && !t->IsEmpty() && t->FieldByName("ParentID")->AsInteger() != -1) {
    const std::string what = TranslateText("indeling van groepen");
    Inform(Format(TranslateText("U heeft geen %s geselecteerd om te verwijderen. Kies een %s."), {what, what}));
    return;
  }
  if (FDM->OriginHasValue(CurrentLayoutId)) {
    Inform(TranslateText("Deze indeling van groepen heeft velden met waardes en kan dus niet verwijderd worden."));
    return;
  }
  TFreeFieldGroupOrigin attachment;
  attachment.Load(CurrentLayoutId);
  TFreeForm form;
  form.Load(attachment.TypeId, attachment.Origin);
  if (form.Id != -1) {
    Inform(TranslateText("Deze indeling van groepen heeft een schermontwerp kan dus niet verwijderd worden."));
    return;
  }
  if (!Ask(Format(TranslateText("Weet u zeker dat u deze %s wilt verwijderen?"), {TranslateText("indeling van groepen")})))
    return;
  attachment.DeleteCombination();
  TQVSession *session = FSession ? FSession : (GetSessionList() ? GetSessionList()->CurrentSession() : nullptr);
  tl::freefields::SwitchActivities(session, ValueActivities(attachment.Origin, attachment.TypeId), false);
  CurrentLayoutId = -1;
  actRefreshHoofdModuleExecute(this);
}

// ---------------------------------------------------------------- screens

void TfrmVrijeVeldenEnSchermenBeheer::OpenScreenDesigner() {
  if (CurrentLayoutId == -1) return;
  TFreeFieldGroupOrigin attachment;
  attachment.Load(CurrentLayoutId);
  auto *designer = TCustomForm::Create<TfrmSchermOntwerp>(this);
  tl::ScopeExit freeDesigner([designer] { designer->Free(); });
  designer->TypeId = attachment.TypeId;
  designer->Origin = attachment.Origin;
  designer->GridOptions = dbgGroups->Options();
  if (designer->ShowModal() == mrOk) RefreshPreview();
}

void TfrmVrijeVeldenEnSchermenBeheer::RefreshPreview() {
  pnlDesign->LockWindowUpdate();
  tl::ScopeExit unlock([this] { pnlDesign->UnlockWindowUpdate(); });
  tl::freefields::FreeFormSurface(FPreview);
  FPreview = nullptr;
  if (CurrentLayoutId == -1) return;
  TFreeFieldGroupOrigin attachment;
  attachment.Load(CurrentLayoutId);
  TFreeForm form;
  form.Load(attachment.TypeId, attachment.Origin);
  if (form.Id == -1) return;
  FPreview = tl::freefields::NewFormSurface(this, false);
  FPreview->SetParent(pnlDesign);
  FPreview->ReadForm(form.FormStream);
  FPreview->DreamDesigner->SetActive(false);
  FPreview->SetBorderStyle(bsNone);
  FPreview->SetAlign(alClient);
  FPreview->Show();
}

// ---------------------------------------------------------------- settings

void TfrmVrijeVeldenEnSchermenBeheer::actInstellingenExecute(TObject *) {
  auto *dlg = TCustomForm::Create<TfrmVrijeVeldenEnSchermenInstellingen>(this);
  tl::ScopeExit freeDialog([dlg] { dlg->Free(); });
  dlg->ModuleNumber = kModule;
  dlg->ShowModal();
}

void TfrmVrijeVeldenEnSchermenInstellingen::BindComponents() {
  TFrmBaseInstellingen::BindComponents();
  Bind(grpHerstellenSchermOntwerpMelding, "grpHerstellenSchermOntwerpMelding");
  Bind(chkMeldingTypeVeldControleHerstellen, "chkMeldingTypeVeldControleHerstellen");
}

void TfrmVrijeVeldenEnSchermenInstellingen::btnOkClick(TObject *Sender) {
  TFrmBaseInstellingen::btnOkClick(Sender);
  if (!chkMeldingTypeVeldControleHerstellen->Checked()) return;
  // The screen designer asks its kind question again.
  const int user = FSession ? FSession->UserCode() : (GetSessionList() && GetSessionList()->CurrentSession()
                                                          ? GetSessionList()->CurrentSession()->UserCode()
                                                          : 0);
  SetSetting("NeverShowMsgAgainAllowTypeWithComponent", "F", kModule, user);
  SetSetting("AllowAllowTypeWithComponent", "F", kModule, user);
}
