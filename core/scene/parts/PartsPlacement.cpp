#include <algorithm>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/scene/parts/Parts.h"

namespace {

constexpr double kHalf = 0.5;

// The footprint's half edges along the surface and its depth into the part.
struct FootprintAxes {
  CVector3D u;
  CVector3D v;
  double depth = 0.0;
};

FootprintAxes WallAxes(uint8_t side, const CVector3D& h, const CBox3D& box, const CVector3D& p) {
  const CVector3D v(0.0, 0.0, h.z);
  switch (side) {
    case CParts::kWallSideBack:
      return {{h.x, 0.0, 0.0}, v, p.y - box.min.y};
    case CParts::kWallSideFront:
      return {{-h.x, 0.0, 0.0}, v, box.max.y - p.y};
    case CParts::kWallSideRight:
      return {{0.0, -h.y, 0.0}, v, p.x - box.min.x};
    default:
      return {{0.0, h.y, 0.0}, v, box.max.x - p.x};
  }
}

}  // namespace

void CParts::ResetPlacement() {
  m_carrierKind = kCarrierFloor;
  m_wallSide = kWallSideBack;
  m_fixing = kFixOnSurface;
  m_placeFlags = 0;
  m_contact = kContactNone;
  m_sizeBoxMode = 0;
  m_reference = m_box.GetCenter();
  m_direction = CVector3D(0.0, 0.0, 1.0);
}

// The rectangle of the box's size about the reference point, on the face
// that meets the carrier; its normal points into the part, as long as the
// part is deep. A ceiling part's footprint is a floor part's mirrored in x.
CLoop3D CParts::GetAttachLoop() const {
  const CVector3D h = (m_box.max - m_box.min) * kHalf;
  const CVector3D& p = m_reference;
  FootprintAxes axes;
  if (m_carrierKind == kCarrierFloor) {
    axes = {{h.x, 0.0, 0.0}, {0.0, h.y, 0.0}, m_box.max.z - p.z};
  } else if (m_carrierKind == kCarrierCeiling) {
    axes = {{-h.x, 0.0, 0.0}, {0.0, h.y, 0.0}, p.z - m_box.min.z};
  } else {
    axes = WallAxes(m_wallSide, h, m_box, p);
  }
  CLoop3D loop;
  loop.points = {p - axes.u - axes.v, p + axes.u - axes.v, p + axes.u + axes.v, p - axes.u + axes.v};
  loop.CalcNormal();
  loop.normal *= axes.depth;
  return loop;
}

int CParts::GetLinkDirection(CVector3D* direction) const {
  if ((m_placeFlags & kPlaceHanging) != 0) {
    *direction = -CVector3D::AxisZ;
    return 1;
  }
  if (m_carrierKind == kCarrierFloor && m_contact == kContactCeiling) {
    *direction = CVector3D::AxisZ;
    return 1;
  }
  return 0;
}

// A floor part reaching the ceiling that is turned to a new direction sits
// with the lowest point of its footprint at the offset's height.
int CParts::GetLinkOffset(CVector3D* offset, CVector3D* direction) const {
  const CVector3D given = *direction;
  if (GetLinkDirection(direction) == 0 || given.IsEqual(*direction)) return 0;
  if (m_carrierKind != kCarrierFloor || m_contact != kContactCeiling) return 1;
  const CLoop3D* footprint = GetAttachLoopAt(kSlotCarrying);
  if (footprint == nullptr || footprint->points.empty()) return 1;
  CMatrix3D frame;
  frame.SetZAxis(given);
  frame.SetOrigin(*offset);
  double lowest = frame.Transform(footprint->points.front()).z;
  for (const CVector3D& p : footprint->points) lowest = std::min(lowest, frame.Transform(p).z);
  offset->z = lowest;
  return 1;
}
