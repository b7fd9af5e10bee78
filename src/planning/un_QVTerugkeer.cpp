#include "planning/un_QVTerugkeer.h"

#include <algorithm>
#include <cmath>

#include "core/objects/AlgUtils.h"
#include "platform/db/DB.h"

double SecondsToTime(int seconds) { return RoundDecimals(seconds / 86400.0, 6); }

int TimeToSeconds(TDateTime time) {
  double t = RoundDecimals(time, 6);
  return static_cast<int>(std::trunc((t - std::floor(t)) * 86400 + 1e-6));
}

TTerugkeer::TTerugkeer(TDateTime day, TDateTime from, TDateTime until)
    : Day(static_cast<int>(std::floor(day))), FromSecond(TimeToSeconds(from)), UntilSecond(TimeToSeconds(until)) {
  // An until of 0.999999 ends at the day's last second.
  if (until - std::floor(until) >= 0.9999 && UntilSecond < 86399)
    UntilSecond = 86399;
  SortKey = static_cast<int64_t>(Day) * 131072 + FromSecond;
}

double TTerugkeer::Duration() const { return (UntilSecond - FromSecond) / 86400.0; }
TDateTime TTerugkeer::EndMoment() const { return Day + SecondsToTime(UntilSecond); }

bool TTerugkeer::Contains(TDateTime moment) const {
  int day = static_cast<int>(std::floor(moment));
  int second = TimeToSeconds(moment);
  return day == Day && FromSecond <= second && second < UntilSecond;
}

TTerugkeer *TQVTerugkeerlist::AddBlock(TDateTime day, TDateTime from, TDateTime until) {
  auto block = std::make_unique<TTerugkeer>(day, from, until);
  auto at = std::upper_bound(FBlocks.begin(), FBlocks.end(), block->SortKey,
                             [](int64_t key, const std::unique_ptr<TTerugkeer> &b) { return key < b->SortKey; });
  return FBlocks.insert(at, std::move(block))->get();
}

void TQVTerugkeerlist::MergeFrom(std::unique_ptr<TQVTerugkeerlist> other) {
  if (!other)
    return;
  for (auto &b : other->FBlocks) {
    auto at = std::upper_bound(FBlocks.begin(), FBlocks.end(), b->SortKey,
                               [](int64_t key, const std::unique_ptr<TTerugkeer> &x) { return key < x->SortKey; });
    FBlocks.insert(at, std::move(b));
  }
}

bool TQVTerugkeerlist::FindAt(TDateTime moment, int &index) const {
  if (FBlocks.empty())
    return false;
  int64_t key = static_cast<int64_t>(std::floor(moment)) * 131072 + TimeToSeconds(moment);
  // The last block that begins at or before the moment is the only one that can hold it; the
  // blocks beside it are looked at too, for blocks that share their start.
  auto it = std::upper_bound(FBlocks.begin(), FBlocks.end(), key,
                             [](int64_t k, const std::unique_ptr<TTerugkeer> &b) { return k < b->SortKey; });
  int i = static_cast<int>(it - FBlocks.begin()) - 1;
  for (int candidate : {i, i - 1, i + 1})
    if (candidate >= 0 && candidate < Count() && FBlocks[candidate]->Contains(moment)) {
      index = candidate;
      return true;
    }
  index = std::max(i, 0);
  return false;
}

std::map<int, int> TQVTerugkeerlist::HoursPerDay(int firstDay, int lastDay) const {
  std::map<int, double> sums;
  for (int d = firstDay; d <= lastDay; ++d)
    sums[d] = 0;
  for (const auto &b : FBlocks)
    if (b->Day >= firstDay && b->Day <= lastDay)
      sums[b->Day] += b->Duration();
  std::map<int, int> result;
  for (const auto &[day, fraction] : sums)
    result[day] = static_cast<int>(std::nearbyint(fraction * 24 * 100)); // halves to even
  return result;
}

namespace {
int BlockInt(TDataSet *ds, const char *name, int otherwise) {
  TField *f = ds->FindField(name);
  return f && !f->IsNull() ? f->AsInteger() : otherwise;
}
TDateTime BlockDate(TDataSet *ds, const char *name) {
  TField *f = ds->FindField(name);
  return f && !f->IsNull() ? f->AsDateTime() : 0;
}
} // namespace

