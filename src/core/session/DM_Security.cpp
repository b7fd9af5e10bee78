#include "core/session/DM_Security.h"

#include <sodium.h>

#include <mutex>
#include <stdexcept>

#include "db/DBUtils.h"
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
  if (stored.empty())
    return false;
  if (IsPasswordHash(stored)) {
    EnsureSodium();
    return crypto_pwhash_str_verify(stored.c_str(), typed.data(), typed.size()) == 0;
  }
  std::string scrambled = EncodePassword(PasswordScrambleKey, typed);
  if (scrambled.size() != stored.size())
    return false;
  EnsureSodium();
  return sodium_memcmp(scrambled.data(), stored.data(), stored.size()) == 0;
}

} // namespace tl::session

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
  QryUser->Close();
  QryUser->ParamByName("name")->SetAsString(userName);
  QryUser->Open();
  struct Closer {
    TUniQvQuery *Q;
    ~Closer() { Q->Close(); }
  } closer{QryUser};
  if (QryUser->IsEmpty()) {
    LoginError = 1;
    return;
  }
  const int id = QryUser->FieldByName("US_ID")->AsInteger();
  const std::string ident = QryUser->FieldByName("US_IDENT")->AsString();
  const std::string stored = QryUser->FieldByName("US_PASSWORD")->AsString();
  if (!trusted) {
    if (!tl::session::PasswordMatches(stored, password)) {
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
