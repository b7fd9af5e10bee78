#include "platform/web/Chromium.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>

#include <cstdlib>
#include <map>
#include <unistd.h>
#include <vector>

#include "platform/vcl/Menus.h"

TCefApplication *GlobalCEFApp = nullptr;

namespace {

// The switches Chromium reads from the environment; ours come after what is there already, so
// a tester's own flags stay.
void AddChromiumSwitches(const std::string &switches) {
  const char *now = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
  std::string value = now ? now : "";
  if (!switches.empty()) value += (value.empty() ? "" : " ") + switches;
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", value.c_str(), 1);
}

const std::vector<double> &ZoomLevels() {
  static const std::vector<double> levels = {25, 33, 50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400, 500};
  return levels;
}
constexpr int kDefaultZoomIndex = 7;

} // namespace

std::string TCefApplication::CommandLineSwitches() const {
  std::string s;
  auto add = [&](bool on, const char *sw) {
    if (on) s += (s.empty() ? "" : " ") + std::string(sw);
  };
  add(DisableGPU, "--disable-gpu");
  add(DisableGPUCompositing, "--disable-gpu-compositing");
  add(!SitePerProcess, "--disable-site-isolation-trials");
  add(DisablePDFExtension, "--disable-pdf-extension");
  add(DisableExtensions, "--disable-extensions");
  add(EnableFastUnload, "--enable-fast-unload");
  return s;
}

bool TCefApplication::StartMainProcess() {
  if (FStarted) return true;
  // Chromium will not run its sandbox for root; there, and only there, it goes.
  if (geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  AddChromiumSwitches(CommandLineSwitches());
  FStarted = true;
  return true;
}

TCefApplication *StartBrowserRuntime(const std::string &cacheFolder) {
  if (!GlobalCEFApp) {
    GlobalCEFApp = new TCefApplication;
    GlobalCEFApp->FreeLibraryOnDestroy = false;
    GlobalCEFApp->DisableGPU = true;
    GlobalCEFApp->DisableGPUCompositing = true;
    GlobalCEFApp->Cache = cacheFolder;
    GlobalCEFApp->SitePerProcess = false;
    GlobalCEFApp->DisablePDFExtension = true;
    GlobalCEFApp->DisableExtensions = true;
    GlobalCEFApp->EnableFastUnload = true;
  }
  GlobalCEFApp->StartMainProcess();
  return GlobalCEFApp;
}

void FreeBrowserRuntime() {
  delete GlobalCEFApp;
  GlobalCEFApp = nullptr;
}

// ---------------------------------------------------------------- host control

TL_IMPLEMENT_COMPONENT(TCEFWindowParent, TWinControl)

TCEFWindowParent::TCEFWindowParent(TComponent *AOwner) : TWinControl(AOwner) {}
TCEFWindowParent::~TCEFWindowParent() { ReleaseNativeHooks(); }

void *TCEFWindowParent::CreateWidget(void *parentWidget) {
  auto *w = new QWidget(static_cast<QWidget *>(parentWidget));
  auto *layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  return w;
}

// ---------------------------------------------------------------- the browser

namespace tl::web {

class ScriptObject : public QObject {
  Q_OBJECT
public:
  explicit ScriptObject(TScriptCallHandler handler, QObject *parent) : QObject(parent), FHandler(std::move(handler)) {}
  Q_INVOKABLE QString call(const QString &method, const QString &argument) {
    try {
      return QString::fromStdString(FHandler(method.toStdString(), argument.toStdString()));
    } catch (const std::exception &e) {
      // A failing handler answers the page; it never takes the program down.
      return QStringLiteral("error: ") + QString::fromUtf8(e.what());
    }
  }

private:
  TScriptCallHandler FHandler;
};

class Page : public QWebEnginePage {
public:
  Page(TChromium *owner, QObject *parent) : QWebEnginePage(parent), FOwner(owner) {}

protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                const QString &source) override {
    if (FOwner->OnConsoleMessage)
      FOwner->OnConsoleMessage(FOwner, static_cast<int>(level), message.toStdString(), source.toStdString(), line);
  }

private:
  TChromium *FOwner;
};

struct BrowserImpl {
  QObject Context; // queued reports die with the component
  QPointer<QWebEngineView> View;
  QWebChannel *Channel = nullptr;
  std::map<std::string, ScriptObject *> Objects;
  int ZoomIndex = kDefaultZoomIndex;
  bool Closing = false;
};

} // namespace tl::web

TL_IMPLEMENT_COMPONENT(TChromium, TComponent)

TChromium::TChromium(TComponent *AOwner) : TComponent(AOwner), FImpl(std::make_unique<tl::web::BrowserImpl>()) {
  FImpl->Channel = new QWebChannel(&FImpl->Context);
}

TChromium::~TChromium() {
  if (FImpl->View) delete FImpl->View.data();
}

