#pragma once
// The program rights of the logged-on user: the rights on activities he holds himself and
// through his departments, the activities present in the administration, the module slots of
// the main menu, and the activities switched off for this session only. Also the built-in
// activity catalogue that names the activities of TBL_ACTIVITIES.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "db/QVSession.h"
#include "platform/rtl/Classes.h"

// One row of the built-in catalogue. A name in two parts is joined by Join after both parts
// were translated.
struct TActivityCatalogueRow {
  int Number;
  const char *Name;
  const char *Join;
  const char *Name2;
  int Module;
};
const std::vector<TActivityCatalogueRow> &ActivityCatalogue();

class TDMProgramSecurity : public TComponent, public IQVProgramSecurity {
  TL_CLASS(TDMProgramSecurity, TComponent)
public:
  explicit TDMProgramSecurity(TComponent *owner = nullptr);
  ~TDMProgramSecurity() override;

  int UserId = 0;
  const std::string &DepartmentList() const { return FDepartmentList; }
  // Text = activity number, object = the right value (UserRightValueOf).
  TStringList *RightsList() { return &FRightsList; }
  const std::vector<int> &ActivityList() const { return FActivityList; }
  // 81 slots; a slot is present when it is not 0.
  const std::vector<int> &ModuleList() const { return FModuleList; }
  bool ModulePresent(int slot) const;

  // (Re)loads the rights, departments and activities of UserId from the database.
  void LoadRights();
  void LoadDepartments();
  void LoadDepartmentRights();
  // Whether the rights list holds the activity (switched-off activities included).
  bool HasRight(int activity) const;
  void BuildModuleList();
  void SetActivityDisabled(int activity, bool disabled);
  bool ActivitySwitchedOff(int activity) const override;
  // Switches an activity on (adds its row, names it) or off (removes its row and every right
  // on it) in the database.
  void EnableActivity(int activity, bool enable);

  void RefreshActivityNames();
  void SetActivityName(int module, int activity, const std::string &name);
  void RefreshJournalActivityNames();

  // Points the session at this module's lists.
  void AttachTo(TQVSession *session);

private:
  std::string FDepartmentList;
  TStringList FRightsList;
  std::vector<int> FActivityList;
  std::vector<int> FModuleList;
  std::set<int> FDisabled;
};
