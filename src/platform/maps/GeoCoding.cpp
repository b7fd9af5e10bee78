#include "platform/maps/GeoCoding.h"

#include <curl/curl.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Controls.h"

namespace tl::maps {
namespace {

void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Collect(char *data, size_t size, size_t count, void *target) {
  static_cast<std::string *>(target)->append(data, size * count);
  return size * count;
}

std::string Text(const std::string &dutch) { return tl::TranslateCaption(dutch); }

// Replaces the first %s of a translated text, so that the translation may move it.
std::string Fill(std::string text, const std::string &value) {
  size_t p = text.find("%s");
  if (p != std::string::npos) text.replace(p, 2, value);
  return text;
}

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '+' || c == ',';
}

std::string UrlEncode(const std::string &s) {
  static const char hex[] = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    if (c == ' ') {
      r += '+';
    } else if (IsUnreserved(c)) {
      r += static_cast<char>(c);
    } else {
      r += '%';
      r += hex[c >> 4];
      r += hex[c & 15];
    }
  }
  return r;
}

// A number the service wrote, with a decimal point or a decimal comma.
bool ReadNumber(std::string text, double &value) {
  text = Trim(text);
  if (text.empty()) return false;
  for (char &c : text)
    if (c == ',') c = '.';
  char *end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && std::isfinite(value);
}

std::string PointText(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.7f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

bool SetPosition(TGeoPosition &pos, const std::string &lat, const std::string &lon) {
  double la = 0, lo = 0;
  if (!ReadNumber(lat, la) || !ReadNumber(lon, lo)) return false;
  if (la < -90 || la > 90 || lo < -180 || lo > 180) return false;
  pos.Latitude = la;
  pos.Longitude = lo;
  pos.LatitudeText = PointText(la);
  pos.LongitudeText = PointText(lo);
  return true;
}

std::string JsonText(const QJsonValue &v) {
  if (v.isString()) return v.toString().toStdString();
  if (v.isDouble()) return PointText(v.toDouble());
  return "";
}

bool ParseJsonPlace(const QJsonObject &o, TGeoPosition &pos) {
  std::string lat = JsonText(o.value("lat"));
  std::string lon = JsonText(o.contains("lon") ? o.value("lon") : o.value("lng"));
  TGeoPosition found;
  if (!SetPosition(found, lat, lon)) return false;
  found.FoundAddress = o.value("display_name").toString().toStdString();
  std::string type = o.value("type").toString().toStdString();
  bool house = type.empty() || type == "house" || type == "building" || type == "ROOFTOP";
  found.LocationType = house ? "ROOFTOP" : type;
  found.PartialMatch = !house;
  pos = found;
  return true;
}

} // namespace

bool ParseGeoAnswer(const std::string &raw, TGeoPosition &pos) {
  std::string body = Trim(raw);
  if (body.rfind("lat", 0) == 0) {
    // The short form: the latitude from the fifth character up to "long", the longitude from
    // the fifth character after the start of "long".
    size_t longAt = body.find("long");
    if (longAt == std::string::npos || longAt < 4 || body.size() < longAt + 5) return false;
    TGeoPosition found;
    if (!SetPosition(found, body.substr(4, longAt - 4), body.substr(longAt + 5))) return false;
    found.LocationType = "ROOFTOP";
    pos = found;
    return true;
  }
  QJsonParseError error{};
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &error);
  if (error.error != QJsonParseError::NoError) return false;
  if (doc.isArray()) {
    for (const QJsonValue &v : doc.array())
      if (v.isObject() && ParseJsonPlace(v.toObject(), pos)) return true;
    return false;
  }
  return doc.isObject() && ParseJsonPlace(doc.object(), pos);
}

double GreatCircleKm(double lat1, double lon1, double lat2, double lon2) {
  constexpr double radius = 6371.0088;
  constexpr double rad = M_PI / 180.0;
  double dLat = (lat2 - lat1) * rad, dLon = (lon2 - lon1) * rad;
  double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
             std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * radius * std::asin(std::min(1.0, std::sqrt(a)));
}

std::string GeoAddressText(const std::string &street, const std::string &houseNumber, const std::string &zipCode,
                           const std::string &city) {
  std::string number = houseNumber;
  size_t bus = UpperCase(number).find("BUS");
  if (bus != std::string::npos) number.erase(bus, 3);
  std::string parts[4] = {street, Trim(number), Trim(zipCode), Trim(city)};
  for (auto &p : parts) {
    if (Trim(p).empty())
      throw EGeoCodeError(Fill(Text("Het adres %s is niet volledig, er moet een geldige straat, huisnummer, postcode en "
                                    "plaats ingevuld worden."),
                               Trim(street + " " + houseNumber + " " + zipCode + " " + city)));
    p = StringReplace(p, " ", "+", rfReplaceAll);
  }
  return parts[0] + "+" + parts[1] + "," + parts[2] + "+" + parts[3];
}

TGeoCoder::TGeoCoder(std::string urlTemplate, int timeoutMs) : FUrlTemplate(std::move(urlTemplate)) {
  SetTimeoutMs(timeoutMs);
}

std::string TGeoCoder::RequestUrl(const std::string &address) const {
  std::string url = FUrlTemplate;
  std::string encoded = UrlEncode(address);
  for (size_t p = url.find("%adres%"); p != std::string::npos; p = url.find("%adres%", p + encoded.size()))
    url.replace(p, 7, encoded);
  return url;
}

