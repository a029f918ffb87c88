/*
 * Takes the viewing distance from the scene box, flips the eye-height flag between 0 and 1, and
 * orders int32 values without a subtraction that could overflow.
 */
#include "player/core/scene/KvvScene.h"

#include <cstring>

namespace kvv {

int CKvvScene::ToggleHeight() {
  eyeHigh = eyeHigh != 0 ? 0 : 1;
  return eyeHigh;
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
