#include "app/home/frm_SideBar.h"
#include "app/home/HomeShared.h"

#include <cmath>
#include <filesystem>

#include "app/home/frm_HSFullRSS.h"
#include "app/home/frm_SideBarDialogs.h"
#include "core/session/Dm_Instellingen.h"
#include "db/DBUtils.h"
#include "db/QVSession.h"
#include "platform/rtl/DateUtils.h"
#include "platform/shell/ShellCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Registry.h"
#include "ui/FormResources.h"
#include "ui/controls/QvCalendarPanel.h"
#include "app/home/HomeTexts.h"

TL_IMPLEMENT_FORM(TfrmSideBar, TFrmQuorvanel)

namespace {
using tl::home::kSideBarKey;
using tl::home::kCalendarKey;
using tl::home::kCustomDatesKey;
using tl::home::kRSSKey;
using tl::home::kFeedsKey;
using tl::home::kWeatherKey;
constexpr TColor kMainColor = 0xF9F9F9;
constexpr double kPi = 3.14159265358979323846;

using tl::home::LoggedOnUser;

TPanel *Panel(TComponent *owner, TWinControl *parent, const std::string &name, TAlign align, int height, int tag = 0) {
  auto *p = new TPanel(owner);
  p->SetName(name);
  p->SetParent(parent);
  p->SetAlign(align);
  p->SetHeight(height);
  p->SetTag(tag);
  p->SetBevelOuter(bvNone);
  p->SetShowCaption(false);
  p->SetParentColor(true);
  return p;
}

TLabel *Label(TComponent *owner, TWinControl *parent, const std::string &name, int left, int top, int width,
              const std::string &caption = "", int tag = 0) {
  auto *l = new TLabel(owner);
  l->SetName(name);
  l->SetParent(parent);
  l->SetBounds(left, top, width, 15);
  l->SetAutoSize(false);
  l->SetCaption(caption);
  l->SetTag(tag);
  return l;
}

void SetCalendarDate(TQvCalendarPanel *cp, TDateTime d) {
  int y, m, day;
  DecodeDate(d, y, m, day);
  cp->SetDate(day, m, y);
}

// A text cut with a trailing ellipsis to about what a label of the width shows.
std::string Fit(const std::string &text, int width) {
  const size_t chars = static_cast<size_t>(std::max(4, width / 6));
  return text.size() <= chars ? text : text.substr(0, chars - 3) + "...";
}
} // namespace

std::vector<TClockHand> ClockHands(TDateTime time, int width, int height) {
  int h, m, s, ms;
  DecodeTime(time, h, m, s, ms);
  const double cx = width / 2.0, cy = height / 2.0;
  const double length = 0.6 * (std::min(cx, cy) - 12);
  const double angles[3] = {kPi / 2 - (m + (h % 12) * 60) * 2 * kPi / 720, kPi / 2 - m * 2 * kPi / 60,
                            kPi / 2 - s * 2 * kPi / 60};
  std::vector<TClockHand> hands;
  for (double a : angles)
    hands.push_back({static_cast<int>(std::lround(cx + length * std::cos(a))),
                     static_cast<int>(std::lround(cy - length * std::sin(a)))});
  return hands;
}