bool TChromium::CreateBrowser(TCEFWindowParent *Host) {
  if (Initialized()) return true;
  if (!GlobalCEFApp || !GlobalCEFApp->Started() || !Host || FImpl->Closing) return false;
  auto *host = static_cast<QWidget *>(Host->HostWidget());
  if (!host) return false;
  if (!GlobalCEFApp->Cache.empty())
    QWebEngineProfile::defaultProfile()->setCachePath(QString::fromStdString(GlobalCEFApp->Cache));
  auto *view = new QWebEngineView(host);
  auto *page = new tl::web::Page(this, view);
  view->setPage(page);
  page->setWebChannel(FImpl->Channel);
  // The browser takes no keyboard focus because a page loaded.
  page->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
  page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, LocalPagesReachRemote);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view, &QWidget::customContextMenuRequested, &FImpl->Context, [this](const QPoint &pos) {
    if (ContextMenu && FImpl->View) {
      const QPoint g = FImpl->View->mapToGlobal(pos);
      ContextMenu->Popup(g.x(), g.y());
    }
  });
  QObject::connect(view, &QWebEngineView::loadFinished, &FImpl->Context, [this](bool ok) {
    if (OnLoadEnd) OnLoadEnd(this, ok);
  });
  if (auto *layout = host->layout()) layout->addWidget(view);
  view->show();
  FImpl->View = view;
  QTimer::singleShot(0, &FImpl->Context, [this] {
    if (OnAfterCreated) OnAfterCreated(this);
  });
  return true;
}

bool TChromium::Initialized() const { return FImpl->View != nullptr && !FImpl->Closing; }

void TChromium::LoadURL(const std::string &Url) {
  if (!FImpl->View) return;
  FImpl->View->load(QUrl::fromUserInput(QString::fromStdString(Url)));
}

std::string TChromium::DocumentURL() const {
  return FImpl->View ? FImpl->View->url().toString().toStdString() : std::string();
}

std::string TChromium::Title() const { return FImpl->View ? FImpl->View->title().toStdString() : std::string(); }

void TChromium::Reload() {
  if (FImpl->View) FImpl->View->reload();
}

namespace {
void ApplyZoom(TChromium *c, tl::web::BrowserImpl &impl) {
  const double pct = ZoomLevels()[static_cast<size_t>(impl.ZoomIndex)];
  if (impl.View) impl.View->setZoomFactor(pct / 100.0);
  if (c->OnZoomPctAvailable) c->OnZoomPctAvailable(c, pct);
}
} // namespace

void TChromium::IncZoomStep() {
  if (FImpl->ZoomIndex + 1 < static_cast<int>(ZoomLevels().size())) ++FImpl->ZoomIndex;
  ApplyZoom(this, *FImpl);
}

void TChromium::DecZoomStep() {
  if (FImpl->ZoomIndex > 0) --FImpl->ZoomIndex;
  ApplyZoom(this, *FImpl);
}

void TChromium::ResetZoomStep() {
  FImpl->ZoomIndex = kDefaultZoomIndex;
  ApplyZoom(this, *FImpl);
}

double TChromium::ZoomPct() const { return ZoomLevels()[static_cast<size_t>(FImpl->ZoomIndex)]; }

void TChromium::ExecuteJavaScript(const std::string &Code) {
  if (FImpl->View) FImpl->View->page()->runJavaScript(QString::fromStdString(Code));
}

void TChromium::EvaluateJavaScript(const std::string &Code, std::function<void(const std::string &)> Result) {
  if (!FImpl->View) return;
  QPointer<QObject> alive(&FImpl->Context);
  FImpl->View->page()->runJavaScript(QString::fromStdString(Code), [alive, Result](const QVariant &v) {
    if (alive && Result) Result(v.toString().toStdString());
  });
}

void TChromium::RegisterScriptObject(const std::string &Name, TScriptCallHandler Handler) {
  auto it = FImpl->Objects.find(Name);
  if (it != FImpl->Objects.end()) {
    FImpl->Channel->deregisterObject(it->second);
    delete it->second;
  }
  auto *obj = new tl::web::ScriptObject(std::move(Handler), &FImpl->Context);
  FImpl->Objects[Name] = obj;
  FImpl->Channel->registerObject(QString::fromStdString(Name), obj);
}

void TChromium::CloseBrowser(bool ForceClose) {
  if (FImpl->Closing) return;
  FImpl->Closing = true;
  QTimer::singleShot(0, &FImpl->Context, [this] {
    if (OnClose) OnClose(this);
    if (FImpl->View) {
      FImpl->View->deleteLater();
      FImpl->View = nullptr;
    }
    QTimer::singleShot(0, &FImpl->Context, [this] {
      if (OnBeforeClose) OnBeforeClose(this);
    });
  });
}

bool TChromium::Closing() const { return FImpl->Closing; }

#include "Chromium.moc"
