#pragma once
// TDMHomeScreen: the data behind the home screen: the CRM tasks of its task panel with the
// lookups that make their codes readable, the creator and executor selections of its side
// panel, the main-window actions a personal shortcut may point to, and the writing of personal
// shortcuts (TBL_CRM_LINK with TBL_CRM_USER_LINK).
//
// The task statement and the period arithmetic of the task panel are plain functions here, so
// that the window only gathers what the user chose.

#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"
#include "platform/db/DB.h"

class TDataSource;

// What the task panel filters on when it builds its statement.
struct THomeTaskFilter {
  std::string StateFilter = "1,2";  // comma list of states; "0" all states; "-1" all not closed
  TDateTime PeriodFrom = 1.0;       // start-date window
  TDateTime PeriodUntil = 73051.0;
  bool Overdue = false;             // "Overdue tasks" instead of state and period
  std::string CreatorIds;           // selected creators, comma separated
  std::string ExecutorIds;          // selected executors, comma separated
  int SearchKind = 10;              // 10 description, 20 relation's last name
  std::string SearchText;
  int SortOrder = 0;                // 0 start date, 1 deadline
  TDateTime Today = 0;              // the day "overdue" is counted from
};

// The statement of the task panel; the search text is the parameter :SEARCH.
std::string BuildHomeTasksStatement(const THomeTaskFilter &filter);

// The period of the period menu's entry (0 all .. 7 next 7 days) around today; weeks start on
// Monday.
void HomeTimePeriod(int tag, TDateTime today, TDateTime &from, TDateTime &until);

class TDMHomeScreen : public TDMQuorvanel {
  TL_CLASS(TDMHomeScreen, TDMQuorvanel)
public:
  explicit TDMHomeScreen(TComponent *owner = nullptr);

  TUniQvQuery *qryTasks = nullptr, *qryTasksRel = nullptr, *qryTasksDoc = nullptr;
  TUniQvQuery *qryUsers = nullptr, *qryUsers2 = nullptr, *qryUsers3 = nullptr;
  TUniQvQuery *qryWorkFlow = nullptr, *qryTaskState = nullptr, *qryTaskAction = nullptr, *qryPriority = nullptr,
              *qryModule = nullptr, *qryRelations = nullptr;
  TUniQvQuery *qryShortCuts = nullptr, *qryLinks = nullptr, *qryHolidays = nullptr;
  TQvkbmMemTable *kbmBarCreators = nullptr, *kbmbarExecutors = nullptr;
  TQvkbmMemTable *kbmAvailableActions = nullptr, *kbmTasksFilter = nullptr;
  TDataSource *DSTasks = nullptr, *DSShortCuts = nullptr, *dsTasksRel = nullptr, *dsTasksDoc = nullptr,
              *dsBarCreators = nullptr, *dsBarExecutors = nullptr, *dsAvailableActions = nullptr,
              *dsTasksFilter = nullptr;

  // The shortcut being added or changed by the wizards.
  std::string ShortcutScript;
  std::string ShortcutCaption;
  int ShortcutIcon = 0;
  int ShortcutId = 0;

  void DataModuleCreate();

  // ---- the user selections
  static std::string UserName(const std::string &ident, const std::string &firstName, const std::string &lastName);
  void SelectAllUsers(TDataSet *table);
  void InvertUserSelection(TDataSet *table);
  void SelectNoUsers(TDataSet *table);
  void SelectUser(TDataSet *table, int userId);
  std::string SelectedUserIds(TDataSet *table);

  // ---- the tasks
  // Opens qryTasks with the panel's statement.
  void OpenTasks(const THomeTaskFilter &filter);
  // The window class of the task's CRM module; empty when it has none.
  std::string TaskModuleClassName(int taskId);
  bool CloseTask(int taskId);

  // ---- the available actions and the shortcuts
  void AddAvailableAction(const std::string &name, const std::string &category, int imageIndex,
                          const std::string &caption);
  void OpenShortCuts(int userCode);
  // The wizards' finish: the shortcut written in one transaction; a failure is rolled back and
  // told to the user. True when written.
  bool wizInsertShortCutAfterFinish();
  bool wizEditShortCutAfterFinish();
  void InsertShortcut();
  void UpdateShortcut();
  // Prepares the edit of an existing link: its id, caption and icon become the wizard's values.
  bool LoadShortcut(int linkId);
  bool DeleteShortcut(int linkId, int userCode);

private:
  TUniQvQuery *MakeQuery(const std::string &name, const std::string &sql);
  TDataSource *MakeSource(const std::string &name, TDataSet *set);
  void ForEachRow(TDataSet *table, const std::function<void(TDataSet *)> &work);
  bool RunInTransaction(const std::function<void()> &work);
};
