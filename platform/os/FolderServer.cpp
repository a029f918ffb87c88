#include "platform/os/FolderServer.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <system_error>

#include "platform/os/FolderRequest.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// A request head longer than this is refused: the browser's are a few hundred bytes.
constexpr qsizetype kMaxHeadBytes = 16 * 1024;
// Files go out in pieces of this size, each once the socket has sent the last.
constexpr qint64 kChunkBytes = 64 * 1024;
constexpr char kHeadEnd[] = "\r\n\r\n";
constexpr char kLoopbackUrl[] = "http://127.0.0.1:";

// One connection: its request head as it arrives, then the file it asked for.
struct Connection {
  QByteArray head;
  bool answered = false;
  std::unique_ptr<std::ifstream> file;
};

void SendNextChunk(QTcpSocket* socket, Connection& connection) {
  if (!connection.file || socket->bytesToWrite() >= kChunkBytes) return;
  QByteArray chunk(kChunkBytes, Qt::Uninitialized);
  connection.file->read(chunk.data(), kChunkBytes);
  if (connection.file->gcount() > 0) {
    socket->write(chunk.constData(), connection.file->gcount());
    return;
  }
  connection.file.reset();
  socket->disconnectFromHost();
}

void Answer(QTcpSocket* socket, Connection& connection, const fs::path& folder, int port) {
  connection.answered = true;
  const qsizetype end = connection.head.indexOf(kHeadEnd);
  FolderAnswer answer;
  answer.status = kHttpBadRequest;
  if (end >= 0) answer = AnswerFolderRequest(folder, port, connection.head.left(end).toStdString());
  std::uintmax_t length = 0;
  if (answer.status == kHttpOk) {
    auto file = std::make_unique<std::ifstream>(answer.file, std::ios::binary);
    std::error_code error;
    length = fs::file_size(answer.file, error);
    if (*file && !error) {
      if (answer.body) connection.file = std::move(file);
    } else {
      answer.status = kHttpNotFound;
    }
  }
  socket->write(QByteArray::fromStdString(ResponseHead(answer, length)));
  if (connection.file) {
    SendNextChunk(socket, connection);
  } else {
    socket->disconnectFromHost();
  }
}

void Serve(QTcpSocket* socket, const fs::path& folder, int port) {
  auto connection = std::make_shared<Connection>();
  QObject::connect(socket, &QTcpSocket::readyRead, socket, [=] {
    if (connection->answered) {
      socket->readAll();
      return;
    }
    connection->head += socket->readAll();
    if (connection->head.contains(kHeadEnd) || connection->head.size() > kMaxHeadBytes) {
      Answer(socket, *connection, folder, port);
    }
  });
  QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [=] { SendNextChunk(socket, *connection); });
  QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

// The name's bytes with all but the unreserved characters of a URL escaped.
std::string PercentEncoded(const std::string& name) {
  std::string encoded;
  for (const unsigned char c : name) {
    const bool unreserved = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      encoded += static_cast<char>(c);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      encoded += escape;
    }
  }
  return encoded;
}

// The server of each folder served so far; the application owns them.
std::map<fs::path, QPointer<QTcpServer>>& Servers() {
  static std::map<fs::path, QPointer<QTcpServer>> servers;
  return servers;
}

QTcpServer* ServerOf(const fs::path& folder) {
  QPointer<QTcpServer>& server = Servers()[folder];
  if (server) return server;
  auto* created = new QTcpServer(QCoreApplication::instance());
  // Any free port of the loopback address: nothing outside this machine reaches it.
  if (!created->listen(QHostAddress::LocalHost, 0)) {
    delete created;
    return nullptr;
  }
  const int port = created->serverPort();
  QObject::connect(created, &QTcpServer::newConnection, created, [created, folder, port] {
    while (QTcpSocket* socket = created->nextPendingConnection()) Serve(socket, folder, port);
  });
  server = created;
  return created;
}

}  // namespace

std::string FolderServerUrl(const std::string& file) {
  if (QCoreApplication::instance() == nullptr) return {};
  std::error_code error;
  const fs::path path = fs::absolute(file, error);
  if (error) return {};
  const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
  if (error) return {};
  QTcpServer* server = ServerOf(folder);
  if (server == nullptr) return {};
  return kLoopbackUrl + std::to_string(server->serverPort()) + "/" + PercentEncoded(path.filename().string());
}

}  // namespace orv
