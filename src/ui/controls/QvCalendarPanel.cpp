#include "ui/controls/QvCalendarPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/VirtualKeys.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_CLASS(TNameofDays, TPersistent)
TL_IMPLEMENT_CLASS(TNameofMonths, TPersistent)
TL_IMPLEMENT_CLASS(TYearStartAt, TPersistent)
TL_IMPLEMENT_COMPONENT(TQvCalendarPanel, TCustomPanel)
static const bool tl_calendar_registered = (RegisterClass(TQvCalendarPanel::StaticClass()), true);

TL_PUBLISHED(TNameofDays) {
  const char *names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  for (int i = 0; i < 7; ++i)
    P.String(names[i], [i](const TNameofDays *d) { return d->Names[i]; }, [i](TNameofDays *d, const std::string &s) { d->Names[i] = s; });
}
TL_PUBLISHED(TNameofMonths) {
  const char *names[] = {"January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December"};
  for (int i = 0; i < 12; ++i)
    P.String(names[i], [i](const TNameofMonths *d) { return d->Names[i]; },
             [i](TNameofMonths *d, const std::string &s) { d->Names[i] = s; });
}
TL_PUBLISHED(TYearStartAt) {
  P.Integer("StartDay", &TYearStartAt::StartDay, &TYearStartAt::SetStartDay);
  P.Integer("StartMonth", &TYearStartAt::StartMonth, &TYearStartAt::SetStartMonth);
}
TL_PUBLISHED(TQvCalendarPanel) {
  P.Integer("TextColor", &TQvCalendarPanel::TextColor, &TQvCalendarPanel::SetTextColor).TypeName = "TColor";
  P.Integer("SelectColor", &TQvCalendarPanel::SelectColor, &TQvCalendarPanel::SetSelectColor).TypeName = "TColor";
  P.Integer("InversColor", &TQvCalendarPanel::InversColor, &TQvCalendarPanel::SetInversColor).TypeName = "TColor";
  P.Integer("WeekendColor", &TQvCalendarPanel::WeekendColor, &TQvCalendarPanel::SetWeekendColor).TypeName = "TColor";
  P.Object<TNameofDays>("NameofDays", &TQvCalendarPanel::NameofDays);
  P.Object<TNameofMonths>("NameofMonths", &TQvCalendarPanel::NameofMonths);
  P.Object<TYearStartAt>("YearStartAt", &TQvCalendarPanel::YearStartAt);
  P.Boolean("ShowWeeks", &TQvCalendarPanel::ShowWeeks, &TQvCalendarPanel::SetShowWeeks);
  P.Integer("StartDay", &TQvCalendarPanel::StartDay, &TQvCalendarPanel::SetStartDay);
  P.Boolean("DayMode", &TQvCalendarPanel::DayMode, &TQvCalendarPanel::SetDayMode);
  P.Integer("Day", &TQvCalendarPanel::Day, &TQvCalendarPanel::SetDay).Default = 1;
  P.Integer("Month", &TQvCalendarPanel::Month, &TQvCalendarPanel::SetMonth).Default = 1;
  P.Integer("Year", &TQvCalendarPanel::Year, &TQvCalendarPanel::SetYear).Default = 1;
  P.Boolean("MonthSelect", &TQvCalendarPanel::MonthSelect, &TQvCalendarPanel::SetMonthSelect);
  P.Boolean("EventHints", &TQvCalendarPanel::EventHints, &TQvCalendarPanel::SetEventHints);
  P.Integer("EventDayColor", &TQvCalendarPanel::EventDayColor, &TQvCalendarPanel::SetEventDayColor).TypeName = "TColor";
  P.Boolean("ShowSpecialDayHint", &TQvCalendarPanel::ShowSpecialDayHint, &TQvCalendarPanel::SetShowSpecialDayHint);
  P.Boolean("ShowSpecialDates", &TQvCalendarPanel::ShowSpecialDates, &TQvCalendarPanel::SetShowSpecialDates);
  P.Event("OnDaySelect", &TQvCalendarPanel::OnDaySelect, "TDaySelectEvent");
  P.Event("OnMonthSelect", &TQvCalendarPanel::OnMonthSelect);
  P.Event("OnGetDateHint", &TQvCalendarPanel::OnGetDateHint, "TGetDateEvent");
  P.Event("OnGetDateHintString", &TQvCalendarPanel::OnGetDateHintString, "TGetDateEventHint");
  P.Event("OnMonthChange", &TQvCalendarPanel::OnMonthChange, "TMonthChangeEvent");
  P.Event("OnDateChange", &TQvCalendarPanel::OnDateChange, "TDateChangeEvent");
}