TfrmSideBar::TfrmSideBar(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
TfrmSideBar::~TfrmSideBar() = default;

std::vector<TPanel *> TfrmSideBar::Parts() const { return {pClock, pCalendar, pWeather, pRSS, pShortcuts}; }

void TfrmSideBar::BindComponents() {
  TFrmQuorvanel::BindComponents();
  SetBorderStyle(bsNone);
  SetCaption("");
  pMainPanel = Panel(this, this, "pMainPanel", alClient, 0);
  pMainPanel->SetParentColor(false);
  pMainPanel->SetColor(kMainColor);
  pClock = Panel(this, pMainPanel, "pClock", alTop, 130, 10);
  pClock->SetTop(0);
  pCalendar = Panel(this, pMainPanel, "pCalendar", alTop, 150, 20);
  pCalendar->SetTop(200);
  pWeather = Panel(this, pMainPanel, "pWeather", alTop, 100, 30);
  pWeather->SetTop(400);
  pRSS = Panel(this, pMainPanel, "pRSS", alTop, 230, 40);
  pRSS->SetTop(600);
  pRSS->SetVisible(false);
  pShortcuts = Panel(this, pMainPanel, "pShortcuts", alClient, 150, 50);

  iClock = new TImage(this);
  iClock->SetName("iClock");
  iClock->SetParent(pClock);
  iClock->SetBounds(9, 5, 120, 120);
  iClock->SetTransparent(true);

  lblMonthYear = Label(this, pCalendar, "lblMonthYear", 8, 6, 130);
  lblDay = Label(this, pCalendar, "lblDay", 8, 28, 130);
  lblDay->Font()->SetSize(28);
  lblDayName = Label(this, pCalendar, "lblDayName", 8, 90, 130);
  iPageCurl = Label(this, pCalendar, "iPageCurl", 112, 120, 24, "\xC2\xBB");
  for (TLabel *l : {lblMonthYear, lblDay, lblDayName})
    l->OnClick = [this](TObject *) { ShowMonthView(); };
  iPageCurl->OnClick = [this](TObject *) {
    SetCalendarDate(CP, DateOf(Date()));
    ShowMonthView();
  };
  CP = new TQvCalendarPanel(this);
  CP->SetName("CP");
  CP->SetParent(pCalendar);
  CP->SetBounds(8, 4, 122, 140);
  CP->SetVisible(false);
  CP->OnDaySelect = [this](TObject *, TDateTime d) { ShowDay(d); };

  lblTemperature = Label(this, pWeather, "lblTemperature", 8, 10, 60);
  lblMinMax = Label(this, pWeather, "lblMinMax", 8, 34, 120);
  lblPlace = Label(this, pWeather, "lblPlace", 8, 58, 130);
  iCurrentCondition = new TImage(this);
  iCurrentCondition->SetName("iCurrentCondition");
  iCurrentCondition->SetParent(pWeather);
  iCurrentCondition->SetBounds(80, 4, 50, 50);
  iCurrentCondition->SetStretch(true);

  lblPrev = Label(this, pRSS, "lblPrev", 4, 4, 12, "\xC2\xAB", 100);
  lblSource = Label(this, pRSS, "lblSource", 18, 4, 100, "", 100);
  lblNext = Label(this, pRSS, "lblNext", 124, 4, 12, "\xC2\xBB", 100);
  lblPrev->OnClick = [this](TObject *) { PreviousFeed(); };
  lblNext->OnClick = [this](TObject *) { NextFeed(); };
  for (int i = 0; i < 4; ++i) {
    lbFeed[i] = Label(this, pRSS, "lbFeed" + std::to_string(i + 1), 4, 24 + i * 46, 136);
    lbFeedDesc[i] = Label(this, pRSS, "lbFeedDesc" + std::to_string(i + 1), 4, 40 + i * 46, 136);
    lbFeed[i]->OnClick = [this, i](TObject *) { ShowHeadline(i); };
  }
  btnUp = new TButton(this);
  btnUp->SetName("btnUp");
  btnUp->SetParent(pRSS);
  btnUp->SetBounds(4, 208, 24, 18);
  btnUp->SetCaption("^");
  btnUp->OnClick = [this](TObject *) {
    if (!ShownItems.empty()) ShowFeedPage(std::max(0, ShownItems.front() - 4));
  };
  btnDown = new TButton(this);
  btnDown->SetName("btnDown");
  btnDown->SetParent(pRSS);
  btnDown->SetBounds(32, 208, 24, 18);
  btnDown->SetCaption("v");
  btnDown->OnClick = [this](TObject *) {
    if (!ShownItems.empty()) ShowFeedPage(ShownItems.back() + 1);
  };
  lblCounter = Label(this, pRSS, "lblCounter", 64, 210, 70, "", 100);
  lblError = Label(this, pRSS, "lblError", 4, 40, 136, "", 100);
  lblError->SetVisible(false);
  lblNotice = Label(this, pRSS, "lblNotice", 4, 192, 136, "", 100);
  lblNotice->SetVisible(false);
  iRSSLogo = Label(this, pRSS, "iRSSLogo", 50, 100, 40, "RSS", 100);
  iRSSLogo->SetVisible(false);

  slvShortcuts = new TShellListView(this);
  slvShortcuts->SetName("slvShortcuts");
  slvShortcuts->SetParent(pShortcuts);
  slvShortcuts->SetAlign(alClient);
  slvShortcuts->SetShowColumnHeaders(false);
  slvShortcuts->SetVisible(false);

  pConfig = Panel(this, pMainPanel, "pConfig", alNone, 47);
  pConfig->SetWidth(11);
  pConfig->SetVisible(false);
  iClose = Panel(this, pConfig, "iClose", alTop, 15);
  iClose->SetShowCaption(true);
  iClose->SetCaption("x");
  iConfigure = Panel(this, pConfig, "iConfigure", alTop, 15);
  iConfigure->SetShowCaption(true);
  iConfigure->SetCaption("*");
  iDrag = Panel(this, pConfig, "iDrag", alTop, 15);
  iDrag->SetShowCaption(true);
  iDrag->SetCaption("=");
  iClose->OnClick = [this](TObject *) { ClosePart(StripPart()); };
  iConfigure->OnClick = [this](TObject *) { ConfigurePart(StripPart()); };
  iDrag->OnMouseDown = [this](TObject *, TMouseButton, TShiftState, int, int) { BeginDrag(StripPart()); };
  iDrag->OnMouseMove = [this](TObject *, TShiftState, int x, int y) {
    if (Dragging) DragTo(pMainPanel->ScreenToClient(iDrag->ClientToScreen(TPoint{x, y})).Y);
  };
  iDrag->OnMouseUp = [this](TObject *, TMouseButton, TShiftState, int, int) { EndDrag(); };
  for (TPanel *strip : {iClose, iConfigure, iDrag}) {
    strip->OnMouseEnter = [this](TObject *) { Hover = true; };
    strip->OnMouseLeave = [this](TObject *) {
      Hover = false;
      ttClosePConfig->SetEnabled(true);
    };
  }
  for (TPanel *part : Parts()) {
    auto enter = [this, part](TObject *) { ShowConfigStrip(part); };
    auto leave = [this](TObject *) {
      Hover = false;
      ttClosePConfig->SetEnabled(true);
    };
    part->OnMouseEnter = enter;
    part->OnMouseLeave = leave;
    for (int i = 0; i < part->ControlCount(); ++i) {
      part->Controls(i)->OnMouseEnter = enter;
      part->Controls(i)->OnMouseLeave = leave;
    }
  }

  pmMain = new TPopupMenu(this);
  pmMain->SetName("pmMain");
  auto item = [this](TMenuItem *&m, const std::string &name, const std::string &caption, int tag) {
    m = new TMenuItem(this);
    m->SetName(name);
    m->SetCaption(HomeText(caption));
    m->SetTag(tag);
    TMenuItem *self = m;
    m->OnClick = [this, self](TObject *) {
      for (TPanel *p : Parts())
        if (p->Tag() == self->Tag()) SetPartVisible(p, !self->Checked());
      if (self == miShortcutsVisible) LoadShortcuts();
    };
    pmMain->Items()->Add(m);
  };
  item(miClockVisible, "miClockVisible", "Clock", 10);
  item(miCalendarVisible, "miCalendarVisible", "Calendar", 20);
  item(miWeatherVisible, "miWeatherVisible", "Weather", 30);
  miWeatherVisible->SetVisible(false);
  item(miRSSFeedsVisible, "miRSSFeedsVisible", "RSS Feeds", 40);
  item(miShortcutsVisible, "miShortcutsVisible", HomeTextNl("Snelkoppelingen"), 50);
  pMainPanel->SetPopupMenu(pmMain);

  ttTimer = new TTimer(this);
  ttTimer->SetName("ttTimer");
  ttTimer->SetInterval(1000);
  ttTimer->SetEnabled(false);
  ttTimer->OnTimer = [this](TObject *s) { ttTimerTimer(s); };
  ttClosePConfig = new TTimer(this);
  ttClosePConfig->SetName("ttClosePConfig");
  ttClosePConfig->SetInterval(3500);
  ttClosePConfig->SetEnabled(false);
  ttClosePConfig->OnTimer = [this](TObject *) {
    if (!Hover) {
      pConfig->SetVisible(false);
      ttClosePConfig->SetEnabled(false);
    }
  };
}

void TfrmSideBar::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  FFeedFetch = std::make_unique<TBackgroundFetch>();
  FWeatherFetch = std::make_unique<TBackgroundFetch>();
  LoadPartsVisibility();
  ttTimer->SetEnabled(true);
  SetCalendarDate(CP, DateOf(Date()));
  ShowDay(DateOf(Date()));
  LoadCalendarSettings();
  Hover = false;
  FeedList.clear();
  ClearFeedLines();
  LoadShortcuts();
  TickCount = 0;
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (reg.OpenKeyReadOnly(kWeatherKey)) {
    if (reg.ValueExists("LocationName")) WeatherLocationName = reg.ReadString("LocationName");
    if (reg.ValueExists("LocationAddress")) WeatherLocationAddress = reg.ReadString("LocationAddress");
  }
}

