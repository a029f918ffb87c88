#pragma once

#include <QObject>

class QMdiArea;
class QMenu;

// The list of open document windows at the end of the window menu, as an MDI
// frame's window menu carries it: "1 name", "2 name" ... in the order the
// windows were opened, the active one checked. Choosing one makes it the
// active window, restored first when it was minimized.
class CWindowListMenu : public QObject {
 public:
  // Kept as a child of the menu, filled each time the menu opens.
  CWindowListMenu(QMenu& menu, QMdiArea& area);

 private:
  void Refill();

  QMenu& m_menu;
  QMdiArea& m_area;
};
