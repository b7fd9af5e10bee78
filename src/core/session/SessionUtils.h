#pragma once
// Small helpers of the session module: a transaction on the administration's connection that
// rolls back unless committed, and exceptions of the settings.

#include <string>

#include "db/UniQv.h"
#include "platform/rtl/SysUtils.h"

// A setting that could not be read from the machine or written to the administration.
TL_DECLARE_EXCEPTION(ESettingsException, Exception)

namespace tl::session {

// Starts a transaction on the connection registered under the name unless one is running
// already (then the outer one decides). Without Commit the work is rolled back.
class TTransactionScope {
public:
  explicit TTransactionScope(const std::string &databaseName);
  ~TTransactionScope();
  TTransactionScope(const TTransactionScope &) = delete;
  TTransactionScope &operator=(const TTransactionScope &) = delete;
  void Commit();

private:
  TUniQvConnection *FConnection = nullptr;
  bool FOwn = false;
  bool FDone = false;
};

// The employer's country code ("NL", "BE", "FR" ...), read each time; empty without employer.
std::string ReadEmployerCountryCode(const std::string &databaseName = "Quorvanel");

} // namespace tl::session
