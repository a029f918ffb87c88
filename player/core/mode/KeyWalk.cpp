/*
 * Turns held arrow keys or a held drag into one camera step for each call. Both kinds of step copy
 * the camera first, set the document's viewing flag for the length of the move and put back the
 * value it had. They reduce their input to a step, a turn and a move type, and MoveView then
 * chooses between the collision-tested move and the free one.
 */
#include "player/core/mode/KeyWalk.h"

#include "player/core/doc/PlayerDoc.h"
#include "player/core/doc/PlayerRenderer.h"
#include "player/core/doc/PlayerView.h"
#include "player/core/mode/PlayerMode.h"
#include "player/core/walk/camera/CameraSteps.h"
#include "player/core/walk/world/WalkWorld.h"

namespace kvv {

namespace {

// The held walk's step and turn per pixel of drag and tick.
constexpr double kDragStep = 2.0;
// In degrees: a drag held 50 pixels from the press point turns the view by 2 degrees on each tick.
constexpr double kDragTurn = 0.04;

}  // namespace

int MoveView(CPlayerDoc& document, CPlayerRenderer& renderer, const CCamera& saved, double step, double angle, int type,
             bool render) {
  CCamera& camera = renderer.Camera();
  MoveCamera(camera, step, angle, type);
  if (camera.m_fixedDistance) {
    uint8_t blocked = 0;
    // A move that a wall slid is a collision to report too.
    if (document.MoveCamera(renderer, saved, render, blocked))
      return document.walk && document.walk->walls.slid ? 0 : -1;
    // The step was refused, so the turn goes in alone with a zero step; a walker stopped by a wall
    // can still look around.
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
  // Read after the two speed setters, because the steps come from the speeds just given.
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
    // Opposite keys don't cancel out: the later test wins, so Up and Down together count as Down.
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

int StepHeldWalk(CPlayerDoc& document, CPlayerView& view, CPlayerRenderer& renderer) {
  CModeController& mode = *document.mode;
  // Steps the animation without drawing, since MoveView draws the frame for this tick.
  if (view.running) mode.AdvanceAnimation(&renderer, false);
  mode.AddDragFlags(CPlayerMode::kLoopStop);
  const CCamera saved = renderer.Camera();
  const int32_t viewing = document.viewing;
  document.viewing = 1;
  // OnWalk stores these as the offset from the press point, so the walk goes on at a steady pace
  // while the mouse rests.
  const double dx = view.walkSpeedX;
  const double dy = view.walkSpeedY;
  const bool sideways = (view.walkFlags & CPlayerMode::kShift) != 0;
  document.walkIndicator.mode = sideways ? WalkIndicator::kSideAndTilt : WalkIndicator::kForwardAndTurn;
  document.walkIndicator.dx = dx;
  document.walkIndicator.dy = dy;
  int collision = -1;
  if (sideways) {
    collision = MoveView(document, renderer, saved, -dx, -kDragTurn * dy, kMoveSideways, true);
  } else {
    // Dragging up walks forward: the camera's Z axis points back at the viewer.
    collision = MoveView(document, renderer, saved, kDragStep * dy, -kDragTurn * dx, kMoveForward, true);
  }
  document.viewing = viewing;
  return collision;
}

}  // namespace kvv
