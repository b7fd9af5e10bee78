#pragma once
// The SQL trace of the developer's windows: the data-access layer reports every statement it
// runs with its timing; the windows that listen (the SQL monitor and the SQL manager) each get
// it. The layer's trace is switched on while at least one window listens.

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/DateUtils.h"

namespace tl::dbtools {

using TTraceListener = std::function<void(const std::string &sql, const std::string &params, double elapsedMs)>;

// Adds a listener under a key (its window); the same key replaces the former listener.
void AddTraceListener(const void *key, TTraceListener listener);
void RemoveTraceListener(const void *key);
bool TraceListening(const void *key);

} // namespace tl::dbtools

// One traced statement of the SQL manager.
struct TsqlEvent {
  int ID = 0;
  int Tag = 0;
  TDateTime Time = 0;
  int TickCount = 0;
  int Flag = 0;
  std::string Title;
  std::string SQLStatement;
  std::string Context;
};

// The title of a statement: its first word up to and including the first blank, a blank, then
// from the first FROM (any case; the start when there is none) up to and including the second
// blank or line break.
std::string SqlEventTitle(const std::string &statement);
// The trace flag's name as the grid shows it.
std::string TraceFlagName(int flag);
// One comma-separated line per event: position, time, tick count, title, context.
std::vector<std::string> SqlEventsCsv(const std::vector<TsqlEvent> &events);
