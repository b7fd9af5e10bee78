#pragma once
// Repairs an administrator runs from the main window's settings menu that need nothing but the
// database itself: generators brought up to the keys in use, the code tables written out as
// insert statements, and timestamps no date can hold cleared.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tl::dbtools {

struct TGeneratorSync {
  std::string Generator, Table, Column;
  int64_t Before = 0, After = 0;
};
// Every generator of the administration whose table (TBL_ and the generator's name after GN_,
// or the table it is known to serve) has a single whole-number key is raised to the highest key
// in use. A generator already above it stays where it is: keys handed out before may live on
// in logs and other tables, and drawing them again would tie new rows to old references.
// Answers the generators that were raised.
std::vector<TGeneratorSync> SyncAllGenerators(const std::string &database);

// Insert statements for the rows of TBL_DESCRIPTIONS, TBL_DESC_GROUP and TBL_SELECTIONS, then
// for those of TBL_ACTIVITIES, in that order, each table in key order.
std::vector<std::string> DefinitionStatements(const std::string &database);

// Every timestamp column of the administration's own tables (not of views, not of the
// database's system tables) is set to null where it lies before 1 January 0001. A statement that
// fails is handed to onError with its error's text, and the run goes on. Answers the number of
// columns that were updated.
int ClearImpossibleTimestamps(const std::string &database, const std::function<void(const std::string &)> &onError);

} // namespace tl::dbtools
