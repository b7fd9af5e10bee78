#pragma once
// Maintenance work of the main window that changes an administration's data: scrambling it for
// demonstration, and adding program activities by hand (with the super-user switch).

#include <functional>
#include <string>
#include <vector>

namespace tl::dbtools {

struct TScrambleEntry {
  const char *Table;
  const char *Column;
  const char *Prefix; // empty: every non-empty value becomes nine zeros
  const char *KeyColumn;
};

// The columns a demonstration copy gets neutral numbered texts in, in the order they are done.
const std::vector<TScrambleEntry> &ScrambleList();
// The update of one entry: every non-empty value becomes the prefix and the row's place in key
// order (counted over all rows of the table).
std::string ScrambleStatement(const TScrambleEntry &entry);
// Scrambles the administration registered under the name, in one transaction: every entry
// whose table and column the administration has. Returns the entries done; a failure rolls the
// whole run back and raises.
int ScrambleAdministration(const std::string &databaseName);
// The main window's entry: asks first, naming the administration (Cancel the default), then
// scrambles and tells the outcome. False when the user did not confirm or the run failed.
bool ScrambleAfterQuestion(const std::string &databaseName, const std::string &administration);

// What adding activities told the user, in order (the caller shows them).
struct TActivityOutcome {
  std::vector<int> Added;
  std::vector<std::string> Messages;
};
// Adds the activities of the typed text (numbers separated by commas or blanks) to the
// administration and grants them to the user with full rights; "su:" and the access code switch
// the super-user mode. Each entry runs in a transaction of its own.
TActivityOutcome InsertActivities(const std::string &typed, int userId, const std::string &databaseName);

} // namespace tl::dbtools
