#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "shell/panes/PaneKeys.h"

class CETreeCtrl;
class QWidget;

// The scene-tree pane: the element tree control ETree and the splitter image
// beside it. The tree's events go on, by member name, to the active document
// window, its active view and the viewer activated last.
class CScenePane : public QObject {
  Q_OBJECT
 public:
  // What the pane asks of the main window.
  struct Host {
    std::function<QObject*()> activeWindow;  // the active document window, null for none
    std::function<QObject*()> activeKvv;     // the viewer control activated last, null for none
    std::function<void(int id)> editParts;
  };

  CScenePane(QWidget& pane, Host host, const KeyForward& forward);

  CETreeCtrl& Tree() const { return *m_tree; }

 protected:
  // Dragging the splitter beside the tree widens or narrows the pane.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateSelect(const QString& typ, const QString& prt);
  void UpdateCamera();
  void Update();
  void SelectKvvCamera(int id);

  Host m_host;
  QWidget& m_pane;
  CETreeCtrl* m_tree;
  QWidget* m_splitter;
};
