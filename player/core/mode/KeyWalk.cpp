#include "player/core/mode/KeyWalk.h"

#include "player/core/doc/PlayerDoc.h"
#include "player/core/doc/PlayerRenderer.h"
#include "player/core/walk/camera/CameraSteps.h"
#include "player/core/walk/world/WalkWorld.h"

namespace kvv {

int MoveView(CPlayerDoc& document, CPlayerRenderer& renderer, const CCamera& saved, double step, double angle, int type,
             bool render) {
  CCamera& camera = renderer.Camera();
  MoveCamera(camera, step, angle, type);
  if (camera.m_fixedDistance) {
    uint8_t blocked = 0;
    if (document.MoveCamera(renderer, saved, render, blocked)) return -1;
    MoveCamera(camera, 0.0, angle, type);
    renderer.LoadView();
    if (render) document.RenderFrame(renderer, false);
    return blocked;
  }
  renderer.LoadView();
  if (render) document.RenderFrame(renderer, false);
  return -1;
}

int StepByKeys(CPlayerDoc& document, CWalkWorld& world, CPlayerRenderer& renderer, int bits, int moveSpeed,
               int rotateSpeed) {
  document.InterruptFrame();
  const CCamera saved = renderer.Camera();
  const int32_t viewing = document.viewing;
  document.viewing = 1;
  CNavigator& navigator = world.navigator;
  navigator.SetMoveSpeed(moveSpeed);
  navigator.SetRotateSpeed(rotateSpeed);
  double m = navigator.moveStep;
  double r = navigator.rotateStep;
  if (bits & kKeyCtrl) {
    m /= kKeyStepDivisor;
    r /= kKeyStepDivisor;
  }
  double step = 0.0;
  double angle = 0.0;
  int type = 0;
  if (bits & kKeyShift) {
    type = 1;
    if (bits & kKeyUp) angle = r;
    if (bits & kKeyDown) angle = -r;
    if (bits & kKeyLeft) step = m;
    if (bits & kKeyRight) step = -m;
  } else {
    // The camera's Z axis points back at the viewer: forward is a negative step.
    if (bits & kKeyUp) step = -m;
    if (bits & kKeyDown) step = m;
    if (bits & kKeyLeft) angle = r;
    if (bits & kKeyRight) angle = -r;
  }
  const int collision = MoveView(document, renderer, saved, step, angle, type, true);
  document.viewing = viewing;
  return collision;
}

}  // namespace kvv