void TfrmSideBar::FormDestroy(TObject *Sender) {
  // The widgets still report the mouse leaving while they go; nothing of this window may hear it.
  for (TPanel *part : Parts()) {
    if (!part) continue;
    part->OnMouseEnter = nullptr;
    part->OnMouseLeave = nullptr;
    for (int i = 0; i < part->ControlCount(); ++i) {
      part->Controls(i)->OnMouseEnter = nullptr;
      part->Controls(i)->OnMouseLeave = nullptr;
    }
  }
  for (TPanel *strip : {iClose, iConfigure, iDrag})
    if (strip) {
      strip->OnMouseEnter = nullptr;
      strip->OnMouseLeave = nullptr;
      strip->OnMouseMove = nullptr;
    }
  if (ttTimer) ttTimer->SetEnabled(false);
  if (ttClosePConfig) ttClosePConfig->SetEnabled(false);
  if (RSSLargeView) {
    RSSLargeView->OnGone = nullptr;
    RSSLargeView->Free();
    RSSLargeView = nullptr;
  }
  FFeedFetch.reset();
  FWeatherFetch.reset();
  TFrmQuorvanel::FormDestroy(Sender);
}

void TfrmSideBar::WndProc(TMessage &Message) {
  if (Message.Msg == WM_APP + 0x3E9) {
    pMainPanel->SetColor(static_cast<TColor>(Message.WParam));
    return;
  }
  if (Message.Msg == WM_USER + 300) {
    if (pWeather->Visible()) {
      lblTemperature->SetCaption("");
      lblMinMax->SetCaption("");
      lblPlace->SetCaption("");
      Application->ProcessMessages();
    }
    return;
  }
  TFrmQuorvanel::WndProc(Message);
}