namespace {
void ErrorBox(const std::string &text) { MessageDlg(TranslateText(text), mtError, TMsgDlgButtons{mbOK}); }
int DateParts(TDateTime d, int &y, int &m) {
  int day = 0;
  DecodeDate(d, y, m, day);
  return day;
}
} // namespace

// ---------------------------------------------------------------- names and year start

TNameofDays::TNameofDays() {
  for (int i = 0; i < 7; ++i) Names[i] = FormatSettings.ShortDayNames[(i + 1) % 7];
}
std::string TNameofDays::GetDay(int n) const { return n >= 1 && n <= 14 ? Names[(n - 1) % 7] : std::string(); }
void TNameofDays::Assign(const TPersistent *source) {
  if (auto *o = dynamic_cast<const TNameofDays *>(source)) {
    std::copy(std::begin(o->Names), std::end(o->Names), Names);
    return;
  }
  TPersistent::Assign(source);
}

TNameofMonths::TNameofMonths() {
  for (int i = 0; i < 12; ++i) Names[i] = FormatSettings.ShortMonthNames[i];
}
std::string TNameofMonths::GetMonth(int n) const { return n >= 1 && n <= 12 ? Names[n - 1] : std::string(); }
void TNameofMonths::Assign(const TPersistent *source) {
  if (auto *o = dynamic_cast<const TNameofMonths *>(source)) {
    std::copy(std::begin(o->Names), std::end(o->Names), Names);
    return;
  }
  TPersistent::Assign(source);
}

void TYearStartAt::SetStartDay(int v) {
  if (v < 1 || v > 31) return ErrorBox("Invalid day. Should be in [1..31]");
  FStartDay = v;
}
void TYearStartAt::SetStartMonth(int v) {
  if (v < 1 || v > 12) return ErrorBox("Invalid month. Should be in [1..12]");
  FStartMonth = v;
}

// ---------------------------------------------------------------- the panel

TQvCalendarPanel::TQvCalendarPanel(TComponent *AOwner)
    : TCustomPanel(AOwner), FNameofDays(std::make_unique<TNameofDays>()), FNameofMonths(std::make_unique<TNameofMonths>()),
      FYearStartAt(std::make_unique<TYearStartAt>()) {
  SetBounds(Left(), Top(), 122, 115);
  SetColor(static_cast<TColor>(16579836));
  Font()->SetName("Arial");
  Font()->SetSize(7);
  SetTabStop(true);
  FSelected = FShown = FUndoDate = std::floor(static_cast<double>(::Date()));
  SetCaptionText();
}

TQvCalendarPanel::~TQvCalendarPanel() = default;

int TQvCalendarPanel::DaysIn(int month, int year) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return days[month - 1];
  if (year % 400 == 0) return 29;
  if (year % 100 == 0) return 28;
  return year % 4 == 0 ? 29 : 28;
}

void TQvCalendarPanel::SetStartDay(int v) {
  FStartDay = std::clamp(v, 1, 7);
  Invalidate();
}

void TQvCalendarPanel::SetDayMode(bool v) {
  FDayMode = v;
  SetCaptionText();
  Invalidate();
}

void TQvCalendarPanel::SetShowSpecialDayHint(bool v) {
  if (v == FShowSpecialDayHint) return;
  FShowSpecialDayHint = v;
  Invalidate();
}
void TQvCalendarPanel::SetShowSpecialDates(bool v) {
  if (v == FShowSpecialDates) return;
  FShowSpecialDates = v;
  Invalidate();
}

int TQvCalendarPanel::Day() const {
  int y = 0, m = 0;
  return DateParts(FSelected, y, m);
}
int TQvCalendarPanel::Month() const {
  int y = 0, m = 0;
  DateParts(FSelected, y, m);
  return m;
}
int TQvCalendarPanel::Year() const {
  int y = 0, m = 0;
  DateParts(FSelected, y, m);
  return y;
}

