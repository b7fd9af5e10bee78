#include "buildings/Frm_ProjectSpaces.h"

#include "buildings/DM_ProjectSpaces.h"
#include "db/DBUtils.h"
#include "platform/db/DB.h"
#include "platform/grid/cxTL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TfrmProjectSpacesDetail, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmProjectSpacesDetail, Frm_ProjectSpacesDetail)
TL_IMPLEMENT_FORM(TfrmProjectSpacesTemplate, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmProjectSpacesTemplate, Frm_ProjectSpacesTemplate)
TL_IMPLEMENT_FORM(TfrmProjectSpacesTreeTemplates, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmProjectSpacesTreeTemplates, Frm_ProjectSpacesTreeTemplates)
TL_IMPLEMENT_FORM(TfrmProjectSpaces, TFrmQuorvanel)
TL_FORM_RESOURCE(TfrmProjectSpaces, Frm_ProjectSpaces)

TL_PUBLISHED(TfrmProjectSpacesTreeTemplates) {
  P.Method<TNotifyEvent>("btnEditNameClick", &TfrmProjectSpacesTreeTemplates::btnEditNameClick);
  P.Method<TNotifyEvent>("btnDeleteTemplateClick", &TfrmProjectSpacesTreeTemplates::btnDeleteTemplateClick);
}

TL_PUBLISHED(TfrmProjectSpaces) {
  P.Method<TNotifyEvent>("btnNieuwClick", &TfrmProjectSpaces::btnNieuwClick);
  P.Method<TNotifyEvent>("btnAddChildClick", &TfrmProjectSpaces::btnAddChildClick);
  P.Method<TNotifyEvent>("btnWijzigenClick", &TfrmProjectSpaces::btnWijzigenClick);
  P.Method<TNotifyEvent>("btnVerwijderenClick", &TfrmProjectSpaces::btnVerwijderenClick);
  P.Method<TNotifyEvent>("btn_FillAllElementsClick", &TfrmProjectSpaces::btn_FillAllElementsClick);
  P.Method<TNotifyEvent>("actCopierExecute", &TfrmProjectSpaces::actCopierExecute);
  P.Method<TNotifyEvent>("actCollerExecute", &TfrmProjectSpaces::actCollerExecute);
  P.Method<TNotifyEvent>("actCouperExecute", &TfrmProjectSpaces::actCouperExecute);
  P.Method<TNotifyEvent>("actSaveTemplateExecute", &TfrmProjectSpaces::actSaveTemplateExecute);
  P.Method<TNotifyEvent>("actInsertTemplateExecute", &TfrmProjectSpaces::actInsertTemplateExecute);
  P.Method<TNotifyEvent>("actInsertElementExecute", &TfrmProjectSpaces::actInsertElementExecute);
  P.Method<TNotifyEvent>("actDeleteElementExecute", &TfrmProjectSpaces::actDeleteElementExecute);
}

namespace {
intptr_t ObjectValue(TStrings *items, int i) { return reinterpret_cast<intptr_t>(items->Objects(i)); }
TObject *AsObject(int v) { return reinterpret_cast<TObject *>(static_cast<intptr_t>(v)); }

TcxDBTreeList *SpaceTree(TWinControl *parent, TComponent *owner, const char *name, TDataSource *source, bool withType) {
  auto *t = new TcxDBTreeList(owner);
  t->SetName(name);
  t->SetParent(parent);
  t->SetAlign(alClient);
  t->SetKeyField("RM_ID");
  t->SetParentField("TREE_PARENT");
  t->SetRootValue(Variant(0));
  struct TCol {
    const char *Field, *Caption;
  };
  std::vector<TCol> cols = {{"RM_NAAM", "Room name"}, {"RS_NAAM", "Room type"}, {"RM_GROUPING", "Grouping"},
                            {"RM_CODE", "Room Code"}, {"RM_LEVEL", "Level"}};
  if (withType)
    cols.push_back({"BUILDINGTYPE", "Building Type"});
  for (const TCol &c : cols) {
    TcxDBTreeListColumn *col = t->CreateColumn();
    col->SetFieldName(c.Field);
    col->SetCaption(TranslateText(c.Caption));
  }
  t->SetDataSource(source);
  return t;
}
} // namespace

// ---------------------------------------------------------------- one space

void TfrmProjectSpacesDetail::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(edtRoomName, "edtRoomName");
  Bind(edtRoomType, "edtRoomType");
  Bind(edtGroup, "edtGroup");
  Bind(edtRoomCode, "edtRoomCode");
  Bind(edtLevel, "edtLevel");
}

