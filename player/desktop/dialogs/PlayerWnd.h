#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/gl/GlWindow.h"
#include "player/core/doc/PlayerView.h"
#include "player/core/mode/ViewOperations.h"
#include "player/core/walk/world/WalkSettings.h"
#include "player/desktop/dialogs/ToolPanelDlg.h"

class CCamera;
class QMenu;

namespace kvv {

class CKvvDoc;
class CPlayerHost;
class CKvvRC;
class CViewRenderer;

// A window whose one child is a GL window, with the viewer's render context
// drawing into it: made when the window's surface exists, following its size,
// released with it.
class CGLChildWnd : public QWidget, public orv::GlWindowHandler {
 public:
  static constexpr int kDefaultSize = 256;

  explicit CGLChildWnd(QWidget* parent = nullptr);
  ~CGLChildWnd() override;

  // The render context with the window's display switches; its context is
  // made now or when the window's surface comes. 0 when it cannot be made.
  int CreateGL(int firstView);
  void DeleteGL();
  CKvvRC* Renderer() const { return m_renderer.get(); }
  CViewRenderer* ViewRenderer() const { return m_view.get(); }
  QWidget* GlWidget() const { return m_glWidget; }

  void OnCreate(orv::GlWindow& window) override;
  void OnDestroy() override;
  void OnSize(int cx, int cy) override;

  // The surface shows the still frame just finished on the render context.
  void KeepStillFrame();
  // Whether the surface still shows the kept still frame: no frame began on
  // the context since, and the surface is the same at the same size.
  bool ShowsStillFrame() const;

  int width = kDefaultSize;
  int height = kDefaultSize;
  uint8_t created = 0;
  uint8_t menuShown = 0;
  uint8_t solid = 0;
  uint8_t texture = 0;
  uint8_t transparency = 0;
  uint8_t accumulation = 0;
  uint8_t stencil = 0;

 protected:
  orv::GlWindow* GlSurface() const { return m_window; }

 private:
  bool MakeContext();

  QWidget* m_glWidget = nullptr;
  orv::GlWindow* m_window = nullptr;
  std::unique_ptr<CKvvRC> m_renderer;
  std::unique_ptr<CViewRenderer> m_view;
  int m_firstView = 0;
  bool m_pending = false;
  // The render context's frame count when the kept still frame was finished.
  std::optional<uint64_t> m_stillFrame;
};

// The 3-D view of the player dialog: it makes the viewer document for the
// control's file, feeds mouse, keys and its timer to the document's mode
// controller, walks with the arrow keys, draws still frames, shows the popup
// menu and carries out the view operations of the tool panel and the control.
class CPlayerWnd : public CGLChildWnd, public CPlayerView, public CToolPanelView {
  Q_OBJECT
 public:
  static constexpr int kTimerId = 1;
  static constexpr int kMaxDetail = 8;
  static constexpr int kPopupMenu = 270;
  static constexpr int kAzimuth = ViewOperations::kAzimuth;
  static constexpr int kElevation = ViewOperations::kElevation;

  CPlayerWnd(CPlayerHost& host, const std::string& source, QWidget* parent = nullptr);
  ~CPlayerWnd() override;

  // The tool panel whose buttons the popup menu shares.
  void SetPanel(CToolPanelDlg* panel) { m_panel = panel; }
  // The dialog's load step, run from the timer once the dialog was painted.
  void SetLoadStarter(std::function<void()> starter) { m_loadStarter = std::move(starter); }

  CKvvDoc* Document() const;
  // The stop flag: Escape or Break; the load ends at its next pump.
  int stop = 0;
  int keyWalk = 0;
  bool painted = false;  // the GL window was painted once
  std::string source;
  std::string commandText;
  std::string statusText;

  // View operations.
  bool SetDetail(int level);
  void KeyStep(int bits);
  // One step of the drag-style walk: the pointer's offsets from the press
  // point walk and turn (with Shift at the press: step sideways and tilt).
  void TimerWalkStep();
  // The view operations of ViewOperations on this view's scene; a collision
  // of TransformView is reported to the host.
  bool TransformView(int mode, int axis, double value);
  bool TurnView(int which, double angle);
  bool SetActiveGroup(int32_t pid, int32_t gid, bool highlight);
  void ClearActive();
  bool SetActiveDisplay(bool active);
  bool SnapCamera(bool active);
  void SetPickedShape(int32_t id, uint8_t sub);
  // The status text from the file size and polygon count, and the pick.
  void UpdateInfo();
  void ShowPopupMenu(int x, int y);
  QMenu* PopupMenu() const { return m_menu; }

  // CToolPanelView.
  void IssueCommand(const std::string& command) override;
  int ControllerMode() const override;
  bool IsWalkCamera() const override;
  bool SceneReady() const override;
  bool EyeHigh() const override;
  bool SetView(int index, bool override, int fovy, int height) override;
  ViewerSettings& ControlSettings() override;
  void ApplyAndRefresh() override;
  void ApplySettings();
  // The walker's eye heights of the control's settings and its body radius,
  // the desktop control's fixed collision range of 150 mm.
  WalkSettings WalkSettingsOf() const;

  // CPlayerView.
  void PostRedraw() override;
  void PostEdgeTurn() override;
  void PostGoTo() override;
  void SetCursor(int resource) override;
  void FireOnPick(int kind) override;
  void SetTimerPeriod(int milliseconds) override;
  void SetFOVY(double degrees) override;
  bool IsCreated() const override { return created != 0; }

  // The GL window's messages.
  void OnPaint() override;
  void OnLButtonDown(unsigned flags, int x, int y) override;
  void OnLButtonUp(unsigned flags, int x, int y) override;
  void OnMouseMove(unsigned flags, int x, int y) override;
  void OnLButtonDblClk(unsigned flags, int x, int y) override;
  void OnRButtonDown(unsigned flags, int x, int y) override;
  void OnRButtonUp(unsigned flags, int x, int y) override;
  void OnTimer();
  void Redraw();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  bool Alive() const;
  // The view operations on the document, none before the renderer is made.
  std::optional<ViewOperations> Operations();
  // The mode controller pointed at this view, with the event and the input.
  void Input(int event, unsigned flags, int x, int y);
  int HeldKeys() const;
  void EndKeyWalk();
  void BuildMenu();
  void RefreshMenu();
  void SetReflection(int mode);
  // Moves the camera by the step and angle: a walk camera through the
  // collision test, turning only when refused; an orbit camera freely.
  void MoveView(const CCamera& saved, double step, double angle, int type, bool render);

  CPlayerHost& m_host;
  CToolPanelDlg* m_panel = nullptr;
  CKvvDoc* m_document = nullptr;
  int32_t m_serial = 0;
  QTimer m_timer;
  QMenu* m_menu = nullptr;
  std::set<int> m_held;
  std::function<void()> m_loadStarter;
  int m_detail = 0;
};

}  // namespace kvv
