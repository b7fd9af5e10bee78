#include "hours/unUrenGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/VirtualKeys.h"

TL_IMPLEMENT_CLASS(TUrenGrid, TCustomControl)

using tl::db::Tr;

namespace {
constexpr int GridZoomDivisors[4] = {1, 3, 5, 10};
// GridMidnight at the end of a day is stored just before it, so that the line keeps its own date.
constexpr double GridMidnight = 1.0 - 0.0001;

int GridDay(double v) { return static_cast<int>(std::floor(v + 1e-9)); }
double GridRound(int decimals, double v) {
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}
} // namespace

TUrenGrid::TUrenGrid(TComponent *AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 900, 400);
  StartDatum = EncodeDate(2008, 1, 1);
  EndDatum = StartDatum;
  Rows.resize(1);
  Resized();
}

TUrenGrid::~TUrenGrid() = default;

// ---------------------------------------------------------------- geometry

int TUrenGrid::ColWidth(int Col) const {
  if (Col == DateColumn) return 90;
  if (Col == ProjectColumn) return Viewmode == 2 && !ViewProjectEnPersoon ? 0 : 170;
  if (Col == PersonColumn) return Viewmode == 1 && !ViewProjectEnPersoon ? 0 : 170;
  if (Col == TotalColumn) return 60;
  int rest = Width();
  for (int c : {DateColumn, ProjectColumn, PersonColumn, TotalColumn}) rest -= ColWidth(c);
  return std::max(100, rest);
}

int TUrenGrid::ColumnLeft(int Column) const {
  int x = 0;
  for (int c = 0; c < Column; ++c) x += ColWidth(c);
  return x;
}

void TUrenGrid::Resized() {
  TCustomControl::Resized();
  BaseMinutesPerPixel = static_cast<double>(MinutesPerDay) / ColWidth(TimeColumn);
  MinutesPerPixel = MinMinutesPerPixel + (BaseMinutesPerPixel - MinMinutesPerPixel) / GridZoomDivisors[ZoomLevel - 1];
}

int TUrenGrid::MinuteAtX(int Column, int X) const {
  return static_cast<int>(std::trunc((X - ColumnLeft(Column)) * MinutesPerPixel)) + FirstMinute;
}

int TUrenGrid::XOfMinute(int Column, int Minute) const {
  return static_cast<int>(std::trunc(std::round((Minute - FirstMinute) / MinutesPerPixel))) + ColumnLeft(Column);
}

int TUrenGrid::MinuteAtRightEdge(int Column) const { return MinuteAtX(Column, ColumnLeft(Column) + ColWidth(Column)); }

bool TUrenGrid::ScrollTimeWindow(int Column, int Amount) {
  const int w = static_cast<int>(std::trunc(ColWidth(Column) * MinutesPerPixel));
  // A window that shows the whole day (the pixels may round it a minute short) cannot move.
  if (w >= MinutesPerDay - 1) return false;
  int s = static_cast<int>(std::trunc(Amount / MinutesPerPixel)) + FirstMinute, e = s + w;
  if (e > MinutesPerDay) {
    e = MinutesPerDay;
    s = MinutesPerDay - w;
  }
  if (s < 0) {
    s = 0;
    e = w;
  }
  if (e > MinutesPerDay || s < 0) return false;
  FirstMinute = s;
  LastMinute = e;
  return true;
}

void TUrenGrid::ChangeZoom(int Step) {
  ZoomLevel = std::clamp(ZoomLevel + Step, 1, 4);
  MinutesPerPixel = MinMinutesPerPixel + (BaseMinutesPerPixel - MinMinutesPerPixel) / GridZoomDivisors[ZoomLevel - 1];
  FirstMinute = 0;
  Invalidate();
}

int TUrenGrid::RowAtY(int Y) const {
  if (Y < HeaderHeight) return 0;
  const int r = (Y - HeaderHeight) / RowHeight + 1;
  return r < RowCount() ? r : -1;
}

TPoint TUrenGrid::PointOf(int Row, int Minute) const {
  const int x = ColumnLeft(TimeColumn) + static_cast<int>(std::ceil((Minute - FirstMinute) / MinutesPerPixel));
  return TPoint{x, RowTop(Row) + RowHeight / 2};
}

// ---------------------------------------------------------------- rows

bool TUrenGrid::LocateKey(int Key) { return HoursData && HoursData->Locate(KeyField, Key); }

