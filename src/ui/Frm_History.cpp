#include "ui/Frm_History.h"

#include "platform/db/DB.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/Dm_History.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TFrmHistory, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmHistory, Frm_History)

namespace {
struct HistoryColumn {
  const char *Field, *Caption;
  bool Visible;
};
const HistoryColumn kColumns[] = {
    {"HIS_USER_NAME", "Gebruiker", true},   {"HIS_DATE", "Datum", true},
    {"HR_DESCRIPTION", "Veld", true},       {"HIS_DESCRIPTION", "Omschrijving", true},
    {"HIS_OLD_VALUE", "Oude waarde", true}, {"HIS_NEW_VALUE", "Nieuwe waarde", true},
    {"HIS_ID", "HIS_ID", false},            {"HIS_REL_ID", "HIS_REL_ID", false},
    {"HIS_REL_TYPE", "HIS_REL_TYPE", false}, {"HIS_FIELD", "HIS_FIELD", false},
    {"HR_ID", "HR_ID", false},              {"HR_TABLE_NAME", "HR_TABLE_NAME", false},
    {"HR_OBS", "HR_OBS", false}};
} // namespace

void TFrmHistory::BindComponents() {
  Bind(pnlTop, "pnlTop");
  Bind(lblDateFrom, "lblDateFrom");
  Bind(lblDateUntil, "lblDateUntil");
  Bind(dxDBDateFrom, "dxDBDateFrom");
  Bind(dxDBDateUntil, "dxDBDateUntil");
  Bind(grdHistory, "grdHistory");
}

TFrmHistory::~TFrmHistory() {
  if (DMHistory) {
    grdHistory->SetDataSource(nullptr);
    DMHistory->Free();
    DMHistory = nullptr;
  }
}

void TFrmHistory::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  DMHistory = TDMQuorvanel::Create<TDMHistory>(nullptr);
  dxDBDateFrom->SetDate(IncMonth(Date(), -3));
  dxDBDateUntil->SetDate(Date());
  dxDBDateFrom->OnDateChange = [this](TObject *s) { dxDBDateChange(s); };
  dxDBDateUntil->OnDateChange = [this](TObject *s) { dxDBDateChange(s); };
  grdHistory->SetDataSource(DMHistory->dsHistory);
  grdHistory->SetKeyField("HIS_ID");
  for (const HistoryColumn &c : kColumns) {
    TcxGridColumn *column = grdHistory->CreateColumn();
    column->SetFieldName(c.Field);
    column->SetCaption(c.Caption);
    column->SetVisible(c.Visible);
    column->SetEditing(false);
  }
  grdHistory->ColumnByFieldName("HIS_DATE")->SetSortOrder(soDescending);
  grdHistory->View()->SetEditing(false);
  grdHistory->View()->SetGroupByBox(false);
  grdHistory->View()->SetContentColor(0xF9F9F9);
  grdHistory->View()->SetHeaderColor(0x66B3FF);
}

void TFrmHistory::FormShow(TObject *Sender) {
  TFrmQuorvanel::FormShow(Sender);
  ApplyDates();
  grdHistory->SetDataSource(DMHistory->dsHistory);
}

void TFrmHistory::ApplyDates() {
  // The upper bound takes in the whole last day.
  DMHistory->SetDateFrom(dxDBDateFrom->Date());
  DMHistory->SetDateUntil(dxDBDateUntil->Date() + 1);
}

void TFrmHistory::dxDBDateChange(TObject *) { ApplyDates(); }

void TFrmHistory::SetOrigins(const std::string &Origins) {
  FOrigins = Origins;
  DMHistory->SetOrigins(Origins);
}

void TFrmHistory::SetMaster(int Id) {
  FMaster = Id;
  DMHistory->SetMaster(Id);
}

void TFrmHistory::SetDateFrom(TDateTime Value) { DMHistory->SetDateFrom(Value); }
void TFrmHistory::SetDateUntil(TDateTime Value) { DMHistory->SetDateUntil(Value); }
