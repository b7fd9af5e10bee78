#include "hours/DagData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "hours/HourPeriods.h"

namespace {

const char *const MsgOverlap =
    "Het door u ingevoerde tijdsblok heeft een overlap met de uren die ingevoerd\n\rzijn op gebouw %s, deze mogen "
    "niet overschreven worden.\n\r\n\rMet de functietoets F11 kunt u ingevoerde uren\n\rop andere "
    "gebouwen/werknemers zichtbaar maken";
const char *const MsgCalculated = "Periode is berekend. Er kunnen geen mutaties meer worden uitgevoerd ";
const char *const MsgNoFunction =
    "Er is geen functie toegekend aan de werknemer\r\ner kan dus nog geen invoer plaats vinden";
const char *const MsgWorkType =
    "Er wordt een blok uren ingevoerd met een niet bij het contract horend werksoort (%s). Neem contact op met "
    "Quorvanel.";

std::string Subst(const std::string &pattern, const std::string &value) {
  std::string s = pattern;
  const auto at = s.find("%s");
  if (at != std::string::npos) s.replace(at, 2, value);
  return s;
}

std::string Pad(const std::string &text, int width, char fill = '0') {
  if (width <= 0) return text;
  if (static_cast<int>(text.size()) >= width) return text.substr(0, width);
  return std::string(width - text.size(), fill) + text;
}

std::string Num(long long v, int width) { return Pad(std::to_string(v), width); }

bool Counts(const TDagItem &it) { return it.Code != 0 && it.Code != 55555; }

} // namespace

// ---------------------------------------------------------------- codes

int HourCodeKind(int Code) {
  if (Code == 100) return 1;
  if (Code == 101) return 10;
  if (Code == 102) return 11;
  if (Code >= 200 && Code <= 299) return 2;
  if (Code >= 300 && Code <= 399) return 3;
  if (Code == 400 || (Code >= 403 && Code <= 499)) return 4;
  if (Code == 401) return 13;
  if (Code == 402) return 14;
  if (Code >= 500 && Code <= 599) return 5;
  if (Code >= 600 && Code <= 699) return 6;
  if (Code >= 700 && Code <= 799) return 7;
  if (Code >= 800 && Code <= 899) return 8;
  if (Code >= 900 && Code <= 999) return 9;
  if (Code == 1000) return 12;
  return 0;
}

int CodeOfHourKind(int Kind, int OvertimePercentageId) {
  switch (Kind) {
  case 1: return 100;
  case 10: return 101;
  case 11: return 102;
  case 2: return 200 + std::clamp(OvertimePercentageId, 0, 99);
  case 12: return 1000;
  case 13: return 401;
  case 14: return 402;
  default: return Kind >= 3 && Kind <= 9 ? Kind * 100 : 0;
  }
}

double MinutesToHoursMinutes(int Minutes) { return Minutes / 60 + (Minutes % 60) / 100.0; }

bool PointInRect(int X, int Y, int Left, int Top, int Right, int Bottom) {
  return X >= Left && X <= Right && Y >= Top && Y <= Bottom;
}

Time_Col::Time_Col() {
  for (int i = 0; i < 14; ++i) Dimension[i] = Width[i] = -1;
}

void Time_Col::ApplyWidths(const int WidthsByDimension[14]) {
  Used = 0;
  for (int i = 0; i < 14; ++i)
    if (Dimension[i] != -1 && Dimension[i] >= 0 && Dimension[i] < 14) {
      Width[i] = WidthsByDimension[Dimension[i]];
      ++Used;
    }
}

// ---------------------------------------------------------------- the store

dagdata::dagdata(int employee) : Employee(employee) { InitEmpty(); }

void dagdata::InitEmpty() {
  Days.assign(SlotCount, TDag{TDagItem{}});
  WindowStart = 360;
  CycleLength = 0;
}

void dagdata::InitCycle() {
  InitEmpty();
  CycleLength = 7;
}

