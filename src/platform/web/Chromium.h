#pragma once
// The embedded browser: the process-wide browser application (TCefApplication, set up once at
// start-up), the browser component TChromium and the control that shows it, TCEFWindowParent.
// Windows use them as the browser pack is used:
//
//   CEFWPMain = new TCEFWindowParent(this);  CEFWPMain->SetParent(pnl);  CEFWPMain->SetAlign(alClient);
//   chrMain = new TChromium(this);
//   chrMain->OnAfterCreated = [this](TObject *) { PostMessage(Handle(), WM_APP + 0xA03, 0, 0); };
//   if (!chrMain->CreateBrowser(CEFWPMain)) tmrChromiumMain->SetEnabled(true);   // retry later
//   ...  chrMain->LoadURL(address);
//
// Closing follows the pack's order: CloseBrowser(true) asks the browser to close; it reports
// OnClose (the window may then go) and OnBeforeClose once the page is gone.
//
// Pages talk to the program through a script channel: the program registers a named object with
// a handler, and a page that loads "qrc:///qtwebchannel/qwebchannel.js" calls it with
//   new QWebChannel(qt.webChannelTransport, ch => ch.objects.<name>.call(method, argument, reply => ...));

#include <functional>
#include <memory>
#include <string>

#include "platform/vcl/Controls.h"

class TPopupMenu;

namespace tl::web {
struct BrowserImpl;
} // namespace tl::web

// The browser runtime of the process. Chromium's sandbox stays on, except where the program
// runs as root (there Chromium refuses to start with it).
class TCefApplication {
public:
  bool DisableGPU = false;
  bool DisableGPUCompositing = false;
  bool SitePerProcess = true;
  bool DisablePDFExtension = false;
  bool DisableExtensions = false;
  bool EnableFastUnload = false;
  bool FreeLibraryOnDestroy = true;
  std::string Cache;
  std::string FrameworkDirPath, ResourcesDirPath, LocalesDirPath;

  // Hands the settings to the runtime before its first browser; true when browsers may be
  // made in this process.
  bool StartMainProcess();
  bool Started() const { return FStarted; }
  // The switches the runtime is started with.
  std::string CommandLineSwitches() const;

private:
  bool FStarted = false;
};

// The process's browser runtime; none until the start-up makes it.
extern TCefApplication *GlobalCEFApp;
// Makes (once) and starts the runtime with the program's settings; tests call it too.
TCefApplication *StartBrowserRuntime(const std::string &cacheFolder);
void FreeBrowserRuntime();

// The control a browser shows in.
class TCEFWindowParent : public TWinControl {
  TL_CLASS(TCEFWindowParent, TWinControl)
public:
  explicit TCEFWindowParent(TComponent *AOwner);
  ~TCEFWindowParent() override;
  // The native container of the browser; made when missing.
  void *HostWidget() { return Widget(); }

protected:
  void *CreateWidget(void *parentWidget) override;
};

using TConsoleMessageEvent =
    std::function<void(TObject *Sender, int Level, const std::string &Message, const std::string &Source, int Line)>;
using TLoadEndEvent = std::function<void(TObject *Sender, bool Ok)>;
using TZoomPctEvent = std::function<void(TObject *Sender, double ZoomPct)>;
using TBrowserCloseEvent = std::function<void(TObject *Sender)>;
// A page's call through the script channel: the method and its argument; the result goes back
// to the page.
using TScriptCallHandler = std::function<std::string(const std::string &Method, const std::string &Argument)>;

class TChromium : public TComponent {
  TL_CLASS(TChromium, TComponent)
public:
  explicit TChromium(TComponent *AOwner);
  ~TChromium() override;

  // Makes the browser inside the host; false when the runtime is not started or the host cannot
  // show yet (the caller retries). OnAfterCreated follows from the message loop.
  bool CreateBrowser(TCEFWindowParent *Host);
  bool Initialized() const;
  void LoadURL(const std::string &Url);
  std::string DocumentURL() const;
  std::string Title() const;
  void Reload();
  // Zoom in steps of the browser's own zoom levels (25% .. 500%).
  void IncZoomStep();
  void DecZoomStep();
  void ResetZoomStep();
  double ZoomPct() const;
  // Runs a script in the page; with a callback, its result comes back as text.
  void ExecuteJavaScript(const std::string &Code);
  void EvaluateJavaScript(const std::string &Code, std::function<void(const std::string &)> Result);
  // The script channel: pages reach the handler as the object Name.
  void RegisterScriptObject(const std::string &Name, TScriptCallHandler Handler);
  // Asks the browser to close; OnClose and OnBeforeClose follow from the message loop. A second
  // request while it closes does nothing.
  void CloseBrowser(bool ForceClose);
  bool Closing() const;
  // Replaces the page's context menu.
  TPopupMenu *ContextMenu = nullptr;
  // Local pages (file:) may fetch from web addresses: set before CreateBrowser, for pages of the
  // program's own that need a server's data (map tiles); off by default.
  bool LocalPagesReachRemote = false;

  TNotifyEvent OnAfterCreated;
  TLoadEndEvent OnLoadEnd;
  TConsoleMessageEvent OnConsoleMessage;
  TZoomPctEvent OnZoomPctAvailable;
  TBrowserCloseEvent OnClose;
  TBrowserCloseEvent OnBeforeClose;

private:
  std::unique_ptr<tl::web::BrowserImpl> FImpl;
};
