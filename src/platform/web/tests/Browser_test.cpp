// The embedded browser loads a local page, reports what the page does and answers the page's
// calls through the script channel. Every wait ends after a fixed time, whatever happens.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"
#include "platform/web/Chromium.h"

namespace {

// Handles events until the condition holds or the time is up.
bool WaitFor(const std::function<bool()> &done, int seconds = 30) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    tl::test::ProcessEvents();
  }
  return true;
}

std::string WritePage(const std::string &name, const std::string &body) {
  const std::string path = tl::test::TempDir() + "/" + name;
  std::ofstream(path) << "<html><head><title>Start</title>"
                         "<script src=\"qrc:///qtwebchannel/qwebchannel.js\"></script></head><body>"
                      << body << "</body></html>";
  return path;
}

class Browser : public ::testing::Test {
protected:
  void SetUp() override {
    StartBrowserRuntime(tl::test::TempDir() + "/Tamberlodecache");
    Form = TForm::Create<TForm>(Application);
    Form->SetBounds(0, 0, 640, 480);
    Host = new TCEFWindowParent(Form);
    Host->SetParent(Form);
    Host->SetAlign(alClient);
    Chromium = new TChromium(Form);
    Chromium->OnAfterCreated = [this](TObject *) { Created = true; };
    Chromium->OnLoadEnd = [this](TObject *, bool ok) { Loaded.push_back(ok); };
    Chromium->OnConsoleMessage = [this](TObject *, int, const std::string &m, const std::string &, int) {
      Console.push_back(m);
    };
    Form->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override { Form->Free(); }

  TForm *Form = nullptr;
  TCEFWindowParent *Host = nullptr;
  TChromium *Chromium = nullptr;
  bool Created = false;
  std::vector<bool> Loaded;
  std::vector<std::string> Console;
};

TEST_F(Browser, ALocalPageLoadsAndAnswersAScriptCallThroughTheChannel) {
  std::vector<std::pair<std::string, std::string>> calls;
  Chromium->RegisterScriptObject("program", [&](const std::string &method, const std::string &arg) {
    calls.emplace_back(method, arg);
    return method == "userName" ? std::string("Anna") : std::string();
  });
  ASSERT_TRUE(Chromium->CreateBrowser(Host));
  ASSERT_TRUE(WaitFor([&] { return Created; }));
  const std::string page =
      WritePage("channel.html", "<script>new QWebChannel(qt.webChannelTransport, function (ch) {"
                                " ch.objects.program.call('userName', '42', function (r) { console.log('answer ' + r); });"
                                "});</script>");
  Chromium->LoadURL(page);
  ASSERT_TRUE(WaitFor([&] { return !Console.empty(); })) << "the page never called back";
  ASSERT_FALSE(Loaded.empty());
  EXPECT_TRUE(Loaded.front());
  EXPECT_EQ(Console.front(), "answer Anna");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::pair<std::string, std::string>{"userName", "42"}));
  EXPECT_NE(Chromium->DocumentURL().find("channel.html"), std::string::npos);
}

TEST_F(Browser, ZoomStepsReportTheLevelAndStopAtTheEnds) {
  std::vector<double> reported;
  Chromium->OnZoomPctAvailable = [&](TObject *, double pct) { reported.push_back(pct); };
  ASSERT_TRUE(Chromium->CreateBrowser(Host));
  Chromium->IncZoomStep();
  Chromium->DecZoomStep();
  Chromium->DecZoomStep();
  Chromium->DecZoomStep();
  EXPECT_EQ(reported, (std::vector<double>{110, 100, 90, 80}));
  for (int i = 0; i < 30; ++i) Chromium->DecZoomStep();
  EXPECT_EQ(Chromium->ZoomPct(), 25);
  Chromium->ResetZoomStep();
  EXPECT_EQ(Chromium->ZoomPct(), 100);
}

TEST_F(Browser, ClosingReportsOnceEvenWhenAskedTwice) {
  int closes = 0, beforeCloses = 0;
  Chromium->OnClose = [&](TObject *) { ++closes; };
  Chromium->OnBeforeClose = [&](TObject *) { ++beforeCloses; };
  ASSERT_TRUE(Chromium->CreateBrowser(Host));
  Chromium->CloseBrowser(true);
  Chromium->CloseBrowser(true);
  EXPECT_TRUE(Chromium->Closing());
  ASSERT_TRUE(WaitFor([&] { return beforeCloses > 0; }));
  tl::test::ProcessEvents();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(beforeCloses, 1);
  EXPECT_FALSE(Chromium->Initialized());
  // A closed browser is not made again.
  EXPECT_FALSE(Chromium->CreateBrowser(Host));
}

TEST(BrowserRuntime, TheSwitchesFollowTheSettings) {
  TCefApplication app;
  app.DisableGPU = true;
  app.DisableExtensions = true;
  app.SitePerProcess = true;
  EXPECT_EQ(app.CommandLineSwitches(), "--disable-gpu --disable-extensions");
}

} // namespace
