#pragma once
// A small SMTP server on 127.0.0.1 for tests: it takes every message it is given (or refuses
// the sender with a reply the test chooses) and keeps the envelope and the message as they
// arrived, dot-stuffing undone.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tl::test {

struct TArrivedMail {
  std::string MailFrom;
  std::vector<std::string> RcptTo;
  std::string Data;
  std::string AuthLine; // the AUTH command as it came, when the client logged on
};

class TLocalSmtpServer {
public:
  TLocalSmtpServer() {
    FListen = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(FListen, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::listen(FListen, 8);
    socklen_t len = sizeof a;
    ::getsockname(FListen, reinterpret_cast<sockaddr *>(&a), &len);
    FPort = ntohs(a.sin_port);
    FThread = std::thread([this] { Serve(); });
  }
  ~TLocalSmtpServer() {
    FStop = true;
    ::shutdown(FListen, SHUT_RDWR);
    ::close(FListen);
    FThread.join();
  }
  int Port() const { return FPort; }
  // The reply to MAIL FROM of the coming sessions; empty: "250 OK".
  void SetMailFromReply(const std::string &reply) {
    std::lock_guard<std::mutex> l(FLock);
    FMailFromReply = reply;
  }
  // Refuse the MAIL FROM of the n-th session (1-based) only.
  void RefuseSession(int n, const std::string &reply) {
    std::lock_guard<std::mutex> l(FLock);
    FRefuseSession = n;
    FRefuseReply = reply;
  }
  void OfferAuth(bool offer) { FOfferAuth = offer; }
  std::vector<TArrivedMail> Mails() {
    std::lock_guard<std::mutex> l(FLock);
    return FMails;
  }

private:
  void Serve() {
    while (!FStop) {
      int c = ::accept(FListen, nullptr, nullptr);
      if (c < 0)
        return;
      ++FSessions;
      Session(c);
      ::close(c);
    }
  }
  static void Send(int c, const std::string &s) { (void)!::send(c, s.data(), s.size(), MSG_NOSIGNAL); }
  bool ReadLine(int c, std::string &line) {
    line.clear();
    for (;;) {
      size_t nl = FBuffer.find("\r\n");
      if (nl != std::string::npos) {
        line = FBuffer.substr(0, nl);
        FBuffer.erase(0, nl + 2);
        return true;
      }
      char buf[4096];
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0)
        return false;
      FBuffer.append(buf, static_cast<size_t>(n));
    }
  }
  void Session(int c) {
    FBuffer.clear();
    TArrivedMail mail;
    Send(c, "220 localhost ESMTP test\r\n");
    std::string line;
    while (ReadLine(c, line)) {
      std::string verb = line.substr(0, 4);
      for (auto &ch : verb)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (verb == "EHLO" || verb == "HELO") {
        Send(c, FOfferAuth ? "250-localhost\r\n250-AUTH PLAIN LOGIN\r\n250 OK\r\n" : "250-localhost\r\n250 OK\r\n");
      } else if (verb == "AUTH") {
        mail.AuthLine = line;
        if (std::count(line.begin(), line.end(), ' ') < 2) {
          Send(c, "334 \r\n");
          std::string response;
          ReadLine(c, response);
          mail.AuthLine += " " + response;
        }
        Send(c, "235 2.7.0 Authentication successful\r\n");
      } else if (verb == "MAIL") {
        std::string reply;
        {
          std::lock_guard<std::mutex> l(FLock);
          reply = FRefuseSession == FSessions ? FRefuseReply : FMailFromReply;
        }
        if (!reply.empty()) {
          Send(c, reply + "\r\n");
          continue;
        }
        mail.MailFrom = line.substr(10);
        Send(c, "250 2.1.0 OK\r\n");
      } else if (verb == "RCPT") {
        mail.RcptTo.push_back(line.substr(8));
        Send(c, "250 2.1.5 OK\r\n");
      } else if (verb == "DATA") {
        Send(c, "354 End data with <CR><LF>.<CR><LF>\r\n");
        std::string data;
        while (ReadLine(c, line) && line != ".") {
          if (!line.empty() && line[0] == '.')
            line.erase(0, 1);
          data += line + "\r\n";
        }
        mail.Data = data;
        {
          std::lock_guard<std::mutex> l(FLock);
          FMails.push_back(mail);
        }
        mail = TArrivedMail{};
        Send(c, "250 2.0.0 Queued\r\n");
      } else if (verb == "QUIT") {
        Send(c, "221 2.0.0 Bye\r\n");
        return;
      } else if (verb == "RSET" || verb == "NOOP") {
        Send(c, "250 OK\r\n");
      } else {
        Send(c, "502 5.5.2 Command not implemented\r\n");
      }
    }
  }

  int FListen = -1;
  int FPort = 0;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FOfferAuth{false};
  std::atomic<int> FSessions{0};
  std::thread FThread;
  std::mutex FLock;
  std::string FMailFromReply;
  int FRefuseSession = 0;
  std::string FRefuseReply;
  std::string FBuffer;
  std::vector<TArrivedMail> FMails;
};

} // namespace tl::test