void TUrenGrid::RebuildRows() {
  Rows.assign(1, TRow{});
  TotalHours = 0;
  const int first = GridDay(StartDatum);
  const int last = HoursData && HoursData->Active() && !HoursData->IsEmpty() ? std::max(GridDay(EndDatum), first)
                                                                           : first + PeriodDays - 1;
  // The lines of each day, in order of project (view mode 1) or person (view mode 2).
  std::map<int, std::map<int, std::vector<int>>> perDay;
  std::map<int, double> hoursOf;
  if (HoursData && HoursData->Active()) {
    for (HoursData->First(); !HoursData->Eof(); HoursData->Next()) {
      const int day = GridDay(HoursData->FieldByName("UH_DATUM")->AsFloat());
      if (day < first || day > last) continue;
      const int dim = Viewmode == 2 ? HoursData->FieldByName("UH_WNM")->AsInteger()
                                    : HoursData->FieldByName("UH_PROJECT")->AsInteger();
      const int key = HoursData->FieldByName(KeyField)->AsInteger();
      perDay[day][dim].push_back(key);
      hoursOf[key] = HoursData->FieldByName("UH_UREN")->AsFloat();
    }
  }
  for (int day = first; day <= last; ++day) {
    auto it = perDay.find(day);
    if (it == perDay.end()) {
      TRow r;
      r.Day = day;
      r.Project = Viewmode == 2 ? ProjectRelId : 0;
      r.Person = Viewmode == 2 ? 0 : CurrentEmployee;
      Rows.push_back(r);
      continue;
    }
    const size_t n = it->second.size();
    size_t i = 0;
    for (auto &[dim, keys] : it->second) {
      TRow r;
      r.Day = day;
      r.Project = Viewmode == 2 ? ProjectRelId : dim;
      r.Person = Viewmode == 2 ? dim : CurrentEmployee;
      r.Keys = keys;
      std::sort(r.Keys.begin(), r.Keys.end());
      r.FirstRow = i == 0;
      r.LastRow = i + 1 == n;
      for (int k : r.Keys) r.Total += hoursOf[k];
      TotalHours += r.Total;
      Rows.push_back(r);
      ++i;
    }
  }
  CurrentRow = std::clamp(CurrentRow, 1, std::max(1, RowCount() - 1));
  if (OnDisplayTotalUren) OnDisplayTotalUren(this);
  Invalidate();
}

int TUrenGrid::RowOfHour(int Day, int Employee, int Project) const {
  for (int r = 1; r < RowCount(); ++r)
    if (Rows[r].Day == Day && (Viewmode == 2 ? Rows[r].Person == Employee : Rows[r].Project == Project)) return r;
  return -1;
}

// ---------------------------------------------------------------- drawing

