#include "ui/Frm_DataList.h"

#include <vector>

#include "core/objects/docUserMessaging.h"
#include "core/objects/un_DataStructure.h"
#include "db/un_DataList.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TFrmDataList, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmDataList, Frm_DataList)
TL_PUBLISHED(TFrmDataList) {
  P.Method<TNotifyEvent>("actInsertExecute", &TFrmDataList::actInsertExecute);
  P.Method<TNotifyEvent>("actEditExecute", &TFrmDataList::actEditExecute);
  P.Method<TNotifyEvent>("actDeleteExecute", &TFrmDataList::actDeleteExecute);
  P.Method<TNotifyEvent>("dbgDataListDblClick", &TFrmDataList::dbgDataListDblClick);
  P.Method<TNotifyEvent>("dbgDataListEnter", &TFrmDataList::dbgDataListEnter);
  P.Method<TNotifyEvent>("dbgDataListExit", &TFrmDataList::dbgDataListExit);
  P.Method<TNotifyEvent>("tmrChangeRecordTimer", &TFrmDataList::tmrChangeRecordTimer);
}

TFrmDataList::TFrmDataList(TComponent *AOwner) : TFrmQuorvanel(AOwner) {
  MaxItems = -1;
  SaveOnDelete = false;
}

TFrmDataList::~TFrmDataList() {
  // The grid goes with the window: only the items are released here.
  if (DataList) DataList->Clear();
}

void TFrmDataList::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  kbmDataList = new TkbmMemTable(this);
  kbmDataList->SetName("kbmDataList");
  kbmDataList->AfterScroll = [this](TDataSet *ds) { kbmDataListAfterScroll(ds); };
  dsDataList = new TDataSource(this);
  dsDataList->SetName("dsDataList");
  dsDataList->SetDataSet(kbmDataList);
  dbgDataList->SetDataSource(dsDataList);
  dbgDataList->SetKeyField("ID");
  dbgDataList->SetSelectedStringField("ID");
  dbgDataList->View()->OnDblClick = [this](TObject *s) { dbgDataListDblClick(s); };
  tmrChangeRecord->SetEnabled(false);
  tmrChangeRecord->SetInterval(50);
  tmrChangeRecord->OnTimer = [this](TObject *s) { tmrChangeRecordTimer(s); };
}

void TFrmDataList::BindComponents() {
  Bind(dbgDataList, "dbgDataList");
  Bind(aclDataList, "aclDataList");
  Bind(actInsert, "actInsert");
  Bind(actEdit, "actEdit");
  Bind(actDelete, "actDelete");
  Bind(pmuDataList, "pmuDataList");
  Bind(pmiInsert, "pmiInsert");
  Bind(pmiEdit, "pmiEdit");
  Bind(pmiDelete, "pmiDelete");
  Bind(tmrChangeRecord, "tmrChangeRecord");
}

void TFrmDataList::EditItem(int) { throw EAbstractError("Abstract Error"); }

std::string TFrmDataList::KeyFieldName() {
  if (!DataList) return "ID";
  const TDataField *key = DataList->Structure()->KeyField();
  if (!key) return "ID";
  // The list writes its rows by data name, or by column where the table has no such field.
  if (kbmDataList->FindField(key->DataName) || !kbmDataList->FindField(key->FieldName)) return key->DataName;
  return key->FieldName;
}

void TFrmDataList::RefreshGrid() {
  if (!kbmDataList->Active()) {
    if (kbmDataList->FieldDefs().Count() == 0 && kbmDataList->FieldCount() == 0 && DataList)
      DataList->Structure()->CreateMemTableFields(kbmDataList, false);
    kbmDataList->Open();
  }
  if (dbgDataList->ColumnCount() == 0) dbgDataList->View()->CreateAllItems();
  kbmDataList->DisableControls();
  try {
    kbmDataList->EmptyTable();
    if (DataList) DataList->SaveToDataSet(kbmDataList);
    kbmDataList->First();
  } catch (...) {
    kbmDataList->EnableControls();
    throw;
  }
  kbmDataList->EnableControls();
  kbmDataListAfterScroll(kbmDataList);
}

