#pragma once
// The log-on check of one user against TBL_USERS and the password forms it understands.
//
// US_PASSWORD holds an Argon2id hash ("$argon2id$..."). Administrations converted from older
// versions may still hold the old reversible scramble (pairs of hexadecimal digits); such a
// value is accepted once, at the next successful log-on, and replaced by a hash there and then.
// No routine here turns a stored value back into a password.

#include <cstddef>
#include <cstdint>
#include <string>

#include "db/UniQv.h"
#include "platform/rtl/Classes.h"

// The key of the old scramble. Only needed to recognise passwords of older administrations.
constexpr int PasswordScrambleKey = 54321;

// The old scrambled form of a password (two upper-case hexadecimal digits per character).
std::string EncodePassword(int key, const std::string &text);

namespace tl::session {

// Work factors of new hashes. The defaults are libsodium's interactive limits; tests lower
// them to the minimum so that a hash costs milliseconds.
struct TPasswordHashLimits {
  unsigned long long OpsLimit;
  size_t MemLimit;
};
TPasswordHashLimits InteractivePasswordHashLimits();
TPasswordHashLimits MinimalPasswordHashLimits();
void SetPasswordHashLimits(const TPasswordHashLimits &limits);
TPasswordHashLimits PasswordHashLimits();

// A new Argon2id hash of the password (a fresh salt every call).
std::string HashPassword(const std::string &password);
// Whether the stored value is a hash of this module's form.
bool IsPasswordHash(const std::string &stored);
// Whether the typed password matches the stored value: a hash is verified in constant time, an
// old scrambled value is compared in constant time with the scramble of the typed text. An
// empty stored value matches nothing. Every call does exactly one Argon2id verification (for
// an old or empty value one against a hash of nothing), so the time taken does not tell what
// kind of value is stored.
bool PasswordMatches(const std::string &stored, const std::string &typed);
// The same work for a user that does not exist: one verification that never matches.
void SpendPasswordCheck(const std::string &typed);
// Argon2id verifications done by this process (what the checks above cost, for tests).
unsigned long long PasswordVerifications();

// The lock-out rule for failed log-ons, per typed user name: the first FreeLogonFailures
// consecutive failures cost nothing; each further one locks the name for a period that doubles
// from one minute up to an hour. A failure more than a day after the previous one starts the
// count afresh; a successful log-on ends it.
constexpr int FreeLogonFailures = 3;
// Seconds the name stays locked after `failures` consecutive failures.
int LogonLockSeconds(int failures);

} // namespace tl::session

// The log-on check. Error codes: 0 none, 1 unknown user, 2 wrong password, 3 user not active,
// 4 too many failed attempts (the name is locked for LockedSeconds; nothing was checked).
class TDMSecurity : public TComponent {
  TL_CLASS(TDMSecurity, TComponent)
public:
  explicit TDMSecurity(TComponent *owner = nullptr);

  void BindDatabase(const std::string &databaseName);
  // Checks the pair; the password is the typed text. A matching old scrambled value is
  // replaced by a hash. When trusted is set the password is not asked for (a machine the
  // administrator trusts for this one user); the user must still exist and be active.
  // Failures are kept in TBL_LOGON_FAILURES of the database (see LogonLockSeconds); a trusted
  // log-on neither is locked nor counts.
  void CheckLogon(const std::string &userName, const std::string &password, bool trusted = false);

  bool LoggedOn = false;
  int LoginError = 0;
  int UserCode = -1;
  std::string UserName;
  int LanguageCode = 0;
  // Set when the check replaced an old scrambled password by a hash.
  bool PasswordUpgraded = false;
  // With LoginError 4: the seconds until the name may try again.
  int LockedSeconds = 0;

  TUniQvQuery *QryUser = nullptr;
};
