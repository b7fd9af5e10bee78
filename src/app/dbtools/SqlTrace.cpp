#include "app/dbtools/SqlTrace.h"

#include <map>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/unidac/UniConnection.h"

namespace tl::dbtools {

namespace {

std::map<const void *, TTraceListener> &Listeners() {
  static std::map<const void *, TTraceListener> m;
  return m;
}

bool GInside = false;

void Dispatch(const std::string &sql, const std::string &params, double ms) {
  // What a listener runs itself (saving an event, say) is not traced again.
  if (GInside)
    return;
  GInside = true;
  try {
    auto copy = Listeners();
    for (auto &[key, listener] : copy)
      if (Listeners().count(key))
        listener(sql, params, ms);
  } catch (...) {
    GInside = false;
    throw;
  }
  GInside = false;
}

void Refresh() {
  if (Listeners().empty())
    tl::uni::SetSqlTraceHook({});
  else
    tl::uni::SetSqlTraceHook(Dispatch);
}

} // namespace

void AddTraceListener(const void *key, TTraceListener listener) {
  Listeners()[key] = std::move(listener);
  Refresh();
}

void RemoveTraceListener(const void *key) {
  Listeners().erase(key);
  Refresh();
}

bool TraceListening(const void *key) { return Listeners().count(key) > 0; }

} // namespace tl::dbtools

namespace {
bool IsBreak(char c) { return c == ' ' || c == '\r' || c == '\n'; }
} // namespace

std::string SqlEventTitle(const std::string &statement) {
  std::string title;
  size_t blank = statement.find(' ');
  title = blank == std::string::npos ? statement : statement.substr(0, blank + 1);
  title += " ";
  size_t from = UpperCase(statement).find("FROM");
  std::string rest = from == std::string::npos ? statement : statement.substr(from);
  int seen = 0;
  size_t end = rest.size();
  for (size_t i = 0; i < rest.size(); ++i)
    if (IsBreak(rest[i]) && ++seen == 2) {
      end = i + 1;
      break;
    }
  return title + rest.substr(0, end);
}

std::string TraceFlagName(int flag) {
  switch (flag) {
  case 1:
    return "tfQExecute";
  case 3:
    return "tfStmt";
  default:
    return "tfMisc";
  }
}

std::vector<std::string> SqlEventsCsv(const std::vector<TsqlEvent> &events) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < events.size(); ++i) {
    TStringList l;
    l.Add(IntToStr(static_cast<int64_t>(i)));
    l.Add(TimeToStr(events[i].Time));
    l.Add(IntToStr(events[i].TickCount));
    l.Add(events[i].Title);
    l.Add(events[i].Context);
    lines.push_back(l.CommaText());
  }
  return lines;
}
