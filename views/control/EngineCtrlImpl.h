/*
 * Bodies of the template base that ties one OpenGL view control to its view document. Calls reach
 * the concrete control through Self(), while drawing, saving and picking combine m_doc with the
 * render context from GetRC(). Either of the two can be null, so a property is stored first and
 * reaches the screen only when a context exists. A view comes up by CreateView, then AttachView
 * once m_doc is set, and goes down by DisableView or the destructor.
 */
#pragma once

// The members of CEngineCtrl; included by the control of each engine, which
// instantiates them for its control and view document.

#include <GL/gl.h>

#include <QPoint>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Box.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "platform/dialogs/controls/PopupMenu.h"
#include "views/control/EngineCtrl.h"
#include "views/doc/CamGUI.h"
#include "views/doc/ElmFlags.h"
#include "views/module/UniqueFileName.h"

// The callback only captures `this` here; Self() may be used once the derived constructor has run.
template <typename Derived, typename Doc>
CEngineCtrl<Derived, Doc>::CEngineCtrl(QWidget* parent)
    : COleOpenGL(parent), m_timers([this](unsigned id) { Self().OnTimer(id); }) {}

template <typename Derived, typename Doc>
CEngineCtrl<Derived, Doc>::~CEngineCtrl() {
  // The derived part is already destroyed at this point, so no tick may still reach
  // Self().OnTimer.
  m_timers.KillAll();
  // A document must not keep a view that is gone.
  if (m_doc != nullptr) m_doc->DetachView(this);
}

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::FireUpdate() {
  // Qt signals need a Q_OBJECT class, which a template cannot be, so the events are emitted
  // through the derived control that declares them.
  emit Self().Update();
}

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::FireUpdateInfo() {
  emit Self().UpdateInfo();
}

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::FireUpdateName(const std::string& name) {
  emit Self().UpdateName(QString::fromStdString(name));
}

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::ForgetDocument(CViewDoc* doc) {
  // Notice from a document other than the current one changes nothing.
  if (m_doc == doc) m_doc = nullptr;
}

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::OnPaint() {
  if (m_doc != nullptr) m_doc->DrawView(GetRC(), 1);
}

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::RedrawThis() {
  if (m_doc != nullptr && GetRC() != nullptr) m_doc->DrawView(GetRC(), 0);
}

// Properties.

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::SetMode(const QString& mode) {
  m_mode = mode.toStdString();
  // The mode is held twice, here and in the document; cmdMode clears both together.
  if (m_doc != nullptr) m_doc->m_mode = m_mode;
}

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::SetShade(bool shade) {
  m_shade = shade;
  // The flag is kept even without a context; a redraw follows only when EnableSolid answers
  // nonzero.
  if (GetRC() != nullptr && GetRC()->EnableSolid(shade)) RedrawThis();
}

template <typename Derived, typename Doc>
int CEngineCtrl<Derived, Doc>::ViewMode() const {
  // View type 0 counts as not set yet, so the stored mode answers instead.
  if (GetRC() != nullptr && GetRC()->camera.m_viewType != 0) return GetRC()->camera.m_viewType;
  return m_viewMode;
}

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::SetViewMode(int mode) {
  m_viewMode = mode;
  if (GetRC() != nullptr && GetRC()->SetViewMode(mode)) RedrawThis();
}

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::SetTexture(bool on) {
  if (SwitchTexture(on)) RedrawThis();
}

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::SetTrans(bool on) {
  if (SwitchTransparency(on)) RedrawThis();
}

template <typename Derived, typename Doc>
bool CEngineCtrl<Derived, Doc>::WalkMode() const {
  return GetRC() != nullptr && GetRC()->camera.m_fixedDistance != 0;
}

// A query with a side effect: asking while no tool is current empties the mode in both places.
template <typename Derived, typename Doc>
bool CEngineCtrl<Derived, Doc>::cmdMode() {
  if (m_doc == nullptr) return false;
  if (GUI()->m_tool != 0) return true;
  m_mode.clear();
  m_doc->m_mode.clear();
  return false;
}

// Attaching and the methods.

template <typename Derived, typename Doc>
CRC* CEngineCtrl<Derived, Doc>::CreateView(const CColor& background) {
  CRC* rc = CreateGL(m_viewMode);
  if (rc != nullptr) rc->SetBackColor(background);
  return rc;
}

