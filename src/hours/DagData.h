#pragma once
// The hour store of one employee: for every day slot of the administration year the chain of
// segments that fills the day's 1440 minutes. A segment with hour code 0 is free time, any other
// is a block of hours with its building (project), work type, hour code, work order, function,
// percentage mark and contract. A day number is the day of the administration year (1 = the
// first day); its slot is the day number + 1. A stretch never passes midnight: an end at midnight
// is minute 1440.
//
// The store shows no window: refusals go to OnMessage (the owner shows them), and when no owner
// listens to the user through the program's user messaging.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct TDagItem {
  int Minutes = 1440;
  int Building = 0; // the project (building) number
  int WorkType = 0;
  int Code = 0; // hour code; 0 free time
  int WorkOrder = 0;
  int Function = 0;
  int Percentage = 0; // extra percentage mark (25 with surcharge plus overtime)
  int Contract = 0;
  bool IsFree() const { return Code == 0; }
  // Same block data, the length left aside.
  bool SameData(const TDagItem &o) const {
    return Building == o.Building && WorkType == o.WorkType && Code == o.Code && WorkOrder == o.WorkOrder &&
           Function == o.Function && Percentage == o.Percentage && Contract == o.Contract;
  }
  bool operator==(const TDagItem &o) const { return Minutes == o.Minutes && SameData(o); }
};
using TDag = std::vector<TDagItem>;

// A selected block: the line it was shown on, its day slot, start minute and a copy of it.
struct SelDagItem {
  int Key = -1; // segment index
  int LineKey = 0;
  int Slot = 0;
  int Start = 0;
  TDagItem Block;
  bool operator==(const SelDagItem &o) const { return Slot == o.Slot && Start == o.Start && LineKey == o.LineKey; }
};

// A block of the labour agreement's surcharges: on a weekday (1 Monday .. 7 Sunday) from a minute
// to an end minute, the sub-code the hours there get.
struct TSurchargeBlock {
  int DayOfWeek = 1;
  int From = 0, To = 1440;
  int SubCode = 0;
};

// The key layout of the hour counter: 14 positions, each the dimension placed there (-1 empty)
// and its width.
class Time_Col {
public:
  Time_Col();
  int Dimension[14];
  int Width[14];
  int Used = 0;
  void ApplyWidths(const int WidthsByDimension[14]);
};

// The hour kind of an hour code: 100 worked 1, 101 extra 10, 102 travel 11, 2xx overtime 2, 3xx
// surcharge 3, 400 and 403-499 special leave 4, 401 13, 402 14, 5xx sick 5, 6xx holiday 6, 7xx
// surcharge over overtime 7, 8xx 8, 9xx 9, 1000 12; 0 otherwise.
int HourCodeKind(int Code);
// The code a new block of an hour kind gets (overtime: 200 + the percentage id).
int CodeOfHourKind(int Kind, int OvertimePercentageId = 0);
// Codes above 1000 count as the code - 1000.
inline int EffectiveCode(int Code) { return Code > 1000 ? Code - 1000 : Code; }
// Minutes as hours plus the remaining minutes / 100 (90 gives 1.30).
double MinutesToHoursMinutes(int Minutes);
bool PointInRect(int X, int Y, int Left, int Top, int Right, int Bottom);

// The 18 totals of a period count, in hours.
struct TPeriodTotals {
  double Hours[18] = {};
  bool HoursBeforeFirstDay = false;
  bool HoursAfterLastDay = false;
};

class dagdata {
public:
  static constexpr int SlotCount = 403;
  static constexpr int MinutesPerDay = 1440;

  explicit dagdata(int Employee);
  int Employee = 0;
  int EmployeeRelId = 0;
  int WindowStart = 360;
  int CycleLength = 0;
  std::vector<TDag> Days;
  // The row as it was read (version and days), so that a write can merge what another user
  // stored meanwhile; version -1: no row was read.
  int ReadVersion = -1;
  std::vector<TDag> ReadDays;
  bool Changed = false;

  // Refusals and warnings; unset: the program's user messaging.
  std::function<void(const std::string &)> OnMessage;

  // What the entry rules know of the employee.
  std::vector<int> EmployeeFunctions;  // the employee's functions, the standard one first
  std::map<int, int> ProjectFunctions; // standard function per building
  bool FunctionCheck = true;           // off in work-order mode: blocks get no function
  bool FixedCycle = false;             // roster cycles know no calculated periods
  bool TempAgencyEditMode = false;     // temp-agency hours may be changed in calculated periods
  bool AfterServiceCheck = false;
  // The work types each contract allows (checked when ContractCheck is on).
  std::set<std::pair<int, int>> ContractWorkTypes;
  bool ContractCheck = false;
  std::vector<TSurchargeBlock> SurchargeBlocks;
  bool SplitLeaveSurcharges = false;
  // Projects that have hours in the loaded range (the lines of the person grid).
  std::vector<int> ProjectList;