// ---------------------------------------------------------------- parts

void TfrmSideBar::LoadPartsVisibility() {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (reg.OpenKeyReadOnly(kSideBarKey)) {
    TStringList names;
    reg.GetValueNames(&names);
    for (int i = 0; i < names.Count(); ++i)
      for (TPanel *p : Parts())
        if (SameText(p->Name(), names.Strings(i))) p->SetVisible(reg.ReadBool(names.Strings(i)));
  } else {
    for (TPanel *p : Parts()) p->SetVisible(true);
  }
  SyncMenu();
}

void TfrmSideBar::SetPartVisible(TPanel *Part, bool Visible) {
  if (!Part) return;
  Part->SetVisible(Visible);
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (reg.OpenKey(kSideBarKey, true)) reg.WriteBool(Part->Name(), Visible);
  SyncMenu();
}

void TfrmSideBar::SyncMenu() {
  for (TMenuItem *m : {miClockVisible, miCalendarVisible, miWeatherVisible, miRSSFeedsVisible, miShortcutsVisible})
    for (TPanel *p : Parts())
      if (p->Tag() == m->Tag()) m->SetChecked(p->Visible());
}

TPanel *TfrmSideBar::StripPart() const { return dynamic_cast<TPanel *>(pConfig->Parent()); }

void TfrmSideBar::ShowConfigStrip(TPanel *Part) {
  pConfig->SetParent(Part);
  pConfig->SetBounds(Part->Width() - pConfig->Width() - 2, 8, pConfig->Width(), pConfig->Height());
  pConfig->SetVisible(true);
  pConfig->BringToFront();
  Hover = true;
}

void TfrmSideBar::ClosePart(TPanel *Part) {
  if (!Part || Part == pMainPanel) return;
  pConfig->SetVisible(false);
  pConfig->SetParent(pMainPanel);
  SetPartVisible(Part, false);
}