bool dagdata::IsConsistent() const {
  if (static_cast<int>(Days.size()) != SlotCount) return false;
  for (const TDag &d : Days) {
    int sum = 0;
    for (const TDagItem &s : d) {
      if (s.Minutes < 1 || s.Minutes > MinutesPerDay) return false;
      sum += s.Minutes;
    }
    if (sum != MinutesPerDay) return false;
  }
  return true;
}

void dagdata::Tell(const std::string &text) const {
  if (OnMessage)
    OnMessage(text);
  else
    tl::db::Tell(tl::db::Tr("Uren"), text, 2);
}

bool dagdata::PeriodOpen(int Slot) const {
  if (FixedCycle || TempAgencyEditMode) return true;
  return !DayInCalculatedPeriod(DayOfSlot(Slot));
}

int dagdata::FunctionFor(int Project) const {
  auto it = ProjectFunctions.find(Project);
  if (it != ProjectFunctions.end() && it->second > 0) return it->second;
  return EmployeeFunctions.empty() ? 0 : EmployeeFunctions.front();
}

std::vector<TDagItem> dagdata::Minutes(const TDag &Day) {
  std::vector<TDagItem> m;
  m.reserve(MinutesPerDay);
  for (const TDagItem &s : Day)
    for (int i = 0; i < s.Minutes && static_cast<int>(m.size()) < MinutesPerDay; ++i) m.push_back(s);
  while (static_cast<int>(m.size()) < MinutesPerDay) m.push_back(TDagItem{});
  for (auto &x : m) x.Minutes = 1;
  return m;
}

TDag dagdata::FromMinutes(const std::vector<TDagItem> &m) {
  TDag d;
  for (const TDagItem &x : m) {
    if (!d.empty() && d.back().SameData(x))
      ++d.back().Minutes;
    else {
      TDagItem s = x;
      s.Minutes = 1;
      d.push_back(s);
    }
  }
  if (d.empty()) d.push_back(TDagItem{});
  return d;
}

void dagdata::Put(int Slot, int From, int To, const TDagItem &Data) {
  if (!ValidSlot(Slot)) return;
  From = std::clamp(From, 0, MinutesPerDay);
  To = std::clamp(To, 0, MinutesPerDay);
  if (To <= From) return;
  TDagItem item = Data.IsFree() ? TDagItem{} : Data;
  TDag out;
  auto append = [&out](const TDagItem &s, int minutes) {
    if (minutes <= 0) return;
    if (!out.empty() && out.back().SameData(s)) {
      out.back().Minutes += minutes;
      return;
    }
    TDagItem t = s;
    t.Minutes = minutes;
    out.push_back(t);
  };
  int at = 0;
  bool placed = false;
  for (const TDagItem &s : Days[Slot]) {
    const int a = at, b = at + s.Minutes;
    at = b;
    append(s, std::min(b, From) - a);
    if (!placed && b > From) {
      append(item, To - From);
      placed = true;
    }
    append(s, b - std::max(a, To));
  }
  if (!placed) append(item, To - From);
  Days[Slot] = out;
}

int dagdata::SegmentAt(int Slot, int Minute, int &Start, int &End) const {
  Start = End = 0;
  if (!ValidSlot(Slot) || Minute < 0 || Minute >= MinutesPerDay) return -1;
  int at = 0;
  for (int i = 0; i < static_cast<int>(Days[Slot].size()); ++i) {
    const int len = Days[Slot][i].Minutes;
    if (Minute >= at && Minute < at + len) {
      Start = at;
      End = at + len;
      return i;
    }
    at += len;
  }
  return -1;
}

int dagdata::SegmentIndexAt(int Slot, int Minute) const {
  int s, e;
  return SegmentAt(Slot, Minute, s, e);
}

bool dagdata::CheckWorkType(int Contract, int WorkType, bool Warn) {
  if (!ContractCheck || Contract <= 0) return true;
  bool known = false;
  for (const auto &p : ContractWorkTypes)
    if (p.first == Contract) {
      known = true;
      if (p.second == WorkType) return true;
    }
  if (!known) return true;
  if (Warn) Tell(Subst(tl::db::Tr(MsgWorkType), std::to_string(WorkType)));
  return false;
}

