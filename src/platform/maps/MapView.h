#pragma once
// The map: a local page in the embedded browser with Leaflet (Debian's libjs-leaflet), markers
// placed by the program, map tiles from the tile address the administration sets (a URL with
// {z}, {x} and {y}, for example "https://tile.example.org/{z}/{x}/{y}.png"). Without a tile
// server in reach the markers still show, on a plain background, with a notice saying so.
//
//   mapView = new TMapView(this);  mapView->SetParent(tabMap);  mapView->SetAlign(alClient);
//   mapView->SetTileUrl(tileUrlSetting);
//   mapView->AddMarker(relId, mkProject, 52.09, 5.12, "Kantoor Noord");
//   mapView->OnMarkerClick = [this](TObject *, int id, int kind) { ... };
//   mapView->Open();                       // once the window shows; markers may follow later

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

class TChromium;
class TCEFWindowParent;

enum TMapMarkerKind { mkProject = 0, mkEmployee = 1, mkAddress = 2 };

struct TMapMarker {
  int Id = 0;
  int Kind = mkAddress;
  double Latitude = 0, Longitude = 0;
  std::string Title;
  TColor Color = clNone; // clNone: the kind's colour
};

using TMapMarkerClickEvent = std::function<void(TObject *Sender, int Id, int Kind)>;

class TMapView : public TWinControl {
  TL_CLASS(TMapView, TWinControl)
public:
  explicit TMapView(TComponent *AOwner);
  ~TMapView() override;

  const std::string &TileUrl() const { return FTileUrl; }
  void SetTileUrl(const std::string &url);
  const std::string &Attribution() const { return FAttribution; }
  void SetAttribution(const std::string &a) { FAttribution = a; }

  // Makes the browser and loads the page; false while the browser cannot be made yet (the
  // window is not shown): call again later. OnReady follows once the page is there.
  bool Open();
  bool Ready() const { return FReady; }

  void ClearMarkers();
  void AddMarker(int id, int kind, double latitude, double longitude, const std::string &title,
                 TColor color = clNone);
  const std::vector<TMapMarker> &Markers() const { return FMarkers; }
  // Markers left out of the map (the employees of an exclusion list), by id.
  void SetHiddenIds(std::vector<int> ids);
  // Moves the map to a point / to all markers.
  void CenterOn(double latitude, double longitude, int zoom = 14);
  void FitMarkers();

  // True once the page found no tile server answering; the notice then shows on the map.
  bool TilesUnavailable() const { return FTilesUnavailable; }
  std::string NoticeText() const;

  // The browser (tests and windows that run scripts in the page).
  TChromium *Browser() const { return FBrowser; }

  TMapMarkerClickEvent OnMarkerClick;
  TNotifyEvent OnReady;
  TNotifyEvent OnTilesUnavailable;
  // The last marker clicked.
  int ClickedId() const { return FClickedId; }
  int ClickedKind() const { return FClickedKind; }

private:
  void PushMarkers();
  std::string PageFile() const;
  std::string HandleCall(const std::string &method, const std::string &argument);
  TCEFWindowParent *FHost = nullptr;
  TChromium *FBrowser = nullptr;
  std::string FTileUrl, FAttribution;
  std::vector<TMapMarker> FMarkers;
  std::vector<int> FHidden;
  bool FReady = false, FTilesUnavailable = false;
  int FClickedId = -1, FClickedKind = -1;
  std::string FPendingView;
};

// A window that shows a map (the address and project maps of the relation and planning
// windows): modeless, the map filling it. The caller adds markers and opens the map.
class TCustomForm;
TCustomForm *ShowMapWindow(TComponent *owner, const std::string &caption, TMapView **map);
