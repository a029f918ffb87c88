#include "core/scene/projection/PrjFit.h"

#include <algorithm>
#include <numbers>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/scene/projection/PrjCube.h"
#include "core/scene/projection/PrjCylinder.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/projection/PrjSphere.h"
#include "core/scene/surface/Texture.h"

namespace {

// The six-face projection's face decision angle, and its distance as a share
// of the pattern's larger side.
constexpr double kCubeDecisionAngle = std::numbers::pi / 6.0;
constexpr double kCubeDistanceShare = 0.5 * 1.25;
// The cylinder's and sphere's radius as a share of the box's largest extent.
constexpr double kRoundRadiusShare = 0.4;

// The axis across the box's smallest extent.
CVector3D ThinnestAxis(const CVector3D& extent) {
  if (extent.x >= extent.y) return extent.y <= extent.z ? CVector3D(0, -1, 0) : CVector3D(0, 0, 1);
  return extent.z < extent.x ? CVector3D(0, 0, 1) : CVector3D(1, 0, 0);
}

}  // namespace

std::unique_ptr<CProjection> FitProjection(uint8_t kind, CTexture& texture, const CBox3D& box) {
  if (kind != kPrjKindPlane && kind != kPrjKindCube && kind != kPrjKindCylinder && kind != kPrjKindSphere) {
    return nullptr;
  }
  std::unique_ptr<CProjection> made = CreateProjection(kind);
  made->GetTreeInfo()->SetName(texture.GetName());
  made->SetTexture(&texture);
  made->m_angle = texture.m_angle;
  const CVector3D extent = box.max - box.min;
  CMatrix3D frame;
  frame.SetZAxis(ThinnestAxis(extent));
  frame.SetOrigin(box.GetCenter());
  made->SetMatrix(frame);
  double width = 0.0;
  double height = 0.0;
  texture.GetPatternSize(box, width, height);
  switch (kind) {
    case kPrjKindPlane: {
      auto& plane = static_cast<CPrjPlane&>(*made);
      plane.m_reserved = 1;
      plane.m_frontOnly = 1;
      // The depth follows the size: half its larger side.
      plane.SetParams(width, height);
      break;
    }
    case kPrjKindCube: {
      auto& cube = static_cast<CPrjCube&>(*made);
      cube.m_threshold = kCubeDecisionAngle;
      cube.m_size = std::max(width, height) * kCubeDistanceShare;
      cube.SetParams(width, height);
      break;
    }
    case kPrjKindCylinder:
      made->m_size = kRoundRadiusShare * box.GetMaxSize();
      made->SetParams(std::numbers::pi, height);
      break;
    default:
      made->m_size = kRoundRadiusShare * box.GetMaxSize();
      made->SetParams(std::numbers::pi / 2.0, std::numbers::pi / 2.0);
      break;
  }
  made->Update();
  return made;
}
