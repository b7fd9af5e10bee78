#include "app/home/Frm_HomeScreen.h"
#include "app/home/HomeShared.h"

#include <cmath>

#include "app/home/DM_CRM.h"
#include "app/home/DM_HomeScreen.h"
#include "app/home/Frm_TasksList.h"
#include "app/home/Frm_WizHPShortCuts.h"
#include "app/home/frm_HSFullRSS.h"
#include "app/home/frm_SideBar.h"
#include "core/objects/docUserMessaging.h"
#include "core/session/Dm_Instellingen.h"
#include "db/DBUtils.h"
#include "db/DM_Quorvanel.h"
#include "db/QVSession.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/cxStyles.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/web/Chromium.h"
#include "platform/win/Registry.h"
#include "platform/win/Sound.h"
#include "ui/FormResources.h"
#include "app/home/HomeTexts.h"

TL_IMPLEMENT_FORM(TfrmHomeScreen, TFrmQuorvanel)
TL_FORM_RESOURCE(TfrmHomeScreen, Frm_HomeScreen)

namespace {

const char *const kHomeKey = "SOFTWARE\\Quorvanel\\Homepage";
const char *const kMiscKey = "SOFTWARE\\Quorvanel\\Homepage\\Misc";
const char *const kBackupKey = "SOFTWARE\\Quorvanel\\Homepage_Backup";
const char *const kBackup2Key = "SOFTWARE\\Quorvanel\\Homepage_Backup2";
const char *const kGridKey = "Software\\Quorvanel\\Homepage";

// The product family's own web site; its pages are shown two zoom steps smaller.
const char *const kOwnSite = "QUORVANEL";

constexpr TColor kOwnStyleColor = 0xF9F9F9;

TColor RGBOf(TColor c) { return c; }

} // namespace

