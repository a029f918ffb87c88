#include "platform/os/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace orv {

std::string UserDocumentsFolder() {
  // Qt names the desktop's documents folder whether or not it was ever made.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
    return QDir::cleanPath(documents).toStdString();
  }
  return QDir::cleanPath(QDir::homePath()).toStdString();
}

}  // namespace orv
