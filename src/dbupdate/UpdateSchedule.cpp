#include "dbupdate/UpdateSchedule.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/rtl/SysUtils.h"

namespace tl::dbupdate {

namespace {

struct TBlockText {
  int Year;
  const char *Text;
};

// The schedule as it was released, year by year.
const TBlockText kBlocks[] = {
#include "dbupdate/UpdateScheduleBlocks.inc"
};

int ToNumber(const std::string &text, int year) {
  int value = 0;
  if (!TryStrToInt(Trim(text), value) || value < 0)
    throw std::invalid_argument("Schedule " + std::to_string(year) + ": \"" + text + "\" is no number");
  return value;
}

} // namespace

std::string StepNameOf(int year, int week, int build) {
  char name[32];
  std::snprintf(name, sizeof name, "Update%04d%02d%02d", year, week, build);
  return name;
}

std::vector<TScheduleEntry> ParseScheduleBlock(int year, const std::string &text) {
  std::vector<TScheduleEntry> entries;
  bool first = true;
  for (const std::string &weekText : SplitString(text, ";")) {
    const std::string w = Trim(weekText);
    if (w.empty())
      continue;
    const size_t colon = w.find(':');
    if (colon == std::string::npos)
      throw std::invalid_argument("Schedule " + std::to_string(year) + ": \"" + w + "\" has no week number");
    const int week = ToNumber(w.substr(0, colon), year);
    if (!first)
      entries.push_back({true, year, week, 0, EmptyUpdate});
    first = false;
    for (const std::string &itemText : SplitString(w.substr(colon + 1), ",")) {
      std::string item = Trim(itemText);
      if (item == "-")
        continue;
      if (item == "O") {
        entries.push_back({true, year, week, 0, EmptyUpdate});
        continue;
      }
      const size_t eq = item.find('=');
      if (eq != std::string::npos) {
        entries.push_back({false, year, week, ToNumber(item.substr(0, eq), year), Trim(item.substr(eq + 1))});
        continue;
      }
      const bool empty = !item.empty() && item[0] == 'E';
      if (empty)
        item = item.substr(1);
      const size_t dash = item.find('-');
      const int from = ToNumber(item.substr(0, dash), year);
      const int to = dash == std::string::npos ? from : ToNumber(item.substr(dash + 1), year);
      if (to < from)
        throw std::invalid_argument("Schedule " + std::to_string(year) + ": \"" + itemText + "\" runs backwards");
      for (int b = from; b <= to; ++b)
        entries.push_back({false, year, week, b, empty ? EmptyUpdate : StepNameOf(year, week, b)});
    }
  }
  return entries;
}

const std::vector<TScheduleEntry> &ScheduleBlock(int programYear) {
  static std::mutex lock;
  static std::map<int, std::vector<TScheduleEntry>> parsed;
  std::lock_guard<std::mutex> g(lock);
  auto it = parsed.find(programYear);
  if (it != parsed.end())
    return it->second;
  std::vector<TScheduleEntry> block;
  for (const TBlockText &b : kBlocks)
    if (b.Year == programYear)
      block = ParseScheduleBlock(b.Year, b.Text);
  return parsed.emplace(programYear, std::move(block)).first->second;
}

} // namespace tl::dbupdate
