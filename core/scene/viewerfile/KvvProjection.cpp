#include "core/scene/viewerfile/KvvProjection.h"

#include "core/scene/projection/PrjCube.h"
#include "core/scene/projection/PrjCylinder.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/projection/PrjSphere.h"
#include "core/scene/viewerfile/KvvMatrix.h"
#include "platform/io/Archive.h"

namespace {

void WriteParams(CArchive& ar, const CProjection& projection) {
  switch (projection.GetKind()) {
    case kPrjKindPlane: {
      const auto& plane = static_cast<const CPrjPlane&>(projection);
      ar << static_cast<float>(plane.m_width) << static_cast<float>(plane.m_height) << plane.m_reserved
         << plane.m_frontOnly << static_cast<float>(plane.m_depth);
      break;
    }
    case kPrjKindCube: {
      const auto& cube = static_cast<const CPrjCube&>(projection);
      ar << static_cast<float>(cube.m_width) << static_cast<float>(cube.m_height)
         << static_cast<float>(cube.m_threshold);
      break;
    }
    case kPrjKindCylinder: {
      const auto& cylinder = static_cast<const CPrjCylinder&>(projection);
      ar << static_cast<float>(cylinder.m_height) << static_cast<float>(cylinder.m_arc);
      break;
    }
    case kPrjKindSphere: {
      const auto& sphere = static_cast<const CPrjSphere&>(projection);
      ar << static_cast<float>(sphere.m_vAngle) << static_cast<float>(sphere.m_hAngle);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void WriteKvvProjections(CArchive& ar, const std::vector<const CProjection*>& projections,
                         const std::function<int16_t(const CTexture*)>& textureIndex) {
  ar << static_cast<int16_t>(projections.size());
  for (const CProjection* projection : projections) {
    ar << projection->GetKind() << textureIndex(projection->GetTexture());
    if (projection->GetKind() == kPrjKindFixed) continue;
    WriteParams(ar, *projection);
    WriteKvvMatrix(ar, projection->GetMatrix(), kKvvMatrixPlacement);
    ar << static_cast<float>(projection->m_angle);
  }
}