void TfrmProjectSpacesDetail::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Modifier"), TranslateText("Espace chantier."));
}

void TfrmProjectSpacesDetail::Prepare(int buildingType, int kind, const std::string &name, const std::string &group,
                                      const std::string &code, int level) {
  edtRoomType->Items()->Clear();
  edtRoomType->Items()->AddObject("", AsObject(-1));
  // Only the kinds of the building's type; a building without type offers none.
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select RS_ID, RS_NAAM from TBL_RUIMTESOORT where RS_BUILDINGTYPE = :BuildingType order by RS_NAAM",
                   {{"BuildingType", buildingType}});
  int index = 0;
  for (; !q->Eof(); q->Next()) {
    edtRoomType->Items()->AddObject(q->FieldByName("RS_NAAM")->AsString(), AsObject(q->FieldByName("RS_ID")->AsInteger()));
    if (q->FieldByName("RS_ID")->AsInteger() == kind)
      index = edtRoomType->Items()->Count() - 1;
  }
  if (index == 0 && kind > 0) {
    // The space's kind belongs to another type: it stays chosen.
    const Variant n = SelectSingleValue("select RS_NAAM from TBL_RUIMTESOORT where RS_ID = :K", {{"K", kind}});
    edtRoomType->Items()->AddObject(n.IsNull() || n.IsEmpty() ? std::to_string(kind) : n.AsString(), AsObject(kind));
    index = edtRoomType->Items()->Count() - 1;
  }
  edtRoomType->SetItemIndex(index);
  edtRoomName->SetText(name);
  edtGroup->SetText(group);
  edtRoomCode->SetText(code);
  edtLevel->SetText(std::to_string(level));
}

int TfrmProjectSpacesDetail::Kind() const {
  const int i = edtRoomType->ItemIndex();
  return i < 0 ? -1 : static_cast<int>(ObjectValue(edtRoomType->Items(), i));
}

int TfrmProjectSpacesDetail::Level() const { return StrToIntDef(Trim(edtLevel->Text()), 0); }

// ---------------------------------------------------------------- a template's name

void TfrmProjectSpacesTemplate::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(edtTemplateName, "edtTemplateName");
}

void TfrmProjectSpacesTemplate::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Enregistrer modèle"), TranslateText("Espace chantier templates."));
}

// ---------------------------------------------------------------- the template list

void TfrmProjectSpacesTreeTemplates::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(dbgTemplates, "dbgTemplates");
  Bind(pnlTemplateTree, "pnlTemplateTree");
  Bind(btnEditName, "btnEditName");
  Bind(btnDeleteTemplate, "btnDeleteTemplate");
}

void TfrmProjectSpacesTreeTemplates::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  Spaces = TDMQuorvanel::Create<TDMProjectSpaces>(this);
  dbgTemplates->SetDataSource(Spaces->dsTemplates);
  TcxGridColumn *c = dbgTemplates->CreateColumn();
  c->SetFieldName("RMS_NAME");
  c->SetCaption(TranslateText("Templates"));
  c->SetEditing(false);
  dbgTemplates->View()->SetEditing(false);
  dbgTemplates->View()->SetGroupByBox(false);
  treeTemplate = SpaceTree(pnlTemplateTree, this, "treeTemplate", Spaces->dsTemplateRooms, true);
  try {
    Spaces->qryTemplates->Open();
  } catch (const Exception &) {
    return; // without an administration (the window-fit check) the list stays empty
  }
  Spaces->qryTemplates->AfterScroll = [this](TDataSet *) { ShowCurrentTemplate(); };
  ShowCurrentTemplate();
  SetMode("Insert");
}

int TfrmProjectSpacesTreeTemplates::CurrentTemplate() const {
  TDataSet *t = Spaces->qryTemplates;
  return t->Active() && !t->IsEmpty() ? t->FieldByName("RMS_ID")->AsInteger() : -1;
}

void TfrmProjectSpacesTreeTemplates::ShowCurrentTemplate() {
  Spaces->OpenTemplateTree(CurrentTemplate());
  btnOk->SetEnabled(!Spaces->qryTemplateRooms->IsEmpty());
}

void TfrmProjectSpacesTreeTemplates::SelectTemplate(int templateId) {
  Spaces->qryTemplates->Locate("RMS_ID", Variant(templateId));
  ShowCurrentTemplate();
}

