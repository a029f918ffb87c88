/*
 * Connects a widget's Qt drag events to the virtual notifications of a drop target. Register
 * creates an event filter that turns on drops for the window; the filter converts the MIME data at
 * the enter, passes it to the notifications and writes their answers back into the Qt event.
 * Revoke destroys the filter, which undoes the registration. The base notifications refuse
 * whatever comes, so a derived class has to override them to take a drop.
 */
#include "platform/dialogs/dragdrop/DropTarget.h"

#include <QDropEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/dialogs/dragdrop/DragData.h"
#include "platform/gl/GlWindow.h"

namespace {

// Builds the flags bit by bit, so held buttons and keys combine: the left button with Control
// gives 9.
unsigned KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  unsigned state = 0;
  state |= buttons.testFlag(Qt::LeftButton) ? orv::MK_LBUTTON : 0u;
  state |= buttons.testFlag(Qt::RightButton) ? orv::MK_RBUTTON : 0u;
  state |= buttons.testFlag(Qt::MiddleButton) ? orv::MK_MBUTTON : 0u;
  state |= modifiers.testFlag(Qt::ShiftModifier) ? orv::MK_SHIFT : 0u;
  state |= modifiers.testFlag(Qt::ControlModifier) ? orv::MK_CONTROL : 0u;
  return state;
}

// Copy is tested first and wins when both bits are set: an effect of 3 becomes CopyAction.
Qt::DropAction ActionOf(DROPEFFECT effect) {
  if (effect & DROPEFFECT_COPY) return Qt::CopyAction;
  if (effect & DROPEFFECT_MOVE) return Qt::MoveAction;
  return Qt::IgnoreAction;
}

DROPEFFECT EffectOf(Qt::DropAction action) {
  switch (action) {
    case Qt::CopyAction:
      return DROPEFFECT_COPY;
    case Qt::MoveAction:
      return DROPEFFECT_MOVE;
    // Actions without an effect of their own, such as LinkAction, count as none.
    default:
      return DROPEFFECT_NONE;
  }
}

CPoint PointOf(const QDropEvent& event) {
  // Qt gives a fractional position; toPoint rounds it to the nearest pixel, so 10.6 becomes 11.
  const QPoint at = event.position().toPoint();
  return {at.x(), at.y()};
}

}  // namespace

// Turns the window's drag events into the target's notifications. The data
// of a drag is converted once, when it enters, and kept until it ends.
class COleDropTarget::Filter : public QObject {
 public:
  Filter(COleDropTarget& target, QWidget& window) : m_target(target), m_window(&window) {
    // Never attached to nothing: a data object without a source reads the clipboard.
    m_data.Attach(&m_source);
    window.setAcceptDrops(true);
    window.installEventFilter(this);
  }
  ~Filter() override {
    // The window may be destroyed before the target; the QPointer is then null and there is
    // nothing to undo.
    if (m_window) {
      m_window->removeEventFilter(this);
      m_window->setAcceptDrops(false);
    }
  }
  Filter(const Filter&) = delete;
  Filter& operator=(const Filter&) = delete;

  QWidget* Window() const { return m_window; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != m_window) {
      return false;
    }
    switch (event->type()) {
      case QEvent::DragEnter: {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        // Assigned in place, so the address attached to m_data in the constructor still holds. It
        // has to come before OnDragEnter, which may already read the data.
        m_source = orv::DataSourceOf(*enter->mimeData());
        const DROPEFFECT effect = m_target.OnDragEnter(m_window, &m_data, Keys(*enter), PointOf(*enter));
        // The window stays the drag's target whatever it answered, so that
        // it hears the moves and the end of the drag.
        enter->setDropAction(ActionOf(effect));
        enter->accept();
        return true;
      }
      case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        Answer(*move, m_target.OnDragOver(m_window, &m_data, Keys(*move), PointOf(*move)));
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // OnDrop gets the action the event carries, which the sender took from the last accepted
        // move, not a fresh answer from OnDragOver.
        const DROPEFFECT effect = EffectOf(drop->dropAction());
        const bool taken = m_target.OnDrop(m_window, &m_data, effect, PointOf(*drop));
        Answer(*drop, taken ? effect : DROPEFFECT_NONE);
        // The data is emptied after OnDrop has returned, because the handler reads it through
        // m_data.
        End();
        return true;
      }
      case QEvent::DragLeave:
        m_target.OnDragLeave(m_window);
        End();
        return true;
      default:
        return false;
    }
  }

 private:
  static unsigned Keys(const QDropEvent& event) { return KeyState(event.buttons(), event.modifiers()); }

  static void Answer(QDropEvent& event, DROPEFFECT effect) {
    if (effect == DROPEFFECT_NONE) {
      event.ignore();
      return;
    }
    event.setDropAction(ActionOf(effect));
    event.accept();
  }

  void End() { m_source = COleDataSource(); }

  COleDropTarget& m_target;
  QPointer<QWidget> m_window;
  COleDataSource m_source;
  // Reads from m_source, and is declared after it so that it is destroyed first.
  COleDataObject m_data;
};

COleDropTarget::COleDropTarget() = default;

COleDropTarget::~COleDropTarget() { Revoke(); }

bool COleDropTarget::Register(QWidget* window) {
  // The filter outlives a destroyed window, so even then Revoke must come before the target can
  // register again.
  if (!window || m_filter) {
    return false;
  }
  m_filter = std::make_unique<Filter>(*this, *window);
  return true;
}

void COleDropTarget::Revoke() { m_filter.reset(); }

QWidget* COleDropTarget::GetWindow() const { return m_filter ? m_filter->Window() : nullptr; }

DROPEFFECT COleDropTarget::OnDragEnter(QWidget* /*window*/, COleDataObject* /*data*/, unsigned /*keyState*/,
                                       CPoint /*point*/) {
  return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(QWidget* /*window*/, COleDataObject* /*data*/, unsigned /*keyState*/,
                                      CPoint /*point*/) {
  return DROPEFFECT_NONE;
}

bool COleDropTarget::OnDrop(QWidget* /*window*/, COleDataObject* /*data*/, DROPEFFECT /*effect*/, CPoint /*point*/) {
  return false;
}

void COleDropTarget::OnDragLeave(QWidget* /*window*/) {}
