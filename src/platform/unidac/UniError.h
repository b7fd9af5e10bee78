#pragma once
// Errors of the data-access components. A server error keeps the server's own message,
// its GDS code and its SQLCODE, and names the statement that failed.

#include <algorithm>
#include <string>
#include <vector>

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
  EUniError(std::string msg, int errorCode, int sqlCode, std::string serverMessage, std::string statement,
            std::vector<int> codes = {})
      : EDAError(std::move(msg), errorCode), FSQLCode(sqlCode), FServerMessage(std::move(serverMessage)),
        FStatement(std::move(statement)), FCodes(std::move(codes)) {}
  int SQLCode() const { return FSQLCode; }
  // Every GDS code of the server's status, the first one (ErrorCode) included.
  const std::vector<int> &Codes() const { return FCodes; }
  bool HasCode(int gds) const {
    return gds == ErrorCode() || std::find(FCodes.begin(), FCodes.end(), gds) != FCodes.end();
  }
  // The message text as the server gave it, without the statement.
  const std::string &ServerMessage() const { return FServerMessage; }
  // The statement that failed; empty when the error came from attaching or a transaction.
  const std::string &Statement() const { return FStatement; }

private:
  int FSQLCode;
  std::string FServerMessage;
  std::string FStatement;
  std::vector<int> FCodes;
};

namespace tl::uni {
// The texts of the two errors below as the user reads them; the program's translation layer
// translates them (the locked one has the seconds waited in place of %d).
inline constexpr const char *RecordChangedText =
    "Dit record is intussen door een andere gebruiker gewijzigd of verwijderd. Uw wijziging is niet "
    "opgeslagen; ververs de gegevens en voer de wijziging opnieuw in.";
inline constexpr const char *RecordLockedText =
    "Dit record wordt op dit moment door een andere gebruiker gewijzigd. Er is %d seconden gewacht tot het "
    "vrijkwam; probeer het later opnieuw.";
} // namespace tl::uni

// A row that was to be updated or deleted is no longer as it was read: another user changed or
// deleted it since. Nothing was written.
class ERecordChanged : public EUniError {
public:
  ERecordChanged(std::string statement, int errorCode = 0, std::vector<int> codes = {})
      : EUniError(tl::uni::RecordChangedText, errorCode, 0, {}, std::move(statement), std::move(codes)) {}
};

// A row that was to be written is held by another user's unfinished transaction, and stayed so
// for the whole lock wait of the transaction. Nothing was written.
class ERecordLocked : public EUniError {
public:
  ERecordLocked(int seconds, std::string statement, int errorCode = 0, std::vector<int> codes = {})
      : EUniError(FormatText(tl::uni::RecordLockedText, seconds), errorCode, 0, {}, std::move(statement),
                  std::move(codes)),
        FSeconds(seconds) {}
  // The lock wait of the transaction, in seconds (0: it did not wait).
  int Seconds() const { return FSeconds; }
  // The text with %d replaced by the seconds.
  static std::string FormatText(const std::string &text, int seconds) {
    std::string s = text;
    auto at = s.find("%d");
    if (at != std::string::npos)
      s.replace(at, 2, std::to_string(seconds));
    return s;
  }

private:
  int FSeconds;
};
