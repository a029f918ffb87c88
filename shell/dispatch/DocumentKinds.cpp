/*
 * Holds one window maker per document kind in an array indexed by the enumerator's value, and
 * supplies the user texts that name a kind or report its window as missing.
 */
#include "shell/dispatch/DocumentKinds.h"

#include <QWidget>

namespace {

// Enumerators count from 0, so partsEditor is slot 3; a fifth kind also needs kKinds raised.
std::size_t Index(DocumentKind kind) { return static_cast<std::size_t>(kind); }

}  // namespace

void CDocumentKinds::Register(DocumentKind kind, Maker maker) { m_makers[Index(kind)] = std::move(maker); }

bool CDocumentKinds::Has(DocumentKind kind) const { return static_cast<bool>(m_makers[Index(kind)]); }

// Calling an empty std::function throws, hence the check first.
std::unique_ptr<QWidget> CDocumentKinds::Make(DocumentKind kind) const {
  return Has(kind) ? m_makers[Index(kind)]() : nullptr;
}

QString KindName(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::model:
      return QString::fromUtf8("ﾓﾃﾞﾘﾝｸﾞ");
    case DocumentKind::lighting:
      return QString::fromUtf8("照明計算");
    case DocumentKind::viewer:
      return QString::fromUtf8("ﾋﾞｭｰｱｰ");
    case DocumentKind::partsEditor:
      return QString::fromUtf8("部品編集");
  }
  return {};
}

QString KindMissingText(DocumentKind kind, const QString& path) {
  const QString missing = KindName(kind) + QString::fromUtf8("のｳｨﾝﾄﾞｳはまだ用意されていません。");
  return path.isEmpty() ? missing : path + QString::fromUtf8(" は開けません。\n") + missing;
}
