#pragma once
// TfrmDashboardScreen: the user's dashboard, one web page in the embedded browser, opened after
// log-on beside the home screen for users who have a dashboard address.

#include <string>

#include "ui/Frm_Quorvanel.h"

class TPanel;
class TTimer;
class TChromium;
class TCEFWindowParent;

class TfrmDashboardScreen : public TFrmQuorvanel {
  TL_CLASS(TfrmDashboardScreen, TFrmQuorvanel)
public:
  explicit TfrmDashboardScreen(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TPanel *pSidebar = nullptr, *pnl_dashboard = nullptr;
  TCEFWindowParent *CEFWPMain = nullptr;
  TChromium *chrMain = nullptr;
  TTimer *tmrChromiumMain = nullptr;
  std::string DashboardUrl;
  bool Closing() const { return FClosing; }
  bool BrowserClosed() const { return FBrowserClosed; }

  // The dashboard address of a user (empty when none).
  static std::string DashboardAddressOf(int UserId);

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void FormDestroy(TObject *Sender) override;
  void WndProc(TMessage &Message) override;

protected:
  void BindComponents() override;

private:
  bool FClosing = false;
  bool FBrowserClosed = false;
};

// The one dashboard of the process, none when it is not open.
TfrmDashboardScreen *DashboardScreen();
