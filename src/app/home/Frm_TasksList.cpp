#include "app/home/Frm_TasksList.h"
#include "app/home/HomeShared.h"

#include "db/DBUtils.h"
#include "db/QVSession.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/FormResources.h"
#include "app/home/HomeTexts.h"

TL_IMPLEMENT_FORM(TfrmTasksList, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmTasksList, Frm_TasksList)

namespace {
const int kSnooze[] = {5, 10, 15, 30, 60, 240, 480};
using tl::home::LoggedOnUser;
} // namespace

void TfrmTasksList::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(lbTasks, "lbTasks");
  Bind(cmbSnooze, "cmbSnooze");
  cmbSnooze->SetStyle(csDropDownList);
}

void TfrmTasksList::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  for (int m : kSnooze) cmbSnooze->Items()->Add(IntToStr(m) + " " + HomeTextNl("minuten"));
  cmbSnooze->SetItemIndex(0);
}

bool TfrmTasksList::HasOpenTasks() {
  return SelectSingleValue("select count(*) as Aantal from TBL_CRM_TASKS T where T.TSK_EXECUTOR = :US and "
                           "T.tsk_st_id <> 5",
                           {{"US", Variant(LoggedOnUser())}})
             .AsInteger() > 0;
}

int TfrmTasksList::SnoozeMinutes() const {
  const int i = cmbSnooze->ItemIndex();
  return i >= 0 && i < static_cast<int>(std::size(kSnooze)) ? kSnooze[i] : 5;
}

void TfrmTasksList::FormShow(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormShow(Sender);
  lbTasks->Items()->Clear();
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "select TSK_NAME, TSK_DEADLINE from TBL_CRM_TASKS where TSK_EXECUTOR = :US and TSK_ST_ID <> 5 "
                   "order by TSK_DEADLINE",
                   {{"US", Variant(LoggedOnUser())}});
  for (; !q->Eof(); q->Next()) {
    std::string line = q->FieldByName("TSK_NAME")->AsString();
    if (!q->FieldByName("TSK_DEADLINE")->IsNull())
      line += "  (" + FormatDateTime("dd-mm-yy hh:nn", q->FieldByName("TSK_DEADLINE")->AsDateTime()) + ")";
    lbTasks->Items()->Add(line);
  }
}