TfrmHomeScreen::TfrmHomeScreen(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
TfrmHomeScreen::~TfrmHomeScreen() = default;

int TfrmHomeScreen::UserCode() const { return tl::home::LoggedOnUser(); }

// ---------------------------------------------------------------- building the window

namespace {
TPanel *DockPanel(TComponent *owner, TWinControl *parent, const std::string &name, const std::string &caption, int tag,
                  TAlign align) {
  auto *p = new TPanel(owner);
  p->SetName(name);
  p->SetParent(parent);
  p->SetAlign(align);
  p->SetTag(tag);
  p->SetBevelOuter(bvNone);
  p->SetShowCaption(false);
  p->SetCaption(HomeText(caption));
  auto *title = new TPanel(owner);
  title->SetName(name + "Title");
  title->SetParent(p);
  title->SetAlign(alTop);
  title->SetHeight(20);
  title->SetBevelOuter(bvNone);
  title->SetAlignment(taLeftJustify);
  title->SetColor(0xDAD0C2);
  title->SetCaption(HomeText(caption));
  return p;
}

TButton *ToolButton(TComponent *owner, TWinControl *parent, const std::string &name, TAction *action, int &left,
                    int width = 90) {
  auto *b = new TButton(owner);
  b->SetName(name);
  b->SetParent(parent);
  // The panel's buttons are as wide as their captions need, in the user's language.
  if (action) {
    TCanvas measure;
    measure.SetFont(parent->Font());
    width = std::max(width, measure.TextWidth(TranslateText(action->Caption())) + 16);
  }
  b->SetBounds(left, 3, width, 24);
  if (action) b->SetAction(action);
  left += width + 4;
  return b;
}

TcxGridDBTableView *GridWithView(TComponent *owner, TWinControl *parent, const std::string &gridName,
                                 const std::string &viewName, TcxGrid *&grid) {
  grid = new TcxGrid(owner);
  grid->SetName(gridName);
  grid->SetParent(parent);
  grid->SetAlign(alClient);
  auto *view = new TcxGridDBTableView(owner);
  view->SetName(viewName);
  view->SetGroupByBox(false);
  view->SetEditing(false);
  view->SetIncSearchOption(true);
  grid->AddLevel()->SetGridView(view);
  return view;
}

TcxGridColumn *Column(TcxGridTableView *view, const std::string &field, const std::string &caption,
                      bool visible = true, int width = 90) {
  TcxGridColumn *c = view->CreateColumn();
  c->SetName(view->Name() + field);
  c->SetFieldName(field);
  c->SetCaption(HomeText(caption));
  c->SetVisible(visible);
  c->SetWidth(width);
  c->SetEditing(false);
  return c;
}
} // namespace

void TfrmHomeScreen::BindComponents() {
  TFrmQuorvanel::BindComponents();
  alHome = new TActionList(this);
  alHome->SetName("alHome");
  auto action = [this](TAction *&member, const std::string &name, const std::string &caption,
                       std::function<void(TObject *)> run) {
    member = new TAction(this);
    member->SetName(name);
    member->SetCaption(HomeText(caption));
    member->SetActionList(alHome);
    member->OnExecute = std::move(run);
  };
  action(actInsertTask, "actInsertTask", "Add new task", [this](TObject *s) { actInsertTaskExecute(s); });
  action(actEditTask, "actEditTask", "Edit", [this](TObject *s) { actEditTaskExecute(s); });
  action(actDeleteTask, "actDeleteTask", "Delete", [this](TObject *s) { actDeleteTaskExecute(s); });
  action(actCloseTask, "actCloseTask", "Close task", [this](TObject *s) { actCloseTaskExecute(s); });
  action(actJumpToDoc, "actJumpToDoc", "Go to document", [this](TObject *s) { actJumpToDocExecute(s); });
  action(actCrmReports, "actCrmReports", "Overviews", [this](TObject *s) { actCrmReportsExecute(s); });
  action(actRefreshTasks, "actRefreshTasks", "Refresh tasks", [this](TObject *) { RefreshTasks(); });
  action(actExportToExcel, "actExportToExcel", "Export to Excel", [this](TObject *s) { actExportToExcelExecute(s); });
  action(actTableView, "actTableView", "Table", [this](TObject *) { SetTasksView(true); });
  action(actCardView, "actCardView", "Card", [this](TObject *) { SetTasksView(false); });
  action(actSaveCurrentLayout, "actSaveCurrentLayout", "Save current layout",
         [this](TObject *) { SaveDockLayout(kHomeKey); });
  action(actLoadLastSavedLayout, "actLoadLastSavedLayout", "Load the last saved layout", [this](TObject *) {
    LoadDockLayout(kHomeKey);
    SyncLayoutPartsMenu();
  });
  action(actResetToDef, "actResetToDef", "Reset to default layout", [this](TObject *) { ResetToDefaultLayout(); });
  action(actNewNote, "actNewNote", "New note wizard", [this](TObject *s) { actNewNoteExecute(s); });
  action(actEditNote, "actEditNote", "Change note", [this](TObject *s) { actEditNoteExecute(s); });
  action(actDelNote, "actDelNote", "Delete note", [this](TObject *s) { actDelNoteExecute(s); });
  action(actCollapseAll, "actCollapseAll", "Collapse All", [this](TObject *) { RSSCV->FullCollapse(); });
  action(actExpandAll, "actExpandAll", "Expand All", [this](TObject *) { RSSCV->FullExpand(); });
  action(actInsertShortcut, "actInsertShortcut", "Add new shortcut", [this](TObject *) {
    if (RunInsertShortcutWizard(DMHomeScreen)) DMHomeScreen->OpenShortCuts(UserCode());
  });
  action(actEditShortCut, "actEditShortCut", "Edit", [this](TObject *) {
    if (const int id = FocusedShortcutId(); id != 0 && RunEditShortcutWizard(DMHomeScreen, id))
      DMHomeScreen->OpenShortCuts(UserCode());
  });
  action(actDelShortCut, "actDelShortCut", "Delete", [this](TObject *) {
    const int id = FocusedShortcutId();
    if (id == 0 || MessageDlg(HomeTextNl("Weet u zeker dat u deze snelkoppeling wilt verwijderen?"), mtConfirmation,
                              mbYesNo, 0) != mrYes)
      return;
    DMHomeScreen->DeleteShortcut(id, UserCode());
    DMHomeScreen->OpenShortCuts(UserCode());
  });
  action(actRefreshShortCuts, "actRefreshShortCuts", "Refresh", [this](TObject *) { DMHomeScreen->OpenShortCuts(UserCode()); });
  actJumpToDoc->SetEnabled(false);
  BuildPanels();
  BuildMenus();
  tmrChromiumMain = new TTimer(this);
  tmrChromiumMain->SetName("tmrChromiumMain");
  tmrChromiumMain->SetInterval(300);
  tmrChromiumMain->SetEnabled(false);
  tmrChromiumMain->OnTimer = [this](TObject *s) { tmrChromiumMainTimer(s); };
  tmpTasksPopup = new TTimer(this);
  tmpTasksPopup->SetName("tmpTasksPopup");
  tmpTasksPopup->SetInterval(6000);
  tmpTasksPopup->SetEnabled(false);
  tmpTasksPopup->OnTimer = [this](TObject *s) { tmpTasksPopupTimer(s); };
}

void TfrmHomeScreen::BuildPanels() {
  pSidebar = new TPanel(this);
  pSidebar->SetName("pSidebar");
  pSidebar->SetParent(this);
  pSidebar->SetAlign(alRight);
  pSidebar->SetWidth(148);
  pSidebar->SetBevelOuter(bvNone);
  pSidebar->SetShowCaption(false);
  MainDocSite = new TPanel(this);
  MainDocSite->SetName("MainDocSite");
  MainDocSite->SetParent(this);
  MainDocSite->SetAlign(alClient);
  MainDocSite->SetBevelOuter(bvNone);
  MainDocSite->SetShowCaption(false);
  dpSelections = DockPanel(this, MainDocSite, "dpSelections", "Selections", 1, alLeft);
  dpSelections->SetWidth(230);
  dpTasks = DockPanel(this, MainDocSite, "dpTasks", "Tasks", 0, alTop);
  dpTasks->SetHeight(330);
  dpRSS = DockPanel(this, MainDocSite, "dpRSS", "RSS Feeds", 2, alBottom);
  dpRSS->SetHeight(160);
  dpTipOfTheDay = DockPanel(this, MainDocSite, "dpTipOfTheDay", "Tip of the day", 3, alBottom);
  dpTipOfTheDay->SetHeight(120);
  dpAbout = DockPanel(this, MainDocSite, "dpAbout", "About", 999, alBottom);
  dpAbout->SetHeight(110);
  dpAbout->SetVisible(false);
  dpNotes = DockPanel(this, MainDocSite, "dpNotes", "Notes", 4, alClient);
  MakeDockable(dpSelections, false);
  for (TPanel *p : {dpTasks, dpRSS, dpTipOfTheDay, dpNotes}) MakeDockable(p, true);
  BuildTaskPanel();
  BuildSelections();
  BuildNotesPanel();

  memRSS = new TQvkbmMemTable(this);
  memRSS->SetName("memRSS");
  memRSS->FieldDefs().Add("RSS_TITLE", ftString, 100);
  memRSS->FieldDefs().Add("RSS_LINK", ftMemo);
  memRSS->FieldDefs().Add("RSS_DESC", ftMemo);
  memRSS->FieldDefs().Add("RSS_AUTHOR", ftString, 255);
  memRSS->FieldDefs().Add("RSS_PUBDATE", ftDateTime);
  dsRSS = new TDataSource(this);
  dsRSS->SetName("dsRSS");
  dsRSS->SetDataSet(memRSS);
  RSSCV = GridWithView(this, dpRSS, "RSSGrid", "RSSCV", RSSGrid);
  Column(RSSCV, "RSS_TITLE", "Title", true, 300);
  Column(RSSCV, "RSS_PUBDATE", "Date", true, 120);
  Column(RSSCV, "RSS_DESC", "Description", true, 400);
  RSSCV->SetDataSource(dsRSS);
  RSSCV->OnDblClick = [this](TObject *) { ShowFullRSS(); };

  imgLogo = new TImage(this);
  imgLogo->SetName("imgLogo");
  imgLogo->SetParent(dpAbout);
  imgLogo->SetVisible(false);
  dpAbout->OnResize = [this](TObject *) { PlaceLogo(); };

  reTotD = new TMemo(this);
  reTotD->SetName("reTotD");
  reTotD->SetParent(dpTipOfTheDay);
  reTotD->SetAlign(alClient);
  reTotD->SetReadOnly(true);
}

void TfrmHomeScreen::BuildTaskPanel() {
  tbHoofdModule = new TPanel(this);
  tbHoofdModule->SetName("tbHoofdModule");
  tbHoofdModule->SetParent(dpTasks);
  tbHoofdModule->SetAlign(alTop);
  tbHoofdModule->SetHeight(30);
  tbHoofdModule->SetBevelOuter(bvNone);
  tbHoofdModule->SetShowCaption(false);
  int left = 4;
  btnNieuw = ToolButton(this, tbHoofdModule, "btnNieuw", actInsertTask, left, 100);
  btnWijzigen = ToolButton(this, tbHoofdModule, "btnWijzigen", actEditTask, left, 60);
  btnVerwijderen = ToolButton(this, tbHoofdModule, "btnVerwijderen", actDeleteTask, left, 60);
  btnCloseTask = ToolButton(this, tbHoofdModule, "btnCloseTask", actCloseTask, left, 80);
  btnTaskStates = ToolButton(this, tbHoofdModule, "btnTaskStates", nullptr, left, 70);
  btnTaskStates->SetCaption(HomeText("States"));
  btnTaskStates->OnClick = [this](TObject *) {
    const TPoint p = btnTaskStates->ClientToScreen(TPoint{0, btnTaskStates->Height()});
    apmTaskStates->Popup(p.X, p.Y);
  };
  btnTimePeriods = ToolButton(this, tbHoofdModule, "btnTimePeriods", nullptr, left, 90);
  btnTimePeriods->SetCaption(HomeText("Time periods"));
  btnTimePeriods->SetVisible(false);
  btnTimePeriods->OnClick = [this](TObject *) {
    const TPoint p = btnTimePeriods->ClientToScreen(TPoint{0, btnTimePeriods->Height()});
    ampTimePeriods->Popup(p.X, p.Y);
  };
  btnGotoDocument = ToolButton(this, tbHoofdModule, "btnGotoDocument", actJumpToDoc, left, 100);
  cmbTasksFilter = new TComboBox(this);
  cmbTasksFilter->SetName("cmbTasksFilter");
  cmbTasksFilter->SetParent(tbHoofdModule);
  cmbTasksFilter->SetStyle(csDropDownList);
  cmbTasksFilter->SetBounds(left, 4, 110, 21);
  left += 114;
  edtTasksFilter = new TEdit(this);
  edtTasksFilter->SetName("edtTasksFilter");
  edtTasksFilter->SetParent(tbHoofdModule);
  edtTasksFilter->SetBounds(left, 4, 160, 21);
  edtTasksFilter->OnKeyDown = [this](TObject *, WORD &key, TShiftState) {
    if (key == VK_RETURN) BuildTasksQuery();
  };

  TasksTV = GridWithView(this, dpTasks, "TasksGrid", "TasksTV", TasksGrid);
  Column(TasksTV, "TSK_ID", "TSK_ID", false);
  Column(TasksTV, "Prioriteit", "Prioriteit", true, 70);
  Column(TasksTV, "TaskAge", "Task age", true, 90);
  Column(TasksTV, "TSK_NAME", "Description", true, 240);
  Column(TasksTV, "TSK_WFL_ID", "TSK_WFL_ID", false);
  Column(TasksTV, "CreatorName", "Created by");
  Column(TasksTV, "ExecutorName", "Executor");
  Column(TasksTV, "TSK_CREATOR", "TSK_CREATOR", false);
  Column(TasksTV, "TSK_EXECUTOR", "GebruikerNr", false);
  Column(TasksTV, "TSK_CREATEDATE", "Creation date", true, 110);
  Column(TasksTV, "TSK_STARTDATE", "Start date", true, 110);
  Column(TasksTV, "TSK_DEADLINE", "Deadline", true, 110);
  Column(TasksTV, "TSK_TIMEEVENTID", "TSK_TIMEEVENTID", false);
  Column(TasksTV, "TSK_ST_ID", "StatusNr", false);
  Column(TasksTV, "Workflow", "Workflow");
  Column(TasksTV, "Actie", "Actie", false);
  Column(TasksTV, "TaskState", "State");
  Column(TasksTV, "Module", "Module");
  Column(TasksTV, "RelationNbr", "Nummer", true, 60);
  Column(TasksTV, "Relation", "Relation", true, 140);
  Column(TasksTV, "TSK_ACTIE_ID", "ActieNr", false);
  Column(TasksTV, "TSK_CLOSE_DATE", "Afgesloten op", false);
  Column(TasksTV, "ClosedByUser", "Afgesloten door", false);
  TasksTV->OnDblClick = [this](TObject *s) { actEditTaskExecute(s); };
  TasksTV->OnFocusedRecordChanged = [this](auto &&...) { UpdateGotoDocument(); };

  TasksCV = new TcxGridDBTableView(this);
  TasksCV->SetName("TasksCV");
  TasksCV->SetGroupByBox(false);
  TasksCV->SetEditing(false);
  Column(TasksCV, "TSK_ID", "TSK_ID", false);
  Column(TasksCV, "TSK_NAME", "Description", true, 240);
  Column(TasksCV, "CreatorName", "Created by");
  Column(TasksCV, "TSK_CREATEDATE", "Creation date", true, 110);
  Column(TasksCV, "TSK_STARTDATE", "Start date", true, 110);
  Column(TasksCV, "TSK_DEADLINE", "Deadline", true, 110);
  Column(TasksCV, "Workflow", "Workflow");
  TasksCV->OnDblClick = [this](TObject *s) { actEditTaskExecute(s); };

  auto style = [this](const std::string &name, TColor color, TColor text) {
    auto *st = new TcxStyle(this);
    st->SetName(name);
    st->SetColor(color);
    st->SetTextColor(text);
    return st;
  };
  TcxStyle *closeTo = style("TaskCloseToDeadline", 0x80D0FF, clBlack);
  TcxStyle *onDeadline = style("TaskOnDeadline", 0x8080FF, clBlack);
  TcxStyle *completed = style("GridContents_Completed", clWhite, clGray);
  auto pick = [=](THomeDeadlineLook look, TcxStyle *&out) {
    if (look == dlCloseToDeadline) out = closeTo;
    if (look == dlOnDeadline) out = onDeadline;
    if (look == dlCompleted) out = completed;
  };
  if (TcxGridColumn *c = TasksCV->GetColumnByFieldName("TSK_DEADLINE"))
    c->Styles()->OnGetContentStyle = [this, pick](TcxGridTableView *, int record, TcxGridColumn *col, TcxStyle *&out) {
      const Variant v = TasksCV->Values(record, col);
      if (!v.IsNullOrEmpty()) pick(CardDeadlineLook(v.AsDateTime(), Date()), out);
    };
  if (TcxGridColumn *c = TasksTV->GetColumnByFieldName("TSK_DEADLINE"))
    c->Styles()->OnGetContentStyle = [this, pick](TcxGridTableView *, int record, TcxGridColumn *col, TcxStyle *&out) {
      const Variant deadline = TasksTV->Values(record, col);
      const Variant state = TasksTV->Values(record, TasksTV->GetColumnByFieldName("TSK_ST_ID"));
      if (!deadline.IsNullOrEmpty())
        pick(TableDeadlineLook(deadline.AsDateTime(), Now(), state.IsNullOrEmpty() ? 0 : state.AsInteger()), out);
    };
}

void TfrmHomeScreen::BuildSelections() {
  auto *navPeriod = new TLabel(this);
  navPeriod->SetName("navPeriod");
  navPeriod->SetParent(dpSelections);
  navPeriod->SetAlign(alTop);
  navPeriod->SetCaption(HomeText("Period selection"));
  IsMC = new TMonthCalendar(this);
  IsMC->SetName("IsMC");
  IsMC->SetParent(dpSelections);
  IsMC->SetAlign(alTop);
  IsMC->SetHeight(170);
  IsMC->SetMultiSelect(true);
  IsMC->SetMaxSelectRange(128);
  IsMC->SetFirstDayOfWeek(dowMonday);
  IsMC->SetWeekNumbers(true);
  IsMC->OnChange = [this](TObject *s) { IsMCChange(s); };
  auto *radios = new TPanel(this);
  radios->SetName("pnlTaskKind");
  radios->SetParent(dpSelections);
  radios->SetAlign(alTop);
  radios->SetHeight(44);
  radios->SetBevelOuter(bvNone);
  radios->SetShowCaption(false);
  rbAll = new TRadioButton(this);
  rbAll->SetName("rbAll");
  rbAll->SetParent(radios);
  rbAll->SetBounds(8, 2, 200, 18);
  rbAll->SetCaption(HomeText("All"));
  rbAll->SetChecked(true);
  rbAll->OnClick = [this](TObject *) { BuildTasksQuery(); };
  rbOverdue = new TRadioButton(this);
  rbOverdue->SetName("rbOverdue");
  rbOverdue->SetParent(radios);
  rbOverdue->SetBounds(8, 22, 200, 18);
  rbOverdue->SetCaption(HomeText("Overdue tasks"));
  rbOverdue->OnClick = [this](TObject *) { BuildTasksQuery(); };
  auto *navUsers = new TLabel(this);
  navUsers->SetName("navUsers");
  navUsers->SetParent(dpSelections);
  navUsers->SetAlign(alTop);
  navUsers->SetCaption(HomeText("User(s) selection"));
  auto *shortcuts = new TPanel(this);
  shortcuts->SetName("pnlShortCuts");
  shortcuts->SetParent(dpSelections);
  shortcuts->SetAlign(alBottom);
  shortcuts->SetHeight(120);
  shortcuts->SetBevelOuter(bvNone);
  shortcuts->SetShowCaption(false);
  tvShortCuts = GridWithView(this, shortcuts, "grdShortCuts", "tvShortCuts", grdShortCuts);
  Column(tvShortCuts, "LNK_ID", "LNK_ID", false);
  Column(tvShortCuts, "LNK_CAPTION", "Shortcuts", true, 200);
  tvShortCuts->OnDblClick = [this](TObject *) { RunShortcut(); };
  auto *users = new TPanel(this);
  users->SetName("pnlUsers");
  users->SetParent(dpSelections);
  users->SetAlign(alClient);
  users->SetBevelOuter(bvNone);
  users->SetShowCaption(false);
  auto *creatorsBox = new TPanel(this);
  creatorsBox->SetName("pnlCreators");
  creatorsBox->SetParent(users);
  creatorsBox->SetAlign(alTop);
  creatorsBox->SetHeight(150);
  creatorsBox->SetBevelOuter(bvNone);
  creatorsBox->SetShowCaption(false);
  tvUsers = GridWithView(this, creatorsBox, "cxgUsers", "tvUsers", cxgUsers);
  tvExecutors = GridWithView(this, users, "cxgExecutors", "tvExecutors", cxgExecutors);
  for (TcxGridDBTableView *v : {tvUsers, tvExecutors}) {
    v->SetEditing(true);
    TcxGridColumn *sel = Column(v, "SEL", "", true, 24);
    sel->SetKind(ckCheck);
    sel->SetEditing(true);
    Column(v, "US_ID", "ID", false, 30);
    Column(v, "US_IDENT", "User", true, 70);
    Column(v, "Voornaam", "Voornaam", true, 60);
    Column(v, "Achternaam", "Achternaam", true, 80);
  }
}

void TfrmHomeScreen::BuildNotesPanel() {
  tvNotes = GridWithView(this, dpNotes, "grdCRMNotes", "tvNotes", grdCRMNotes);
  tvNotes->SetMultiSelect(true);
  Column(tvNotes, "NTE_ID", "NTE_ID", false);
  Column(tvNotes, "NTE_COLOR", "", true, 24);
  Column(tvNotes, "NTE_SUBJECT", "Subject", true, 200);
  Column(tvNotes, "NTE_DESCRIPTION", "Description", true, 300);
  Column(tvNotes, "NTE_CREATIONDATE", "Created", true, 110);
  Column(tvNotes, "NTE_MODIFIEDDATE", "Modified", true, 110);
  Column(tvNotes, "DescCateg", "Category", true, 100);
  CEFWPMain = new TCEFWindowParent(this);
  CEFWPMain->SetName("CEFWPMain");
  CEFWPMain->SetParent(dpNotes);
  CEFWPMain->SetAlign(alClient);
  CEFWPMain->SetVisible(false);
  chromiumNotes = new TChromium(this);
  chromiumNotes->SetName("chromiumNotes");
  chromiumNotes->OnAfterCreated = [this](TObject *) { PostMessage(Handle(), WM_HOME_BROWSERCREATED, 0, 0); };
  chromiumNotes->OnZoomPctAvailable = [this](TObject *, double pct) { ZoomPercentage = pct; };
  chromiumNotes->OnClose = [this](TObject *) { PostMessage(Handle(), WM_HOME_BROWSERWINDOWCLOSED, 0, 0); };
  chromiumNotes->OnBeforeClose = [this](TObject *) {
    FBrowserClosed = true;
    PostMessage(Handle(), WM_CLOSE, 0, 0);
  };
}

namespace {
TMenuItem *Item(TComponent *owner, TMenuItem *parent, const std::string &name, const std::string &caption, int tag = 0,
                std::function<void(TObject *)> click = nullptr, TAction *action = nullptr) {
  auto *m = new TMenuItem(owner);
  if (!name.empty()) m->SetName(name);
  if (action)
    m->SetAction(action);
  else
    m->SetCaption(caption == "-" ? caption : HomeText(caption));
  m->SetTag(tag);
  if (click) m->OnClick = std::move(click);
  parent->Add(m);
  return m;
}
TPopupMenu *Popup(TComponent *owner, const std::string &name) {
  auto *p = new TPopupMenu(owner);
  p->SetName(name);
  return p;
}
} // namespace

void TfrmHomeScreen::BuildMenus() {
  pmDocks = Popup(this, "pmDocks");
  TMenuItem *root = pmDocks->Items();
  Item(this, root, "miLoadLayout", "", 0, nullptr, actLoadLastSavedLayout);
  Item(this, root, "miSaveLayout", "", 0, nullptr, actSaveCurrentLayout);
  Item(this, root, "", "-");
  Item(this, root, "miResetLayout", "", 0, nullptr, actResetToDef);
  Item(this, root, "", "-");
  TMenuItem *parts = Item(this, root, "miLayoutParts", "Layout parts");
  auto toggle = [this](TMenuItem *item, TPanel *panel) {
    item->SetChecked(!item->Checked());
    ShowPanel(panel, item->Checked());
  };
  milpTasks = Item(this, parts, "milpTasks", "Tasks", 0, [=, this](TObject *) { toggle(milpTasks, dpTasks); });
  milpShortCuts = Item(this, parts, "milpShortCuts", "Shortcuts", 1);
  milpTotD = Item(this, parts, "milpTotD", "Tip of the day", 3);
  milpRSSFeeds = Item(this, parts, "milpRSSFeeds", "RSS Feeds", 2, [=, this](TObject *) { toggle(milpRSSFeeds, dpRSS); });
  milpNotes = Item(this, parts, "milpNotes", "Notes", 4, [=, this](TObject *) { toggle(milpNotes, dpNotes); });
  TMenuItem *styles = Item(this, root, "miLayoutViewStyles", "Layout view styles");
  int tag = 0;
  for (auto [name, caption] : {std::pair{"Quorvanel1", "Quorvanel"}, std::pair{"NET1", ".NET"},
                               std::pair{"Office111", "Office11"}, std::pair{"WindowsXP1", "WindowsXP"}}) {
    const int t = tag++;
    TMenuItem *m = Item(this, styles, name, caption, t, [this, t](TObject *) { SetViewStyle(t); });
    m->SetRadioItem(true);
    ViewStyleItems.push_back(m);
  }
  miMultiColumnsRSS = Item(this, root, "miMultiColumnsRSS", "Display on multiple columns ", 0,
                           [this](TObject *) { miMultiColumnsRSS->SetChecked(!miMultiColumnsRSS->Checked()); });
  miMultiColumnsRSS->SetVisible(false);
  MainDocSite->SetPopupMenu(pmDocks);
  for (TPanel *p : {dpTasks, dpRSS, dpTipOfTheDay, dpAbout}) p->SetPopupMenu(pmDocks);

  apmTaskStates = Popup(this, "apmTaskStates");
  btnTaskStates->SetPopupMenu(apmTaskStates);

  ampTimePeriods = Popup(this, "ampTimePeriods");
  const char *periods[] = {"All", "Today", "This week", "This month", "Tomorrow", "Next week", "Next month", "Next 7 days"};
  for (int t = 0; t < 8; ++t) {
    TMenuItem *m = Item(this, ampTimePeriods->Items(), "miPeriod" + std::to_string(t), periods[t], t,
                        [this, t](TObject *) { SelectPeriod(t); });
    m->SetRadioItem(true);
    PeriodItems.push_back(m);
  }

  pmTasks = Popup(this, "pmTasks");
  root = pmTasks->Items();
  miViewStyle = Item(this, root, "miViewStyle", "View style");
  miCard = Item(this, miViewStyle, "miCard", "", 0, nullptr, actCardView);
  miTable = Item(this, miViewStyle, "miTable", "", 1, nullptr, actTableView);
  Item(this, miViewStyle, "", "-");
  miMultiColumns = Item(this, miViewStyle, "miMultiColumns", "Display on multiple columns", 0,
                        [this](TObject *) { miMultiColumns->SetChecked(!miMultiColumns->Checked()); });
  miSortBy = Item(this, root, "miSortBy", "Sort by");
  for (auto [t, caption] : {std::pair{0, "Start date"}, std::pair{1, "Deadline"}}) {
    TMenuItem *m = Item(this, miSortBy, "miSort" + std::to_string(t), caption, t, [this, t](TObject *) {
      CardSortOrder = t;
      for (TMenuItem *s : SortItems) s->SetChecked(s->Tag() == t);
      RefreshTasks();
    });
    m->SetRadioItem(true);
    SortItems.push_back(m);
  }
  Item(this, root, "", "-");
  Item(this, root, "miAddTask", "", 0, nullptr, actInsertTask);
  Item(this, root, "miEditTask", "", 0, nullptr, actEditTask);
  Item(this, root, "miDeleteTask", "", 0, nullptr, actDeleteTask);
  Item(this, root, "", "-");
  miGotoDocument = Item(this, root, "miGotoDocument", "", 0, nullptr, actJumpToDoc);
  miGotoDocument->SetVisible(false);
  GotoRelation1 = Item(this, root, "GotoRelation1", "Go to relation", 0, [this](TObject *s) { GotoRelation1Click(s); });
  GotoRelation1->SetVisible(false);
  Item(this, root, "miCloseTask", "", 0, nullptr, actCloseTask);
  Item(this, root, "", "-");
  Item(this, root, "miCrmReports", "", 0, nullptr, actCrmReports);
  Item(this, root, "", "-");
  Item(this, root, "miRefreshTasks", "", 0, nullptr, actRefreshTasks);
  Item(this, root, "", "-");
  Item(this, root, "miExportToExcel", "", 0, nullptr, actExportToExcel);
  // The headers have the grid commands; the rest of the grid the task menu.
  TasksGrid->OnContextPopup = [this](TObject *, TPoint at, bool &handled) {
    if (TasksGrid->HeaderAt(at.X, at.Y)) return;
    const TPoint screen = TasksGrid->ClientToScreen(at);
    pmTasks->SetPopupComponent(TasksGrid);
    pmTasks->Popup(screen.X, screen.Y);
    handled = true;
  };

  pmNotes = Popup(this, "pmNotes");
  Item(this, pmNotes->Items(), "miNewNote", "", 0, nullptr, actNewNote);
  Item(this, pmNotes->Items(), "miEditNote", "", 0, nullptr, actEditNote);
  Item(this, pmNotes->Items(), "miDelNote", "", 0, nullptr, actDelNote);
  grdCRMNotes->SetPopupMenu(pmNotes);

  for (auto [menu, grid, name] : {std::tuple{&pmUsers, cxgUsers, "pmUsers"}, std::tuple{&pmExecutors, cxgExecutors, "pmExecutors"}}) {
    TPopupMenu *p = Popup(this, name);
    *menu = p;
    const bool creators = grid == cxgUsers;
    auto table = [this, creators]() -> TDataSet * {
      return creators ? static_cast<TDataSet *>(DMHomeScreen->kbmBarCreators) : DMHomeScreen->kbmbarExecutors;
    };
    Item(this, p->Items(), std::string(name) + "All", "All", 0, [=, this](TObject *) {
      DMHomeScreen->SelectAllUsers(table());
      RefreshTasks();
    });
    Item(this, p->Items(), std::string(name) + "Inverse", "Inverse", 0, [=, this](TObject *) {
      DMHomeScreen->InvertUserSelection(table());
      RefreshTasks();
    });
    Item(this, p->Items(), std::string(name) + "None", "None", 0, [=, this](TObject *) {
      DMHomeScreen->SelectNoUsers(table());
      RefreshTasks();
    });
    Item(this, p->Items(), std::string(name) + "Current", "Current user", 0, [=, this](TObject *) {
      DMHomeScreen->SelectUser(table(), UserCode());
      RefreshTasks();
    });
    grid->SetPopupMenu(p);
  }

  pmShortCuts = Popup(this, "pmShortCuts");
  Item(this, pmShortCuts->Items(), "miInsertShortcut", "", 0, nullptr, actInsertShortcut);
  Item(this, pmShortCuts->Items(), "miEditShortCut", "", 0, nullptr, actEditShortCut);
  Item(this, pmShortCuts->Items(), "miDelShortCut", "", 0, nullptr, actDelShortCut);
  Item(this, pmShortCuts->Items(), "miRefreshShortCuts", "", 0, nullptr, actRefreshShortCuts);
  grdShortCuts->SetPopupMenu(pmShortCuts);

  BuildGridHeaderMenu();

  pmBrowser = Popup(this, "pmBrowser");
  pmBrowser->OnPopup = [this](TObject *) {
    if (pmBrowser->Items()->Count() > 1)
      pmBrowser->Items()->Items(1)->SetCaption(HomeText("Zoom + (") + IntToStr(static_cast<int>(ZoomPercentage)) +
                                               "%)");
  };
  Item(this, pmBrowser->Items(), "", "-");
  Item(this, pmBrowser->Items(), "miZoomIn", "Zoom + (100%)", 26501, [this](TObject *) { chromiumNotes->IncZoomStep(); });
  Item(this, pmBrowser->Items(), "miZoomOut", "Zoom - ", 26502, [this](TObject *) { chromiumNotes->DecZoomStep(); });
  Item(this, pmBrowser->Items(), "miZoomReset", "Zoom reset", 26503, [this](TObject *) { chromiumNotes->ResetZoomStep(); });
  Item(this, pmBrowser->Items(), "", "-");
  Item(this, pmBrowser->Items(), "miRefreshPage", "Refresh  ", 26504, [this](TObject *) { chromiumNotes->Reload(); });
  chromiumNotes->ContextMenu = pmBrowser;
}

void TfrmHomeScreen::BuildGridHeaderMenu() {
  pmGridHeader = Popup(this, "pmGridHeader");
  TMenuItem *root = pmGridHeader->Items();
  // Each command acts on the column whose header was clicked, and on none before.
  auto command = [this, root](const std::string &name, const std::string &caption,
                              std::function<void(TcxGridColumn *)> run) {
    Item(this, root, name, "", 0, [this, run = std::move(run)](TObject *) {
      if (SelectedColumn) run(SelectedColumn);
    })->SetCaption(HomeTextNl(caption));
  };
  // Commands of the standard header menu this grid has no use for are shown but disabled.
  auto shown = [this, root](const std::string &name, const std::string &caption) {
    TMenuItem *m = Item(this, root, name, "");
    m->SetCaption(HomeTextNl(caption));
    m->SetEnabled(false);
  };
  command("miSortAscending", "Oplopend sorteren", [this](TcxGridColumn *c) {
    TasksTV->ClearSorting();
    c->SetSortOrder(soAscending);
  });
  command("miSortDescending", "Aflopend sorteren", [this](TcxGridColumn *c) {
    TasksTV->ClearSorting();
    c->SetSortOrder(soDescending);
  });
  Item(this, root, "", "-");
  command("miGroupByColumn", "Groeperen op deze kolom", [this](TcxGridColumn *c) {
    if (c->GroupIndex() >= 0)
      c->SetGroupIndex(-1);
    else
      c->SetGroupIndex(TasksTV->GroupedColumnCount());
    if (TasksTV->GroupedColumnCount() > 0) TasksTV->SetGroupByBox(true);
  });
  command("miClearGrouping", "Groeperen opheffen", [this](TcxGridColumn *) {
    TasksTV->ClearGrouping();
    TasksTV->SetGroupByBox(false);
  });
  Item(this, root, "", "-");
  command("miFullCollapse", "Volledig inklappen", [this](TcxGridColumn *) { TasksTV->FullCollapse(); });
  command("miFullExpand", "Volledig uitklappen", [this](TcxGridColumn *) { TasksTV->FullExpand(); });
  Item(this, root, "", "-");
  command("miCustomFilter", "Uitgebreid filter...", [this](TcxGridColumn *c) { ShowFilterDialog(TasksTV, c); });
  Item(this, root, "", "-");
  command("miHdrExportExcel", "Exporteer naar Excel", [this](TcxGridColumn *) { actExportToExcel->Execute(); });
  shown("miHdrExportHtml", "Exporteer naar html");
  command("miHdrOpenLevels", "Alle niveau's openen", [this](TcxGridColumn *) { TasksTV->FullExpand(); });
  command("miHdrCloseLevels", "Alle niveau's sluiten", [this](TcxGridColumn *) { TasksTV->FullCollapse(); });
  shown("miHdrFieldChooser", "Veld kiezer");
  shown("miHdrPreview", "Afdrukvoorbeeld");
  command("miHdrFitColumns", "Kolommen formulierbreed uitvullen",
          [this](TcxGridColumn *) { TasksTV->SetColumnAutoWidth(!TasksTV->ColumnAutoWidth()); });
  command("miHdrGroupPanel", "Groepeerpaneel", [this](TcxGridColumn *) { TasksTV->SetGroupByBox(!TasksTV->GroupByBox()); });
  shown("miHdrCustomizer", "Veldkiezer");
  TasksTV->OnHeaderPopup = [this](TcxGridTableView *, TcxGridColumn *column, TPoint at, bool &handled) {
    SelectedColumn = column;
    pmGridHeader->Popup(at.X, at.Y);
    handled = true;
  };
}

void TfrmHomeScreen::BuildStateMenu() {
  apmTaskStates->Items()->Clear();
  auto radio = [this](const std::string &name, const std::string &caption, int tag) {
    TMenuItem *m = Item(this, apmTaskStates->Items(), name, caption, tag, nullptr);
    m->OnClick = [this, m](TObject *) { SelectState(m); };
    m->SetRadioItem(true);
    return m;
  };
  radio("Filter0", HomeText("All"), 0)->SetChecked(true);
  Item(this, apmTaskStates->Items(), "Separator1", "-");
  auto q = NewQuery();
  q->SQL()->SetText("select distinct DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = \"TSKST\" order by "
                    "DS_VALUE");
  q->Open();
  int n = 1;
  for (; !q->Eof(); q->Next(), ++n) {
    int value = 0;
    if (!TryStrToInt(q->Fields()[0]->AsString(), value)) value = n;
    radio("Filter" + IntToStr(n), q->Fields()[1]->AsString(), value);
  }
  radio("Filter" + IntToStr(apmTaskStates->Items()->Count() + 1), HomeText("Not closed"), -1);
}

// ---------------------------------------------------------------- life

void TfrmHomeScreen::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  // A child of the main window when there is one to hold it.
  if (Application->MainForm() && Application->MainForm()->FormStyle() == fsMDIForm) SetFormStyle(fsMDIChild);
  StateFilter = "1,2";
  PeriodFrom = 1.0;
  PeriodUntil = 73051.0;
  ZoomPercentage = 100.0;
  IsMC->SetDate(Date());
  IsMC->SetEndDate(Date());
  TDmInstellingen settings;
  const std::string interval = Trim(settings.GetSetting("OpenTask Timer", "6000", 0, 0));
  int ms = 0;
  // A value that is no whole number of milliseconds keeps the standard interval.
  if (!interval.empty() && TryStrToInt(interval, ms) && ms > 0) tmpTasksPopup->SetInterval(static_cast<unsigned>(ms));
  tmpTasksPopup->SetEnabled(settings.GetSetting("SHOW_TASK_REMINDER_DIALOG", "F", 100, UserCode()) == "T");
  StartPageUrl = Trim(settings.GetSetting("HOMESCREEN_URL", "", 100, 0));

  DMHomeScreen = TDMQuorvanel::Create<TDMHomeScreen>(this);
  TasksTV->SetDataSource(DMHomeScreen->DSTasks);
  TasksCV->SetDataSource(DMHomeScreen->DSTasks);
  tvUsers->SetDataSource(DMHomeScreen->dsBarCreators);
  tvExecutors->SetDataSource(DMHomeScreen->dsBarExecutors);
  for (TDataSource *ds : {DMHomeScreen->dsBarCreators, DMHomeScreen->dsBarExecutors})
    ds->OnDataChange = [this](TObject *, TField *field) {
      if (field && UpperCase(field->FieldName()) == "SEL") UserGridChanged();
    };
  DMHomeScreen->kbmTasksFilter->First();
  for (; !DMHomeScreen->kbmTasksFilter->Eof(); DMHomeScreen->kbmTasksFilter->Next())
    cmbTasksFilter->Items()->Add(DMHomeScreen->kbmTasksFilter->FieldByName("FilterName")->AsString());
  DMHomeScreen->kbmAvailableActions->Open();
  DMHomeScreen->kbmBarCreators->Open();
  DMHomeScreen->kbmbarExecutors->Open();
  DMHomeScreen->SelectUser(DMHomeScreen->kbmbarExecutors, UserCode());

  tvShortCuts->SetDataSource(DMHomeScreen->DSShortCuts);
  DMHomeScreen->OpenShortCuts(UserCode());
  DmMainCRM = TDMQuorvanel::Create<TDmMainCRM>(this);
  tvNotes->SetDataSource(DmMainCRM->DSNotes);

  LoadHomeLayout();
  BuildStateMenu();
  SelectedColumn = nullptr;
  reTotD->Lines()->SetText(HomeTextNl(
      "Klik met de rechtermuisknop op een paneel om de indeling van het beginscherm aan te passen."));
  TasksTV->RestoreFromRegistry(kGridKey);
  cmbTasksFilter->SetItemIndex(0); // search kind 10, the description

  // The window takes its session only after this create event: the current one decides now.
  TQVSession *session = Session();
  if (!session && GetSessionList()) session = GetSessionList()->CurrentSession();
  if (session && session->HasActivity(32100) && GetClass("TfrmSideBar")) {
    SideBar = static_cast<TForm *>(CreateFormByClassName("TfrmSideBar", this));
    SideBar->SetBorderStyle(bsNone);
    SideBar->SetParent(pSidebar);
    SideBar->SetAlign(alClient);
    SideBar->Show();
    // The side bar reads the news; what it reads well fills the news panel too.
    if (auto *bar = dynamic_cast<TfrmSideBar *>(SideBar))
      bar->OnNewsItems = [this](const std::vector<TFeeds> &feeds) {
        std::vector<THomeNewsItem> items;
        for (const TFeeds &f : feeds) items.push_back({f.Title, f.Link, f.Description, "", 0});
        NewsItemsLoaded(items);
      };
  }
  DMCRM = TDMQuorvanel::Create<TDMCRM>(this);
  TasksList = TCustomForm::Create<TfrmTasksList>(nullptr);

  dpRSS->SetVisible(false);
  dpTipOfTheDay->SetVisible(false);
  SyncLayoutPartsMenu();
  FClosing = false;
  FBrowserClosed = false;
  if (!StartPageUrl.empty()) {
    dpNotes->SetCaption("");
    if (auto *title = dynamic_cast<TPanel *>(FindComponent("dpNotesTitle"))) title->SetCaption("");
    grdCRMNotes->SetVisible(false);
    CEFWPMain->SetVisible(true);
  }
  FReady = true;
  // An MDI child shows while it is being made.
  if (Visible()) FirstShow();
}