void TQVTerugkeerItem::LoadFromDataSet(TDataSet *ds) {
  DatumVan = BlockDate(ds, "RI_DATE_FROM");
  DatumTot = BlockDate(ds, "RI_DATE_UNTIL");
  TField *allDay = ds->FindField("RI_ALL_DAY");
  HeleDag = allDay && allDay->AsString() == "T";
  if (HeleDag) {
    TijdVan = 0;
    TijdTot = 0.999999;
  } else {
    TijdVan = BlockDate(ds, "RI_TIME_FROM");
    TijdTot = BlockDate(ds, "RI_TIME_UNTIL");
  }
  AvailabilityId = BlockInt(ds, "RI_AVAILABLE_ITEM_ID", 0);
  ReturnPeriod = BlockInt(ds, "RI_RETURN_PERIOD", 1);
  if (ReturnPeriod == 0) {
    EveryNDays = BlockInt(ds, "RI_EVERY_N_DAYS", -1);
    DayKind = BlockInt(ds, "RI_DAY_KIND", 1);
  } else if (ReturnPeriod == 1) {
    EveryNWeeks = BlockInt(ds, "RI_EVERY_N_WEEKS", 1);
    TField *w = ds->FindField("RI_WEEKDAYS");
    WeekDays = w && !w->IsNull() ? w->AsString() : std::string();
  } else if (ReturnPeriod == 2) {
    DayOfMonth = BlockInt(ds, "RI_DAY_OF_MONTH", -1);
    EveryNMonths = BlockInt(ds, "RI_EVERY_N_MONTHS", -1);
    DayTypeOfMonth = BlockInt(ds, "RI_DAY_TYPE_OF_MONTH", 0);
    ReturnDayOfMonth = BlockInt(ds, "RI_RETURNDAY_OF_MONTH", 0);
  }
  ReturnTerm = BlockInt(ds, "RI_RETURN_TERM", 0);
  StopAfter = ReturnTerm == 1 ? BlockInt(ds, "RI_STOPS_AFTER_N_TIMES", -1) : -1;
  if (ReturnTerm != 2 && DatumTot <= 0)
    DatumTot = 0;
}

void TQVTerugkeerItem::Expand() {
  for (int d = static_cast<int>(std::floor(DatumVan)); d <= static_cast<int>(std::floor(DatumTot)); ++d)
    FList->AddBlock(d, TijdVan, TijdTot);
}

// One occurrence on the day: the block of that day only (an all-day occurrence as well).
void TQVTerugkeerItem::Occurrence(int day) {
  DatumVan = day;
  DatumTot = day;
  Expand();
}

void TQVTerugkeerItem::ExpandDaily(int start) {
  int end = static_cast<int>(std::floor(FEnd));
  if (EveryNDays > 0 && DayKind == 0) {
    if (StopAfter > 0)
      for (int k = 0; k < StopAfter; ++k)
        Occurrence(start + k * EveryNDays);
    else
      for (int d = start; d <= end; d += EveryNDays)
        Occurrence(d);
    return;
  }
  int done = 0;
  for (int d = start; StopAfter > 0 ? done < StopAfter : d <= end; ++d)
    if (DayOfTheWeek(d) <= 5) {
      Occurrence(d);
      ++done;
    }
}

void TQVTerugkeerItem::ExpandWeekly(int start) {
  if (WeekDays.find('1') == std::string::npos)
    return;
  int end = static_cast<int>(std::floor(FEnd));
  int n = std::max(EveryNWeeks, 1);
  // Weeks run Sunday to Saturday; the week of the start is week 0.
  int base = start - DayOfWeek(start); // the Saturday before
  int done = 0;
  for (int e = DayOfWeek(start); StopAfter > 0 ? done < StopAfter : base + e <= end; ++e) {
    int day = base + e;
    int dow = DayOfWeek(day); // Sunday 1
    if (static_cast<int>(WeekDays.size()) >= dow && WeekDays[dow - 1] == '1' && (e / 7) % n == 0) {
      Occurrence(day);
      ++done;
    }
  }
}

std::unique_ptr<TQVTerugkeerlist> TQVTerugkeerItem::BuildBlocks() {
  auto list = std::make_unique<TQVTerugkeerlist>();
  FList = list.get();
  int start = static_cast<int>(std::floor(DatumVan));
  FEnd = DatumTot;
  if (FEnd < 1) {
    int year = AdministrationYear > 0 ? AdministrationYear : YearOf(Date());
    FEnd = EncodeDate(year, 12, 31);
  }
  TDateTime from = DatumVan, until = DatumTot;
  if (ReturnPeriod == 0)
    ExpandDaily(start);
  else if (ReturnPeriod == 1)
    ExpandWeekly(start);
  DatumVan = from;
  DatumTot = until;
  FList = nullptr;
  return list;
}
