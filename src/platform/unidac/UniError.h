#pragma once
// Errors of the data-access components. A server error keeps the server's own message,
// its GDS code and its SQLCODE, and names the statement that failed.

#include <string>

#include "platform/rtl/SysUtils.h"

class EDAError : public EDatabaseError {
public:
  EDAError(std::string msg, int errorCode = 0) : EDatabaseError(std::move(msg)), FErrorCode(errorCode) {}
  // The server's GDS error code (isc_...), 0 for errors raised by the components themselves.
  int ErrorCode() const { return FErrorCode; }

private:
  int FErrorCode;
};

class EUniError : public EDAError {
public:
  EUniError(std::string msg, int errorCode, int sqlCode, std::string serverMessage, std::string statement)
      : EDAError(std::move(msg), errorCode), FSQLCode(sqlCode), FServerMessage(std::move(serverMessage)),
        FStatement(std::move(statement)) {}
  int SQLCode() const { return FSQLCode; }
  // The message text as the server gave it, without the statement.
  const std::string &ServerMessage() const { return FServerMessage; }
  // The statement that failed; empty when the error came from attaching or a transaction.
  const std::string &Statement() const { return FStatement; }

private:
  int FSQLCode;
  std::string FServerMessage;
  std::string FStatement;
};