// Needs m_doc set and a non-null context. The number is copied once, so a later SetViewID alone
// does not change it.
template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::AttachView(CRC* rc) {
  m_doc->AttachView(this, rc);
  rc->viewNumber = m_viewId;
}

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::DisableView() {
  m_timers.KillTimer(kTimerId);
  // The document was given this render context in AttachView, so it lets go of the view before
  // DestroyGL; m_doc is cleared last because DetachView is called through it.
  if (m_doc != nullptr) m_doc->DetachView(this);
  DestroyGL();
  m_doc = nullptr;
}

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::ActivateView() {
  if (m_doc != nullptr) m_doc->Activate(this);
}

template <typename Derived, typename Doc>
QString CEngineCtrl<Derived, Doc>::SaveView(bool saveAs) {
  if (m_doc == nullptr) return {};
  std::string path = m_doc->m_name;
  m_doc->SaveDoc(saveAs ? 1 : 0, 0, path);
  return QString::fromStdString(path);
}

template <typename Derived, typename Doc>
QString CEngineCtrl<Derived, Doc>::SaveFrame() {
  if (m_doc == nullptr) return {};
  const std::string path = GetUniqueFileName("PRT", "bmp");
  if (path.empty() || !m_doc->RenderToFile(path, this, GetRC())) return {};
  return QString::fromStdString(path);
}

// Input and polling.

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::SendInput(int code, unsigned flags, int x, int y) {
  auto* gui = GUI();
  gui->m_input = code;
  gui->Input(flags, x, y, GetRC());
}

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::TakeFocus() {
  if (hasFocus()) return;
  // Handlers of the event run while the view is still without the focus.
  emit Self().Activated();
  setFocus();
}

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::ReportRatio(float progress) {
  constexpr float kPercent = 100.0f;
  const int percent = static_cast<int>(progress * kPercent);
  // Whole percents are compared, not the fractions: after 0.421, a progress of 0.428 is still 42
  // and stays silent, while 0.431 gives 43 and is reported as 43.0. A fall in progress is reported
  // too.
  if (percent == static_cast<int>(m_doc->m_lastRatio * kPercent)) return;
  // Kept first: a handler of the event may run a nested tick.
  m_doc->m_lastRatio = progress;
  emit Self().UpdateRatio(static_cast<float>(percent));
}

// The popup menu.

template <typename Derived, typename Doc>
std::vector<orv::MenuItem> CEngineCtrl<Derived, Doc>::ElementItems(const CElmFlags& flags, bool paste) {
  return {
      {kPopupPaste, "貼り付け(&V)", paste},
      {kPopupCopy, "ｺﾋﾟｰ(&C)", flags.copyable != 0},
      {kPopupDelete, "削除(&D)", flags.deletable != 0},
      {0, {}, true},
      {kPopupSelectInTree, "階層の選択(&T)", flags.treeSelectable != 0},
      {kPopupSelectMaterial, "材質の選択(&M)", flags.hasMaterial != 0},
      {kPopupUnselect, "選択解除(&U)", flags.treeSelectable != 0},
  };
}

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::RunPopupMenu(const std::vector<orv::MenuItem>& items, int x, int y) {
  // The menu is placed in screen coordinates, while x and y are the view's; without a window
  // widget they are passed on unchanged.
  const QPoint screen = WindowWidget() != nullptr ? WindowWidget()->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
  const unsigned chosen = orv::TrackPopupMenu(items, screen.x(), screen.y());
  m_rightButton = 0;
  if (chosen == 0) return;
  for (const orv::MenuItem& item : items) {
    // A disabled item cannot be chosen.
    if (item.id == chosen && !item.enabled) return;
  }
  // m_doc is tested again after the command because the command may have made the view lose its
  // document, through DisableView or ForgetDocument.
  if (m_doc != nullptr && m_doc->CallFailed([&] { Self().OnPopupCommand(chosen); }) && m_doc != nullptr) {
    m_doc->RecoverFromError(0);
  }
}

// The pick points at the live camera of the render context and does not own it, so it must not be
// kept past DestroyGL. The position comes from m_menuX and m_menuY, which RunPopupMenu does not
// set.
template <typename Derived, typename Doc>
CPC CEngineCtrl<Derived, Doc>::MenuPick() const {
  CPC pc;
  pc.SetPoint(m_menuX, m_menuY);
  pc.camera = GetRC() != nullptr ? &GetRC()->camera : nullptr;
  return pc;
}

template <typename Derived, typename Doc>
void CEngineCtrl<Derived, Doc>::FitView(const CBox3D& box) {
  CRC* rc = GetRC();
  if (!box.IsValid() || rc == nullptr) return;
  // The camera is fitted first, because the projection and the viewing direction are then set from
  // it. The redraw goes through the document, so one must be attached.
  rc->camera.Fit(box);
  rc->SetProjection();
  rc->LookAt();
  m_doc->RedrawAll();
}