void TUrenGrid::Paint() {
  TCanvas *c = Canvas();
  c->SetFont(Font());
  const int W = Width(), H = Height();
  c->Brush()->SetColor(clWhite);
  c->FillRect(TRect{0, 0, W, H});
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(TRect{0, 0, W, HeaderHeight});
  c->Brush()->SetColor(static_cast<TColor>(TypeWerkColor));
  c->FillRect(TRect{ColumnLeft(TotalColumn), 0, W, HeaderHeight});
  // The hour scale.
  const int left = ColumnLeft(TimeColumn), right = left + ColWidth(TimeColumn);
  c->Pen()->SetColor(clBlack);
  for (int m = FirstMinute; m <= std::min(MinutesPerDay, MinuteAtRightEdge(TimeColumn)); ++m) {
    const int x = XOfMinute(TimeColumn, m);
    if (m % 60 == 0) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%2d", m / 60);
      c->TextRect(TRect{x - 2, HeaderHeight / 2 - 14, std::min(right, x + 18), HeaderHeight / 2}, x - 2,
                  HeaderHeight / 2 - 14, buf);
      c->MoveTo(x, HeaderHeight - 6);
      c->LineTo(x, HeaderHeight);
    } else if (m % 30 == 0 && x > left) {
      c->MoveTo(x, HeaderHeight - 4);
      c->LineTo(x, HeaderHeight);
    }
  }
  for (int r = 1; r < RowCount(); ++r) {
    const int top = RowTop(r), bottom = top + RowHeight;
    if (top >= H) break;
    const TRow &row = Rows[r];
    const int dow = DayOfWeek(row.Day);
    const TColor dayColour = dow == 1 || dow == 7 ? clSilver : clWhite;
    c->Brush()->SetColor(dayColour);
    c->FillRect(TRect{0, top, W, bottom});
    if (row.FirstRow) c->TextRect(TRect{0, top, 90, bottom}, 2, top + 2, FormatDateTime("ddd dd-mm", row.Day));
    const bool blocked = UseBlockedHours && !const_cast<TUrenGrid *>(this)->NotBlocked(row.Person, row.Project, row.Day);
    for (int col : {ProjectColumn, PersonColumn}) {
      if (!ColWidth(col)) continue;
      std::string text;
      const int value = col == ProjectColumn ? row.Project : row.Person;
      if (value && OnGetDimensionDescription) OnGetDimensionDescription(col == ProjectColumn ? 3 : 13, value, text);
      c->Brush()->SetColor(r == CurrentRow ? clNavy : blocked ? static_cast<TColor>(0xACFA9C) : dayColour);
      c->Font()->SetColor(r == CurrentRow ? clWhite : clBlack);
      c->TextRect(TRect{ColumnLeft(col), top, ColumnLeft(col) + ColWidth(col), bottom}, ColumnLeft(col) + 2, top + 2, text);
      c->Font()->SetColor(clBlack);
    }
    for (int key : row.Keys) {
      if (!const_cast<TUrenGrid *>(this)->LocateKey(key)) continue;
      const double van = HoursData->FieldByName("UH_VAN")->AsFloat(), tot = HoursData->FieldByName("UH_TOT")->AsFloat();
      const int s = static_cast<int>(std::trunc((van - std::floor(van)) * 1440));
      int e = static_cast<int>(std::trunc((tot - std::floor(tot)) * 1440));
      if (e < s || tot == 1.0) e = 1440;
      const int x1 = std::max(XOfMinute(TimeColumn, s), left), x2 = XOfMinute(TimeColumn, e);
      if (x2 <= left) continue;
      TRect rect{x1, top + 1, std::min(x2, right), bottom - 1};
      const bool selected = SelectedIds.count(key) > 0;
      if (selected) {
        c->Brush()->SetColor(clBlack);
        c->FillRect(rect);
        rect = TRect{rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2};
      }
      c->Brush()->SetColor(static_cast<TColor>(HoursData->FieldByName("Color")->AsInteger()));
      c->FillRect(rect);
      char buf[32];
      const double hours = HoursData->FieldByName("UH_UREN")->AsFloat();
      if (TimeMode == tmMinute)
        std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(hours), static_cast<int>(std::lround((hours - std::floor(hours)) * 60)));
      else
        std::snprintf(buf, sizeof buf, "%.2f", hours);
      std::string label = buf;
      while (!label.empty() && c->TextWidth(label) > rect.Right - rect.Left) label.pop_back();
      c->Font()->SetColor(static_cast<TColor>(HoursData->FieldByName("TextColor")->AsInteger()));
      c->TextRect(rect, rect.Left + 2, rect.Top + 1, label);
      c->Font()->SetColor(clBlack);
    }
    if (row.Total) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.2f", row.Total);
      c->Brush()->SetColor(dayColour);
      c->TextRect(TRect{ColumnLeft(TotalColumn), top, W, bottom}, ColumnLeft(TotalColumn) + 2, top + 2, buf);
    }
    c->Pen()->SetColor(row.LastRow ? clBlack : clSilver);
    c->MoveTo(0, bottom - 1);
    c->LineTo(W, bottom - 1);
  }
}

// ---------------------------------------------------------------- checks

void TUrenGrid::Message(const std::string &text) {
  if (OnShowMessage) OnShowMessage(text);
}

void TUrenGrid::Error(const std::string &text) {
  if (OnShowError) OnShowError(text);
}

bool TUrenGrid::TimesOverlap(double A, double B, double C, double D) {
  A = GridRound(8, A);
  B = GridRound(8, B);
  auto date = [](double v) { return GridDay(v); };
  auto ms = [](double v) { return static_cast<long long>(std::llround((v - std::floor(v + 1e-9)) * 86400000.0)); };
  const bool sameACD = date(A) == date(C) && date(C) == date(D);
  if (sameACD && ms(C) == ms(A) && ms(D) == ms(B) && date(B) == date(A)) return true;
  if (sameACD && C < A && B < D) return true;
  if (date(B) == date(C) && date(C) == date(D) && A < C && D < B) return true;
  if (sameACD && C <= A && D <= B && A < D) return true;
  if (sameACD && A <= C && C < B && B <= D) return true;
  return false;
}

