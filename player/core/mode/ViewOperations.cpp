/*
 * Applies requests about the view to the shared document, the view state and the renderer's
 * working camera. Scene-dependent operations start with Ready, which guards the scene and walk
 * pointers they dereference. Those that step, switch or turn the camera first ask a running
 * movement loop to stop and interrupt the frame, then change the camera and reload the view. The
 * active group is state held in the view: SetActiveGroup fills it, and SetActiveDisplay and
 * SnapCamera read it later.
 */
#include "player/core/mode/ViewOperations.h"

#include <cmath>
#include <cstdlib>

#include "core/geometry/primitives/Box.h"
#include "player/core/anim/KvvPlayback.h"
#include "player/core/doc/PlayerDoc.h"
#include "player/core/doc/PlayerRenderer.h"
#include "player/core/doc/PlayerView.h"
#include "player/core/doc/ViewRenderer.h"
#include "player/core/mode/KeyWalk.h"
#include "player/core/mode/PlayerMode.h"
#include "player/core/render/RenderContext.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/tree/KvvObjectTree.h"
#include "player/core/walk/camera/CameraSteps.h"
#include "player/core/walk/world/WalkWorld.h"

namespace kvv {

namespace {

// A value or correction below this means none.
constexpr double kNoValue = 0.001;

// Marks the group and its whole subtree; groups above it are left as they are.
void ShowGroup(CMeshGroup& group) {
  group.visible = true;
  for (CMeshGroup& child : group.children) ShowGroup(child);
}

// Gathers vertices from the whole subtree whether or not the groups are visible. Mesh numbers
// beyond the scene's list are skipped, so the box can stay without a point; SnapCamera tests for
// that.
void ExtendByGroup(const CKvvScene& scene, const CMeshGroup& group, CBox3D& box) {
  for (size_t mesh : group.meshes) {
    if (mesh >= scene.meshes.size()) continue;
    for (const CVector3F& p : scene.meshes[mesh]->positions) box.Extend(CVector3D(p));
  }
  for (const CMeshGroup& child : group.children) ExtendByGroup(scene, child, box);
}

}  // namespace

ViewOperations::ViewOperations(CPlayerDoc& document, CPlayerView& view, CPlayerRenderer& renderer, CKvvRC& rc)
    : m_document(document), m_view(view), m_renderer(renderer), m_rc(rc) {}

bool ViewOperations::Ready() const {
  return m_document.loadState == CPlayerDoc::kReady && m_document.scene != nullptr && m_document.walk != nullptr;
}

bool ViewOperations::TransformView(int mode, int axis, double value, double fovy, int& collision) {
  // Set before the first return, so the caller reads a defined status even when the call fails.
  collision = kNoCollision;
  if (!Ready()) return false;
  if (m_document.mode != nullptr) m_document.mode->AddDragFlags(CPlayerMode::kLoopStop);
  m_document.InterruptFrame();
  // A copy, not a reference: MoveView gets the camera as it stood before the step even while the
  // renderer's own camera changes.
  const CCamera saved = m_renderer.Camera();
  CNavigator& navigator = m_document.walk->navigator;
  navigator.SetMoveSpeed(m_view.moveSpeed);
  navigator.SetRotateSpeed(m_view.rotateSpeed);
  // NaN and infinities count as not given, as does 0.0005. A negative value such as -5 is given
  // and reverses the direction.
  const bool given = std::isfinite(value) && std::fabs(value) >= kNoValue;
  const int along = std::abs(axis);
  switch (mode) {
    case kMove: {
      const double v = given ? value : navigator.moveStep;
      double step = 0.0;
      // Axes 1 and 2 run against the sign of `axis`, axis 3 runs with it: a value of 100 gives
      // -100 for axis 1, +100 for axis -1 and +100 for axis 3.
      if (along == 1 || along == 2) step = axis <= 0 ? v : -v;
      if (along == 3) step = axis <= 0 ? -v : v;
      collision = MoveView(m_document, m_renderer, saved, step, 0.0, along - 1, false);
      return true;
    }
    case kTurn: {
      double v = given ? value : navigator.rotateStep;
      if (axis > 0) v = -v;
      collision = MoveView(m_document, m_renderer, saved, 0.0, v, along - 1, false);
      return true;
    }
    case kZoom:
      // The axis plays no part here, and the value is the angle itself, not a step added to the
      // old one.
      m_view.SetFOVY(given ? value : fovy);
      m_renderer.LoadView();
      return true;
    default:
      return false;
  }
}

bool ViewOperations::SetView(int index, bool override, int fovy, int high, int& controlFovy) {
  if (!Ready() || index < 0 || static_cast<size_t>(index) >= m_document.scene->cameras.size()) return false;
  CKvvScene& scene = *m_document.scene;
  CWalkWorld& walk = *m_document.walk;
  // A movement loop under way stops at its next step: it moved the camera that goes.
  if (m_document.mode != nullptr) m_document.mode->AddDragFlags(CPlayerMode::kLoopStop);
  m_document.InterruptFrame();
  CCamera& camera = m_renderer.Camera();
  CViewRenderer::TakeCamera(camera, *scene.cameras[static_cast<size_t>(index)], scene.bounds);
  const bool walking = camera.m_fixedDistance != 0;
  if (walking) {
    // ToggleHeight flips the state, so it may run only when the wanted height differs from the
    // present one. Both sides are reduced to bool first, so a `high` of 2 equals an eyeHigh of 1.
    const bool switchHeight = override && (high != 0) != (scene.eyeHigh != 0);
    if (switchHeight) scene.ToggleHeight();
    walk.SelectHeight(scene.eyeHigh != 0);
    if (switchHeight) walk.walls.ApplyHeight(camera);
    // The override reaches this camera alone. With a view angle of 45 and an override of 60 the
    // camera gets 60, while the control is still told 45.
    SetViewAngle(camera, override ? fovy : m_view.fovy, camera.m_width, camera.m_height, 1);
    controlFovy = m_view.fovy;
  } else {
    controlFovy = static_cast<int>(camera.m_viewAngle);
  }
  m_renderer.SetViewport(camera.m_width, camera.m_height);
  if (m_rc.MakeCurrent(1)) m_rc.SetProjection();
  m_renderer.LoadView();
  // A walk camera stands on the floor at the selected height, wherever its record put it.
  if (walking && scene.keepCamera == 0 && walk.floors.FollowFloor(camera)) {
    // The camera moved after the view was loaded above, so projection and view are set again.
    walk.walls.ApplyHeight(camera);
    if (m_rc.MakeCurrent(1)) m_rc.SetProjection();
    m_renderer.LoadView();
  }
  // The fades follow the new eye before the lists are sorted with them.
  walk.zones.Update(camera);
  if (scene.keepCamera == 0) m_renderer.SortDrawLists();
  if (m_document.mode != nullptr) m_document.mode->ResetZoom();
  m_view.PostRedraw();
  return true;
}

void ViewOperations::RefreshCameras(int remembered) {
  if (!Ready()) return;
  CKvvScene& scene = *m_document.scene;
  CCamera& camera = m_renderer.Camera();
  if (camera.m_fixedDistance == 0) {
    // An orbit camera shows the control's new angle; walk cameras keep the view's.
    SetFieldOfView(camera, m_view.fovy);
    // Put back before the calls below, which hand out the view's angle. If the view had 50 and the
    // control sets 30 while orbiting, the orbit camera shows 30 and walk cameras go on with 50.
    m_view.fovy = remembered;
  }
  SetViewAngle(camera, m_view.fovy, camera.m_width, camera.m_height, 1);
  for (const std::unique_ptr<CCamera>& c : scene.cameras) SetViewAngle(*c, m_view.fovy, c->m_width, c->m_height, 0);
  m_document.walk->walls.ApplyHeight(camera);
  if (m_rc.MakeCurrent(1)) m_rc.SetProjection();
  m_renderer.LoadView();
  m_renderer.SortDrawLists();
}

// Sets an absolute angle rather than adding a step; a `which` other than kAzimuth means elevation.
bool ViewOperations::TurnView(int which, double angle) {
  if (!Ready()) return false;
  if (m_document.mode != nullptr) m_document.mode->AddDragFlags(CPlayerMode::kLoopStop);
  m_document.InterruptFrame();
  TurnCameraTo(m_renderer.Camera(), which == kAzimuth ? kTurnAzimuth : kTurnElevation, angle);
  m_renderer.LoadView();
  return true;
}

// The old group is dropped first, so a failed call leaves none active. If the node exists but the
// group does not, the result is still true: the numbers are kept while the group pointer, and with
// it the highlight, is null.
bool ViewOperations::SetActiveGroup(int32_t pid, int32_t gid, bool highlight) {
  ClearActive();
  if (!Ready()) return false;
  CNode* node = FindNode(*m_document.scene, pid);
  if (node == nullptr) return false;
  m_view.activePart = node;
  m_view.activePartNumber = pid;
  m_view.activeGroupNumber = gid;
  m_view.activeGroup = FindGroup(*node, gid);
  if (highlight) m_renderer.highlightGroup = m_view.activeGroup;
  return true;
}

void ViewOperations::ClearActive() {
  m_view.ForgetActive();
  m_renderer.highlightGroup = nullptr;
}

bool ViewOperations::SetActiveDisplay(bool active) {
  if (!Ready()) return false;
  // Hiding must come before ShowGroup; the other way round the group would be hidden again.
  SetVisible(*m_document.scene, !active);
  if (!active) return true;
  if (m_view.activeGroup == nullptr) return false;
  ShowGroup(*m_view.activeGroup);
  return true;
}

bool ViewOperations::SnapCamera(bool active) {
  CCamera& camera = m_renderer.Camera();
  // A walk camera is refused.
  if (!Ready() || camera.m_fixedDistance != 0) return false;
  const CKvvScene& scene = *m_document.scene;
  CBox3D box;
  if (active) {
    if (m_view.activeGroup == nullptr) return false;
    ExtendByGroup(scene, *m_view.activeGroup, box);
  } else {
    box.Extend(CVector3D(scene.bounds.min));
    box.Extend(CVector3D(scene.bounds.max));
  }
  // A group without vertices (or an empty scene) gives nothing to fit.
  if (!box.IsValid()) return false;
  camera.Fit(box);
  if (m_rc.MakeCurrent(1)) m_rc.SetProjection();
  m_renderer.LoadView();
  return true;
}

// Select mode is tested first and hides the pause state: a paused animation then reports an empty
// string, not "pause".
const char* ViewOperations::ModeStatus(const CPlayerDoc& document, const CPlayerView& view) {
  if (view.selectMode != 0) return view.running != 0 ? "select" : "";
  if (view.running != 0) return "play";
  return document.animation.mode == kModePaused ? "pause" : "";
}

}  // namespace kvv
