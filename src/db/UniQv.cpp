#include "db/UniQv.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "db/DBHooks.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TUniQvConnection, TUniConnection)
TL_IMPLEMENT_COMPONENT(TUniQvQuery, TUniQuery)
TL_IMPLEMENT_COMPONENT(TUniQvTable, TUniTable)
TL_IMPLEMENT_COMPONENT(TUniQvScript, TUniScript)

namespace {

// One logical name. Holders are the registrations in the order they were made; the first one is
// the connection the name stands for. The use count is the number of registrations.
struct Entry {
  std::string Key;
  std::vector<TUniQvConnection *> Holders;
};

struct Registry {
  std::mutex Lock;
  std::vector<Entry> Entries; // sorted by key
};

Registry &TheRegistry() {
  static Registry *r = new Registry; // lives until exit, also past static destructors
  return *r;
}

std::vector<Entry>::iterator FindEntry(std::vector<Entry> &entries, const std::string &key) {
  auto it = std::lower_bound(entries.begin(), entries.end(), key,
                             [](const Entry &e, const std::string &k) { return e.Key < k; });
  return (it != entries.end() && it->Key == key) ? it : entries.end();
}

} // namespace

void RegisterConnection(const std::string &name, TUniQvConnection *connection) {
  Registry &r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.Lock);
  std::string key = UpperCase(name);
  auto it = FindEntry(r.Entries, key);
  if (it != r.Entries.end()) {
    it->Holders.push_back(connection);
    return;
  }
  auto pos = std::lower_bound(r.Entries.begin(), r.Entries.end(), key,
                              [](const Entry &e, const std::string &k) { return e.Key < k; });
  r.Entries.insert(pos, Entry{key, {connection}});
}

void UnregisterConnection(const std::string &name) {
  Registry &r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.Lock);
  auto it = FindEntry(r.Entries, UpperCase(name));
  if (it == r.Entries.end())
    return;
  it->Holders.pop_back();
  if (it->Holders.empty())
    r.Entries.erase(it);
}

TUniQvConnection *FindConnection(const std::string &name) {
  Registry &r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.Lock);
  auto it = FindEntry(r.Entries, UpperCase(name));
  return it == r.Entries.end() ? nullptr : it->Holders.front();
}

namespace tl::db {

void UnregisterConnectionOf(const std::string &name, TUniQvConnection *connection) {
  Registry &r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.Lock);
  auto it = FindEntry(r.Entries, UpperCase(name));
  if (it == r.Entries.end())
    return;
  auto h = std::find(it->Holders.begin(), it->Holders.end(), connection);
  if (h == it->Holders.end())
    return;
  it->Holders.erase(h);
  if (it->Holders.empty())
    r.Entries.erase(it);
}

int UseCountOf(const TUniQvConnection *connection) {
  if (connection->DatabaseName().empty())
    return 1;
  Registry &r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.Lock);
  auto it = FindEntry(r.Entries, UpperCase(connection->DatabaseName()));
  if (it == r.Entries.end() || it->Holders.front() != connection)
    return 1;
  return static_cast<int>(it->Holders.size());
}

// Runs a write of a data set and puts a refusal because of another user in the user's words.
template <class Write> void InUsersWords(Write &&write) {
  try {
    write();
  } catch (ERecordLocked &e) {
    e.SetMessage(ERecordLocked::FormatText(TranslateUserMessageVia(tl::uni::RecordLockedText), e.Seconds()));
    throw;
  } catch (ERecordChanged &e) {
    e.SetMessage(TranslateUserMessageVia(tl::uni::RecordChangedText));
    throw;
  }
}

void RethrowInUsersWords() {
  try {
    throw;
  } catch (ERecordLocked &e) {
    e.SetMessage(ERecordLocked::FormatText(TranslateUserMessageVia(tl::uni::RecordLockedText), e.Seconds()));
    throw;
  } catch (ERecordChanged &e) {
    e.SetMessage(TranslateUserMessageVia(tl::uni::RecordChangedText));
    throw;
  }
}

} // namespace tl::db