void TQvCalendarPanel::SetDay(int v) {
  try {
    SetDate(v, Month(), Year());
  } catch (const std::exception &) {
    ErrorBox("Invalid date");
  }
  Invalidate();
}
void TQvCalendarPanel::SetMonth(int v) {
  try {
    SetDate(Day(), v, Year());
  } catch (const std::exception &) {
    ErrorBox("Invalid date");
  }
  Invalidate();
}
void TQvCalendarPanel::SetYear(int v) {
  try {
    SetDate(Day(), Month(), v);
  } catch (const std::exception &) {
    ErrorBox("Invalid date");
  }
  Invalidate();
}

void TQvCalendarPanel::SetDate(int day, int month, int year) {
  const TDateTime d = EncodeDate(year, month, day);
  FSelected = FShown = FUndoDate = d;
  SetCaptionText();
  Invalidate();
}

void TQvCalendarPanel::AddSpecialDate(const std::string &name, const std::string &hint, TDateTime date, bool enabled,
                                      bool ownDate, TColor color) {
  FSpecialDates.push_back({name, std::floor(static_cast<double>(date)), hint, enabled, color, ownDate});
}

void TQvCalendarPanel::ClearSpecialDates() { FSpecialDates.clear(); }

bool TQvCalendarPanel::GetSpecialDate(TDateTime date, TColor &color, std::string &hint, std::string &name) const {
  if (!FShowSpecialDates || FSpecialDates.empty()) return false;
  color = clNone;
  hint.clear();
  name.clear();
  const double d = std::floor(static_cast<double>(date));
  for (const auto &s : FSpecialDates) {
    if (!s.Enabled || static_cast<double>(s.Date) != d) continue;
    color = s.Color;
    hint = s.Hint;
    name = Trim(s.Name).empty() ? "Unknown" : s.Name;
    return true;
  }
  return false;
}

int TQvCalendarPanel::WeekNumber(int day, int month, int year) const {
  const int sm = FYearStartAt->StartMonth(), sd = FYearStartAt->StartDay();
  int startYear = year;
  if (month < sm || (month == sm && day < sd)) --startYear;
  TDateTime start = 0;
  if (!TryEncodeDate(startYear, sm, std::min(sd, DaysIn(sm, startYear)), start)) return 0;
  const int d = static_cast<int>(EncodeDate(year, month, day) - start);
  const int w = DayOfWeek(start);
  return (d + w - 2) / 7 + 1;
}

void TQvCalendarPanel::SetCaptionText() {
  int y = 0, m = 0;
  DateParts(FShown, y, m);
  FCaptionText = FDayMode ? FNameofMonths->GetMonth(m) + " " + IntToStr(y) : IntToStr(y);
  if (FCaptionText.size() > 12) FCaptionText.resize(12);
}

namespace {
TBitmap &Measure(const TFont *font) {
  static TBitmap bmp(1, 1);
  bmp.Canvas()->SetFont(font);
  return bmp;
}
} // namespace

int TQvCalendarPanel::WeekColumnWidth() const { return FShowWeeks ? Measure(Font()).Canvas()->TextWidth("99") : 0; }
int TQvCalendarPanel::CellWidth() const { return Measure(Font()).Canvas()->TextWidth("99") + 5 + (FShowWeeks ? 0 : 1); }
int TQvCalendarPanel::RowHeight() const { return Measure(Font()).Canvas()->TextHeight("99") + 2; }

int TQvCalendarPanel::Offset() const {
  int y = 0, m = 0;
  DateParts(FShown, y, m);
  int o = DayOfWeek(EncodeDate(y, m, 1)) - FStartDay - 1;
  if (o < 0) o += 7;
  return o;
}

TPoint TQvCalendarPanel::DayCellPoint(int column, int row) const {
  // The middle of the cell, the text being right-aligned at column x cell width.
  const int cw = CellWidth(), rh = RowHeight();
  return {column * cw + WeekColumnWidth() - cw / 2 + 3, row * rh + 16 + rh / 2};
}

void TQvCalendarPanel::StepMonth(int step) {
  int y = 0, m = 0;
  int d = DateParts(FShown, y, m);
  m += step;
  while (m < 1) m += 12, --y;
  while (m > 12) m -= 12, ++y;
  d = std::min(d, DaysIn(m, y));
  FShown = FSelected = EncodeDate(y, m, d);
  SetCaptionText();
  FMonthStep = true;
  FSuppress = true;
  Invalidate();
}

