#pragma once
// Small helpers of the session module: a transaction on the administration's connection that
// rolls back unless committed, and exceptions of the settings.

#include <string>

#include "db/DbTransaction.h"
#include "db/UniQv.h"
#include "platform/rtl/SysUtils.h"

// A setting that could not be read from the machine or written to the administration.
TL_DECLARE_EXCEPTION(ESettingsException, Exception)

namespace tl::session {

// The data-access core's transaction scope (see db/DbTransaction.h).
using tl::db::TTransactionScope;

// The employer's country code ("NL", "BE", "FR" ...), read each time; empty without employer.
std::string ReadEmployerCountryCode(const std::string &databaseName = "Quorvanel");

} // namespace tl::session
