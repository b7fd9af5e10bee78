#pragma once
// TTerugkeerList: the working list of return items that staffing, rosters, standard tasks,
// contracts and imports use. Each item is a plain record (TTerugkeerItem); the list loads the
// items of one owner (or of a parent item) from TBL_RETURN_ITEM, stores them back (inserting rows
// as needed) in one transaction, deletes items with their children, derives hours a week and a
// month, and expands items into plan days.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "planning/un_ReturnItem.h"
#include "planning/un_ReturnTypes.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"

class TDataSet;
class TfrmBaseTerugkeerPatroon;

struct TBeschikbaarheidsType {
  int ID = -1;
  std::string Description;
  uint8_t Kind = 0;
};

struct TTerugkeerItem {
  int ID = -1;
  int RelatieID = -1;
  int KindID = -1;
  int WorkType = -1; // not stored: the hour row's UH_WERKSOORT
  int Employee = -1; // not stored: the hour row's UH_WNM
  bool HeleDag = true;
  std::optional<TDateTime> DatumVan, DatumTot, TijdVan, TijdTot;
  TBeschikbaarheidsType Beschikbaarheid;
  uint8_t TerugkeerTermijn = 0;
  int TerugkeerStopNaAantal = -1;
  uint8_t TerugkeerPeriode = 1;
  int ElkeNDagen = -1;
  uint8_t DagType = 1;
  int ElkeNWeken = -1;
  TWeekDays WelkeDagen = 0;
  TNDayDays NDagen = 0;
  uint8_t MaandType = 0;
  int DagInMaand = -1;
  int ElkeNMaanden = -1;
  uint8_t HoeveelsteDag = 0;
  uint8_t MaandTerugkeerDag = 1;
  uint8_t JaarType = 0;  // RI_YEAR_KIND
  int JaarAantal = -1;   // RI_YEAR_AMOUNT
  int Functie = 10;
  int Typewerk = 1;
  int Percentage = 100;
  std::string Remark;
  double Uren = 0;
  int Parent = 0;
  int LabourContract = -1;
  int RplHourType = -1;
  int RplParent = -1;
  int RplContracttype = -1;
  double HoursMonthly = 0;
  double HoursaWeek = 0;
  bool Season = false;
  std::optional<TDateTime> StartSeason, EndSeason;
  bool DateChanged = false;
  int StartWeek = 1;
};

// A plan day: ISO week-year, ISO week, day of the week (0 Monday .. 6 Sunday), cycle day index.
struct TQVPlanDay {
  int Year = 0;
  uint8_t Week = 0;
  uint8_t Day = 0;
  uint8_t NDay = 0;
  int Date = 0; // the day number itself, for callers that need the date
};
using TQVPlanItems = std::vector<TQVPlanDay>;

class TTerugkeerList {
public:
  TTerugkeerList();
  virtual ~TTerugkeerList();

  void Clear();
  static TTerugkeerItem NewItem();
  int Add(const TTerugkeerItem &item);
  int Count() const { return static_cast<int>(FItems.size()); }
  TTerugkeerItem &GetItem(int index) { return FItems.at(index); }
  void Put(int index, const TTerugkeerItem &item) { FItems.at(index) = item; }
  int IndexOfID(int id) const;

  // Loading (each first empties the list).
  void Load();
  int LoadFor(int resource, int kind);
  int LoadChildren(int parent, int kind);
  int LoadFromDataSet(TDataSet *dataSet);
  static std::string SelectFields(const std::string &prefix);

  // Storing: every record in one transaction; a failure rolls all back and raises.
  void SaveItems();
  bool RowExists(int id);
  void InsertRow(int &id);
  void UpdateRow(const TTerugkeerItem &item);
  void Remove(int index);
  // The item and its direct children.
  void DeleteItem(int id);
  const std::set<int> &InsertedIDs() const { return FInsertedIDs; }

  // The availability kind of a value of group "HLBSTP" (read once per process); ID -1 when unknown.
  static TBeschikbaarheidsType GetAvailabilityType(int id);
  static void CalculateHours(TTerugkeerItem &item);
  double TotalWeekHours() const;
  double TotalHoursNoWeekly() const;

  // The recurrence pattern editor: a record from its values (a new one when index is -1; returns
  // the record's index), and a record into it.
  int StoreFromEditor(TfrmBaseTerugkeerPatroon *Editor, int Index);
  void ShowInEditor(int Index, TfrmBaseTerugkeerPatroon *Editor);

  // Expansion.
  static std::unique_ptr<TReturnItem> ToReturnItem(const TTerugkeerItem &item);
  static void ExpandItem(const TTerugkeerItem &item, TDateTime from, TDateTime until, TQVPlanItems &planDays);
  // The plan days between two dates for the staffing window, Day counted 0 Sunday .. 6 Saturday.
  static void ExpandWeeks(const TTerugkeerItem &item, TQVPlanItems &planDays, TDateTime from, TDateTime until);

  int CurrentResource() const { return FResource; }
  int CurrentKind() const { return FKind; }
  std::string EditorText;
  std::function<void(TTerugkeerItem &)> OnItemFromEditor;
  std::function<void(TTerugkeerItem &)> OnItemToEditor;

private:
  std::vector<TTerugkeerItem> FItems;
  std::set<int> FInsertedIDs;
  int FResource = -1;
  int FKind = -1;
  int OpenAndLoad(const std::string &sql, const std::vector<std::pair<std::string, int>> &params);
};
