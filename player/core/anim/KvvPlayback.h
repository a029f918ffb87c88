#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/scene/render/camera/Camera.h"
#include "player/core/anim/KvvAnimTrigger.h"
#include "player/core/scene/KvvAnimation.h"
#include "player/core/scene/KvvMaterial.h"
#include "player/core/scene/KvvParts.h"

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

// Context interactions: what the host reports before a step.
inline constexpr uint8_t kInteractionPick = 3;
inline constexpr uint8_t kInteractionKey = 5;

class CAnimPlayer;
class CAnimSetPlayer;

// What the last pick found: the element (a shape group or a part reference)
// and, for a group, the elements enclosing it up to the first that is no group.
struct CAnimPick {
  // A picked shape group (null: none) with its enclosing elements.
  void SetGroup(const CShapeGroup* picked);
  const CElement* element = nullptr;
  bool group = false;
  std::vector<const CElement*> enclosing;
  const CElement* reference = nullptr;  // the part reference placing what was picked
  int32_t material = kNoPickMaterial;
};

// The clock, mode and host reports that playback steps by; `now` is the
// millisecond clock, which tests drive.
struct CAnimContext {
  static constexpr int32_t kFrameRate = 30;
  static constexpr uint8_t kLocalModeFirst = 3;
  static constexpr uint8_t kLocalModeLast = 4;
  // Clock, times, rate, modes, host pointers and lists back to their start;
  // the interaction, key code and set stay.
  void Reset();
  void ResetClock();
  // ms, or now - start for a negative ms.
  void SetTime(int32_t ms);
  // Non-zero marks the pause; zero resumes where the clock stopped.
  void Pause(int mark);
  bool IsLocal() const { return localMode >= kLocalModeFirst && localMode <= kLocalModeLast; }

  void ClearChanged() { changed.clear(); }
  // Each element, trigger id and next id is listed once.
  void AddChanged(const void* element);
  void AddTrigger(int32_t id);
  void AddNextTrigger(int32_t id);
  bool HasTrigger(int32_t id) const;
  // The next list becomes the current one and the next list empties.
  void SwapTriggers();

  std::function<int32_t()> now;
  int32_t clock = 0;
  int32_t start = 0;
  int32_t pauseMark = 0;
  int32_t frameRate = kFrameRate;
  uint8_t mode = 0;
  uint8_t interaction = 0;  // kInteractionPick or kInteractionKey, 0 once a step consumed it
  uint8_t localMode = 0;
  int32_t keyCode = 0;  // of the last key press
  CAnimPick pick;
  const CCamera* camera = nullptr;  // where approach triggers look from
  CAnimSetPlayer* set = nullptr;
  CAnimPlayer* current = nullptr;  // the animation being stepped
  std::vector<const void*> changed;
  std::vector<int32_t> triggers;
  std::vector<int32_t> nextTriggers;
};

// One baked frame of an animation: its time from the run start and its value.
struct CAnimFrame {
  int32_t time = 0;
  std::array<double, 16> matrix{};
  uint8_t fade = 0;
  int32_t signal = 0;
  std::unique_ptr<CCamera> camera;
  std::unique_ptr<CMaterial> material;
};

// What an animation's values are applied to; null until bound.
struct CAnimTarget {
  CCamera* camera = nullptr;
  CShapeGroup* group = nullptr;
  CPartsRef* reference = nullptr;
  CMaterial* material = nullptr;
};

// The frames of one animation, where playback stands in them, and its trigger.
class CAnimPlayer {
 public:
  // Frames of one animation at most: over half an hour at 30 frames a second.
  static constexpr double kMaxFrames = 1 << 16;
  explicit CAnimPlayer(const CAnimation& animation) : m_animation(animation), m_trigger(animation.trigger) {}
  // Keys spread evenly over the duration at the context's frame rate, and a
  // last frame; 0 and no frames without keys or for more than kMaxFrames.
  int Bake(const CAnimContext& context);
  // The animation's step: the starting step bakes and rewinds, later steps
  // check the trigger and show the frame nearest the clock since the run started.
  int Step(CAnimContext& context);
  // Makes it the current animation and rewinds its frames with their repeats.
  int Rewind(CAnimContext& context);
  // Applies the first key (the last for backward animations) to the target.
  void ApplyFirst(CAnimContext& context);

  const CAnimation& Animation() const { return m_animation; }
  CAnimTrigger& Trigger() { return m_trigger; }
  const CAnimTrigger& Trigger() const { return m_trigger; }
  CAnimTarget target;
  const std::vector<CAnimFrame>& Frames() const { return m_frames; }
  // The frame applied last, or -1.
  int Shown() const { return m_shown; }

 private:
  int Rewind(bool withRepeats);
  int Advance(CAnimContext& context);
  // Writes the frame's value into the target.
  void Apply(CAnimContext& context, const CAnimFrame& frame);
  void Show(CAnimContext& context, size_t frame);

  const CAnimation& m_animation;
  CAnimTrigger m_trigger;
  std::vector<CAnimFrame> m_frames;
  uint8_t m_direction = 0;
  int32_t m_remaining = 1;
  size_t m_forward = 0;
  size_t m_forwardNext = 0;
  size_t m_backward = 0;  // the frame shown backward is the one before it
  size_t m_backwardNext = 0;
  bool m_rewound = false;
  int m_shown = -1;
};

}  // namespace kvv