bool TFrmDataList::LocateItem(int Id) {
  return kbmDataList->Active() && kbmDataList->Locate(KeyFieldName(), Variant(Id));
}

void TFrmDataList::AfterDelete() {}

void TFrmDataList::SetInsertAllowed(bool Value) {
  InsertAllowed = Value;
  actInsert->SetEnabled(Value);
}

void TFrmDataList::ClearList() {
  if (DataList) DataList->Clear();
  RefreshGrid();
}

int TFrmDataList::ItemCount() { return DataList ? DataList->GetCount() : 0; }

int TFrmDataList::CurrentId() {
  if (!kbmDataList->Active() || kbmDataList->IsEmpty()) return -1;
  return kbmDataList->FieldByName(KeyFieldName())->AsInteger();
}

void TFrmDataList::Insertrecord() {
  TFrmQuorvanel::Insertrecord();
  if (!actInsert->Enabled()) return;
  if (MaxItems == -1 || ItemCount() < MaxItems) {
    EditItem(-1);
    return;
  }
  ShowUserMessage(GetUserMessaging(), Caption(), Format(TranslateText("U kunt niet meer dan %d items invoeren."), {MaxItems}),
                  2, 0, awNone);
}

void TFrmDataList::Editrecord() {
  TFrmQuorvanel::Editrecord();
  if (actEdit->Enabled()) EditItem(CurrentId());
}

void TFrmDataList::Deleterecord() {
  TFrmQuorvanel::Deleterecord();
  if (ShowUserMessage(GetUserMessaging(), Caption(),
                      TranslateText("Weet u zeker dat u het geselecteerde item wilt verwijderen?"), 3,
                      AnswerBit(awOK) | AnswerBit(awNo), awOK) != awOK)
    return;
  if (DataList && kbmDataList->Active() && !kbmDataList->IsEmpty()) {
    if (TObject *item = DataList->FindByID(CurrentId())) {
      DataList->MarkDeleted(item);
      if (SaveOnDelete) {
        // Every item marked earlier has its row deleted by this save as well; each leaves the
        // list, or it would show again as a stored item whose row is gone.
        std::vector<TObject *> deleted;
        for (TObject *o : DataList->Snapshot())
          if (auto *d = dynamic_cast<IDataItem *>(o); d && d->GetState() == disDeleted) deleted.push_back(o);
        DataList->SaveAll();
        for (TObject *o : deleted) DataList->Remove(o);
      }
    }
  }
  if (OnListChanged) OnListChanged(DataList);
  RefreshGrid();
  AfterDelete();
}

void TFrmDataList::SetEditable(bool Value) {
  TFrmQuorvanel::SetEditable(Value);
  actEdit->SetEnabled(Editable());
}

void TFrmDataList::actInsertExecute(TObject *) { Insertrecord(); }
void TFrmDataList::actEditExecute(TObject *) { Editrecord(); }
void TFrmDataList::actDeleteExecute(TObject *) { Deleterecord(); }

void TFrmDataList::dbgDataListDblClick(TObject *) {
  if (Editable()) actEdit->Execute();
}

void TFrmDataList::dbgDataListEnter(TObject *) { SetActiveColors(dbgDataList); }
void TFrmDataList::dbgDataListExit(TObject *) { SetInactiveColors(dbgDataList); }

void TFrmDataList::kbmDataListAfterScroll(TDataSet *) {
  // A burst of row changes gives one notice, after the last of them.
  tmrChangeRecord->SetEnabled(false);
  tmrChangeRecord->SetEnabled(true);
}

void TFrmDataList::tmrChangeRecordTimer(TObject *) {
  tmrChangeRecord->SetEnabled(false);
  if (OnChangeRecord) OnChangeRecord(dbgDataList);
}