bool dagdata::AddHours(int Slot, int From, int To, int Project, int WorkType, int Code, int Contract, int WorkOrder,
                       int Function, int SurchargeMode) {
  if (!ValidSlot(Slot)) return false;
  To = std::min(To, MinutesPerDay);
  From = std::max(From, 0);
  if (To <= From) return false;
  if (!PeriodOpen(Slot)) {
    Tell(tl::db::Tr(MsgCalculated));
    return false;
  }
  // Hours on another building are that building's: a new block may not overwrite them.
  int at = 0;
  for (const TDagItem &s : Days[Slot]) {
    const int a = at, b = at + s.Minutes;
    at = b;
    if (b <= From || a >= To || s.IsFree()) continue;
    if (s.Building != Project && s.Building > 0) {
      Tell(Subst(tl::db::Tr(MsgOverlap), std::to_string(s.Building)));
      return false;
    }
  }
  if (!CheckWorkType(Contract, WorkType, true)) return false;
  TDagItem item;
  item.Building = Project;
  item.WorkType = WorkType;
  item.Code = Code;
  item.WorkOrder = WorkOrder;
  item.Function = Function;
  item.Contract = Contract;
  item.Percentage = SurchargeMode == 2 ? 25 : 0;
  Put(Slot, From, To, item);
  return true;
}

bool dagdata::AddBlock(int Slot, int From, int To, int Project, int WorkType, int HourKind, int Contract,
                       int WorkOrder, int OvertimeMode, int SurchargeMode, int OvertimePercentageId) {
  if (!ValidSlot(Slot)) return false;
  int function = FunctionFor(Project);
  if (function <= 0) {
    if (FunctionCheck) {
      Tell(tl::db::Tr(MsgNoFunction));
      return false;
    }
    function = 0;
  }
  To = std::min(To, MinutesPerDay);
  const int code = CodeOfHourKind(HourKind, OvertimePercentageId);
  const bool split = HourKind == 3 || HourKind == 7 ||
                     (SplitLeaveSurcharges && OvertimeMode != 0 && HourKind >= 4 && HourKind <= 6);
  if (!split || SurchargeBlocks.empty())
    return AddHours(Slot, From, To, Project, WorkType, code, Contract, WorkOrder, function, SurchargeMode);
  // The labour agreement's blocks of the weekday cut the stretch; each piece gets its sub-code.
  const int dow = FixedCycle ? ((DayOfSlot(Slot) - 1) % 7) + 1 : DayOfTheWeek(DayNumberToDate(DayOfSlot(Slot)));
  std::vector<int> cuts{From, To};
  for (const TSurchargeBlock &b : SurchargeBlocks)
    if (b.DayOfWeek == dow)
      for (int c : {b.From, b.To})
        if (c > From && c < To) cuts.push_back(c);
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  // Refuse the whole stretch before storing any piece of it.
  {
    dagdata trial(*this);
    trial.OnMessage = [](const std::string &) {};
    if (!trial.AddHours(Slot, From, To, Project, WorkType, code, Contract, WorkOrder, function, SurchargeMode))
      return AddHours(Slot, From, To, Project, WorkType, code, Contract, WorkOrder, function, SurchargeMode);
  }
  bool stored = false;
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    int sub = 0;
    for (const TSurchargeBlock &b : SurchargeBlocks)
      if (b.DayOfWeek == dow && cuts[i] >= b.From && cuts[i] < b.To) sub = b.SubCode;
    stored |= AddHours(Slot, cuts[i], cuts[i + 1], Project, WorkType, (code / 100) * 100 + sub, Contract, WorkOrder,
                       function, SurchargeMode);
  }
  return stored;
}

