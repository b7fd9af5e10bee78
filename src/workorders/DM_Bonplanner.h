#pragma once
// The least of the work-order subsystem that contracts, planning and rosters ask of it:
// TDMBonplanner collects tasks and turns them into work orders (TBL_WORKFLOW) with one planning
// line (TBL_PLANNING) and one link (TBL_HANDELING_WORKFLOW) per task; TDMAfmeldenBonnen deletes
// work orders that have not started, with everything that hangs under them.

#include <memory>
#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"
#include "platform/rtl/DateUtils.h"

class TUniConnection;

// One task of the next work order.
struct TTaak {
  int TaskId = 0;
  int WorkTypeId = 0;
  int DepartmentId = 0;
  int Frequency = 0;
  int SalesTimeUnit = 0;
  double SalesTariff = 0;
  int ContractTariffId = 0;
  double Hours = 0;
  int VatCode = 0;
  int TurnoverAccount = 0;
  std::string Description;
  int Occurrence = 0;
  bool Print = true;
  TDateTime StartTime = 0;
  double Discount = 0;
  bool PublishToApp = false;
  double Amount = 0;
};

class TDMBonplanner : public TDMQuorvanel {
  TL_CLASS(TDMBonplanner, TDMQuorvanel)
public:
  explicit TDMBonplanner(TComponent *owner = nullptr);

  void SetPlanDate(TDateTime date);
  void SetDebtor(int debtorId) { FDebtor = debtorId; }
  void SetBuilding(int buildingId) { FBuilding = buildingId; }
  void SetContext(int contractId);
  void SetContractor(int contractorId, int contractorType) {
    FContractor = contractorId;
    FContractorType = contractorType;
  }
  void SetManual(int manual) { FManual = manual; }
  void SetLayout(int layoutId) { FLayout = layoutId; }
  void SetRound(int roundId) { FRound = roundId; }
  void SetFrequency(int frequency) { FFrequency = frequency; }
  void SetAddress(int addressId) { FAddress = addressId; }
  void SetPaymentMode(int mode) { FPaymentMode = mode; }
  bool ShowProgress = true;
  // The days to create work orders on; each may name a previous work order whose materials are copied.
  struct TDay {
    TDateTime Date = 0;
    int PreviousWorkOrder = 0;
  };
  std::vector<TDay> Days;

  void AddTask(int taskId, int workTypeId, int departmentId, int frequency, int salesTimeUnit, double salesTariff,
               int contractTariffId, double hours, int vatCode, int turnoverAccount, const std::string &description,
               int occurrence, bool print, TDateTime startTime, double discount, bool publishToApp);
  void ClearTasks() { FTasks.clear(); }
  const std::vector<TTaak> &Tasks() const { return FTasks; }
  // One work order on the plan date with the collected tasks, in the caller's transaction when
  // one is active, else in its own. Returns the work order's id.
  int InsertWorkOrder();
  // One work order per day of Days, all in one transaction; returns their ids.
  std::vector<int> CreateWorkOrders(bool copyMaterials);

  int PlanYear() const { return FYear; }
  int PlanWeek() const { return FWeekCode; }
  int PlanMonth() const { return FMonth; }
  int PlanQuarter() const { return FQuarter; }
  int SalesTimeUnit() const { return FSalesTimeUnit; }
  int OrgUnit() const { return FOrgUnit; }

private:
  int InsertOne(TDateTime day, int previousId, bool copyMaterials);
  std::vector<TTaak> FTasks;
  TDateTime FPlanDate = 0;
  int FYear = 0, FWeekCode = 0, FMonth = 0, FQuarter = 0;
  int FDebtor = 0, FBuilding = 0, FContract = 0, FContractor = -1, FContractorType = 0, FManual = 0, FLayout = 0,
      FRound = 0, FFrequency = 0, FAddress = 0, FPaymentMode = 0, FSalesTimeUnit = 0, FOrgUnit = 0;
};

class TDMAfmeldenBonnen : public TDMQuorvanel {
  TL_CLASS(TDMAfmeldenBonnen, TDMQuorvanel)
public:
  explicit TDMAfmeldenBonnen(TComponent *owner = nullptr) : TDMQuorvanel(owner) {}
  // Comma list of work-order ids, set before DeleteWorkOrders.
  std::string WorkOrderIds;
  // When none of them has started: deletes them with their links, orphan planning lines, texts,
  // materials and addresses, in the caller's transaction. Returns false (deleting nothing) when
  // one of them has started.
  bool DeleteWorkOrders();
};
