#pragma once
// What the home screen's units share: the logged-on user and the side bar's registry keys.

#include <string>

#include "db/QVSession.h"
#include "platform/rtl/SysUtils.h"

namespace tl::home {

// The user code of the session; 0 before a log-on.
inline int LoggedOnUser() {
  const Variant v = GlobalSession().GetValue("UserCode");
  return v.IsNullOrEmpty() ? 0 : v.AsInteger();
}

// The whole numbers of a comma list, joined by commas again: what may go into a statement's text
// as an "in" list.
inline std::string IdList(const std::string &text) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = Trim(text.substr(start, end - start));
    int value = 0;
    if (!item.empty() && TryStrToInt(item, value)) out += (out.empty() ? "" : ",") + IntToStr(value);
    start = end + 1;
  }
  return out;
}

inline constexpr const char *kSideBarKey = "SOFTWARE\\Quorvanel\\SideBar";
inline constexpr const char *kCalendarKey = "SOFTWARE\\Quorvanel\\SideBar\\Calendar";
inline constexpr const char *kCustomDatesKey = "SOFTWARE\\Quorvanel\\SideBar\\Calendar\\CustomDates";
inline constexpr const char *kRSSKey = "SOFTWARE\\Quorvanel\\Sidebar\\RSS";
inline constexpr const char *kFeedsKey = "SOFTWARE\\Quorvanel\\Sidebar\\RSS\\Feeds";
inline constexpr const char *kWeatherKey = "SOFTWARE\\Quorvanel\\SideBar\\Weather";

} // namespace tl::home
