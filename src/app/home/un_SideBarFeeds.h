#pragma once
// What the side bar reads from outside: news headlines from an RSS feed and the weather from a
// weather page, fetched over HTTP(S) in a thread of their own so that the window never waits.
// A fetch that fails or a text that cannot be read leaves the caller's last good content; the
// caller gets a short reason instead.

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One item of a feed, numbered from 1 in document order.
struct TFeeds {
  int Index = 0;
  std::string Title, Link, Description;
  double Weight = 2.0;
};

// The items of an RSS document: the document element's first child (the channel), its first
// "item" and every element after it. Raises EFeedError for a text that is no such document.
std::vector<TFeeds> ParseRssFeed(const std::string &xml);

struct TWeatherReading {
  std::string ConditionPicture; // address of the condition picture
  std::string Temperature;      // "12°"
  std::string MinMax;           // "8 - 14"
};
// Reads the first table of a weather page: row 2 cell 3 the condition picture, row 3 cell 1 the
// temperature, row 3 cell 3 the minimum ("TN>") and maximum ("TX>"). Raises EFeedError when the
// page has no such table.
TWeatherReading ParseWeatherPage(const std::string &html);

// The body of an HTTP(S) address; false with the reason when it cannot be read. Addresses are
// http, https or file only; answers above a few megabytes are refused.
bool HttpGet(const std::string &url, std::string &body, std::string &error, long timeoutSeconds = 20);

// Runs HttpGet in a thread of its own and hands the outcome to Done on the main thread. A fetch
// whose owner went (Cancel, or the fetch object freed) hands nothing over.
class TBackgroundFetch {
public:
  using TDone = std::function<void(bool Ok, const std::string &Body, const std::string &Error)>;
  TBackgroundFetch();
  ~TBackgroundFetch();
  void Start(const std::string &url, TDone done);
  void Cancel();
  bool Busy() const;

private:
  struct State;
  std::shared_ptr<State> FState;
};
