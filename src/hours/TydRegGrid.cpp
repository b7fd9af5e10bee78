#include "hours/TydRegGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/UniQv.h"
#include "hours/HourPeriods.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/VirtualKeys.h"

TL_IMPLEMENT_CLASS(TydRegGrid, TCustomControl)
TL_IMPLEMENT_CLASS(TydRegGridPersoon, TydRegGrid)
TL_IMPLEMENT_CLASS(TydRegGridGebouw, TydRegGrid)

using tl::db::Tr;

namespace {
constexpr int ZoomDivisors[4] = {1, 3, 5, 10};
constexpr TColor SignedOffColour = 0xACFB9C;
constexpr TColor CalculatedColour = 0xC0C0C0;
constexpr TColor WeekendColour = 0xE6E6E6;

int SnapUp(int minute, int step) {
  if (step <= 1) return minute;
  return std::min(1440, (minute + step - 1) / step * step);
}
} // namespace

TydRegGrid::TydRegGrid(TComponent *AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 832, 378);
}

TydRegGrid::~TydRegGrid() = default;

// ---------------------------------------------------------------- geometry

int TydRegGrid::ColumnWidth(int Col) const {
  switch (Col) {
  case 0: return DayColWidth;
  case 1: return NameColWidth;
  case 3: return TotalColWidth;
  default: return std::max(60, Width() - DayColWidth - NameColWidth - TotalColWidth);
  }
}

int TydRegGrid::ColumnLeft(int Col) const {
  int x = 0;
  for (int c = 0; c < Col; ++c) x += ColumnWidth(c);
  return x;
}

double TydRegGrid::MinutesPerPixel() const {
  return 1440.0 / ZoomDivisors[std::clamp(ZoomLevel, 1, 4) - 1] / ColumnWidth(2);
}

int TydRegGrid::MinuteAtX(int X) const {
  return std::clamp(WindowStart + static_cast<int>((X - ColumnLeft(2)) * MinutesPerPixel()), 0, 1440);
}

int TydRegGrid::XOfMinute(int Minute) const {
  return ColumnLeft(2) + static_cast<int>(std::lround((Minute - WindowStart) / MinutesPerPixel()));
}

int TydRegGrid::RowTop(int Row) const { return HeaderHeight + (Row - TopRow) * RowHeight(); }

void TydRegGrid::CellAt(int X, int Y, int &Col, int &Row, int &Line) const {
  Col = 3;
  for (int c = 0; c < 4; ++c)
    if (X < ColumnLeft(c) + ColumnWidth(c)) {
      Col = c;
      break;
    }
  Line = 0;
  if (Y < HeaderHeight) {
    Row = 0;
    return;
  }
  Row = TopRow + (Y - HeaderHeight) / RowHeight();
  Line = ((Y - HeaderHeight) % RowHeight()) / LineHeight;
  if (Row > DayRowCount()) Row = -1;
  if (Line >= static_cast<int>(Lines.size())) Line = std::max(0, static_cast<int>(Lines.size()) - 1);
}

TPoint TydRegGrid::PointOf(int Row, int Line, int Minute) const {
  // The pixel whose minute is the minute meant or the one just before it, which the step snaps
  // up to the minute again.
  const int x = ColumnLeft(2) + static_cast<int>(std::floor((Minute - WindowStart) / MinutesPerPixel()));
  return TPoint{x, RowTop(Row) + Line * LineHeight + LineHeight / 2};
}

void TydRegGrid::ChangeZoom(int Step) {
  ZoomLevel = std::clamp(ZoomLevel + Step, 1, 4);
  if (ZoomLevel == 1) WindowStart = 0;
  Redraw();
}

void TydRegGrid::BuildRowHeaders() {
  CurrentRow = 1;
  CurrentLine = 0;
  TopRow = 1;
  Redraw();
}

void TydRegGrid::SetPeriod(int Kind, int Index) {
  PeriodKind = Kind;
  PeriodIndex = Index;
  int count;
  if (FixedCycle) {
    FirstDay = 1;
    EndDay = 8;
  } else
    tl::hours::PeriodDayRange(Kind, Index, FirstDay, EndDay, count);
  RefreshLines();
  BuildRowHeaders();
}

void TydRegGrid::GotoToday() { SetPeriod(PeriodKind, GetPeriodNumber(PeriodKind, Date())); }

void TydRegGrid::ClearSelection() {
  Selection.clear();
  Redraw();
}

void TydRegGrid::ToggleSelectedItem(const SelDagItem &Item, bool Add) {
  auto it = std::find(Selection.begin(), Selection.end(), Item);
  if (it != Selection.end())
    Selection.erase(it);
  else if (Add)
    Selection.push_back(Item);
}

void TydRegGrid::Tell(const std::string &text) {
  if (OnMessage)
    OnMessage(text);
  else
    tl::db::Tell(Tr("Uren"), text, 2);
}

bool TydRegGrid::CheckPeriodOpen(int Slot, const std::string &Action) {
  if (FixedCycle || !DayInCalculatedPeriod(dagdata::DayOfSlot(Slot))) return true;
  Tell(Tr("Periode is reeds berekend er kunnen geen uren worden ") + Tr(Action));
  return false;
}

bool TydRegGrid::NotSignedOff(int Employee, int Key, int Day) {
  if (!TimeData) return true;
  const std::string key = std::to_string(WagePeriodOfDay(Day)) + "-" + std::to_string(WeekOfDay(Day)) + "-" +
                          std::to_string(Employee) + "-" + std::to_string(Key);
  return !TimeData->IsSignedOff(key);
}

