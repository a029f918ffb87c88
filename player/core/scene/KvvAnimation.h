#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "core/scene/render/camera/Camera.h"
#include "player/core/scene/KvvElement.h"
#include "player/core/scene/KvvMaterial.h"

class CArchive;

namespace kvv {

// Animation kinds: what the values of the keys are applied to.
inline constexpr int32_t kAnimCamera = 1;
inline constexpr int32_t kAnimGroup = 2;
inline constexpr int32_t kAnimPartRef = 3;
inline constexpr int32_t kAnimMaterial = 4;
inline constexpr int32_t kAnimSignal = 5;

// One key: its name and the value of the animation's kind.
struct CAnimKey : CKvvTreeElm {
  CAnimKey() : CKvvTreeElm(kCategoryAnm, kTypeAnmKey) {}
  std::unique_ptr<CCamera> camera;      // camera flights
  std::array<double, 16> matrix{};      // groups and part references
  uint8_t fade = 0;                     // part references
  std::unique_ptr<CMaterial> material;  // materials
  int32_t signal = 0;                   // signals
};

// Trigger kinds: when a run of an animation begins.
inline constexpr int32_t kTriggerAtStart = 1;
inline constexpr int32_t kTriggerAfter = 2;
inline constexpr int32_t kTriggerPick = 3;
inline constexpr int32_t kTriggerApproach = 4;
inline constexpr int32_t kTriggerKey = 5;
inline constexpr int32_t kTriggerId = 6;

// Pick kinds of a pick trigger.
inline constexpr uint8_t kPickAny = 1;
inline constexpr uint8_t kPickNothing = 2;
inline constexpr uint8_t kPickGroup = 3;
inline constexpr uint8_t kPickMaterial = 4;
inline constexpr uint8_t kPickPartRef = 5;
inline constexpr uint8_t kNoPickMaterial = 255;

struct CAnimation;
struct CAnimSet;

// The trigger record of an animation; kind 0 when it has none. As an
// element it keeps kind and class 0.
struct CAnimEvent : CKvvTreeElm {
  // A trigger of the same kind and fields, watching no animation and picking
  // no element, with an empty name.
  CAnimEvent Clone() const;
  // The kind byte and the record as the animation block holds it, with the
  // id fields whatever the block's version: the watched animation as its
  // index in the set (-1 when none or no set), a picked group or part
  // reference by its number (the number read while it is not bound).
  void Write(CArchive& ar, const CAnimSet* set) const;

  static constexpr float kDefaultCone = 30.0f;    // degrees
  static constexpr float kDefaultReach = 500.0f;  // millimetres
  int32_t kind = 0;
  int32_t delay = 0;  // milliseconds from firing to the run's start
  uint8_t idEnabled = 0;
  int32_t startId = 0;                     // a posted id that starts the run when idEnabled
  uint8_t withStart = 1;                   // kind 2: fires when the watched run starts, else when it ends
  int32_t after = -1;                      // kind 2: the watched animation of the set, -1 none
  const CAnimation* watched = nullptr;     // kind 2: the animation at `after`; not owned
  uint8_t pickKind = 2;                    // kind 3
  int32_t pickId = -1;                     // kind 3: group number or part-reference id
  CElement* pickTarget = nullptr;          // kind 3 in a part's set: the group or reference picked; not owned
  uint8_t pickMaterial = kNoPickMaterial;  // kind 3, pick kind 4
  CVector3F point;                         // kind 4: the place approached
  CVector3F direction;                     // kind 4: the direction looked in
  uint8_t onEnter = 0;                     // kind 4: fires again while inside
  uint8_t onLeave = 0;                     // kind 4: fires on leaving
  float cone = kDefaultCone;               // kind 4: full angle of the view cone, degrees
  float reach = kDefaultReach;             // kind 4: distance from the point
  int32_t keyCode = -1;                    // kind 5
};

struct CAnimation : CKvvTreeElm {
  CAnimation() : CKvvTreeElm(kCategoryAnm, kTypeAnm) {}
  int32_t kind = 0;
  int32_t duration = 1000;  // milliseconds
  uint8_t direction = 1;
  uint8_t play = 5;
  uint8_t smoothing = 0;
  uint8_t applyFirst = 1;
  int32_t repeat = 1;
  int32_t target = -1;  // material index, element or part-reference id
  // The element found for target while reading: a part's shape group,
  // reference or material, or the scene's material; not owned.
  CElement* element = nullptr;
  std::vector<CAnimKey> keys;
  CAnimEvent trigger;
};

// The animations of a scene or part, in file order, and those merged in
// from the sets of parts, which stay theirs.
struct CAnimSet : CKvvTreeElm {
  CAnimSet() : CKvvTreeElm(kCategoryAnm, kTypeAnmScn) {}
  // Appends the other set's animations and those merged into it; camera flights only with withCamera.
  void Merge(const CAnimSet& other, bool withCamera);
  // Every animation: its own, then the merged ones.
  std::vector<const CAnimation*> Members() const;
  bool Empty() const { return animations.empty() && merged.empty(); }
  // Links the chain triggers of the set's own animations to the animations they watch.
  void LinkChains();

  std::vector<CAnimation> animations;
  std::vector<const CAnimation*> merged;
  int16_t width = 320;
  int16_t height = 256;
  std::array<uint8_t, 4> bytes{1, 0, 1, 15};
  int32_t settings = 0;
};

}  // namespace kvv
