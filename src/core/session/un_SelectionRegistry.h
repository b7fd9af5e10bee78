#pragma once
// The named selections of the open administration (TBL_SELECTIONS), loaded once per opened
// administration into a process-wide registry keyed by selection name, with one shared
// field-descriptor query per value source through which stored values are turned back into
// their descriptions.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/UniQv.h"
#include "platform/rtl/SysUtils.h"

class TQVSession;

// One field-descriptor query shared by the selections of one value source.
struct TDescriptionObject {
  int Kind = 0; // 0 plain, 1 grouped
  std::vector<std::string> KeyFields;
  std::unique_ptr<TUniQvQuery> Query;
  std::string ProjectColumn;
};

struct TSelectionObject {
  std::string ValueExpression, DescriptionExpression, TableExpression;
  std::string GroupValue, FilterExpression, KeyColumn;
  std::string SelectStatement;
  std::string OrgUnitFilter;
  bool HeaderIsQuery = false;
  std::string Header;
  int ValueKind = 0; // -3 text, -2 number
  std::string FormClass = "TFrm_DescriptionSelection";
  TDescriptionObject *Descriptor = nullptr;
  bool Cached = false;
  std::unique_ptr<TUniQvQuery> CachedQuery;
  bool Translatable = false;
};

struct TCaseLess {
  bool operator()(const std::string &a, const std::string &b) const { return CompareText(a, b) < 0; }
};

class TSelectionRegistry {
public:
  // Reads TBL_SELECTIONS of the database; names already present keep their first definition.
  // Unless skipOpen, opens every descriptor query afterwards. Rows that fail are reported in
  // Errors and the load goes on.
  void LoadSelections(const std::string &databaseName, bool skipOpen, TQVSession *session);
  TSelectionObject *FindSelection(const std::string &name) const;
  // Adds an entry under the name unless one is there (the first entry stays); true when added.
  bool AddSelection(const std::string &name, std::unique_ptr<TSelectionObject> selection);
  // The names of the selections in the registry's order (by name, case ignored).
  std::vector<std::string> SelectionNames() const {
    std::vector<std::string> names;
    for (const auto &entry : FSelections) names.push_back(entry.first);
    return names;
  }
  int SelectionCount() const { return static_cast<int>(FSelections.size()); }
  int DescriptorCount() const { return static_cast<int>(FDescriptors.size()); }
  void Clear();
  // Lets go of what was loaded from an administration (its selections and their descriptor
  // queries, which are bound to its connection) before another one is loaded; selections the
  // program registered itself stay.
  void ForgetAdministration();
  std::vector<std::string> Errors;
  // Class names of registered picker windows (an unknown one falls back to the standard).
  std::vector<std::string> RegisteredForms;

private:
  TDescriptionObject *Descriptor(const std::string &databaseName, const std::string &sql, int kind,
                                 const std::string &project);
  std::map<std::string, std::unique_ptr<TSelectionObject>, TCaseLess> FSelections;
  std::map<std::string, std::unique_ptr<TDescriptionObject>, TCaseLess> FDescriptors;
  std::vector<std::string> FLoaded; // names that came from an administration
};

TSelectionRegistry &SelectionRegistry();
// Loads the selections of the open administration, descriptors opened.
void LoadSelectionRegistry(TQVSession *session);
