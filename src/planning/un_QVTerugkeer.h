#pragma once
// The block recurrence engine, still used for availability tests in staffing and person planning:
// a TBL_RETURN_ITEM row read by column name into a TQVTerugkeerItem is expanded into time blocks
// (TTerugkeer), one a day, kept sorted by moment in a TQVTerugkeerlist. A list answers whether a
// moment lies in a block by binary search and gives the planned hours per day.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/DateUtils.h"

class TDataSet;

// A time of day as whole seconds 0..86399 and back.
double SecondsToTime(int seconds);
int TimeToSeconds(TDateTime time);

class TTerugkeer {
public:
  TTerugkeer(TDateTime day, TDateTime from, TDateTime until);
  int SourceId = 0;
  int Day = 0;
  int FromSecond = 0;  // included
  int UntilSecond = 0; // excluded
  int64_t SortKey = 0; // Day * 131072 + FromSecond
  int Color = 0, FontColor = 0, WorkType = 0, Kind = 0, ExportCode = 0, CloseType = 0, HourType = 0;
  // The length as a day fraction, and the moment the block ends.
  double Duration() const;
  TDateTime EndMoment() const;
  bool Contains(TDateTime moment) const;
};

class TQVTerugkeerlist {
public:
  TTerugkeer *AddBlock(TDateTime day, TDateTime from, TDateTime until);
  // Moves every block of other into this list and frees other.
  void MergeFrom(std::unique_ptr<TQVTerugkeerlist> other);
  bool FindAt(TDateTime moment, int &index) const;
  // Per day from first to last: hundredths of hours planned (rounded half to even).
  std::map<int, int> HoursPerDay(int firstDay, int lastDay) const;
  int Count() const { return static_cast<int>(FBlocks.size()); }
  TTerugkeer &Block(int index) { return *FBlocks.at(index); }

private:
  std::vector<std::unique_ptr<TTerugkeer>> FBlocks;
};

class TQVTerugkeerItem {
public:
  virtual ~TQVTerugkeerItem() = default;
  TDateTime DatumVan = 0, DatumTot = 0;
  bool HeleDag = false;
  TDateTime TijdVan = 0, TijdTot = 0;
  int AvailabilityId = 0;
  int ReturnPeriod = 1;
  int EveryNDays = -1;
  int DayKind = 1;
  int EveryNWeeks = 1;
  std::string WeekDays; // Sunday first
  int MonthKind = 0, DayOfMonth = -1, EveryNMonths = -1, DayTypeOfMonth = 0, ReturnDayOfMonth = 0;
  int ReturnTerm = 0;
  int StopAfter = -1;
  // The year whose last day ends an item without end date (the administration's year).
  int AdministrationYear = 0;

  virtual void Expand();
  virtual void LoadFromDataSet(TDataSet *dataSet);
  // A new list of the item's blocks (the caller owns it).
  std::unique_ptr<TQVTerugkeerlist> BuildBlocks();

private:
  TQVTerugkeerlist *FList = nullptr;
  TDateTime FEnd = 0;
  void Occurrence(int day);
  void ExpandDaily(int start);
  void ExpandWeekly(int start);
};
