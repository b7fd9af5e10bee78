#include "db/QVSession.h"

#include <algorithm>

#include "db/DBUtils.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TQVSession, TComponent)

TObject *UserRightValueObject(int value) { return reinterpret_cast<TObject *>(static_cast<intptr_t>(value)); }
int UserRightValueOf(const TObject *object) { return static_cast<int>(reinterpret_cast<intptr_t>(object)); }

TQVSession::TQVSession(TComponent *owner) : TComponent(owner) {
  FFormList.SetDuplicates(dupIgnore);
  FFormList.SetSorted(true);
  FPhonebook.SetDuplicates(dupIgnore);
  FPhonebook.SetSorted(true);
}

TQVSession::~TQVSession() = default;

TUniQvConnection *TQVSession::Database() const {
  if (!FDbmsConnection)
    return nullptr;
  for (TComponent *c : FDbmsConnection->ComponentList())
    if (auto *conn = dynamic_cast<TUniQvConnection *>(c))
      return conn;
  return nullptr;
}

void TQVSession::AssignDataSets(TComponent *owner) {
  if (!owner)
    return;
  for (TComponent *c : owner->ComponentList()) {
    if (auto *q = dynamic_cast<TUniQvQuery *>(c)) {
      if (q->Active())
        q->Close();
      q->SetDatabaseName(FAppDbName);
      q->SetSessionName(FSessionName);
    } else if (auto *t = dynamic_cast<TUniQvTable *>(c)) {
      if (t->Active())
        t->Close();
      t->SetDatabaseName(FAppDbName);
      t->SetSessionName(FSessionName);
    }
  }
}

int TQVSession::HasActivity(int activity) const {
  if (!FActivities)
    return 0;
  bool present = std::find(FActivities->begin(), FActivities->end(), activity) != FActivities->end();
  return present && !SwitchedOff(activity) ? 1 : 0;
}

int TQVSession::HasUserRight(int activity) const {
  if (!FUserrights)
    return 0;
  for (int i = 0; i < FUserrights->Count(); ++i)
    if (StrToInt(FUserrights->Strings(i)) == activity)
      return SwitchedOff(activity) ? 0 : 1;
  return 0;
}

int TQVSession::GetUserRightValue(int activity) const {
  if (!FUserrights)
    return 0;
  for (int i = 0; i < FUserrights->Count(); ++i)
    if (StrToInt(FUserrights->Strings(i)) == activity)
      return SwitchedOff(activity) ? 0 : UserRightValueOf(FUserrights->Objects(i));
  return 0;
}

bool TQVSession::GetUseOrganizationUnits() const { return HasActivity(36100) == 1 && FUserCode != 1; }

TStringList &TQVSession::GetUserRayons() {
  if (FRayons)
    return *FRayons;
  FRayons = std::make_unique<TStringList>();
  FRayons->SetDuplicates(dupIgnore);
  FRayons->SetSorted(true);
  auto q = NewQuery(FAppDbName);
  q->SetSessionName(FSessionName);
  tl::db::OpenWith(*q, "select usr_rayon from tbl_user_rayons where usr_user = :USR_USER", {{"USR_USER", FUserCode}});
  for (q->First(); !q->Eof(); q->Next())
    FRayons->Add(q->Fields()[0]->AsString());
  return *FRayons;
}

// ---------------------------------------------------------------- TQVSessionList

TQVSessionList::TQVSessionList() = default;

TQVSessionList::~TQVSessionList() {
  std::lock_guard<std::mutex> g(FLock);
  while (!FSessions.empty()) {
    TQVSession *s = FSessions.front().second;
    FSessions.erase(FSessions.begin());
    auto it = std::find_if(FOwned.begin(), FOwned.end(), [s](const auto &p) { return p.get() == s; });
    if (it != FOwned.end())
      FOwned.erase(it);
    else
      delete s; // a session with an owner leaves its owner's list when freed
  }
  FOwned.clear();
}

TQVSession *TQVSessionList::CreateSession(TComponent *owner, TSetSessionParamsEvent onSetSessionParams,
                                          TLogOnEvent onLogonSucceeded) {
  std::lock_guard<std::mutex> g(FLock);
  TQVSession *s;
  if (owner) {
    s = new TQVSession(owner);
  } else {
    FOwned.push_back(std::make_unique<TQVSession>());
    s = FOwned.back().get();
  }
  FLast = s;
  FCurrent = s;
  if (!FFirst)
    FFirst = s;
  s->FList = this;
  s->FUseConnectionDialog = UseConnectionDialog;
  s->FDialogShown = false;
  s->FConnectionChosen = false;
  s->SetSessionParams = std::move(onSetSessionParams);
  s->LogonSucceeded = std::move(onLogonSucceeded);
  return s;
}

bool TQVSessionList::AddSession(const std::string &name, TQVSession *session) {
  std::lock_guard<std::mutex> g(FLock);
  auto it = std::lower_bound(FSessions.begin(), FSessions.end(), name,
                             [](const auto &e, const std::string &n) { return CompareText(e.first, n) < 0; });
  if (it != FSessions.end() && SameText(it->first, name))
    return false;
  if (FSessions.empty())
    FCurrent = session;
  FSessions.insert(it, {name, session});
  session->FList = this;
  return true;
}

TQVSession *TQVSessionList::FindSession(const std::string &name) const {
  std::lock_guard<std::mutex> g(FLock);
  for (const auto &e : FSessions)
    if (SameText(e.first, name))
      return e.second;
  return nullptr;
}

namespace {
std::unique_ptr<TQVSessionList> gSessionList;
}

TQVSessionList *GetSessionList() { return gSessionList.get(); }
void SetSessionList(std::unique_ptr<TQVSessionList> list) { gSessionList = std::move(list); }

// ---------------------------------------------------------------- TGlobalSession

Variant TGlobalSession::GetValue(const std::string &name) const {
  for (const auto &[n, v] : FValues)
    if (SameText(n, name))
      return v;
  return Variant::Null();
}

void TGlobalSession::SetValue(const std::string &name, const Variant &value) {
  for (auto &[n, v] : FValues)
    if (SameText(n, name)) {
      v = value;
      return;
    }
  FValues.emplace_back(name, value);
}

TGlobalSession &GlobalSession() {
  static TGlobalSession g;
  return g;
}