int TfrmProjectSpacesTreeTemplates::ChosenNode() const {
  TDataSet *t = Spaces->qryTemplateRooms;
  if (!t->Active() || t->IsEmpty())
    return -1;
  // The root of the focused node's subtree is what is inserted; a template has one root.
  return t->FieldByName("RM_ID")->AsInteger();
}

void TfrmProjectSpacesTreeTemplates::SetMode(const std::string &mode) {
  const bool insert = mode == "Insert";
  // "Insérer modèle" and its translations are wider than the standard button.
  if (btnOk->Width() < 140) {
    btnOk->SetLeft(btnOk->Left() - (140 - btnOk->Width()));
    btnOk->SetWidth(140);
  }
  btnOk->SetCaption(insert ? TranslateText("Insérer modèle") : std::string("Ok"));
  SetHeader(TranslateText(insert ? "Insérer modèle" : "Modifier modèle"), TranslateText("Espace chantier templates list."));
}

void TfrmProjectSpacesTreeTemplates::btnEditNameClick(TObject *) {
  const int id = CurrentTemplate();
  if (id < 0)
    return;
  auto *dlg = TForm::Create<TfrmProjectSpacesTemplate>(this);
  dlg->edtTemplateName->SetText(Spaces->qryTemplates->FieldByName("RMS_NAME")->AsString());
  if (dlg->ShowModal() == mrOk) {
    Spaces->RenameTemplate(id, Trim(dlg->edtTemplateName->Text()));
    Spaces->qryTemplates->Close();
    Spaces->qryTemplates->Open();
    SelectTemplate(id);
  }
  dlg->Free();
}

void TfrmProjectSpacesTreeTemplates::btnDeleteTemplateClick(TObject *) {
  const int id = CurrentTemplate();
  if (id < 0 || MessageDlgTitled(Application->Title(), TranslateText("Etes-vous sûr de supprimer?"), mtConfirmation,
                                 mbYesNo, mbNo) != mrYes)
    return;
  Spaces->DeleteTemplate(id);
  Spaces->qryTemplates->Close();
  Spaces->qryTemplates->Open();
  ShowCurrentTemplate();
}

// ---------------------------------------------------------------- the space tree

TfrmProjectSpaces::~TfrmProjectSpaces() {
  if (treeSpaces)
    treeSpaces->SetDataSource(nullptr);
}

void TfrmProjectSpaces::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(pnlTree, "pnlTree");
  Bind(dg_ProjectElementen, "dg_ProjectElementen");
  Bind(DBCBuildingType, "DBCBuildingType");
  Bind(btnNieuw, "btnNieuw");
  Bind(btnAddChild, "btnAddChild");
  Bind(btnWijzigen, "btnWijzigen");
  Bind(btnVerwijderen, "btnVerwijderen");
  Bind(btn_FillAllElements, "btn_FillAllElements");
  Bind(actCopier, "actCopier");
  Bind(actColler, "actColler");
  Bind(actCouper, "actCouper");
  Bind(actSaveTemplate, "actSaveTemplate");
  Bind(actInsertTemplate, "actInsertTemplate");
  Bind(actInsertElement, "actInsertElement");
  Bind(actDeleteElement, "actDeleteElement");
}

void TfrmProjectSpaces::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  Spaces = TDMQuorvanel::Create<TDMProjectSpaces>(this);
  treeSpaces = SpaceTree(pnlTree, this, "treeSpaces", Spaces->dsSpaces, false);
  dg_ProjectElementen->SetDataSource(Spaces->dsProject_Elementen);
  dg_ProjectElementen->SetKeyField("PE_ID");
  for (auto [field, caption] : {std::pair{"PE_INQUERY_TEXT", "Name"}, {"DESC_ANSWERTYPE", "Question Type Description"},
                                {"PE_WEIGHTING", "Weight"}, {"PE_AMOUNT", "Count"}}) {
    TcxGridColumn *c = dg_ProjectElementen->CreateColumn();
    c->SetFieldName(field);
    c->SetCaption(TranslateText(caption));
    c->SetEditing(false);
  }
  dg_ProjectElementen->View()->SetEditing(false);
  dg_ProjectElementen->View()->SetGroupByBox(false);
  Spaces->qryRoom->AfterScroll = [this](TDataSet *) {
    if (!FFilling)
      Spaces->OpenElements(CurrentSpace());
  };
  DBCBuildingType->OnChange = [this](TObject *) {
    if (FFilling || FRelId < 0 || DBCBuildingType->ItemIndex() < 0)
      return;
    TDMProjectSpaces::SetBuildingType(FRelId, static_cast<int>(ObjectValue(DBCBuildingType->Items(), DBCBuildingType->ItemIndex())));
  };
  UpdateStates();
}

