/*
 * Turns the keys of an animation into a list of timed frames and plays that list against a clock.
 * The step in starting mode bakes the frames at the context's frame rate and rewinds; later steps
 * compare the clock with the frame times and apply the frame that is due. Forward and backward
 * positions move together through the one list, and a count of remaining passes decides when
 * playback ends. Frames point into the animation's keys, so these must stay in place until the
 * next bake.
 */
#include "player/core/KvvPlayback.h"

#include "core/geometry/primitives/Matrix.h"
#include "player/core/KvvSpline.h"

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

// The value of a frame between keys i and i + 1 at t.
CAnimFrame Between(const CAnimation& animation, size_t i, size_t next, double t) {
  const std::vector<CAnimKey>& keys = animation.keys;
  CAnimFrame frame;
  frame.key = &keys[i];
  frame.signal = keys[i].signal;
  // Only groups and part references are interpolated; frames of other kinds just carry key i and
  // its signal.
  if (animation.kind == kAnimGroup || animation.kind == kAnimPartRef) {
    const CMatrix3D p1 = ToMatrix(keys[i].matrix);
    const CMatrix3D p2 = ToMatrix(keys[next].matrix);
    const bool smooth = animation.smoothing != 0 && next != i;
    const CMatrix3D p0 = smooth && i > 0 ? ToMatrix(keys[i - 1].matrix) : CMatrix3D();
    const CMatrix3D p3 = smooth && next + 1 < keys.size() ? ToMatrix(keys[next + 1].matrix) : CMatrix3D();
    const CMatrix3D value = SplineMatrix(KeyBundle<CMatrix3D>{&p1, &p2, smooth && i > 0 ? &p0 : nullptr,
                                                              smooth && next + 1 < keys.size() ? &p3 : nullptr},
                                         t);
    for (size_t k = 0; k < frame.matrix.size(); ++k) frame.matrix[k] = value.m[k];
    // The fades are subtracted as int, so falling ones work too: from 255 to 0 at t = 0.25 gives
    // 191.25, cut to 191.
    frame.fade = static_cast<uint8_t>(keys[i].fade + (keys[next].fade - keys[i].fade) * t);
  }
  return frame;
}

}  // namespace

void CAnimContext::ResetClock() {
  start = pauseMark = now ? now() : 0;
  clock = 0;
}

// A negative ms takes the running time instead: now at 5000 and start at 3000 give 2000.
void CAnimContext::SetTime(int32_t ms) { clock = ms >= 0 ? ms : (now ? now() : 0) - start; }

// A nonzero mark notes when the pause begins; 0 ends it and moves start on by its length, so that
// the running time leaves it out. Paused at 5000 and resumed at 8000, start grows by 3000.
void CAnimContext::Pause(int mark) {
  const int32_t time = now ? now() : 0;
  if (mark != 0)
    pauseMark = time;
  else
    start += time - pauseMark;
}

// Returns 0 when there are no keys. It clears m_rewound, so Rewind must follow before Advance will
// play.
int CAnimPlayer::Bake(const CAnimContext& context) {
  m_frames.clear();
  m_direction = 0;
  m_remaining = 1;
  m_rewound = false;
  const std::vector<CAnimKey>& keys = m_animation.keys;
  if (keys.empty()) return 0;
  if (keys.size() == 1) {
    m_frames.push_back(Between(m_animation, 0, 0, 0.0));
    return 1;
  }
  const double perFrame = kMillisecond / context.frameRate;
  // The share of one key pair that a frame covers: 8 frames a second, 1000 ms and 3 keys give 125
  // / 500 = 0.25, so four frames a pair and nine with the last.
  const double step = perFrame / (static_cast<double>(m_animation.duration) / static_cast<double>(keys.size() - 1));
  double t = 0.0;
  double elapsed = 0.0;
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    // A duration of 0 or below gives no steps forward: one frame per pair.
    for (bool first = true; t < 1.0 && (first || step > 0.0); first = false) {
      CAnimFrame frame = Between(m_animation, i, i + 1, t);
      frame.time = static_cast<int32_t>(elapsed);
      m_frames.push_back(frame);
      elapsed += perFrame;
      t += step > 0.0 ? step : 1.0;
    }
    // The overshoot carries into the next pair and keeps the frames evenly spaced; a pair shorter
    // than a frame may be passed over entirely.
    t -= 1.0;
  }
  CAnimFrame last = Between(m_animation, keys.size() - 1, keys.size() - 1, 0.0);
  last.time = static_cast<int32_t>(elapsed);
  m_frames.push_back(last);
  return 1;
}

