/*
 * Decides at each step whether an animation's frames may move. A run goes from armed to fired when
 * its condition holds, waits out the delay, spends one check as starting and then runs until the
 * player marks it ended. The player calls Check before it advances and answers with RunState when
 * Check refuses. In return the trigger rewinds the player when it fires, and reads the state of a
 * watched animation through the context's set.
 */
#include "player/core/anim/KvvAnimTrigger.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "player/core/anim/KvvAnimSetPlayer.h"
#include "player/core/anim/KvvPlayback.h"

namespace kvv {

namespace {

constexpr int kRunResultOther = 0;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

}  // namespace

void CAnimTrigger::Start(const CAnimContext& context) {
  state = m_event.kind == kTriggerAtStart ? kRunPending : kRunArmed;
  triggerTime = context.clock;
}

bool CAnimTrigger::Check(CAnimContext& context, CAnimPlayer& player) {
  // The ended state lasts until this check, so an animation that follows this one can see it for
  // one round, whether it is stepped earlier or later in the set.
  if (state == kRunEnded) state = kRunArmed;
  if (m_event.kind == kTriggerAtStart) {
    // The delay counts from the start of playback.
    if (state == kRunPending) state = kRunFired;
  } else if (state == kRunArmed && context.mode != kModeRunThrough && Fires(context, player)) {
    Fire(context, player);
  }
  if (state == kRunStarting) state = kRunRunning;
  // Running through skips conditions and delays: a run not yet under way starts at the current
  // clock and its frames step at once.
  if (context.mode == kModeRunThrough) {
    if (state != kRunRunning) {
      state = kRunStarting;
      runStart = context.clock;
    }
    return true;
  }
  if (state == kRunArmed && m_event.idEnabled != 0 && context.HasTrigger(m_event.startId)) Fire(context, player);
  // With a delay of 500 and firing at clock 2000, a check at 2510 sets runStart to 2510 and still
  // returns false; the next, at 2540, returns true with 30 ms elapsed.
  if (state == kRunFired && context.clock - triggerTime >= m_event.delay) {
    runStart = context.clock;
    state = kRunStarting;
  }
  return state == kRunRunning;
}

void CAnimTrigger::Fire(CAnimContext& context, CAnimPlayer& player) {
  player.Rewind(context);
  state = kRunFired;
  triggerTime = context.clock;
}

int CAnimTrigger::RunState() const {
  switch (state) {
    case kRunArmed:
      return kStepIdle;
    case kRunStarting:
    case kRunPending:
    case kRunFired:
      return kStepWaiting;
    case kRunRunning:
      return kStepRunning;
    case kRunEnded:
      return kStepIdle;
    case kRunFinished:
      return kStepFinished;
    case kRunFailed:
      return kStepFailed;
    default:
      return kRunResultOther;
  }
}

bool CAnimTrigger::Fires(CAnimContext& context, const CAnimPlayer& player) {
  switch (m_event.kind) {
    case kTriggerAfter: {
      if (m_event.watched == nullptr || context.set == nullptr) return false;
      const CAnimPlayer* watched = context.set->PlayerOf(m_event.watched);
      if (watched == nullptr) return false;
      return watched->Trigger().state == (m_event.withStart != 0 ? kRunStarting : kRunEnded);
    }
    case kTriggerPick:
      return context.interaction == kInteractionPick && FiresOnPick(context, player);
    case kTriggerApproach:
      return FiresOnApproach(context);
    case kTriggerKey:
      return context.interaction == kInteractionKey && context.keyCode == m_event.keyCode;
    default:
      return false;
  }
}

bool CAnimTrigger::FiresOnPick(const CAnimContext& context, const CAnimPlayer& player) const {
  const CAnimPick& pick = context.pick;
  switch (m_event.pickKind) {
    case kPickAny:
      return true;
    case kPickNothing:
    case kPickGroup:
      if (player.Animation().kind == kAnimGroup) {
        // The picked group or an element enclosing it; a group without a parent matches nothing.
        if (!pick.group || pick.enclosing.empty() || target == nullptr) return false;
        return target == pick.element ||
               std::find(pick.enclosing.begin(), pick.enclosing.end(), target) != pick.enclosing.end();
      }
      // Bind sets no target for kPickNothing, so with a null target this holds when the pick has
      // no element.
      return target == pick.element;
    case kPickMaterial:
      return m_event.pickMaterial != kNoPickMaterial && pick.material == m_event.pickMaterial;
    case kPickPartRef:
      // Any group of the placed part stands for its reference.
      return target != nullptr && (target == pick.element || target == pick.reference);
    default:
      return false;
  }
}

bool CAnimTrigger::FiresOnApproach(const CAnimContext& context) {
  if (context.camera == nullptr) return false;
  const CVector3D eye = context.camera->GetViewPoint();
  CVector3D view = context.camera->m_target - context.camera->m_eye;
  view.Normalize();
  // The file's direction may have any length; the cone angle needs it as a unit vector.
  CVector3D direction(m_event.direction);
  direction.Normalize();
  const CVector3D point(m_event.point);
  const bool near = (point - eye).Length() <= m_event.reach;
  // Rounding can push the dot product just past 1, where acos gives NaN and the cone test would
  // fail.
  const double cosine = std::clamp(view.Dot(direction), -1.0, 1.0);
  // The cone is the full opening angle: 60 accepts views up to 30 degrees off the direction.
  const bool facing = std::acos(cosine) * kDegreesPerRadian <= m_event.cone / 2.0;
  // Entering fires whatever the flags; after that, staying fires only with onEnter and leaving
  // only with onLeave. This runs while the trigger is armed, so the flag keeps its value during a
  // run.
  if (!inside) {
    if (!near || !facing) return false;
    inside = true;
    return true;
  }
  if (near && facing) return m_event.onEnter != 0;
  inside = false;
  return m_event.onLeave != 0;
}

}  // namespace kvv