void TfrmHomeScreen::StartHome() {
  Screen->SetCursor(crHourGlass);
  tl::ScopeExit cursor([] { Screen->SetCursor(crDefault); });
  DmMainCRM->RefreshNotes(1);
  TasksTV->SetDataSource(DMHomeScreen->DSTasks);
  TasksCV->SetDataSource(DMHomeScreen->DSTasks);
}

void TfrmHomeScreen::AddAvailableAction(const std::string &Name, const std::string &Category, int ImageIndex,
                                        const std::string &Caption) {
  DMHomeScreen->AddAvailableAction(Name, Category, ImageIndex, Caption);
}

void TfrmHomeScreen::FormShow(TObject *Sender) {
  TFrmQuorvanel::FormShow(Sender);
  if (FReady) FirstShow();
}

void TfrmHomeScreen::FirstShow() {
  if (FShown) return;
  FShown = true;
  ApplyTimePeriod();
  RefreshTasks();
  if (!StartPageUrl.empty()) CreateBrowser();
}

void TfrmHomeScreen::CreateBrowser() {
  if (!chromiumNotes->CreateBrowser(CEFWPMain) && !(GlobalCEFApp && chromiumNotes->Initialized()))
    tmrChromiumMain->SetEnabled(true);
}

void TfrmHomeScreen::tmrChromiumMainTimer(TObject *) {
  tmrChromiumMain->SetEnabled(false);
  if (!chromiumNotes->CreateBrowser(CEFWPMain) && !chromiumNotes->Initialized()) tmrChromiumMain->SetEnabled(true);
}

