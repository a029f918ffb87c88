/*
 * Keeps the process-wide list of live documents, and draws and animates the scene of a document.
 * Pumping messages can delete the document in the middle of a frame, so the frame code saves the
 * serial first and asks IsPlayerAlive before it touches a member again. A still frame goes from
 * Redraw through jittered passes or one RenderFrame. Playback goes from StepSet or ApplySet, which
 * leave the changed elements in `animation`, to TakeChanged, which hands them to the renderer
 * before the frame is drawn. StartAnimation makes the player that the other playback calls need.
 */
#include "player/core/doc/PlayerDoc.h"

#include <algorithm>
#include <chrono>

#include "platform/os/MessagePump.h"
#include "player/core/doc/ModeController.h"
#include "player/core/doc/PlayerRenderer.h"
#include "player/core/doc/PlayerView.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/walk/world/WalkWorld.h"

namespace kvv {

namespace {

// The process-wide list of live documents, the serial counter and the current document.
std::vector<CPlayerDoc*>& Live() {
  // Built at the first call, so a document constructed during static initialisation already finds
  // the list.
  static std::vector<CPlayerDoc*> live;
  return live;
}
int32_t g_nextSerial = 0;
CPlayerDoc* g_current = nullptr;

constexpr double kHalf = 0.5;
constexpr int kPassSide = 2;           // 2 x 2 anti-aliasing passes
constexpr double kFirstShift = -0.75;  // pixels, then half a pixel more
constexpr double kShiftStep = 0.5;
// Four passes of 0.25 add up to a full image.
constexpr float kPassWeight = 0.25f;
constexpr float kPassCount = 4.0f;

// The millisecond clock that playback runs on, counted from its first reading
// so that it stays far from the ends of 32 bits.
int32_t Milliseconds() {
  // The origin is taken before the reading below it, so the first result is not negative.
  static const auto origin = std::chrono::steady_clock::now();
  const auto elapsed = std::chrono::steady_clock::now() - origin;
  return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// What the object pick found, for the pick triggers: the shape group hit
// (with the groups holding it) or else the node's part reference, the
// reference placing it and the material number.
CAnimPick PickOf(const CKvvPC& pc) {
  CAnimPick pick;
  const auto* node = static_cast<const CNode*>(pc.hitNode);
  const auto* group = static_cast<const CMeshGroup*>(pc.hitGroup);
  // The pick points into the node itself, so it must not outlive the scene that holds the node.
  if (node != nullptr && node->hasReference) pick.reference = &node->reference;
  if (group != nullptr && group->element != nullptr)
    pick.SetGroup(group->element);
  else
    pick.element = pick.reference;
  pick.material = pc.hitMaterial;
  return pick;
}

template <typename T>
bool Listed(const std::vector<const void*>& list, const T* element) {
  // Elements are matched by address. A null target counts as not listed, so callers pass optional
  // pointers unchecked.
  return element != nullptr && std::find(list.begin(), list.end(), element) != list.end();
}

}  // namespace

CPlayerDoc::CPlayerDoc() : serial(g_nextSerial++) {
  animation.now = Milliseconds;
  Live().push_back(this);
}

CPlayerDoc::~CPlayerDoc() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (g_current == this) g_current = nullptr;
}

// The pointer is compared with the list before it is read, so it may belong to a deleted document.
// The serial tells apart a new document that was given the same address: a caller that saved
// serial 4 gets 0 when serial 5 now lives there.
int CPlayerDoc::IsPlayerAlive(const CPlayerDoc* document, int32_t serial) {
  if (!document) return 0;
  const auto& live = Live();
  if (std::find(live.begin(), live.end(), document) == live.end()) return 0;
  return serial == kAnySerial || document->serial == serial ? 1 : 0;
}

CPlayerDoc* CPlayerDoc::FindOtherLoading(const CPlayerDoc* document) {
  for (CPlayerDoc* other : Live()) {
    if (other != document && other->loading) return other;
  }
  return nullptr;
}

// The documents must have been created with new. The loop ends because the destructor removes the
// entry that back() returned.
void CPlayerDoc::DeleteAll() {
  // Each destructor takes its document off the list.
  while (!Live().empty()) delete Live().back();
  Live().shrink_to_fit();
}

CPlayerDoc* CPlayerDoc::Current() { return g_current; }

CPlayerDoc* CPlayerDoc::SetCurrent() {
  CPlayerDoc* previous = g_current;
  g_current = this;
  return previous;
}

int CPlayerDoc::PumpMessages() {
  // Copied before the pump, because a handler may delete this document and its own field could
  // then no longer be read.
  const int32_t mine = serial;
  orv::PumpMessages();
  // The document may be gone: look at it only once it is known to live.
  if (!IsPlayerAlive(this, mine)) return 0;
  return abort ? 0 : 1;
}

// The flag is looked at between anti-aliasing passes, so a pass under way still finishes. Redraw
// also calls this after a complete frame, to turn the still-only mirrors off again.
void CPlayerDoc::InterruptFrame() {
  interrupt = 1;
  if (view && view->reflectionMode == kReflectionInStill) {
    if (CPlayerRenderer* renderer = GetRenderer()) renderer->reflection = 0;
  }
}

// The first renderer added is the one GetRenderer returns. Both lists hold plain pointers that the
// destructor does not delete, and `view` is set separately by SetView.
void CPlayerDoc::AddView(CPlayerView* added, CPlayerRenderer* renderer) {
  views.push_back(added);
  renderers.push_back(renderer);
}

void CPlayerDoc::RenderFrame(CPlayerRenderer& renderer, bool linear) {
  TakePickOverlay();
  renderer.DrawFrame(linear);
}

void CPlayerDoc::TakePickOverlay() {
  CSceneRenderer* drawn = DrawnScene();
  if (drawn != nullptr && view != nullptr) drawn->picked = {view->clickedId, view->clickedSub};
}

bool CPlayerDoc::DrawJittered(CPlayerRenderer& renderer, const CZoomFrustum& shifted) {
  return renderer.DrawJittered(shifted);
}

int CPlayerDoc::RenderAntiAliased(CPlayerRenderer& renderer, int /*width*/, int /*height*/) {
  const int32_t nesting = frameNesting;
  const int32_t mine = serial;
  // The liveness test must stay first: the others read members, which are gone once the document
  // is deleted. A nested Redraw that completes leaves `interrupt` set, and so ends this older
  // frame too.
  auto stopped = [&] { return !IsPlayerAlive(this, mine) || interrupt || frameNesting > nesting; };
  if (stopped()) return 0;
  renderer.ClearAccumulation();
  const CZoomFrustum base = window;
  int passes = 0;
  for (int row = 0; row < kPassSide; ++row) {
    for (int column = 0; column < kPassSide; ++column) {
      CZoomFrustum shifted = base;
      // The shifts are -0.75 and -0.25 pixel. The whole-view window from Redraw already carries
      // +0.5, so the samples land at -0.25 and +0.25 pixel around the true view.
      const double dx = (kFirstShift + kShiftStep * column) * base.pixelX;
      const double dy = (kFirstShift + kShiftStep * row) * base.pixelY;
      shifted.left += dx;
      shifted.right += dx;
      shifted.bottom += dy;
      shifted.top += dy;
      if (!DrawJittered(renderer, shifted)) return 0;
      renderer.Accumulate(kPassWeight);
      // Scaling by 4/n shows a partial sum at full brightness: after one pass 0.25 x 4 = 1, after
      // two 0.5 x 2 = 1. The picture sharpens as passes are added instead of growing brighter.
      renderer.ShowAccumulation(kPassCount / static_cast<float>(++passes));
      // Pending input is handled after each pass, which is what allows it to stop the frame.
      if (!PumpMessages()) return 0;
      if (stopped()) return 0;
    }
  }
  renderer.EndCompositeFrame();
  return 1;
}

int CPlayerDoc::Redraw(CPlayerRenderer* renderer) {
  if (loading || !renderer || !view || !view->IsCreated()) return 0;
  // The jittered passes do not go through RenderFrame, so the overlay is brought up to date here
  // for them.
  TakePickOverlay();
  const int32_t mine = serial;
  // The last complete frame left this set through InterruptFrame; without the reset the
  // anti-aliased path would return before its first pass.
  interrupt = 0;
  CCamera& camera = renderer->Camera();
  const int w = camera.m_width;
  const int h = camera.m_height;
  if (w < 1 || h < 1) return 0;

  // With a half height of 1 and a view of 200 x 100, l is 2 and a pixel measures 0.02 both ways,
  // so the shifted window runs from -1.99 to 2.01 across. The size test above keeps the divisions
  // from meeting zero.
  const double c = camera.m_halfHeight;
  const double l = c * w / h;
  const double px = 2.0 * l / w;
  const double py = 2.0 * c / h;
  if (const CZoomFrustum* zoom = ZoomWindow()) {
    window = *zoom;
  } else {
    // The whole view shifted by half a pixel.
    window.left = px * kHalf - l;
    window.right = window.left + w * px;
    window.bottom = py * kHalf - c;
    window.top = window.bottom + h * py;
    window.pixelX = px;
    window.pixelY = py;
  }
  if (view->reflectionMode == kReflectionInStill) renderer->reflection = 1;
  renderer->Prepare();
  ++frameNesting;
  int done = 0;
  // Anti-aliasing is left out during animation; the single frame drawn instead counts as done.
  if (!renderer->animation && renderer->HasAccumulation() && view->antiAlias) {
    done = RenderAntiAliased(*renderer, w, h);
  } else {
    RenderFrame(*renderer, true);
    done = 1;
  }
  // Must come before frameNesting is touched, since the passes pump messages.
  if (!IsPlayerAlive(this, mine)) return 0;
  --frameNesting;
  if (abort || !done) return 0;
  // The last jittered pass used a shifted window, so the unshifted projection, or that of the
  // zoom, is loaded again.
  CZoomFrustum whole;
  SetProjection(camera, nullptr, whole);
  renderer->LoadProjection(ZoomWindow() ? *ZoomWindow() : whole);
  renderer->SetViewport(w, h);
  InterruptFrame();
  return 1;
}

int CPlayerDoc::StartAnimation() {
  if (animation.mode == kModeRunThrough || animation.mode == kModePlaying) return 0;
  animationSet = GetAnimationSet();
  if (!animationSet) return 0;
  viewing = 1;
  // The renderer may be null: the set then plays without a camera and without frames.
  CPlayerRenderer* renderer = GetRenderer();
  if (renderer) renderer->animation = 1;
  animation.Reset();
  animation.localMode = kLocalMode;
  animation.camera = renderer ? &renderer->Camera() : nullptr;
  // The players are made afresh: a new start bakes every animation again.
  m_player = std::make_unique<CAnimSetPlayer>(*animationSet);
  if (scene)
    m_player->Bind(*scene, renderer ? &renderer->Camera() : nullptr);
  else
    m_player->BindCamera(renderer ? &renderer->Camera() : nullptr);
  animation.ResetClock();
  // The first step runs in the starting mode; the first keys are applied after it, so the first
  // frame shows the opening state before StepAnimation moves on.
  animation.mode = kModeStarting;
  StepSet();
  animation.mode = kModePlaying;
  ApplySet();
  TakeChanged();
  if (renderer) RenderFrame(*renderer, false);
  return StepAnimation(true);
}

// Keeps the existing player, so the animations go on from where they were instead of being baked
// again.
int CPlayerDoc::ResumeAnimation() {
  animation.localMode = kLocalMode;
  animation.mode = kModePlaying;
  return StepAnimation(true);
}

int CPlayerDoc::RewindAnimation() {
  animation.localMode = kLocalMode;
  if (!m_player) return 0;
  ApplySet();
  TakeChanged();
  if (CPlayerRenderer* renderer = GetRenderer()) RenderFrame(*renderer, false);
  return 1;
}

int CPlayerDoc::StepAnimation(bool render) {
  if (!animationSet) return 0;
  viewing = 1;
  CPlayerRenderer* renderer = GetRenderer();
  if (renderer) renderer->animation = 1;
  animation.SetTime(-1);
  // Cleared before the step, so TakeChanged sees what this step changed and nothing older.
  animation.ClearChanged();
  const int result = StepSet();
  // Reset once the step has read it, so one pick or key reaches the triggers in a single step.
  animationInteraction = 0;
  if (result != kStepIdle && result != kStepFailed) {
    TakeChanged();
    if (render && renderer) RenderFrame(*renderer, false);
  }
  // Tested after drawing, so a step that pauses or stops playback still shows its last change.
  if (animation.mode == kModePaused || animation.mode == kModeStopped) {
    viewing = 0;
    return 0;
  }
  return 1;
}

int CPlayerDoc::ExecuteAnimation(int32_t id) {
  if (!m_player) return 0;
  animation.AddTrigger(id);
  return 1;
}

// The player goes first because it was made from the set. ExecuteAnimation and RewindAnimation
// then return 0 until the next start.
void CPlayerDoc::DropAnimation() {
  m_player.reset();
  animationSet = nullptr;
  animation.Reset();
}

const CZoomFrustum* CPlayerDoc::ZoomWindow() const { return mode != nullptr ? mode->ZoomWindow() : nullptr; }

int CPlayerDoc::StepSet() {
  if (!m_player) return kStepIdle;
  animation.interaction = animationInteraction;
  if (animationInteraction == kInteractionPick && mode) animation.pick = PickOf(mode->LastPick());
  return m_player->Step(animation);
}

int CPlayerDoc::ApplySet() { return m_player ? m_player->Apply(animation) : 0; }

void CPlayerDoc::TakeChanged() {
  CPlayerRenderer* renderer = GetRenderer();
  if (!m_player || !renderer) return;
  const std::vector<const void*>& changed = animation.changed;
  // The flags gather over all players, so many changed targets cost one view reload and one sort.
  bool flown = false;
  bool moved = false;
  for (size_t i = 0; i < m_player->Size(); ++i) {
    const CAnimTarget& target = m_player->Player(i)->target;
    flown = flown || Listed(changed, target.camera);
    // A group's move re-places the part holding it.
    const CShapeGroup* holder = target.group ? target.group->GetNonGroupParent() : nullptr;
    moved = moved || Listed(changed, target.reference) || Listed(changed, target.group) || Listed(changed, holder);
  }
  if (flown) {
    // The flight's camera keeps the view's size; its view volume follows its angle.
    CCamera& camera = renderer->Camera();
    int width = -1;
    int height = -1;
    camera.SetSize(&width, &height);
    CZoomFrustum whole;
    SetProjection(camera, nullptr, whole);
    renderer->LoadProjection(ZoomWindow() ? *ZoomWindow() : whole);
    renderer->LoadView();
  }
  if (moved) {
    if (CSceneRenderer* drawn = DrawnScene()) drawn->UpdateHidden();
  }
  if (flown || moved) renderer->SortDrawLists();
}

// Both are kept as plain pointers, so the owner must keep them alive while the document uses them.
void CPlayerDoc::AttachScene(CKvvScene& shown, CWalkWorld& world) {
  scene = &shown;
  walk = &world;
  world.TakeVolumes(shown);
}

int CPlayerDoc::MoveCamera(CPlayerRenderer& renderer, const CCamera& saved, bool render, uint8_t& blocked) {
  blocked = 0;
  CCamera& camera = renderer.Camera();
  // The renderer's camera already holds the new position, and `saved` the old one. Without a walk
  // world or a fixed distance the move is taken untested.
  const bool walking = walk && camera.m_fixedDistance;
  if (walking && !walk->MoveCamera(saved, camera, blocked)) {
    camera = saved;
    renderer.LoadView();
    return 0;
  }
  renderer.LoadView();
  // A zone that came near or went away changes what its surfaces hide.
  if (walking && !walk->zones.zones.empty()) renderer.SortDrawLists();
  if (render) RenderFrame(renderer, false);
  return 1;
}

}  // namespace kvv
