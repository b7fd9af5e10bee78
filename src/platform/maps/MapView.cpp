#include "platform/maps/MapView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/vcl/Forms.h"
#include "platform/web/Chromium.h"

#ifndef TL_LEAFLET_DIR
#define TL_LEAFLET_DIR "/usr/share/javascript/leaflet"
#endif

TL_IMPLEMENT_COMPONENT(TMapView, TWinControl)
TL_REGISTER_CLASS(TMapView)

namespace {

std::string Json(const QJsonValue &v) {
  if (v.isObject()) return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact).toStdString();
  if (v.isArray()) return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact).toStdString();
  QJsonArray wrap{v};
  std::string s = QJsonDocument(wrap).toJson(QJsonDocument::Compact).toStdString();
  return s.substr(1, s.size() - 2);
}

std::string CssColor(TColor c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buf;
}

TColor KindColor(int kind) {
  switch (kind) {
  case mkProject: return 0x2060D0;  // orange-red
  case mkEmployee: return 0xC06000; // blue
  default: return 0x008000;
  }
}

// The page: the map, the notice and the calls to and from the program. Everything the program
// passes in goes as JSON data, never as page text.
const char *kPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Kaart</title>
<link rel="stylesheet" href="file://@LEAFLET@/leaflet.css">
<script src="file://@LEAFLET@/leaflet.js"></script>
<script src="qrc:///qtwebchannel/qwebchannel.js"></script>
<style>
html, body, #map { margin: 0; height: 100%; width: 100%; background: #e8e8e8; }
#notice { position: absolute; z-index: 1000; left: 54px; right: 10px; top: 10px; padding: 6px 8px;
          background: #fff3c4; border: 1px solid #c9a400; font: 12px sans-serif; display: none; }
</style></head>
<body><div id="map"></div><div id="notice"></div>
<script>
var config = @CONFIG@;
var tl = { markers: [], program: null, tilesLoaded: false, tilesFailed: false, pending: [] };
tl.tell = function (method, argument) {
  if (tl.program) tl.program.call(method, argument, function () {});
  else tl.pending.push([method, argument]);
};
tl.map = L.map('map').setView([52.1, 5.1], 7);
tl.unavailable = function () {
  if (tl.tilesLoaded || tl.tilesFailed) return;
  tl.tilesFailed = true;
  var n = document.getElementById('notice');
  n.textContent = config.notice;
  n.style.display = 'block';
  tl.tell('tiles', 'unavailable');
};
if (config.tileUrl) {
  var layer = L.tileLayer(config.tileUrl, { attribution: config.attribution, maxZoom: 19 });
  layer.on('tileload', function () {
    tl.tilesLoaded = true;
    document.getElementById('notice').style.display = 'none';
  });
  layer.on('tileerror', function () { if (!tl.tilesLoaded) tl.unavailable(); });
  layer.addTo(tl.map);
  setTimeout(function () { if (!tl.tilesLoaded) tl.unavailable(); }, 8000);
} else {
  tl.unavailable();
}
tl.setMarkers = function (list) {
  tl.markers.forEach(function (m) { tl.map.removeLayer(m); });
  tl.markers = [];
  list.forEach(function (m) {
    var c = L.circleMarker([m.lat, m.lng], { radius: 8, color: m.color, weight: 2, fillColor: m.color, fillOpacity: 0.75 });
    var t = document.createElement('span');
    t.textContent = m.title;
    c.bindTooltip(t);
    c.tlId = m.id;
    c.on('click', function () { tl.tell('click', m.id + ',' + m.kind); });
    c.addTo(tl.map);
    tl.markers.push(c);
  });
};
tl.fit = function () {
  if (tl.markers.length) tl.map.fitBounds(L.featureGroup(tl.markers).getBounds().pad(0.2), { maxZoom: 15 });
};
tl.center = function (lat, lng, zoom) { tl.map.setView([lat, lng], zoom); };
new QWebChannel(qt.webChannelTransport, function (ch) {
  tl.program = ch.objects.tamberlode;
  tl.pending.forEach(function (p) { tl.program.call(p[0], p[1], function () {}); });
  tl.pending = [];
  tl.program.call('ready', '', function () {});
});
</script></body></html>
)";

std::string Replace(std::string s, const std::string &what, const std::string &with) {
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + with.size())) s.replace(p, what.size(), with);
  return s;
}

} // namespace

TMapView::TMapView(TComponent *AOwner) : TWinControl(AOwner) {}

TMapView::~TMapView() {
  std::error_code ec;
  std::filesystem::remove(PageFile(), ec);
}

void TMapView::SetTileUrl(const std::string &url) { FTileUrl = url; }