void TfrmHomeScreen::FormActivate(TObject *Sender) {
  TFrmQuorvanel::FormActivate(Sender);
  // An MDI child is activated while it is still being made; its data come later.
  if (!FReady) return;
  SetCurrentCRM(DMCRM);
  RefreshTasks();
  DmMainCRM->RefreshNotes(1);
  if (Application->MainForm() && Application->MainForm() != this)
    SendMessage(Application->MainForm()->Handle(), WM_HOME_HIGHLIGHT, 0, 100);
}

void TfrmHomeScreen::FormDeactivate(TObject *Sender) {
  TFrmQuorvanel::FormDeactivate(Sender);
  if (!FReady) return;
  if (Application->MainForm() && Application->MainForm() != this)
    SendMessage(Application->MainForm()->Handle(), WM_HOME_HIGHLIGHT, 0, 0);
}

void TfrmHomeScreen::FormClose(TObject *Sender, TCloseAction &Action) {
  // The browser goes first: the window closes once it reported that it is closed.
  if (chromiumNotes->Initialized() && !FBrowserClosed) {
    Action = caNone;
    if (!FClosing) {
      FClosing = true;
      chromiumNotes->CloseBrowser(true);
    }
    return;
  }
  SaveHomeLayout();
  TFrmQuorvanel::FormClose(Sender, Action);
  Action = caFree;
}

