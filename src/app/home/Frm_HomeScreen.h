#pragma once
// TfrmHomeScreen: the first window after log-on. Its panels show the user's CRM tasks (the task
// panel), the user's notes or the intranet start page in the embedded browser, the selections
// the task list follows (period calendar, creators, executors), news items, a tip of the day
// and, on the right edge, the side bar. The panel layout and the view options are kept per
// user in the registry.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "ui/Frm_Quorvanel.h"

class TPanel;
class TLabel;
class TButton;
class TEdit;
class TComboBox;
class TRadioButton;
class TMemo;
class TImage;
class TMonthCalendar;
class TTimer;
class TAction;
class TActionList;
class TPopupMenu;
class TMenuItem;
class TcxGrid;
class TcxGridDBTableView;
class TcxGridColumn;
class TQvkbmMemTable;
class TDataSource;
class TDMHomeScreen;
class TDmMainCRM;
class TDMCRM;
class TfrmTasksList;
class TChromium;
class TCEFWindowParent;

// Messages of the home screen to itself and from it.
constexpr UINT WM_HOME_BROWSERCREATED = WM_APP + 0xA03;
constexpr UINT WM_HOME_BROWSERWINDOWCLOSED = WM_APP + 0xA06;
constexpr UINT WM_HOME_HIGHLIGHT = WM_APP + 0x26C;
constexpr UINT WM_SIDEBAR_COLOR = WM_APP + 0x3E9;

// One news item as a news source hands it over.
struct THomeNewsItem {
  std::string Title, Link, Description, Author;
  TDateTime PubDate = 0;
};

class TfrmHomeScreen : public TFrmQuorvanel {
  TL_CLASS(TfrmHomeScreen, TFrmQuorvanel)
public:
  explicit TfrmHomeScreen(TComponent *AOwner);
  ~TfrmHomeScreen() override;

  // ---- panels
  TPanel *MainDocSite = nullptr, *pSidebar = nullptr;
  TPanel *dpTasks = nullptr, *dpNotes = nullptr, *dpSelections = nullptr, *dpRSS = nullptr, *dpTipOfTheDay = nullptr,
         *dpAbout = nullptr;
  // ---- task panel
  TPanel *tbHoofdModule = nullptr;
  TButton *btnNieuw = nullptr, *btnWijzigen = nullptr, *btnVerwijderen = nullptr, *btnCloseTask = nullptr,
          *btnTaskStates = nullptr, *btnTimePeriods = nullptr, *btnGotoDocument = nullptr;
  TComboBox *cmbTasksFilter = nullptr;
  TEdit *edtTasksFilter = nullptr;
  TcxGrid *TasksGrid = nullptr;
  TcxGridDBTableView *TasksTV = nullptr, *TasksCV = nullptr;
  // ---- selections
  TMonthCalendar *IsMC = nullptr;
  TRadioButton *rbAll = nullptr, *rbOverdue = nullptr;
  TcxGrid *cxgUsers = nullptr, *cxgExecutors = nullptr;
  TcxGridDBTableView *tvUsers = nullptr, *tvExecutors = nullptr;
  // ---- notes, browser, news, tip
  TcxGrid *grdShortCuts = nullptr;
  TcxGridDBTableView *tvShortCuts = nullptr;
  TcxGrid *grdCRMNotes = nullptr;
  TcxGridDBTableView *tvNotes = nullptr;
  TCEFWindowParent *CEFWPMain = nullptr;
  TChromium *chromiumNotes = nullptr;
  TcxGrid *RSSGrid = nullptr;
  TcxGridDBTableView *RSSCV = nullptr;
  TQvkbmMemTable *memRSS = nullptr;
  TDataSource *dsRSS = nullptr;
  TMemo *reTotD = nullptr;
  TImage *imgLogo = nullptr;
  TTimer *tmrChromiumMain = nullptr, *tmpTasksPopup = nullptr;
  // ---- actions and menus
  TActionList *alHome = nullptr;
  TAction *actInsertTask = nullptr, *actEditTask = nullptr, *actDeleteTask = nullptr, *actCloseTask = nullptr,
          *actJumpToDoc = nullptr, *actCrmReports = nullptr, *actRefreshTasks = nullptr, *actExportToExcel = nullptr,
          *actTableView = nullptr, *actCardView = nullptr, *actSaveCurrentLayout = nullptr,
          *actLoadLastSavedLayout = nullptr, *actResetToDef = nullptr, *actNewNote = nullptr, *actEditNote = nullptr,
          *actDelNote = nullptr, *actCollapseAll = nullptr, *actExpandAll = nullptr, *actInsertShortcut = nullptr,
          *actEditShortCut = nullptr, *actDelShortCut = nullptr, *actRefreshShortCuts = nullptr;
  TPopupMenu *pmDocks = nullptr, *apmTaskStates = nullptr, *ampTimePeriods = nullptr, *pmTasks = nullptr,
             *pmNotes = nullptr, *pmShortCuts = nullptr, *pmUsers = nullptr, *pmExecutors = nullptr, *pmBrowser = nullptr,
             *pmGridHeader = nullptr;
  TMenuItem *milpTasks = nullptr, *milpNotes = nullptr, *milpRSSFeeds = nullptr, *milpShortCuts = nullptr,
            *milpTotD = nullptr;
  TMenuItem *miViewStyle = nullptr, *miCard = nullptr, *miTable = nullptr, *miMultiColumns = nullptr,
            *miSortBy = nullptr, *miMultiColumnsRSS = nullptr, *GotoRelation1 = nullptr, *miGotoDocument = nullptr;
  std::vector<TMenuItem *> ViewStyleItems; // Quorvanel1, NET1, Office111, WindowsXP1
  std::vector<TMenuItem *> PeriodItems;    // Tags 0 .. 7
  std::vector<TMenuItem *> SortItems;      // Tags 0, 1

