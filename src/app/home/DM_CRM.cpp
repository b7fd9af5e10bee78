#include "app/home/DM_CRM.h"
#include "app/home/HomeShared.h"

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/QVSession.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TDMCRM, TDMQuorvanel)
TL_IMPLEMENT_COMPONENT(TDmMainCRM, TDMQuorvanel)

namespace {
TTaskEditor &TaskEditor() {
  static TTaskEditor editor;
  return editor;
}
TNoteEditor &NoteEditor() {
  static TNoteEditor editor;
  return editor;
}
TDMCRM *gCurrentCRM = nullptr;

using tl::home::LoggedOnUser;

Variant OrNull(int v) { return v < 0 ? Variant::Null() : Variant(v); }
Variant DateOrNull(TDateTime d) { return d == 0 ? Variant::Null() : Variant::FromDate(d); }

using tl::home::IdList;
} // namespace

void SetTaskEditor(TTaskEditor editor) { TaskEditor() = std::move(editor); }
void SetNoteEditor(TNoteEditor editor) { NoteEditor() = std::move(editor); }
TDMCRM *CurrentCRM() { return gCurrentCRM; }
void SetCurrentCRM(TDMCRM *crm) { gCurrentCRM = crm; }

bool TDMCRM::LoadTask(int TaskId, TCrmTask &Task) {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select * from TBL_CRM_TASKS where TSK_ID = :ID", {{"ID", Variant(TaskId)}});
  if (q->Eof()) return false;
  auto i = [&](const char *f, int dflt) { return q->FieldByName(f)->IsNull() ? dflt : q->FieldByName(f)->AsInteger(); };
  Task.Id = TaskId;
  Task.Name = q->FieldByName("TSK_NAME")->AsString();
  Task.Workflow = i("TSK_WFL_ID", -1);
  Task.Creator = i("TSK_CREATOR", 0);
  Task.Executor = i("TSK_EXECUTOR", 0);
  Task.Created = q->FieldByName("TSK_CREATEDATE")->AsDateTime();
  Task.Start = q->FieldByName("TSK_STARTDATE")->AsDateTime();
  Task.Deadline = q->FieldByName("TSK_DEADLINE")->AsDateTime();
  Task.State = i("TSK_ST_ID", 1);
  Task.Relation = i("TSK_REL_ID", -1);
  Task.Remarks = q->FieldByName("TSK_REMARKS")->AsString();
  Task.Module = i("TSK_MD_ID", -1);
  Task.Document = i("TSK_DOC_ID", -1);
  Task.Parent = i("TSK_PARENT_ID", -1);
  Task.Action = i("TSK_ACTIE_ID", 1);
  Task.Priority = i("TSK_PRIORITY_ID", 10);
  return true;
}