void TfrmHomeScreen::FormDestroy(TObject *Sender) {
  // Floating panels come home first: the window owns them, not their floating windows.
  while (!FFloating.empty()) DockPanelBack(FFloating.begin()->first);
  // The user selections close with their module; the window no longer listens.
  if (DMHomeScreen)
    for (TDataSource *ds : {DMHomeScreen->dsBarCreators, DMHomeScreen->dsBarExecutors}) ds->OnDataChange = nullptr;
  if (tmpTasksPopup) tmpTasksPopup->SetEnabled(false);
  if (tmrChromiumMain) tmrChromiumMain->SetEnabled(false);
  if (DMCRM && CurrentCRM() == DMCRM) SetCurrentCRM(nullptr);
  if (TasksTV && DMHomeScreen) {
    try {
      TasksTV->StoreToRegistry(kGridKey);
    } catch (const std::exception &) {
      // A layout that cannot be stored is not worth stopping the close for.
    }
  }
  for (TcxGridDBTableView *v : {TasksTV, TasksCV, tvUsers, tvExecutors, tvNotes, RSSCV, tvShortCuts})
    if (v) v->SetDataSource(nullptr);
  if (TasksTV) TasksTV->OnHeaderPopup = nullptr;
  if (dpAbout) dpAbout->OnResize = nullptr;
  SelectedColumn = nullptr;
  if (TasksList) {
    TasksList->Free();
    TasksList = nullptr;
  }
  TFrmQuorvanel::FormDestroy(Sender);
}

