#pragma once
// The time-data tables of the hour store: TYDDATA (per employee the day data of the actual hours,
// OBJ_NUM = employee number), ROOSTERTYD (the same for rosters), GEBOUWDATA and ROOSTERGEBOUW
// (per building the employees that have hours there). Each row keeps its object in the DATA
// blob (layout: README.md) and a version that every write raises by one, so that two users who
// write the same employee's hours keep both their changes.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hours/DagData.h"
#include "platform/rtl/Classes.h"

// The employees of one building.
class GebouwData {
public:
  explicit GebouwData(int building = 0) : Building(building) {}
  int Building = 0;
  std::vector<int> Employees;
  int EarliestStart = 1440;
  int ReadVersion = -1;
  bool AddEmployee(int Employee);
  void RemoveEmployee(int Employee);
  // The minutes of the shown employees on this building over a slot range; Lookup gives an
  // employee's day data (nothing when not loaded).
  using TLookup = std::function<const dagdata *(int Employee)>;
  int DayTotal(int FromSlot, int ToSlot, const std::vector<int> &Lines, const TLookup &Lookup) const;
  int DayTotalFiltered(int FromSlot, int ToSlot, const bool Filters[11], const std::vector<int> &Lines,
                       const TLookup &Lookup) const;
};

// Module switches of the hour store: the entry mode (1 per employee, 2 per building) that the hour
// registration window sets, and the hook every day data read gets while one is set.
int HourStoreEntryMode();
void SetHourStoreEntryMode(int mode);
using THourStoreChangeHook = std::function<void(dagdata *)>;
void SetHourStoreChangeHook(THourStoreChangeHook hook);

class TTydData : public TComponent {
  TL_CLASS(TTydData, TComponent)
public:
  // TableName: TYDDATA or ROOSTERTYD; the building table is GEBOUWDATA or ROOSTERGEBOUW with it.
  TTydData(TComponent *Owner, const std::string &DatabaseName, const std::string &TableName = "TYDDATA");
  std::string DatabaseName, TableName, BuildingTableName;

  // Whether the table holds a row for the employee.
  bool Locate(int Employee);
  // The employee's day data: empty day data for a missing row, an empty blob or a damaged one (a
  // damaged one is written to the program's log, named by table and employee).
  std::unique_ptr<dagdata> ReadDagdata(int Employee);
  // Writes the day data in one transaction. When another user wrote the row since it was read,
  // the row is read again and both changes are merged minute by minute (where both changed the
  // same minute, this write's value stands); nothing another user stored elsewhere is lost.
  void WriteDagdata(dagdata &Data);
  // The employees of a building: nothing for a damaged row (logged).
  std::unique_ptr<GebouwData> ReadGebouwData(int Building);
  void WriteGebouwData(GebouwData &Data);
  // Adds or removes the employee in the building's list (read, changed and written at once).
  void LinkEmployeeToBuilding(int Building, int Employee, bool Linked);

  // The functions of an employee: the standard function per building and the employee's own.
  void LoadEmployeeFunctions(dagdata &Data, bool Quiet = true);
  void LoadProjectFunctions(dagdata &Data);

  // The signed-off (blocked) hours: keys period-week-employee-building of the rows of
  // Tbl_Afgemelde_Uren from the first uncalculated wage period on.
  void LoadSignedOff();
  bool IsSignedOff(const std::string &Key);
  void AddSignedOff(const std::string &Key) { FSignedOff.insert(Key); }
  void RemoveSignedOff(const std::string &Key) { FSignedOff.erase(Key); }
  bool SignedOffLoaded() const { return FSignedOffLoaded; }
  void WriteSignOffLog(int Employee, int Building, const std::string &ChangeType, int Period, int PeriodKind,
                       const std::string &EmployeeText = "", const std::string &BuildingText = "");
  // The relation id of an employee (0 when unknown).
  static int EmployeeRelationId(const std::string &DatabaseName, int Employee);

  // Times a write had to merge (for the tests and the log).
  int MergeCount = 0;

private:
  std::set<std::string> FSignedOff;
  bool FSignedOffLoaded = false;
};

namespace tl::hours {
// What this program wrote to its log about damaged rows of the hour store, oldest first.
const std::vector<std::string> &DamageReports();
} // namespace tl::hours

// Inserts or updates the employee's function for a building (TBL_WERKNEMER_GEBOUW_FUNCTIE).
void RegisterEmployeeBuildingFunction(const std::string &DatabaseName, const dagdata &Data, int Building,
                                      int Function);