bool TUrenGrid::CheckOverlap(int Day, int Id, double From, double Until) {
  if (!HoursData) return true;
  for (int r = 1; r < RowCount(); ++r)
    for (int key : Rows[r].Keys) {
      if (key == Id || !LocateKey(key)) continue;
      if (Viewmode == 2 && HoursData->FieldByName("UH_WNM")->AsInteger() != CurrentEmployee) continue;
      if (GridDay(HoursData->FieldByName("UH_DATUM")->AsFloat()) != Day) continue;
      const double van = HoursData->FieldByName("UH_VAN")->AsFloat(), tot = HoursData->FieldByName("UH_TOT")->AsFloat();
      if (!TimesOverlap(Day + van, Day + tot, Day + From, Day + Until)) continue;
      if (AllowOverlappingHours) return OnConfirm && OnConfirm(Tr("Do you want to copy over the existing items"));
      Message(Tr("De ingevoerde uren overlappen reeds eerder ingevoerde uren !"));
      return false;
    }
  return true;
}

std::string TUrenGrid::BlockKey(int Employee, int Project, TDateTime Date) {
  int week = 0, period = 0;
  if (OnGetWeekandPeriod) OnGetWeekandPeriod(Date, week, period);
  return std::to_string(period) + "-" + std::to_string(week) + "-" + std::to_string(Employee) + "-" +
         std::to_string(Project);
}

bool TUrenGrid::NotBlocked(int Employee, int Project, TDateTime Date) {
  return BlockedKeys.count(BlockKey(Employee, Project, Date)) == 0;
}

bool TUrenGrid::CanEditDay(int Row, int Employee, int Day) {
  if (Row < 1 || Row >= RowCount()) return false;
  if (Employee == -1) Employee = Rows[Row].Person;
  if (!UseBlockedHours || NotBlocked(Employee, Rows[Row].Project, Day)) return true;
  Message("De uren van deze werknemer voor dit project zijn afgemeld, U kunt niets meer wijzigen!");
  return false;
}

void TUrenGrid::SetUseBlockedHours(bool Value) {
  UseBlockedHours = Value;
  if (Value) LoadBlockedKeys();
}

void TUrenGrid::LoadBlockedKeys() {
  BlockedKeys.clear();
  try {
    auto q = NewQuery(DatabaseName);
    tl::db::OpenWith(*q,
                     "select AUN_PERIODE, AUN_WEEK, AUN_WERKNEMERNUMMER, AUN_GEBOUWNUMMER from TBL_AFGEMELDE_UREN where "
                     "AUN_PERIODE >= :P order by AUN_PERIODE, AUN_WEEK, AUN_WERKNEMERNUMMER, AUN_GEBOUWNUMMER",
                     {{"P", FirstBlockedPeriod}});
    for (; !q->Eof(); q->Next())
      BlockedKeys.insert(q->Fields()[0]->AsString() + "-" + q->Fields()[1]->AsString() + "-" +
                         q->Fields()[2]->AsString() + "-" + q->Fields()[3]->AsString());
  } catch (const Exception &e) {
    Error(Tr("Fout laden afgemelde uren ") + e.Message());
  }
}

void TUrenGrid::BlockHours(bool AllProjects, int Mode) {
  (void)AllProjects;
  auto q = NewQuery(DatabaseName);
  tl::db::OpenWith(*q, "select coalesce(max(AUN_ID), 0) + 1 from TBL_AFGEMELDE_UREN");
  int next = q->Fields()[0]->AsInteger();
  for (int r = 1; r < RowCount(); ++r) {
    int week = 0, period = 0;
    if (OnGetWeekandPeriod) OnGetWeekandPeriod(Rows[r].Day, week, period);
    const int building = Viewmode == 1 ? Rows[r].Project : ProjectRelId;
    const int employee = Viewmode == 1 ? CurrentEmployee : Rows[r].Person;
    if (!building || !employee) continue;
    const std::string key = std::to_string(period) + "-" + std::to_string(week) + "-" + std::to_string(employee) + "-" +
                            std::to_string(building);
    int rel = 0;
    if (OnGetRelationRelId) OnGetRelationRelId(13, employee, rel);
    if (Mode == 1 && !BlockedKeys.count(key)) {
      tl::db::ExecWith(DatabaseName,
                       "insert into TBL_AFGEMELDE_UREN (AUN_ID, AUN_PERIODE, AUN_WEEK, AUN_WERKNEMERNUMMER, "
                       "AUN_GEBOUWNUMMER, AUN_REL_ID) values (:ID, :P, :W, :E, :B, :R)",
                       {{"ID", next++}, {"P", period}, {"W", week}, {"E", employee}, {"B", building}, {"R", rel}});
      BlockedKeys.insert(key);
    } else if (Mode == 2 && BlockedKeys.count(key)) {
      tl::db::ExecWith(DatabaseName,
                       "delete from TBL_AFGEMELDE_UREN where AUN_PERIODE = :P and AUN_WEEK = :W and "
                       "AUN_WERKNEMERNUMMER = :E and AUN_GEBOUWNUMMER = :B and coalesce(AUN_REL_ID, 0) = :R",
                       {{"P", period}, {"W", week}, {"E", employee}, {"B", building}, {"R", rel}});
      BlockedKeys.erase(key);
    }
  }
  Invalidate();
}