void TfrmProjectSpaces::Fail(const std::exception &e) {
  MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
}

void TfrmProjectSpaces::SetProject(int relId) {
  FRelId = relId;
  FCopyNode = FCutNode = -1;
  Refresh(-1);
  ShowBuildingType();
}

void TfrmProjectSpaces::ShowBuildingType() {
  FFilling = true;
  DBCBuildingType->Items()->Clear();
  TDataSet *q = Spaces->qryDescBuildingType;
  q->Close();
  q->Open();
  const int type = FRelId < 0 ? -1 : TDMProjectSpaces::BuildingTypeOf(FRelId);
  int index = -1;
  for (; !q->Eof(); q->Next()) {
    DBCBuildingType->Items()->AddObject(q->FieldByName("DS_DESCRIPTION")->AsString(), AsObject(q->FieldByName("DS_VALUE")->AsInteger()));
    if (q->FieldByName("DS_VALUE")->AsInteger() == type)
      index = DBCBuildingType->Items()->Count() - 1;
  }
  DBCBuildingType->SetItemIndex(index);
  FFilling = false;
}

int TfrmProjectSpaces::CurrentSpace() const {
  TDataSet *q = Spaces->qryRoom;
  return q->Active() && !q->IsEmpty() ? q->FieldByName("RM_ID")->AsInteger() : -1;
}

void TfrmProjectSpaces::FocusSpace(int rmId) {
  Spaces->qryRoom->Locate("RM_ID", Variant(rmId));
  if (TcxTreeListNode *n = treeSpaces->FindNodeByKeyValue(Variant(rmId)))
    n->SetFocused(true);
  Spaces->OpenElements(CurrentSpace());
}

void TfrmProjectSpaces::Refresh(int focus) {
  FFilling = true;
  Spaces->OpenTree(FRelId);
  FFilling = false;
  if (focus > 0)
    FocusSpace(focus);
  else
    Spaces->OpenElements(CurrentSpace());
  treeSpaces->FullExpand();
  UpdateStates();
}

void TfrmProjectSpaces::UpdateStates() {
  const bool any = CurrentSpace() > 0;
  actCopier->SetEnabled(any);
  actCouper->SetEnabled(any);
  actSaveTemplate->SetEnabled(any);
  actColler->SetEnabled(FCopyNode > 0 || FCutNode > 0);
  actInsertTemplate->SetEnabled(FRelId > 0);
  btnWijzigen->SetEnabled(any);
  btnVerwijderen->SetEnabled(any);
  btnAddChild->SetEnabled(any);
  btnNieuw->SetEnabled(FRelId > 0);
}

void TfrmProjectSpaces::NewSpace(bool child) {
  if (FRelId < 0)
    return;
  const int current = CurrentSpace();
  TDataSet *q = Spaces->qryRoom;
  const int parent = current < 0 ? 0 : child ? current : q->FieldByName("RM_PARENT")->AsInteger();
  const int level = child && current > 0 ? static_cast<int>(q->FieldByName("RM_LEVEL")->AsFloat()) : 0;
  auto *dlg = TForm::Create<TfrmProjectSpacesDetail>(this);
  dlg->Prepare(TDMProjectSpaces::BuildingTypeOf(FRelId), -1, "", "", "", level);
  if (dlg->ShowModal() == mrOk) {
    try {
      const int id = Spaces->InsertSpace(parent, Trim(dlg->edtRoomName->Text()), dlg->Level(), Trim(dlg->edtRoomCode->Text()),
                                         0, FRelId, Trim(dlg->edtGroup->Text()), dlg->Kind());
      Refresh(id);
    } catch (const std::exception &e) {
      Fail(e);
    }
  }
  dlg->Free();
}

void TfrmProjectSpaces::btnNieuwClick(TObject *) { NewSpace(false); }
void TfrmProjectSpaces::btnAddChildClick(TObject *) { NewSpace(true); }

