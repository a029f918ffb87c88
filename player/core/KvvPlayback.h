#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "player/core/KvvAnimation.h"

namespace kvv {

// Step results of playback.
inline constexpr int kStepWaiting = 1;
inline constexpr int kStepStarted = 2;
inline constexpr int kStepRunning = 3;
inline constexpr int kStepFinished = 4;
inline constexpr int kStepIdle = 5;
inline constexpr int kStepFailed = 6;

// Context modes of playback.
inline constexpr uint8_t kModeStarting = 1;
inline constexpr uint8_t kModeRunThrough = 2;
inline constexpr uint8_t kModePlaying = 3;
inline constexpr uint8_t kModePaused = 4;
inline constexpr uint8_t kModeStopped = 5;

// The clock and mode that playback steps by; `now` is the millisecond clock,
// which tests drive.
struct CAnimContext {
  static constexpr int32_t kFrameRate = 30;
  void ResetClock();
  // ms, or now - start for a negative ms.
  void SetTime(int32_t ms);
  // Non-zero marks the pause; zero resumes where the clock stopped.
  void Pause(int mark);

  std::function<int32_t()> now;
  int32_t clock = 0;
  int32_t start = 0;
  int32_t pauseMark = 0;
  int32_t frameRate = kFrameRate;
  uint8_t mode = 0;
};

// One baked frame of an animation: its time from the run start and its value.
struct CAnimFrame {
  int32_t time = 0;
  const CAnimKey* key = nullptr;  // the key it was baked from (values that do not interpolate)
  std::array<double, 16> matrix{};
  uint8_t fade = 0;
  int32_t signal = 0;
};

// The frames of one animation and where playback stands in them.
class CAnimPlayer {
 public:
  explicit CAnimPlayer(const CAnimation& animation) : m_animation(animation) {}
  // Keys spread evenly over the duration at the context's frame rate, and a last frame.
  int Bake(const CAnimContext& context);
  // The animation's step: the starting step bakes and rewinds, later steps show
  // the frame nearest the clock since the run started.
  int Step(CAnimContext& context);

  const std::vector<CAnimFrame>& Frames() const { return m_frames; }
  // The frame applied last, or -1.
  int Shown() const { return m_shown; }

 private:
  int Rewind(bool withRepeats);
  int Advance(CAnimContext& context);
  void Apply(size_t frame) { m_shown = static_cast<int>(frame); }

  const CAnimation& m_animation;
  std::vector<CAnimFrame> m_frames;
  uint8_t m_direction = 0;
  int32_t m_remaining = 1;
  size_t m_forward = 0;
  size_t m_forwardNext = 0;
  size_t m_backward = 0;  // the frame shown backward is the one before it
  size_t m_backwardNext = 0;
  bool m_rewound = false;
  int32_t m_runStart = 0;
  int m_shown = -1;
};

}  // namespace kvv