void TfrmSideBar::ConfigurePart(TPanel *Part) {
  if (!Part) return;
  switch (Part->Tag()) {
  case 10:
    MessageDlg(HomeText("Nothing to configure!"), mtInformation, mbOK, 0);
    break;
  case 20:
    TFCalendarConf::Execute(ShowSD, ShowSDH, ShowWN);
    CP->ClearSpecialDates();
    LoadCalendarSettings();
    break;
  case 30:
    if (TfWeatherConf::Execute()) {
      TRegistry reg;
      reg.SetRootKey(HKEY_CURRENT_USER);
      if (reg.OpenKeyReadOnly(kWeatherKey)) {
        WeatherLocationName = reg.ValueExists("LocationName") ? reg.ReadString("LocationName") : "";
        WeatherLocationAddress = reg.ValueExists("LocationAddress") ? reg.ReadString("LocationAddress") : "";
      }
      LoadWeather();
    }
    break;
  case 40:
    TFRssConf::Execute();
    LoadFeeds(!FeedList.empty());
    break;
  case 50:
    if (TfrmSideBarSettings::Execute()) LoadShortcuts();
    break;
  }
}

void TfrmSideBar::BeginDrag(TPanel *Part) {
  if (!Part || Part == pShortcuts) return;
  FDragged = Part;
  Dragging = true;
}

void TfrmSideBar::DragTo(int Y) {
  if (!Dragging || !FDragged) return;
  // The stacked parts in their shown order.
  std::vector<TPanel *> shown;
  for (TPanel *p : {pClock, pCalendar, pWeather, pRSS})
    if (p->Visible()) shown.push_back(p);
  std::sort(shown.begin(), shown.end(), [](TPanel *a, TPanel *b) { return a->Top() < b->Top(); });
  const auto at = std::find(shown.begin(), shown.end(), FDragged);
  if (at == shown.end()) return;
  const size_t i = static_cast<size_t>(at - shown.begin());
  if (Y > FDragged->Top() + FDragged->Height() && i + 1 < shown.size()) {
    // One place down: just below the top of the next part.
    TPanel *next = shown[i + 1];
    FDragged->SetTop(next->Top() + 1);
  } else if (i > 0 && Y >= 0 && Y < FDragged->Top()) {
    TPanel *previous = shown[i - 1];
    FDragged->SetTop(previous->Top() - 1);
  }
}

void TfrmSideBar::EndDrag() {
  Dragging = false;
  FDragged = nullptr;
}

// ---------------------------------------------------------------- clock

void ReduceFourfold(TBitmap &Large, TBitmap &Small) {
  const int w = Large.Width() / 4, h = Large.Height() / 4;
  Small.SetSize(w, h);
  TCanvas *out = Small.Canvas();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned r = 0, g = 0, b = 0;
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) {
          const auto c = static_cast<unsigned>(Large.Pixel(x * 4 + dx, y * 4 + dy));
          r += c & 0xFF;
          g += (c >> 8) & 0xFF;
          b += (c >> 16) & 0xFF;
        }
      out->SetPixel(x, y, static_cast<TColor>((r >> 4) | ((g >> 4) << 8) | ((b >> 4) << 16)));
    }
}

void TfrmSideBar::DrawClock() {
  // The hands are drawn four times as large and the face reduced, so their edges come out
  // smooth on the small face.
  const int w = iClock->Width() * 4, h = iClock->Height() * 4;
  TBitmap large(w, h);
  TCanvas *c = large.Canvas();
  c->Brush()->SetColor(0xCDCFC9);
  c->FillRect(Rect(0, 0, w, h));
  const std::vector<TClockHand> hands = ClockHands(Now(), w, h);
  const struct {
    int Width;
    TColor Color;
  } pens[3] = {{5, 0x5B5B5B}, {5, 0x808080}, {4, 0x66B3FF}};
  for (size_t i = 0; i < hands.size(); ++i) {
    c->Pen()->SetWidth(pens[i].Width);
    c->Pen()->SetColor(pens[i].Color);
    c->MoveTo(w / 2, h / 2);
    c->LineTo(hands[i].X, hands[i].Y);
  }
  TBitmap face;
  ReduceFourfold(large, face);
  iClock->Picture()->Assign(&face);
}

