#pragma once

#include <QObject>
#include <QString>

#include "shell/dispatch/LibraryControl.h"
#include "shell/panes/PaneKeys.h"

class CImageCtrl;
class QTabBar;
class QToolButton;
class QWidget;

// The library pane: the folder buttons DirUp, DirHome, DirOpen and DirNew,
// the tab strip ImageTab that chooses the list kind, and the library browser
// control ImageList under them. It answers the control's folder events and
// its JPEG conversion request.
class CLibraryPane : public QObject {
  Q_OBJECT
 public:
  // Builds the pane's controls inside `pane`.
  CLibraryPane(QWidget& pane, const KeyForward& forward);

  CImageCtrl& Control() const { return *m_control; }
  QToolButton& DirUp() const { return *m_dirUp; }
  QTabBar& Tabs() const { return *m_tabs; }

  // The tab captions, in the order of the list kinds.
  static constexpr const char* kTabs[] = {"部品", "質感", "模様", "光源"};

 private:
  // After a move between folders or lists: up is possible away from home.
  void UpdateDirUp();
  void ConvertJpg(const QString& jpg, const QString& bmp);

  CImageCtrl* m_control;
  CLibraryControl m_library;
  QToolButton* m_dirUp;
  QTabBar* m_tabs;
};
