/*
 * Serves canned answers to a test's client from a thread of its own. The constructor loads the
 * certificate if there is one, binds a loopback port and starts Serve, which accepts one client
 * after another and hands each to Answer; that reads the request head, looks the path up and sends
 * the parts, waiting in WaitForGate between them. The routes, the gate and request counts, the
 * stop flag and the current client's descriptor are shared with the test's threads under m_mutex.
 * The destructor has to end whichever wait the thread is in before it can join.
 */
#include "player/desktop/tests/TestWebServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string_view>

namespace {

// Tested before each read, so a request can pass it by almost one buffer: 16383 bytes held and
// 1024 more read make 17407.
constexpr size_t kMaxRequestBytes = 16 * 1024;
constexpr std::string_view kHeaderEnd = "\r\n\r\n";

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

}  // namespace

// One accepted client, over TLS when the server has a context.
struct TestWebServer::Connection {
  int fd = -1;
  SSL* ssl = nullptr;

  ~Connection() {
    if (ssl != nullptr) {
      SSL_shutdown(ssl);
      SSL_free(ssl);
    }
    if (fd >= 0) ::close(fd);
  }
  bool Send(std::string_view data) {
    while (!data.empty()) {
      const long n = ssl != nullptr ? SSL_write(ssl, data.data(), static_cast<int>(data.size()))
                                    : ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  long Receive(char* buffer, size_t size) {
    return ssl != nullptr ? SSL_read(ssl, buffer, static_cast<int>(size)) : ::recv(fd, buffer, size, 0);
  }
};

TestWebServer::TestWebServer(const Tls* tls) {
  // TLS writes to a client that has gone (one that refused the certificate)
  // must fail, not end the test program.
  ::signal(SIGPIPE, SIG_IGN);
  if (tls != nullptr) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    BIO* certBio = BIO_new_mem_buf(tls->certPem.data(), static_cast<int>(tls->certPem.size()));
    BIO* keyBio = BIO_new_mem_buf(tls->keyPem.data(), static_cast<int>(tls->keyPem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    const bool ok = cert != nullptr && key != nullptr && SSL_CTX_use_certificate(context, cert) == 1 &&
                    SSL_CTX_use_PrivateKey(context, key) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    if (!ok) {
      SSL_CTX_free(context);
      throw std::runtime_error("test server certificate");
    }
    m_context = context;
  }
  m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is left at zero, so the system picks a free one, and getsockname reads back which.
  if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(m_listen, SOMAXCONN) != 0 ||
      ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("test server socket");
  }
  m_port = ntohs(address.sin_port);
  m_wake = ::eventfd(0, EFD_CLOEXEC);
  // Started last, because Serve uses the sockets and the context without a lock.
  m_thread = std::thread([this] { Serve(); });
}

TestWebServer::~TestWebServer() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
    // A client blocked in a read or a gate wakes up and ends.
    if (m_client >= 0) ::shutdown(m_client, SHUT_RDWR);
  }
  m_changed.notify_all();
  const uint64_t one = 1;
  // Serve never reads this count back, so m_wake stays readable and ends the loop at its next poll
  // even if a client is being answered now.
  [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
  m_thread.join();
  ::close(m_wake);
  ::close(m_listen);
  SSL_CTX_free(static_cast<SSL_CTX*>(m_context));
}

void TestWebServer::Route(const std::string& path, WebRoute route) {
  std::lock_guard lock(m_mutex);
  m_routes[path] = std::move(route);
}

std::string TestWebServer::Url(const std::string& path) const {
  return std::string(m_context != nullptr ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
}

void TestWebServer::OpenGate() {
  {
    std::lock_guard lock(m_mutex);
    ++m_gates;
  }
  m_changed.notify_all();
}

int TestWebServer::Requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

bool TestWebServer::WaitForGate(int count) {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [&] { return m_stop || m_gates >= count; });
  return !m_stop;
}

void TestWebServer::Serve() {
  pollfd waits[] = {{m_listen, POLLIN, 0}, {m_wake, POLLIN, 0}};
  for (;;) {
    if (::poll(waits, 2, -1) < 0 || (waits[1].revents & POLLIN) != 0) return;
    Connection connection;
    connection.fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection.fd < 0) continue;
    {
      std::lock_guard lock(m_mutex);
      // The destructor may have looked for a client before m_client was set; without this test the
      // client just accepted could block the join.
      if (m_stop) return;
      m_client = connection.fd;
    }
    if (m_context != nullptr) {
      connection.ssl = SSL_new(static_cast<SSL_CTX*>(m_context));
      SSL_set_fd(connection.ssl, connection.fd);
      if (SSL_accept(connection.ssl) != 1) {
        // A client that refused the certificate ends here.
        ERR_clear_error();
        SSL_free(connection.ssl);
        // Cleared so that ~Connection sends no TLS shutdown after a failed handshake and frees
        // nothing twice.
        connection.ssl = nullptr;
      } else {
        Answer(connection);
      }
    } else {
      Answer(connection);
    }
    std::lock_guard lock(m_mutex);
    // Cleared before connection closes the descriptor at the end of the pass, so the destructor
    // can't shut down a number the system has given out again.
    m_client = -1;
  }
}

void TestWebServer::Answer(Connection& connection) {
  std::string request;
  char buffer[1024];
  while (request.find(kHeaderEnd) == std::string::npos && request.size() < kMaxRequestBytes) {
    const long n = connection.Receive(buffer, sizeof buffer);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  // "GET /path HTTP/1.1"
  const size_t pathStart = request.find(' ') + 1;
  const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
  WebRoute route;
  {
    std::lock_guard lock(m_mutex);
    ++m_requests;
    // Reset together with the request count: once a test sees Requests() rise, the gates it opens
    // count for this request.
    m_gates = 0;
    const auto found = m_routes.find(path);
    if (found == m_routes.end()) {
      route.status = 404;
    } else {
      // A copy, so the answer goes out without the lock and a later Route call leaves it alone.
      route = found->second;
    }
  }
  size_t bodyLength = 0;
  for (const std::string& chunk : route.chunks) bodyLength += chunk.size();
  std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) + "\r\n";
  if (!route.location.empty()) head += "Location: " + route.location + "\r\n";
  if (route.announceLength) {
    // An announced length larger than the body lets a client see a download cut short: 100
    // announced and 60 sent, then the close.
    const long long announced = route.announcedLength >= 0 ? route.announcedLength : static_cast<long long>(bodyLength);
    head += "Content-Length: " + std::to_string(announced) + "\r\n";
  }
  head += "Connection: close\r\n\r\n";
  if (!connection.Send(head)) return;
  for (size_t i = 0; i < route.chunks.size(); ++i) {
    // Part 0 goes at once, part 1 needs one opening since the request and part 2 needs two; false
    // means the server is stopping.
    if (i > 0 && !WaitForGate(static_cast<int>(i))) return;
    if (!connection.Send(route.chunks[i])) return;
  }
}
