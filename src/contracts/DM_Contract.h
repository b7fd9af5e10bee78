#pragma once
// TDMContract: the data module behind the contract window and the task dialog. It opens the
// contracts of one project with their invoicing schedules, tariffs, tasks and work orders;
// creates a contract from a standard contract in one transaction; keeps tasks and tariffs; and
// carries a contract's or task's end date into its tariffs, tasks, return items and unstarted
// work orders, and a task's or tariff's changes into the open planning lines.
//
// Questions go to the user through ShowUserMessage; selections (work kind, standard contract)
// are made by the window, which passes the chosen values in.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"
#include "platform/rtl/DateUtils.h"

class TDataSource;

class TDMContract : public TDMQuorvanel {
  TL_CLASS(TDMContract, TDMQuorvanel)
public:
  explicit TDMContract(TComponent *owner = nullptr);

  // ---- queries (live, on the administration)
  TUniQvQuery *QryProjectContract = nullptr; // the links of one project (:REL_ID)
  TUniQvQuery *QryContract = nullptr;        // the contract of the current link
  TUniQvQuery *QryFactuur = nullptr;         // schedules of the contract
  TUniQvQuery *QryTariffFactuur = nullptr;   // tariffs of the current schedule
  TUniQvQuery *QryHandelingen = nullptr;     // tasks of the contract
  TUniQvQuery *QryworkFlow = nullptr;        // work orders of the contract
  TDataSource *DSProjectContract = nullptr, *DSContract = nullptr, *DSFactuur = nullptr, *DSTariffFactuur = nullptr,
              *DSHandeling = nullptr, *DSWorkflow = nullptr;

  // ---- opening
  void SetProject(int projectId, int debtorId);
  int ProjectId() const { return FProjectId; }
  int DebtorId() const { return FDebtorId; }
  void OpenContracts();
  void CloseContracts();
  int CurrentContractId() const;
  void ReopenDetails();

  // ---- contracts and standard contracts
  TDateTime NewContractStartDate = 0;
  static TDateTime FirstOfCurrentMonth();
  // Link, contract, schedules, tariffs, tasks and texts in one transaction; returns CON_ID.
  int CreateContractFromStandard(int standard, const std::string &description, TDateTime startDate, int debtorId,
                                 int projectId, const std::string &reference);
  // The suggested number of a new contract: the highest CON_ID plus one.
  static int NextContractNumber();
  // Raised inside the copy of the tariffs, for a test that shows nothing of a failed copy remains.
  std::function<void(int n)> OnCopyTariff;

  // ---- schedules, tariffs, tasks
  void AddSchedule();
  void AddTariff();
  // A task of the work kind (KODE_SOORT_WERK) on the current contract; true when added.
  bool AddTask(int workKind);
  static int WorkKindDepartment(int workKind);
  int PreferredTariff = -1;
  int CurrentTariffId = -1;

  void DeleteSchedule();
  void DeleteTariff();
  // A tariff for the current task: per visit (kind 1, unit 10) or on actual hours (kind 2, unit 9).
  void AddTaskTariff();
  void AddTaskHourTariff();
  void AddTaskTariffOfKind(int kind, int salesTimeUnit);
  // Deletes the current task with its return items and unstarted work orders, after the checks
  // and the question; true when deleted.
  bool DeleteTask();
  void SetTaskParent(int parentTaskId, int taskId);
  static void DeleteOrphanSafetyMemos();
  // The texts of contracts, schedules, tariffs, tasks and planning lines (origin, master).
  static std::string LoadMemo(int origin, int master);
  // Stores a non-empty text (an empty one leaves a stored text as it is).
  static void SaveMemo(int origin, int master, const std::string &text);

