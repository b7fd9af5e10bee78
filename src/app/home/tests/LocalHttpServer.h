#pragma once
// A small HTTP server on 127.0.0.1 for the tests of what the side bar reads from outside: it
// answers each path with the body it was given (404 otherwise) and stops with the test.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace tl::test {

class TLocalHttpServer {
public:
  TLocalHttpServer() {
    FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(FSocket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(FSocket, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(FSocket, reinterpret_cast<sockaddr *>(&addr), &len);
    FPort = ntohs(addr.sin_port);
    ::listen(FSocket, 8);
    FThread = std::thread([this] { Serve(); });
  }
  ~TLocalHttpServer() {
    FStop = true;
    FThread.join();
    ::close(FSocket);
  }
  void Set(const std::string &path, const std::string &body, int status = 200) {
    std::lock_guard<std::mutex> g(FLock);
    FPages[path] = {status, body};
  }
  std::string Url(const std::string &path) const { return "http://127.0.0.1:" + std::to_string(FPort) + path; }
  int Requests() const { return FRequests; }

private:
  void Serve() {
    while (!FStop) {
      pollfd p{FSocket, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int client = ::accept(FSocket, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buf[2048];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      ++FRequests;
      const size_t sp = request.find(' '), sp2 = request.find(' ', sp + 1);
      const std::string path = sp == std::string::npos ? "" : request.substr(sp + 1, sp2 - sp - 1);
      std::pair<int, std::string> page{404, "not found"};
      {
        std::lock_guard<std::mutex> g(FLock);
        if (auto it = FPages.find(path); it != FPages.end()) page = it->second;
      }
      const std::string answer = "HTTP/1.1 " + std::to_string(page.first) + (page.first == 200 ? " OK" : " Error") +
                                 "\r\nContent-Length: " + std::to_string(page.second.size()) +
                                 "\r\nConnection: close\r\n\r\n" + page.second;
      ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }
  int FSocket = -1;
  int FPort = 0;
  std::atomic<bool> FStop{false};
  std::atomic<int> FRequests{0};
  std::mutex FLock;
  std::map<std::string, std::pair<int, std::string>> FPages;
  std::thread FThread;
};

} // namespace tl::test
