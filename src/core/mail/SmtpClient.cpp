#include "core/mail/SmtpClient.h"

#include <curl/curl.h>

#include <cctype>
#include <cstring>
#include <mutex>

namespace tl::mail {

namespace {

struct TUpload {
  const std::string *Data;
  size_t Offset = 0;
};

size_t ReadMessage(char *buffer, size_t size, size_t count, void *userData) {
  auto *u = static_cast<TUpload *>(userData);
  size_t room = size * count;
  size_t left = u->Data->size() - u->Offset;
  size_t n = left < room ? left : room;
  std::memcpy(buffer, u->Data->data() + u->Offset, n);
  u->Offset += n;
  return n;
}

// Only the server's replies are looked at; what the program sends (the log-on among it) is not
// kept anywhere.
int WatchReplies(CURL *, curl_infotype type, char *data, size_t size, void *userData) {
  if (type != CURLINFO_HEADER_IN)
    return 0;
  // The first refusal is what the user must hear; the goodbye after it is not.
  auto *last = static_cast<std::string *>(userData);
  if (last->size() >= 3 && ((*last)[0] == '4' || (*last)[0] == '5'))
    return 0;
  std::string text(data, size);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
      line.pop_back();
    // "250-..." continues a reply, "250 ..." (or a bare code) ends it
    if (line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) && (line.size() == 3 || line[3] == ' '))
      *last = line;
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return 0;
}

void ParseReply(const std::string &line, TSmtpResult &r) {
  if (line.size() < 3)
    return;
  r.ReplyCode = std::atoi(line.substr(0, 3).c_str());
  std::string rest = line.size() > 4 ? line.substr(4) : "";
  // an enhanced status code looks like "5.7.1"
  size_t sp = rest.find(' ');
  std::string first = rest.substr(0, sp);
  bool enhanced = first.size() >= 5 && std::isdigit(static_cast<unsigned char>(first[0])) && first[1] == '.' &&
                  first.find_first_not_of("0123456789.") == std::string::npos;
  if (enhanced) {
    r.EnhancedCode = first;
    r.ReplyText = sp == std::string::npos ? "" : rest.substr(sp + 1);
  } else {
    r.ReplyText = rest;
  }
}

std::string AngleAddress(const std::string &a) { return "<" + a + ">"; }

} // namespace

TSmtpResult SendSmtp(const TSmtpServer &server, const TMailMessage &message) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  // A value that would add header lines or receivers is refused before anything is sent.
  message.Validate();
  TSmtpResult result;
  CURL *curl = curl_easy_init();
  if (!curl) {
    result.TransportError = "Unknown Error";
    return result;
  }
  const bool implicitTls = server.UseTLS && server.Port == 465;
  const std::string url =
      std::string(implicitTls ? "smtps://" : "smtp://") + server.Host + ":" + std::to_string(server.Port);
  const std::string data = message.Compose();
  TUpload upload{&data};
  std::string lastReply;

  curl_slist *recipients = nullptr;
  for (const auto &r : message.Recipients())
    recipients = curl_slist_append(recipients, AngleAddress(r).c_str());

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, server.TimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, server.TimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, AngleAddress(message.From.Address).c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadMessage);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(data.size()));
  curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, WatchReplies);
  curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &lastReply);
  if (server.UseTLS) {
    if (!implicitTls)
      curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    long version = server.TLSVersion == "1.2"   ? CURL_SSLVERSION_TLSv1_2
                   : server.TLSVersion == "1.1" ? CURL_SSLVERSION_TLSv1_1
                                                : CURL_SSLVERSION_TLSv1_0;
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, version);
    if (!server.VerifyPeer) {
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    }
  }
  if (server.Authenticate) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, server.Account.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, server.Password.c_str());
  }

  CURLcode rc = recipients ? curl_easy_perform(curl) : CURLE_SEND_ERROR;
  long code = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  if (rc == CURLE_OK) {
    result.Ok = true;
    ParseReply(lastReply, result);
  } else if (!recipients) {
    result.TransportError = "Er is geen ontvanger opgegeven.";
  } else if (code >= 400 && !lastReply.empty()) {
    ParseReply(lastReply, result);
  } else {
    result.TransportError = curl_easy_strerror(rc);
  }
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  return result;
}

} // namespace tl::mail
