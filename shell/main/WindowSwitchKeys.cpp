/*
 * Watches the key presses of the whole application and turns Ctrl+Tab into a change of the active
 * document window. The filter sits on the application object, so it sees a key before the focused
 * widget does; a key it acts on is consumed, and other events pass on.
 */
#include "shell/main/WindowSwitchKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QWidget>

CWindowSwitchKeys::CWindowSwitchKeys(QWidget& main, QMdiArea& area) : QObject(&main), m_main(main), m_area(area) {
  qApp->installEventFilter(this);
}

CWindowSwitchKeys::~CWindowSwitchKeys() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

bool CWindowSwitchKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  if (!(key->modifiers() & Qt::ControlModifier) || (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab))
    return false;
  // Keys of the main window only, not of a dialog over it.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != &m_main || m_area.subWindowList().isEmpty()) return false;
  // Qt usually reports Shift+Tab as Key_Backtab, but Tab with the Shift modifier counts too.
  if (key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier)) {
    m_area.activatePreviousSubWindow();
  } else {
    m_area.activateNextSubWindow();
  }
  return true;
}
