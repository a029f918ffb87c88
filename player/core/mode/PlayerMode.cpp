/*
 * Turns a mode, an event and a pointer position into camera moves, picks, cursors and animation
 * steps. Input is stored in fields that the current mode's handler reads, so event must be set
 * before the call that dispatches it. The edge turn and the go-to walk are blocking loops that can
 * pump messages, so new input can reach this same object while one runs. The bits in loopState are
 * how such input asks the loop to stop or to leave the cursor alone.
 */
#include "player/core/mode/PlayerMode.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "player/core/anim/KvvPlayback.h"
#include "player/core/doc/PlayerDoc.h"
#include "player/core/doc/PlayerRenderer.h"
#include "player/core/doc/PlayerView.h"
#include "player/core/mode/AngleLimits.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/walk/pick/ObjectPick.h"
#include "player/core/walk/world/WalkWorld.h"

namespace kvv {

namespace {

constexpr double kZoomDegreesPerPixel = 0.2;
constexpr int kEdgeZoneDivisor = 6;  // the edge zones take this part of the view
constexpr int kEdgeSpeedSteps = 10;  // edge speeds grow to 1 + this
constexpr double kEdgeTurnDegrees = 45.0;
constexpr int kEdgeTurnPixelsX = 100;  // a whole edge turn: 45 degrees sideways
constexpr int kEdgeTurnPixelsY = 50;   // and 22.5 up or down
constexpr int kEdgeStepPixelsX = 200;  // one edge step: 90 degrees
constexpr int kEdgeStepPixelsY = 100;
constexpr double kEdgePanPart = 0.2;  // of the navigator's range
constexpr double kHalf = 0.5;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr uint8_t kNoSub = 255;

// Edge cursors by vertical side (-1, 0, 1) then horizontal side, and with Shift.
constexpr std::array<std::array<int, 3>, 3> kEdgeCursors = {{
    {cursor::kEdgeTopLeft, cursor::kEdgeTop, cursor::kEdgeTopRight},
    {cursor::kEdgeLeft, 0, cursor::kEdgeRight},
    {cursor::kEdgeBottomLeft, cursor::kEdgeBottom, cursor::kEdgeBottomRight},
}};
constexpr std::array<std::array<int, 3>, 3> kEdgeShiftCursors = {{
    {cursor::kEdgeTopLeftShift, cursor::kEdgeTopShift, cursor::kEdgeTopRightShift},
    {cursor::kEdgeLeftShift, 0, cursor::kEdgeRightShift},
    {cursor::kEdgeBottomLeftShift, cursor::kEdgeBottomShift, cursor::kEdgeBottomRightShift},
}};

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

CPlayerMode::CPlayerMode(CPlayerDoc& owner) : document(&owner) {}

bool CPlayerMode::Loading() const { return document->loading != 0; }

// Callers test this before they use the scene or the walk world, as both pointers may still be
// null.
bool CPlayerMode::SceneReady() const {
  return document->loadState == CPlayerDoc::kReady && document->scene && document->walk;
}

bool CPlayerMode::IsNavigation() const {
  return mode == kWalk && view && view->walkStyle == CPlayerView::kNavigationStyle;
}

CCamera& CPlayerMode::Camera() { return renderer->Camera(); }

// The cursor is remembered even without a view, because UpdateCursor compares against it to keep a
// shape cursor.
void CPlayerMode::SetModeCursor(int resource) {
  currentCursor = resource;
  if (view) view->SetCursor(resource);
}

void CPlayerMode::SetBusyCursor(bool on) { SetModeCursor(on ? cursor::kWait : cursor::kStandard); }

void CPlayerMode::ResetZoom() {
  if (renderer) SetProjection(Camera(), nullptr, zoomWindow);
}

// Only asks: the running loop sees the flag after its current step and clears loopState itself.
// The result tells whether there was a loop to stop.
int CPlayerMode::StopLoop() {
  if (!(loopState & kLoopRunning)) return 0;
  loopState |= kLoopStop;
  return 1;
}

// Without a running loop the bits are dropped, so callers can ask for a stop without checking
// first.
int CPlayerMode::AddDragFlags(uint8_t bits) {
  if (!(loopState & kLoopRunning)) return 0;
  loopState |= bits;
  return 1;
}

// The old mode's handler gets kEnd while mode still names it, and sets mode to kNone. The new mode
// must therefore be stored between the two dispatches.
int CPlayerMode::SwitchMode(int32_t newMode) {
  event = kEnd;
  Dispatch();
  mode = newMode;
  event = kBegin;
  return Dispatch();
}

int CPlayerMode::OnInput(uint32_t flags, int x, int y, CPlayerRenderer* target) {
  inputFlags = flags;
  point = {x, y};
  renderer = target;
  // The pick keeps its own camera pointer, which has to follow a change of renderer.
  if (renderer) pick.camera = &renderer->Camera();
  return Dispatch();
}

// The result says whether the mode has a handler, not what that handler returned.
int CPlayerMode::Dispatch() {
  if (Loading() || !renderer) return 0;
  switch (mode) {
    case kSelect:
      OnSelect();
      return 1;
    case kOrbit:
      OnOrbit();
      return 1;
    case kWalk:
      OnWalk();
      return 1;
    case kZoomWindow:
      OnZoomWindow();
      return 1;
    case kZoom:
      OnZoom();
      return 1;
    default:
      return 0;
  }
}

void CPlayerMode::StopAnimation() {
  // Set before kEnd is handled; otherwise the end branch would turn a playing animation into a
  // paused one.
  document->animation.mode = kModeStopped;
  event = kEnd;
  OnAnimation(true);
}

int CPlayerMode::SetCommand(const std::string& name) {
  // A command can come before the first input has supplied a renderer, so the document's own is
  // used then.
  if (!renderer) renderer = document->GetRenderer();
  if (!renderer) return 0;
  if (name == "CamRotObt") return SwitchMode(kOrbit);
  if (name == "CamMovGo") return SwitchMode(kWalk);
  if (name == "CamZomIn") return SwitchMode(kZoomWindow);
  if (name == "CamZomObt") return SwitchMode(kZoom);
  if (name == "ModSel") return SwitchMode(kSelect);
  if (name == "DspShd" || name == "DspTxt") {
    if (name == "DspShd") renderer->ToggleSolid();
    if (name == "DspTxt") renderer->ToggleTexture();
    if (view) view->PostRedraw();
  } else if (name == "DspPID") {
    if (SceneReady()) {
      document->scene->pickOverlay = document->scene->pickOverlay ? 0 : 1;
      if (view) view->PostRedraw();
    }
  } else if (name == "EyeHig") {
    if (SceneReady()) {
      document->walk->SelectHeight(document->scene->ToggleHeight() != 0);
      document->walk->walls.ApplyHeight(Camera());
      renderer->LoadView();
      renderer->SortDrawLists();
      if (view) view->PostRedraw();
    }
  } else if (view && name == "AnmPly") {
    // Select mode is ended while its flag is still set, because the kEnd branch in OnAnimation
    // depends on that flag. Clearing it first would take the playback branch instead.
    if (view->selectMode) StopAnimation();
    view->selectMode = 0;
    event = kBegin;
    OnAnimation(true);
  } else if (view && name == "AnmPus") {
    if (!view->selectMode) {
      event = kEnd;
      OnAnimation(true);
    }
  } else if (view && name == "AnmRew") {
    StopAnimation();
    document->RewindAnimation();
    view->selectMode = 0;
  } else if (view && name == "AnmSel") {
    // Stopping comes before selectMode is set, so that a playing animation goes through the
    // playback branch of kEnd, with its pause and idle timer.
    StopAnimation();
    event = kBegin;
    view->selectMode = 1;
    OnAnimation(true);
  } else if (view && name == "AnmStp") {
    StopAnimation();
    view->selectMode = 0;
  }
  return 0;
}

int CPlayerMode::OnAnimationInput(uint32_t flags, int x, int y, CPlayerRenderer* target, bool render) {
  // The movement loops step a running animation themselves, so a timer tick that arrives during a
  // loop must not step it again.
  if (loopState & kLoopRunning) return 0;
  inputFlags = flags;
  point = {x, y};
  renderer = target;
  return OnAnimation(render);
}

int CPlayerMode::AdvanceAnimation(CPlayerRenderer* target, bool render) {
  // The event is overwritten even if a running loop then refuses the step.
  event = kAdvance;
  return OnAnimationInput(0, 0, 0, target, render);
}

// Handles the current event for the animation, either as called directly or ahead of a mode
// handler's own work. With render false, kEnd pauses the playback but leaves running set. A switch
// between orbit, zoom, zoom window and walk thus pauses on the old mode's kEnd and resumes on the
// new mode's kBegin.
int CPlayerMode::OnAnimation(bool render) {
  if (!view || !renderer) return 0;
  CAnimContext& context = document->animation;
  switch (event) {
    case kBegin:
      if (view->selectMode) {
        view->running = 1;
        return 0;
      }
      // A paused animation continues where it was; any other state starts afresh, and a failed
      // start leaves running and the timer as they were.
      if (context.mode == kModePaused) {
        context.Pause(0);
        document->ResumeAnimation();
      } else if (!document->StartAnimation()) {
        return 0;
      }
      view->running = 1;
      view->SetTimerPeriod(CPlayerView::kTimerWalkPeriod);
      return 0;
    case kPress: {
      // The hit is returned because OnWalk uses it: a press that hits a node while the animation
      // runs must not also start a go-to walk.
      const bool hit = PickNodes();
      view->FireOnPick(kPickAnimation);
      return hit ? 1 : 0;
    }
    case kDoubleClick: {
      if (view->selectMode) return 0;
      document->animationInteraction = kInteractionPick;
      const bool hit = PickNodes();
      document->StepAnimation(render);
      return hit ? 1 : 0;
    }
    case kKey:
      if (view->selectMode) return 0;
      document->animationInteraction = kInteractionKey;
      document->StepAnimation(render);
      return 0;
    case kAdvance:
      if (!view->selectMode) document->StepAnimation(render);
      return 0;
    case kEnd:
      if (view->selectMode) {
        if (render) {
          view->running = 0;
          renderer->animation = 0;
        }
        return 0;
      }
      if (context.mode != kModePaused) {
        // Stopped stays stopped, as StopAnimation relies on; any other state becomes paused. The
        // last step is then taken with the pause already set.
        if (context.mode != kModeStopped) context.mode = kModePaused;
        context.Pause(1);
        document->StepAnimation(render);
      }
      view->SetTimerPeriod(CPlayerView::kIdlePeriod);
      if (render) {
        view->running = 0;
        renderer->animation = 0;
      }
      view->PostRedraw();
      return 0;
    default:
      return 0;
  }
}

// A result of 1 means that the mode has a fixed cursor and it was set. PickAt takes 0 in the
// navigation walk as leave to show a walk target instead.
int CPlayerMode::UpdateCursor(bool keepShapeCursor) {
  if (Loading() || (keepShapeCursor && currentCursor == cursor::kShape)) return 0;
  const bool shift = (inputFlags & kShift) != 0;
  switch (mode) {
    case kOrbit:
      SetModeCursor(shift ? cursor::kPan : cursor::kOrbit);
      return 1;
    case kZoom:
      SetModeCursor(shift ? cursor::kPan : cursor::kZoom);
      return 1;
    case kWalk:
      if (IsNavigation()) return 0;
      SetModeCursor(cursor::kStandard);
      return 1;
    default:
      return 0;
  }
}

int CPlayerMode::PickAt(bool click) {
  if (Loading() || (loopState & kLoopRunning) || !SceneReady() || !view) return 0;
  // The navigation walk needs its zones and walk targets even when object picking is off.
  if (!view->pickOn && !IsNavigation()) return 0;
  if (click) {
    picked = 0;
    view->clickedId = -1;
    view->clickedSub = kNoSub;
  }
  view->hoverId = -1;
  view->hoverSub = kNoSub;

  ResetPick();
  // Zones are tried first and win over any surface or shape under the same point.
  pickZone = document->walk->PickSurface(pick);
  if (pickZone) {
    SetModeCursor(cursor::kZone);
    if (click) view->FireOnPick(kPickZone);
    return 1;
  }
  if (!pick.hitSurface) {
    if (!UpdateCursor(false)) SetModeCursor(cursor::kNothing);
    return 0;
  }
  if (pick.hitId >= 0 && view->pickOn) {
    // The flag bit is taken off so that the view gets the plain id for both click and hover.
    const int32_t id = pick.hitId & ~CKvvPC::kOwnQuadBit;
    if (click) {
      view->clickedId = id;
      view->clickedSub = pick.hitSub;
      picked = 1;
      view->FireOnPick(kPickShape);
    } else {
      view->hoverId = id;
      view->hoverSub = pick.hitSub;
      SetModeCursor(cursor::kShape);
    }
    // A shape is not a walk target, so the result is 0; picked tells OnWalk that the click was
    // used up.
    return 0;
  }
  // Orbit, zoom and the drag-style walk end here, so a plain surface becomes a go-to target for
  // the navigation walk, while a zone was already accepted above for the drag style too.
  if (UpdateCursor(false)) return 0;
  if (click) view->FireOnPick(kPickWalkTarget);
  SetModeCursor(cursor::kWalkTarget);
  return 1;
}

int CPlayerMode::UpdateEdgeCursor() {
  if (Loading() || (loopState & kLoopRunning) || !IsNavigation() || !renderer) return 0;
  const CCamera& camera = Camera();
  const int width = camera.m_width;
  const int height = camera.m_height;
  const int zoneX = width / kEdgeZoneDivisor;
  const int zoneY = height / kEdgeZoneDivisor;
  const int x = point.x;
  const int y = point.y;
  // Well inside the view there is no edge to follow. A view 600 pixels wide has side zones of 100,
  // so x from 101 to 499 is inside.
  if (x > zoneX && x < width - zoneX && y > zoneY && y < height - zoneY) return 0;
  auto side = [](int p, int zone, int size, int& depth) {
    depth = 0;
    if (p < zone) {
      depth = zone - p;
      return -1;
    }
    if (p > size - zone) {
      depth = p - (size - zone);
      return 1;
    }
    return 0;
  };
  int depthX = 0;
  int depthY = 0;
  const int h = side(x, zoneX, width, depthX);
  const int v = side(y, zoneY, height, depthY);
  // The pointer may lie outside the view, where the depth would exceed the zone; the clamp keeps
  // the speed at 11 or less.
  depthX = std::clamp(depthX, 0, zoneX);
  depthY = std::clamp(depthY, 0, zoneY);
  // With a zone of 100 and x = 50, the depth is 50 and the speed is -(1 + 10 * 50 / 100) = -6. A
  // view too small to have a zone gives 0 and avoids a division by zero.
  view->edgeSpeedX = zoneX > 0 ? h * (1 + kEdgeSpeedSteps * depthX / zoneX) : 0;
  view->edgeSpeedY = zoneY > 0 ? v * (1 + kEdgeSpeedSteps * depthY / zoneY) : 0;
  // A point exactly on a zone's inner border gets here with both sides 0. The tables hold 0 in the
  // centre, which is no cursor, so the present one stays.
  if (h != 0 || v != 0) {
    const auto& table = (inputFlags & kShift) ? kEdgeShiftCursors : kEdgeCursors;
    SetModeCursor(table[static_cast<size_t>(v + 1)][static_cast<size_t>(h + 1)]);
  }
  return 1;
}

// Changes the stored flags directly, so the cursor follows the key without waiting for the mouse
// to move. The last call keeps a shape cursor that the pick has just set.
void CPlayerMode::OnShiftKey(bool down) {
  if (down) {
    inputFlags |= kShift;
  } else {
    inputFlags &= ~kShift;
  }
  if (IsNavigation() && UpdateEdgeCursor() == 0) PickAt(false);
  UpdateCursor(true);
}

void CPlayerMode::ResetPick() {
  pick.ResetHit();
  pick.SetPoint(point.x, point.y);
  pick.camera = &Camera();
}

// The results go to the view on a miss as well, with -1 for a null node or group, so that an
// earlier pick doesn't linger.
bool CPlayerMode::PickNodes() {
  ResetPick();
  renderer->highlightGroup = nullptr;
  const bool hit = document->scene && PickObjects(pick, *document->scene);
  view->pickedPart = pick.hitNode;
  view->pickedGroup = pick.hitGroup;
  const auto* node = static_cast<const CNode*>(pick.hitNode);
  const auto* group = static_cast<const CMeshGroup*>(pick.hitGroup);
  view->SetPickedPart(node != nullptr ? node->number : -1, group != nullptr ? group->number : -1);
  return hit;
}

void CPlayerMode::RefreshCursor() {
  if (!UpdateEdgeCursor()) PickAt(false);
}

int CPlayerMode::EdgeTurnLoop() {
  // A second call while a loop runs is a request to stop it, not to start another inside it.
  if (loopState & kLoopRunning) return StopLoop();
  if (!renderer || !SceneReady() || !view) return 0;
  loopState = kLoopRunning;
  document->viewing = 1;
  SetModeCursor(cursor::kMoving);
  // The owner and its serial are kept in locals because pumping messages can destroy this object;
  // they are what the check for a living player after the loop uses.
  CPlayerDoc* owner = document;
  const int32_t serial = owner->serial;
  CNavigator& navigator = owner->walk->navigator;
  CCamera& camera = Camera();
  CCamera copy = camera;

  const bool pan = (inputFlags & kShift) != 0;
  int steps = 0;
  int stepX = 0;
  int stepY = 0;
  if (!pan) {
    navigator.SetRotateSpeed(view->rotateSpeed);
    // Rounded to the nearest count: a rotate step of 3 degrees gives 15 steps. The pixels are
    // divided as integers, so each step is then 6 sideways and 3 up or down.
    steps = static_cast<int>(kEdgeTurnDegrees / navigator.rotateStep + kHalf);
    if (steps > 0) {
      stepX = Sign(view->edgeSpeedX) * (kEdgeTurnPixelsX / steps);
      stepY = Sign(view->edgeSpeedY) * (kEdgeTurnPixelsY / steps);
    }
  } else {
    navigator.SetMoveSpeed(view->moveSpeed);
    const double length = kEdgePanPart * navigator.range;
    // The width of one pixel at the target, in scene units; 0 for a view without width, which
    // leaves the pan with no steps.
    const double pixel = camera.m_width > 0 ? 2.0 * camera.m_targetExtent / camera.m_width : 0.0;
    steps = static_cast<int>(length / navigator.moveStep + kHalf);
    // With a range of 100 the length is 20; a move step of 0.5 gives 40 steps, and a pixel of 0.04
    // makes each one 12 pixels.
    int d = steps > 0 && pixel > 0.0 ? static_cast<int>(length / steps / pixel) : 0;
    // The move step is finer than a pixel, so the pan goes one pixel at a time: a length of 20
    // with a pixel of 0.04 takes 500 steps.
    if (d <= 0) {
      steps = pixel > 0.0 ? static_cast<int>(length / pixel) : 0;
      d = 1;
    }
    stepX = Sign(view->edgeSpeedX) * d;
    stepY = Sign(view->edgeSpeedY) * d;
  }
  for (int i = 0; i < steps; ++i) {
    if (view->running) owner->StepAnimation(false);
    if (pan) {
      camera.Pan(stepX, 0, stepY);
    } else {
      camera.Orbit(stepX, stepY);
    }
    uint8_t blocked = 0;
    // A refused move ends the turn here, whereas GoToLoop carries on along its path.
    if (!owner->MoveCamera(*renderer, copy, true, blocked)) break;
    // The next move is tested from the last accepted camera, not from where the loop began.
    copy = camera;
    // A pump may end the document, and this controller with it.
    if (!owner->PumpMessages()) return 0;
    if (loopState & kLoopStop) break;
  }
  // Copied before the reset, because the keep-cursor bit is still needed below. That bit is set by
  // a mode that began during the loop and chose its own cursor.
  const uint8_t state = loopState;
  loopState = 0;
  owner->viewing = 0;
  view->PostRedraw();
  if (CPlayerDoc::IsPlayerAlive(owner, serial) && !(state & kLoopKeepCursor)) RefreshCursor();
  return 1;
}

int CPlayerMode::GoToLoop() {
  if (loopState & kLoopRunning) return StopLoop();
  if (!renderer || !SceneReady() || !view) return 0;
  loopState = kLoopRunning;
  CPlayerDoc* owner = document;
  owner->viewing = 1;
  const int32_t serial = owner->serial;
  // With the right button the walk jumps to its end: no frames are drawn and no messages pumped,
  // so nothing can interrupt it.
  const bool draw = !(inputFlags & kRightButton);
  if (draw) SetModeCursor(cursor::kMoving);

  CWalkWorld& world = *owner->walk;
  world.navigator.SetMoveSpeed(view->moveSpeed);
  world.navigator.SetRotateSpeed(view->rotateSpeed);
  CCamera& camera = Camera();
  WalkTargetKind kind = WalkTargetKind::surface;
  // The target is the last pick as it stands, so PickAt must have found one before this runs. A
  // zone replaces the hit point with its centre.
  CVector3D hitPoint = pick.hitPoint;
  CVector3D hitNormal = pick.hitNormal;
  if (pickZone) {
    kind = WalkTargetKind::zone;
    hitPoint = pickZone->GetCenter();
    hitNormal = pickZone->normal;
  } else if (pick.hitMesh && pick.hitMesh->panelCell) {
    kind = WalkTargetKind::panelCell;
  }
  double turn = 0.0;
  const std::vector<CVector3D> path = world.navigator.PlanWalk(camera, hitPoint, hitNormal, kind, turn);
  // The whole turn is in radians and is spread evenly in degrees: 1.5708 over 30 positions is 3
  // degrees each. An empty path must not reach the division.
  const double stepTurn = path.empty() ? 0.0 : turn / static_cast<double>(path.size()) * kDegreesPerRadian;
  CCamera copy = camera;
  for (const CVector3D& position : path) {
    if (view->running) owner->StepAnimation(false);
    MoveCamera(camera, 0.0, stepTurn, kMoveForward);
    // Taken after the turn, so the eye keeps its new direction and distance when the target is set
    // on the path position.
    const CVector3D offset = camera.m_eye - camera.m_target;
    camera.m_target = position;
    camera.m_eye = position + offset;
    uint8_t blocked = 0;
    if (!owner->MoveCamera(*renderer, copy, draw, blocked)) {
      // Turn on the spot: the eye behind the unchanged target.
      MoveCamera(camera, 0.0, stepTurn, kMoveForward);
      renderer->LoadView();
      if (draw) owner->RenderFrame(*renderer, false);
    }
    copy = camera;
    if (draw) {
      if (!owner->PumpMessages()) return 0;
      if (loopState & kLoopStop) break;
    }
  }
  const uint8_t state = loopState;
  loopState = 0;
  owner->viewing = 0;
  if (!draw) {
    // The steps were made without drawing, so the zones and the draw order are brought up to date
    // once, for the final position.
    world.zones.Update(camera);
    renderer->SortDrawLists();
  }
  view->PostRedraw();
  if (CPlayerDoc::IsPlayerAlive(owner, serial) && !(state & kLoopKeepCursor)) RefreshCursor();
  return 1;
}

// The right button's edge move: one undrawn jump in place of the loop. It turns by 200 by 100
// pixels, twice the edge turn, or pans the same length as the loop does. A refused move returns
// before zones and draw lists are touched.
int CPlayerMode::EdgeStep() {
  if (!renderer || !SceneReady() || !view) return 0;
  CCamera& camera = Camera();
  const CCamera copy = camera;
  if (inputFlags & kShift) {
    const double pixel = camera.m_width > 0 ? 2.0 * camera.m_targetExtent / camera.m_width : 0.0;
    const int d = pixel > 0.0 ? static_cast<int>(kEdgePanPart * document->walk->navigator.range / pixel) : 0;
    camera.Pan(Sign(view->edgeSpeedX) * d, 0, Sign(view->edgeSpeedY) * d);
  } else {
    camera.Orbit(Sign(view->edgeSpeedX) * kEdgeStepPixelsX, Sign(view->edgeSpeedY) * kEdgeStepPixelsY);
  }
  uint8_t blocked = 0;
  if (!document->MoveCamera(*renderer, copy, false, blocked)) return 0;
  document->walk->zones.Update(camera);
  renderer->SortDrawLists();
  view->PostRedraw();
  return 1;
}

int CPlayerMode::OnViewDrag(bool zoom) {
  const bool running = view->running != 0;
  // The animation sees the event first. Its kBegin and kEnd handling is what resumes and pauses
  // playback around a mode switch.
  if (running) OnAnimation(false);
  const int idleCursor = zoom ? cursor::kZoom : cursor::kOrbit;
  switch (event) {
    case kBegin:
      SetModeCursor(idleCursor);
      if (!running) document->viewing = 0;
      break;
    case kMove:
      if (!(inputFlags & kLeftButton)) {
        PickAt(false);
        break;
      }
      if (running) {
        // OnAnimation does nothing for kMove, so the event is changed for one call to step the
        // animation during the drag, then put back for the code that follows.
        event = kAdvance;
        OnAnimation(false);
        event = kMove;
      }
      document->viewing = 1;
      // Measured from the last handled point, since anchor moves along: x going from 100 to 110 to
      // 115 gives 10, then 5.
      delta = {point.x - anchor.x, point.y - anchor.y};
      if (inputFlags & kShift) {
        Camera().Pan(delta.x, delta.y, 0);
        SetModeCursor(cursor::kPan);
      } else if (zoom) {
        // Dragging 50 pixels down widens the view angle by 10 degrees.
        view->SetFOVY(Camera().m_viewAngle + kZoomDegreesPerPixel * delta.y);
        SetModeCursor(cursor::kZoom);
      } else {
        Camera().Orbit(delta.x, delta.y);
        ApplyAngleLimits(Camera(), view->limits);
        SetModeCursor(cursor::kOrbit);
      }
      renderer->LoadView();
      document->RenderFrame(*renderer, false);
      anchor = point;
      break;
    case kPress:
      anchor = point;
      PickAt(true);
      // The pick may have left a zone or shape cursor; the press shows the mode's own cursor
      // again.
      UpdateCursor(false);
      if (document->scene && document->scene->pickOverlay) {
        document->RenderFrame(*renderer, false);
        // Makes the release post a redraw even if the mouse never moved, which replaces the frame
        // drawn here for the overlay.
        document->viewing = 1;
      }
      break;
    case kRelease:
      if (document->viewing) {
        if (!running) document->viewing = 0;
        view->PostRedraw();
      }
      break;
    case kEnd:
      mode = kNone;
      break;
    default:
      break;
  }
  return 1;
}

int CPlayerMode::OnOrbit() { return view ? OnViewDrag(false) : 0; }

int CPlayerMode::OnZoom() { return view ? OnViewDrag(true) : 0; }

int CPlayerMode::OnZoomWindow() {
  if (!view) return 0;
  if (view->running) OnAnimation(false);
  CCamera& camera = Camera();
  switch (event) {
    case kBegin:
      // Ends a walk loop that is still running and keeps it from replacing the cursor set next.
      AddDragFlags(kLoopStop | kLoopKeepCursor);
      SetModeCursor(cursor::kZoom);
      ResetZoom();
      zoomActive = 1;
      break;
    case kPress: {
      // ZoomRect is given a copy here and below, so point and anchor keep the raw pointer
      // position.
      CPixelPoint centre = point;
      const CPixelRect rect = ZoomRect(camera, centre, nullptr);
      renderer->DragRect(nullptr, &rect);
      anchor = press = point;
      break;
    }
    case kMove:
      if (inputFlags & kLeftButton) {
        CPixelPoint from = anchor;
        CPixelPoint to = point;
        // The earlier rectangle is not stored but worked out again from anchor, so anchor must
        // stay at the position last drawn.
        const CPixelRect before = ZoomRect(camera, from, nullptr);
        const CPixelRect after = ZoomRect(camera, to, nullptr);
        renderer->DragRect(&before, &after);
        anchor = point;
      }
      break;
    case kRelease: {
      CPixelPoint last = anchor;
      const CPixelRect drawn = ZoomRect(camera, last, nullptr);
      // Null means that no new rectangle follows, just as the press passed null for the earlier
      // one.
      renderer->DragRect(&drawn, nullptr);
      CPixelPoint centre = point;
      const CPixelRect rect = ZoomRect(camera, centre, nullptr);
      SetProjection(camera, &rect, zoomWindow);
      renderer->LoadProjection(zoomWindow);
      view->PostRedraw();
      break;
    }
    case kEnd:
      // Leaving the mode brings back the whole view, and clearing zoomActive stops ZoomWindow from
      // handing the window out.
      SetProjection(camera, nullptr, zoomWindow);
      renderer->LoadProjection(zoomWindow);
      zoomActive = 0;
      view->PostRedraw();
      mode = kNone;
      break;
    default:
      break;
  }
  return 1;
}

int CPlayerMode::OnSelect() {
  if (!view) return 0;
  switch (event) {
    case kBegin:
      SetModeCursor(cursor::kStandard);
      break;
    case kPress:
      document->animationInteraction = kInteractionPick;
      PickNodes();
      view->FireOnPick(kPickShape);
      break;
    case kEnd:
      mode = kNone;
      break;
    default:
      break;
  }
  return 1;
}

int CPlayerMode::OnWalk() {
  if (!view) return 0;
  const bool running = view->running != 0;
  // Kept for the press branch: 1 means that the press hit a node of the running animation and is
  // used up.
  const int animationResult = running ? OnAnimation(false) : 0;
  const bool drag = view->walkStyle == CPlayerView::kDragStyle;
  const bool looping = (loopState & kLoopRunning) != 0;
  switch (event) {
    case kBegin:
      AddDragFlags(kLoopStop | kLoopKeepCursor);
      SetModeCursor(drag ? cursor::kStandard : cursor::kWalkTarget);
      if (!running) document->viewing = 0;
      break;
    case kMove:
      // The loop owns the camera and the cursor until it ends, so moves are ignored meanwhile.
      if (looping) break;
      if (drag && (inputFlags & (kLeftButton | kRightButton))) {
        document->viewing = 1;
        delta = {point.x - anchor.x, point.y - anchor.y};
        if (view->timerWalk) {
          view->walkFlags = inputFlags;
          // Measured from the press point, not from the last move: this is the held speed that
          // StepHeldWalk reads on each tick.
          view->walkSpeedX = point.x - press.x;
          view->walkSpeedY = point.y - press.y;
        }
        anchor = point;
      } else if (drag) {
        PickAt(false);
      } else if (!UpdateEdgeCursor()) {
        PickAt(false);
      }
      break;
    case kPress:
    case kRightPress:
      if (!running) document->viewing = 0;
      anchor = press = point;
      // A press that is held without moving must not walk at the speed of an earlier drag.
      view->walkSpeedX = view->walkSpeedY = 0;
      if (drag) {
        // A press during a loop serves just to stop it. Otherwise a zone starts a go-to walk, a
        // picked shape uses up the click, and anything else begins the held walk.
        if (AddDragFlags(kLoopStop)) break;
        if (PickAt(true)) {
          view->PostGoTo();
          break;
        }
        if (picked) break;
        view->timerWalk = 1;
        view->SetTimerPeriod(CPlayerView::kTimerWalkPeriod);
        SetModeCursor(cursor::kStandard);
        document->walkIndicator.shown = true;
        break;
      }
      // At the edge the right button jumps at once, while the left posts the animated turn through
      // the view, so the loop doesn't run inside this handler.
      if (UpdateEdgeCursor()) {
        if (event == kRightPress) {
          EdgeStep();
        } else {
          view->PostEdgeTurn();
        }
        break;
      }
      if (animationResult == 0 && PickAt(true)) {
        view->PostGoTo();
      } else {
        if (document->scene && document->scene->pickOverlay && !looping) view->PostRedraw();
        // Also reached while a loop runs, since the edge test and PickAt both answer 0 then; the
        // press becomes a request to stop.
        AddDragFlags(kLoopStop);
      }
      break;
    case kRelease:
    case kRightRelease:
      // The button that started a go-to walk or an edge turn may be let go during the loop;
      // clearing viewing here would cut into the loop's own use of it.
      if (looping) break;
      if (!running) document->viewing = 0;
      if (drag) view->PostRedraw();
      view->timerWalk = 0;
      document->walkIndicator.shown = false;
      if (drag && !running) {
        // A running animation still needs the faster timer, so the idle period is set only without
        // one.
        view->SetTimerPeriod(CPlayerView::kIdlePeriod);
        SetModeCursor(cursor::kStandard);
      }
      break;
    case kDoubleClick:
      if (!drag) StopLoop();
      break;
    case kEnd:
      mode = kNone;
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace kvv
