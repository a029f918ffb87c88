/*
 * Keeps the main window's title in step with the current document. Activation, state, caption and
 * destruction signals of the sub-windows meet in UpdateLater, which queues a single Update that
 * reads the area afresh.
 */
#include "shell/main/MainTitle.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace {

// Marks a sub-window whose changes the title follows already.
constexpr char kFollowed[] = "mainTitleFollows";

}  // namespace

CMainTitle::CMainTitle(QWidget& main, QMdiArea& area, QString programTitle)
    : QObject(&main), m_main(main), m_area(area), m_programTitle(std::move(programTitle)) {
  connect(&area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    if (window != nullptr) Follow(*window);
    UpdateLater();
  });
  Update();
}

void CMainTitle::Follow(QMdiSubWindow& window) {
  // Activation comes again at every switch of windows; the property keeps the connections from
  // being made twice.
  if (window.property(kFollowed).toBool()) return;
  window.setProperty(kFollowed, true);
  connect(&window, &QMdiSubWindow::windowStateChanged, this, &CMainTitle::UpdateLater);
  connect(&window, &QObject::destroyed, this, &CMainTitle::UpdateLater);
  if (QWidget* document = window.widget())
    connect(document, &QWidget::windowTitleChanged, this, &CMainTitle::UpdateLater);
}

void CMainTitle::UpdateLater() {
  // Signals that come close together share one update: the first starts the timer, the others
  // return here until it has fired.
  if (m_pending) return;
  m_pending = true;
  QTimer::singleShot(0, this, [this] {
    m_pending = false;
    Update();
  });
}

void CMainTitle::Update() {
  // The area's current window stays while a dialog has the focus.
  QMdiSubWindow* active = m_area.currentSubWindow();
  const QString caption = active != nullptr && active->widget() != nullptr ? active->widget()->windowTitle()
                                                                           : QString();
  const QString title = caption.isEmpty() ? m_programTitle : m_programTitle + " - [" + caption + "]";
  if (m_main.windowTitle() != title) m_main.setWindowTitle(title);
}
