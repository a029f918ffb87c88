#pragma once

#include <array>
#include <cstdint>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/viewerfile/KvvBox.h"

namespace kvv {

struct CMeshElm;

// The viewer's pick context: the core context with a transform under which
// the scene is tested and a record of the viewer surface, element and group hit.
class CKvvPC : public ::CPC {
 public:
  static constexpr uint8_t kNoMaterial = 255;
  // An identifier with this bit is picked by its surface's own quad.
  static constexpr int32_t kOwnQuadBit = 0x40000000;

  // Front faces only; the pick tests need the camera set.
  CKvvPC();

  // Forgets the hit, and the transform: set it again after each reset.
  void ResetHit();
  // Tests under `matrix` from now on; null tests untransformed.
  void SetTransform(const CMatrix3D* matrix);

  CMatrix3D transform;
  uint8_t hasTransform = 0;
  int32_t hitId = 0;                  // identifier of the surface, volume or group hit
  uint8_t hitMaterial = kNoMaterial;  // sub-identifier of the mesh hit
  uint8_t hitSub = kNoMaterial;       // sub-identifier byte of the surface hit
  const void* hitSurface = nullptr;   // CMeshElm, CVolume or group
  const CMeshElm* hitMesh = nullptr;  // the surface, when a surface was hit
  const void* hitGroup = nullptr;     // shape group of the object pick
  const void* hitNode = nullptr;      // node of the object pick
  int32_t hitFace = -1;               // face index of the mesh hit
};

// The eight corners of a box grown by `margin` on every side: corner i takes
// the maximum in x for bit value 1 of i, in y for 2 and in z for 4.
std::array<CVector3F, 8> BoxCorners(const CBox3F& box, float margin);

}  // namespace kvv