// ---------------------------------------------------------------- TUniQvConnection

TUniQvConnection::TUniQvConnection(TComponent *owner) : TUniConnection(owner), FParams(std::make_unique<TStringList>()) {
  DefaultTransaction()->SetDefaultCloseAction(taCommit);
  SetLoginPrompt(false);
}

TUniQvConnection::~TUniQvConnection() {
  FParams.reset();
  if (!FDatabaseName.empty())
    tl::db::UnregisterConnectionOf(FDatabaseName, this);
}

void TUniQvConnection::SetDatabaseName(const std::string &name) {
  if (!FDatabaseName.empty())
    tl::db::UnregisterConnectionOf(FDatabaseName, this);
  FDatabaseName = name;
  if (!name.empty())
    RegisterConnection(name, this);
}

const std::string &TUniQvConnection::SessionName() const {
  if (FSessionName.empty())
    FSessionName = "Default";
  return FSessionName;
}

TStringList *TUniQvConnection::Params() {
  if (!FParams)
    FParams = std::make_unique<TStringList>();
  return FParams.get();
}

void TUniQvConnection::SetParams(const TStrings *lines) { Params()->Assign(lines); }

int TUniQvConnection::UseCount() const { return tl::db::UseCountOf(this); }

std::unique_ptr<TUniQvConnection> TUniQvConnection::Clone(const std::string &newName) const {
  auto c = std::make_unique<TUniQvConnection>();
  if (FParams)
    c->Params()->Assign(FParams.get());
  c->SetProviderName(ProviderName());
  c->SetDatabaseName(newName);
  c->SetDatabase(Database());
  c->SetDriverName(FDriverName);
  c->SetAliasname(FAliasname);
  c->SetUsername(Username());
  c->SetPassword(Password());
  // The connection character set and dialect travel with the clone, or it would read text
  // differently from the connection it copies.
  c->SpecificOptions().Assign(&const_cast<TUniQvConnection *>(this)->SpecificOptions());
  return c;
}

// ---------------------------------------------------------------- TUniQvQuery

TUniQvQuery::TUniQvQuery(TComponent *owner) : TUniQuery(owner) {
  SetParamCheck(true);
  SetUpdateMode(upWhereAll);
}

void TUniQvQuery::InternalPost(bool inserting, const std::vector<Variant> &oldValues,
                               const std::vector<Variant> &newValues) {
  tl::db::InUsersWords([&] { TUniQuery::InternalPost(inserting, oldValues, newValues); });
}

void TUniQvQuery::InternalDelete(const std::vector<Variant> &values) {
  tl::db::InUsersWords([&] { TUniQuery::InternalDelete(values); });
}

void TUniQvQuery::SetDatabaseName(const std::string &name) {
  FDatabaseName = name;
  SetConnection(FindConnection(name));
}

void TUniQvQuery::SetDatasource(TDataSource *ds) {
  if (!ds)
    return;
  try {
    SetMasterSource(ds);
  } catch (const std::exception &) {
    throw Exception("SetDatasource");
  }
}

// ---------------------------------------------------------------- TUniQvTable

TUniQvTable::TUniQvTable(TComponent *owner) : TUniTable(owner) { SetUpdateMode(upWhereAll); }

void TUniQvTable::InternalPost(bool inserting, const std::vector<Variant> &oldValues,
                               const std::vector<Variant> &newValues) {
  tl::db::InUsersWords([&] { TUniTable::InternalPost(inserting, oldValues, newValues); });
}

void TUniQvTable::InternalDelete(const std::vector<Variant> &values) {
  tl::db::InUsersWords([&] { TUniTable::InternalDelete(values); });
}

void TUniQvTable::SetDatabaseName(const std::string &name) {
  FDatabaseName = name;
  SetConnection(FindConnection(name));
}