// ---------------------------------------------------------------- new lines

double TUrenGrid::ParseTypedTime(const std::string &Text, TTimeMode Mode) {
  std::string t = Text;
  for (char &ch : t)
    if (ch == ',' || ch == ':') ch = '.';
  try {
    size_t used = 0;
    const double n = std::stod(t, &used);
    if (used != t.size()) return 0;
    if (Mode == tmDigital) return n / 24;
    const double h = std::floor(n);
    return (h + (n - h) * 100 / 60) / 24;
  } catch (const std::exception &) {
    return 0;
  }
}

void TUrenGrid::CommitNewBlock() {
  if (NewLength >= 1.0 - 1e-9) {
    Error(Tr("Het is niet toegstaan meer dan 24 uur in te voeren"));
    EntryState = 0;
    NewLength = 0;
    return;
  }
  int row = EditRow;
  if (row < 1 || row >= RowCount()) return;
  if (Viewmode == 1 && Rows[row].Project == 0) Rows[row].Project = ProjectRelId;
  if (Viewmode == 2 && Rows[row].Person == 0) Rows[row].Person = CurrentEmployee;
  NewDay = Rows[row].Day;
  if (NewStart + NewLength > 1.0 + 1e-9) {
    if (NewDay == GridDay(EndDatum)) {
      char buf[256];
      std::snprintf(buf, sizeof buf,
                    Tr("U kunt op de laatste dag van de periode na %2.2f niet meer dan %2.2f uren invoeren ").c_str(),
                    NewStart * 24, (1 - NewStart) * 24);
      std::string text = buf;
      for (char &ch : text)
        if (ch == '.') ch = ',';
      Error(text);
      EntryState = 0;
      NewLength = 0;
      return;
    }
    // The part after midnight goes to the next day, in the row of the same project.
    const double rest = GridRound(7, NewStart + NewLength - 1.0);
    NewLength = 1.0 - NewStart;
    const int project = Rows[row].Project, person = Rows[row].Person;
    if (AddBlockToRow(row)) {
      NewStart = 0;
      NewLength = rest;
      ++NewDay;
      int next = -1;
      for (int r = 1; r < RowCount(); ++r)
        if (Rows[r].Day == NewDay && (Viewmode == 2 ? Rows[r].Person == person : Rows[r].Project == project)) next = r;
      if (next < 0) {
        TRow r;
        r.Day = NewDay;
        r.Project = project;
        r.Person = person;
        Rows.push_back(r);
        next = RowCount() - 1;
      }
      AddBlockToRow(next);
    }
  } else {
    AddBlockToRow(row);
  }
  Modified = true;
  EntryState = EntryState == 12 ? 11 : 0;
  NewLength = 0;
  RebuildRows();
}

bool TUrenGrid::AddBlockToRow(int Row) {
  LastAddedId = -1;
  if (!HoursData) return false;
  if (!CanEditDay(Row, -1, NewDay)) return false;
  if (!CheckOverlap(NewDay, -1, NewStart, NewStart + NewLength)) return false;
  const double until = NewStart + NewLength >= 1.0 - 1e-9 ? GridMidnight : NewStart + NewLength;
  const int key = static_cast<int>(NextGeneratorValue(0, DatabaseName, "GN_UREN", 1));
  HoursData->Append();
  HoursData->FieldByName("UH_ID")->SetAsInteger(key);
  HoursData->FieldByName("UH_WNM")->SetAsInteger(Viewmode == 2 ? Rows[Row].Person : CurrentEmployee);
  HoursData->FieldByName("UH_PROJECT")->SetAsInteger(Viewmode == 2 ? ProjectRelId : Rows[Row].Project);
  HoursData->FieldByName("UH_DATUM")->SetAsFloat(NewDay);
  HoursData->FieldByName("UH_VAN")->SetAsFloat(NewStart);
  HoursData->FieldByName("UH_TOT")->SetAsFloat(until);
  HoursData->FieldByName("UH_UREN")->SetAsFloat(GridRound(6, NewLength * 24));
  HoursData->FieldByName("UH_EXPORT")->SetAsInteger(Typewerk);
  HoursData->FieldByName("UH_TYPEWERK")->SetAsInteger(TypewerkGT);
  HoursData->FieldByName("UH_PERCENTAGE")->SetAsFloat(Typewerk / 100 == 2 ? OverurenPercentage : Percentage);
  HoursData->FieldByName("Color")->SetAsInteger(TypeWerkColor);
  HoursData->FieldByName("TextColor")->SetAsInteger(0);
  HoursData->FieldByName("EDIT")->SetAsInteger(1);
  HoursData->Post();
  Rows[Row].Keys.push_back(key);
  LastAddedId = key;
  return true;
}

