#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>

class QWidget;

// The kinds of document window and what makes them. A kind whose window is
// not built has no maker: its tools stay disabled and asking for it tells
// the user so.
enum class DocumentKind { model, lighting, viewer, partsEditor };

class CDocumentKinds {
 public:
  using Maker = std::function<std::unique_ptr<QWidget>()>;

  void Register(DocumentKind kind, Maker maker);
  bool Has(DocumentKind kind) const;
  // A new window of the kind; null when the kind has no maker.
  std::unique_ptr<QWidget> Make(DocumentKind kind) const;

 private:
  static constexpr std::size_t kKinds = 4;
  std::array<Maker, kKinds> m_makers;
};

// The user's name of a kind's window ("ﾓﾃﾞﾘﾝｸﾞ" ...).
QString KindName(DocumentKind kind);
// What the program says when a kind's window is not built; `path` names the
// file that was to be opened ("" for a new document).
QString KindMissingText(DocumentKind kind, const QString& path);
