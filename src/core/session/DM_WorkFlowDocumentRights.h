#pragma once
// The user administration: users with their passwords and password history, departments and
// memberships, each user's program rights, rayons and organisation units. The access-rights
// window drives it; every rule on users is kept here.

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "db/DBUtils.h"
#include "db/DM_Quorvanel.h"
#include "platform/db/kbmMemTable.h"
#include "platform/rtl/DateUtils.h"

// A user as the user dialog edits it. Password is the new password typed in the dialog, empty
// when it was not changed (a stored password is never shown or handed back).
struct TUserData {
  int Id = 0;
  std::string Ident, FirstName, LastName, Description, Email, DashboardUrl;
  std::string Password;
  TDateTime Birthday = 0;
  bool Active = true;
  int Language = 0; // a language number (0 nl-NL, 2 en-US ... 10 pt-BR)
};

// The four boxes of right bits (create 1, edit 2, view 4, delete 8) the window shows beside the
// activity grid: the module fills them for the current activity row and reads them back.
class IRightBitsView {
public:
  virtual ~IRightBitsView() = default;
  virtual void ShowRightBits(int value, bool enabled) = 0;
  virtual int CheckedRightBits() const = 0;
};

// A user change refused by a rule; the message is the one to show. Nothing was stored.
TL_DECLARE_EXCEPTION(EUserAdministration, Exception)

class TDMWorkFlowDocumentRights : public TDMQuorvanel {
  TL_CLASS(TDMWorkFlowDocumentRights, TDMQuorvanel)
public:
  explicit TDMWorkFlowDocumentRights(TComponent *owner = nullptr);
  ~TDMWorkFlowDocumentRights() override;

  int DefaultLanguage = 0;
  bool RefuseReusedPasswords = false;
  // Reads the defaults of new users and the password rule from the settings.
  void LoadSettings();

  // The language numbers users may have; the list positions of the user dialog map onto them.
  static const std::vector<int> &LanguageNumbers();
  static int LanguageNumberOfIndex(int index);
  static int LanguageIndexOfNumber(int number);

  int NextUserId();
  // Inserts the user with a hash of the password and its first history row. Returns the id.
  int NewUser(TUserData user);
  // Stores the dialog's changes; a new password (non-empty) is hashed, checked against the
  // history when reused passwords are refused, and added to the history. With the user's row as
  // it was read (UserColumnsAsRead), the row is changed only while it is still so, in the same
  // statement: otherwise ERecordChanged, and nothing is stored.
  void EditUser(const TUserData &user, const tl::db::TColumnsAsRead *asRead = nullptr);
  // The user's row as it stands now, for EditUser.
  tl::db::TColumnsAsRead UserColumnsAsRead(int userId);
  // Deletes the user and everything bound to his id, in one transaction, so that a later user
  // who gets the same id inherits nothing.
  void DeleteUser(int userId);
  int CountOtherActiveUsers(int userId);
  void AddPasswordHistory(int userId, const std::string &hash);
  bool PasswordUsedBefore(int userId, int userType, const std::string &password);

  // Departments and memberships.
  int NewDepartment(const std::string &group, const std::string &description, int level = 1);
  void AddMembership(int userId, int departmentId);
  void RemoveMembership(int userId, int departmentId);

  // Program rights of a user (kind 1) or a department (kind 2).
  int AddProgramRight(int kind, int activity, int value, int resource);
  void RemoveProgramRight(int kind, int activity, int resource);
  void UpdateProgramRightValue(int rightId, int value);
  bool HasUserActivityRight(int activity, int user);
  // Grants value 15 on every activity of the list the user does not hold yet.
  void GrantRights(int user, const std::vector<int> &activities);

  // A user's organisation units and rayons.
  void SetUserOrgUnits(int userId, const std::vector<int> &units);
  std::vector<int> UserOrgUnits(int userId);
  void SetUserRayons(int userId, const std::vector<int> &rayons);

  // ---- the lists of the access-rights window
  // Users (by last name, with the calculated text field "Active"), departments (by name),
  // the activities and the module names; then the settings. Called once by the window.
  void OpenLists();
  TUniQvQuery *QryUsers = nullptr;
  TUniQvQuery *QryDepartments = nullptr;
  TUniQvQuery *QryDepartmentUsers = nullptr;
  TUniQvQuery *QryActivities = nullptr;
  // One row per activity: Selected, Nummer, Omschrijving, action, prgid, oldaction, ModuleId, Module.
  TkbmMemTable *dxActivities = nullptr;
  // One row per rayon: Selected, id, Number, Description, rayon, edit, user.
  TkbmMemTable *kbmUserRayons = nullptr;
  // One row per organisation unit: Selected, id, Number, Description, orgunit, edit, user, Soort,
  // pnumber, pdescription, psoort.
  TkbmMemTable *kbmUserOrgUnits = nullptr;

