#pragma once
// TfrmSideBar: the strip on the right of the home screen with five parts stacked on its main
// panel: an analog clock, a calendar with special days, the weather, news headlines and the
// shortcuts of a folder. They are shown and hidden from the panel's menu or the strip of
// buttons that appears over the part under the mouse, dragged into another order and
// configured; which parts show is kept per user in the registry.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/home/un_SideBarFeeds.h"
#include "platform/rtl/SysUtils.h"
#include "ui/Frm_Quorvanel.h"

class TPanel;
class TLabel;
class TButton;
class TImage;
class TListBox;
class TShellListView;
class TTimer;
class TPopupMenu;
class TMenuItem;
class TQvCalendarPanel;
class TfrmRSSLargeView;

struct TRSSUrls {
  std::string Name, Url;
};

// Where a hand of the clock ends: from the centre at the given angle and length, rounded.
struct TClockHand {
  int X = 0, Y = 0;
};
// The ends of the hour, minute and second hands for the time on a face of the given size.
std::vector<TClockHand> ClockHands(TDateTime time, int width, int height);
// A picture a quarter as wide and high: each pixel, per colour, the mean of its 4 x 4 block.
class TBitmap;
void ReduceFourfold(TBitmap &Large, TBitmap &Small);

class TfrmSideBar : public TFrmQuorvanel {
  TL_CLASS(TfrmSideBar, TFrmQuorvanel)
public:
  explicit TfrmSideBar(TComponent *AOwner);
  ~TfrmSideBar() override;

  TPanel *pMainPanel = nullptr, *pClock = nullptr, *pCalendar = nullptr, *pWeather = nullptr, *pRSS = nullptr,
         *pShortcuts = nullptr, *pConfig = nullptr;
  TPanel *iClose = nullptr, *iConfigure = nullptr, *iDrag = nullptr;
  TImage *iClock = nullptr, *iCurrentCondition = nullptr;
  TLabel *lblMonthYear = nullptr, *lblDay = nullptr, *lblDayName = nullptr, *iPageCurl = nullptr;
  TQvCalendarPanel *CP = nullptr;
  TLabel *lblTemperature = nullptr, *lblMinMax = nullptr, *lblPlace = nullptr;
  TLabel *lblSource = nullptr, *lblPrev = nullptr, *lblNext = nullptr, *lblCounter = nullptr, *lblError = nullptr,
         *lblNotice = nullptr, *iRSSLogo = nullptr;
  TLabel *lbFeed[4] = {}, *lbFeedDesc[4] = {};
  TButton *btnUp = nullptr, *btnDown = nullptr;
  TShellListView *slvShortcuts = nullptr;
  TTimer *ttTimer = nullptr, *ttClosePConfig = nullptr;
  TPopupMenu *pmMain = nullptr;
  TMenuItem *miClockVisible = nullptr, *miCalendarVisible = nullptr, *miWeatherVisible = nullptr,
            *miRSSFeedsVisible = nullptr, *miShortcutsVisible = nullptr;

  // ---- state
  bool Hover = false;
  bool Dragging = false;
  std::string WeatherLocationAddress, WeatherLocationName;
  int TickCount = 0;
  std::vector<TRSSUrls> FeedList;
  std::string CurrentFeedAddress;
  int CurrentFeedIndex = 0;
  std::vector<TFeeds> Items;
  std::vector<int> ShownItems;
  int HostEdge = 0;
  // The pop-up of a headline while it shows.
  TfrmRSSLargeView *RSSLargeView = nullptr;
  // Hands the items of every feed read well to a news receiver (the home screen's news panel).
  std::function<void(const std::vector<TFeeds> &)> OnNewsItems;
  bool ShowSD = false, ShowSDH = false, ShowWN = false;
  TDateTime ShownDay = 0;

  std::vector<TPanel *> Parts() const;
  // ---- visibility
  void LoadPartsVisibility();
  void SetPartVisible(TPanel *Part, bool Visible);
  void SyncMenu();
  // ---- clock, calendar, weather, feeds, shortcuts
  void DrawClock();
  void ttTimerTimer(TObject *Sender);
  void ShowDay(TDateTime Day);
  void ShowMonthView();
  void LoadCalendarSettings();
  void LoadWeather();
  void ShowWeather(const TWeatherReading &Reading);
  void LoadFeeds(bool KeepCurrent);
  void ReadCurrentFeed();
  void FeedRead(bool Ok, const std::string &Body, const std::string &Error);
  void ShowFeedPage(int First);
  void ShowHeadline(int Line);
  void ClearFeedLines();
  void PreviousFeed();
  void NextFeed();
  void LoadShortcuts();
  // ---- strip and dragging
  void ShowConfigStrip(TPanel *Part);
  void ConfigurePart(TPanel *Part);
  void ClosePart(TPanel *Part);
  void BeginDrag(TPanel *Part);
  void DragTo(int Y);
  void EndDrag();

  void FormCreate(TObject *Sender) override;
  void FormDestroy(TObject *Sender) override;
  void WndProc(TMessage &Message) override;

protected:
  void BindComponents() override;

private:
  TPanel *StripPart() const;
  TPanel *FDragged = nullptr;
  std::unique_ptr<TBackgroundFetch> FFeedFetch, FWeatherFetch;
};
