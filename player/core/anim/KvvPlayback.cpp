/*
 * Turns an animation's keys into a list of timed frames, then shows at each step the frame that
 * fits the clock. A step in the starting mode arms the trigger, bakes and rewinds; later steps ask
 * the trigger first and advance when it lets them. Advancing moves a forward and a backward
 * position together, deals with turns and repeats at the end of a pass, and applies the chosen
 * frame to the bound target. The context brings in the clock and the mode, and takes out the
 * changed elements and the posted signal numbers.
 */
#include "player/core/anim/KvvPlayback.h"

#include <algorithm>

#include "core/geometry/primitives/Matrix.h"
#include "player/core/anim/KvvKeyValues.h"
#include "player/core/anim/KvvSpline.h"

namespace kvv {

namespace {

constexpr double kMillisecond = 1000.0;
constexpr uint8_t kPlayLoop = 6;
constexpr uint8_t kPlayRepeat = 7;
constexpr uint8_t kDirectionBackward = 2;
constexpr uint8_t kDirectionAlternate = 3;
constexpr uint8_t kDirectionForwardAgain = 4;
constexpr uint8_t kForward = 1;
constexpr uint8_t kBackward = 2;

CMatrix3D ToMatrix(const std::array<double, 16>& values) {
  CMatrix3D m;
  for (size_t i = 0; i < values.size(); ++i) m.m[i] = values[i];
  return m;
}

// The key of a bundle position, or null past the ends or without smoothing.
const CAnimKey* Neighbour(const CAnimation& animation, size_t i, bool present) {
  return present && i < animation.keys.size() ? &animation.keys[i] : nullptr;
}

// The value of a frame between keys i and next at t; neighbours when smoothing.
CAnimFrame Between(const CAnimation& animation, size_t i, size_t next, double t) {
  const std::vector<CAnimKey>& keys = animation.keys;
  const bool smooth = animation.smoothing != 0 && next != i;
  const CAnimKey& k1 = keys[i];
  const CAnimKey& k2 = keys[next];
  // For i = 0 the index i - 1 wraps around, but the flag is then false and the index is not used.
  const CAnimKey* k0 = Neighbour(animation, i - 1, smooth && i > 0);
  const CAnimKey* k3 = Neighbour(animation, next + 1, smooth);
  CAnimFrame frame;
  frame.signal = k1.signal;
  switch (animation.kind) {
    case kAnimGroup:
    case kAnimPartRef: {
      const CMatrix3D p1 = ToMatrix(k1.matrix);
      const CMatrix3D p2 = ToMatrix(k2.matrix);
      const CMatrix3D p0 = k0 != nullptr ? ToMatrix(k0->matrix) : CMatrix3D();
      const CMatrix3D p3 = k3 != nullptr ? ToMatrix(k3->matrix) : CMatrix3D();
      const CMatrix3D value =
          SplineMatrix(KeyBundle<CMatrix3D>{&p1, &p2, k0 != nullptr ? &p0 : nullptr, k3 != nullptr ? &p3 : nullptr}, t);
      for (size_t k = 0; k < frame.matrix.size(); ++k) frame.matrix[k] = value.m[k];
      // The fraction is cut off: halfway from 0 to 255 gives 127.
      frame.fade = static_cast<uint8_t>(k1.fade + (k2.fade - k1.fade) * t);
      break;
    }
    case kAnimCamera:
      if (k1.camera && k2.camera)
        frame.camera = CameraBetween({k1.camera.get(), k2.camera.get(), k0 != nullptr ? k0->camera.get() : nullptr,
                                      k3 != nullptr ? k3->camera.get() : nullptr},
                                     t);
      break;
    case kAnimMaterial:
      if (k1.material && k2.material)
        frame.material =
            MaterialBlend({k1.material.get(), k2.material.get(), k0 != nullptr ? k0->material.get() : nullptr,
                           k3 != nullptr ? k3->material.get() : nullptr},
                          static_cast<float>(t));
      break;
    default:
      break;
  }
  return frame;
}

template <typename T>
void AddOnce(std::vector<T>& list, T value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

void CAnimPick::SetGroup(const CShapeGroup* picked) {
  element = picked;
  group = picked != nullptr;
  enclosing.clear();
  for (const CShapeGroup* up = picked != nullptr ? picked->parent : nullptr; up != nullptr; up = up->parent) {
    // Added before the type test, so the chain includes the first element that is not a plain
    // group and ends there: a pick inside group A of part P gives A, then P.
    enclosing.push_back(up);
    if (up->type != kTypeGrp) break;
  }
}

// The clock source, the set, the interaction and the key code are left as they are.
void CAnimContext::Reset() {
  clock = start = pauseMark = 0;
  frameRate = kFrameRate;
  mode = localMode = 0;
  pick = CAnimPick();
  camera = nullptr;
  current = nullptr;
  changed.clear();
  triggers.clear();
  nextTriggers.clear();
}

void CAnimContext::ResetClock() {
  start = pauseMark = now ? now() : 0;
  clock = 0;
}

void CAnimContext::SetTime(int32_t ms) { clock = ms >= 0 ? ms : (now ? now() : 0) - start; }

void CAnimContext::Pause(int mark) {
  // With start 1000, a pause at 4000 and a resume at 9000, start becomes 6000, so the clock reads
  // 3000 just as it did at the pause.
  const int32_t time = now ? now() : 0;
  if (mark != 0)
    pauseMark = time;
  else
    start += time - pauseMark;
}

void CAnimContext::AddChanged(const void* element) { AddOnce(changed, element); }

void CAnimContext::AddTrigger(int32_t id) { AddOnce(triggers, id); }

void CAnimContext::AddNextTrigger(int32_t id) { AddOnce(nextTriggers, id); }

bool CAnimContext::HasTrigger(int32_t id) const {
  return std::find(triggers.begin(), triggers.end(), id) != triggers.end();
}

void CAnimContext::SwapTriggers() {
  triggers = std::move(nextTriggers);
  // A moved-from vector may still hold elements, and old ids must not fire again.
  nextTriggers.clear();
}

int CAnimPlayer::Bake(const CAnimContext& context) {
  m_frames.clear();
  m_direction = 0;
  m_remaining = 1;
  // Until a rewind succeeds on the new frames, Advance answers kStepFailed.
  m_rewound = false;
  const std::vector<CAnimKey>& keys = m_animation.keys;
  // Returning without frames makes Rewind answer 0, which turns the starting step into
  // kStepFailed. The same holds for the frame limit below.
  if (keys.empty()) return 0;
  if (keys.size() == 1) {
    m_frames.push_back(Between(m_animation, 0, 0, 0.0));
    return 1;
  }
  const double perFrame = kMillisecond / context.frameRate;
  // A duration from a damaged file must not bake frames by the million.
  if (std::max(m_animation.duration, 0) / perFrame + static_cast<double>(keys.size()) > kMaxFrames) return 0;
  // The part of a key interval that one frame covers. Three keys over 160 ms at 30 frames per
  // second give intervals of 80 ms and a step of about 0.417: the first pair is sampled at 0,
  // 0.417 and 0.833, the second at 0.25 and 0.667. With the last key that makes six frames, the
  // last at 166 ms.
  const double step = perFrame / (static_cast<double>(m_animation.duration) / static_cast<double>(keys.size() - 1));
  double t = 0.0;
  double elapsed = 0.0;
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    // A duration of 0 or below gives no steps forward: one frame per pair.
    for (bool first = true; t < 1.0 && (first || step > 0.0); first = false) {
      CAnimFrame frame = Between(m_animation, i, i + 1, t);
      frame.time = static_cast<int32_t>(elapsed);
      m_frames.push_back(std::move(frame));
      elapsed += perFrame;
      t += step > 0.0 ? step : 1.0;
    }
    // The remainder carries over to keep the frames evenly spaced across keys. With a step of 2.5
    // the second pair begins at 1.5 and gets no frame, and the third begins at 0.5.
    t -= 1.0;
  }
  // The loop stops short of t = 1, so the last key needs a frame of its own.
  CAnimFrame last = Between(m_animation, keys.size() - 1, keys.size() - 1, 0.0);
  last.time = static_cast<int32_t>(elapsed);
  m_frames.push_back(std::move(last));
  return 1;
}

int CAnimPlayer::Rewind(CAnimContext& context) {
  context.current = this;
  return Rewind(true);
}

// After a rewind m_forward + m_backward equals the number of frames, and Advance keeps it so.
// Turns and repeats pass false to keep the count of passes left; a fresh run passes true to reload
// it.
int CAnimPlayer::Rewind(bool withRepeats) {
  if (m_frames.empty()) return 0;
  m_rewound = true;
  if (m_frames.size() == 1) {
    m_forward = 0;
    m_forwardNext = 1;
    m_backward = 1;
    m_backwardNext = 0;
    // A single frame has nothing to repeat, so even a looping animation ends after one pass.
    m_remaining = 1;
    return 1;
  }
  m_forward = 0;
  m_forwardNext = 1;
  m_backward = m_frames.size();
  m_backwardNext = m_frames.size() - 1;
  if (withRepeats)
    m_remaining = m_animation.play == kPlayLoop ? -1 : (m_animation.play == kPlayRepeat ? m_animation.repeat : 1);
  return 1;
}

void CAnimPlayer::ApplyFirst(CAnimContext& context) {
  if (m_animation.applyFirst == 0 || m_frames.empty()) return;
  Show(context, m_animation.direction == kDirectionBackward ? m_frames.size() - 1 : 0);
}

int CAnimPlayer::Step(CAnimContext& context) {
  context.current = this;
  int result = 0;
  if (context.mode == kModeStarting) {
    m_trigger.Start(context);
    Bake(context);
    if (m_animation.applyFirst != 0 && !m_frames.empty()) Show(context, 0);
    if (Rewind(true) == 0) return kStepFailed;
    m_direction = m_animation.direction == kDirectionBackward ? kBackward : kForward;
    result = kStepStarted;
  } else {
    if (m_trigger.Present() && !m_trigger.Check(context, *this)) return m_trigger.RunState();
    result = Advance(context);
  }
  // A signal ends one step later than the other kinds: its last pass answers finished, and the
  // idle answer of the following step marks the end.
  if (result == (m_animation.kind == kAnimSignal ? kStepIdle : kStepFinished)) m_trigger.state = kRunEnded;
  return result;
}

int CAnimPlayer::Advance(CAnimContext& context) {
  const size_t end = m_frames.size();
  for (;;) {
    if (!m_rewound) return kStepFailed;
    // Counts one repeat; true when playback ends here.
    const auto finished = [&] {
      // A repeat of 3 counts 2, 1, 0 and so gives three passes. A negative count stays as it is
      // and ends only when running through.
      if (m_remaining > 0) --m_remaining;
      if (m_remaining == 0 || (m_remaining < 0 && context.mode == kModeRunThrough)) {
        // With both positions past their ends, further steps answer kStepIdle until the next
        // rewind.
        m_forward = end;
        m_backward = 0;
        return true;
      }
      return false;
    };
    // A new pass runs from the clock.
    const auto again = [&] {
      m_trigger.state = kRunRunning;
      m_trigger.runStart = context.clock;
    };
    if (m_direction == kForward) {
      if (m_forward >= end) return kStepIdle;
      // While more than one pass remains, a pass ends at the last frame but one: of six frames,
      // index 4 instead of 5. The final pass and endless loops go on to the last frame.
      const bool passEnds = m_forwardNext >= end || (m_remaining > 1 && m_forwardNext + 1 >= end);
      if (passEnds) {
        if (m_animation.direction == kDirectionAlternate) {
          // The forward half is not counted, so an alternating animation with a repeat of 2 runs
          // there and back twice.
          if (Rewind(false) == 0) return kStepFailed;
          m_direction = kBackward;
          // The turn waits for the trigger's next check; without a trigger it runs on at once.
          m_trigger.state = kRunFired;
          if (!m_trigger.Present()) m_trigger.runStart = context.clock;
          return kStepRunning;
        }
        Show(context, m_forward);
        if (finished()) return kStepFinished;
        if (Rewind(false) == 0) return kStepFailed;
        m_direction = kForward;
        // Time overrun by the old pass is dropped. The new pass counts from the present clock, and
        // its first frame is shown further down in this same step.
        again();
      }
    } else {
      if (m_backward == 0) return kStepIdle;
      if (m_backwardNext == 0 || m_backward == 1) {
        if (m_animation.direction == kDirectionAlternate || m_animation.direction == kDirectionForwardAgain)
          m_direction = kForward;
        Show(context, m_backward - 1);
        if (finished()) return kStepFinished;
        if (Rewind(false) == 0) return kStepFailed;
        again();
      }
    }
    // The frame nearest the clock: past the midpoint to the next frame, move on.
    // Both directions count time by the forward positions, which move in step with the backward ones.
    if (m_forwardNext < end &&
        context.clock - m_trigger.runStart > (m_frames[m_forwardNext].time + m_frames[m_forward].time) / 2) {
      // Between frames at 133 and 166 ms the midpoint is 149, so 150 ms moves on. After a long gap
      // the loop passes several frames in one step; those are not shown, nor are their signal
      // numbers posted.
      ++m_forward;
      ++m_forwardNext;
      --m_backward;
      --m_backwardNext;
      continue;
    }
    // With six frames and m_forward at 1, m_backward is 5, so a backward pass shows frame 4.
    Show(context, m_direction == kForward ? m_forward : m_backward - 1);
    return kStepRunning;
  }
}

void CAnimPlayer::Show(CAnimContext& context, size_t frame) {
  m_shown = static_cast<int>(frame);
  Apply(context, m_frames[frame]);
}

void CAnimPlayer::Apply(CAnimContext& context, const CAnimFrame& frame) {
  switch (m_animation.kind) {
    case kAnimCamera:
      if (target.camera == nullptr || !frame.camera) return;
      target.camera->Copy(*frame.camera);
      context.AddChanged(target.camera);
      return;
    case kAnimGroup:
      if (target.group == nullptr) return;
      target.group->local = ToMatrix(frame.matrix) * target.group->pivot;
      // The part holding the group is re-placed.
      if (const CShapeGroup* part = target.group->GetNonGroupParent())
        context.AddChanged(part);
      else
        context.AddChanged(target.group);
      return;
    case kAnimPartRef:
      if (target.reference == nullptr) return;
      target.reference->placement = ToMatrix(frame.matrix);
      target.reference->SetTransparency(frame.fade);
      context.AddChanged(target.reference);
      return;
    case kAnimMaterial: {
      if (target.material == nullptr || !frame.material) return;
      // The assignment below overwrites the whole material with the key's, so the target's own
      // number, id and sample are saved first and put back.
      const int32_t number = target.material->number;
      const int32_t id = target.material->id;
      std::shared_ptr<const CBMP> sample = target.material->sample;
      // The blend owns no ramp, so the material's ramp goes and is built again for the new colour.
      *target.material = *frame.material;
      target.material->number = number;
      target.material->id = id;
      target.material->sample = std::move(sample);
      context.AddChanged(target.material);
      return;
    }
    case kAnimSignal:
      // With applyFirst set, the starting step shows frame 0 before the run begins, and that must
      // not post its number.
      if (context.mode != kModeStarting) context.AddNextTrigger(frame.signal);
      return;
    default:
      return;
  }
}

}  // namespace kvv