// Forward positions are indices, backward ones an index plus one, so that 0 can mean that no frame
// is left. Advance rewinds with false between passes, or the repeat count would start afresh.
int CAnimPlayer::Rewind(bool withRepeats) {
  if (m_frames.empty()) return 0;
  m_rewound = true;
  if (m_frames.size() == 1) {
    m_forward = 0;
    m_forwardNext = 1;
    m_backward = 1;
    m_backwardNext = 0;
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

int CAnimPlayer::Step(CAnimContext& context) {
  if (context.mode == kModeStarting) {
    Bake(context);
    if (Rewind(true) == 0) return kStepFailed;
    m_direction = m_animation.direction == kDirectionBackward ? kBackward : kForward;
    // Frame times count from here, not from the clock's zero.
    m_runStart = context.clock;
    if (m_animation.applyFirst != 0) Apply(m_direction == kBackward ? m_frames.size() - 1 : 0);
    return kStepStarted;
  }
  return Advance(context);
}

int CAnimPlayer::Advance(CAnimContext& context) {
  const size_t end = m_frames.size();
  for (;;) {
    if (!m_rewound) return kStepFailed;
    // Counts one repeat; true when playback ends here.
    const auto finished = [&] {
      // A count of -1 is never lowered and loops on, except in run-through mode, which ends it
      // after one pass. The end positions set here make later calls return kStepIdle in either
      // direction.
      if (m_remaining > 0) --m_remaining;
      if (m_remaining == 0 || (m_remaining < 0 && context.mode == kModeRunThrough)) {
        m_forward = end;
        m_backward = 0;
        return true;
      }
      return false;
    };
    if (m_direction == kForward) {
      if (m_forward >= end) return kStepIdle;
      // While more repeats follow, a pass ends one frame early: of nine frames, index 8 is left to
      // the last pass.
      const bool passEnds = m_forwardNext >= end || (m_remaining > 1 && m_forwardNext + 1 >= end);
      if (passEnds) {
        // Turning back does not call finished(), so there and back together use up one repeat.
        if (m_animation.direction == kDirectionAlternate) {
          if (Rewind(false) == 0) return kStepFailed;
          m_direction = kBackward;
          m_runStart = context.clock;
          return kStepRunning;
        }
        Apply(m_forward);
        if (finished()) return kStepFinished;
        if (Rewind(false) == 0) return kStepFailed;
        m_direction = kForward;
        m_runStart = context.clock;
      }
    } else {
      if (m_backward == 0) return kStepIdle;
      if (m_backwardNext == 0 || m_backward == 1) {
        if (m_animation.direction == kDirectionAlternate || m_animation.direction == kDirectionForwardAgain)
          m_direction = kForward;
        Apply(m_backward - 1);
        if (finished()) return kStepFinished;
        if (Rewind(false) == 0) return kStepFailed;
        m_runStart = context.clock;
      }
    }
    // The frame nearest the clock: past the midpoint to the next frame, move on.
    // Both directions count time by the forward positions, which move in step with the backward ones.
    if (m_forwardNext < end &&
        context.clock - m_runStart > (m_frames[m_forwardNext].time + m_frames[m_forward].time) / 2) {
      // All four positions move at once. The loop then tests again, so a late clock passes over
      // frames without applying them.
      ++m_forward;
      ++m_forwardNext;
      --m_backward;
      --m_backwardNext;
      continue;
    }
    Apply(m_direction == kForward ? m_forward : m_backward - 1);
    return kStepRunning;
  }
}

}  // namespace kvv