std::string TMapView::PageFile() const {
  char name[96];
  std::snprintf(name, sizeof name, "tamberlode-map-%d-%p.html", static_cast<int>(getpid()),
                static_cast<const void *>(this));
  std::error_code ec;
  return (std::filesystem::temp_directory_path(ec) / name).string();
}

std::string TMapView::NoticeText() const {
  std::string text = tl::TranslateCaption("Er is geen kaartserver bereikbaar (%s); alleen de markeringen worden getoond.");
  size_t p = text.find("%s");
  if (p != std::string::npos) text.replace(p, 2, FTileUrl.empty() ? tl::TranslateCaption("geen adres ingesteld") : FTileUrl);
  return text;
}

bool TMapView::Open() {
  if (FBrowser && FBrowser->Initialized()) return true;
  if (!GlobalCEFApp || !GlobalCEFApp->Started()) return false;
  if (!FBrowser) {
    FHost = new TCEFWindowParent(this);
    FHost->SetParent(this);
    FHost->SetAlign(alClient);
    FBrowser = new TChromium(this);
    // The page is ours; it reaches out for the map tiles only.
    FBrowser->LocalPagesReachRemote = true;
    FBrowser->RegisterScriptObject("tamberlode", [this](const std::string &m, const std::string &a) { return HandleCall(m, a); });
    FBrowser->OnAfterCreated = [this](TObject *) {
      QJsonObject config{{"tileUrl", QString::fromStdString(FTileUrl)},
                         {"attribution", QString::fromStdString(FAttribution)},
                         {"notice", QString::fromStdString(NoticeText())}};
      std::string page = Replace(Replace(kPage, "@LEAFLET@", TL_LEAFLET_DIR), "@CONFIG@", Json(config));
      std::ofstream(PageFile(), std::ios::binary | std::ios::trunc) << page;
      FBrowser->LoadURL("file://" + PageFile());
    };
  }
  return FBrowser->CreateBrowser(FHost);
}

std::string TMapView::HandleCall(const std::string &method, const std::string &argument) {
  if (method == "ready") {
    FReady = true;
    PushMarkers();
    if (!FPendingView.empty()) FBrowser->ExecuteJavaScript(FPendingView);
    FPendingView.clear();
    if (OnReady) OnReady(this);
  } else if (method == "tiles" && argument == "unavailable") {
    FTilesUnavailable = true;
    if (OnTilesUnavailable) OnTilesUnavailable(this);
  } else if (method == "click") {
    int id = 0, kind = 0;
    if (std::sscanf(argument.c_str(), "%d,%d", &id, &kind) == 2) {
      FClickedId = id;
      FClickedKind = kind;
      if (OnMarkerClick) OnMarkerClick(this, id, kind);
    }
  }
  return "";
}

void TMapView::ClearMarkers() {
  FMarkers.clear();
  PushMarkers();
}

void TMapView::AddMarker(int id, int kind, double latitude, double longitude, const std::string &title, TColor color) {
  FMarkers.push_back({id, kind, latitude, longitude, title, color});
  PushMarkers();
}

void TMapView::SetHiddenIds(std::vector<int> ids) {
  FHidden = std::move(ids);
  PushMarkers();
}

void TMapView::PushMarkers() {
  if (!FReady || !FBrowser) return;
  QJsonArray list;
  for (const TMapMarker &m : FMarkers) {
    if (std::find(FHidden.begin(), FHidden.end(), m.Id) != FHidden.end()) continue;
    list.append(QJsonObject{{"id", m.Id},
                            {"kind", m.Kind},
                            {"lat", m.Latitude},
                            {"lng", m.Longitude},
                            {"title", QString::fromStdString(m.Title)},
                            {"color", QString::fromStdString(CssColor(m.Color == clNone ? KindColor(m.Kind) : m.Color))}});
  }
  FBrowser->ExecuteJavaScript("tl.setMarkers(" + Json(list) + ");");
}

void TMapView::CenterOn(double latitude, double longitude, int zoom) {
  std::string code = "tl.center(" + Json(latitude) + "," + Json(longitude) + "," + std::to_string(zoom) + ");";
  if (FReady)
    FBrowser->ExecuteJavaScript(code);
  else
    FPendingView = code;
}

void TMapView::FitMarkers() {
  if (FReady)
    FBrowser->ExecuteJavaScript("tl.fit();");
  else
    FPendingView = "tl.fit();";
}

TCustomForm *ShowMapWindow(TComponent *owner, const std::string &caption, TMapView **map) {
  auto *form = TCustomForm::Create<TForm>(owner);
  form->SetCaption(caption);
  form->SetBounds(0, 0, 900, 650);
  auto *view = new TMapView(form);
  view->SetName("mapView");
  view->SetParent(form);
  view->SetAlign(alClient);
  if (map) *map = view;
  form->Show();
  return form;
}
