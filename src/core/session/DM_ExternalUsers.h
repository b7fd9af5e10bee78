#pragma once
// External users of the web portal and the app: their log-in rows in TBL_RELATION_USERS, user
// groups, the texts of the log-in e-mails (TBL_MEMO), the sent-mail log, and the merge of a
// user's data into an e-mail text.
//
// A log-in's password is never stored in the clear: PASS_WORD holds a salted Argon2id hash.
// The password itself is known only at the moment it is typed or generated; the list keeps it
// in memory for the log-in e-mail of that moment and forgets it when the list is reloaded.

#include <map>
#include <string>
#include <vector>

#include "core/session/Dm_Instellingen.h"
#include "platform/rtl/DateUtils.h"

// E-mail texts by origin (TBL_MEMO.TM_ORIGIN).
namespace MailTextOrigin {
constexpr int ContactPlain = 260, EmployeeNewPlain = 261, EmployeeExistingPlain = 262;
constexpr int ContactHtml = 270, EmployeeNewHtml = 271, EmployeeExistingHtml = 272;
} // namespace MailTextOrigin

// Settings module of the external users' mail (server settings and the texts' subjects).
constexpr int ExternalUserMailModule = 500;

namespace ExternalUserKeys {
inline constexpr const char *MailContactSubject = "MailContactSubject";
inline constexpr const char *MailContactCC = "MailContactCC";
inline constexpr const char *MailContactBCC = "MailContactBCC";
inline constexpr const char *MailEmployeeSubject = "MailEmployeeSubject";
inline constexpr const char *MailEmployeeCC = "MailEmployeeCC";
inline constexpr const char *MailEmployeeBCC = "MailEmployeeBCC";
inline constexpr const char *MailEmployeeSubjectExisting = "MailEmployeeSubjectExisting";
inline constexpr const char *MailEmployeeCCExisting = "MailEmployeeCCExisting";
inline constexpr const char *MailEmployeeBCCExisting = "MailEmployeeBCCExisting";
} // namespace ExternalUserKeys

class TDmExternalUserInstellingen : public TDmInstellingen {
  TL_CLASS(TDmExternalUserInstellingen, TDmInstellingen)
public:
  explicit TDmExternalUserInstellingen(TComponent *owner = nullptr);

  std::string ReadMemo(int origin);
  // A text this module read is written only while it is as read (ERecordChanged in the clear
  // text otherwise, nothing stored); a text left as read is not written.
  void WriteMemo(int origin, const std::string &text);

  std::string MailContactPlain() { return ReadMemo(MailTextOrigin::ContactPlain); }
  void SetMailContactPlain(const std::string &t) { WriteMemo(MailTextOrigin::ContactPlain, t); }
  std::string MailContactHtml() { return ReadMemo(MailTextOrigin::ContactHtml); }
  void SetMailContactHtml(const std::string &t) { WriteMemo(MailTextOrigin::ContactHtml, t); }
  std::string MailEmployeeNewPlain() { return ReadMemo(MailTextOrigin::EmployeeNewPlain); }
  void SetMailEmployeeNewPlain(const std::string &t) { WriteMemo(MailTextOrigin::EmployeeNewPlain, t); }
  std::string MailEmployeeNewHtml() { return ReadMemo(MailTextOrigin::EmployeeNewHtml); }
  void SetMailEmployeeNewHtml(const std::string &t) { WriteMemo(MailTextOrigin::EmployeeNewHtml, t); }
  std::string MailEmployeeExistingPlain() { return ReadMemo(MailTextOrigin::EmployeeExistingPlain); }
  void SetMailEmployeeExistingPlain(const std::string &t) { WriteMemo(MailTextOrigin::EmployeeExistingPlain, t); }
  std::string MailEmployeeExistingHtml() { return ReadMemo(MailTextOrigin::EmployeeExistingHtml); }
  void SetMailEmployeeExistingHtml(const std::string &t) { WriteMemo(MailTextOrigin::EmployeeExistingHtml, t); }

  void LogSentEmail(const std::string &EmailTo, const std::string &CcTo, int Type, int Reference, int Module,
                    const std::string &FileName, const std::string &FilePath);

private:
  // The texts as read or last stored, by origin (absent: none stood there).
  std::map<int, std::string> FMemoAsRead;
  std::map<int, bool> FMemoRead;
};