// ---------------------------------------------------------------- selection, copy, paste, delete

void TUrenGrid::SelectAllShown() {
  for (int r = 1; r < RowCount(); ++r)
    for (int k : Rows[r].Keys) SelectedIds.insert(k);
  Invalidate();
}

void TUrenGrid::ClearSelection() {
  SelectedIds.clear();
  Invalidate();
}

void TUrenGrid::CopySelection() {
  FClipboard.clear();
  for (int key : SelectedIds) {
    if (!LocateKey(key)) continue;
    TClipLine l{};
    l.Employee = HoursData->FieldByName("UH_WNM")->AsInteger();
    l.Project = HoursData->FieldByName("UH_PROJECT")->AsInteger();
    l.Export = HoursData->FieldByName("UH_EXPORT")->AsInteger();
    l.TypeWerk = HoursData->FieldByName("UH_TYPEWERK")->AsInteger();
    l.Day = GridDay(HoursData->FieldByName("UH_DATUM")->AsFloat());
    l.From = HoursData->FieldByName("UH_VAN")->AsFloat();
    l.Until = HoursData->FieldByName("UH_TOT")->AsFloat();
    l.Hours = HoursData->FieldByName("UH_UREN")->AsFloat();
    l.Percentage = HoursData->FieldByName("UH_PERCENTAGE")->AsFloat();
    l.Color = HoursData->FieldByName("Color")->AsInteger();
    FClipboard.push_back(l);
  }
  std::sort(FClipboard.begin(), FClipboard.end(), [](const TClipLine &a, const TClipLine &b) { return a.Day < b.Day; });
}

bool TUrenGrid::PasteOnRow(int Row) {
  if (FClipboard.empty() || Row < 1 || Row >= RowCount()) return false;
  const int shift = Rows[Row].Day - FClipboard.front().Day;
  bool any = false;
  for (const TClipLine &l : FClipboard) {
    NewDay = l.Day + shift;
    int row = RowOfHour(NewDay, l.Employee, l.Project);
    if (row < 0) {
      TRow r;
      r.Day = NewDay;
      r.Project = l.Project;
      r.Person = l.Employee;
      Rows.push_back(r);
      row = RowCount() - 1;
    }
    NewStart = l.From;
    NewLength = (l.Until >= GridMidnight - 1e-9 ? 1.0 : l.Until) - l.From;
    const int keepType = Typewerk, keepColour = TypeWerkColor;
    Typewerk = l.Export;
    TypeWerkColor = l.Color;
    any |= AddBlockToRow(row);
    Typewerk = keepType;
    TypeWerkColor = keepColour;
  }
  NewLength = 0;
  if (any) Modified = true;
  RebuildRows();
  return any;
}

bool TUrenGrid::DeleteSelectedHours() {
  if (SelectedIds.empty()) return false;
  for (int key : std::vector<int>(SelectedIds.begin(), SelectedIds.end())) {
    if (!LocateKey(key)) continue;
    if (!NotBlocked(HoursData->FieldByName("UH_WNM")->AsInteger(), HoursData->FieldByName("UH_PROJECT")->AsInteger(),
                    HoursData->FieldByName("UH_DATUM")->AsFloat()))
      continue; // signed off: the line stays
    HoursData->Edit();
    HoursData->FieldByName("EDIT")->SetAsInteger(4);
    HoursData->Post();
    if (LocateKey(key)) HoursData->Delete();
    Modified = true;
  }
  SelectedIds.clear();
  RebuildRows();
  return true;
}