  void InitEmpty();
  void InitCycle();
  bool ValidSlot(int Slot) const { return Slot >= 0 && Slot < SlotCount; }
  int SegmentCount(int Slot) const { return ValidSlot(Slot) ? static_cast<int>(Days[Slot].size()) : 0; }
  const TDagItem &Segment(int Slot, int Index) const { return Days[Slot][Index]; }
  // Whether every day's chain adds up to 1440 minutes of segments of 1 minute or more.
  bool IsConsistent() const;

  // Entry.
  bool AddHours(int Slot, int From, int To, int Project, int WorkType, int Code, int Contract, int WorkOrder,
                int Function, int SurchargeMode);
  bool AddBlock(int Slot, int From, int To, int Project, int WorkType, int HourKind, int Contract, int WorkOrder,
                int OvertimeMode, int SurchargeMode, int OvertimePercentageId);
  bool ChangeBlockAt(int Slot, int Minute, int WorkType, int Contract, int WorkOrder, int KindOrCode,
                     int OvertimeMode, bool ByCode, int SurchargeMode, int OvertimePercentageId);
  bool CheckWorkType(int Contract, int WorkType, bool Warn);
  bool ClearBlock(int Slot, int Minute, int Project, bool OnlyThisProject);
  void ClearDays(int First, int Last);
  void CollectItemsInRange(std::vector<SelDagItem> &Target, int FromSlot, int ToSlot, int FromMinute, int ToMinute,
                           int LineKey = 0) const;
  void CollectProjects(int Mode, int FromSlot, int ToSlot);
  void DeleteProjectEntries(int Project);
  void DeleteProjectEntriesInRange(int FromDay, int ToDay, int Project);
  bool RemoveProject(int Project);
  int EarliestStart(int FromSlot, int ToSlot) const;
  bool FirstBlockOfProject(int Slot, int Project, int &Start, int &End) const;
  bool NextBlockOfProject(int &Slot, int &Start, int &End, int &Project) const;
  bool LoadProjectList(int Project);
  bool RepairDays();
  int SegmentAt(int Slot, int Minute, int &Start, int &End) const;
  int SegmentIndexAt(int Slot, int Minute) const;
  bool ShrinkBlock(const SelDagItem &Item, int Minutes);
  bool ExtendBlock(const SelDagItem &Item, int Minutes);
  // Moves a block (as selected) by Minutes within its day or to another slot; false when the
  // target refuses it (the block then stays where it was).
  bool MoveBlock(const SelDagItem &Item, int ToSlot, int ToStart);

  // Counting.
  int MinutesOfKind(int Kind, int FromSlot, int ToSlot, const std::vector<int> &Lines) const;
  int DayTotal(int FromSlot, int ToSlot, const std::vector<int> &Lines) const;
  // Filters: worked, holiday, sick, special leave, overtime, saving, surcharge, surcharge over
  // overtime, unpaid, extra, travel.
  int DayTotalFiltered(int FromSlot, int ToSlot, const bool Filters[11], const std::vector<int> &Lines) const;
  int MinutesOfKindOnBuilding(int Kind, int FromDay, int ToDay, int Building) const;
  int MinutesOfKindRange(int FromDay, int ToDay, int KindLow, int KindHigh) const;
  std::vector<int> ProjectsWithItems(int Selector, int Value, int FirstDay, int EndDay, int Building,
                                     bool OnBuilding, bool PerProject) const;
  using TItemFilter = std::function<bool(int Slot, const TDagItem &Item)>;
  using TPercentageSource = std::function<int(int SubCode)>;
  // The minutes per key (key built by the layout) over the days FirstDay .. LastDay.
  std::map<std::string, int> &CountHours(int Period, int FirstDay, int LastDay, std::map<std::string, int> &KeyList,
                                         const Time_Col &Layout, const std::map<int, double> &Rates,
                                         const TItemFilter &KindFilter, const TItemFilter &ItemFilter,
                                         const TPercentageSource &Percentages = nullptr) const;
  void CountPeriodHours(int FirstDay, int LastDay, int Period, int EndDay, TPeriodTotals &Totals) const;
  double KindSurchargeAmount(int FirstDay, int LastDay, const TItemFilter &Filter, double HourWage,
                             const std::map<int, double> &SubCodeFactors) const;
  std::map<int, int> AgencyList; // employee -> agency
  std::function<void(int Employee)> OnProgress;

  // The slot of a day number and back.
  static constexpr int SlotOfDay(int Day) { return Day + 1; }
  static constexpr int DayOfSlot(int Slot) { return Slot - 1; }

  // Writes the block data over the minutes From .. To of the slot, joining equal neighbours.
  void Put(int Slot, int From, int To, const TDagItem &Data);
  // The minute-by-minute picture of a day and back.
  static std::vector<TDagItem> Minutes(const TDag &Day);
  static TDag FromMinutes(const std::vector<TDagItem> &Minutes);

private:
  void Tell(const std::string &text) const;
  bool PeriodOpen(int Slot) const;
  int FunctionFor(int Project) const;
};