TColor TydRegGrid::CodeColour(int Code) {
  switch (HourCodeKind(EffectiveCode(Code))) {
  case 1: return 0x80E080;
  case 2: return 0x00A5FF;
  case 3: return 0xE0E000;
  case 4: return 0x008000;
  case 5: return 0x0000FF;
  case 6: return 0x02D8E3;
  case 7: return 0x0B88A0;
  case 9: return 0xFF8080;
  case 10: return 0xC0FFC0;
  case 11: return 0xFFC0C0;
  case 13: return 0x00FF00;
  case 14: return 0x80FF00;
  default: return 0x808080;
  }
}

std::string TydRegGrid::MinutesText(int Minutes, bool Clock) {
  char buf[32];
  if (Clock)
    std::snprintf(buf, sizeof buf, "%2d:%02d", Minutes / 60, Minutes % 60);
  else
    std::snprintf(buf, sizeof buf, "%.2f", Minutes / 60.0);
  return buf;
}

int TydRegGrid::DayTotalOfRow(int Row) const {
  int sum = 0;
  const int slot = SlotOfRow(Row);
  for (int key : Lines)
    if (dagdata *d = const_cast<TydRegGrid *>(this)->GetDagData(key))
      sum += d->DayTotalFiltered(slot, slot, Filters, {BuildingOfLine(key)});
  return sum;
}

// ---------------------------------------------------------------- drawing

void TydRegGrid::Paint() {
  TCanvas *c = Canvas();
  c->SetFont(Font());
  const int W = Width(), H = Height();
  c->Brush()->SetColor(clWhite);
  c->FillRect(TRect{0, 0, W, H});
  // Header: titles and the hour scale.
  c->Brush()->SetColor(0xDACFC2);
  c->FillRect(TRect{0, 0, W, HeaderHeight});
  c->Font()->SetColor(clBlack);
  c->TextRect(TRect{0, 0, DayColWidth, HeaderHeight}, 4, 8, Tr("Datum"));
  c->TextRect(TRect{ColumnLeft(1), 0, ColumnLeft(2), HeaderHeight}, ColumnLeft(1) + 4, 8, Tr("Regels"));
  c->TextRect(TRect{ColumnLeft(3), 0, W, HeaderHeight}, ColumnLeft(3) + 4, 8, Tr("Totaal"));
  const int barLeft = ColumnLeft(2), barRight = barLeft + ColumnWidth(2);
  c->Pen()->SetColor(clBlack);
  for (int m = (WindowStart + 59) / 60 * 60; m <= 1440; m += 60) {
    const int x = XOfMinute(m);
    if (x > barRight) break;
    c->MoveTo(x, HeaderHeight - 6);
    c->LineTo(x, HeaderHeight);
    if (x + 14 < barRight) c->TextRect(TRect{x - 2, 0, std::min(barRight, x + 18), HeaderHeight - 6}, x - 2, 4,
                                      std::to_string(m / 60));
  }
  static const char *const days[7] = {"zo", "ma", "di", "wo", "do", "vr", "za"};
  for (int row = TopRow; row <= DayRowCount(); ++row) {
    const int top = RowTop(row);
    if (top >= H) break;
    const int bottom = top + RowHeight();
    const int day = DayOfRow(row), slot = SlotOfRow(row);
    const TDateTime date = DayNumberToDate(day);
    const int dow = DayOfWeek(date) - 1;
    const TColor dayColour = FixedCycle ? clWhite : (dow == 0 || dow == 6) ? WeekendColour : clWhite;
    // Day column: a calculated period shows in silver.
    c->Brush()->SetColor(!FixedCycle && DayInCalculatedPeriod(day) ? CalculatedColour : dayColour);
    c->FillRect(TRect{0, top, DayColWidth, bottom});
    const std::string caption = FixedCycle ? Tr("Dag") + " " + std::to_string(day)
                                           : Tr(days[dow]) + " " + FormatDateTime("dd-mm", date);
    c->Font()->SetStyle(row == CurrentRow ? fsBold : 0);
    c->TextRect(TRect{0, top, DayColWidth, bottom}, 3, top + 3, caption);
    c->Font()->SetStyle(0);
    for (int l = 0; l < static_cast<int>(Lines.size()); ++l) {
      const int key = Lines[l], y = top + l * LineHeight;
      const bool signedOff = BlockingInUse && !FixedCycle && !const_cast<TydRegGrid *>(this)->NotSignedOff(
                                                                 EmployeeOfLine(key), BuildingOfLine(key), day);
      c->Brush()->SetColor(signedOff ? SignedOffColour : dayColour);
      c->FillRect(TRect{ColumnLeft(1), y, barLeft, y + LineHeight});
      c->Font()->SetColor(row == CurrentRow && l == CurrentLine ? clNavy : clBlack);
      std::string name = LineName(key);
      if (name.size() > 28) name = name.substr(0, 28);
      c->TextRect(TRect{ColumnLeft(1), y, barLeft, y + LineHeight}, ColumnLeft(1) + 3, y + 3, name);
      c->Font()->SetColor(clBlack);
      c->Brush()->SetColor(dayColour);
      c->FillRect(TRect{barLeft, y, barRight, y + LineHeight});
      dagdata *d = GetDagData(key);
      if (!d || !d->ValidSlot(slot)) continue;
      int at = 0;
      for (const TDagItem &it : d->Days[slot]) {
        const int a = at, b = at + it.Minutes;
        at = b;
        if (it.IsFree() || it.Code == 55555 || b <= WindowStart) continue;
        const bool own = it.Building == BuildingOfLine(key);
        if (!own && !ShowOtherLines) continue;
        const int x1 = std::max(barLeft, XOfMinute(a)), x2 = std::min(barRight, XOfMinute(b));
        if (x2 <= x1) continue;
        const int kind = HourCodeKind(EffectiveCode(it.Code));
        int filter = -1;
        switch (kind) {
        case 1: filter = 0; break;
        case 6: filter = 1; break;
        case 5: filter = 2; break;
        case 4: filter = 3; break;
        case 2: filter = 4; break;
        case 9: filter = 5; break;
        case 3: filter = 6; break;
        case 7: filter = 7; break;
        case 13: case 14: filter = 8; break;
        case 10: filter = 9; break;
        case 11: filter = 10; break;
        default: break;
        }
        TColor colour = !own ? clBlack : (filter >= 0 && !Filters[filter]) ? clWhite : CodeColour(it.Code);
        SelDagItem probe;
        probe.Slot = slot;
        probe.Start = a;
        probe.LineKey = key;
        const bool selected = std::find(Selection.begin(), Selection.end(), probe) != Selection.end();
        TRect r{x1, y + 2, x2, y + LineHeight - 2};
        if (selected) {
          c->Brush()->SetColor(clBlack);
          c->FillRect(r);
          r = TRect{x1 + 2, y + 4, x2 - 2, y + LineHeight - 4};
        }
        c->Brush()->SetColor(colour);
        c->FillRect(r);
      }
    }
    // The drag under way.
    if (FDragging && row == FDragRow) {
      const int y = top + FDragLine * LineHeight;
      c->Brush()->SetColor(CodeColour(CodeOfHourKind(CurrentHourKind)));
      c->FillRect(TRect{XOfMinute(std::min(FDragStart, FDragEnd)), y + 4, XOfMinute(std::max(FDragStart, FDragEnd)),
                        y + LineHeight - 4});
    }
    c->Brush()->SetColor(dayColour);
    c->FillRect(TRect{ColumnLeft(3), top, W, bottom});
    const int total = DayTotalOfRow(row);
    if (total) c->TextRect(TRect{ColumnLeft(3), top, W, bottom}, ColumnLeft(3) + 4, top + 3, MinutesText(total, ClockTime));
    c->Pen()->SetColor(clSilver);
    c->MoveTo(0, bottom - 1);
    c->LineTo(W, bottom - 1);
  }
}

