/*
 * Runs the folder server and a plain socket client on one thread and checks the raw text of the
 * answers. Get builds a well-formed request with the server's own host and port, while Fetch sends
 * a head exactly as given, which lets the test send wrong ones too. Because both ends share the
 * event loop, Fetch has to keep it running until the server closes the connection or the deadline
 * passes. The application object must exist before a server is asked for.
 */
#include "platform/os/FolderServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QUrl>
#include <fstream>
#include <string>

#include "testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAnswerMs = 30000;

// The whole answer of the server at `url` to a request head for its path.
std::string Fetch(const QUrl& url, const std::string& head) {
  QTcpSocket socket;
  QByteArray answer;
  QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
  socket.connectToHost(url.host(), url.port());
  // connectToHost only starts the connection and the signal comes from the event loop below, so
  // attaching this handler afterwards is not too late.
  QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(QByteArray::fromStdString(head)); });
  const QDeadlineTimer deadline(kAnswerMs);
  // The server answers on this thread's event loop: the loop runs until it hangs up.
  while (socket.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return answer.toStdString();
}

std::string Get(const QUrl& url, const std::string& path) {
  const std::string host = "127.0.0.1:" + std::to_string(url.port());
  return Fetch(url, "GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
}

TEST(FolderServerTest, ABrowserGetsTheFilesOfThePagesFolderAndNothingElse) {
  EXPECT_EQ(orv::FolderServerUrl("/tmp/room.htm"), "") << "no server without an application object";
  int argc = 1;
  char name[] = "folder_server_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);

  TempFolder folder;
  const fs::path site = folder.Path() / "site";
  fs::create_directories(site);
  fs::create_directories(folder.Path() / "other");
  std::ofstream(folder.Path() / "other" / "secret.txt") << "secret";
  // A file larger than one piece of the sending, with every byte value.
  std::string viewer;
  // 7 shares no factor with 256, so every run of 256 bytes holds each byte value once.
  for (int i = 0; i < 300000; ++i) viewer += static_cast<char>(i * 7 % 256);
  std::ofstream(site / "部屋.kvv", std::ios::binary) << viewer;
  std::ofstream(site / "部屋.htm") << "<html></html>";

  const QUrl page(QString::fromStdString(orv::FolderServerUrl((site / "部屋.htm").string())));
  ASSERT_TRUE(page.isValid());
  EXPECT_EQ(page.scheme(), "http");
  EXPECT_EQ(page.host(), "127.0.0.1");
  EXPECT_EQ(page.path(), "/部屋.htm");
  // No other.kvv exists in the folder: the port follows from the folder alone, not from the file.
  EXPECT_EQ(QUrl(QString::fromStdString(orv::FolderServerUrl((site / "other.kvv").string()))).port(), page.port())
      << "one server for one folder";
  const QUrl other(QString::fromStdString(orv::FolderServerUrl((folder.Path() / "other" / "secret.txt").string())));
  EXPECT_NE(other.port(), page.port()) << "another folder has a server of its own";

  const std::string answer = Get(page, "/%E9%83%A8%E5%B1%8B.kvv");
  EXPECT_EQ(answer.substr(0, answer.find("\r\n\r\n") + 4),
            "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: 300000\r\n"
            "Cache-Control: no-cache\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(answer.substr(answer.find("\r\n\r\n") + 4) == viewer) << "the file's bytes";
  EXPECT_TRUE(Get(page, "/../other/secret.txt").starts_with("HTTP/1.1 404 ")) << "the page's folder only";
  // The same climb with dots and slashes percent-encoded, so the folder check has to hold after
  // decoding.
  EXPECT_TRUE(Get(page, "/%2E%2E%2Fother%2Fsecret.txt").starts_with("HTTP/1.1 404 "));
  // The file exists, so it is the foreign Host header that earns the 403.
  EXPECT_TRUE(Fetch(page, "GET /%E9%83%A8%E5%B1%8B.htm HTTP/1.1\r\nHost: rebound.example\r\n\r\n")
                  .starts_with("HTTP/1.1 403 "));
  // 16385 bytes without the blank line that would end a head.
  EXPECT_TRUE(Fetch(page, std::string(16 * 1024 + 1, 'x')).starts_with("HTTP/1.1 400 ")) << "a head that never ends";
}

}  // namespace
