#include "shell/app/FileHandOver.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>

namespace {

constexpr char kSocketName[] = "handover";
constexpr mode_t kPrivateFolder = 0700;
// How long a second start tries to reach the running program.
constexpr int kSendTimeoutMs = 3000;
// A handed-over path is a file name, not a document.
constexpr qint64 kLongestMessage = 64 * 1024;

// The folder, made when missing; false unless it is a folder of this user
// that no one else may enter.
bool PrivateFolder(const QByteArray& folder) {
  if (::mkdir(folder.constData(), kPrivateFolder) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return false;
  return (info.st_mode & 077) == 0 || ::chmod(folder.constData(), kPrivateFolder) == 0;
}

// True when the peer of a connected socket runs as this user.
bool SameUser(const QLocalSocket& socket) {
  struct ucred peer {};
  socklen_t size = sizeof peer;
  const auto fd = static_cast<int>(socket.socketDescriptor());
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

}  // namespace

CFileHandOver::CFileHandOver(QObject* parent) : QObject(parent) {}

CFileHandOver::~CFileHandOver() = default;

QString CFileHandOver::SocketPath() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  QByteArray folder = runtime + "/vessaro";
  // The socket's path must fit its address: a runtime folder too deep for it
  // counts as none.
  const auto longest = static_cast<qsizetype>(sizeof(sockaddr_un::sun_path) - sizeof kSocketName - 1);
  if (!runtime.startsWith('/') || folder.size() > longest) {
    folder = QDir::tempPath().toLocal8Bit() + "/vessaro-" + QByteArray::number(::getuid());
  }
  if (!PrivateFolder(folder)) return {};
  return QString::fromLocal8Bit(folder) + '/' + kSocketName;
}

bool CFileHandOver::SendToRunning(const QString& path) {
  const QString name = SocketPath();
  if (name.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(kSendTimeoutMs)) return false;
  QDataStream out(&socket);
  out << path;
  // Once written, the path waits in the socket for the running program.
  const bool written = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(kSendTimeoutMs);
  socket.disconnectFromServer();
  return written;
}

bool CFileHandOver::Listen() {
  const QString name = SocketPath();
  if (name.isEmpty()) return false;
  {
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(kSendTimeoutMs)) return false;
  }
  QLocalServer::removeServer(name);
  m_server = std::make_unique<QLocalServer>();
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(name)) {
    m_server.reset();
    return false;
  }
  connect(m_server.get(), &QLocalServer::newConnection, this, &CFileHandOver::Accept);
  return true;
}

void CFileHandOver::Accept() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    if (!SameUser(*socket)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    Read(socket);
  }
}

void CFileHandOver::Read(QLocalSocket* socket) {
  if (socket->bytesAvailable() > kLongestMessage) {
    socket->abort();
    return;
  }
  QDataStream in(socket);
  in.startTransaction();
  QString path;
  in >> path;
  if (!in.commitTransaction()) return;
  socket->disconnectFromServer();
  emit LinkExecute(path);
}