bool dagdata::ChangeBlockAt(int Slot, int Minute, int WorkType, int Contract, int WorkOrder, int KindOrCode,
                            int OvertimeMode, bool ByCode, int SurchargeMode, int OvertimePercentageId) {
  int start, end;
  const int i = SegmentAt(Slot, Minute, start, end);
  if (i < 0 || Days[Slot][i].IsFree()) return false;
  if (!PeriodOpen(Slot)) {
    Tell(tl::db::Tr(MsgCalculated));
    return false;
  }
  TDagItem old = Days[Slot][i];
  if (!ByCode && (KindOrCode == 3 || KindOrCode == 7) && !SurchargeBlocks.empty()) {
    Put(Slot, start, end, TDagItem{});
    if (AddBlock(Slot, start, end, old.Building, WorkType, KindOrCode, Contract, WorkOrder, OvertimeMode,
                 SurchargeMode, OvertimePercentageId))
      return true;
    Put(Slot, start, end, old);
    return false;
  }
  TDagItem item = old;
  item.WorkType = WorkType;
  item.Contract = Contract;
  item.WorkOrder = WorkOrder;
  item.Code = ByCode ? KindOrCode : CodeOfHourKind(KindOrCode, OvertimePercentageId);
  item.Percentage = SurchargeMode == 2 ? 25 : 0;
  Put(Slot, start, end, item);
  return true;
}

bool dagdata::ClearBlock(int Slot, int Minute, int Project, bool OnlyThisProject) {
  int start, end;
  const int i = SegmentAt(Slot, Minute, start, end);
  if (i < 0 || Days[Slot][i].IsFree()) return false;
  if (!PeriodOpen(Slot)) {
    Tell(tl::db::Tr(MsgCalculated));
    return false;
  }
  if (OnlyThisProject && Days[Slot][i].Building != Project) return false;
  Put(Slot, start, end, TDagItem{});
  return true;
}

void dagdata::ClearDays(int First, int Last) {
  if (Last > 401) Last = SlotCount - 1;
  First = std::max(First, 0);
  std::vector<TDag> fresh(Days);
  for (int s = First; s <= Last && s < SlotCount; ++s) fresh[s] = TDag{TDagItem{}};
  Days.swap(fresh);
}

void dagdata::CollectItemsInRange(std::vector<SelDagItem> &Target, int FromSlot, int ToSlot, int FromMinute,
                                  int ToMinute, int LineKey) const {
  if (FromSlot > ToSlot) std::swap(FromSlot, ToSlot);
  if (FromMinute > ToMinute) std::swap(FromMinute, ToMinute);
  for (int s = std::max(0, FromSlot); s <= ToSlot && s < SlotCount; ++s) {
    int at = 0;
    for (int i = 0; i < static_cast<int>(Days[s].size()); ++i) {
      const TDagItem &it = Days[s][i];
      if (!it.IsFree() && at >= FromMinute && at + it.Minutes <= ToMinute &&
          (LineKey == 0 || it.Building == LineKey)) {
        SelDagItem sel;
        sel.Key = i;
        sel.LineKey = LineKey ? LineKey : it.Building;
        sel.Slot = s;
        sel.Start = at;
        sel.Block = it;
        Target.push_back(sel);
      }
      at += it.Minutes;
    }
  }
}

void dagdata::CollectProjects(int Mode, int FromSlot, int ToSlot) {
  (void)Mode;
  if (FromSlot <= 0 && ToSlot <= 0) {
    FromSlot = 0;
    ToSlot = SlotCount - 1;
  }
  ProjectList.clear();
  for (int s = std::max(0, FromSlot); s <= ToSlot && s < SlotCount; ++s)
    for (const TDagItem &it : Days[s])
      if (Counts(it) && it.Building > 0 && std::find(ProjectList.begin(), ProjectList.end(), it.Building) ==
                                               ProjectList.end())
        ProjectList.push_back(it.Building);
}

bool dagdata::LoadProjectList(int Project) {
  if (Project <= 0 || std::find(ProjectList.begin(), ProjectList.end(), Project) != ProjectList.end()) return false;
  ProjectList.push_back(Project);
  return true;
}

