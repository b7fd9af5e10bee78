#pragma once
// Geocoding and distances over HTTP (libcurl) against the geocoding service whose address the
// administration keeps in the setting "GeoCodeUrl": a URL with "%adres%" where the address goes,
// for example "https://geo.example/search?q=%adres%".
//
//   TGeoCoder coder(GetSetting(..., "GeoCodeUrl", "", ...));
//   std::string error;
//   TGeoPosition pos;
//   if (coder.TryGeocode(GeoAddressText(street, houseNumber, zip, city), pos, error)) ...
//
// The service may answer in either of two forms:
//   - the short form "lat=52.0907long=5.1214" (any one character after "lat" and after "long");
//   - a JSON answer: an array of places or one place, each with "lat" and "lon" (or "lng"),
//     optionally "display_name" and "type".
// Coordinates come back as numbers and as texts with a decimal point, the way they are stored.
// Every failure (no address set, service unreachable, time-out, an HTTP error, no coordinates
// in the answer) is a clear text in the system's words; nothing is half returned.

#include <string>

#include "platform/rtl/SysUtils.h"

TL_DECLARE_EXCEPTION(EGeoCodeError, Exception)

namespace tl::maps {

struct TGeoPosition {
  double Latitude = 0;
  double Longitude = 0;
  // The coordinates as stored: text with a decimal point.
  std::string LatitudeText;
  std::string LongitudeText;
  // The address as the service found it (empty when the service does not say).
  std::string FoundAddress;
  // "ROOFTOP" for an address found to the house; otherwise the kind of place the service names.
  std::string LocationType;
  // True when the service found a place, but not the address to the house.
  bool PartialMatch = false;
};

class TGeoCoder {
public:
  // urlTemplate: the setting "GeoCodeUrl"; timeoutMs applies to connecting and to the answer.
  explicit TGeoCoder(std::string urlTemplate, int timeoutMs = 10000);

  const std::string &UrlTemplate() const { return FUrlTemplate; }
  int TimeoutMs() const { return FTimeoutMs; }
  void SetTimeoutMs(int ms) { FTimeoutMs = ms < 1 ? 1 : ms; }

  // The coordinates of an address; raises EGeoCodeError with the message for the user.
  TGeoPosition Geocode(const std::string &address) const;
  // The same without an exception: false with the message in errorText; pos is then untouched.
  bool TryGeocode(const std::string &address, TGeoPosition &pos, std::string &errorText) const;
  // The distance in kilometres between two addresses as the crow flies; raises EGeoCodeError
  // naming the address that was not found.
  double DistanceKm(const std::string &fromAddress, const std::string &toAddress,
                    TGeoPosition *from = nullptr, TGeoPosition *to = nullptr) const;

  // The URL asked for an address: "%adres%" replaced by the address, made safe for a URL
  // ("+" and "," stay as they are, they separate the parts).
  std::string RequestUrl(const std::string &address) const;

private:
  std::string FUrlTemplate;
  int FTimeoutMs;
};

// The address text of the geocoding request: street "+" house number "," post code "+" city,
// blanks turned into "+", the first "BUS" (any case) dropped from the house number. Raises
// EGeoCodeError ("Het adres %s is niet volledig, ...") when a part is empty.
std::string GeoAddressText(const std::string &street, const std::string &houseNumber, const std::string &zipCode,
                           const std::string &city);

// Reads a service answer (either form above). False when it holds no coordinates.
bool ParseGeoAnswer(const std::string &body, TGeoPosition &pos);

// The distance in kilometres between two points on the earth (haversine, mean radius).
double GreatCircleKm(double lat1, double lon1, double lat2, double lon2);

} // namespace tl::maps

// The maps service as the relation and building windows call it. The service's address is the
// process-wide MapsServiceSettings().GeoCodeUrl, which the session fills from the setting
// "GeoCodeUrl" at log-on (and callers may set before a call).
struct TMapsServiceSettings {
  std::string GeoCodeUrl;
  int TimeoutMs = 10000;
};
TMapsServiceSettings &MapsServiceSettings();

// The coordinates of an address; True when found. Longitude and latitude come back as texts
// with "." decimals; on failure ErrorText says why and the out-values are emptied.
bool MapsGeocode(const std::string &Address, const std::string &ZipCode, const std::string &IsoCountry,
                 bool &PartialMatch, std::string &FoundAddress, std::string &LocationType, std::string &ErrorText,
                 std::string &Longitude, std::string &Latitude);

// The distance between two addresses in kilometres; True when both were found.
bool MapsDistance(const std::string &DestAddress, const std::string &OriginAddress, const std::string &OriginZipCode,
                  const std::string &DestIsoCountry, const std::string &OriginIsoCountry,
                  const std::string &DestZipCode, std::string &FoundDestAddress, std::string &FoundOriginAddress,
                  std::string &ErrorText, double &Distance);
