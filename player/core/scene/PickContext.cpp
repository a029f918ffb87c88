/*
 * Clears the record of a pick, switches its transform on or off, and computes the corners of a
 * grown box.
 */
#include "player/core/scene/PickContext.h"

namespace kvv {

namespace {

constexpr int kBitX = 1;
constexpr int kBitY = 2;
constexpr int kBitZ = 4;

}  // namespace

CKvvPC::CKvvPC() { faceFlags = kFrontFaces; }

void CKvvPC::ResetHit() {
  ::CPC::ResetHit();
  hitId = 0;
  hitMaterial = kNoMaterial;
  hitSub = kNoMaterial;
  hitSurface = nullptr;
  hitMesh = nullptr;
  hitElement = nullptr;
  hitGroup = nullptr;
  hitNode = nullptr;
  hitFace = -1;
  // Only the flag is cleared; the matrix keeps its old values, so it means something only while
  // hasTransform is 1.
  hasTransform = 0;
}

void CKvvPC::SetTransform(const CMatrix3D* matrix) {
  hasTransform = matrix ? 1 : 0;
  if (matrix) transform = *matrix;
}

std::array<CVector3F, 8> BoxCorners(const CBox3F& box, float margin) {
  std::array<CVector3F, 8> corners;
  for (int i = 0; i < static_cast<int>(corners.size()); ++i) {
    // Corner 5 has bits 1 and 4 set: maximum in x and z, minimum in y.
    corners[static_cast<size_t>(i)] = {(i & kBitX) ? box.max.x + margin : box.min.x - margin,
                                       (i & kBitY) ? box.max.y + margin : box.min.y - margin,
                                       (i & kBitZ) ? box.max.z + margin : box.min.z - margin};
  }
  return corners;
}

}  // namespace kvv