void TQvCalendarPanel::StepYear(int step) {
  int y = 0, m = 0;
  int d = DateParts(FShown, y, m);
  y += step;
  d = std::min(d, DaysIn(m, y));
  FShown = FSelected = EncodeDate(y, m, d);
  SetCaptionText();
  FMonthStep = true;
  Invalidate();
}

TDateTime TQvCalendarPanel::DateAt(int x, int y, bool allowStep) {
  const int cw = CellWidth(), rh = RowHeight();
  const int column = std::min(std::max(x, 0) / cw, 6);
  const int row = std::min(std::max(y - 16 - rh, 0) / rh, 5);
  const int index = column + 7 * row - Offset();
  int sy = 0, sm = 0;
  DateParts(FShown, sy, sm);
  int day = index + 1;
  int month = sm, year = sy;
  int step = 0;
  if (index < 0) {
    step = -1;
    if (--month < 1) month = 12, --year;
    day += DaysIn(month, year);
  } else if (day > DaysIn(sm, sy)) {
    step = 1;
    day -= DaysIn(sm, sy);
    if (++month > 12) month = 1, ++year;
  }
  if (step != 0 && allowStep) StepMonth(step);
  return EncodeDate(year, month, day);
}

void TQvCalendarPanel::Select(TDateTime d) {
  FSelected = FShown = d;
  SetCaptionText();
  Invalidate();
}

void TQvCalendarPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomPanel::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  if (CanFocus()) SetFocus();
  const int W = Width(), wk = WeekColumnWidth();
  FDownPoint = {FDayMode ? x - wk : x, y};
  if (FMonthSelect && x >= FCaptionLeft && x <= FCaptionRight && y >= 1 && y <= 14) {
    SetDayMode(!FDayMode);
    if (OnMonthSelect) OnMonthSelect(this);
    return;
  }
  if (x >= 1 && x <= 14 && y >= 1 && y <= 14) {
    FDayMode ? StepMonth(-1) : StepYear(-1);
    return;
  }
  const int m = FDayMode ? 0 : wk;
  if (W + m - 15 < x + wk && x + wk < W + m - 2 && y >= 1 && y <= 14) {
    FDayMode ? StepMonth(1) : StepYear(1);
    return;
  }
  if (FDayMode) {
    if (y > RowHeight() + 16) Select(DateAt(x - wk - 3, y, true));
    return;
  }
  if (y > 16 + 12) {
    const int cw = std::max(1, W / 4), rh = std::max(1, (Height() - 16) / 4);
    const int column = x / cw + 1;
    int row = (y - 16 + 10) / rh;
    if (row == 0) row = 1;
    int month = column + 4 * (row - 1);
    if (month > 12) month -= 4;
    month = std::clamp(month, 1, 12);
    int sy = 0, sm = 0;
    const int d = DateParts(FSelected, sy, sm);
    FSelected = FShown = EncodeDate(sy, month, std::min(d, DaysIn(month, sy)));
    FDayMode = true;
    SetCaptionText();
    Invalidate();
  }
}

void TQvCalendarPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomPanel::MouseUp(button, shift, x, y);
  if (button == mbRight) Select(FUndoDate);
  const int px = FDayMode ? x - WeekColumnWidth() : x;
  const bool moved = std::abs(px - FDownPoint.X) >= 4 || std::abs(y - FDownPoint.Y) >= 4;
  if (moved && !FMonthStep) return;
  FMonthStep = false;
  if (!FSuppress && OnDaySelect) OnDaySelect(this, FSelected);
  FSuppress = false;
}

