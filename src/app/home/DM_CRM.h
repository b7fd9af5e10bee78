#pragma once
// The CRM's task and note data modules, as far as the home screen uses them: a task is added,
// changed or deleted through TDMCRM (the task dialog does the editing), the user's notes are
// listed, added, changed and deleted through TDmMainCRM.

#include <functional>
#include <string>

#include "db/DM_Quorvanel.h"
#include "platform/db/DB.h"

class TDataSource;

// The values of a task as the task dialog edits them.
struct TCrmTask {
  int Id = 0;
  std::string Name;
  int Workflow = -1, Creator = 0, Executor = 0;
  TDateTime Created = 0, Start = 0, Deadline = 0;
  int State = 1, Relation = -1;
  std::string Remarks;
  int Module = -1, Document = -1, Parent = -1, Action = 1, Priority = 10;
};

// Edits a task: true when the user saved it. The task dialog installs itself; without one no
// task is edited.
using TTaskEditor = std::function<bool(TCrmTask &Task, bool IsNew)>;
void SetTaskEditor(TTaskEditor editor);

class TDMCRM : public TDMQuorvanel {
  TL_CLASS(TDMCRM, TDMQuorvanel)
public:
  explicit TDMCRM(TComponent *owner = nullptr) : TDMQuorvanel(owner) {}

  bool AddTaskFor(const std::string &Name, int Workflow, int Creator, int Executor, TDateTime Created, TDateTime Start,
                  TDateTime Deadline, int State, int Relation, const std::string &Remarks, int Module, int Document,
                  int Parent, int Action, int Priority);
  void DeleteTask(int TaskId);
  bool EditTask(int TaskId);

  // Reading and writing one task. Writing an existing task finds it as it was read, so a change
  // another user made meanwhile is refused, never overwritten.
  static bool LoadTask(int TaskId, TCrmTask &Task);
  static int InsertTask(const TCrmTask &Task);
  static void UpdateTask(const TCrmTask &Before, const TCrmTask &After);
};

// The module the home screen makes current when it is activated.
TDMCRM *CurrentCRM();
void SetCurrentCRM(TDMCRM *crm);

struct TCrmNote {
  int Id = 0;
  std::string Subject, Description;
  int Color = 0, Category = 0;
};
using TNoteEditor = std::function<bool(TCrmNote &Note, bool IsNew)>;
void SetNoteEditor(TNoteEditor editor);

class TDmMainCRM : public TDMQuorvanel {
  TL_CLASS(TDmMainCRM, TDMQuorvanel)
public:
  explicit TDmMainCRM(TComponent *owner = nullptr);
  TUniQvQuery *qryNotes = nullptr;
  TDataSource *DSNotes = nullptr;
  int CurrentNoteId = 0;

  // Kind 1: the notes of the logged-on user.
  void RefreshNotes(int Kind);
  bool NewNoteWizard();
  bool ChangeNoteWizard();
  void DeleteNotes(const std::string &Ids);
};