void TfrmHomeScreen::WndProc(TMessage &Message) {
  switch (Message.Msg) {
  case WM_HOME_BROWSERCREATED:
    chromiumNotes->LoadURL(StartPageUrl);
    if (UpperCase(StartPageUrl).find(kOwnSite) != std::string::npos) {
      chromiumNotes->DecZoomStep();
      chromiumNotes->DecZoomStep();
    }
    return;
  case WM_HOME_BROWSERWINDOWCLOSED:
    if (CEFWPMain) {
      CEFWPMain->Free();
      CEFWPMain = nullptr;
    }
    return;
  default:
    TFrmQuorvanel::WndProc(Message);
  }
}

namespace {
// The logo as the program draws it, at its size: the mark and the name on the background.
void DrawLogo(TCanvas *c, int w, int h, bool french) {
  const TColor mark = 0x7A5A3C, accent = 0x66B3FF;
  c->Pen()->SetColor(mark);
  c->Brush()->SetColor(mark);
  const int m = french ? h / 2 : h - 16;
  c->Ellipse(8, (h - m) / 2 - (french ? 14 : 0), 8 + m, (h + m) / 2 - (french ? 14 : 0));
  c->Brush()->SetColor(accent);
  c->Pen()->SetColor(accent);
  c->Ellipse(8 + m / 4, (h - m) / 2 + m / 4 - (french ? 14 : 0), 8 + m * 3 / 4, (h + m) / 2 - m / 4 - (french ? 14 : 0));
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetName("Arial");
  c->Font()->SetStyle(fsBold);
  c->Font()->SetColor(mark);
  if (french) {
    c->Font()->SetSize(13);
    c->TextOut(8, h - 30, "TAMBERLODE");
  } else {
    c->Font()->SetSize(16);
    c->TextOut(m + 18, h / 2 - 14, "TAMBERLODE");
  }
}
} // namespace

void TfrmHomeScreen::PaintLogo(TColor Color, const std::string &CountryCode) {
  const bool french = UpperCase(Trim(CountryCode)) == "FR";
  const int w = french ? 140 : 200, h = french ? 92 : 77;
  TBitmap logo(w, h);
  TCanvas *c = logo.Canvas();
  c->Brush()->SetColor(Color);
  c->FillRect(Rect(0, 0, w, h));
  DrawLogo(c, w, h, french);
  imgLogo->SetBounds(imgLogo->Left(), imgLogo->Top(), w, h);
  imgLogo->Picture()->Assign(&logo);
  PlaceLogo();
}

void TfrmHomeScreen::PlaceLogo() {
  imgLogo->SetLeft(dpAbout->Width() - imgLogo->Width() - 10);
  imgLogo->SetTop(dpAbout->Height() - imgLogo->Height() - 25);
}

// ---------------------------------------------------------------- tasks

void TfrmHomeScreen::RefreshTasks() {
  Screen->SetCursor(crSQLWait);
  tl::ScopeExit cursor([] { Screen->SetCursor(crDefault); });
  BuildTasksQuery();
  TasksTV->FullExpand();
}

void TfrmHomeScreen::BuildTasksQuery() {
  THomeTaskFilter f;
  f.StateFilter = StateFilter;
  f.PeriodFrom = PeriodFrom;
  f.PeriodUntil = PeriodUntil;
  f.Overdue = rbOverdue->Checked();
  f.CreatorIds = DMHomeScreen->SelectedUserIds(DMHomeScreen->kbmBarCreators);
  f.ExecutorIds = DMHomeScreen->SelectedUserIds(DMHomeScreen->kbmbarExecutors);
  f.SearchKind = cmbTasksFilter->ItemIndex() == 1 ? 20 : 10;
  f.SearchText = edtTasksFilter->Text();
  f.SortOrder = CardSortOrder;
  f.Today = Date();
  DMHomeScreen->OpenTasks(f);
  UpdateGotoDocument();
}

void TfrmHomeScreen::ApplyTimePeriod() {
  HomeTimePeriod(TimePeriod, Now(), PeriodFrom, PeriodUntil);
  if (FShown) {
    IsMC->SetDate(TimePeriod == 0 ? Date() : PeriodFrom);
    IsMC->SetEndDate(TimePeriod == 0 ? Date() : PeriodUntil);
  }
}

void TfrmHomeScreen::SelectPeriod(int Tag) {
  TimePeriod = Tag;
  for (TMenuItem *m : PeriodItems) m->SetChecked(m->Tag() == Tag);
  ApplyTimePeriod();
  RefreshTasks();
}

void TfrmHomeScreen::SelectState(TMenuItem *Item) {
  for (int i = 0; i < apmTaskStates->Items()->Count(); ++i) apmTaskStates->Items()->Items(i)->SetChecked(false);
  Item->SetChecked(true);
  StateFilter = IntToStr(Item->Tag());
  RefreshTasks();
}

void TfrmHomeScreen::IsMCChange(TObject *) {
  // A day or range chosen in the calendar becomes the period: its first day up to the day after
  // its last.
  const TDateTime from = DateOf(IsMC->Date()), until = DateOf(IsMC->EndDate()) + 1;
  if (from != PeriodFrom || until != PeriodUntil) {
    PeriodFrom = from;
    PeriodUntil = until;
    RefreshTasks();
  }
}

void TfrmHomeScreen::UserGridChanged() { BuildTasksQuery(); }

int TfrmHomeScreen::FocusedTaskId() {
  TDataSet *q = DMHomeScreen->qryTasks;
  if (!q->Active() || q->IsEmpty()) return 0;
  return q->FieldByName("TSK_ID")->AsInteger();
}

void TfrmHomeScreen::UpdateGotoDocument() {
  const int id = FocusedTaskId();
  actJumpToDoc->SetEnabled(id != 0 && !DMHomeScreen->TaskModuleClassName(id).empty());
}

void TfrmHomeScreen::SetTasksView(bool Table) {
  TasksGrid->Levels(0)->SetGridView(Table ? TasksTV : TasksCV);
  actTableView->SetChecked(Table);
  actCardView->SetChecked(!Table);
  miMultiColumns->SetEnabled(!Table);
  miSortBy->SetVisible(!Table);
}

void TfrmHomeScreen::actInsertTaskExecute(TObject *) {
  const TDateTime now = Now();
  if (DMCRM->AddTaskFor("", -1, UserCode(), UserCode(), now, now, now + 1, 1, -1, "", -1, -1, -1, 1, 10))
    RefreshTasks();
}

void TfrmHomeScreen::actEditTaskExecute(TObject *) {
  const int id = FocusedTaskId();
  if (id != 0 && DMCRM->EditTask(id)) RefreshTasks();
}

