#include "shell/panes/PaneKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>
#include <utility>

#include "shell/bands/ToolKeys.h"

namespace {

class KeyFilter : public QObject {
 public:
  KeyFilter(QObject* parent, KeyForward forward) : QObject(parent), m_forward(std::move(forward)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    // A key the child left goes on to the pane as the same event: it was
    // offered once already. A later press has its own time stamp.
    static std::pair<const QEvent*, quint64> offered;
    const std::pair<const QEvent*, quint64> self(event, press->timestamp());
    if (self == offered) return false;
    offered = self;
    int key = ToolKeyCode(press->key());
    int shift = ToolShiftState(press->modifiers());
    if (key == 0) return false;
    m_forward(key, shift);
    return key == 0;
  }

 private:
  KeyForward m_forward;
};

}  // namespace

void ForwardPaneKeys(QWidget& widget, KeyForward forward) {
  widget.installEventFilter(new KeyFilter(&widget, std::move(forward)));
}
