#include "shell/frame/SubWindowWatch.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "shell/bands/ToolKeys.h"
#include "shell/frame/FrameHost.h"

CSubWindowWatch::CSubWindowWatch(CFrameHost& main, QWidget& window, Reports reports, AreaShare share)
    : QObject(&window), m_main(main), m_window(window), m_reports(std::move(reports)), m_share(share) {}

QSize CSubWindowWatch::InitialSize(const CFrameHost& main, AreaShare share) { return Share(main.ClientSize(), share); }

QSize CSubWindowWatch::Share(const QSize& client, AreaShare share) {
  return {client.width() * share.numerator / share.denominator, client.height() * share.numerator / share.denominator};
}

void CSubWindowWatch::Watch() {
  auto* sub = qobject_cast<QMdiSubWindow*>(m_window.parentWidget());
  if (m_watching || sub == nullptr || sub->mdiArea() == nullptr) return;
  m_watching = true;
  // The window's outer size is the share of the main window's client area;
  // one that opens maximised (as the others are) fills the area.
  if (!sub->isMaximized()) sub->resize(InitialSize(m_main, m_share));
  // The area reports no active window while the main window itself is
  // inactive (a dialog or another program has the focus): the window stays
  // the active child until another one is activated.
  connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
    if (active == sub) {
      m_reports.active();
    } else if (active != nullptr) {
      m_reports.other();
    }
  });
  connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates state) {
    if (state.testFlag(Qt::WindowMinimized)) {
      m_minimized = true;
    } else if (m_minimized) {
      m_minimized = false;
      m_reports.restored();
    }
  });
  if (sub->mdiArea()->activeSubWindow() == sub) m_reports.active();
}

void CSubWindowWatch::PreviewKeys(QWidget& view) {
  view.installEventFilter(this);
  for (QWidget* child : view.findChildren<QWidget*>()) child->installEventFilter(this);
}

bool CSubWindowWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    int code = ToolKeyCode(key->key());
    int shift = ToolShiftState(key->modifiers());
    if (code != 0) {
      m_main.ForwardKeyDown(code, shift);
      // The toolbar used the key: the view never sees it.
      if (code == 0) return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