// ---------------------------------------------------------------- mouse and keys

void TydRegGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  MouseX = x;
  MouseY = y;
  if (CanFocus()) SetFocus();
  int col, row, line;
  CellAt(x, y, col, row, line);
  if (row < 1) return;
  CurrentRow = row;
  CurrentLine = line;
  if (OnDateChanged) OnDateChanged(DayNumberToDate(DayOfRow(row)));
  if (button == mbLeft) {
    if (shift & ssShift) Selection.clear();
    if (shift & ssCtrl) {
      if (col == 2) CheckItemAtMouse(true);
      Redraw();
      return;
    }
    if (col == 2) {
      FDragging = true;
      FDragRow = row;
      FDragLine = line;
      FDragStart = FDragEnd = SnapUp(MinuteAtX(x), StepMinutes);
      StartTime = InsertionPoint = FDragStart;
      TypedText.clear();
    }
  } else if (button == mbRight && !(shift & ssCtrl)) {
    Selection.clear();
  }
  Redraw();
}

void TydRegGrid::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  MouseX = x;
  MouseY = y;
  if (!FDragging) return;
  const int m = std::clamp(SnapUp(MinuteAtX(x), StepMinutes), WindowStart, 1440);
  if (m != FDragEnd) {
    FDragEnd = m;
    Redraw();
  }
}

void TydRegGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  MouseX = x;
  MouseY = y;
  if (button == mbLeft && FDragging) {
    FDragging = false;
    FDragEnd = std::clamp(SnapUp(MinuteAtX(x), StepMinutes), WindowStart, 1440);
    if (FDragEnd != FDragStart)
      NewBlock(FDragRow, FDragLine, std::min(FDragStart, FDragEnd), std::max(FDragStart, FDragEnd));
    else
      ShowBlockInfo();
    Redraw();
    return;
  }
  if (button == mbRight) {
    if (shift & ssCtrl)
      MoveSelection();
    else
      ChangeBlockAtMouse();
  }
}

bool TydRegGrid::KeyDown(WORD &key, TShiftState shift) {
  const bool ctrl = shift & ssCtrl;
  switch (key) {
  case VK_RETURN: StoreBlockChanges(); return true;
  case VK_DELETE: DeleteLineEntries(); return true;
  case VK_ESCAPE: TypedText.clear(); Redraw(); return true;
  case VK_UP:
    if (CurrentRow > 1) --CurrentRow;
    Redraw();
    return true;
  case VK_DOWN:
    if (CurrentRow < DayRowCount()) ++CurrentRow;
    Redraw();
    return true;
  case VK_LEFT:
  case VK_RIGHT:
    if (!ctrl) return false;
    if (HasSelection())
      ShiftSelection(key == VK_LEFT ? -StepMinutes : StepMinutes);
    else {
      WindowStart = std::clamp(WindowStart + (key == VK_LEFT ? -60 : 60), 0, 1440 - 1440 / ZoomDivisors[ZoomLevel - 1]);
      Redraw();
    }
    return true;
  case VK_F5: RefreshLines(); Redraw(); return true;
  case VK_F11: ShowOtherLines = !ShowOtherLines; Redraw(); return true;
  default: break;
  }
  if (ctrl && key == 'C') {
    int col, row, line;
    CellAt(MouseX, MouseY, col, row, line);
    if (col <= 1)
      BeginBlockSelection();
    else
      CheckItemAtMouse(true);
    Redraw();
    return true;
  }
  if (ctrl && key == 'V') {
    MoveSelection();
    return true;
  }
  if (ctrl && key == 'B' && MayBlock && BlockingInUse) {
    SignOff(shift & ssShift);
    return true;
  }
  if (ctrl && key == 'D' && MayUnblock && BlockingInUse) {
    UndoSignOff(shift & ssShift);
    return true;
  }
  return TCustomControl::KeyDown(key, shift);
}

