#include "core/session/DM_Security.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>

#include "db/DBUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TDMSecurity, TComponent)

namespace {

void KeyBytes(int key, uint8_t &k0, uint8_t &k1) {
  k0 = static_cast<uint8_t>((key / 255) & 0xFF);
  k1 = static_cast<uint8_t>(key % 255);
}

void EnsureSodium() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (sodium_init() < 0)
      throw Exception("The password library could not be initialised");
  });
}

tl::session::TPasswordHashLimits gLimits = tl::session::InteractivePasswordHashLimits();
std::atomic<unsigned long long> gVerifications{0};

// A hash of a random password under the current work factors, made once (again when the
// factors change): what a check of a missing or old-form password is verified against, so that
// it costs what a real check costs.
std::string DummyHash() {
  static std::mutex mutex;
  static std::string hash;
  static tl::session::TPasswordHashLimits madeWith{0, 0};
  std::lock_guard<std::mutex> guard(mutex);
  if (hash.empty() || madeWith.OpsLimit != gLimits.OpsLimit || madeWith.MemLimit != gLimits.MemLimit) {
    EnsureSodium();
    unsigned char random[32];
    randombytes_buf(random, sizeof random);
    hash = tl::session::HashPassword(std::string(reinterpret_cast<const char *>(random), sizeof random));
    madeWith = gLimits;
  }
  return hash;
}

bool Verify(const std::string &hash, const std::string &typed) {
  EnsureSodium();
  ++gVerifications;
  return crypto_pwhash_str_verify(hash.c_str(), typed.data(), typed.size()) == 0;
}

} // namespace

std::string EncodePassword(int key, const std::string &text) {
  static const char hex[] = "0123456789ABCDEF";
  uint8_t k0, k1;
  KeyBytes(key, k0, k1);
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(text[i]) ^ (i % 2 == 0 ? k0 : k1);
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

namespace tl::session {

TPasswordHashLimits InteractivePasswordHashLimits() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}
TPasswordHashLimits MinimalPasswordHashLimits() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }
void SetPasswordHashLimits(const TPasswordHashLimits &limits) { gLimits = limits; }
TPasswordHashLimits PasswordHashLimits() { return gLimits; }

std::string HashPassword(const std::string &password) {
  EnsureSodium();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), gLimits.OpsLimit, gLimits.MemLimit,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw Exception("Het wachtwoord kon niet worden versleuteld (onvoldoende geheugen).");
  return out;
}

bool IsPasswordHash(const std::string &stored) { return stored.rfind("$argon2id$", 0) == 0; }

bool PasswordMatches(const std::string &stored, const std::string &typed) {
  if (IsPasswordHash(stored))
    return Verify(stored, typed);
  SpendPasswordCheck(typed);
  if (stored.empty())
    return false;
  std::string scrambled = EncodePassword(PasswordScrambleKey, typed);
  if (scrambled.size() != stored.size())
    return false;
  EnsureSodium();
  return sodium_memcmp(scrambled.data(), stored.data(), stored.size()) == 0;
}

void SpendPasswordCheck(const std::string &typed) { Verify(DummyHash(), typed); }

unsigned long long PasswordVerifications() { return gVerifications.load(); }

int LogonLockSeconds(int failures) {
  if (failures <= FreeLogonFailures)
    return 0;
  const int doublings = std::min(failures - FreeLogonFailures - 1, 6);
  return std::min(60 << doublings, 3600);
}

} // namespace tl::session

namespace {

constexpr int ForgetFailuresAfterSeconds = 24 * 60 * 60;
constexpr size_t FailureIdentLength = 64;

// The failed attempts of one typed name in one database. The database's clock judges the
// periods, so a program on another machine with another time cannot shorten them.
class TLogonFailures {
public:
  TLogonFailures(std::string databaseName, const std::string &typedName)
      : FDb(std::move(databaseName)), FIdent(typedName.substr(0, FailureIdentLength)) {
    EnsureTable();
    auto q = NewQuery(FDb);
    tl::db::OpenWith(*q,
                     "select LF_COUNT, datediff(second from LF_LAST to current_timestamp) from TBL_LOGON_FAILURES "
                     "where LF_IDENT = :IDENT",
                     {{"IDENT", FIdent}});
    if (!q->IsEmpty()) {
      FCount = q->Fields()[0]->AsInteger();
      FSecondsSince = q->Fields()[1]->AsInteger();
      if (FSecondsSince > ForgetFailuresAfterSeconds)
        FCount = 0;
    }
  }

