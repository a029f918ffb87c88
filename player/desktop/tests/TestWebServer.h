#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What the test server answers for one path.
struct WebRoute {
  int status = 200;
  std::string location;             // sent for a redirect
  std::vector<std::string> chunks;  // the body, sent part by part
  bool announceLength = true;       // Content-Length, else the body ends at close
  long long announcedLength = -1;   // announced in place of the body's length

  static WebRoute Body(std::vector<std::string> chunks) {
    WebRoute route;
    route.chunks = std::move(chunks);
    return route;
  }
  static WebRoute Redirect(std::string location) {
    WebRoute route;
    route.status = 302;
    route.location = std::move(location);
    return route;
  }
  WebRoute Announcing(long long length) && {
    announcedLength = length;
    return std::move(*this);
  }
  WebRoute Unannounced() && {
    announceLength = false;
    return std::move(*this);
  }
};

// An HTTP (or, given a certificate, HTTPS) server of the test's own on
// 127.0.0.1, one connection at a time. Before each part of a body but the
// first it waits until the test opens the gate once more (counted from
// each request), so that a client
// sees a slow download without any clock involved.
class TestWebServer {
 public:
  struct Tls {
    std::string certPem;
    std::string keyPem;
  };

  explicit TestWebServer(const Tls* tls = nullptr);
  ~TestWebServer();
  TestWebServer(const TestWebServer&) = delete;
  TestWebServer& operator=(const TestWebServer&) = delete;

  void Route(const std::string& path, WebRoute route);
  std::string Url(const std::string& path) const;
  void OpenGate();
  int Requests() const;

 private:
  struct Connection;

  void Serve();
  void Answer(Connection& connection);
  bool WaitForGate(int count);

  void* m_context = nullptr;  // the TLS context, null for plain HTTP
  int m_listen = -1;
  int m_wake = -1;
  int m_port = 0;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::map<std::string, WebRoute> m_routes;
  int m_gates = 0;
  int m_requests = 0;
  bool m_stop = false;
  int m_client = -1;
  std::thread m_thread;
};
