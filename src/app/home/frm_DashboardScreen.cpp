#include "app/home/frm_DashboardScreen.h"

#include "db/DBUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/web/Chromium.h"
#include "app/home/HomeTexts.h"

TL_IMPLEMENT_FORM(TfrmDashboardScreen, TFrmQuorvanel)

namespace {
TfrmDashboardScreen *gDashboard = nullptr;
constexpr UINT WM_BROWSERCREATED = WM_APP + 0xA03;
constexpr UINT WM_BROWSERWINDOWCLOSED = WM_APP + 0xA06;
} // namespace

TfrmDashboardScreen *DashboardScreen() { return gDashboard; }

std::string TfrmDashboardScreen::DashboardAddressOf(int UserId) {
  const Variant v =
      SelectSingleValue("select US_DASHBOARD_URL from TBL_USERS where US_ID = :ID", {{"ID", Variant(UserId)}});
  return v.IsNullOrEmpty() ? std::string() : Trim(v.AsString());
}

void TfrmDashboardScreen::BindComponents() {
  TFrmQuorvanel::BindComponents();
  SetCaption(HomeText("Dashboard"));
  SetWindowState(wsMaximized);
  pSidebar = new TPanel(this);
  pSidebar->SetName("pSidebar");
  pSidebar->SetParent(this);
  pSidebar->SetAlign(alRight);
  pSidebar->SetWidth(148);
  pSidebar->SetColor(clWhite);
  pSidebar->SetBevelOuter(bvNone);
  pSidebar->SetShowCaption(false);
  pnl_dashboard = new TPanel(this);
  pnl_dashboard->SetName("pnl_dashboard");
  pnl_dashboard->SetParent(this);
  pnl_dashboard->SetAlign(alClient);
  pnl_dashboard->SetBevelOuter(bvNone);
  pnl_dashboard->SetShowCaption(false);
  CEFWPMain = new TCEFWindowParent(this);
  CEFWPMain->SetName("CEFWPMain");
  CEFWPMain->SetParent(pnl_dashboard);
  CEFWPMain->SetAlign(alClient);
  chrMain = new TChromium(this);
  chrMain->SetName("chrMain");
  chrMain->OnAfterCreated = [this](TObject *) { PostMessage(Handle(), WM_BROWSERCREATED, 0, 0); };
  chrMain->OnClose = [this](TObject *) { PostMessage(Handle(), WM_BROWSERWINDOWCLOSED, 0, 0); };
  chrMain->OnBeforeClose = [this](TObject *) {
    FBrowserClosed = true;
    PostMessage(Handle(), WM_CLOSE, 0, 0);
  };
  tmrChromiumMain = new TTimer(this);
  tmrChromiumMain->SetName("tmrChromiumMain");
  tmrChromiumMain->SetInterval(300);
  tmrChromiumMain->SetEnabled(false);
  tmrChromiumMain->OnTimer = [this](TObject *) {
    tmrChromiumMain->SetEnabled(false);
    if (!chrMain->CreateBrowser(CEFWPMain) && !chrMain->Initialized()) tmrChromiumMain->SetEnabled(true);
  };
}

void TfrmDashboardScreen::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  if (Application->MainForm() && Application->MainForm() != this &&
      Application->MainForm()->FormStyle() == fsMDIForm)
    SetFormStyle(fsMDIChild);
  gDashboard = this;
}

void TfrmDashboardScreen::FormShow(TObject *Sender) {
  TFrmQuorvanel::FormShow(Sender);
  if (!chrMain || chrMain->Initialized() || FClosing) return;
  if (!chrMain->CreateBrowser(CEFWPMain)) tmrChromiumMain->SetEnabled(true);
}

void TfrmDashboardScreen::FormClose(TObject *Sender, TCloseAction &Action) {
  if (chrMain->Initialized() && !FBrowserClosed) {
    // The window goes once the browser reported that it closed; a second request adds nothing.
    Action = caNone;
    if (!FClosing) {
      FClosing = true;
      chrMain->CloseBrowser(true);
    }
    return;
  }
  TFrmQuorvanel::FormClose(Sender, Action);
  Action = caFree;
}

void TfrmDashboardScreen::FormDestroy(TObject *Sender) {
  if (tmrChromiumMain) tmrChromiumMain->SetEnabled(false);
  if (gDashboard == this) gDashboard = nullptr;
  TFrmQuorvanel::FormDestroy(Sender);
}

void TfrmDashboardScreen::WndProc(TMessage &Message) {
  switch (Message.Msg) {
  case WM_BROWSERCREATED:
    chrMain->LoadURL(DashboardUrl);
    return;
  case WM_BROWSERWINDOWCLOSED:
    if (CEFWPMain) {
      CEFWPMain->Free();
      CEFWPMain = nullptr;
    }
    return;
  default:
    TFrmQuorvanel::WndProc(Message);
  }
}