bool TydRegGrid::KeyPress(char &key) {
  const bool entry = (key >= '0' && key <= '9') || key == '.' || key == ':' || key == '*' || key == '/' || key == '-';
  if (key == 8) {
    if (!TypedText.empty()) TypedText.pop_back();
    return true;
  }
  if (!entry) return TCustomControl::KeyPress(key);
  if (BlockingInUse && !FixedCycle && !Lines.empty() && (key == '*' || (key >= '0' && key <= '9')) &&
      !NotSignedOff(EmployeeOfLine(CurrentLineKey()), BuildingOfLine(CurrentLineKey()), DayOfRow(CurrentRow))) {
    Tell(Tr("Dit gebouw is al afgemeld, er mag niets meer worden toegevoegd!"));
    Redraw();
    return true;
  }
  TypedText.push_back(key);
  return true;
}

// ---------------------------------------------------------------- editing

void TydRegGrid::LineDefaults(int Key, int &Contract, int &WorkOrder) {
  Contract = OnGetLineContract ? OnGetLineContract(Key) : 0;
  if (Contract < 0) Contract = 0;
  WorkOrder = OnGetLineWorkOrder ? OnGetLineWorkOrder(Key) : 0;
  if (WorkOrder < 0) WorkOrder = 0;
  if (FixedWorkOrder != -10) WorkOrder = FixedWorkOrder;
  if (FixedContract != -10) Contract = FixedContract;
}

void TydRegGrid::AfterChange() {
  Changed = true;
  Save();
  if (OnTotalsChanged) OnTotalsChanged();
  Redraw();
}

bool TydRegGrid::NewBlock(int Row, int Line, int From, int To) {
  if (Lines.empty()) {
    Tell(Tr("U heeft nog geen gebouw geselecteerd voor  deze persoon. Dit doet u door een gebouw aan te klikken en in "
            "het grid in de tweede kolom te slepen."));
    Redraw();
    return false;
  }
  if (Row < 1 || Row > DayRowCount()) return false;
  Line = std::clamp(Line, 0, static_cast<int>(Lines.size()) - 1);
  const int key = Lines[Line], employee = EmployeeOfLine(key), building = BuildingOfLine(key);
  int contract, workOrder;
  LineDefaults(key, contract, workOrder);
  if (BlockingInUse && !FixedCycle && !NotSignedOff(employee, building, DayOfRow(Row))) {
    Tell(Tr("Dit gebouw is reeds afgemeld, u kunt niets meer wijzigen!"));
    Redraw();
    return false;
  }
  bool accept = true;
  if (OnCheckItem) OnCheckItem(building, contract, workOrder, CurrentWorkType, employee, 0, accept);
  if (!accept) return false;
  dagdata *d = GetDagData(key);
  if (!d) return false;
  d->OnMessage = [this](const std::string &m) { Tell(m); };
  const bool stored = d->AddBlock(SlotOfRow(Row), From, To, building, CurrentWorkType, CurrentHourKind, contract,
                                  workOrder, OvertimeMode, SurchargeMode, OvertimePercentageId);
  if (stored) AfterChange();
  return stored;
}

bool TydRegGrid::StoreBlockChanges() {
  std::string text = TypedText;
  TypedText.clear();
  if (text.empty()) return false;
  auto parse = [](const std::string &t, int &minutes) {
    const auto colon = t.find(':');
    try {
      if (colon != std::string::npos) {
        const int h = t.substr(0, colon).empty() ? 0 : std::stoi(t.substr(0, colon));
        const int m = colon + 1 < t.size() ? std::stoi(t.substr(colon + 1)) : 0;
        minutes = h * 60 + m;
      } else {
        size_t used = 0;
        const double hours = std::stod(t, &used);
        if (used != t.size()) return false;
        minutes = static_cast<int>(std::lround(hours * 60));
      }
    } catch (const std::exception &) {
      return false;
    }
    return minutes >= 0;
  };
  int minutes = 0;
  if (text[0] == '*') {
    if (parse(text.substr(1), minutes)) StartTime = InsertionPoint = std::min(minutes, 1439);
    Redraw();
    return true;
  }
  if (text[0] == '/') {
    // A date: day-month of the administration year.
    int d = 0, m = 0;
    const int year = YearOf(DayNumberToDate(FirstDay));
    if (std::sscanf(text.c_str() + 1, "%d-%d", &d, &m) == 2 && IsValidDate(year, m, d)) {
      const int day = DayNumberOfDate(EncodeDate(year, m, d));
      if (day >= FirstDay && day < EndDay) CurrentRow = day - FirstDay + 1;
    }
    Redraw();
    return true;
  }
  if (!parse(text, minutes) || minutes == 0) return false;
  if (minutes > 1440) {
    Tell(Tr("Input >= 24 uur, wordt niet geaccepteerd"));
    minutes = 1440;
  }
  const bool stored = NewBlock(CurrentRow, CurrentLine, InsertionPoint, InsertionPoint + minutes);
  // The next typed length goes on the next day from the same start.
  if (stored && CurrentRow < DayRowCount()) ++CurrentRow;
  Redraw();
  return stored;
}

bool TydRegGrid::CheckItemAtMouse(bool Add) {
  int col, row, line;
  CellAt(MouseX, MouseY, col, row, line);
  if (row < 1 || col != 2 || Lines.empty()) return false;
  const int key = Lines[line];
  dagdata *d = GetDagData(key);
  const int slot = SlotOfRow(row);
  int start, end;
  const int i = d ? d->SegmentAt(slot, MinuteAtX(MouseX), start, end) : -1;
  if (i < 0 || d->Days[slot][i].IsFree()) return false;
  const TDagItem &it = d->Days[slot][i];
  if (it.Building != BuildingOfLine(key) && !ShowOtherLines) return false;
  SelDagItem sel;
  sel.Key = i;
  sel.LineKey = key;
  sel.Slot = slot;
  sel.Start = start;
  sel.Block = it;
  ToggleSelectedItem(sel, Add);
  Redraw();
  return true;
}