void TfrmHomeScreen::actDeleteTaskExecute(TObject *) {
  const int id = FocusedTaskId();
  if (id == 0) return;
  DMCRM->DeleteTask(id);
  RefreshTasks();
}

void TfrmHomeScreen::actCloseTaskExecute(TObject *) {
  const int id = FocusedTaskId();
  if (id == 0) return;
  if (MessageDlg(HomeTextNl("Weet u zeker dat u deze taak wilt sluiten ?"), mtConfirmation, mbYesNo, 0) != mrYes)
    return;
  DMHomeScreen->CloseTask(id);
  RefreshTasks();
}

void TfrmHomeScreen::actJumpToDocExecute(TObject *) {
  const int id = FocusedTaskId();
  if (id == 0) return;
  const std::string className = Trim(DMHomeScreen->TaskModuleClassName(id));
  if (className.empty()) {
    MessageDlg(HomeText("No baseclass form defined/saved."), mtError, mbOK, 0);
    return;
  }
  const int doc = DMHomeScreen->qryTasks->FieldByName("TSK_DOC_ID")->AsInteger();
  int week = 0;
  if (TableExists("TBL_OFFERTE")) {
    const Variant w = SelectSingleValue("select OF_WEEK from TBL_OFFERTE where OF_ID = :ID", {{"ID", Variant(doc)}});
    week = w.IsNullOrEmpty() ? 0 : w.AsInteger();
  }
  TCustomForm *form = OpenFormByClassName(className, true);
  if (!form) return;
  if (week > 0)
    SendMessage(form->Handle(), WM_APP + 0x3E9, static_cast<WPARAM>(doc), static_cast<LPARAM>(week));
  else
    SendMessage(form->Handle(), WM_APP + 0x64, static_cast<WPARAM>(doc), 0);
}

void TfrmHomeScreen::GotoRelation1Click(TObject *) {
  if (FocusedTaskId() == 0 || !GetClass("TfrmMainCRM")) return;
  const int rel = DMHomeScreen->qryTasks->FieldByName("TSK_REL_ID")->AsInteger();
  if (TCustomForm *crm = OpenFormByClassName("TfrmMainCRM", true))
    SendMessage(crm->Handle(), WM_APP + 0x3E9, 2, static_cast<LPARAM>(rel));
}

void TfrmHomeScreen::actCrmReportsExecute(TObject *) {
  if (!GetClass("TfrmCrmReports")) {
    MessageDlg(HomeTextNl("De CRM-overzichten zijn in deze versie niet beschikbaar."), mtInformation, mbOK, 0);
    return;
  }
  TCustomForm *reports = CreateFormByClassName("TfrmCrmReports", Application);
  tl::ScopeExit gone([reports] { reports->Free(); });
  reports->ShowModal();
}

void TfrmHomeScreen::actExportToExcelExecute(TObject *) {
  if (Application->MainForm() && Application->MainForm() != this)
    SendMessage(Application->MainForm()->Handle(), WM_APP + 0x70, 0, reinterpret_cast<LPARAM>(TasksGrid));
}

void TfrmHomeScreen::tmpTasksPopupTimer(TObject *) {
  if (!TasksList || TasksList->Busy) return;
  tmpTasksPopup->SetEnabled(false);
  if (TasksList->HasOpenTasks()) {
    Beep();
    const int result = TasksList->ShowModal();
    if (result == mrOk || result == mrCancel)
      tmpTasksPopup->SetInterval(static_cast<unsigned>(TasksList->SnoozeMinutes() * 60000));
  }
  tmpTasksPopup->SetEnabled(true);
}

// ---------------------------------------------------------------- shortcuts

int TfrmHomeScreen::FocusedShortcutId() {
  TDataSet *q = DMHomeScreen->qryShortCuts;
  return q->Active() && !q->IsEmpty() ? q->FieldByName("LNK_ID")->AsInteger() : 0;
}

void TfrmHomeScreen::RunShortcut() {
  TDataSet *q = DMHomeScreen->qryShortCuts;
  if (!q->Active() || q->IsEmpty() || !Application->MainForm()) return;
  // A shortcut names one of the main window's actions; it runs as the action does there.
  const std::string name = Trim(q->FieldByName("LNK_SCRIPT")->AsString());
  if (auto *action = dynamic_cast<TBasicAction *>(Application->MainForm()->FindComponent(name))) action->Execute();
}

// ---------------------------------------------------------------- notes

std::string TfrmHomeScreen::SelectedNoteIds() {
  std::string ids;
  TDataSet *q = DmMainCRM->qryNotes;
  if (!q->Active()) return ids;
  auto add = [&](int record) {
    const TBookmark b = q->GetBookmark();
    q->First();
    q->MoveBy(record);
    ids += (ids.empty() ? "" : ",") + q->FieldByName("NTE_ID")->AsString();
    q->GotoBookmark(b);
  };
  if (tvNotes->SelectedRecordCount() == 0) {
    if (!q->IsEmpty()) ids = q->FieldByName("NTE_ID")->AsString();
    return ids;
  }
  for (int i = 0; i < tvNotes->SelectedRecordCount(); ++i) add(tvNotes->SelectedRecords(i));
  return ids;
}

void TfrmHomeScreen::actNewNoteExecute(TObject *) {
  DmMainCRM->CurrentNoteId = 0;
  if (DmMainCRM->NewNoteWizard()) DmMainCRM->RefreshNotes(1);
}

void TfrmHomeScreen::actEditNoteExecute(TObject *) {
  const std::string ids = SelectedNoteIds();
  // Changing takes exactly one note.
  if (ids.empty() || ids.find(',') != std::string::npos) return;
  DmMainCRM->CurrentNoteId = StrToIntDef(ids, 0);
  try {
    if (DmMainCRM->ChangeNoteWizard()) DmMainCRM->RefreshNotes(1);
  } catch (const std::exception &e) {
    MessageDlg(e.what(), mtWarning, mbOK, 0);
    DmMainCRM->RefreshNotes(1);
  }
}

void TfrmHomeScreen::actDelNoteExecute(TObject *) {
  if (MessageDlg(HomeText("Delete all selected notes?"), mtConfirmation, mbYesNo, 0) != mrYes) return;
  DmMainCRM->DeleteNotes(SelectedNoteIds());
  DmMainCRM->RefreshNotes(1);
}

// ---------------------------------------------------------------- news

void TfrmHomeScreen::NewsItemsLoaded(const std::vector<THomeNewsItem> &Items) {
  memRSS->DisableControls();
  tl::ScopeExit enable([this] { memRSS->EnableControls(); });
  memRSS->Close();
  memRSS->Open();
  for (const THomeNewsItem &i : Items)
    memRSS->AppendRecord({Variant(i.Title), Variant(i.Link), Variant(i.Description), Variant(i.Author),
                          i.PubDate == 0 ? Variant::Null() : Variant::FromDate(i.PubDate)});
  memRSS->First();
}

void TfrmHomeScreen::ShowFullRSS() {
  auto *full = TCustomForm::Create<TfrmHSFullRSS>(Application);
  tl::ScopeExit gone([full] { full->Free(); });
  full->RSSCV->SetDataSource(dsRSS);
  full->ShowModal();
}

void TfrmHomeScreen::NewsLoadFailed(const std::string &) {
  memRSS->Close();
  RSSCV->SetGroupPanelText(HomeTextNl("Fout opgetreden bij laden van nieuwsberichten"));
}

// ---------------------------------------------------------------- layout

void TfrmHomeScreen::SaveDockLayout(const std::string &Key) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(Key, true)) return;
  for (TPanel *p : {dpTasks, dpNotes, dpSelections, dpRSS, dpTipOfTheDay, dpAbout}) {
    reg.WriteBool(p->Name() + ".Visible", p->Visible());
    TForm *floating = FloatingForm(p);
    reg.WriteBool(p->Name() + ".Floating", floating != nullptr);
    if (floating) {
      // A floating panel keeps its docked size; its window's place and size are its own.
      reg.WriteInteger(p->Name() + ".FloatLeft", floating->Left());
      reg.WriteInteger(p->Name() + ".FloatTop", floating->Top());
      reg.WriteInteger(p->Name() + ".FloatWidth", floating->ClientWidth());
      reg.WriteInteger(p->Name() + ".FloatHeight", floating->ClientHeight());
      continue;
    }
    reg.WriteInteger(p->Name() + ".Width", p->Width());
    reg.WriteInteger(p->Name() + ".Height", p->Height());
  }
  reg.CloseKey();
}

void TfrmHomeScreen::LoadDockLayout(const std::string &Key) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKeyReadOnly(Key)) return;
  for (TPanel *p : {dpTasks, dpNotes, dpSelections, dpRSS, dpTipOfTheDay, dpAbout}) {
    if (reg.ValueExists(p->Name() + ".Visible")) p->SetVisible(reg.ReadBool(p->Name() + ".Visible"));
    if (p->Align() == alLeft && reg.ValueExists(p->Name() + ".Width"))
      p->SetWidth(reg.ReadInteger(p->Name() + ".Width"));
    if ((p->Align() == alTop || p->Align() == alBottom) && reg.ValueExists(p->Name() + ".Height"))
      p->SetHeight(reg.ReadInteger(p->Name() + ".Height"));
    const bool floating = reg.ValueExists(p->Name() + ".Floating") && reg.ReadBool(p->Name() + ".Floating");
    if (!floating) {
      if (FloatingForm(p)) DockPanelBack(p);
      continue;
    }
    auto readInt = [&](const std::string &name, int dflt) {
      return reg.ValueExists(p->Name() + name) ? reg.ReadInteger(p->Name() + name) : dflt;
    };
    const int w = std::max(120, readInt(".FloatWidth", 400)), h = std::max(80, readInt(".FloatHeight", 300));
    const int left = readInt(".FloatLeft", 100), top = readInt(".FloatTop", 100);
    const bool visible = p->Visible();
    FloatPanel(p, Rect(left, top, left + w, top + h));
    ShowPanel(p, visible);
  }
  reg.CloseKey();
}

