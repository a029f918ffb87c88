#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "player/core/KvvAnimation.h"
#include "player/core/KvvDisplayStyle.h"
#include "player/core/KvvMaterial.h"
#include "player/core/KvvTexture.h"

namespace kvv {

// A shape group of a part: its local transform, pivot frame and child groups.
struct CShapeGroup {
  CMatrix3D local;
  CMatrix3D pivot;
  std::vector<CShapeGroup> children;
};

struct CParts;

// A part placed with its own transform; part is null when the number named no part.
struct CPartsRef {
  static constexpr uint8_t kShown = 1;
  static constexpr uint8_t kHidden = 3;
  int32_t number = 0;
  int32_t partNumber = 0;
  CMatrix3D placement;
  uint8_t display = kShown;
  uint8_t displayByte = 0;
  uint8_t fade = 0;  // 255 fades the part out
  bool animated = false;
  const CParts* part = nullptr;
};

// A part node: its shape groups, materials, textures, sub-parts, references,
// animation and display style.
struct CParts {
  std::vector<CShapeGroup> groups;
  std::vector<std::unique_ptr<CMaterial>> materials;
  std::vector<std::unique_ptr<CTexture>> textures;
  std::vector<std::unique_ptr<CParts>> parts;
  std::vector<CPartsRef> references;
  std::unique_ptr<CAnimSet> animations;
  uint8_t styleByte = 0;
  bool hasStyle = false;
  COpenGLInfo style;
};

}  // namespace kvv