bool dagdata::RemoveProject(int Project) {
  auto it = std::find(ProjectList.begin(), ProjectList.end(), Project);
  if (it == ProjectList.end()) return false;
  ProjectList.erase(it);
  return true;
}

void dagdata::DeleteProjectEntries(int Project) { DeleteProjectEntriesInRange(-1, SlotCount, Project); }

void dagdata::DeleteProjectEntriesInRange(int FromDay, int ToDay, int Project) {
  for (int d = FromDay; d < ToDay; ++d) {
    const int s = SlotOfDay(d);
    if (!ValidSlot(s)) continue;
    std::vector<TDagItem> m = Minutes(Days[s]);
    bool changed = false;
    for (auto &x : m)
      if (!x.IsFree() && x.Building == Project) {
        x = TDagItem{};
        x.Minutes = 1;
        changed = true;
      }
    if (changed) Days[s] = FromMinutes(m);
  }
}

int dagdata::EarliestStart(int FromSlot, int ToSlot) const {
  int best = MinutesPerDay;
  for (int s = std::max(0, FromSlot); s <= ToSlot && s < SlotCount; ++s) {
    int at = 0;
    for (const TDagItem &it : Days[s]) {
      if (Counts(it)) {
        best = std::min(best, at);
        break;
      }
      at += it.Minutes;
    }
  }
  return best;
}

bool dagdata::FirstBlockOfProject(int Slot, int Project, int &Start, int &End) const {
  if (!ValidSlot(Slot)) return false;
  int at = 0;
  for (const TDagItem &it : Days[Slot]) {
    if (!it.IsFree() && it.Building == Project) {
      Start = at;
      End = at + it.Minutes;
      return true;
    }
    at += it.Minutes;
  }
  return false;
}

bool dagdata::NextBlockOfProject(int &Slot, int &Start, int &End, int &Project) const {
  // After the block at Start: the next block of the project that day, then the next project
  // with blocks that day, then the next day.
  for (int s = Slot; s < SlotCount; ++s) {
    int at = 0;
    std::vector<std::pair<int, int>> blocks; // (building, start)
    for (const TDagItem &it : Days[s]) {
      if (Counts(it) && it.Building > 0) blocks.push_back({it.Building, at});
      at += it.Minutes;
    }
    std::stable_sort(blocks.begin(), blocks.end());
    for (const auto &[b, st] : blocks) {
      if (s == Slot && (b < Project || (b == Project && st <= Start))) continue;
      int a, e;
      SegmentAt(s, st, a, e);
      Slot = s;
      Start = a;
      End = e;
      Project = b;
      return true;
    }
  }
  return false;
}

bool dagdata::RepairDays() {
  bool repaired = false;
  for (TDag &d : Days) {
    int sum = 0;
    bool bad = false;
    for (const TDagItem &s : d) {
      sum += s.Minutes;
      if (s.Minutes < 1) bad = true;
    }
    if (sum == MinutesPerDay && !bad) continue;
    // Keep the valid blocks in order as long as they fit in the day; the rest is free time.
    TDag fixed;
    int at = 0;
    for (const TDagItem &s : d) {
      if (s.Minutes < 1 || s.Minutes > 1439) continue;
      if (at + s.Minutes > MinutesPerDay) break;
      if (!s.IsFree() && s.Building <= 0) {
        TDagItem f;
        f.Minutes = s.Minutes;
        fixed.push_back(f);
      } else
        fixed.push_back(s);
      at += s.Minutes;
    }
    if (at < MinutesPerDay) {
      TDagItem f;
      f.Minutes = MinutesPerDay - at;
      fixed.push_back(f);
    }
    d = FromMinutes(Minutes(fixed));
    repaired = true;
  }
  return repaired;
}

