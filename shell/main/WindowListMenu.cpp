#include "shell/main/WindowListMenu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace {

// The entries the list adds to the menu carry this property, so that the
// next opening finds and replaces them and leaves the menu's own entries be.
constexpr char kListEntry[] = "windowListEntry";
// Entries 1 to 9 take their number as access key.
constexpr int kLastAccessKey = 9;

// "&1 name": the number, then the window's caption with its own ampersands doubled.
QString EntryText(int number, const QString& caption) {
  const QString shown = QString(caption).replace('&', "&&");
  return (number <= kLastAccessKey ? QString("&%1 ") : QString("%1 ")).arg(number) + shown;
}

}  // namespace

CWindowListMenu::CWindowListMenu(QMenu& menu, QMdiArea& area) : QObject(&menu), m_menu(menu), m_area(area) {
  connect(&menu, &QMenu::aboutToShow, this, &CWindowListMenu::Refill);
}

void CWindowListMenu::Refill() {
  for (QAction* action : m_menu.actions()) {
    if (action->property(kListEntry).toBool()) delete action;
  }
  const QList<QMdiSubWindow*> windows = m_area.subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  m_menu.addSeparator()->setProperty(kListEntry, true);
  QMdiSubWindow* active = m_area.activeSubWindow();
  int number = 0;
  for (QMdiSubWindow* window : windows) {
    const QString caption = window->widget() != nullptr ? window->widget()->windowTitle() : window->windowTitle();
    QAction* entry = m_menu.addAction(EntryText(++number, caption));
    entry->setProperty(kListEntry, true);
    entry->setCheckable(true);
    entry->setChecked(window == active);
    // The window may close while the menu is open.
    const QPointer<QMdiSubWindow> chosen = window;
    connect(entry, &QAction::triggered, this, [this, chosen] {
      if (chosen == nullptr) return;
      if (chosen->isMinimized()) chosen->showNormal();
      m_area.setActiveSubWindow(chosen);
    });
  }
}
