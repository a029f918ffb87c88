#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Vector.h"

namespace kvv {

// The display-style record of the renderer, as the file head sets it.
struct COpenGLInfo {
  // Positions in `options`.
  static constexpr size_t kCelShading = 1;
  static constexpr size_t kOutline = 2;
  static constexpr size_t kEdges = 3;
  static constexpr size_t kAllEdges = 4;
  static constexpr size_t kFlatFill = 5;
  uint8_t switches = 0;              // bit 0 solid, 1 texture, 2 transparency, 4 and 5 quality switches
  std::array<uint8_t, 6> options{};  // option, cel shading, outline, edges, all edges, flat fill
  uint8_t spare = 0;
  uint8_t rebuild = 0;
  float rampScale = 0.0f;
  int32_t spareInt = 0;
  uint8_t smooth = 0;
  int32_t rampSize = 0;
  int32_t steps = 0;
  float outlineWidth = 0.0f;
  float edgeWidth = 0.0f;
  float factor1 = 0.0f;
  float factor2 = 0.0f;
  float spare2 = 0.0f;
  CColor outlineColor;
  CColor edgeColor;
  CColor fillColor;
  CVector3F lightDirection;
  // Not in the file's record: ramp bands divided by one texel of this colour.
  uint8_t separator = 0;
  CColor separatorColor{0.0f, 0.0f, 0.0f};
};

}  // namespace kvv