void TydRegGrid::BeginBlockSelection() {
  int col, row, line;
  CellAt(MouseX, MouseY, col, row, line);
  if (row < 1) return;
  const int slot = SlotOfRow(row);
  for (int key : Lines)
    if (dagdata *d = GetDagData(key)) {
      std::vector<SelDagItem> found;
      d->CollectItemsInRange(found, slot, slot, 0, 1440, 0);
      for (SelDagItem &s : found)
        if (s.Block.Building == BuildingOfLine(key)) {
          s.LineKey = key;
          if (std::find(Selection.begin(), Selection.end(), s) == Selection.end()) Selection.push_back(s);
        }
    }
  Redraw();
}

bool TydRegGrid::MoveSelection() {
  if (Selection.empty()) return false;
  int col, row, line;
  CellAt(MouseX, MouseY, col, row, line);
  if (row < 1) return false;
  const int targetSlot = SlotOfRow(row);
  int firstSlot = Selection.front().Slot, earliest = 1440;
  for (const SelDagItem &s : Selection) {
    firstSlot = std::min(firstSlot, s.Slot);
    earliest = std::min(earliest, s.Start);
  }
  // On the time bar the earliest block starts at the mouse; elsewhere the blocks keep their times.
  const int shift = col == 2 ? SnapUp(MinuteAtX(MouseX), StepMinutes) - earliest : 0;
  bool any = false;
  for (const SelDagItem &s : Selection) {
    const int slot = s.Slot - firstSlot + targetSlot;
    dagdata *d = GetDagData(s.LineKey);
    if (!d || !d->ValidSlot(slot) || slot - FirstDay > DayRowCount()) continue;
    const int day = dagdata::DayOfSlot(slot);
    if (BlockingInUse && !FixedCycle && !NotSignedOff(EmployeeOfLine(s.LineKey), s.Block.Building, day)) {
      Tell(Tr("Dit gebouw is reeds afgemeld, u kunt niets meer wijzigen!"));
      break;
    }
    if (!CheckPeriodOpen(slot, "toegevoegd / gewijzigd")) break;
    d->OnMessage = [this](const std::string &m) { Tell(m); };
    const int from = std::clamp(s.Start + shift, 0, 1440 - s.Block.Minutes);
    any |= d->AddHours(slot, from, from + s.Block.Minutes, s.Block.Building, s.Block.WorkType, s.Block.Code,
                       s.Block.Contract, s.Block.WorkOrder, s.Block.Function, s.Block.Percentage == 25 ? 2 : 1);
  }
  if (any) AfterChange();
  Redraw();
  return any;
}

void TydRegGrid::ShiftSelection(int Minutes) {
  bool any = false;
  for (SelDagItem &s : Selection) {
    dagdata *d = GetDagData(s.LineKey);
    if (!d) continue;
    if (BlockingInUse && !FixedCycle &&
        !NotSignedOff(EmployeeOfLine(s.LineKey), s.Block.Building, dagdata::DayOfSlot(s.Slot))) {
      Tell(Tr("Dit gebouw is reeds afgemeld, u kunt niets meer wijzigen!"));
      break;
    }
    d->OnMessage = [this](const std::string &m) { Tell(m); };
    const int to = std::clamp(s.Start + Minutes, 0, 1440 - s.Block.Minutes);
    if (d->MoveBlock(s, s.Slot, to)) {
      s.Start = to;
      any = true;
    }
  }
  if (any) AfterChange();
}

bool TydRegGrid::ChangeBlockAtMouse() {
  int col, row, line;
  CellAt(MouseX, MouseY, col, row, line);
  if (row < 1 || col != 2 || Lines.empty()) return false;
  const int key = Lines[line], slot = SlotOfRow(row), minute = MinuteAtX(MouseX);
  dagdata *d = GetDagData(key);
  int start, end;
  const int i = d ? d->SegmentAt(slot, minute, start, end) : -1;
  if (i < 0 || d->Days[slot][i].IsFree()) return false;
  const TDagItem block = d->Days[slot][i];
  if (BlockingInUse && !FixedCycle && !NotSignedOff(EmployeeOfLine(key), block.Building, DayOfRow(row))) {
    Tell(Tr("De persoon ") + std::to_string(EmployeeOfLine(key)) + Tr(" is al afgemeld, ") +
         Tr("deze mag niet gewijzigd worden!"));
    return false;
  }
  if (!CheckPeriodOpen(slot, " gewijzigd")) return false;
  d->OnMessage = [this](const std::string &m) { Tell(m); };
  const int workType = CurrentWorkType ? CurrentWorkType : block.WorkType;
  if (!d->ChangeBlockAt(slot, minute, workType, block.Contract, block.WorkOrder, CurrentHourKind, OvertimeMode, false,
                        SurchargeMode, OvertimePercentageId))
    return false;
  AfterChange();
  return true;
}

void TydRegGrid::ShowBlockInfo() {
  int col, row, line;
  CellAt(MouseX, MouseY, col, row, line);
  if (row < 1 || Lines.empty() || !OnShowInfo) return;
  dagdata *d = GetDagData(Lines[line]);
  int start, end;
  const int slot = SlotOfRow(row);
  const int i = d ? d->SegmentAt(slot, MinuteAtX(MouseX), start, end) : -1;
  if (i < 0 || d->Days[slot][i].IsFree()) return;
  const TDagItem &it = d->Days[slot][i];
  const int len = end - start;
  std::string duration = Tr("Tijdsduur ");
  char buf[16];
  if (len / 60) {
    std::snprintf(buf, sizeof buf, "%2d", len / 60);
    duration += buf + Tr(" uur ");
  }
  if (len % 60) {
    std::snprintf(buf, sizeof buf, "%2d", len % 60);
    duration += buf + Tr(" min ");
  }
  OnShowInfo(duration, Tr("Bon : ") + std::to_string(it.WorkOrder) + " " + std::to_string(it.WorkType), " ");
}

