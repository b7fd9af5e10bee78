#pragma once
// A small HTTP server on 127.0.0.1 for the tests of the web-service clients: it answers each
// request through a handler and records what it received. Nothing leaves the machine.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tl::test {

struct HttpRequest {
  std::string Method, Path, Headers, Body;
  std::string Header(const std::string &name) const {
    std::string lower = Headers;
    for (auto &c : lower) c = static_cast<char>(tolower(c));
    std::string key = "\n";
    for (char c : name) key += static_cast<char>(tolower(c));
    key += ":";
    size_t p = lower.find(key);
    if (p == std::string::npos) return "";
    size_t start = p + key.size();
    size_t end = Headers.find('\r', start);
    std::string v = Headers.substr(start, end - start);
    size_t f = v.find_first_not_of(' ');
    return f == std::string::npos ? "" : v.substr(f);
  }
};

struct HttpResponse {
  int Status = 200;
  std::string Body;
  std::string ContentType = "text/xml; charset=utf-8";
};

class LocalHttpServer {
public:
  using Handler = std::function<HttpResponse(const HttpRequest &)>;

  explicit LocalHttpServer(Handler handler) : FHandler(std::move(handler)) {
    FSocket = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(FSocket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(FSocket, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(FSocket, reinterpret_cast<sockaddr *>(&addr), &len);
    FPort = ntohs(addr.sin_port);
    listen(FSocket, 8);
    FThread = std::thread([this] { Run(); });
  }

  ~LocalHttpServer() {
    FStop = true;
    FThread.join();
    close(FSocket);
  }

  int Port() const { return FPort; }
  std::string Url(const std::string &path) const { return "http://127.0.0.1:" + std::to_string(FPort) + path; }
  std::vector<HttpRequest> Requests() {
    std::lock_guard<std::mutex> lock(FMutex);
    return FRequests;
  }

private:
  void Run() {
    while (!FStop) {
      pollfd p{FSocket, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int client = accept(FSocket, nullptr, nullptr);
      if (client < 0) continue;
      Serve(client);
      close(client);
    }
  }

  void Serve(int client) {
    std::string data;
    char buf[4096];
    size_t headerEnd = std::string::npos;
    while (headerEnd == std::string::npos) {
      ssize_t n = recv(client, buf, sizeof buf, 0);
      if (n <= 0) return;
      data.append(buf, n);
      headerEnd = data.find("\r\n\r\n");
    }
    HttpRequest req;
    std::string head = data.substr(0, headerEnd);
    size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
    req.Method = head.substr(0, sp1);
    req.Path = head.substr(sp1 + 1, sp2 - sp1 - 1);
    req.Headers = head.substr(head.find("\r\n"));
    size_t length = 0;
    std::string cl = req.Header("Content-Length");
    if (!cl.empty()) length = std::stoul(cl);
    req.Body = data.substr(headerEnd + 4);
    while (req.Body.size() < length) {
      ssize_t n = recv(client, buf, sizeof buf, 0);
      if (n <= 0) break;
      req.Body.append(buf, n);
    }
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FRequests.push_back(req);
    }
    HttpResponse resp = FHandler(req);
    std::string out = "HTTP/1.1 " + std::to_string(resp.Status) + " X\r\nContent-Type: " + resp.ContentType +
                      "\r\nContent-Length: " + std::to_string(resp.Body.size()) + "\r\nConnection: close\r\n\r\n" +
                      resp.Body;
    send(client, out.data(), out.size(), MSG_NOSIGNAL);
  }

  Handler FHandler;
  int FSocket = -1;
  int FPort = 0;
  std::atomic<bool> FStop{false};
  std::thread FThread;
  std::mutex FMutex;
  std::vector<HttpRequest> FRequests;
};

} // namespace tl::test