  // The users list's current user (0 when the list is empty) and the current department.
  int CurrentUserId() const;
  int CurrentDepartmentId() const;
  // Moves the users list to the user; false when he is not in it.
  bool LocateUser(int userId);
  bool LocateDepartment(int departmentId);

  // 0: the memberships follow the users list; 1: they follow the departments list.
  int ListMode() const { return FListMode; }
  bool AllDepartments() const { return FAllDepartments; }
  void SetListMode(int mode);
  void SetAllDepartments(bool all);
  void ApplyListMode();
  // The ids the other list marks: in users mode the current user's departments, in departments
  // mode the current department's users.
  const std::set<int> &MembershipMarks() const { return FMarks; }
  // Removes the membership of the current user in the current department, if there is one.
  void RemoveMembership();

  // The user dialog and the department dialog, shown through these; true when they ended with OK.
  std::function<bool(TUserData &user, bool editMode, int otherActiveUsers)> OnUserDialog;
  std::function<bool(TDataSet *departments)> OnDepartmentDialog;
  // A new user through the user dialog; the list moves to him. Returns his id (0 when cancelled).
  int NewUser();
  // The current user through the user dialog; a refused change shows its message and stores nothing.
  void EditUser();
  void DeleteUser();
  // Whether the stored user still has the values the list read (false when he is gone).
  bool UserStillAsRead(const TUserData &user);
  // A new department (the next id) or the current one, named in the department dialog.
  void NewDepartment();
  void EditDepartment();

  // ---- the activity grid of the current user
  void SetRightBitsView(IRightBitsView *view) { FBitsView = view; }
  void FillActivityList();
  void MarkUserActivities();
  // Grants value 15 on the activities the user does not hold yet, then marks the grid again.
  void GrantSelected(const std::vector<int> &activities);
  // Removes the current user's right on the activity and clears its row.
  void RemoveProgramRight(int kind, int activity);
  void UpdateProgramRightValue(int kind, int rightId, int value);
  // The bits of the current activity row to the view, and from the view into the row's right.
  void ShowRightBits();
  void StoreRightBits();
  // Copies the (activity, value) pairs of the rows the current user holds.
  void CopyUserRights();
  bool HasCopiedRights() const { return FHasClipboard; }
  const std::vector<std::pair<int, int>> &RightsClipboard() const { return FClipboard; }
  // Replaces the current user's rights by the copied ones, after the user's yes.
  void PasteUserRights();
  void RemoveAllRights();
  // The activity numbers of the grid's selected rows (granting takes them all); without it only
  // the row whose box was checked.
  std::function<std::vector<int>()> SelectedActivities;
  // The bulk switch: while on, leaving an activity row stores no bits (the grid's filter sets it).
  void SetBulk(bool bulk) { FBulk = bulk; }

  // ---- rayons and organisation units of the current user
  void LoadRayonSelection();
  void MarkRayonSelection();
  void SaveRayonSelection();
  void SetAllRayons(bool selected);
  void LoadOrgUnitSelection();
  void MarkOrgUnitSelection();
  void SaveOrgUnitSelection();
  void SetAllOrgUnits(bool selected);
  // Stores the pending rayon and unit selections (the window calls it when it closes).
  void SaveSelections();

private:
  void UsersBeforeScroll();
  void UsersAfterScroll();
  void DepartmentsAfterScroll();
  void RefreshMarks();
  void ReopenUsers(int moveTo);
  void ReopenDepartments(int moveTo);
  void ReopenActivitiesForUser();
  void SelectionChanged(TkbmMemTable *table);
  static void MarkSelection(TkbmMemTable *table, const char *linkField, int user);
  int FListMode = 0;
  bool FAllDepartments = false;
  bool FBulk = false;
  bool FReady = false;
  bool FMarking = false;
  bool FHasClipboard = false;
  int FShownUser = -1;
  std::set<int> FMarks;
  std::vector<std::pair<int, int>> FClipboard;
  IRightBitsView *FBitsView = nullptr;
  TUniQvQuery *FQryModules = nullptr;
};
