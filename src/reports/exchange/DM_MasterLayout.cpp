#include "reports/exchange/DM_MasterLayout.h"

#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/rtl/DateUtils.h"
#include "reports/exchange/ReportExchange.h"

TL_IMPLEMENT_COMPONENT(TdmMasterLayout, TDMQuorvanel)

using tl::db::ExecWith;

TdmMasterLayout::TdmMasterLayout(TComponent *owner) : TDMQuorvanel(owner) {
  qryLayouts = new TUniQvQuery(this);
  qryLayouts->SetName("qryLayouts");
  qryLayouts->SetDatabaseName(DefaultDatabaseName);
  qryLayouts->SQL()->SetText("select * from TBL_MASTERLAYOUT join TBL_WORKFLOW_DESC on WFD_ID = ML_LAYOUT "
                             "where ML_MASTER = :ID and ML_ORIGIN = :ORIGIN");
  dsLayouts = new TDataSource(this);
  dsLayouts->SetName("dsLayouts");
  dsLayouts->SetDataSet(qryLayouts);
  qryAllLayoutsToSelect = new TUniQvQuery(this);
  qryAllLayoutsToSelect->SetName("qryAllLayoutsToSelect");
  qryAllLayoutsToSelect->SetDatabaseName(DefaultDatabaseName);
  qryAllLayoutsToSelect->SQL()->SetText(
      "select cast('F' as char(1)) as CHECKED, WFD_ID, WFD_DESCRIPTION, WFD_FROM, WFD_TO, WFD_KIND, WFD_OWNER_OF, "
      "DAYSSTART, DAYSEND, WFD_STARTDATEKIND, WFD_PROCESSAUTO, WFD_START_TOV, WFD_EINDE_TOV, WFD_ENDDATEKIND, "
      "WF_PLAN_DEPT, DOCUMENTCLASS, WFD_DOCREFNR, WFD_GROUP from TBL_WORKFLOW_DESC where WFD_KIND = :ORIGIN "
      "order by WFD_DESCRIPTION");
  kbmAllLayoutsToSelect = new TkbmMemTable(this);
  kbmAllLayoutsToSelect->SetName("kbmAllLayoutsToSelect");
  dsAllLayoutsToSelect = new TDataSource(this);
  dsAllLayoutsToSelect->SetName("dsAllLayoutsToSelect");
  dsAllLayoutsToSelect->SetDataSet(kbmAllLayoutsToSelect);
  qryLayoutsPrinted = new TUniQvQuery(this);
  qryLayoutsPrinted->SetName("qryLayoutsPrinted");
  qryLayoutsPrinted->SetDatabaseName(DefaultDatabaseName);
  qryLayoutsPrinted->SQL()->SetText("select * from TBL_LAYOUTPRINTED where LP_MASTER = :ID and LP_ORIGIN = :ORIGIN");
  dsLayoutPrinted = new TDataSource(this);
  dsLayoutPrinted->SetName("dsLayoutPrinted");
  dsLayoutPrinted->SetDataSet(qryLayoutsPrinted);
  qryIs = new TUniQvQuery(this);
  qryIs->SetName("qryIs");
  qryIs->SetDatabaseName(DefaultDatabaseName);
}

void TdmMasterLayout::InsertMasterLayout(int Master, int Layout) {
  const long long id = tl::reports::NextKey("GN_MASTERLAYOUT", "TBL_MASTERLAYOUT", "ML_ID");
  ExecWith(DefaultDatabaseName,
           "insert into TBL_MASTERLAYOUT (ML_ID, ML_LAYOUT, ML_MASTER, ML_ORIGIN) values (:I, :L, :M, :O)",
           {{"I", Variant(id)}, {"L", Variant(Layout)}, {"M", Variant(Master)}, {"O", Variant(Origin)}});
}

void TdmMasterLayout::DeleteMasterLayout(int Master, int Layout) {
  ExecWith(DefaultDatabaseName,
           "delete from TBL_MASTERLAYOUT where ML_MASTER = :M and ML_LAYOUT = :L and ML_ORIGIN = :O",
           {{"M", Variant(Master)}, {"L", Variant(Layout)}, {"O", Variant(Origin)}});
}

bool TdmMasterLayout::MasterLayoutExists(int Master, int Layout) {
  return SelectSingleValue("select count(*) from TBL_MASTERLAYOUT where ML_MASTER = :M and ML_LAYOUT = :L and "
                           "ML_ORIGIN = :O",
                           {{"M", Variant(Master)}, {"L", Variant(Layout)}, {"O", Variant(Origin)}})
             .AsInteger() > 0;
}

