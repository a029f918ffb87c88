#pragma once

#include <QObject>

class QMdiArea;

// Ctrl+Tab and Ctrl+Shift+Tab bring the next and the previous document
// window to the front wherever the keyboard focus is in the main window, as
// in an MDI frame; the toolbar's value fields would otherwise take them as Tab.
class CWindowSwitchKeys : public QObject {
  Q_OBJECT

 public:
  CWindowSwitchKeys(QWidget& main, QMdiArea& area);
  ~CWindowSwitchKeys() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& m_main;
  QMdiArea& m_area;
};