bool dagdata::ShrinkBlock(const SelDagItem &Item, int Minutes_) {
  int start, end;
  const int i = SegmentAt(Item.Slot, Item.Start, start, end);
  if (i < 0 || start != Item.Start || Days[Item.Slot][i].IsFree() || Minutes_ <= 0) return false;
  if (!PeriodOpen(Item.Slot)) {
    Tell(tl::db::Tr(MsgCalculated));
    return false;
  }
  if (end - start <= Minutes_) return false; // a block keeps at least one minute
  Put(Item.Slot, end - Minutes_, end, TDagItem{});
  return true;
}

bool dagdata::ExtendBlock(const SelDagItem &Item, int Minutes_) {
  int start, end;
  const int i = SegmentAt(Item.Slot, Item.Start, start, end);
  if (i < 0 || start != Item.Start || Days[Item.Slot][i].IsFree() || Minutes_ <= 0) return false;
  if (!PeriodOpen(Item.Slot)) {
    Tell(tl::db::Tr(MsgCalculated));
    return false;
  }
  // Only the free time that follows is taken: never past midnight, never over another block.
  int free = 0;
  if (i + 1 < static_cast<int>(Days[Item.Slot].size()) && Days[Item.Slot][i + 1].IsFree())
    free = Days[Item.Slot][i + 1].Minutes;
  const int grow = std::min(Minutes_, free);
  if (grow <= 0) return false;
  TDagItem data = Days[Item.Slot][i];
  Put(Item.Slot, end, end + grow, data);
  return true;
}

bool dagdata::MoveBlock(const SelDagItem &Item, int ToSlot, int ToStart) {
  int start, end;
  const int i = SegmentAt(Item.Slot, Item.Start, start, end);
  if (i < 0 || Days[Item.Slot][i].IsFree() || !ValidSlot(ToSlot)) return false;
  const TDagItem data = Days[Item.Slot][i];
  const int len = end - start;
  ToStart = std::clamp(ToStart, 0, MinutesPerDay - len);
  if (!PeriodOpen(Item.Slot)) {
    Tell(tl::db::Tr(MsgCalculated));
    return false;
  }
  const TDag keep = Days[Item.Slot];
  Put(Item.Slot, start, end, TDagItem{});
  if (AddHours(ToSlot, ToStart, ToStart + len, data.Building, data.WorkType, data.Code, data.Contract,
               data.WorkOrder, data.Function, data.Percentage == 25 ? 2 : 1))
    return true;
  Days[Item.Slot] = keep;
  return false;
}

// ---------------------------------------------------------------- counting

namespace {
bool OnLines(const TDagItem &it, const std::vector<int> &Lines) {
  return Lines.empty() || std::find(Lines.begin(), Lines.end(), it.Building) != Lines.end();
}
// The filter index (worked, holiday, sick, special leave, overtime, saving, surcharge, surcharge
// over overtime, unpaid, extra, travel) of an hour kind; -1 for none.
int FilterOfKind(int kind) {
  switch (kind) {
  case 1: return 0;
  case 6: return 1;
  case 5: return 2;
  case 4: return 3;
  case 2: return 4;
  case 9: return 5;
  case 3: return 6;
  case 7: return 7;
  case 13:
  case 14: return 8;
  case 10: return 9;
  case 11: return 10;
  default: return -1;
  }
}
} // namespace

int dagdata::MinutesOfKind(int Kind, int FromSlot, int ToSlot, const std::vector<int> &Lines) const {
  int sum = 0;
  for (int s = std::max(0, FromSlot); s <= ToSlot && s < SlotCount; ++s)
    for (const TDagItem &it : Days[s])
      if (Counts(it) && OnLines(it, Lines) && HourCodeKind(EffectiveCode(it.Code)) == Kind) sum += it.Minutes;
  return sum;
}

int dagdata::DayTotal(int FromSlot, int ToSlot, const std::vector<int> &Lines) const {
  int sum = 0;
  for (int s = std::max(0, FromSlot); s <= ToSlot && s < SlotCount; ++s)
    for (const TDagItem &it : Days[s])
      if (Counts(it) && OnLines(it, Lines)) sum += it.Minutes;
  return sum;
}