// One row of the external-user list, fields in the list's order.
struct TExternalUserRow {
  std::string KEYID;
  int rel_id = 0;
  std::string RelationType, FirstName, LastName, UserName;
  std::string pass_word; // the stored hash
  std::string is_current_pwd, ru_blocked;
  int Parentnbr = 0;
  std::string Parentname, Email;
  bool IsEmployee = false;
  int ru_type_user = 0;
  std::string RU_LOCALE;
  int rel_name_id = 0;
  std::string region;
  std::string checked = "F";
  TDateTime InviteSend = 0;
  TDateTime DateOutOfService = 0;
  int TypeUser = 0;
  int ru_id = 0;
  // The readable password, only when it was typed or generated since the list was loaded.
  std::string Password;

  bool HasLogin() const { return !UserName.empty() && !pass_word.empty(); }
};

// The list's field names in their order (the placeholders of the e-mail texts).
const std::vector<std::string> &ExternalUserFieldNames();
// A user's data merged into an e-mail text: every "<%Field>" (in HTML "&lt;%Field&gt;"), letters
// compared without regard to case, becomes the field's display text; "<%pass_word>" becomes the
// readable password.
std::string MergeExternalUser(const std::string &text, const TExternalUserRow &row, bool html);
// Whether the text asks for the readable password.
bool MailAsksForPassword(const std::string &text, bool html);

// A new password: 12 characters drawn uniformly from 0-9, A-Z and a-z by the system's random source.
std::string NewExternalPassword();

class TExternalUsers {
public:
  // SharedLogin: one log-in per name record (activity 1056); the key is then rel_name_id.
  explicit TExternalUsers(bool sharedLogin = false) : SharedLogin(sharedLogin) {}
  bool SharedLogin;
  bool ShowEmployeesOutOfService = false;

  std::vector<TExternalUserRow> &Rows() { return FRows; }
  TExternalUserRow *FindByKeyId(const std::string &keyId);
  void Load();

  // Whether another current log-in has the user name (compared in upper case).
  static bool UserNameTaken(const std::string &userName, int excludedRowId);
  // Changes the user name (and language) of every log-in row of the person.
  void SetUserName(TExternalUserRow &row, const std::string &userName, const std::string &locale);
  // A new current log-in row with user name and password (the person's first log-in, or both
  // changed at once).
  void SetUserNameAndPassword(TExternalUserRow &row, const std::string &userName, const std::string &password,
                              const std::string &locale);
  // A new password: refused (false, nothing written) when the person used it before; otherwise
  // the current row is ended and a new current row added.
  bool SetPassword(TExternalUserRow &row, const std::string &password, const std::string &locale,
                   const std::string &userName = "");
  void SetBlocked(TExternalUserRow &row, bool blocked);
  // A log-in for every person without one; returns how many were made. Their passwords stay
  // readable in the list rows until the list is reloaded.
  int GeneratePasswords();
  // After a log-in e-mail went out: the log row and the invitation date.
  void MarkInviteSent(TExternalUserRow &row, const std::string &to, const std::string &cc,
                      TDmExternalUserInstellingen &settings);

  struct TGroupRow {
    std::string checked;
    int gr_id = 0;
    std::string gr_name;
    int rel_id = 0, ug_id = 0; // the membership row, 0 when none
    bool Edited = false;
  };
  static std::vector<TGroupRow> LoadGroups(int key);
  static void SaveGroups(int key, std::vector<TGroupRow> &groups);
  int KeyOf(const TExternalUserRow &row) const { return SharedLogin ? row.rel_name_id : row.rel_id; }

private:
  // Condition on TBL_RELATION_USERS for all rows of the person (":K" his key). Program users
  // and relations are numbered apart, so their rows are told apart by the kind.
  std::string KeyCondition(const TExternalUserRow &row) const;
  void InsertCurrentRow(const TExternalUserRow &row, const std::string &userName, const std::string &hash,
                        const std::string &locale, int typeUser, int &ruId);
  std::vector<TExternalUserRow> FRows;
};
