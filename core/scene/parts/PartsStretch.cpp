// The members of CParts that fit a part's stretch map to its box and to the
// faces it is set in, and CStretchMap::Build, which asks the owning part for
// the ranges its placement adds.
#include <memory>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/StretchMap.h"
#include "core/scene/parts/Parts.h"

namespace {

constexpr int kAxisX = 0;
constexpr int kAxisY = 1;
constexpr int kAxisZ = 2;
// A target length that leaves its axis as it is.
constexpr double kKeepLength = -1.0;

// CParts::GetBox without refreshing the groups' boxes, as they were last
// updated.
CBox3D OwnBox(const CParts& part) {
  CBox3D box;
  for (int i = 0; i < part.m_shapes.GetSize(); ++i) {
    if (const CPolygon* shape = part.m_shapes[i]; shape != nullptr) shape->ExtendBox(&box);
  }
  for (int i = 0; i < part.m_groups.GetSize(); ++i) {
    if (const CShapeGrp* group = part.m_groups[i]; group != nullptr) box.Extend(group->m_box);
  }
  if (const CPolygon* mesh = part.GetMesh(); mesh != nullptr) mesh->ExtendBox(&box);
  return box;
}

double Coordinate(const CVector3D& v, int axis) { return axis == kAxisX ? v.x : axis == kAxisY ? v.y : v.z; }

}  // namespace

void CStretchMap::Build(int axis, const CFixedRangeList* list) {
  if (axis < 0 || axis >= kAxisCount) return;
  CFixedRangeList ranges;
  if (m_pOwner != nullptr) {
    ranges = m_pOwner->GetStretchRanges(axis, list);
  } else if (list != nullptr) {
    ranges = *list;
  }
  m_axes[static_cast<size_t>(axis)].Build(ranges);
}

void CParts::UpdateStretchBox() {
  m_stretchMap.reset();
  if (m_fixing != kFixThroughWall && (m_placeFlags & kPlaceRoomHeight) == 0) return;
  auto map = std::make_unique<CStretchMap>();
  map->m_pOwner = this;
  map->SetBox(GetBox());
  map->SetOrigin(m_reference);
  for (int axis = 0; axis < CStretchMap::kAxisCount; ++axis) map->Build(axis, GetFixedRanges(axis));
  m_stretchMap = std::move(map);
}

CStretchMap* CParts::FitStretchBox() {
  if (m_stretchMap == nullptr || m_pAttach == nullptr) return nullptr;
  const bool throughWall = m_fixing == kFixThroughWall;
  if (!throughWall && (m_placeFlags & kPlaceRoomHeight) == 0) return nullptr;
  const double fitted = m_pAttach->m_depth;
  if (fitted < kTolerance) return nullptr;
  CVector3D targets(kKeepLength, kKeepLength, kKeepLength);
  if (!throughWall) {
    targets.z = fitted;
  } else if (m_wallSide == kWallSideRight || m_wallSide == kWallSideLeft) {
    targets.x = fitted;
  } else {
    targets.y = fitted;
  }
  return m_stretchMap->SetLengths(targets) != 0 ? m_stretchMap.get() : nullptr;
}

// Embedded parts keep the depths by which they reach into the faces they
// are set in as fixed ranges at the ends of their box.
CFixedRangeList CParts::GetStretchRanges(int axis, const CFixedRangeList* list) const {
  CFixedRangeList ranges = list != nullptr ? *list : CFixedRangeList();
  if (m_depthOffsets.empty() || (m_fixing != kFixEmbedded && m_fixing != kFixThroughWall)) return ranges;
  const bool throughWall = m_fixing == kFixThroughWall;
  const double d0 = GetDepthOffset(kSlotCarrying);
  // A part without the opposite face's offset takes it as 0.
  const double db = GetDepthOffset((m_contact & kContactFloor) != 0 ? kSlotOppositeOnFloor : kSlotOpposite);
  const CBox3D box = OwnBox(*this);

  // Walls take the ranges on the axis through the wall; embedded floor and
  // ceiling parts on Z.
  int rangeAxis = kAxisZ;
  bool firstAtLowEnd = m_carrierKind == kCarrierCeiling;
  if (m_carrierKind == kCarrierWall) {
    rangeAxis = m_wallSide == kWallSideRight || m_wallSide == kWallSideLeft ? kAxisX : kAxisY;
    firstAtLowEnd = m_wallSide == kWallSideFront || m_wallSide == kWallSideLeft;
  } else if (throughWall) {
    return ranges;
  }
  if (axis != rangeAxis) return ranges;

  const double low = Coordinate(box.min, axis);
  const double high = Coordinate(box.max, axis);
  // A part through the wall keeps db at the first end and d0 at the other.
  const double firstDepth = throughWall ? db : d0;
  if (firstAtLowEnd) {
    InsertFixedRange(ranges, CVector2D(low, low - firstDepth), 1);
    if (throughWall) InsertFixedRange(ranges, CVector2D(d0 + high, high), 0);
  } else {
    InsertFixedRange(ranges, CVector2D(firstDepth + high, high), 0);
    if (throughWall) InsertFixedRange(ranges, CVector2D(low, low - d0), 1);
  }
  return ranges;
}
