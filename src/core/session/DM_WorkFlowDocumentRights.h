#pragma once
// The user administration: users with their passwords and password history, departments and
// memberships, each user's program rights, rayons and organisation units. The access-rights
// window drives it; every rule on users is kept here.

#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"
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

// A user change refused by a rule; the message is the one to show. Nothing was stored.
TL_DECLARE_EXCEPTION(EUserAdministration, Exception)

class TDMWorkFlowDocumentRights : public TDMQuorvanel {
  TL_CLASS(TDMWorkFlowDocumentRights, TDMQuorvanel)
public:
  explicit TDMWorkFlowDocumentRights(TComponent *owner = nullptr);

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
  // history when reused passwords are refused, and added to the history.
  void EditUser(const TUserData &user);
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
};
