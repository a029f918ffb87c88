#pragma once

#include <vector>

#include "shell/dispatch/DocumentArea.h"

class QMdiArea;

// The document windows as children of the frame's MDI area.
class CMdiDocumentArea : public CDocumentArea {
 public:
  explicit CMdiDocumentArea(QMdiArea& area) : m_area(area) {}

  QObject* Active() const override;
  QWidget& Add(std::unique_ptr<QWidget> window) override;
  void Unload(QWidget& window) override;
  void Arrange(Arrangement arrangement) override;

  // Every document window, in the order they were opened.
  std::vector<QWidget*> Windows() const;

 private:
  QMdiArea& m_area;
};