void TUrenGrid::DeleteHourAtMouse() {
  const int row = RowAtY(MouseY);
  if (row < 1 || MouseX < ColumnLeft(TimeColumn) || MouseX >= ColumnLeft(TimeColumn) + ColWidth(TimeColumn)) return;
  const double t = static_cast<double>(MinuteAtX(TimeColumn, MouseX)) / MinutesPerDay;
  for (int key : Rows[row].Keys) {
    if (!LocateKey(key)) continue;
    const double van = HoursData->FieldByName("UH_VAN")->AsFloat(), tot = HoursData->FieldByName("UH_TOT")->AsFloat();
    if (van <= t && t <= tot &&
        NotBlocked(HoursData->FieldByName("UH_WNM")->AsInteger(), HoursData->FieldByName("UH_PROJECT")->AsInteger(),
                   HoursData->FieldByName("UH_DATUM")->AsFloat())) {
      HoursData->Delete();
      Modified = true;
      break;
    }
  }
  RebuildRows();
}

void TUrenGrid::ShiftSelectedHours(int Minutes) {
  for (int key : SelectedIds) {
    if (!LocateKey(key)) continue;
    const int day = GridDay(HoursData->FieldByName("UH_DATUM")->AsFloat());
    const int employee = HoursData->FieldByName("UH_WNM")->AsInteger(), project = HoursData->FieldByName("UH_PROJECT")->AsInteger();
    const int row = RowOfHour(day, employee, project);
    if (!CanEditDay(row, employee, day) || !NotBlocked(employee, project, day)) continue;
    if (!LocateKey(key)) continue;
    const double oldVan = HoursData->FieldByName("UH_VAN")->AsFloat(), oldTot = HoursData->FieldByName("UH_TOT")->AsFloat();
    double from = oldVan - static_cast<double>(Minutes) / MinutesPerDay, until = oldTot - static_cast<double>(Minutes) / MinutesPerDay;
    if (from < 0) {
      from = 0;
      until = oldTot;
    }
    if (until > 1) {
      until = 0.999999;
      from = oldVan;
    }
    if (!CheckOverlap(day, key, from, until)) return;
    if (!LocateKey(key)) return;
    HoursData->Edit();
    HoursData->FieldByName("UH_VAN")->SetAsFloat(from);
    HoursData->FieldByName("UH_TOT")->SetAsFloat(until);
    HoursData->Post();
    Modified = true;
  }
  Invalidate();
}

void TUrenGrid::ExtendSelectedHours(double Fraction) {
  for (int key : SelectedIds) {
    if (!LocateKey(key)) continue;
    const int day = GridDay(HoursData->FieldByName("UH_DATUM")->AsFloat());
    const int employee = HoursData->FieldByName("UH_WNM")->AsInteger(), project = HoursData->FieldByName("UH_PROJECT")->AsInteger();
    if (!CanEditDay(RowOfHour(day, employee, project), employee, day) || !NotBlocked(employee, project, day)) continue;
    if (!LocateKey(key)) continue;
    const double van = HoursData->FieldByName("UH_VAN")->AsFloat(), hours = HoursData->FieldByName("UH_UREN")->AsFloat();
    const double until = HoursData->FieldByName("UH_TOT")->AsFloat() + Fraction;
    if (GridRound(6, hours + Fraction * 24) <= 0) break;
    if (!CheckOverlap(day, key, van, until)) break;
    if (!LocateKey(key)) break;
    HoursData->Edit();
    HoursData->FieldByName("EDIT")->SetAsInteger(3);
    if (until > 1) {
      HoursData->FieldByName("UH_TOT")->SetAsFloat(0.999999);
      HoursData->FieldByName("UH_UREN")->SetAsFloat((1 - van) * 24);
    } else {
      HoursData->FieldByName("UH_TOT")->SetAsFloat(until);
      HoursData->FieldByName("UH_UREN")->SetAsFloat(hours + Fraction * 24);
    }
    HoursData->Post();
    Modified = true;
  }
  RebuildRows();
}

// ---------------------------------------------------------------- mouse and keys

void TUrenGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  MouseX = x;
  MouseY = y;
  if (CanFocus()) SetFocus();
  const int row = RowAtY(y);
  if (row < 1) return;
  CurrentRow = EditRow = row;
  const bool inBar = x >= ColumnLeft(TimeColumn) && x < ColumnLeft(TimeColumn) + ColWidth(TimeColumn);
  if (button != mbLeft || !inBar) {
    Invalidate();
    return;
  }
  const int minute = MinuteAtX(TimeColumn, x);
  if (shift & ssCtrl) {
    // A click on a line toggles it in the selection.
    for (int key : Rows[row].Keys)
      if (LocateKey(key)) {
        const double t = static_cast<double>(minute) / MinutesPerDay;
        if (HoursData->FieldByName("UH_VAN")->AsFloat() <= t && t < HoursData->FieldByName("UH_TOT")->AsFloat()) {
          if (!SelectedIds.erase(key)) SelectedIds.insert(key);
          break;
        }
      }
    Invalidate();
    return;
  }
  FDragging = true;
  FDragRow = row;
  FDragStartMinute = FDragEndMinute = minute;
  NewStart = SavedStart = static_cast<double>(minute / SnapMinutes * SnapMinutes) / MinutesPerDay;
  EntryText.clear();
  Invalidate();
}

