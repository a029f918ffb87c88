#pragma once

#include <cstdint>
#include <string>

#include "core/geometry/primitives/Quad.h"
#include "player/core/doc/ModeController.h"
#include "player/core/scene/PickContext.h"
#include "player/core/walk/camera/CameraSteps.h"

namespace kvv {

class CPlayerDoc;
class CPlayerRenderer;
class CPlayerView;

// The viewer's interaction state machine: mode commands, mouse input turned
// into camera moves, zoom windows, picks and animation control, the cursor
// of the mode, and the walk mode's movement loops. The view sets the view
// and renderer before each call; the controller never owns the scene.
class CPlayerMode : public CModeController {
 public:
  // Modes.
  static constexpr int32_t kNone = 0;
  static constexpr int32_t kSelect = 101;
  static constexpr int32_t kOrbit = 102;
  static constexpr int32_t kWalk = 105;
  static constexpr int32_t kZoomWindow = 106;
  static constexpr int32_t kZoom = 108;
  // Events.
  static constexpr int32_t kBegin = 1;
  static constexpr int32_t kMove = 2;
  static constexpr int32_t kPress = 3;
  static constexpr int32_t kRelease = 4;
  static constexpr int32_t kRightPress = 5;
  static constexpr int32_t kRightRelease = 6;
  static constexpr int32_t kDoubleClick = 13;
  static constexpr int32_t kKey = 14;
  static constexpr int32_t kAdvance = 20;
  static constexpr int32_t kEnd = 21;
  // Input flags.
  static constexpr uint32_t kLeftButton = 1;
  static constexpr uint32_t kRightButton = 2;
  static constexpr uint32_t kShift = 4;
  static constexpr uint32_t kCtrl = 8;
  // Loop state bits.
  static constexpr uint8_t kLoopRunning = 1;
  static constexpr uint8_t kLoopStop = 2;
  static constexpr uint8_t kLoopKeepCursor = 4;

  explicit CPlayerMode(CPlayerDoc& document);
  ~CPlayerMode() override = default;
  CPlayerMode(const CPlayerMode&) = delete;
  CPlayerMode& operator=(const CPlayerMode&) = delete;

  // 1 when a mode command was taken; the display and animation commands act and answer 0.
  virtual int SetCommand(const std::string& name);
  virtual int OnInput(uint32_t flags, int x, int y, CPlayerRenderer* renderer);
  // The current mode's handler for the event; 0 while loading or without a mode.
  virtual int Dispatch();
  int SwitchMode(int32_t newMode);
  int OnAnimationInput(uint32_t flags, int x, int y, CPlayerRenderer* renderer, bool render);
  // A timer tick's animation step (event 20), drawn or not.
  int AdvanceAnimation(CPlayerRenderer* target, bool render) override;
  int OnAnimation(bool render);
  // 1 when a target for a go-to walk was found under the point.
  int PickAt(bool click);
  int UpdateCursor(bool keepShapeCursor);
  int UpdateEdgeCursor();
  // The Shift key pressed or let go: the cursor follows it at once (the
  // navigation walk's edge or pick cursor, then the mode's cursor).
  void OnShiftKey(bool down);
  int EdgeTurnLoop();
  int GoToLoop();
  int EdgeStep();
  int StopLoop();
  int AddDragFlags(uint8_t bits) override;
  void SetModeCursor(int resource);
  void SetBusyCursor(bool on);
  // The projection window becomes the whole view again, not loaded.
  void ResetZoom() override;
  const CZoomFrustum* ZoomWindow() const override { return zoomActive ? &zoomWindow : nullptr; }
  const CKvvPC& LastPick() const override { return pick; }

  int32_t event = 0;
  uint8_t picked = 0;
  uint32_t inputFlags = 0;
  CPixelPoint point;
  CPixelPoint anchor;
  CPixelPoint press;
  CPixelPoint delta;
  int32_t mode = kNone;
  CKvvPC pick;
  const CQuad3D* pickZone = nullptr;  // the zone quad of the last pick
  CPlayerDoc* document;
  CPlayerRenderer* renderer = nullptr;
  CPlayerView* view = nullptr;
  CZoomFrustum zoomWindow;
  uint8_t loopState = 0;
  uint8_t zoomActive = 0;
  int currentCursor = -1;

 private:
  int OnSelect();
  int OnOrbit();
  int OnWalk();
  int OnZoomWindow();
  int OnZoom();
  // Orbit and zoom share all but the plain drag.
  int OnViewDrag(bool zoom);
  // Stops the animation (the stop command's first steps).
  void StopAnimation();
  bool Loading() const;
  bool SceneReady() const;
  bool IsNavigation() const;
  CCamera& Camera();
  // A fresh pick at the point with the renderer's camera.
  void ResetPick();
  // The object pick at the point, the highlighted group cleared; the picked
  // node and group go to the view.
  bool PickNodes();
  // After a loop: the edge or pick cursor again.
  void RefreshCursor();
};

}  // namespace kvv
