#pragma once

#include <cstdint>

class CMaterial;

// What a projection and a texture layer see of a polygon's faces: plain
// links into the polygon's arrays, owning nothing.
struct CFaceAry {
  CFaceAry() = default;
  // A copy outlives the colours it could point to, so it never has any.
  CFaceAry(const CFaceAry& other) { *this = other; }
  CFaceAry& operator=(const CFaceAry& other) {
    colorFlag = other.colorFlag;
    material = other.material;
    faceCount = other.faceCount;
    indexCount = other.indexCount;
    cornerCounts = other.cornerCounts;
    indices = other.indices;
    colors = nullptr;
    return *this;
  }

  uint8_t colorFlag = 0;  // set by a layer list that draws vertex colours
  const CMaterial* material = nullptr;
  int32_t faceCount = 0;
  int32_t indexCount = 0;
  const int8_t* cornerCounts = nullptr;  // one per face
  const int32_t* indices = nullptr;      // the faces' corners one face after another
  const uint8_t* colors = nullptr;       // three bytes per vertex, or null
};
