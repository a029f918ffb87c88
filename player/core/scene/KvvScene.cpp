#include "player/core/scene/KvvScene.h"

#include <cstring>

#include "player/core/render/RenderContext.h"

namespace kvv {

int CKvvScene::ToggleHeight() {
  eyeHigh = eyeHigh != 0 ? 0 : 1;
  return eyeHigh;
}

bool CKvvScene::CanComposite(const CKvvRC& renderer) const {
  const bool banded = renderer.quality != 0 && renderer.style->options[COpenGLInfo::kCelShading] != 0;
  return (renderer.optionBits & kFlagComputedLight) != 0 && version >= kVersionHead && !banded;
}

double CKvvScene::ViewDistance() const { return version >= kVersionViewDistance ? box.GetMaxLen() : kNoViewDistance; }

int CompareInt32(const void* a, const void* b) {
  int32_t x = 0;
  int32_t y = 0;
  std::memcpy(&x, a, sizeof(x));
  std::memcpy(&y, b, sizeof(y));
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace kvv
