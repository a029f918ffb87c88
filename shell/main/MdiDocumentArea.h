#pragma once

#include <QPointer>
#include <vector>

#include "shell/dispatch/DocumentArea.h"

class QMdiArea;
class QMdiSubWindow;

// The document windows as children of the frame's MDI area.
class CMdiDocumentArea : public CDocumentArea {
 public:
  explicit CMdiDocumentArea(QMdiArea& area) : m_area(area) {}

  QObject* Active() const override;
  QWidget& Add(std::unique_ptr<QWidget> window) override;
  // A window unloaded for want of a document gives the area back as it was
  // before the window came: the window active then, maximized if it was.
  void Unload(QWidget& window) override;
  void Front(QWidget& window) override;
  void Arrange(Arrangement arrangement) override;

  // Every document window, in the order they were opened.
  std::vector<QWidget*> Windows() const;

 private:
  QMdiArea& m_area;
  // The window that was active when the last one was added, and its state then.
  QPointer<QMdiSubWindow> m_before;
  bool m_beforeMaximized = false;
};
