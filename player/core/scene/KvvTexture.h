#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Vector.h"
#include "player/core/scene/KvvElement.h"

namespace kvv {

struct CRampTexture;

// A texture of the viewer with its picture.
struct CTexture : CKvvTreeElm {
  CTexture() : CKvvTreeElm(kCategoryAtt, kTypeTxt) {}
  bool tiled = false;
  bool sphereMap = false;
  float sizeWidth = 0.0f;
  float sizeHeight = 0.0f;
  float angle = 0.0f;
  bool repeat = true;
  bool smooth = true;
  bool alpha = false;
  int width = 0;
  int height = 0;
  // Red, green, blue, alpha per pixel, rows bottom first as in CBMP and as
  // GL takes them: the first row is t = 0.
  std::vector<uint8_t> rgba;
  CColor color;        // average colour of the picture
  uint8_t option = 1;  // first flag byte of a part's texture record
  double mapping1 = 0.0;
  double mapping2 = 0.0;
  std::shared_ptr<const CRampTexture> ramp;  // banded shading of the texture colour
};

}  // namespace kvv