void TfrmSideBar::ttTimerTimer(TObject *) {
  DrawClock();
  if (TickCount < 0) return;
  ++TickCount;
  if (TickCount == 2) {
    // The weather service is switched off once the side bar has settled; the news come then.
    miWeatherVisible->SetChecked(false);
    SetPartVisible(pWeather, false);
    TickCount = -1;
    LoadFeeds(false);
  }
}

// ---------------------------------------------------------------- calendar

void TfrmSideBar::ShowDay(TDateTime Day) {
  ShownDay = DateOf(Day);
  // The month and day are named in the user's language; the program's date settings stay Dutch.
  lblMonthYear->SetCaption(UpperCase(TranslateText(FormatDateTime("mmmm", ShownDay))) + " " +
                           FormatDateTime("yyyy", ShownDay));
  lblDay->SetCaption(FormatDateTime("d", ShownDay));
  lblDayName->SetCaption(TranslateText(FormatDateTime("dddd", ShownDay)));
  const bool today = ShownDay == DateOf(Date());
  for (TLabel *l : {lblMonthYear, lblDay, lblDayName}) {
    l->Font()->SetColor(today ? clWhite : clBlack);
    l->SetVisible(true);
  }
  iPageCurl->SetVisible(!today);
  CP->SetVisible(false);
}

void TfrmSideBar::ShowMonthView() {
  for (TLabel *l : {lblMonthYear, lblDay, lblDayName}) l->SetVisible(false);
  iPageCurl->SetVisible(false);
  CP->SetVisible(true);
}

void TfrmSideBar::LoadCalendarSettings() {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  ShowSD = ShowSDH = ShowWN = false;
  if (reg.OpenKeyReadOnly(kCalendarKey)) {
    ShowSD = reg.ValueExists("ShowSD") && reg.ReadBool("ShowSD");
    ShowSDH = reg.ValueExists("ShowSDH") && reg.ReadBool("ShowSDH");
    ShowWN = reg.ValueExists("ShowWN") && reg.ReadBool("ShowWN");
    reg.CloseKey();
  }
  CP->SetShowSpecialDates(ShowSD);
  CP->SetShowSpecialDayHint(ShowSDH);
  CP->SetShowWeeks(ShowWN);
  CP->SetWidth(122);
  if (reg.OpenKeyReadOnly(kCustomDatesKey)) {
    TStringList categories;
    reg.GetKeyNames(&categories);
    std::vector<std::pair<std::string, bool>> shown;
    for (int i = 0; i < categories.Count(); ++i) {
      const std::string cat = categories.Strings(i);
      shown.push_back({cat, reg.ValueExists(cat) && reg.ReadBool(cat)});
    }
    reg.CloseKey();
    for (const auto &[cat, visible] : shown) {
      if (!reg.OpenKeyReadOnly(std::string(kCustomDatesKey) + "\\" + cat)) continue;
      TStringList days;
      reg.GetValueNames(&days);
      for (int d = 0; d < days.Count(); ++d) {
        const std::string name = days.Strings(d);
        if (Trim(name).empty()) continue;
        const std::string data = reg.ReadString(name);
        const size_t semi = data.find(';');
        const std::string dateText = data.substr(0, semi);
        std::string colour = semi == std::string::npos ? "" : Trim(data.substr(semi + 1));
        if (colour.empty()) colour = "clBlack";
        TDateTime date = 0;
        if (!TryStrToDate(dateText, date)) continue;
        TColor c = clBlack;
        try {
          c = StringToColor(colour);
        } catch (const std::exception &) {
          c = clBlack;
        }
        CP->AddSpecialDate(cat, name, date, visible, true, c);
      }
      reg.CloseKey();
    }
  }
  auto q = NewQuery();
  q->SQL()->SetText("select * from TBL_ALGEMEEN_BIJZONDERE_DAGEN");
  q->Open();
  for (; !q->Eof(); q->Next())
    CP->AddSpecialDate(HomeText("National holiday"), q->FieldByName("BD_OMSCHRIJVING")->AsString(),
                       q->FieldByName("BD_DATUM")->AsDateTime(), true, false, static_cast<TColor>(255));
  CP->Invalidate();
}

// ---------------------------------------------------------------- weather

