#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/render/Camera.h"
#include "player/core/KvvMaterial.h"

namespace kvv {

// Animation kinds: what the values of the keys are applied to.
inline constexpr int32_t kAnimCamera = 1;
inline constexpr int32_t kAnimGroup = 2;
inline constexpr int32_t kAnimPartRef = 3;
inline constexpr int32_t kAnimMaterial = 4;
inline constexpr int32_t kAnimSignal = 5;

// One key: its name and the value of the animation's kind.
struct CAnimKey {
  std::string name;
  std::unique_ptr<CCamera> camera;      // camera flights
  std::array<double, 16> matrix{};      // groups and part references
  uint8_t fade = 0;                     // part references
  std::unique_ptr<CMaterial> material;  // materials
  int32_t signal = 0;                   // signals
};

// When an animation starts: kind 1 at start, 2 after another, 3 on pick,
// 4 on approach, 5 on signal, 6 on key; 0 none.
struct CAnimEvent {
  int32_t kind = 0;
  int32_t value = 0;
  uint8_t flag = 0;
  int32_t extra = 0;
  int32_t after = -1;           // kind 2: the animation of the set it follows
  uint8_t pickKind = 0;         // kind 3
  int32_t pickId = -1;          // kind 3, sub-kinds 3 and 5
  std::array<float, 6> zone{};  // kind 4: two points
  std::array<uint8_t, 2> zoneFlags{};
  std::array<int32_t, 2> zoneValues{};
  int32_t signal = 0;  // kind 5
};

struct CAnimation {
  std::string name;
  int32_t kind = 0;
  int32_t duration = 1000;  // milliseconds
  uint8_t direction = 1;
  uint8_t play = 5;
  uint8_t smoothing = 0;
  uint8_t applyFirst = 1;
  int32_t repeat = 1;
  int32_t target = -1;  // material index, element or part-reference id
  std::vector<CAnimKey> keys;
  CAnimEvent trigger;
};

// The animations of a scene, in file order.
struct CAnimSet {
  std::vector<CAnimation> animations;
  int16_t width = 320;
  int16_t height = 256;
  std::array<uint8_t, 4> bytes{1, 0, 1, 15};
  int32_t settings = 0;
};

}  // namespace kvv