void TQvCalendarPanel::MouseMove(TShiftState shift, int x, int y) {
  TCustomPanel::MouseMove(shift, x, y);
  const int W = Width(), wk = WeekColumnWidth();
  auto set = [this](bool &flag, bool v) {
    if (flag != v) {
      flag = v;
      Invalidate();
    }
  };
  set(FHoverCaption, FMonthSelect && x >= FCaptionLeft && x <= FCaptionRight && y >= 1 && y <= 14);
  set(FHoverLeft, x > 3 && x < 13 && y > 0 && y < 15);
  const int m = FDayMode ? 0 : wk;
  set(FHoverRight, W + m - 15 < x + wk && x + wk < W + m - 2 && y >= 1 && y <= 14);
  if (!FDayMode || y <= RowHeight() + 16) return;
  const int cw = CellWidth(), rh = RowHeight();
  const int col = std::min(std::max(x - wk, 0) / cw, 6), row = std::min(std::max(y - 16 - rh, 0) / rh, 5);
  const TDateTime d = DateAt(x - wk, y, false);
  if (col != FHoverCol || row != FHoverRow) {
    FHintText.clear();
    if (FShowSpecialDayHint) {
      TColor c;
      std::string hint, name;
      if (GetSpecialDate(d, c, hint, name)) FHintText = name + " (" + FormatDateTime("dd.mm.yyyy", d) + "): " + hint;
    }
  }
  if (OnGetDateHintString) {
    bool isEvent = false;
    std::string hint;
    OnGetDateHintString(this, d, isEvent, hint);
    if (FEventHints && !hint.empty()) FHintText = hint;
  }
  SetHint(FHintText);
  FHoverCol = col;
  FHoverRow = row;
}

void TQvCalendarPanel::MoveBy(int days, WORD key) {
  const TDateTime old = FSelected;
  if (key == VK_PRIOR || key == VK_NEXT) StepMonth(key == VK_PRIOR ? -1 : 1);
  else Select(FShown + days);
  if (OnDateChange) OnDateChange(this, old, FSelected);
  if ((key == VK_PRIOR || key == VK_NEXT) && OnMonthChange) OnMonthChange(this, old, FSelected);
}

bool TQvCalendarPanel::KeyDown(WORD &key, TShiftState shift) {
  if (FDayMode) {
    switch (key) {
    case VK_LEFT: MoveBy(-1, key); key = 0; return true;
    case VK_UP: MoveBy(-7, key); key = 0; return true;
    case VK_RIGHT: MoveBy(1, key); key = 0; return true;
    case VK_DOWN: MoveBy(7, key); key = 0; return true;
    default: break;
    }
  }
  if (key == VK_PRIOR || key == VK_NEXT) {
    MoveBy(0, key);
    // A month step by key is no click: nothing is held back for the next one.
    FMonthStep = FSuppress = false;
    key = 0;
    return true;
  }
  return TCustomPanel::KeyDown(key, shift);
}

bool TQvCalendarPanel::KeyPress(char &key) {
  if (key == ' ' && FMonthSelect) {
    SetDayMode(!FDayMode);
    return true;
  }
  if (key == 27) {
    FSelected = FShown = FUndoDate;
    SetCaptionText();
    return true;
  }
  return TCustomPanel::KeyPress(key);
}

void TQvCalendarPanel::DoEnter() {
  TCustomPanel::DoEnter();
  Invalidate();
}
void TQvCalendarPanel::DoExit() {
  TCustomPanel::DoExit();
  Invalidate();
}

void TQvCalendarPanel::Paint() {
  TCustomPanel::Paint();
  PaintOn(Canvas());
}

