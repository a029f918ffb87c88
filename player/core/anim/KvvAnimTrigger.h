#pragma once

#include <cstdint>

#include "player/core/scene/KvvAnimation.h"

namespace kvv {

class CAnimPlayer;
struct CAnimContext;

// States of a run.
inline constexpr uint8_t kRunArmed = 1;
inline constexpr uint8_t kRunStarting = 2;  // the delay has passed; frames step from the next check
inline constexpr uint8_t kRunPending = 3;   // at-start triggers: playback started, firing due
inline constexpr uint8_t kRunFired = 4;     // waiting for the delay
inline constexpr uint8_t kRunRunning = 5;
inline constexpr uint8_t kRunFinished = 6;  // never set by playback; reported as finished
inline constexpr uint8_t kRunEnded = 7;
inline constexpr uint8_t kRunFailed = 8;  // never set by playback; reported as failed

// The trigger of one animation at playback: when its run begins, and the run's
// state and times. The record it follows is the animation's.
class CAnimTrigger {
 public:
  explicit CAnimTrigger(const CAnimEvent& event) : m_event(event) {}

  bool Present() const { return m_event.kind >= kTriggerAtStart && m_event.kind <= kTriggerId; }
  const CAnimEvent& Event() const { return m_event; }
  // Playback starts: armed, the trigger time the clock; at-start triggers become due.
  void Start(const CAnimContext& context);
  // Advances the state; true when the animation's frames are to be stepped now.
  bool Check(CAnimContext& context, CAnimPlayer& player);
  // The step result of an animation whose frames are not stepped.
  int RunState() const;

  uint8_t state = kRunArmed;
  int32_t triggerTime = 0;           // clock when it fired
  int32_t runStart = 0;              // clock when the run started; frames count from it
  bool inside = false;               // approach triggers: the camera is in the zone
  const CElement* target = nullptr;  // pick triggers: the group or part reference picked

 private:
  // The condition of the trigger's kind, checked while armed.
  bool Fires(CAnimContext& context, const CAnimPlayer& player);
  bool FiresOnPick(const CAnimContext& context, const CAnimPlayer& player) const;
  bool FiresOnApproach(const CAnimContext& context);
  // Rewinds the animation; the run waits for the delay.
  void Fire(CAnimContext& context, CAnimPlayer& player);

  const CAnimEvent& m_event;
};

}  // namespace kvv