void TfrmSideBar::LoadWeather() {
  if (Trim(WeatherLocationAddress).empty() || Trim(WeatherLocationName).empty()) {
    lblTemperature->SetCaption("");
    lblMinMax->SetCaption("");
    lblPlace->SetCaption(HomeText("Search for a location"));
    return;
  }
  FWeatherFetch->Start(WeatherLocationAddress, [this](bool ok, const std::string &body, const std::string &) {
    if (!ok) return; // what was shown stays
    try {
      ShowWeather(ParseWeatherPage(body));
    } catch (const std::exception &) {
      // A page that cannot be read leaves the weather as it was.
    }
  });
}

void TfrmSideBar::ShowWeather(const TWeatherReading &Reading) {
  lblTemperature->SetCaption(Reading.Temperature);
  lblMinMax->SetCaption(Reading.MinMax);
  lblPlace->SetCaption(WeatherLocationName);
  if (!Reading.ConditionPicture.empty())
    FWeatherFetch->Start(Reading.ConditionPicture, [this](bool ok, const std::string &body, const std::string &) {
      if (!ok) return;
      try {
        TBitmap picture;
        picture.LoadFromBytes(body);
        iCurrentCondition->Picture()->Assign(&picture);
      } catch (const std::exception &) {
        // The picture stays as it was.
      }
    });
}

// ---------------------------------------------------------------- feeds

void TfrmSideBar::LoadFeeds(bool KeepCurrent) {
  const std::string previous = CurrentFeedAddress;
  FeedList.clear();
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (reg.KeyExists(kRSSKey) && reg.OpenKeyReadOnly(kFeedsKey)) {
    TStringList names;
    reg.GetValueNames(&names);
    for (int i = 0; i < names.Count(); ++i) FeedList.push_back({names.Strings(i), reg.ReadString(names.Strings(i))});
  }
  lblPrev->SetVisible(FeedList.size() > 1);
  lblNext->SetVisible(FeedList.size() > 1);
  iRSSLogo->SetVisible(FeedList.empty());
  btnUp->SetVisible(!FeedList.empty());
  btnDown->SetVisible(!FeedList.empty());
  if (FeedList.empty()) {
    ClearFeedLines();
    lblSource->SetCaption(HomeText("RSS feeds"));
    lblCounter->SetCaption("");
    CurrentFeedAddress.clear();
    return;
  }
  CurrentFeedIndex = 0;
  if (KeepCurrent)
    for (size_t i = 0; i < FeedList.size(); ++i)
      if (FeedList[i].Url == previous) CurrentFeedIndex = static_cast<int>(i);
  lblSource->SetCaption(FeedList[static_cast<size_t>(CurrentFeedIndex)].Name);
  ReadCurrentFeed();
}

void TfrmSideBar::PreviousFeed() {
  if (FeedList.empty()) return;
  CurrentFeedIndex = CurrentFeedIndex == 0 ? static_cast<int>(FeedList.size()) - 1 : CurrentFeedIndex - 1;
  lblSource->SetCaption(FeedList[static_cast<size_t>(CurrentFeedIndex)].Name);
  ReadCurrentFeed();
}

void TfrmSideBar::NextFeed() {
  if (FeedList.empty()) return;
  CurrentFeedIndex = (CurrentFeedIndex + 1) % static_cast<int>(FeedList.size());
  lblSource->SetCaption(FeedList[static_cast<size_t>(CurrentFeedIndex)].Name);
  ReadCurrentFeed();
}

void TfrmSideBar::ReadCurrentFeed() {
  const TRSSUrls &feed = FeedList[static_cast<size_t>(CurrentFeedIndex)];
  const bool sameFeed = feed.Url == CurrentFeedAddress;
  CurrentFeedAddress = feed.Url;
  if (!sameFeed) {
    // Another feed: its predecessor's lines go.
    Items.clear();
    ClearFeedLines();
  }
  FFeedFetch->Cancel();
  FFeedFetch = std::make_unique<TBackgroundFetch>();
  FFeedFetch->Start(feed.Url, [this](bool ok, const std::string &body, const std::string &error) {
    FeedRead(ok, body, error);
  });
}

