/*
 * Builds a Qt menu from a list of items, blocks until it closes and returns the chosen id, carried
 * as the action's data; an installed responder is asked first, and then no menu is opened.
 */
#include "platform/dialogs/controls/PopupMenu.h"

#include <QAction>
#include <QMenu>
#include <utility>

namespace orv {
namespace {

PopupMenuResponder& Responder() {
  static PopupMenuResponder responder;
  return responder;
}

}  // namespace

PopupMenuResponder SetPopupMenuResponder(PopupMenuResponder responder) {
  return std::exchange(Responder(), std::move(responder));
}

unsigned TrackPopupMenu(const std::vector<MenuItem>& items, int screenX, int screenY) {
  // Works on a copy, so a responder may install another one while it runs.
  if (const PopupMenuResponder responder = Responder()) {
    return responder(items);
  }
  QMenu menu;
  for (const MenuItem& item : items) {
    if (item.id == 0) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(QString::fromStdString(item.text));
    action->setEnabled(item.enabled);
    action->setData(item.id);
  }
  const QAction* chosen = menu.exec(QPoint(screenX, screenY));
  return chosen != nullptr ? chosen->data().toUInt() : 0;
}

}  // namespace orv
