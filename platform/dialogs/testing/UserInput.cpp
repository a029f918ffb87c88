/*
 * Injects mouse and key events at Qt GUI's window-system entry instead of sending them to a
 * widget. Qt then chooses the receiver itself, by pointer position for clicks and by focus for
 * keys, so a test usually clicks a field before typing into it. Without a native window the input
 * is dropped silently.
 */
#include "platform/dialogs/testing/UserInput.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

// Qt GUI's entries for the window system's mouse and key events, exported
// for Qt's test library.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace orv {
namespace {

QWindow* WindowOf(QWidget& widget) {
  QWidget* top = widget.window();
  return top != nullptr ? top->windowHandle() : nullptr;
}

}  // namespace

void UserClick(QWidget& widget, const QPoint& at) {
  QWindow* window = WindowOf(widget);
  if (window == nullptr) return;
  // Clicks far apart in time: two make no double click.
  static int time = 0;
  // The clock is shared by the clicks of the whole process. With an interval of 400 ms the first
  // press is at 401 and the next at 802, one more than a double click allows.
  time += QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1;
  const QPointF local = widget.mapTo(widget.window(), QPointF(at));
  const QPointF global = widget.mapToGlobal(QPointF(at));
  // The state argument holds the buttons down after the event: left for the press, none for the
  // release.
  qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier,
                      time);
  qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier,
                      time + 1);
}

void UserClick(QLineEdit& edit, int position) {
  const int cursor = edit.cursorPosition();
  const auto at = [&edit](int place) {
    edit.setCursorPosition(place);
    return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  };
  // The cursor rectangles before and after the character mark its two sides; with centres at x 10
  // and 18 the click lands at 14. Measuring moves the cursor, hence the restore before the click.
  const QPoint middle = (at(position) + at(position + 1)) / 2;
  edit.setCursorPosition(cursor);
  UserClick(static_cast<QWidget&>(edit), middle);
}

void UserType(QWidget& widget, const QString& text) {
  QWindow* window = WindowOf(widget);
  if (window == nullptr) return;
  for (const QChar ch : text) {
    // Digits, letters and the separators have key codes equal to their
    // upper-case characters.
    const int key = ch.toUpper().unicode();
    // The key code is upper case while the text keeps its case: "a" goes in as key 0x41 with text
    // "a".
    qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, QString(ch), false, 1);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, QString(ch), false, 1);
  }
}

}  // namespace orv
