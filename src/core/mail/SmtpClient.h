#pragma once
// Hands one composed message to an SMTP server (libcurl): plain, with STARTTLS, or over TLS
// from the first byte (port 465). The account password is used for the log-on only; it is
// neither kept nor written to any log.

#include <string>

#include "core/mail/MailMessage.h"

namespace tl::mail {

struct TSmtpServer {
  std::string Host;
  int Port = 25;
  bool UseTLS = false;
  // "1", "1.1" or "1.2": the lowest TLS version accepted.
  std::string TLSVersion = "1";
  bool Authenticate = false;
  std::string Account;
  std::string Password;
  // Seconds for connecting and for each stalled transfer.
  long TimeoutSeconds = 30;
  // For tests against a local server with a certificate of its own.
  bool VerifyPeer = true;
};

struct TSmtpResult {
  bool Ok = false;
  // Transport failure (no connection, TLS refused): curl's text; empty for a server reply.
  std::string TransportError;
  // The last reply of the server: code, enhanced status code ("5.7.1") and text.
  int ReplyCode = 0;
  std::string EnhancedCode;
  std::string ReplyText;
};

TSmtpResult SendSmtp(const TSmtpServer &server, const TMailMessage &message);

} // namespace tl::mail
