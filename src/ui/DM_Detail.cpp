#include "ui/DM_Detail.h"

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_COMPONENT(TDMDetail, TDMSelection)

TDMDetail::TDMDetail(TComponent *owner) : TDMSelection(owner) {
  qrydetail = new TUniQvQuery(this);
  qrydetail->SetName("qrydetail");
  qrydetail->SetDatabaseName(DefaultDatabaseName);
  dsdetail = new TDataSource(this);
  dsdetail->SetName("dsdetail");
  dsdetail->SetDataSet(qrydetail);
}

void TDMDetail::Notification(TComponent *component, TOperation operation) {
  TDMSelection::Notification(component, operation);
  if (operation == opRemove && component == FMasterSource) {
    FMasterSource = nullptr;
    if (qrydetail) qrydetail->SetDatasource(nullptr);
  }
}

void TDMDetail::SetDetailKey(const std::string &Value) { FDetailKey = Value; }

void TDMDetail::SetDetached(bool Value) {
  if (Value == FDetached) return;
  FDetached = Value;
  CloseDetail();
  qrydetail->SetMasterSource(Value ? nullptr : FMasterSource);
  PrepareQuery();
  OpenDetail();
}

void TDMDetail::PrepareQuery() {
  tl::db::Tell(tl::db::ApplicationTitle(), TranslateText("deze query invullen in afgeleide classe"), 2);
}

void TDMDetail::OpenDetail() { qrydetail->Open(); }

void TDMDetail::RefreshDetail() {
  CloseDetail();
  OpenDetail();
}

void TDMDetail::CloseDetail() {
  if (qrydetail->State() == dsEdit || qrydetail->State() == dsInsert) qrydetail->Post();
  qrydetail->Close();
}

void TDMDetail::SetMasterSource(TDataSource *Value) {
  if (FMasterSource) FMasterSource->RemoveFreeNotification(this);
  FMasterSource = Value;
  if (Value) Value->FreeNotification(this);
  qrydetail->SetMasterSource(Value);
}