int TDMCRM::InsertTask(const TCrmTask &t) {
  const int id = static_cast<int>(NextGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_CRM_TASKS", 1));
  tl::db::ExecWith(DefaultDatabaseName,
                   "insert into TBL_CRM_TASKS (TSK_ID, TSK_NAME, TSK_WFL_ID, TSK_CREATOR, TSK_EXECUTOR, TSK_CREATEDATE, "
                   "TSK_STARTDATE, TSK_DEADLINE, TSK_ST_ID, TSK_REL_ID, TSK_REMARKS, TSK_MD_ID, TSK_DOC_ID, "
                   "TSK_PARENT_ID, TSK_ACTIE_ID, TSK_PRIORITY_ID) values (:ID, :NAME, :WFL, :CR, :EX, :CD, :SD, :DL, "
                   ":ST, :REL, :REM, :MD, :DOC, :PAR, :ACT, :PRIO)",
                   {{"ID", Variant(id)}, {"NAME", Variant(t.Name)}, {"WFL", OrNull(t.Workflow)},
                    {"CR", Variant(t.Creator)}, {"EX", Variant(t.Executor)}, {"CD", DateOrNull(t.Created)},
                    {"SD", DateOrNull(t.Start)}, {"DL", DateOrNull(t.Deadline)}, {"ST", Variant(t.State)},
                    {"REL", OrNull(t.Relation)}, {"REM", Variant(t.Remarks)}, {"MD", OrNull(t.Module)},
                    {"DOC", OrNull(t.Document)}, {"PAR", OrNull(t.Parent)}, {"ACT", Variant(t.Action)},
                    {"PRIO", Variant(t.Priority)}});
  return id;
}

void TDMCRM::UpdateTask(const TCrmTask &Before, const TCrmTask &After) {
  // The row is found as it was read: name, state, dates and executor unchanged since then.
  auto q = NewQuery();
  q->SQL()->SetText("update TBL_CRM_TASKS set TSK_NAME = :NAME, TSK_EXECUTOR = :EX, TSK_STARTDATE = :SD, "
                    "TSK_DEADLINE = :DL, TSK_ST_ID = :ST, TSK_REMARKS = :REM, TSK_PRIORITY_ID = :PRIO, "
                    "TSK_CLOSE_DATE = :CLD, TSK_CLOSE_USER_ID = :CLU where TSK_ID = :ID and "
                    "coalesce(TSK_NAME, '') = :OLDNAME and coalesce(TSK_ST_ID, -1) = :OLDST and "
                    "coalesce(TSK_EXECUTOR, -1) = :OLDEX and coalesce(TSK_DEADLINE, '1/1/1900') = :OLDDL and "
                    "coalesce(TSK_STARTDATE, '1/1/1900') = :OLDSD");
  q->ParamByName("NAME")->SetAsString(After.Name);
  q->ParamByName("EX")->SetAsInteger(After.Executor);
  q->ParamByName("SD")->SetValue(DateOrNull(After.Start));
  q->ParamByName("DL")->SetValue(DateOrNull(After.Deadline));
  q->ParamByName("ST")->SetAsInteger(After.State);
  q->ParamByName("REM")->SetAsMemo(After.Remarks);
  q->ParamByName("PRIO")->SetAsInteger(After.Priority);
  const bool closes = After.State == 5 && Before.State != 5;
  q->ParamByName("CLD")->SetValue(closes ? Variant::FromDate(Now()) : Variant::Null());
  q->ParamByName("CLU")->SetValue(closes ? Variant(LoggedOnUser()) : Variant::Null());
  q->ParamByName("ID")->SetAsInteger(Before.Id);
  q->ParamByName("OLDNAME")->SetAsString(Before.Name);
  q->ParamByName("OLDST")->SetAsInteger(Before.State);
  q->ParamByName("OLDEX")->SetAsInteger(Before.Executor);
  q->ParamByName("OLDDL")->SetAsDateTime(Before.Deadline == 0 ? EncodeDate(1900, 1, 1) : Before.Deadline);
  q->ParamByName("OLDSD")->SetAsDateTime(Before.Start == 0 ? EncodeDate(1900, 1, 1) : Before.Start);
  q->ExecSQL();
  if (q->RowsAffected() != 1)
    throw EDatabaseError(tl::db::TranslateTextVia(
        "De taak is intussen door een andere gebruiker gewijzigd of verwijderd; uw wijziging is niet opgeslagen."));
}

bool TDMCRM::AddTaskFor(const std::string &Name, int Workflow, int Creator, int Executor, TDateTime Created,
                        TDateTime Start, TDateTime Deadline, int State, int Relation, const std::string &Remarks,
                        int Module, int Document, int Parent, int Action, int Priority) {
  if (!TaskEditor()) return false;
  TCrmTask t;
  t.Name = Name;
  t.Workflow = Workflow;
  t.Creator = Creator;
  t.Executor = Executor;
  t.Created = Created;
  t.Start = Start;
  t.Deadline = Deadline;
  t.State = State;
  t.Relation = Relation;
  t.Remarks = Remarks;
  t.Module = Module;
  t.Document = Document;
  t.Parent = Parent;
  t.Action = Action;
  t.Priority = Priority;
  return TaskEditor()(t, true);
}

void TDMCRM::DeleteTask(int TaskId) {
  tl::db::ExecWith(DefaultDatabaseName, "DELETE FROM TBL_CRM_TASKS WHERE TSK_ID = :ID", {{"ID", Variant(TaskId)}});
}

bool TDMCRM::EditTask(int TaskId) {
  TCrmTask t;
  if (!TaskEditor() || !LoadTask(TaskId, t)) return false;
  return TaskEditor()(t, false);
}

// ---------------------------------------------------------------- notes

TDmMainCRM::TDmMainCRM(TComponent *owner) : TDMQuorvanel(owner) {
  qryNotes = new TUniQvQuery(this);
  qryNotes->SetName("qryNotes");
  qryNotes->SetDatabaseName(DefaultDatabaseName);
  DSNotes = new TDataSource(this);
  DSNotes->SetName("DSNotes");
  DSNotes->SetDataSet(qryNotes);
}

void TDmMainCRM::RefreshNotes(int Kind) {
  qryNotes->Close();
  std::string sql = "select N.*, D.DS_DESCRIPTION as DescCateg, N.NTE_COLOR as Color from TBL_CRM_NOTES N left join "
                    "TBL_DESCRIPTIONS D on D.DS_GROUP = \"NTCAT\" and D.DS_VALUE = N.NTE_CATEGORY";
  if (Kind == 1) sql += " where N.NTE_USER = :US";
  sql += " order by N.NTE_MODIFIEDDATE desc, N.NTE_ID desc";
  qryNotes->SQL()->SetText(sql);
  if (Kind == 1) qryNotes->ParamByName("US")->SetAsInteger(LoggedOnUser());
  qryNotes->Open();
}

bool TDmMainCRM::NewNoteWizard() {
  TCrmNote n;
  if (!NoteEditor() || !NoteEditor()(n, true)) return false;
  const int id = static_cast<int>(NextGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_CRM_NOTES", 1));
  tl::db::ExecWith(DefaultDatabaseName,
                   "insert into TBL_CRM_NOTES (NTE_ID, NTE_COLOR, NTE_SUBJECT, NTE_DESCRIPTION, NTE_CREATIONDATE, "
                   "NTE_MODIFIEDDATE, NTE_CATEGORY, NTE_USER) values (:ID, :COL, :SUB, :DES, :CD, :MD, :CAT, :US)",
                   {{"ID", Variant(id)}, {"COL", Variant(n.Color)}, {"SUB", Variant(n.Subject)},
                    {"DES", Variant(n.Description)}, {"CD", Variant::FromDate(Now())}, {"MD", Variant::FromDate(Now())},
                    {"CAT", Variant(n.Category)}, {"US", Variant(LoggedOnUser())}});
  CurrentNoteId = id;
  return true;
}

bool TDmMainCRM::ChangeNoteWizard() {
  if (CurrentNoteId == 0 || !NoteEditor()) return false;
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select * from TBL_CRM_NOTES where NTE_ID = :ID", {{"ID", Variant(CurrentNoteId)}});
  if (q->Eof()) return false;
  TCrmNote n;
  n.Id = CurrentNoteId;
  n.Subject = q->FieldByName("NTE_SUBJECT")->AsString();
  n.Description = q->FieldByName("NTE_DESCRIPTION")->AsString();
  n.Color = q->FieldByName("NTE_COLOR")->AsInteger();
  n.Category = q->FieldByName("NTE_CATEGORY")->AsInteger();
  const std::string oldSubject = n.Subject;
  if (!NoteEditor()(n, false)) return false;
  auto u = NewQuery();
  u->SQL()->SetText("update TBL_CRM_NOTES set NTE_SUBJECT = :SUB, NTE_DESCRIPTION = :DES, NTE_COLOR = :COL, "
                    "NTE_CATEGORY = :CAT, NTE_MODIFIEDDATE = :MD where NTE_ID = :ID and coalesce(NTE_SUBJECT, '') = :OLD");
  u->ParamByName("SUB")->SetAsString(n.Subject);
  u->ParamByName("DES")->SetAsMemo(n.Description);
  u->ParamByName("COL")->SetAsInteger(n.Color);
  u->ParamByName("CAT")->SetAsInteger(n.Category);
  u->ParamByName("MD")->SetAsDateTime(Now());
  u->ParamByName("ID")->SetAsInteger(n.Id);
  u->ParamByName("OLD")->SetAsString(oldSubject);
  u->ExecSQL();
  if (u->RowsAffected() != 1)
    throw EDatabaseError(tl::db::TranslateTextVia(
        "De notitie is intussen door een andere gebruiker gewijzigd of verwijderd; uw wijziging is niet opgeslagen."));
  return true;
}

void TDmMainCRM::DeleteNotes(const std::string &Ids) {
  const std::string ids = IdList(Ids);
  if (ids.empty()) return;
  ExecSQLText("delete from TBL_CRM_NOTES where NTE_ID in (" + ids + ")");
}
