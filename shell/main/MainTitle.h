#pragma once

#include <QObject>
#include <QString>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The main window's title: the program's own, followed while a document
// window is active by " - [" its caption "]", maximized or not, so that the
// name of the document worked on stays in sight when the windows are
// arranged. The area's own title change for a maximized window is made over.
class CMainTitle : public QObject {
 public:
  CMainTitle(QWidget& main, QMdiArea& area, QString programTitle);

 private:
  // Follows the caption and the state of a window once.
  void Follow(QMdiSubWindow& window);
  // The title is set once the area is done with its own changes.
  void UpdateLater();
  void Update();

  QWidget& m_main;
  QMdiArea& m_area;
  QString m_programTitle;
  bool m_pending = false;
};