void TQvCalendarPanel::PaintOn(TCanvas *c) {
  const int W = Width(), H = Height();
  c->SetFont(Font());
  for (int y = 0; y < H; ++y) {
    const int level = 0xFD - (0xFD - 0xDE) * y / std::max(1, H - 1);
    c->Pen()->SetColor(static_cast<TColor>(level | level << 8 | level << 16));
    c->MoveTo(0, y);
    c->LineTo(W, y);
  }
  c->Pen()->SetColor(FHoverLeft ? FTextColor : static_cast<TColor>(0x808080));
  c->Brush()->SetColor(c->Pen()->Color());
  c->Brush()->SetStyle(bsSolid);
  c->Polygon({{10, 1}, {5, 5}, {10, 9}});
  c->Pen()->SetColor(FHoverRight ? FTextColor : static_cast<TColor>(0x808080));
  c->Brush()->SetColor(c->Pen()->Color());
  c->Polygon({{W - 10, 1}, {W - 10, 9}, {W - 5, 5}});
  c->Brush()->SetStyle(bsClear);
  const int wk = WeekColumnWidth(), cw = CellWidth(), rh = RowHeight();
  const int capW = c->TextWidth(FCaptionText);
  FCaptionLeft = (W - capW - wk) / 2 + wk;
  FCaptionRight = FCaptionLeft + capW;
  c->Font()->SetColor(FHoverCaption ? static_cast<TColor>(0x808080) : FTextColor);
  c->TextOut(FCaptionLeft, 0, FCaptionText);
  int sy = 0, sm = 0;
  DateParts(FShown, sy, sm);
  auto rightText = [&](int x, int y, const std::string &t) { c->TextOut(x - c->TextWidth(t), y, t); };
  if (FDayMode) {
    const int o = Offset();
    if (FShowWeeks) {
      c->Pen()->SetColor(FTextColor);
      c->MoveTo(wk + 3, rh + 16 - 12);
      c->LineTo(wk + 3, H - 4);
      c->Font()->SetColor(clGray);
      const int first = WeekNumber(1, sm, sy);
      for (int r = 1; r <= 6; ++r) {
        const int n = first + r - 1;
        c->TextOut(1, r * rh + 16, IntToStr(n <= 53 ? n : n - 53));
      }
    }
    int ty = 0, tm = 0;
    DateParts(::Date(), ty, tm);
    const int todayName = (DayOfWeek(::Date()) + 5) % 7 + 1; // 1 = Monday
    for (int col = 1; col <= 7; ++col) {
      const int nameIndex = (col + FStartDay - 1 - 1) % 7 + 1;
      const bool today = tm == sm && nameIndex == todayName;
      c->Font()->SetStyle(today ? TFontStyles(fsBold) : TFontStyles());
      c->Font()->SetColor(today ? FSelectColor : FTextColor);
      rightText(col * cw + wk, 16, " " + FNameofDays->GetDay(col + FStartDay - 1));
    }
    const int len = DaysIn(sm, sy);
    int py = sy, pm = sm - 1;
    if (pm < 1) pm = 12, --py;
    int selY = 0, selM = 0;
    const int selD = DateParts(FSelected, selY, selM);
    for (int r = 1; r <= 6; ++r)
      for (int col = 1; col <= 7; ++col) {
        const int n = col + 7 * (r - 1) - o;
        const int x = col * cw + wk, y = r * rh + 16;
        TDateTime d;
        std::string text;
        bool inMonth = false;
        if (n < 1) {
          text = IntToStr(DaysIn(pm, py) + n);
          d = EncodeDate(sy, sm, 1) + (n - 1);
        } else if (n > len) {
          text = IntToStr(n - len);
          d = EncodeDate(sy, sm, len) + (n - len);
        } else {
          text = IntToStr(n);
          d = EncodeDate(sy, sm, n);
          inMonth = true;
        }
        bool isEvent = false;
        if (OnGetDateHint) OnGetDateHint(this, d, isEvent);
        c->Font()->SetStyle(isEvent ? TFontStyles(fsBold) : TFontStyles());
        TColor colour = FInversColor;
        if (inMonth) {
          TColor special = clNone;
          std::string hint, name;
          const bool isSpecial = GetSpecialDate(d, special, hint, name);
          const int dow = DayOfWeek(d);
          if (selY == sy && selM == sm && selD == n) {
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(FSelectColor);
            c->FillRect(Rect(x - cw + 2, y, x + 1, y + rh));
            c->Brush()->SetStyle(bsClear);
            colour = isSpecial ? special : FInversColor;
          } else if (isSpecial) {
            colour = special;
          } else if (isEvent) {
            colour = FEventDayColor;
          } else {
            colour = dow == 1 || dow == 7 ? FWeekendColor : FTextColor;
          }
        } else if (isEvent) {
          colour = FEventDayColor;
        }
        c->Font()->SetColor(colour);
        rightText(x, y, text);
      }
    c->Font()->SetStyle(TFontStyles());
    return;
  }
  const std::string title = TranslateText("Select month");
  c->Font()->SetColor(FTextColor);
  c->TextOut((W - c->TextWidth(title)) / 2, 16, title);
  const int mw = W / 4, mh = (H - 16) / 4;
  for (int month = 1; month <= 12; ++month) {
    const int col = (month - 1) % 4 + 1, row = (month - 1) / 4 + 1;
    std::string name = AnsiLowerCase(FNameofMonths->GetMonth(month));
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    const int x = (col - 1) * mw + 5, y = row * mh + 16 - 10;
    if (month == sm) {
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(FSelectColor);
      c->FillRect(Rect(x - 2, y, x + c->TextWidth(name) + 2, y + RowHeight()));
      c->Brush()->SetStyle(bsClear);
      c->Font()->SetColor(FInversColor);
    } else {
      c->Font()->SetColor(FTextColor);
    }
    c->TextOut(x, y, name);
  }
}