int dagdata::DayTotalFiltered(int FromSlot, int ToSlot, const bool Filters[11], const std::vector<int> &Lines) const {
  int sum = 0;
  for (int s = std::max(0, FromSlot); s <= ToSlot && s < SlotCount; ++s)
    for (const TDagItem &it : Days[s]) {
      if (!Counts(it) || !OnLines(it, Lines)) continue;
      const int f = FilterOfKind(HourCodeKind(EffectiveCode(it.Code)));
      if (f >= 0 && Filters[f]) sum += it.Minutes;
    }
  return sum;
}

int dagdata::MinutesOfKindOnBuilding(int Kind, int FromDay, int ToDay, int Building) const {
  int sum = 0;
  for (int d = FromDay; d < ToDay; ++d) {
    const int s = SlotOfDay(d);
    if (!ValidSlot(s)) continue;
    for (const TDagItem &it : Days[s])
      if (Counts(it) && it.Building == Building && (Kind == 0 || HourCodeKind(EffectiveCode(it.Code)) == Kind))
        sum += it.Minutes;
  }
  return sum;
}

int dagdata::MinutesOfKindRange(int FromDay, int ToDay, int KindLow, int KindHigh) const {
  int sum = 0;
  for (int d = FromDay; d <= ToDay; ++d) {
    const int s = SlotOfDay(d);
    if (!ValidSlot(s)) continue;
    for (const TDagItem &it : Days[s]) {
      if (!Counts(it)) continue;
      const int k = HourCodeKind(EffectiveCode(it.Code));
      if (k >= KindLow && k <= KindHigh) sum += it.Minutes;
    }
  }
  return sum;
}

