// Geocoding against a service of the test's own on 127.0.0.1.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/rtl/tests/LocalHttpServer.h"
#include "platform/db/kbmMemTable.h"
#include "platform/maps/GeoCoding.h"

using tl::maps::TGeoCoder;
using tl::maps::TGeoPosition;
using tl::test::HttpRequest;
using tl::test::HttpResponse;
using tl::test::LocalHttpServer;

namespace {

// An address row as the building windows keep it: coordinates as texts with a decimal point.
struct AddressRow {
  AddressRow() {
    Table.FieldDefs().Add("AW_ID", ftInteger);
    Table.FieldDefs().Add("AW_LATITUDE", ftString, 30);
    Table.FieldDefs().Add("AW_LONGITUDE", ftString, 30);
    Table.Open();
    Table.AppendRecord({Variant(1), Variant(), Variant()});
  }
  // Asks the service and stores what it answered; the error text otherwise.
  std::string GeocodeAndStore(const TGeoCoder &coder, const std::string &address) {
    TGeoPosition pos;
    std::string error;
    if (!coder.TryGeocode(address, pos, error)) return error;
    Table.Edit();
    Table.FieldByName("AW_LATITUDE")->SetAsString(pos.LatitudeText);
    Table.FieldByName("AW_LONGITUDE")->SetAsString(pos.LongitudeText);
    Table.Post();
    return "";
  }
  std::string Lat() const { return Table.FieldByName("AW_LATITUDE")->AsString(); }
  std::string Lon() const { return Table.FieldByName("AW_LONGITUDE")->AsString(); }
  TkbmMemTable Table{nullptr};
};

HttpResponse Answer(const std::string &body) {
  HttpResponse r;
  r.Body = body;
  r.ContentType = "text/plain";
  return r;
}

// A port on 127.0.0.1 where nothing listens: taken from a server that is gone again.
int ClosedPort() {
  LocalHttpServer gone([](const HttpRequest &) { return Answer(""); });
  return gone.Port();
}

} // namespace

TEST(GeoCodingRequest, AddressGoesIntoTheTemplateAndCoordinatesAreStored) {
  LocalHttpServer server([](const HttpRequest &) { return Answer("lat=52.0907long=5.1214"); });
  TGeoCoder coder(server.Url("/geo?q=%adres%&format=short"));
  AddressRow row;
  std::string address = tl::maps::GeoAddressText("Oude Gracht", "12 bus 3", "3511 AB", "Utrecht");
  EXPECT_EQ("Oude+Gracht+12++3,3511+AB+Utrecht", address);

  EXPECT_EQ("", row.GeocodeAndStore(coder, address));
  EXPECT_EQ("52.0907", row.Lat());
  EXPECT_EQ("5.1214", row.Lon());
  ASSERT_EQ(1u, server.Requests().size());
  EXPECT_EQ("/geo?q=Oude+Gracht+12++3,3511+AB+Utrecht&format=short", server.Requests()[0].Path);
}

TEST(GeoCodingRequest, CharactersThatWouldBreakTheAddressAreEncoded) {
  TGeoCoder coder("http://127.0.0.1:1/geo?q=%adres%&k=1");
  EXPECT_EQ("http://127.0.0.1:1/geo?q=Rue+d%27Ath%C3%A8nes+4%26b%23,75009+Paris&k=1",
            coder.RequestUrl("Rue d'Athènes 4&b#,75009 Paris"));
}

TEST(GeoCodingAnswer, BothAnswerFormsAreRead) {
  struct Case {
    const char *body;
    bool found;
    const char *lat, *lon, *type;
    bool partial;
  } cases[] = {
      {"lat=52.0907long=5.1214", true, "52.0907", "5.1214", "ROOFTOP", false},
      {"lat:50,8503long:4,3517\r\n", true, "50.8503", "4.3517", "ROOFTOP", false},
      {R"([{"lat":"48.8566","lon":"2.3522","display_name":"Paris","type":"city"}])", true, "48.8566", "2.3522",
       "city", true},
      {R"({"lat":51.5,"lng":-0.12,"type":"house"})", true, "51.5", "-0.12", "ROOFTOP", false},
      {"[]", false, "", "", "", false},
      {"lat=abclong=5", false, "", "", "", false},
      {"lat=95long=5", false, "", "", "", false},
      {"<html>Service unavailable</html>", false, "", "", "", false},
  };
  for (const Case &c : cases) {
    TGeoPosition pos;
    EXPECT_EQ(c.found, tl::maps::ParseGeoAnswer(c.body, pos)) << c.body;
    EXPECT_EQ(c.lat, pos.LatitudeText) << c.body;
    EXPECT_EQ(c.lon, pos.LongitudeText) << c.body;
    EXPECT_EQ(c.type, pos.LocationType) << c.body;
    EXPECT_EQ(c.partial, pos.PartialMatch) << c.body;
  }
}