  // ---- which tariffs and tasks are listed
  bool ShowClosedTariffs = false, ShowClosedTasks = false, ShowRosterTasks = false;
  TDateTime TariffHistoryDate = 0, TaskHistoryDate = 0;
  void SetShowClosedTariffs(bool Show);
  void SetTariffHistoryDate(TDateTime Date);
  void SetShowClosedTasks(bool Show);
  void SetTaskHistoryDate(TDateTime Date);
  void SetShowRosterTasks(bool Show);
  void RebuildTariffQuery();
  void RebuildTaskQuery();

  // The project and contract of a contract number; false, with the message when the number does
  // not exist, or without one for an empty number.
  bool FindContractByNumber(const std::string &number, int &projectId, int &contractId);

  // ---- contracts: clean-up, standards, moving
  static void DeleteOrphanContracts();
  // Stores the open contract as a new standard contract; returns its number S.
  int SaveAsStandardContract(const std::string &name, bool withAmounts, bool withTasks);
  // Moves the current contract with its tasks, planning lines and work orders to another project.
  void ReassignContract(int projectId);

  // ---- tariffs without a revenue account, planned hours
  static bool ContractTariffsHaveLedger(int contractId);
  static bool ProjectTariffsHaveLedger(int projectId);
  bool DeleteProjectTariffsWithoutLedger(int projectId);
  void DeleteTariffChecked(int tariffId, bool &deleted);
  // Moves the current tariff with its tasks and work orders into a new contract; returns its id.
  int MoveTariffToNewContract();
  static void RecalculatePlannedHours();

  // ---- end dates (contract and task)
  TDateTime PreviousContractEndDate = 0;
  TDateTime LoadedContractEndDate = 0;
  bool ContractStartChanged = false;
  bool ContractEndChanged = false;
  bool ContractEndRefused = false;
  TDateTime PreviousTaskEndDate = 0;
  bool TaskEndChanged = false;
  bool PaidHoursAccepted = false;

  int CheckContractPaidHours(TDateTime endDate);
  int CheckTaskPaidHours(int taskId, TDateTime endDate);
  bool ContractHasPaidHoursAfter(int contractId, TDateTime date);
  bool TaskHasPaidHoursAfter(int taskId, TDateTime date);
  void SetTaskEndDate(int taskId, TDateTime oldEndDate, TDateTime newEndDate);
  void ApplyTaskEndDate(int taskId, int taskKind, TDateTime endDate);
  void EndContractTariffs(int contractId, bool apply, TDateTime endDate);
  void EndContractTasks(int contractId, bool updateTasks, TDateTime endDate);
  void CascadeContractEndToTasks(int contractId, TDateTime endDate);
  void SetContractTaskEndDates(int contractId, TDateTime endDate);
  void EndContractReturnItems(int contractId, TDateTime endDate);
  void EndStaffItems(const std::vector<int> &taskItemIds, TDateTime endDate);
  void DeleteUnstartedContractWorkOrders(int contractId, TDateTime endDate);
  void DeleteUnstartedTaskWorkOrders(int taskId, TDateTime endDate);
  // The follow-ups of a posted contract row: the start date into open tariffs, the end date down.
  void ContractPosted();
  // The follow-ups of a posted task row: its end date, then its values into open work orders.
  void TaskPosted();
  // Ends the contract on the date as the contract window does when the user types it.
  void EndContract(int contractId, TDateTime endDate);

  // ---- task and tariff changes into planning and work orders
  void PushTaskToWorkOrders(int taskId);
  void RecalcWorkOrderHours(const std::vector<int> &workOrderIds);
  void PushTariffToPlanning(int tariffId, int salesTimeUnit);

  // Hooks for the window.
  std::function<void(bool)> OnContractAvailable, OnTasksAvailable;

private:
  int FProjectId = -1;
  TDateTime FLoadedContractStart = 0;
  int FDebtorId = -1;
  bool FTaskCopy = false;
  std::string UserPrefix() const;
  int Ask(const std::string &text, bool defaultYes);
  void Inform(const std::string &text);
  std::vector<int> Ids(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params);
  int CopyMemo(int fromOrigin, int fromMaster, int fromOwner, int toOrigin, int toMaster, int owner);
};
