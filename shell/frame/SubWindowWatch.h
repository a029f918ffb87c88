#pragma once

#include <QObject>
#include <QSize>
#include <functional>

class CFrameHost;
class QWidget;

// What every document window of the main window's area shares with the
// sub-window that holds it: its first size, the activation reports of the
// area, the minimized state, and the key preview that offers every key of its
// views to the main toolbar's key check before the view sees it.
class CSubWindowWatch : public QObject {
 public:
  struct Reports {
    // The area reports the window active (again).
    std::function<void()> active;
    // Another window of the area became the active one.
    std::function<void()> other;
    // The window was restored from minimized.
    std::function<void()> restored;
  };

  // The share of the main window's client area that a new window takes each way.
  struct AreaShare {
    int numerator;
    int denominator;
  };
  static constexpr AreaShare kThreeQuarters{3, 4};
  // The parts editor, which shows one part, opens smaller.
  static constexpr AreaShare kHalf{1, 2};

  CSubWindowWatch(CFrameHost& main, QWidget& window, Reports reports, AreaShare share = kThreeQuarters);

  // The share of the main window's client area each way.
  static QSize InitialSize(const CFrameHost& main, AreaShare share = kThreeQuarters);
  // The same share of a client area of that size.
  static QSize Share(const QSize& client, AreaShare share = kThreeQuarters);

  // Once the window sits in a sub-window of the area: sizes the sub-window,
  // follows its reports and reports it active when it is. Later calls do nothing.
  void Watch();
  bool Minimized() const { return m_minimized; }
  // Every key of the view and its children goes to the toolbar's key check first.
  void PreviewKeys(QWidget& view);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CFrameHost& m_main;
  QWidget& m_window;
  Reports m_reports;
  AreaShare m_share;
  bool m_watching = false;
  bool m_minimized = false;
};
