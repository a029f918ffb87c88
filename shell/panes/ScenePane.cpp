/*
 * Puts the scene tree and a thin draggable strip side by side and passes the tree's signals on.
 * Host is asked for the target at each signal, so the pane stores no window that could go stale,
 * and a null answer drops the signal. Calls go by member name through CallIfPresent, so no window
 * class is needed here. Dragging the strip arrives in eventFilter, which resizes the dock around
 * the pane.
 */
#include "shell/panes/ScenePane.h"

#include <QDockWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QVariant>

#include "shell/dispatch/LateBound.h"
#include "views/tree/ETreeCtrl.h"

namespace {

constexpr int kSplitterWidth = 3;  // pixels

}  // namespace

CScenePane::CScenePane(QWidget& pane, Host host, const KeyForward& forward)
    : QObject(&pane), m_host(std::move(host)), m_pane(pane) {
  m_tree = new CETreeCtrl(&pane);
  m_tree->setObjectName("ETree");
  auto* splitter = new QFrame(&pane);
  splitter->setObjectName("imgSplitter");
  splitter->setFixedWidth(kSplitterWidth);
  splitter->setCursor(Qt::SizeHorCursor);
  splitter->installEventFilter(this);
  m_splitter = splitter;
  auto* layout = new QHBoxLayout(&pane);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_tree, 1);
  layout->addWidget(splitter);

  connect(m_tree, &CETreeCtrl::EditParts, this, [this](int id) { m_host.editParts(id); });
  connect(m_tree, &CETreeCtrl::UpdateSelect, this, &CScenePane::UpdateSelect);
  connect(m_tree, &CETreeCtrl::UpdateCamera, this, &CScenePane::UpdateCamera);
  connect(m_tree, &CETreeCtrl::Update, this, &CScenePane::Update);
  connect(m_tree, &CETreeCtrl::SelectKvvCamera, this, &CScenePane::SelectKvvCamera);
  ForwardPaneKeys(pane, forward);
}

bool CScenePane::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_splitter || event->type() != QEvent::MouseMove) return QObject::eventFilter(watched, event);
  const auto* move = static_cast<QMouseEvent*>(event);
  if (!move->buttons().testFlag(Qt::LeftButton)) return false;
  // The pane's dock in the main window takes the width up to the pointer,
  // no less than the width it opened with (the content's minimum).
  auto* dock = qobject_cast<QDockWidget*>(m_pane.parentWidget());
  // The pane must sit directly in a dock, and the dock directly in a main window; otherwise a drag
  // changes nothing.
  auto* window = dock != nullptr ? qobject_cast<QMainWindow*>(dock->parentWidget()) : nullptr;
  if (window == nullptr) return false;
  // The pointer comes in the strip's coordinates and is mapped to the dock's. Half the strip, 3 /
  // 2 = 1 pixel, is added: a pointer at x 200 asks for a width of 201.
  const int width = m_splitter->mapTo(dock, move->position().toPoint()).x() + kSplitterWidth / 2;
  window->resizeDocks({dock}, {width}, Qt::Horizontal);
  return true;
}

void CScenePane::UpdateSelect(const QString& typ, const QString& prt) {
  QObject* window = m_host.activeWindow();
  if (window == nullptr) return;
  CallIfPresent(*window, "UpdateSelect", {typ, prt});
  CallIfPresent(*window, "UpdateInfo");
}

void CScenePane::UpdateCamera() {
  QObject* window = m_host.activeWindow();
  if (window == nullptr) return;
  // The active view takes over the camera the tree made current.
  if (auto* view = window->property("AtvViw").value<QObject*>()) CallIfPresent(*view, "Command", {QString("CamSel")});
  // Runs even when the window has no active view to take the camera.
  CallIfPresent(*window, "UpdateIcon");
}

void CScenePane::Update() {
  if (QObject* window = m_host.activeWindow()) CallIfPresent(*window, "UpdateStdMenu");
}

void CScenePane::SelectKvvCamera(int id) {
  if (QObject* viewer = m_host.activeKvv()) CallIfPresent(*viewer, "SetViewID", {id});
}
