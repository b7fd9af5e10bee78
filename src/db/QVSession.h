#pragma once
// The log-on session (TQVSession), the process-wide list of sessions (TQVSessionList) and the
// global name-to-value store (TGlobalSession).
//
// The session lives here, below the session module, so that every data module can bind to it.
// The rights data module and the version manager's data module are reached through the small
// interfaces below, which those modules implement.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "db/UniQv.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Variant.h"

// What the session asks of the user's program rights (TDMProgramSecurity implements it).
class IQVProgramSecurity {
public:
  virtual ~IQVProgramSecurity() = default;
  // Whether the activity is switched off for this session.
  virtual bool ActivitySwitchedOff(int activity) const = 0;
};

class TQVSessionList;
class TQVSession;

using TFormLoader = std::function<void(TQVSession *session, const std::string &className, TComponent *&component)>;
using TLogOnEvent = std::function<void(const std::string &userName, const std::string &password)>;
using TSetSessionParamsEvent = std::function<void(TQVSession *session)>;
using TIdleEvent = std::function<void(TObject *sender, bool &done)>;

class TQVSession : public TComponent {
  TL_CLASS(TQVSession, TComponent)
public:
  explicit TQVSession(TComponent *owner = nullptr);
  ~TQVSession() override;

  // The version manager's data module of the open administration; owns the connection.
  TComponent *DbmsConnection() const { return FDbmsConnection; }
  void SetDbmsConnection(TComponent *dm) { FDbmsConnection = dm; }
  // The first TUniQvConnection owned by DbmsConnection; nullptr when there is none.
  TUniQvConnection *Database() const;
  TUniQvConnection *GetDatabase() const { return Database(); }

  const std::string &AppDbName() const { return FAppDbName; }
  void SetAppDbName(const std::string &n) { FAppDbName = n; }
  const std::string &SessionName() const { return FSessionName; }
  void SetSessionName(const std::string &n) { FSessionName = n; }
  const std::string &SessionAliasname() const { return FSessionAliasname; }
  void SetSessionAliasname(const std::string &n) { FSessionAliasname = n; }
  const std::string &DatabasePath() const { return FDatabasePath; }
  void SetDatabasePath(const std::string &p) { FDatabasePath = p; }
  int RunMode() const { return FRunMode; }
  void SetRunMode(int m) { FRunMode = m; }
  int dbtype() const { return 0; }

  // Borrowed, never freed by the session.
  TComponent *Security() const { return FSecurity; }
  void SetSecurity(TComponent *s) { FSecurity = s; }
  IQVProgramSecurity *ProgramSecurity() const { return FProgramSecurity; }
  void SetProgramSecurity(IQVProgramSecurity *p) { FProgramSecurity = p; }

  int UserCode() const { return FUserCode; }
  void SetUserCode(int c) { FUserCode = c; }
  const std::string &Username() const { return FUsername; }
  void SetUsername(const std::string &u) { FUsername = u; }
  int LanguageCode() const { return FLanguageCode; }
  void SetLanguageCode(int c) { FLanguageCode = c; }
  std::string OldPassw, NewPassw, ConfirmPassw;

  // Rights: text = activity number, object = the right value (see UserRightValueObject).
  TStrings *Userrights() const { return FUserrights; }
  void SetUserrights(TStrings *r) { FUserrights = r; }
  const std::vector<int> *Activities() const { return FActivities; }
  void SetActivities(const std::vector<int> *a) { FActivities = a; }

  bool UseOrganizationUnits() const { return GetUseOrganizationUnits(); }
  bool GetUseOrganizationUnits() const;
  bool useMessage() const { return FUseMessage; }
  void SetUseMessage(bool u) { FUseMessage = u; }
  TStringList &FormList() { return FFormList; }
  bool locked = false;
  TDateTime LastAccessed = 0;

  TFormLoader FormLoader;
  TIdleEvent LogOnIdle;
  TLogOnEvent LogonSucceeded;
  TSetSessionParamsEvent SetSessionParams;

  // Binds every TUniQvQuery and TUniQvTable owned by owner to AppDbName and SessionName (closing
  // the active ones first).
  void AssignDataSets(TComponent *owner);
  // 1 when the activity is present and not switched off, else 0. Never touches the database.
  int HasActivity(int activity) const;
  int HasUserRight(int activity) const;
  int GetUserRightValue(int activity) const;
  // usr_rayon of tbl_user_rayons for the user, read once and kept.
  TStringList &GetUserRayons();

  TQVSessionList *SessionList() const { return FList; }

private:
  friend class TQVSessionList;
  bool SwitchedOff(int activity) const { return FProgramSecurity && FProgramSecurity->ActivitySwitchedOff(activity); }
  TComponent *FDbmsConnection = nullptr;
  std::string FAppDbName, FSessionName, FSessionAliasname, FDatabasePath, FUsername;
  int FRunMode = 0;
  TComponent *FSecurity = nullptr;
  IQVProgramSecurity *FProgramSecurity = nullptr;
  int FUserCode = 0;
  int FLanguageCode = 0;
  TStrings *FUserrights = nullptr;
  const std::vector<int> *FActivities = nullptr;
  bool FUseMessage = false;
  TStringList FFormList;
  TStringList FPhonebook;
  std::unique_ptr<TStringList> FRayons;
  TQVSessionList *FList = nullptr;
  bool FUseConnectionDialog = false, FDialogShown = false, FConnectionChosen = false;
};

// The right value of a Userrights entry is kept in the entry's object.
TObject *UserRightValueObject(int value);
int UserRightValueOf(const TObject *object);

class TQVSessionList {
public:
  TQVSessionList();
  ~TQVSessionList();
  TQVSessionList(const TQVSessionList &) = delete;
  TQVSessionList &operator=(const TQVSessionList &) = delete;

  // A new session owned by owner (the application), the current one; not added by name.
  TQVSession *CreateSession(TComponent *owner, TSetSessionParamsEvent onSetSessionParams,
                            TLogOnEvent onLogonSucceeded);
  // False when the name is listed already; the first session added becomes current. The list
  // frees the sessions it lists when it is freed.
  bool AddSession(const std::string &name, TQVSession *session);
  TQVSession *FindSession(const std::string &name) const;
  int Count() const { return static_cast<int>(FSessions.size()); }
  TQVSession *CurrentSession() const { return FCurrent; }
  void SetCurrentSession(TQVSession *s) { FCurrent = s; }
  TQVSession *LastCreated() const { return FLast; }
  TQVSession *FirstCreated() const { return FFirst; }
  // Whether new sessions start with the connection dialog (the connection definitions' CONDIA).
  bool UseConnectionDialog = false;

private:
  mutable std::mutex FLock;
  std::vector<std::pair<std::string, TQVSession *>> FSessions; // sorted by name
  std::vector<std::unique_ptr<TQVSession>> FOwned;              // sessions without owner
  TQVSession *FCurrent = nullptr, *FLast = nullptr, *FFirst = nullptr;
};

// The process-wide session list; nullptr until the main window creates it.
TQVSessionList *GetSessionList();
// Installs (or with nullptr removes) the process-wide list.
void SetSessionList(std::unique_ptr<TQVSessionList> list);

class TGlobalSession {
public:
  // A copy of the stored value; Null when the name was never stored.
  Variant GetValue(const std::string &name) const;
  void SetValue(const std::string &name, const Variant &value);

private:
  std::vector<std::pair<std::string, Variant>> FValues;
};

TGlobalSession &GlobalSession();