void TfrmProjectSpaces::btnWijzigenClick(TObject *) {
  const int current = CurrentSpace();
  if (current < 0)
    return;
  TDataSet *q = Spaces->qryRoom;
  auto *dlg = TForm::Create<TfrmProjectSpacesDetail>(this);
  dlg->Prepare(TDMProjectSpaces::BuildingTypeOf(FRelId),
               q->FieldByName("RM_RUIMTEKIND")->IsNull() ? -1 : q->FieldByName("RM_RUIMTEKIND")->AsInteger(),
               q->FieldByName("RM_NAAM")->AsString(), q->FieldByName("RM_GROUPING")->AsString(),
               q->FieldByName("RM_CODE")->AsString(), static_cast<int>(q->FieldByName("RM_LEVEL")->AsFloat()));
  if (dlg->ShowModal() == mrOk) {
    try {
      Spaces->UpdateSpace(current, Trim(dlg->edtRoomName->Text()), dlg->Kind(), Trim(dlg->edtGroup->Text()),
                          Trim(dlg->edtRoomCode->Text()), dlg->Level());
      Refresh(current);
    } catch (const std::exception &e) {
      Fail(e);
    }
  }
  dlg->Free();
}

void TfrmProjectSpaces::btnVerwijderenClick(TObject *) {
  const int current = CurrentSpace();
  if (current < 0 || MessageDlgTitled(Application->Title(), TranslateText("Etes-vous sûr de supprimer?"), mtConfirmation,
                                      mbYesNo, mbNo) != mrYes)
    return;
  try {
    Spaces->DeleteSpace(current);
    if (FCopyNode == current)
      FCopyNode = -1;
    if (FCutNode == current)
      FCutNode = -1;
    Refresh(-1);
  } catch (const std::exception &e) {
    Fail(e);
  }
}

void TfrmProjectSpaces::actCopierExecute(TObject *) {
  FCopyNode = CurrentSpace();
  FCutNode = -1;
  UpdateStates();
}

void TfrmProjectSpaces::actCouperExecute(TObject *) {
  FCutNode = CurrentSpace();
  FCopyNode = -1;
  UpdateStates();
}

void TfrmProjectSpaces::actCollerExecute(TObject *) {
  const int target = CurrentSpace();
  if (target < 0)
    return;
  try {
    if (FCutNode > 0) {
      Spaces->MoveSpace(FCutNode, target);
      Refresh(FCutNode);
    } else if (FCopyNode > 0 && FCopyNode != target) {
      const int copy = Spaces->CopySpace(FCopyNode, target, 0, FRelId);
      Refresh(copy);
    }
  } catch (const std::exception &e) {
    Fail(e);
  }
}

void TfrmProjectSpaces::actSaveTemplateExecute(TObject *) {
  const int current = CurrentSpace();
  if (current < 0)
    return;
  auto *dlg = TForm::Create<TfrmProjectSpacesTemplate>(this);
  if (dlg->ShowModal() == mrOk) {
    try {
      Spaces->SaveAsTemplate(current, Trim(dlg->edtTemplateName->Text()));
    } catch (const std::exception &e) {
      Fail(e);
    }
  }
  dlg->Free();
}

void TfrmProjectSpaces::actInsertTemplateExecute(TObject *) {
  if (FRelId < 0)
    return;
  auto *dlg = TForm::Create<TfrmProjectSpacesTreeTemplates>(this);
  dlg->SetMode("Insert");
  if (dlg->ShowModal() == mrOk && dlg->ChosenNode() > 0) {
    try {
      const int parent = CurrentSpace() > 0 ? CurrentSpace() : 0;
      Spaces->InsertTemplate(dlg->ChosenNode(), parent, FRelId);
      Refresh(CurrentSpace());
      ShowBuildingType();
    } catch (const std::exception &e) {
      Fail(e);
    }
  }
  dlg->Free();
}

void TfrmProjectSpaces::btn_FillAllElementsClick(TObject *) {
  if (FRelId < 0)
    return;
  try {
    Spaces->FillAllElements(FRelId);
    Refresh(CurrentSpace());
  } catch (const std::exception &e) {
    Fail(e);
  }
}

void TfrmProjectSpaces::actInsertElementExecute(TObject *) {
  const int current = CurrentSpace();
  if (current < 0)
    return;
  try {
    Spaces->InsertElement(current);
    Spaces->OpenElements(current);
  } catch (const std::exception &e) {
    Fail(e);
  }
}

void TfrmProjectSpaces::actDeleteElementExecute(TObject *) {
  TDataSet *e = Spaces->qryProject_Elementen;
  if (!e->Active() || e->IsEmpty())
    return;
  try {
    Spaces->DeleteElement(e->FieldByName("PE_ID")->AsInteger());
    Spaces->OpenElements(CurrentSpace());
  } catch (const std::exception &ex) {
    Fail(ex);
  }
}
