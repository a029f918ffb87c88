#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;

// Files handed to the running program by a second start: the running one
// listens on a local socket of the user's own, the second start sends its
// path there and ends. The socket lives in a folder only the user may enter
// ($XDG_RUNTIME_DIR/vessaro, else /tmp/vessaro-<uid>), and a peer of another
// user is refused. A path received is only data: it is handed on as the
// name of a document to open.
class CFileHandOver : public QObject {
  Q_OBJECT

 public:
  explicit CFileHandOver(QObject* parent = nullptr);
  ~CFileHandOver() override;

  // The socket's path; "" when its folder cannot be made private.
  static QString SocketPath();

  // Hands a path to the program running for this user; false when none
  // listens (or the path could not be delivered).
  static bool SendToRunning(const QString& path);

  // Starts listening, replacing a socket that nobody serves any more; false
  // when another program listens or the socket cannot be made.
  bool Listen();

 signals:
  // A path handed over by another start.
  void LinkExecute(const QString& command);

 private:
  void Accept();
  void Read(QLocalSocket* socket);

  std::unique_ptr<QLocalServer> m_server;
};
