#include "app/home/Frm_TaskDetail.h"

#include "core/objects/docUserMessaging.h"
#include "db/DBUtils.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/FormResources.h"
#include "app/home/HomeTexts.h"

// The date pickers of the task stand in its window resource.
TL_REGISTER_CLASS(TDateTimePicker)
TL_IMPLEMENT_FORM(TfrmTaskDetail, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmTaskDetail, Frm_TaskDetail)
TL_IMPLEMENT_FORM(TfrmNoteDetail, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmNoteDetail, Frm_NoteDetail)

void TfrmTaskDetail::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(edtName, "edtName");
  Bind(cmbExecutor, "cmbExecutor");
  Bind(cmbState, "cmbState");
  Bind(cmbPriority, "cmbPriority");
  Bind(dtpStart, "dtpStart");
  Bind(dtpDeadline, "dtpDeadline");
  Bind(memRemarks, "memRemarks");
  for (TComboBox *c : {cmbExecutor, cmbState, cmbPriority}) c->SetStyle(csDropDownList);
  OnCloseQuery = [this](TObject *s, bool &c) { FormCloseQuery(s, c); };
}

namespace {
void Fill(TComboBox *combo, std::vector<int> &ids, const std::string &sql, int current) {
  combo->Items()->Clear();
  ids.clear();
  auto q = NewQuery();
  q->SQL()->SetText(sql);
  q->Open();
  for (; !q->Eof(); q->Next()) {
    ids.push_back(q->Fields()[0]->AsInteger());
    combo->Items()->Add(q->Fields()[1]->AsString());
  }
  for (size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == current) combo->SetItemIndex(static_cast<int>(i));
}
int Chosen(const TComboBox *combo, const std::vector<int> &ids, int dflt) {
  const int i = combo->ItemIndex();
  return i >= 0 && i < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(i)] : dflt;
}
} // namespace

void TfrmTaskDetail::SetTask(const TCrmTask &Task, bool IsNew) {
  FOriginal = Task;
  FIsNew = IsNew;
  edtName->SetText(Task.Name);
  Fill(cmbExecutor, FUserIds,
       "select US_ID, case when coalesce(trim(US_FIRST_NAME), '') = '' and coalesce(trim(US_LAST_NAME), '') = '' then "
       "US_IDENT else trim(coalesce(US_FIRST_NAME, '') || ' ' || coalesce(US_LAST_NAME, '')) end from TBL_USERS "
       "order by US_IDENT",
       Task.Executor);
  Fill(cmbState, FStateIds, "select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = \"TSKST\" order by DS_VALUE",
       Task.State);
  Fill(cmbPriority, FPriorityIds,
       "select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = \"PRIO\" order by DS_VALUE", Task.Priority);
  dtpStart->SetDateTime(Task.Start);
  dtpDeadline->SetDateTime(Task.Deadline);
  memRemarks->Lines()->SetText(Task.Remarks);
}

TCrmTask TfrmTaskDetail::Task() const {
  TCrmTask t = FOriginal;
  t.Name = Trim(edtName->Text());
  t.Executor = Chosen(cmbExecutor, FUserIds, FOriginal.Executor);
  t.State = Chosen(cmbState, FStateIds, FOriginal.State);
  t.Priority = Chosen(cmbPriority, FPriorityIds, FOriginal.Priority);
  t.Start = dtpStart->DateTime();
  t.Deadline = dtpDeadline->DateTime();
  t.Remarks = memRemarks->Lines()->Text();
  if (!t.Remarks.empty() && t.Remarks.back() == '\n') t.Remarks.pop_back();
  return t;
}

void TfrmTaskDetail::FormCloseQuery(TObject *, bool &CanClose) {
  if (ModalResult() != mrOk) return;
  const TCrmTask t = Task();
  auto refuse = [&](const std::string &text) {
    MessageDlg(HomeTextNl(text), mtWarning, mbOK, 0);
    CanClose = false;
  };
  if (t.Name.empty()) return refuse("Geef een omschrijving van de taak.");
  if (t.Deadline != 0 && t.Start != 0 && t.Deadline < t.Start)
    return refuse("De deadline ligt voor de startdatum.");
  try {
    if (FIsNew)
      FOriginal.Id = TDMCRM::InsertTask(t);
    else
      TDMCRM::UpdateTask(FOriginal, t);
  } catch (const std::exception &e) {
    refuse(e.what());
  }
}

bool TfrmTaskDetail::Execute(TCrmTask &Task, bool IsNew) {
  auto *f = TCustomForm::Create<TfrmTaskDetail>(Application);
  tl::ScopeExit gone([f] { f->Free(); });
  f->SetTask(Task, IsNew);
  if (f->ShowModal() != mrOk) return false;
  Task = f->Task();
  Task.Id = f->FOriginal.Id;
  return true;
}

void TfrmNoteDetail::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(edtSubject, "edtSubject");
  Bind(memDescription, "memDescription");
}

bool TfrmNoteDetail::Execute(TCrmNote &Note, bool IsNew) {
  auto *f = TCustomForm::Create<TfrmNoteDetail>(Application);
  tl::ScopeExit gone([f] { f->Free(); });
  f->edtSubject->SetText(Note.Subject);
  f->memDescription->Lines()->SetText(Note.Description);
  if (f->ShowModal() != mrOk) return false;
  Note.Subject = Trim(f->edtSubject->Text());
  Note.Description = f->memDescription->Lines()->Text();
  return true;
}