void TfrmSideBar::FeedRead(bool Ok, const std::string &Body, const std::string &) {
  std::string notice;
  if (!Ok) {
    notice = HomeText("Unable to connect to the Internet");
  } else {
    try {
      std::vector<TFeeds> read = ParseRssFeed(Body);
      Items = std::move(read);
      if (OnNewsItems) OnNewsItems(Items);
      lblNotice->SetVisible(false);
      lblError->SetVisible(false);
      iRSSLogo->SetVisible(false);
      btnUp->SetVisible(true);
      btnDown->SetVisible(true);
      ShownItems.clear();
      ShowFeedPage(0);
      return;
    } catch (const std::exception &) {
      notice = HomeText("Can't locate the *headlines* file?!");
    }
  }
  // The last good headlines stay; a short notice tells why they were not renewed.
  lblNotice->SetCaption(notice);
  lblNotice->SetHint(CurrentFeedAddress);
  lblNotice->SetVisible(true);
  if (Items.empty()) {
    lblError->SetCaption(notice);
    lblError->SetHint(CurrentFeedAddress);
    lblError->SetVisible(true);
    iRSSLogo->SetVisible(true);
    btnUp->SetVisible(false);
    btnDown->SetVisible(false);
    lblCounter->SetCaption("");
  }
}

void TfrmSideBar::ClearFeedLines() {
  for (int i = 0; i < pRSS->ControlCount(); ++i)
    if (auto *l = dynamic_cast<TLabel *>(pRSS->Controls(i)); l && l->Tag() != 100) {
      l->SetCaption("");
      l->SetCursor(crDefault);
      l->SetHint("");
    }
  ShownItems.clear();
}

void TfrmSideBar::ShowFeedPage(int First) {
  ClearFeedLines();
  if (Items.empty()) {
    lblCounter->SetCaption("");
    return;
  }
  First = std::clamp(First, 0, static_cast<int>(Items.size()) - 1);
  const int last = std::min(First + 3, static_cast<int>(Items.size()) - 1);
  for (int i = First; i <= last; ++i) {
    const TFeeds &f = Items[static_cast<size_t>(i)];
    TLabel *title = lbFeed[i - First], *desc = lbFeedDesc[i - First];
    title->SetCaption(Fit(f.Title, title->Width()));
    title->SetHint(title->Caption().find("...") != std::string::npos ? f.Title : "");
    title->SetShowHint(true);
    title->SetCursor(crHandPoint);
    title->SetTag(i + 1);
    desc->SetCaption(Fit(f.Description, desc->Width()));
    ShownItems.push_back(i);
  }
  btnUp->SetEnabled(First >= 4);
  btnDown->SetEnabled(last + 1 < static_cast<int>(Items.size()));
  lblCounter->SetCaption(IntToStr(First + 1) + "-" + IntToStr(last + 1));
}

void TfrmSideBar::ShowHeadline(int Line) {
  TLabel *title = lbFeed[Line];
  const int item = static_cast<int>(title->Tag()) - 1;
  if (title->Caption().empty() || item < 0 || item >= static_cast<int>(Items.size())) return;
  if (RSSLargeView) RSSLargeView->Free();
  RSSLargeView = TCustomForm::Create<TfrmRSSLargeView>(Application);
  RSSLargeView->OnGone = [this] { RSSLargeView = nullptr; };
  const TPoint at = title->ClientToScreen(TPoint{0, 0});
  const TFeeds &f = Items[static_cast<size_t>(item)];
  RSSLargeView->ShowItem(f.Title, f.Description, at.X, at.Y);
}

// ---------------------------------------------------------------- shortcuts

void TfrmSideBar::LoadShortcuts() {
  TDmInstellingen settings;
  const std::string folder = settings.GetSetting("SideBarShortCutPath", "", 0, LoggedOnUser());
  // A style that is no number of the list shows large icons.
  int style = StrToIntDef(Trim(settings.GetSetting("SideBarShortCutPathListView", "0", 0, LoggedOnUser())), 0);
  if (style < vsIcon || style > vsReport) style = vsIcon;
  std::error_code ec;
  const bool ok = !folder.empty() && std::filesystem::is_directory(folder, ec) && pShortcuts->Visible();
  if (ok) {
    slvShortcuts->SetViewStyle(static_cast<TViewStyle>(style));
    slvShortcuts->SetRoot(folder);
  }
  slvShortcuts->SetVisible(ok);
  slvShortcuts->SetEnabled(ok);
  if (ok) pShortcuts->SetHeight(std::max(30, Height() - pShortcuts->Top() - 30));
}
