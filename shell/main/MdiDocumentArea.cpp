#include "shell/main/MdiDocumentArea.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <vector>

#include "shell/frame/SubWindowWatch.h"

namespace {

// The sub-windows that are not minimized, in opening order.
std::vector<QMdiSubWindow*> Shown(const QMdiArea& area) {
  std::vector<QMdiSubWindow*> shown;
  for (QMdiSubWindow* window : area.subWindowList(QMdiArea::CreationOrder)) {
    if (!window->isMinimized()) shown.push_back(window);
  }
  return shown;
}

// One above the other (rows) or side by side (columns), filling the area.
void Tile(QMdiArea& area, bool rows) {
  const std::vector<QMdiSubWindow*> shown = Shown(area);
  if (shown.empty()) return;
  const QRect all = area.viewport()->rect();
  const int count = static_cast<int>(shown.size());
  for (int i = 0; i < count; ++i) {
    shown[static_cast<std::size_t>(i)]->showNormal();
    if (rows) {
      const int top = all.height() * i / count;
      shown[static_cast<std::size_t>(i)]->setGeometry(0, top, all.width(), all.height() * (i + 1) / count - top);
    } else {
      const int left = all.width() * i / count;
      shown[static_cast<std::size_t>(i)]->setGeometry(left, 0, all.width() * (i + 1) / count - left, all.height());
    }
  }
}

// Each window at the size a new one takes, one title bar lower and further
// right than the one before, starting again at the top left when the next
// would leave the area; the current window comes last, in front of the others.
void Cascade(QMdiArea& area) {
  std::vector<QMdiSubWindow*> shown = Shown(area);
  if (shown.empty()) return;
  std::stable_partition(shown.begin(), shown.end(),
                        [current = area.currentSubWindow()](const QMdiSubWindow* window) { return window != current; });
  const QRect all = area.viewport()->rect();
  const QSize size = CSubWindowWatch::Share(all.size());
  const int step = std::max(1, shown.front()->height() - shown.front()->widget()->height());
  QPoint at(0, 0);
  for (QMdiSubWindow* window : shown) {
    if (at.x() + size.width() > all.width() || at.y() + size.height() > all.height()) at = QPoint(0, 0);
    window->showNormal();
    window->setGeometry(QRect(at, size));
    window->raise();
    at += QPoint(step, step);
  }
}

// Minimized windows in a row along the bottom edge.
void LineUpIcons(QMdiArea& area) {
  const QRect all = area.viewport()->rect();
  int left = 0;
  for (QMdiSubWindow* window : area.subWindowList(QMdiArea::CreationOrder)) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    if (left > 0 && left + size.width() > all.width()) left = 0;
    window->move(left, all.height() - size.height());
    left += size.width();
  }
}

// A window the area placed partly outside what it shows is moved in, and
// shrunk where it is larger, so that none of its views is out of sight.
void KeepInside(QMdiSubWindow& frame, const QSize& shown) {
  if (shown.isEmpty()) return;
  QRect rect = frame.geometry();
  rect.setSize(rect.size().boundedTo(shown));
  rect.moveLeft(std::clamp(rect.left(), 0, shown.width() - rect.width()));
  rect.moveTop(std::clamp(rect.top(), 0, shown.height() - rect.height()));
  if (rect != frame.geometry()) frame.setGeometry(rect);
}

}  // namespace

QObject* CMdiDocumentArea::Active() const {
  QMdiSubWindow* active = m_area.activeSubWindow();
  return active != nullptr ? active->widget() : nullptr;
}

QWidget& CMdiDocumentArea::Add(std::unique_ptr<QWidget> window) {
  m_before = m_area.activeSubWindow();
  m_beforeMaximized = m_before != nullptr && m_before->isMaximized();
  QWidget& added = *window;
  QMdiSubWindow* frame = m_area.addSubWindow(window.release());
  frame->setAttribute(Qt::WA_DeleteOnClose);
  // Hidden until it has a document (the window shows itself then, or Front
  // shows it): a window that gets none, a file open already among them,
  // goes without having taken the activation from the others, restored a
  // maximized one from maximized or resized its views.
  frame->hide();
  return added;
}

void CMdiDocumentArea::Unload(QWidget& window) {
  for (QMdiSubWindow* frame : m_area.subWindowList()) {
    if (frame->widget() == &window) {
      m_area.removeSubWindow(frame);
      delete frame;
      break;
    }
  }
  if (m_before == nullptr) return;
  m_area.setActiveSubWindow(m_before);
  if (m_beforeMaximized) m_before->showMaximized();
  m_before = nullptr;
}

void CMdiDocumentArea::Front(QWidget& window) {
  m_before = nullptr;
  auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget());
  if (frame == nullptr) return;
  if (frame->isHidden()) {
    frame->show();
    window.show();
  }
  KeepInside(*frame, m_area.viewport()->size());
  // Set even while the main window is inactive (a dialog has just closed):
  // the area brings back its active window when the main window is activated.
  m_area.setActiveSubWindow(frame);
  frame->raise();
}

void CMdiDocumentArea::Arrange(Arrangement arrangement) {
  // The window worked on stays the active one, in front, whatever the
  // restoring of maximized windows made of the activation.
  const QPointer<QMdiSubWindow> current = m_area.currentSubWindow();
  switch (arrangement) {
    case Arrangement::tileHorizontally:
      Tile(m_area, true);
      break;
    case Arrangement::tileVertically:
      Tile(m_area, false);
      break;
    case Arrangement::cascade:
      Cascade(m_area);
      break;
    case Arrangement::arrangeIcons:
      LineUpIcons(m_area);
      break;
  }
  if (current == nullptr) return;
  m_area.setActiveSubWindow(current);
  current->raise();
}

std::vector<QWidget*> CMdiDocumentArea::Windows() const {
  std::vector<QWidget*> windows;
  for (QMdiSubWindow* frame : m_area.subWindowList(QMdiArea::CreationOrder)) windows.push_back(frame->widget());
  return windows;
}