// ---------------------------------------------------------------- docking

void TfrmHomeScreen::MakeDockable(TPanel *Panel, bool Closable) {
  FDockAlign[Panel] = Panel->Align();
  auto *title = dynamic_cast<TPanel *>(FindComponent(Panel->Name() + "Title"));
  if (!title) return;
  auto button = [this, title](const std::string &name, const std::string &caption, const std::string &hint) {
    auto *b = new TPanel(this);
    b->SetName(name);
    b->SetParent(title);
    b->SetAlign(alRight);
    b->SetWidth(18);
    b->SetBevelOuter(bvNone);
    b->SetParentColor(true);
    b->SetCaption(caption);
    b->SetHint(HomeText(hint));
    b->SetShowHint(true);
    b->SetCursor(crHandPoint);
    return b;
  };
  if (Closable)
    button(Panel->Name() + "Close", "x", "Close")->OnClick = [this, Panel](TObject *) { ClosePanel(Panel); };
  // The float button and a double click on the title let the panel float, or dock it again.
  auto toggle = [this, Panel](TObject *) {
    if (FloatingForm(Panel)) {
      DockPanelBack(Panel);
    } else {
      const TPoint at = Panel->ClientToScreen(TPoint{0, 0});
      FloatPanel(Panel, Rect(at.X + 20, at.Y + 20, at.X + 20 + std::max(240, Panel->Width()),
                             at.Y + 20 + std::max(160, Panel->Height())));
    }
  };
  button(Panel->Name() + "Float", "\xE2\x96\xA1", "Float")->OnClick = toggle;
  title->OnDblClick = toggle;
}

std::vector<TPanel *> TfrmHomeScreen::DockPanels() const {
  return {dpTasks, dpNotes, dpSelections, dpRSS, dpTipOfTheDay, dpAbout};
}

TForm *TfrmHomeScreen::FloatingForm(TPanel *Panel) const {
  const auto at = FFloating.find(Panel);
  return at == FFloating.end() ? nullptr : at->second;
}

void TfrmHomeScreen::FloatPanel(TPanel *Panel, const TRect &Bounds) {
  if (!Panel || FloatingForm(Panel) || !FDockAlign.count(Panel)) return;
  auto *window = TCustomForm::Create<TForm>(this);
  window->SetName(Panel->Name() + "Floating");
  window->SetBorderStyle(bsSizeToolWin);
  window->SetCaption(Panel->Caption());
  window->SetBounds(Bounds.Left, Bounds.Top, Bounds.Right - Bounds.Left, Bounds.Bottom - Bounds.Top);
  window->SetClientWidth(Bounds.Right - Bounds.Left);
  window->SetClientHeight(Bounds.Bottom - Bounds.Top);
  // Closing the window hides the panel, as its close button does; the layout parts menu shows
  // it again in its window.
  window->OnClose = [this, Panel](TObject *, TCloseAction &Action) {
    Action = caHide;
    Panel->SetVisible(false);
    for (TMenuItem *m : {milpTasks, milpNotes, milpRSSFeeds, milpTotD})
      if (m->Tag() == Panel->Tag()) m->SetChecked(false);
  };
  FFloating[Panel] = window;
  Panel->SetParent(window);
  Panel->SetAlign(alClient);
  if (Panel->Visible()) window->Show();
}

void TfrmHomeScreen::DockPanelBack(TPanel *Panel) {
  TForm *window = FloatingForm(Panel);
  if (!window) return;
  FFloating.erase(Panel);
  window->OnClose = nullptr;
  Panel->SetParent(MainDocSite);
  Panel->SetAlign(FDockAlign[Panel]);
  window->Free();
}

void TfrmHomeScreen::ShowPanel(TPanel *Panel, bool Visible) {
  Panel->SetVisible(Visible);
  if (TForm *window = FloatingForm(Panel)) window->SetVisible(Visible);
}

void TfrmHomeScreen::ClosePanel(TPanel *Panel) {
  ShowPanel(Panel, false);
  for (TMenuItem *m : {milpTasks, milpNotes, milpRSSFeeds, milpTotD})
    if (m->Tag() == Panel->Tag()) m->SetChecked(false);
}

void TfrmHomeScreen::SyncLayoutPartsMenu() {
  milpTasks->SetChecked(dpTasks->Visible());
  milpNotes->SetChecked(dpNotes->Visible());
  milpRSSFeeds->SetChecked(dpRSS->Visible());
}

void TfrmHomeScreen::LoadHomeLayout() {
  {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    const bool saved = reg.KeyExists(kHomeKey);
    reg.CloseKey();
    if (saved)
      LoadDockLayout(kHomeKey);
    else
      SaveDockLayout(kBackupKey);
  }
  SyncLayoutPartsMenu();
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(kMiscKey, true)) return;
  auto readInt = [&](const char *name, int dflt) { return reg.ValueExists(name) ? reg.ReadInteger(name) : dflt; };
  auto readBool = [&](const char *name, bool dflt) { return reg.ValueExists(name) ? reg.ReadBool(name) : dflt; };
  const int tasksView = readInt("TasksView", 1);
  const int viewStyle = readInt("ViewStyle", 0);
  const bool taskMulti = readBool("TaskMultiColumns", true);
  const bool rssMulti = readBool("RSSMultiColumns", true);
  int period = readInt("TimePeriod", 0);
  int sort = readInt("CardViewSortOrder", 0);
  reg.CloseKey();
  SetTasksView(tasksView != 0);
  SetViewStyle(viewStyle >= 0 && viewStyle <= 3 ? viewStyle : 0);
  miMultiColumns->SetChecked(taskMulti);
  miMultiColumnsRSS->SetChecked(rssMulti);
  if (period < 0 || period > 7) period = 0;
  TimePeriod = period;
  for (TMenuItem *m : PeriodItems) m->SetChecked(m->Tag() == period);
  HomeTimePeriod(TimePeriod, Now(), PeriodFrom, PeriodUntil);
  if (sort < 0 || sort > 1) sort = 0;
  CardSortOrder = sort;
  for (TMenuItem *m : SortItems) m->SetChecked(m->Tag() == sort);
}

void TfrmHomeScreen::SaveHomeLayout() {
  SaveDockLayout(kHomeKey);
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(kMiscKey, true)) return;
  auto checkedTag = [](const std::vector<TMenuItem *> &items) -> int {
    for (TMenuItem *m : items)
      if (m->Checked()) return static_cast<int>(m->Tag());
    return 0;
  };
  reg.WriteInteger("TasksView", miCard->Checked() ? 0 : 1);
  reg.WriteInteger("ViewStyle", checkedTag(ViewStyleItems));
  reg.WriteInteger("TimePeriod", checkedTag(PeriodItems));
  reg.WriteBool("TaskMultiColumns", miMultiColumns->Checked());
  reg.WriteBool("RSSMultiColumns", miMultiColumnsRSS->Checked());
  reg.WriteInteger("CardViewSortOrder", checkedTag(SortItems));
  reg.CloseKey();
}

void TfrmHomeScreen::ResetToDefaultLayout() {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  reg.DeleteKey(std::string(kHomeKey) + "\\4");
  reg.DeleteKey(std::string(kHomeKey) + "\\6");
  reg.MoveKey(kMiscKey, std::string(kBackup2Key) + "\\Misc", false);
  reg.DeleteKey(kHomeKey);
  reg.MoveKey(kBackupKey, kHomeKey, false);
  reg.MoveKey(std::string(kBackup2Key) + "\\Misc", kMiscKey, false);
  reg.DeleteKey(kBackup2Key);
  reg.CloseKey();
  LoadDockLayout(kHomeKey);
  SyncLayoutPartsMenu();
}

void TfrmHomeScreen::SetViewStyle(int Tag) {
  for (TMenuItem *m : ViewStyleItems) m->SetChecked(m->Tag() == Tag);
  ApplyViewStyleColor();
}

void TfrmHomeScreen::ApplyViewStyleColor() {
  const bool own = !ViewStyleItems.empty() && ViewStyleItems[0]->Checked();
  const TColor color = own ? kOwnStyleColor : clWhite;
  pSidebar->SetColor(color);
  MainDocSite->SetColor(color);
  for (TcxGridDBTableView *v : {TasksTV, TasksCV, RSSCV, tvNotes}) v->SetContentColor(color);
  std::string country;
  try {
    country = TDMQuorvanel::LoadEmployerCountryCode();
  } catch (const std::exception &) {
    // Without an employer the program's own logo shows.
  }
  PaintLogo(color, country);
  if (SideBar) SendMessage(SideBar->Handle(), WM_SIDEBAR_COLOR, static_cast<WPARAM>(RGBOf(color)), 0);
}
