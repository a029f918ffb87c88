#include "shell/bands/ToolPicture.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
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

namespace {

// How strongly a disabled tool's drawing shows, and the sizes it is drawn at.
constexpr double kDisabledOpacity = 0.3;
constexpr int kPictureSizes[] = {16, 24, 32, 48};

// Qt's own disabled picture of a line drawing keeps its dark strokes, so a
// disabled tool would look like an enabled one: it is drawn faint instead.
// The drawing is rendered at each size, since an SVG icon keeps one added
// picture per mode only.
QIcon DrawingIcon(const QString& path) {
  const QIcon drawing(path);
  QIcon icon;
  for (int size : kPictureSizes) {
    const QPixmap normal = drawing.pixmap(size, size);
    QPixmap faint(normal.size());
    faint.fill(Qt::transparent);
    QPainter painter(&faint);
    painter.setOpacity(kDisabledOpacity);
    painter.drawPixmap(0, 0, normal);
    painter.end();
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(faint, QIcon::Disabled);
  }
  return icon;
}

}  // namespace

QIcon ToolPicture(std::string_view name, std::string_view family) {
  RegisterDrawings();
  if (!name.empty()) {
    const QString own = ToolPicturePath(name);
    if (QFile::exists(own)) {
      return DrawingIcon(own);
    }
  }
  if (!family.empty()) {
    const QString path = ToolPicturePath(family);
    if (QFile::exists(path)) {
      return DrawingIcon(path);
    }
  }
  return {};
}
