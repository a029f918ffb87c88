#include "shell/bands/ToolPicture.h"

#include <QFile>
#include <QString>

// The drawings are a resource of this static library, registered by hand
// (Q_INIT_RESOURCE declares its function, which must not be in a namespace).
static void RegisterDrawings() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(icons);
    return true;
  }();
  (void)registered;
}

QString ToolPicturePath(std::string_view drawing) {
  return QStringLiteral(":/icons/") + QString::fromUtf8(drawing.data(), static_cast<qsizetype>(drawing.size())) +
         QStringLiteral(".svg");
}

QIcon ToolPicture(std::string_view name, std::string_view family) {
  RegisterDrawings();
  if (!name.empty()) {
    const QString own = ToolPicturePath(name);
    if (QFile::exists(own)) {
      return QIcon(own);
    }
  }
  if (!family.empty()) {
    const QString path = ToolPicturePath(family);
    if (QFile::exists(path)) {
      return QIcon(path);
    }
  }
  return {};
}