void TdmMasterLayout::LoadLayoutsToSelect(int Master) {
  qryAllLayoutsToSelect->Close();
  qryAllLayoutsToSelect->ParamByName("ORIGIN")->SetAsInteger(Origin);
  qryAllLayoutsToSelect->Open();
  if (kbmAllLayoutsToSelect->Active()) kbmAllLayoutsToSelect->Close();
  // The pick list is that of this call only: without layouts of the origin it is empty.
  kbmAllLayoutsToSelect->CreateTableAs(qryAllLayoutsToSelect);
  kbmAllLayoutsToSelect->Open();
  if (!qryAllLayoutsToSelect->IsEmpty()) {
    kbmAllLayoutsToSelect->LoadFromDataSet(qryAllLayoutsToSelect);
    MarkLinkedLayouts(Master);
  }
  qryAllLayoutsToSelect->Close();
}

void TdmMasterLayout::MarkLinkedLayouts(int Master) {
  if (!kbmAllLayoutsToSelect->Active()) return;
  for (kbmAllLayoutsToSelect->First(); !kbmAllLayoutsToSelect->Eof(); kbmAllLayoutsToSelect->Next()) {
    const bool linked = MasterLayoutExists(Master, kbmAllLayoutsToSelect->FieldByName("WFD_ID")->AsInteger());
    kbmAllLayoutsToSelect->Edit();
    kbmAllLayoutsToSelect->FieldByName("CHECKED")->SetAsString(linked ? "T" : "F");
    kbmAllLayoutsToSelect->Post();
  }
  kbmAllLayoutsToSelect->First();
}

void TdmMasterLayout::SaveLayoutSelection(int Master) {
  if (!kbmAllLayoutsToSelect->Active()) return;
  if (kbmAllLayoutsToSelect->State() == dsEdit) kbmAllLayoutsToSelect->Post();
  // One transaction: the master's links are all saved or none.
  tl::db::TTransactionScope transaction;
  for (kbmAllLayoutsToSelect->First(); !kbmAllLayoutsToSelect->Eof(); kbmAllLayoutsToSelect->Next()) {
    const int layout = kbmAllLayoutsToSelect->FieldByName("WFD_ID")->AsInteger();
    if (kbmAllLayoutsToSelect->FieldByName("CHECKED")->AsString() != "T")
      DeleteMasterLayout(Master, layout);
    else if (!MasterLayoutExists(Master, layout))
      InsertMasterLayout(Master, layout);
  }
  transaction.Commit();
  kbmAllLayoutsToSelect->First();
}

void TdmMasterLayout::OpenMasterLayouts(int Master) {
  qryLayouts->Close();
  qryLayouts->ParamByName("ID")->SetAsInteger(Master);
  qryLayouts->ParamByName("ORIGIN")->SetAsInteger(Origin);
  qryLayouts->Open();
}

void TdmMasterLayout::OpenLayoutsPrinted(int Master) {
  qryLayoutsPrinted->Close();
  qryLayoutsPrinted->ParamByName("ID")->SetAsInteger(Master);
  qryLayoutsPrinted->ParamByName("ORIGIN")->SetAsInteger(Origin);
  qryLayoutsPrinted->Open();
}

void TdmMasterLayout::InsertLayoutPrinted(int Master, int Layout, const std::string &Description, int Status) {
  const long long id = tl::reports::NextKey("GN_LAYOUTPRINTED", "TBL_LAYOUTPRINTED", "LP_ID");
  const int user = Session() ? Session()->UserCode() : 0;
  ExecWith(DefaultDatabaseName,
           "insert into TBL_LAYOUTPRINTED (LP_ID, LP_DESCRIPTION, LP_DATE, LP_USER, LP_MASTER, LP_ORIGIN, LP_LAYOUT, "
           "LP_STATUS) values (:I, :D, :T, :U, :M, :O, :L, :S)",
           {{"I", Variant(id)}, {"D", Variant(Description)}, {"T", Variant::FromDate(Date())}, {"U", Variant(user)},
            {"M", Variant(Master)}, {"O", Variant(Origin)}, {"L", Variant(Layout)}, {"S", Variant(Status)}});
}

std::string TdmMasterLayout::GetLayoutDescription(int Layout) {
  return VarToStr(SelectSingleValue("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC where WFD_ID = :I", {{"I", Variant(Layout)}}));
}