void TydRegGrid::QuickFill(int Days, double Hours, int StartMinute) {
  if (Days <= 0 || Hours <= 0) return;
  const int total = static_cast<int>(Hours * 60);
  if (Hours * 60 - total > 0.1 && OnQuestion) {
    std::string q = Tr("Er kan %s minuut niet automatisch worden verdeeld. Wilt U toch verdelen?");
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", Hours * 60 - total);
    q.replace(q.find("%s"), 2, buf);
    if (OnQuestion(q, false) != 1) return;
  }
  const int perDay = static_cast<int>(std::trunc(std::trunc(total / static_cast<double>(Days) / 1.5) * 1.5));
  InsertionPoint = StartTime = std::clamp(StartMinute, 0, 1439);
  DistributeHours(Days, perDay, total - Days * perDay);
}

void TydRegGrid::DistributeHours(int Days, int PerDay, int Remainder) {
  if (Lines.empty() || Days <= 0) return;
  int distributed = 0, skipped = 0;
  bool any = false;
  while (distributed < Days) {
    const int day = FirstDay + CurrentRow - 1 + distributed + skipped;
    const int row = day - FirstDay + 1;
    if (row > DayRowCount()) break;
    const int dow = DayOfWeek(DayNumberToDate(day));
    if (!FixedCycle && (dow == 1 || dow == 7)) {
      ++skipped;
      continue;
    }
    ++distributed;
    const int minutes = PerDay + (distributed == Days ? Remainder : 0);
    try {
      const int start = InsertionPoint, end = start + minutes;
      any |= NewBlock(row, CurrentLine, start, std::min(end, 1440));
      // What passes midnight starts the next day at 00:00.
      if (end > 1440 && row + 1 <= DayRowCount()) any |= NewBlock(row + 1, CurrentLine, 0, end - 1440);
    } catch (const Exception &e) {
      Tell(Tr("Fout bij verdelen 1") + " " + e.Message());
    }
  }
  if (any) Redraw();
}

void TydRegGrid::DeleteLineEntries() {
  int col, row, line;
  CellAt(MouseX, MouseY, col, row, line);
  if (row < 1 || Lines.empty()) return;
  const int key = Lines[line], slot = SlotOfRow(row), employee = EmployeeOfLine(key), building = BuildingOfLine(key);
  if (BlockingInUse && !FixedCycle && !NotSignedOff(employee, building, DayOfRow(row))) {
    Tell(Tr("Deze persoon is al afgemeld, er mag niets meer verwijderd worden!"));
    Redraw();
    return;
  }
  if (!CheckPeriodOpen(slot, " verwijderd")) return;
  dagdata *d = GetDagData(key);
  if (!d) return;
  d->OnMessage = [this](const std::string &m) { Tell(m); };
  if (col == 0) {
    d->ClearDays(slot, slot);
    AfterChange();
  } else if (col == 1) {
    std::string q = Tr("Wilt u alle periode invoer op gebouw %d voor persoon %d verwijderen?");
    for (int v : {building, employee}) {
      const auto at = q.find("%d");
      if (at != std::string::npos) q.replace(at, 2, std::to_string(v));
    }
    if (OnQuestion && OnQuestion(q, false) != 1) return;
    d->DeleteProjectEntriesInRange(FirstDay, EndDay, building);
    AfterChange();
    RefreshLines();
  } else if (col == 2) {
    if (d->ClearBlock(slot, MinuteAtX(MouseX), building, !AllowClearOtherProjects)) AfterChange();
  }
  Redraw();
}

// ---------------------------------------------------------------- blocking

namespace {
std::string KindPhrase(int kind) {
  switch (kind) {
  case 1: return " het half jaar ";
  case 3: return " het kwartaal ";
  case 4:
  case 5: return " de periode ";
  case 7: return " de week ";
  case 8: return " de dag ";
  default: return " ";
  }
}
} // namespace