  int SecondsLocked() const {
    return FCount == 0 ? 0 : std::max(0, tl::session::LogonLockSeconds(FCount) - FSecondsSince);
  }
  void Failed() {
    tl::db::ExecWith(FDb,
                     "update or insert into TBL_LOGON_FAILURES (LF_IDENT, LF_COUNT, LF_LAST) values (:IDENT, :CNT, "
                     "current_timestamp) matching (LF_IDENT)",
                     {{"IDENT", FIdent}, {"CNT", FCount + 1}});
  }
  void Succeeded() { tl::db::ExecWith(FDb, "delete from TBL_LOGON_FAILURES where LF_IDENT = :IDENT", {{"IDENT", FIdent}}); }

private:
  // Administrations made before the table existed get it at their first log-on.
  void EnsureTable() {
    auto q = NewQuery(FDb);
    tl::db::OpenWith(*q, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'TBL_LOGON_FAILURES'");
    if (q->IsEmpty())
      tl::db::ExecWith(FDb, "CREATE TABLE TBL_LOGON_FAILURES (LF_IDENT VARCHAR(64) NOT NULL, LF_COUNT INTEGER NOT "
                            "NULL, LF_LAST TIMESTAMP NOT NULL, CONSTRAINT PK_TBL_LOGON_FAILURES PRIMARY KEY "
                            "(LF_IDENT))");
  }

  std::string FDb;
  std::string FIdent;
  int FCount = 0;
  int FSecondsSince = 0;
};

} // namespace

TDMSecurity::TDMSecurity(TComponent *owner) : TComponent(owner) {
  QryUser = new TUniQvQuery(this);
  QryUser->SetName("QryUser");
  QryUser->SQL()->SetText("select * from tbl_users where (us_ident=:name)");
  QryUser->SetDatabaseName(DefaultDatabaseName);
}

void TDMSecurity::BindDatabase(const std::string &databaseName) {
  QryUser->Close();
  QryUser->SetDatabaseName(databaseName);
}

void TDMSecurity::CheckLogon(const std::string &userName, const std::string &password, bool trusted) {
  LoggedOn = false;
  LoginError = 0;
  PasswordUpgraded = false;
  LockedSeconds = 0;
  TLogonFailures failures(QryUser->DatabaseName(), userName);
  if (!trusted && (LockedSeconds = failures.SecondsLocked()) > 0) {
    LoginError = 4;
    return;
  }
  QryUser->Close();
  QryUser->ParamByName("name")->SetAsString(userName);
  QryUser->Open();
  auto closer = tl::ScopeExit([this] { QryUser->Close(); });
  if (QryUser->IsEmpty()) {
    // As much work as a wrong password, so that the answer's time does not tell whether the
    // name exists.
    if (!trusted) {
      tl::session::SpendPasswordCheck(password);
      failures.Failed();
    }
    LoginError = 1;
    return;
  }
  const int id = QryUser->FieldByName("US_ID")->AsInteger();
  const std::string ident = QryUser->FieldByName("US_IDENT")->AsString();
  const std::string stored = QryUser->FieldByName("US_PASSWORD")->AsString();
  if (!trusted) {
    if (!tl::session::PasswordMatches(stored, password)) {
      failures.Failed();
      LoginError = 2;
      return;
    }
    if (!tl::session::IsPasswordHash(stored)) {
      // The old form is accepted this once; only the same old value is replaced, so a
      // password changed meanwhile by an administrator stays as it is.
      tl::db::ExecWith(QryUser->DatabaseName(),
                       "update TBL_USERS set US_PASSWORD = :NEWPW where US_ID = :ID and US_PASSWORD = :OLDPW",
                       {{"NEWPW", tl::session::HashPassword(password)}, {"ID", id}, {"OLDPW", stored}});
      PasswordUpgraded = true;
    }
    // The password was right: nobody is guessing it.
    failures.Succeeded();
  }
  if (QryUser->FieldByName("US_ACTIVE")->AsString() != "T" && !(ident == "SYSDBA" && id == 1)) {
    LoginError = 3;
    return;
  }
  LoggedOn = true;
  UserCode = id;
  UserName = userName;
  if (!QryUser->FieldByName("US_LANGUAGE")->IsNull())
    LanguageCode = QryUser->FieldByName("US_LANGUAGE")->AsInteger();
}