TEST(GeoCodingFailure, UnreachableOrSilentServiceGivesTheMessageAndStoresNothing) {
  AddressRow row;
  std::string error = row.GeocodeAndStore(TGeoCoder("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/?q=%adres%"),
                                          "Markt+1,1000+Brussel");
  EXPECT_NE(std::string::npos, error.find("niet bereikbaar")) << error;
  EXPECT_TRUE(row.Lat().empty());
  EXPECT_TRUE(row.Lon().empty());

  // A service that answers after the time-out: the request gives up with its own message.
  std::mutex m;
  std::condition_variable cv;
  bool released = false;
  {
    LocalHttpServer slow([&](const HttpRequest &) {
      std::unique_lock<std::mutex> lock(m);
      cv.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
      return Answer("lat=1long=2");
    });
    TGeoCoder coder(slow.Url("/?q=%adres%"), 200);
    error = row.GeocodeAndStore(coder, "Markt+1,1000+Brussel");
    {
      std::lock_guard<std::mutex> lock(m);
      released = true;
    }
    cv.notify_all();
  }
  EXPECT_NE(std::string::npos, error.find("geen antwoord")) << error;
  EXPECT_TRUE(row.Lat().empty());

  struct Case {
    int status;
    const char *body;
    const char *expected;
  } cases[] = {{500, "oops", "HTTP-status 500"}, {200, "no coordinates", "geen co"}, {200, "[]", "geen co"}};
  for (const Case &c : cases) {
    LocalHttpServer server([&](const HttpRequest &) {
      HttpResponse r = Answer(c.body);
      r.Status = c.status;
      return r;
    });
    error = row.GeocodeAndStore(TGeoCoder(server.Url("/?q=%adres%")), "Markt+1,1000+Brussel");
    EXPECT_NE(std::string::npos, error.find(c.expected)) << error;
    EXPECT_TRUE(row.Lat().empty());
  }
  EXPECT_NE(std::string::npos, row.GeocodeAndStore(TGeoCoder(""), "Markt 1").find("GeoCodeUrl"));
}

TEST(GeoCodingFailure, IncompleteAddressIsRefusedBeforeAnyRequest) {
  struct Case {
    const char *street, *number, *zip, *city;
  } cases[] = {{"", "1", "1000", "Brussel"}, {"Markt", " ", "1000", "Brussel"}, {"Markt", "1", "", "Brussel"},
               {"Markt", "1", "1000", ""}};
  for (const Case &c : cases)
    EXPECT_THROW(tl::maps::GeoAddressText(c.street, c.number, c.zip, c.city), EGeoCodeError) << c.street << c.number;
}

TEST(MapsService, GeocodeAndDistanceOfTwoAddresses) {
  LocalHttpServer server([](const HttpRequest &req) {
    if (req.Path.find("Utrecht") != std::string::npos)
      return Answer(R"([{"lat":"52.0907","lon":"5.1214","display_name":"Utrecht, Nederland","type":"house"}])");
    if (req.Path.find("Amsterdam") != std::string::npos)
      return Answer(R"([{"lat":"52.3676","lon":"4.9041","display_name":"Amsterdam","type":"city"}])");
    return Answer("[]");
  });
  MapsServiceSettings().GeoCodeUrl = server.Url("/search?q=%adres%");
  bool partial = true;
  std::string found, type, error, lon, lat;
  ASSERT_TRUE(MapsGeocode("Domplein 1 Utrecht", "3512 JE", "NL", partial, found, type, error, lon, lat)) << error;
  EXPECT_FALSE(partial);
  EXPECT_EQ("Utrecht, Nederland", found);
  EXPECT_EQ("ROOFTOP", type);
  EXPECT_EQ("52.0907", lat);
  EXPECT_EQ("5.1214", lon);

  std::string foundDest, foundOrigin;
  double km = 0;
  ASSERT_TRUE(MapsDistance("Amsterdam", "Utrecht", "", "NL", "NL", "", foundDest, foundOrigin, error, km)) << error;
  EXPECT_NEAR(34.2, km, 1.0);
  EXPECT_EQ("Amsterdam", foundDest);

  EXPECT_FALSE(MapsDistance("Nergenshuizen", "Utrecht", "", "NL", "NL", "", foundDest, foundOrigin, error, km));
  EXPECT_NE(std::string::npos, error.find("Nergenshuizen"));
  EXPECT_EQ(0, km);
  MapsServiceSettings().GeoCodeUrl.clear();
}
