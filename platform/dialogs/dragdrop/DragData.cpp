/*
 * Carries clipboard blocks into Qt's drag data and back, with the format's registered name as the
 * link between the two directions. Format numbers themselves do not travel: the name goes out
 * behind a fixed prefix and is looked up again on the way in.
 */
#include "platform/dialogs/dragdrop/DragData.h"

#include <QMimeData>

namespace orv {
namespace {

const QString kMimePrefix = QStringLiteral("application/x-vessaro-");

}  // namespace

QString MimeTypeOf(CLIPFORMAT format) {
  const std::string name = GetClipboardFormatName(format);
  return name.empty() ? QString() : kMimePrefix + QString::fromStdString(name);
}

std::unique_ptr<QMimeData> MimeDataOf(const COleDataSource& source) {
  auto data = std::make_unique<QMimeData>();
  for (const auto& [format, block] : source.GetAllData()) {
    const QString type = MimeTypeOf(format);
    if (type.isEmpty() || !block) {
      continue;
    }
    data->setData(type,
                  QByteArray(reinterpret_cast<const char*>(block->data()), static_cast<qsizetype>(block->size())));
  }
  return data;
}

COleDataSource DataSourceOf(const QMimeData& data) {
  COleDataSource source;
  for (const QString& type : data.formats()) {
    if (!type.startsWith(kMimePrefix)) {
      continue;
    }
    // Looks the name up without registering it, so a drag cannot add formats to this process; 0
    // marks an unknown name.
    const CLIPFORMAT format = FindClipboardFormat(type.mid(kMimePrefix.size()).toStdString());
    if (format == 0) {
      continue;
    }
    const QByteArray bytes = data.data(type);
    HGLOBAL block = GlobalAlloc(static_cast<size_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(block->data()));
    source.CacheGlobalData(format, std::move(block));
  }
  return source;
}

}  // namespace orv
