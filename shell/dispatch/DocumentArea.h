#pragma once

#include <memory>

class QObject;
class QWidget;

// How the document windows are laid out by the window menu.
enum class Arrangement { tileHorizontally, tileVertically, cascade, arrangeIcons };

// The frame's area of document windows, as the dispatcher uses it.
class CDocumentArea {
 public:
  virtual ~CDocumentArea() = default;

  // The active document window; null when none.
  virtual QObject* Active() const = 0;
  // Shows a new document window in the area, which owns it from now on.
  virtual QWidget& Add(std::unique_ptr<QWidget> window) = 0;
  // Closes a window of the area and destroys it.
  virtual void Unload(QWidget& window) = 0;
  // Makes a window that has its document the active one, in front of the others.
  virtual void Front(QWidget& window) = 0;
  virtual void Arrange(Arrangement arrangement) = 0;
};