  // ---- owned modules
  TDMHomeScreen *DMHomeScreen = nullptr;
  TDmMainCRM *DmMainCRM = nullptr;
  TDMCRM *DMCRM = nullptr;
  TfrmTasksList *TasksList = nullptr;
  TForm *SideBar = nullptr;

  // ---- state
  std::string StartPageUrl;
  double ZoomPercentage = 100.0;
  std::string StateFilter = "1,2";
  int TimePeriod = 0;
  TDateTime PeriodFrom = 1.0, PeriodUntil = 73051.0;
  int CardSortOrder = 0;
  // The column whose header was right-clicked last; the grid commands act on it.
  TcxGridColumn *SelectedColumn = nullptr;
  int UserCode() const;
  bool BrowserClosed() const { return FBrowserClosed; }

  // ---- operations the main window calls
  void StartHome();
  void AddAvailableAction(const std::string &Name, const std::string &Category, int ImageIndex,
                          const std::string &Caption);

  // ---- news receiver
  void NewsItemsLoaded(const std::vector<THomeNewsItem> &Items);
  void NewsLoadFailed(const std::string &Message);
  // The news items at full size (TfrmHSFullRSS), modally.
  void ShowFullRSS();

  // ---- task panel
  void RefreshTasks();
  void BuildTasksQuery();
  void ApplyTimePeriod();
  int FocusedTaskId();
  void SelectPeriod(int Tag);
  void SelectState(TMenuItem *Item);
  void SetTasksView(bool Table);

  // ---- layout
  void LoadHomeLayout();
  void SaveHomeLayout();
  void SaveDockLayout(const std::string &Key);
  void LoadDockLayout(const std::string &Key);
  void ResetToDefaultLayout();
  void SyncLayoutPartsMenu();
  void SetViewStyle(int Tag);
  // ---- docking: a panel floats in a window of its own and docks back at its place
  void FloatPanel(TPanel *Panel, const TRect &Bounds);
  void DockPanelBack(TPanel *Panel);
  TForm *FloatingForm(TPanel *Panel) const;
  void ShowPanel(TPanel *Panel, bool Visible);
  void ClosePanel(TPanel *Panel);
  void ApplyViewStyleColor();
  // The logo on the colour: the program's logo, or the French one for a French employer.
  void PaintLogo(TColor Color, const std::string &CountryCode);
  void PlaceLogo();
  std::string SelectedNoteIds();

  // ---- handlers
  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormActivate(TObject *Sender) override;
  void FormDeactivate(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void FormDestroy(TObject *Sender) override;
  void WndProc(TMessage &Message) override;
  void actInsertTaskExecute(TObject *Sender);
  void actEditTaskExecute(TObject *Sender);
  void actDeleteTaskExecute(TObject *Sender);
  void actCloseTaskExecute(TObject *Sender);
  void actJumpToDocExecute(TObject *Sender);
  void GotoRelation1Click(TObject *Sender);
  void actCrmReportsExecute(TObject *Sender);
  void actExportToExcelExecute(TObject *Sender);
  void actNewNoteExecute(TObject *Sender);
  void actEditNoteExecute(TObject *Sender);
  void actDelNoteExecute(TObject *Sender);
  void tmpTasksPopupTimer(TObject *Sender);
  void RunShortcut();
  int FocusedShortcutId();
  void tmrChromiumMainTimer(TObject *Sender);
  void IsMCChange(TObject *Sender);

protected:
  void BindComponents() override;

private:
  void BuildPanels();
  void BuildTaskPanel();
  void BuildSelections();
  void BuildNotesPanel();
  void BuildMenus();
  void BuildStateMenu();
  void BuildGridHeaderMenu();
  void CreateBrowser();
  void FirstShow();
  void UpdateGotoDocument();
  void UserGridChanged();
  bool FShown = false;
  bool FReady = false;
  bool FClosing = false;
  bool FBrowserClosed = false;
  bool FLoadingLayout = false;
  void MakeDockable(TPanel *Panel, bool Closable);
  std::vector<TPanel *> DockPanels() const;
  std::map<TPanel *, TForm *> FFloating;
  std::map<TPanel *, TAlign> FDockAlign;
};
