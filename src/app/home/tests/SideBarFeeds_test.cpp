// Reading the side bar's news feeds and weather page: the documents themselves and the fetch
// over HTTP from a local server, which never blocks the main thread.

#include <gtest/gtest.h>

#include <chrono>

#include "LocalHttpServer.h"
#include "app/home/un_SideBarFeeds.h"
#include "platform/vcl/TestKit.h"

namespace {

const char *const kFeed =
    "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Nieuws</title>"
    "<item><title>Een</title><link>http://x/1</link><description>Eerste</description></item>"
    "<item><title>Twee</title><link>http://x/2</link><description>Tweede</description></item>"
    "<item><title>Drie</title><link>http://x/3</link></item></channel></rss>";

TEST(RssFeeds, ItemsAreNumberedInDocumentOrder) {
  const std::vector<TFeeds> items = ParseRssFeed(kFeed);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Index, 1);
  EXPECT_EQ(items[0].Title, "Een");
  EXPECT_EQ(items[1].Link, "http://x/2");
  EXPECT_EQ(items[1].Description, "Tweede");
  EXPECT_EQ(items[2].Index, 3);
  EXPECT_EQ(items[2].Description, "");
}

TEST(RssFeeds, ATextThatIsNoFeedIsRefused) {
  for (const char *bad : {"<rss><channel><item><title>Half", "", "gewoon tekst"})
    EXPECT_THROW(ParseRssFeed(bad), Exception) << bad;
}

TEST(WeatherPage, TheFirstTableGivesPictureTemperatureAndRange) {
  const std::string page =
      "<html><body><p>Weer</p><table>"
      "<tr><td>a</td></tr><tr><td>b</td></tr>"
      "<tr><td></td><td></td><td></td><td><img src=\"http://img.example/icons/sun.png\"></td></tr>"
      "<tr><td>Nu</td><td>12.4 C</td><td></td><td><tn>8</tn> / <tx>15</tx></td></tr>"
      "</table><table><tr><td>second</td></tr></table></body></html>";
  const TWeatherReading r = ParseWeatherPage(page);
  EXPECT_EQ(r.ConditionPicture, "http://img.example/icons/sun.png");
  EXPECT_EQ(r.Temperature, "12\xC2\xB0");
  EXPECT_EQ(r.MinMax, "8 - 15");
  EXPECT_THROW(ParseWeatherPage("<html><body>geen tabel</body></html>"), Exception);
}

TEST(Fetching, AnswersAndFailuresReachTheMainThreadWithoutWaitingForThem) {
  tl::test::TLocalHttpServer server;
  server.Set("/feed.xml", kFeed);
  struct Outcome {
    bool Done = false, Ok = false;
    std::string Body, Error;
  } good, missing, refused;
  TBackgroundFetch fetch;
  auto into = [](Outcome &o) {
    return [&o](bool ok, const std::string &body, const std::string &error) {
      o = {true, ok, body, error};
    };
  };
  fetch.Start(server.Url("/feed.xml"), into(good));
  fetch.Start(server.Url("/gone.xml"), into(missing));
  fetch.Start("file:///etc/passwd", into(refused));
  // Nothing is handed over before the main thread handles its events.
  EXPECT_FALSE(good.Done);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((!good.Done || !missing.Done || !refused.Done) && std::chrono::steady_clock::now() < end)
    tl::test::ProcessEvents();
  ASSERT_TRUE(good.Done && missing.Done && refused.Done);
  EXPECT_TRUE(good.Ok);
  EXPECT_EQ(good.Body, kFeed);
  EXPECT_FALSE(missing.Ok);
  EXPECT_EQ(missing.Error, "HTTP 404");
  EXPECT_FALSE(refused.Ok);
  EXPECT_FALSE(fetch.Busy());
}

TEST(Fetching, AFetchWhoseOwnerWentHandsNothingOver) {
  tl::test::TLocalHttpServer server;
  server.Set("/feed.xml", kFeed);
  bool called = false;
  {
    TBackgroundFetch fetch;
    fetch.Start(server.Url("/feed.xml"), [&](bool, const std::string &, const std::string &) { called = true; });
  }
  for (int i = 0; i < 50; ++i) tl::test::ProcessEvents();
  EXPECT_FALSE(called);
}

} // namespace