void TydRegGrid::SignOff(bool AllLines) {
  if (!TimeData || Lines.empty()) return;
  const bool person = dynamic_cast<TydRegGridPersoon *>(this) != nullptr;
  const int number = PeriodKind == 7 ? WeekOfDay(FirstDay) : WagePeriodOfDay(FirstDay);
  const std::string subject = person ? std::to_string(EmployeeOfLine(CurrentLineKey())) : std::to_string(BuildingOfLine(0));
  const std::string lines =
      AllLines ? (person ? " alle projecten voor" : " alle personen voor")
               : (person ? " project " + LineName(CurrentLineKey()) + " voor" : " werknemer " + LineName(CurrentLineKey()) + " voor");
  const std::string question = Tr((person ? "Weet u zeker dat u voor werknemer " : "Weet u zeker dat u voor gebouw ")) +
                               subject + Tr(" de uren invoer van ") + Tr(lines) + Tr(KindPhrase(PeriodKind)) +
                               std::to_string(number) + Tr(" wilt afmelden");
  if (OnQuestion && OnQuestion(question, true) != 1) return;
  std::vector<int> keys = AllLines ? Lines : std::vector<int>{CurrentLineKey()};
  tl::db::TTransactionScope tx(TimeData->DatabaseName);
  auto q = NewQuery(TimeData->DatabaseName);
  tl::db::OpenWith(*q, "select coalesce(max(AUN_ID), 0) from TBL_AFGEMELDE_UREN");
  int next = q->Fields()[0]->AsInteger() + 1;
  q->Close();
  tl::db::TPreparedStatement ins("insert into TBL_AFGEMELDE_UREN (AUN_ID, AUN_PERIODE, AUN_WEEK, AUN_WERKNEMERNUMMER, "
                                 "AUN_GEBOUWNUMMER, AUN_REL_ID) values (:ID, :P, :W, :E, :B, :R)",
                                 TimeData->DatabaseName);
  std::vector<std::string> added;
  const int weekOfFirst = WeekOfDay(FirstDay);
  for (int day = FirstDay; day < EndDay; ++day)
    for (int key : keys) {
      const int period = WagePeriodOfDay(day), week = PeriodKind == 7 ? weekOfFirst : WeekOfDay(day);
      const int employee = EmployeeOfLine(key), building = BuildingOfLine(key);
      const std::string k = std::to_string(period) + "-" + std::to_string(week) + "-" + std::to_string(employee) + "-" +
                            std::to_string(building);
      if (TimeData->IsSignedOff(k)) continue;
      ins.Execute({{"ID", next++},
                   {"P", period},
                   {"W", week},
                   {"E", employee},
                   {"B", building},
                   {"R", TTydData::EmployeeRelationId(TimeData->DatabaseName, employee)}});
      TimeData->AddSignedOff(k);
      added.push_back(k);
    }
  try {
    tx.Commit();
  } catch (...) {
    for (const std::string &k : added) TimeData->RemoveSignedOff(k);
    throw;
  }
  const int lastNumber = PeriodKind == 7 ? WeekOfDay(EndDay - 1) : WagePeriodOfDay(EndDay - 1);
  TimeData->WriteSignOffLog(person ? EmployeeOfLine(CurrentLineKey()) : (AllLines ? -1 : CurrentLineKey()),
                            person ? (AllLines ? -1 : CurrentLineKey()) : BuildingOfLine(0), SignOffChangeType(true),
                            lastNumber, PeriodKind, !person && AllLines ? "-1" : "", person && AllLines ? "-1" : "");
  Redraw();
}

void TydRegGrid::UndoSignOff(bool AllLines) {
  if (!TimeData || Lines.empty()) return;
  const bool person = dynamic_cast<TydRegGridPersoon *>(this) != nullptr;
  const int number = PeriodKind == 7 ? WeekOfDay(FirstDay) : WagePeriodOfDay(FirstDay);
  const std::string subject = person ? std::to_string(EmployeeOfLine(CurrentLineKey())) : std::to_string(BuildingOfLine(0));
  const std::string lines =
      AllLines ? (person ? " alle projecten voor" : " alle personen voor")
               : (person ? " project " + LineName(CurrentLineKey()) + " voor" : " werknemer " + LineName(CurrentLineKey()) + " voor");
  const std::string question = Tr((person ? "Weet u zeker dat u voor persoon " : "Weet u zeker dat u voor gebouw ")) +
                               subject + Tr(" de uren invoer van ") + Tr(lines) + Tr(KindPhrase(PeriodKind)) +
                               std::to_string(number) + Tr(" de afmelding ongedaan wilt maken");
  if (OnQuestion && OnQuestion(question, true) != 1) return;
  std::vector<int> keys = AllLines ? Lines : std::vector<int>{CurrentLineKey()};
  tl::db::TTransactionScope tx(TimeData->DatabaseName);
  tl::db::TPreparedStatement del("delete from TBL_AFGEMELDE_UREN where AUN_PERIODE = :P and AUN_WEEK = :W and "
                                 "AUN_WERKNEMERNUMMER = :E and AUN_GEBOUWNUMMER = :B",
                                 TimeData->DatabaseName);
  std::vector<std::string> removed;
  const int weekOfFirst = WeekOfDay(FirstDay);
  for (int day = FirstDay; day < EndDay; ++day)
    for (int key : keys) {
      const int period = WagePeriodOfDay(day), week = PeriodKind == 7 ? weekOfFirst : WeekOfDay(day);
      const int employee = EmployeeOfLine(key), building = BuildingOfLine(key);
      const std::string k = std::to_string(period) + "-" + std::to_string(week) + "-" + std::to_string(employee) + "-" +
                            std::to_string(building);
      if (!TimeData->IsSignedOff(k)) continue;
      del.Execute({{"P", period}, {"W", week}, {"E", employee}, {"B", building}});
      removed.push_back(k);
    }
  tx.Commit();
  for (const std::string &k : removed) TimeData->RemoveSignedOff(k);
  const int lastNumber = PeriodKind == 7 ? WeekOfDay(EndDay - 1) : WagePeriodOfDay(EndDay - 1);
  TimeData->WriteSignOffLog(person ? EmployeeOfLine(CurrentLineKey()) : (AllLines ? -1 : CurrentLineKey()),
                            person ? (AllLines ? -1 : CurrentLineKey()) : BuildingOfLine(0), SignOffChangeType(false),
                            lastNumber, PeriodKind, !person && AllLines ? "-1" : "", person && AllLines ? "-1" : "");
  Redraw();
}

// ---------------------------------------------------------------- per person

TydRegGridPersoon::TydRegGridPersoon(TComponent *AOwner) : TydRegGrid(AOwner) {}
TydRegGridPersoon::~TydRegGridPersoon() = default;

std::string TydRegGridPersoon::LineName(int Key) const {
  return ProjectName ? std::to_string(Key) + " " + ProjectName(Key) : std::to_string(Key);
}

void TydRegGridPersoon::LoadEmployee(int Employee) {
  Selection.clear();
  if (!TimeData) return;
  FData = TimeData->ReadDagdata(Employee);
  FData->EmployeeRelId = TTydData::EmployeeRelationId(TimeData->DatabaseName, Employee);
  TimeData->LoadEmployeeFunctions(*FData);
  TimeData->LoadProjectFunctions(*FData);
  FData->FixedCycle = FixedCycle;
  EmployeeNumber = Employee;
  int count;
  if (!FixedCycle) tl::hours::PeriodDayRange(PeriodKind, PeriodIndex, FirstDay, EndDay, count);
  RefreshLines();
  BuildRowHeaders();
  Changed = false;
  if (OnDataLoaded) OnDataLoaded(this);
  Redraw();
}