std::vector<int> dagdata::ProjectsWithItems(int Selector, int Value, int FirstDay, int EndDay, int Building,
                                            bool OnBuilding, bool PerProject) const {
  std::vector<int> keys;
  for (int d = FirstDay; d < EndDay; ++d) {
    const int s = SlotOfDay(d);
    if (!ValidSlot(s)) continue;
    for (const TDagItem &it : Days[s]) {
      if (!Counts(it) || it.Building <= 0) continue;
      if (OnBuilding && it.Building != Building) continue;
      bool match = false;
      switch (Selector) {
      case 1: match = Value <= 0 || it.Building == Value; break;
      case 2: match = it.WorkOrder == Value; break;
      case 3: match = it.WorkType == Value; break;
      case 4: match = EffectiveCode(it.Code) / 100 == Value; break;
      default: break;
      }
      if (!match) continue;
      const int key = PerProject ? it.Building : Employee;
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
  }
  return keys;
}

std::map<std::string, int> &dagdata::CountHours(int Period, int FirstDay, int LastDay,
                                                std::map<std::string, int> &KeyList, const Time_Col &Layout,
                                                const std::map<int, double> &Rates, const TItemFilter &KindFilter,
                                                const TItemFilter &ItemFilter,
                                                const TPercentageSource &Percentages) const {
  if (OnProgress) OnProgress(Employee);
  for (int d = FirstDay; d <= LastDay; ++d) {
    const int s = SlotOfDay(d);
    if (!ValidSlot(s)) continue;
    int at = 0;
    for (const TDagItem &it : Days[s]) {
      const int start = at;
      at += it.Minutes;
      if (!Counts(it) || it.Building <= 0) continue;
      if (KindFilter && !KindFilter(s, it)) continue;
      if (ItemFilter && !ItemFilter(s, it)) continue;
      std::string key;
      for (int p = 0; p < 14; ++p) {
        const int dim = Layout.Dimension[p], w = Layout.Width[p];
        if (dim < 0) continue;
        const int code = EffectiveCode(it.Code);
        switch (dim) {
        case 0: key += Num(Employee, w); break;
        case 1: key += Num(it.Building, w); break;
        case 2: key += Num(it.WorkOrder, w); break;
        case 3: {
          const std::string extra = Num(it.Percentage, 3);
          if (!Percentages) {
            key += Num(code, w) + extra;
            break;
          }
          const int cls = code / 100, sub = code % 100;
          const auto pct = [&](int n) { return Num(Percentages(n), 3); };
          switch (cls) {
          case 1: key += std::string("1") + (code == 102 ? "1" : "0") + "100" + "000"; break;
          case 2: key += "20" + pct(sub) + "000"; break;
          case 3: key += "30" + pct(sub) + "000"; break;
          case 4:
            key += (code == 401 ? std::string("40001") : code == 402 ? std::string("40002")
                                                   : code == 400 ? std::string("40100") : "40" + pct(sub)) + extra;
            break;
          case 5:
          case 6: key += std::to_string(cls) + "0" + (sub == 0 ? std::string("100") : pct(sub)) + extra; break;
          case 7: key += "70" + pct(sub) + "025"; break;
          default: key += Num(code, 5) + extra; break;
          }
          break;
        }
        case 4: key += Num(it.WorkType, w); break;
        case 5: key += Num(it.Function, w); break;
        case 6: key += Num(it.Minutes, 4); break;
        case 7: key += Num(Period, 3); break;
        case 8: key += Num(static_cast<long long>(DayNumberToDate(d)), 5); break;
        case 9: key += Num(start * 60LL, 5) + Num((start + it.Minutes) * 60LL, 5); break;
        case 10: key += Num(WeekOfDay(d), 3); break;
        case 11: key += Num(d, 3); break;
        case 12: {
          double amount = 0;
          auto r = Rates.find(it.Function);
          if (r != Rates.end())
            amount = r->second;
          else if (!Rates.empty())
            amount = Rates.begin()->second;
          char buf[32];
          std::snprintf(buf, sizeof buf, "%6.2f", amount);
          key += Pad(buf, 6, ' ');
          break;
        }
        case 13: {
          auto a = AgencyList.find(Employee);
          key += a == AgencyList.end() ? std::string("0000") : Num(a->second, 4);
          break;
        }
        default: break;
        }
      }
      KeyList[key] += it.Minutes;
    }
  }
  return KeyList;
}

void dagdata::CountPeriodHours(int FirstDay, int LastDay, int Period, int EndDay, TPeriodTotals &Totals) const {
  (void)Period;
  int minutes[18] = {};
  const int stop = std::max(LastDay, EndDay);
  for (int d = 0; d <= stop; ++d) {
    const int s = SlotOfDay(d);
    if (!ValidSlot(s)) continue;
    for (const TDagItem &it : Days[s]) {
      if (!Counts(it)) continue;
      if (d < FirstDay) {
        Totals.HoursBeforeFirstDay = true;
        continue;
      }
      if (d > LastDay) {
        if (AfterServiceCheck) Totals.HoursAfterLastDay = true;
        continue;
      }
      const int k = HourCodeKind(EffectiveCode(it.Code));
      minutes[std::clamp(k, 0, 17)] += it.Minutes;
    }
  }
  for (int i = 0; i < 18; ++i) Totals.Hours[i] = std::round(minutes[i] / 60.0 * 100) / 100;
}

double dagdata::KindSurchargeAmount(int FirstDay, int LastDay, const TItemFilter &Filter, double HourWage,
                                    const std::map<int, double> &SubCodeFactors) const {
  double sum = 0;
  for (int d = FirstDay; d <= LastDay; ++d) {
    const int s = SlotOfDay(d);
    if (!ValidSlot(s)) continue;
    for (const TDagItem &it : Days[s]) {
      if (!Counts(it)) continue;
      const int code = EffectiveCode(it.Code);
      if (code / 100 != 6 || code % 100 == 0) continue;
      if (Filter && !Filter(s, it)) continue;
      auto f = SubCodeFactors.find(code % 100);
      const double factor = f == SubCodeFactors.end() ? 1.0 : f->second;
      sum += (factor - 1) * it.Minutes / 60.0 * HourWage;
    }
  }
  return std::round(sum * 100) / 100;
}
