#pragma once

#include <memory>

#include <QPoint>
#include <QPointer>

#include "platform/dialogs/dragdrop/DropTarget.h"
#include "platform/gl/GlWindow.h"
#include "platform/os/Clipboard.h"

class QMimeData;
class QWidget;

namespace orv {

// Drags data over this program's windows as the window system's drag loop
// does, without needing a screen: the window under the pointer gets the
// enter, the moves and then the drop or the leave, as Qt hands them to
// widgets. A window that does not accept the enter hears nothing more of the
// drag; a drop reaches a window only where its last move was accepted, and
// is a leave otherwise. Tests drive drop targets with it.
class DragSession {
 public:
  // The buttons and keys held (MK_ flags) for the whole drag.
  explicit DragSession(const COleDataSource& data, unsigned keyState = MK_LBUTTON);
  // A drag still over a window ends there as a cancel.
  ~DragSession();
  DragSession(const DragSession&) = delete;
  DragSession& operator=(const DragSession&) = delete;

  // Moves the pointer to (x, y) of `window`: a window left behind gets the
  // leave, a window reached the enter, then the move. The effect shown.
  DROPEFFECT MoveTo(QWidget& window, int x, int y);
  // Lets the button go where the pointer is; whether a window took the drop.
  bool Drop();
  // Escape: the window under the pointer gets the leave.
  void Cancel();

 private:
  void Leave();

  std::unique_ptr<QMimeData> m_data;
  Qt::MouseButtons m_buttons;
  Qt::KeyboardModifiers m_modifiers;
  QPointer<QWidget> m_window;
  bool m_entered = false;                      // the window accepted the enter
  Qt::DropAction m_action = Qt::IgnoreAction;  // of the last accepted move, else ignore
  QPoint m_point;
};

}  // namespace orv