void TydRegGridPersoon::SaveEmployee() {
  if (!FData || !TimeData || !Changed) return;
  TimeData->WriteDagdata(*FData);
  for (int p : Lines) TimeData->LinkEmployeeToBuilding(p, EmployeeNumber, true);
  Changed = false;
}

void TydRegGridPersoon::ReloadData() { LoadEmployee(EmployeeNumber); }

void TydRegGridPersoon::RefreshLines() {
  if (!FData) {
    Lines.clear();
    return;
  }
  // The projects that have hours in the shown days, then those opened as a line by hand.
  const std::vector<int> opened = Lines;
  FData->CollectProjects(0, FirstDay + 1, EndDay);
  Lines = FData->ProjectList;
  for (int p : opened)
    if (std::find(Lines.begin(), Lines.end(), p) == Lines.end()) Lines.push_back(p);
  if (CurrentLine >= static_cast<int>(Lines.size())) CurrentLine = 0;
  Redraw();
}

void TydRegGridPersoon::OpenLine(int Key) {
  if (!FData || Key <= 0) return;
  if (std::find(Lines.begin(), Lines.end(), Key) == Lines.end()) Lines.push_back(Key);
  const bool fresh = FData->LoadProjectList(Key);
  if (fresh && TimeData && FData->ProjectFunctions.count(Key) == 0 && !FData->EmployeeFunctions.empty()) {
    RegisterEmployeeBuildingFunction(TimeData->DatabaseName, *FData, Key, FData->EmployeeFunctions.front());
    FData->ProjectFunctions[Key] = FData->EmployeeFunctions.front();
  }
  CurrentLine = static_cast<int>(std::find(Lines.begin(), Lines.end(), Key) - Lines.begin());
  if (OnLineSelected) OnLineSelected(Key);
  Redraw();
}

int TydRegGridPersoon::KindTotal(int Kind) const {
  if (!FData) return 0;
  int sum = 0;
  for (int p : Lines) sum += FData->MinutesOfKindOnBuilding(Kind, FirstDay, EndDay, p);
  return sum;
}

// ---------------------------------------------------------------- per building

TydRegGridGebouw::TydRegGridGebouw(TComponent *AOwner) : TydRegGrid(AOwner) {}
TydRegGridGebouw::~TydRegGridGebouw() = default;

std::string TydRegGridGebouw::LineName(int Key) const {
  return EmployeeName ? std::to_string(Key) + " " + EmployeeName(Key) : std::to_string(Key);
}

dagdata *TydRegGridGebouw::GetDagData(int Key) {
  auto it = FEmployees.find(Key);
  if (it != FEmployees.end()) return it->second.get();
  if (!TimeData) return nullptr;
  auto d = TimeData->ReadDagdata(Key);
  TimeData->LoadEmployeeFunctions(*d);
  TimeData->LoadProjectFunctions(*d);
  d->FixedCycle = FixedCycle;
  return (FEmployees[Key] = std::move(d)).get();
}

void TydRegGridGebouw::LoadProject(int Building) {
  Selection.clear();
  FEmployees.clear();
  BuildingNumber = Building;
  if (!TimeData) return;
  FBuilding = TimeData->ReadGebouwData(Building);
  if (!FBuilding) FBuilding = std::make_unique<GebouwData>(Building);
  int count;
  if (!FixedCycle) tl::hours::PeriodDayRange(PeriodKind, PeriodIndex, FirstDay, EndDay, count);
  Lines.clear();
  RefreshLines();
  BuildRowHeaders();
  Changed = false;
  if (OnDataLoaded) OnDataLoaded(this);
  Redraw();
}

void TydRegGridGebouw::SaveProject() {
  if (!TimeData || !Changed) return;
  for (auto &[employee, d] : FEmployees)
    if (d->Days != d->ReadDays) TimeData->WriteDagdata(*d);
  if (FBuilding) TimeData->WriteGebouwData(*FBuilding);
  Changed = false;
}

void TydRegGridGebouw::RefreshLines() {
  const std::vector<int> opened = Lines;
  Lines = FBuilding ? FBuilding->Employees : std::vector<int>{};
  for (int e : opened)
    if (std::find(Lines.begin(), Lines.end(), e) == Lines.end()) Lines.push_back(e);
  if (CurrentLine >= static_cast<int>(Lines.size())) CurrentLine = 0;
  Redraw();
}

void TydRegGridGebouw::OpenLine(int Key) {
  if (Key <= 0) return;
  if (!FBuilding) FBuilding = std::make_unique<GebouwData>(BuildingNumber);
  FBuilding->AddEmployee(Key);
  if (std::find(Lines.begin(), Lines.end(), Key) == Lines.end()) Lines.push_back(Key);
  if (dagdata *d = GetDagData(Key); d && TimeData && d->ProjectFunctions.count(BuildingNumber) == 0 &&
                                     !d->EmployeeFunctions.empty()) {
    RegisterEmployeeBuildingFunction(TimeData->DatabaseName, *d, BuildingNumber, d->EmployeeFunctions.front());
    d->ProjectFunctions[BuildingNumber] = d->EmployeeFunctions.front();
  }
  if (TimeData) TimeData->WriteGebouwData(*FBuilding);
  CurrentLine = static_cast<int>(std::find(Lines.begin(), Lines.end(), Key) - Lines.begin());
  Redraw();
}

int TydRegGridGebouw::KindTotal(int Kind) const {
  int sum = 0;
  for (int e : Lines) {
    auto it = FEmployees.find(e);
    if (it != FEmployees.end()) sum += it->second->MinutesOfKindOnBuilding(Kind, FirstDay, EndDay, BuildingNumber);
  }
  return sum;
}
