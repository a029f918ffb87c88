/*
 * Plays a drag by sending Qt drag events straight to widgets. The constructor turns the source
 * into MIME data and the MK_ flags into Qt's, for the later events to reuse. MoveTo records the
 * window, its answer to the enter and the action of its last move; Drop and Leave pick the closing
 * event from that state.
 */
#include "platform/dialogs/dragdrop/DragSession.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include "platform/dialogs/dragdrop/DragData.h"

namespace orv {
namespace {

constexpr Qt::DropActions kOffered = Qt::CopyAction | Qt::MoveAction;

}  // namespace

DragSession::DragSession(const COleDataSource& data, unsigned keyState) : m_data(MimeDataOf(data)) {
  m_buttons.setFlag(Qt::LeftButton, (keyState & MK_LBUTTON) != 0);
  m_buttons.setFlag(Qt::RightButton, (keyState & MK_RBUTTON) != 0);
  m_buttons.setFlag(Qt::MiddleButton, (keyState & MK_MBUTTON) != 0);
  m_modifiers.setFlag(Qt::ShiftModifier, (keyState & MK_SHIFT) != 0);
  m_modifiers.setFlag(Qt::ControlModifier, (keyState & MK_CONTROL) != 0);
}

DragSession::~DragSession() { Cancel(); }

DROPEFFECT DragSession::MoveTo(QWidget& window, int x, int y) {
  m_point = QPoint(x, y);
  if (m_window != &window) {
    // Must run before m_window changes, since Leave sends its event to the old window.
    Leave();
    m_window = &window;
    QDragEnterEvent enter(m_point, kOffered, m_data.get(), m_buttons, m_modifiers);
    QApplication::sendEvent(&window, &enter);
    m_entered = enter.isAccepted();
  }
  // Reset first, so that a refused move leaves no earlier action for Drop to use.
  m_action = Qt::IgnoreAction;
  // m_window is a QPointer, so it is null here if handling the enter destroyed the window.
  if (!m_entered || !m_window) {
    return DROPEFFECT_NONE;
  }
  QDragMoveEvent move(m_point, kOffered, m_data.get(), m_buttons, m_modifiers);
  QApplication::sendEvent(&window, &move);
  if (move.isAccepted()) {
    m_action = move.dropAction();
  }
  return m_action == Qt::CopyAction ? DROPEFFECT_COPY
                                    : (m_action == Qt::MoveAction ? DROPEFFECT_MOVE : DROPEFFECT_NONE);
}

bool DragSession::Drop() {
  if (!m_window || !m_entered) {
    m_window = nullptr;
    return false;
  }
  if (m_action == Qt::IgnoreAction) {
    Leave();
    return false;
  }
  QDropEvent drop(m_point, kOffered, m_data.get(), m_buttons, m_modifiers);
  drop.setDropAction(m_action);
  QApplication::sendEvent(m_window, &drop);
  // Forgetting the window keeps the destructor from sending a leave after the drop.
  m_window = nullptr;
  m_entered = false;
  return drop.isAccepted();
}

void DragSession::Cancel() { Leave(); }

void DragSession::Leave() {
  if (m_window && m_entered) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(m_window, &leave);
  }
  m_window = nullptr;
  m_entered = false;
}

}  // namespace orv
