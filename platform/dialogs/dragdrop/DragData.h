#pragma once

#include <memory>

#include <QString>

#include "platform/os/Clipboard.h"

class QMimeData;

// The data of drag and drop between windows: each block of a registered
// clipboard format travels as a MIME type of its own.
namespace orv {

// "application/x-vessaro-" and the format's name; empty for a format that
// is not registered.
QString MimeTypeOf(CLIPFORMAT format);
// The drag data of a data source: one entry per block of a registered format.
std::unique_ptr<QMimeData> MimeDataOf(const COleDataSource& source);
// The blocks that a drag carries in registered formats; types of other
// programs and names this process never registered are left out.
COleDataSource DataSourceOf(const QMimeData& data);

}  // namespace orv