TGeoPosition TGeoCoder::Geocode(const std::string &address) const {
  if (Trim(FUrlTemplate).empty())
    throw EGeoCodeError(Text("Er is geen adres van de geocodeerdienst ingesteld (instelling GeoCodeUrl)."));
  if (Trim(address).empty()) throw EGeoCodeError(Text("Er is geen adres opgegeven om te zoeken."));
  EnsureCurl();
  CURL *curl = curl_easy_init();
  if (!curl) throw EGeoCodeError(Text("De verbinding met de geocodeerdienst kon niet worden gestart."));
  auto cleanup = tl::ScopeExit([&] { curl_easy_cleanup(curl); });
  std::string url = RequestUrl(address), body;
  char error[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(FTimeoutMs));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(FTimeoutMs) * 2);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tamberlode");
  CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OPERATION_TIMEDOUT)
    throw EGeoCodeError(Fill(Text("De geocodeerdienst gaf binnen %s seconden geen antwoord."),
                             PointText(FTimeoutMs / 1000.0)));
  if (rc != CURLE_OK)
    throw EGeoCodeError(Fill(Fill(Text("De geocodeerdienst op %s is niet bereikbaar: %s"), FUrlTemplate),
                             error[0] ? error : curl_easy_strerror(rc)));
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200)
    throw EGeoCodeError(Fill(Text("De geocodeerdienst antwoordde met HTTP-status %s."), std::to_string(status)));
  TGeoPosition pos;
  if (!ParseGeoAnswer(body, pos))
    throw EGeoCodeError(Fill(Text("De geocodeerdienst gaf geen coördinaten voor het adres %s."), address));
  return pos;
}

bool TGeoCoder::TryGeocode(const std::string &address, TGeoPosition &pos, std::string &errorText) const {
  try {
    pos = Geocode(address);
    errorText.clear();
    return true;
  } catch (const EGeoCodeError &e) {
    errorText = e.Message();
    return false;
  }
}

double TGeoCoder::DistanceKm(const std::string &fromAddress, const std::string &toAddress, TGeoPosition *from,
                             TGeoPosition *to) const {
  TGeoPosition a = Geocode(fromAddress);
  TGeoPosition b = Geocode(toAddress);
  if (from) *from = a;
  if (to) *to = b;
  return GreatCircleKm(a.Latitude, a.Longitude, b.Latitude, b.Longitude);
}

} // namespace tl::maps

TMapsServiceSettings &MapsServiceSettings() {
  static TMapsServiceSettings settings;
  return settings;
}

namespace {
std::string ServiceAddress(const std::string &address, const std::string &zip, const std::string &iso) {
  std::string r = Trim(address);
  for (const std::string &part : {Trim(zip), Trim(iso)})
    if (!part.empty() && r.find(part) == std::string::npos) r += (r.empty() ? "" : ",") + part;
  return r;
}
} // namespace

bool MapsGeocode(const std::string &Address, const std::string &ZipCode, const std::string &IsoCountry,
                 bool &PartialMatch, std::string &FoundAddress, std::string &LocationType, std::string &ErrorText,
                 std::string &Longitude, std::string &Latitude) {
  PartialMatch = false;
  FoundAddress.clear();
  LocationType.clear();
  Longitude.clear();
  Latitude.clear();
  tl::maps::TGeoCoder coder(MapsServiceSettings().GeoCodeUrl, MapsServiceSettings().TimeoutMs);
  tl::maps::TGeoPosition pos;
  if (!coder.TryGeocode(ServiceAddress(Address, ZipCode, IsoCountry), pos, ErrorText)) return false;
  PartialMatch = pos.PartialMatch;
  FoundAddress = pos.FoundAddress.empty() ? Address : pos.FoundAddress;
  LocationType = pos.LocationType;
  Longitude = pos.LongitudeText;
  Latitude = pos.LatitudeText;
  return true;
}

bool MapsDistance(const std::string &DestAddress, const std::string &OriginAddress, const std::string &OriginZipCode,
                  const std::string &DestIsoCountry, const std::string &OriginIsoCountry,
                  const std::string &DestZipCode, std::string &FoundDestAddress, std::string &FoundOriginAddress,
                  std::string &ErrorText, double &Distance) {
  FoundDestAddress.clear();
  FoundOriginAddress.clear();
  Distance = 0;
  tl::maps::TGeoCoder coder(MapsServiceSettings().GeoCodeUrl, MapsServiceSettings().TimeoutMs);
  tl::maps::TGeoPosition dest, origin;
  if (!coder.TryGeocode(ServiceAddress(DestAddress, DestZipCode, DestIsoCountry), dest, ErrorText)) return false;
  if (!coder.TryGeocode(ServiceAddress(OriginAddress, OriginZipCode, OriginIsoCountry), origin, ErrorText))
    return false;
  FoundDestAddress = dest.FoundAddress.empty() ? DestAddress : dest.FoundAddress;
  FoundOriginAddress = origin.FoundAddress.empty() ? OriginAddress : origin.FoundAddress;
  Distance = tl::maps::GreatCircleKm(dest.Latitude, dest.Longitude, origin.Latitude, origin.Longitude);
  return true;
}