void TUrenGrid::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  MouseX = x;
  MouseY = y;
  if (FDragging) {
    FDragEndMinute = std::clamp(MinuteAtX(TimeColumn, x), FirstMinute, MinutesPerDay);
    Invalidate();
  }
}

void TUrenGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  MouseX = x;
  MouseY = y;
  if (button != mbLeft || !FDragging) return;
  FDragging = false;
  EntryState = 0;
  FDragEndMinute = std::clamp(MinuteAtX(TimeColumn, x), FirstMinute, MinutesPerDay);
  const int length = (FDragEndMinute - FDragStartMinute) / SnapMinutes * SnapMinutes;
  if (length <= 0) return; // a click, or a drag to the left: no line
  EditRow = FDragRow;
  NewLength = static_cast<double>(length) / MinutesPerDay;
  CommitNewBlock();
}

bool TUrenGrid::KeyDown(WORD &key, TShiftState shift) {
  const bool ctrl = shift & ssCtrl;
  if (key == VK_RETURN) {
    const std::string text = EntryText;
    EntryText.clear();
    if (!text.empty() && text[0] == '*') {
      NewStart = SavedStart = std::clamp(ParseTypedTime(text.substr(1), TimeMode), 0.0, 1.0);
      EntryState = 11;
      return true;
    }
    const double length = ParseTypedTime(text, TimeMode);
    if (length <= 0) {
      if (CurrentRow < RowCount() - 1) EditRow = ++CurrentRow;
      NewStart = SavedStart;
      Invalidate();
      return true;
    }
    if (!SelectedIds.empty()) {
      for (int k : SelectedIds)
        if (LocateKey(k)) {
          const double van = HoursData->FieldByName("UH_VAN")->AsFloat(), until = van + length;
          HoursData->Edit();
          HoursData->FieldByName("EDIT")->SetAsInteger(3);
          HoursData->FieldByName("UH_TOT")->SetAsFloat(until > 1 ? 0.999999 : until);
          HoursData->FieldByName("UH_UREN")->SetAsFloat(until > 1 ? (1 - van) * 24 : length * 24);
          HoursData->Post();
        }
      Modified = true;
      RebuildRows();
      return true;
    }
    EditRow = CurrentRow;
    NewLength = length;
    EntryState = 12;
    const double start = NewStart;
    CommitNewBlock();
    // The next typed length goes on the next row from the same start.
    if (CurrentRow < RowCount() - 1) EditRow = ++CurrentRow;
    NewStart = start;
    return true;
  }
  if (key == VK_DELETE) {
    if (!DeleteSelectedHours()) DeleteHourAtMouse();
    return true;
  }
  if (key == VK_UP && CurrentRow > 1) {
    EditRow = --CurrentRow;
    Invalidate();
    return true;
  }
  if (key == VK_DOWN && CurrentRow < RowCount() - 1) {
    EditRow = ++CurrentRow;
    Invalidate();
    return true;
  }
  if (ctrl && (key == VK_LEFT || key == VK_RIGHT)) {
    if (SelectedIds.empty()) {
      ScrollTimeWindow(TimeColumn, key == VK_LEFT ? -60 : 60);
      Invalidate();
    } else
      ShiftSelectedHours(key == VK_LEFT ? SnapMinutes : -SnapMinutes);
    return true;
  }
  if ((shift & ssAlt) && (key == VK_LEFT || key == VK_RIGHT)) {
    ExtendSelectedHours((key == VK_LEFT ? -SnapMinutes : SnapMinutes) / static_cast<double>(MinutesPerDay));
    return true;
  }
  if (ctrl && key == 'A') {
    SelectAllShown();
    return true;
  }
  if (ctrl && key == 'C') {
    CopySelection();
    return true;
  }
  if (ctrl && key == 'V') {
    PasteOnRow(CurrentRow);
    return true;
  }
  return TCustomControl::KeyDown(key, shift);
}

bool TUrenGrid::KeyPress(char &key) {
  if ((key >= '0' && key <= '9') || key == '.' || key == ':' || key == '*') {
    EntryText.push_back(key);
    return true;
  }
  return TCustomControl::KeyPress(key);
}
