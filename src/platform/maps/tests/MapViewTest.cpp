// The map window's page: markers from the program, clicks back to it, and the notice when no
// tile server answers. Every wait ends after a fixed time, whatever happens.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <chrono>
#include <functional>

#include "platform/rtl/tests/LocalHttpServer.h"
#include "platform/maps/MapView.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"
#include "platform/web/Chromium.h"

using tl::test::HttpRequest;
using tl::test::HttpResponse;
using tl::test::LocalHttpServer;

namespace {

bool WaitFor(const std::function<bool()> &done, int seconds = 30) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    tl::test::ProcessEvents();
  }
  return true;
}

// The page's answer to a script, waited for.
std::string Evaluate(TMapView *map, const std::string &code) {
  bool answered = false;
  std::string result;
  map->Browser()->EvaluateJavaScript(code, [&](const std::string &r) {
    result = r;
    answered = true;
  });
  EXPECT_TRUE(WaitFor([&] { return answered; })) << code;
  return result;
}

class MapViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    StartBrowserRuntime(tl::test::TempDir() + "/Tamberlodecache");
    Form = TForm::Create<TForm>(Application);
    Form->SetBounds(0, 0, 800, 600);
    Map = new TMapView(Form);
    Map->SetParent(Form);
    Map->SetAlign(alClient);
    Form->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override { Form->Free(); }
  void AddMarkers() {
    Map->AddMarker(1201, mkProject, 52.0907, 5.1214, "Kantoor <b>Noord</b> & Co");
    Map->AddMarker(17, mkEmployee, 52.3676, 4.9041, "Jansen, P.");
    Map->AddMarker(18, mkEmployee, 51.9244, 4.4777, "de Vries, A.");
  }
  TForm *Form = nullptr;
  TMapView *Map = nullptr;
};

int NoTileServerPort() {
  LocalHttpServer gone([](const HttpRequest &) { return HttpResponse{}; });
  return gone.Port();
}

} // namespace

TEST_F(MapViewTest, WithoutATileServerTheMarkersShowAndTheMapSaysSo) {
  Map->SetTileUrl("http://127.0.0.1:" + std::to_string(NoTileServerPort()) + "/{z}/{x}/{y}.png");
  AddMarkers();
  bool told = false;
  Map->OnTilesUnavailable = [&](TObject *) { told = true; };
  ASSERT_TRUE(WaitFor([&] { return Map->Open(); }));
  ASSERT_TRUE(WaitFor([&] { return Map->Ready(); })) << "the map page never came up";
  Map->FitMarkers();
  ASSERT_TRUE(WaitFor([&] { return Map->TilesUnavailable(); })) << "the page never noticed the missing tiles";
  EXPECT_TRUE(told);
  EXPECT_EQ("3", Evaluate(Map, "String(tl.markers.length)"));
  EXPECT_EQ("3", Evaluate(Map, "String(document.querySelectorAll('path.leaflet-interactive').length)"));
  EXPECT_EQ(Map->NoticeText(), Evaluate(Map, "document.getElementById('notice').textContent"));
  EXPECT_EQ("block", Evaluate(Map, "document.getElementById('notice').style.display"));
  EXPECT_NE(std::string::npos, Map->NoticeText().find("127.0.0.1"));
  // Titles are text, not page markup.
  EXPECT_EQ("Kantoor <b>Noord</b> & Co", Evaluate(Map, "tl.markers[0].getTooltip().getContent().textContent"));

  // A click on a marker reaches the program with its id and kind.
  int clicked = -1, kind = -1;
  Map->OnMarkerClick = [&](TObject *, int id, int k) {
    clicked = id;
    kind = k;
  };
  Map->Browser()->ExecuteJavaScript("tl.markers[1].fire('click');");
  ASSERT_TRUE(WaitFor([&] { return clicked != -1; }));
  EXPECT_EQ(17, clicked);
  EXPECT_EQ(mkEmployee, kind);

  // Employees left out of the map.
  Map->SetHiddenIds({17, 18});
  EXPECT_EQ("1", Evaluate(Map, "String(tl.markers.length)"));
}

TEST_F(MapViewTest, TilesFromTheTileAddressFillTheMap) {
  QImage tile(256, 256, QImage::Format_RGB32);
  tile.fill(QColor(200, 230, 200));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  tile.save(&buffer, "PNG");
  std::string body(png.constData(), static_cast<size_t>(png.size()));
  LocalHttpServer tiles([&](const HttpRequest &) {
    HttpResponse r;
    r.Body = body;
    r.ContentType = "image/png";
    return r;
  });
  // The map window of the relation windows: a map filling a window of its own.
  TMapView *shown = nullptr;
  TCustomForm *window = ShowMapWindow(Form, "Adressen op de kaart", &shown);
  ASSERT_NE(nullptr, shown);
  EXPECT_EQ("Adressen op de kaart", window->Caption());
  Map = shown;
  tl::test::ProcessEvents();
  Map->SetTileUrl(tiles.Url("/{z}/{x}/{y}.png"));
  AddMarkers();
  ASSERT_TRUE(WaitFor([&] { return Map->Open(); }));
  ASSERT_TRUE(WaitFor([&] { return Map->Ready(); }));
  Map->CenterOn(52.0907, 5.1214, 12);
  ASSERT_TRUE(WaitFor([&] { return Evaluate(Map, "String(tl.tilesLoaded)") == "true"; }));
  EXPECT_FALSE(Map->TilesUnavailable());
  EXPECT_EQ("none", Evaluate(Map, "document.getElementById('notice').style.display"));
  // Centred on the project at zoom 12, the page asks for the tiles of that zoom.
  EXPECT_TRUE(WaitFor([&] {
    for (const HttpRequest &r : tiles.Requests())
      if (r.Path.rfind("/12/", 0) == 0) return true;
    return false;
  }));
}
