/*
 * Resizes the edited part and can put its earlier geometry back. Resize tests the axes before it
 * stretches any; StretchAxis then sends vertices, attachment positions and the axis's fixed ranges
 * through the part's stretch map, and rebuilds the map from the stretched part for the next call.
 * It leaves the document's section and its sets of fixed areas to its caller. CPartGeometry copies
 * the same data before a resize and writes it back by index, so the part must keep its shapes and
 * attachments in the same order between Take and Restore.
 */
#include "edit/size/PartStretch.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "edit/doc/EditMng.h"

std::shared_ptr<const CPartGeometry> CPartGeometry::Take(CEditMng& doc) {
  auto taken = std::make_shared<CPartGeometry>();
  CParts* part = doc.GetParts();
  if (part == nullptr) return taken;
  std::vector<CPolygon*> shapes;
  part->GetAllShapes(&shapes);
  for (const CPolygon* shape : shapes) {
    // A null shape still takes an entry, so that entry i belongs to shape i: shapes A, null, B
    // give three entries, with B at 2.
    taken->m_positions.push_back(shape != nullptr ? shape->m_positions : std::vector<CVector3F>());
  }
  for (const CAttach* attach : part->GetAttaches())
    taken->m_attaches.emplace_back(attach->m_position, attach->m_placement);
  for (int axis = 0; axis < CStretchMap::kAxisCount; ++axis) {
    const CFixedRangeList* ranges = part->GetFixedRanges(axis);
    // Tells an axis without a range list from one whose list is empty; Restore leaves the first
    // alone.
    taken->m_hasRanges[static_cast<size_t>(axis)] = ranges != nullptr;
    if (ranges != nullptr) taken->m_ranges[static_cast<size_t>(axis)] = *ranges;
  }
  return taken;
}

void CPartGeometry::Restore(CEditMng& doc) const {
  CParts* part = doc.GetParts();
  if (part == nullptr) return;
  std::vector<CPolygon*> shapes;
  part->GetAllShapes(&shapes);
  for (size_t i = 0; i < shapes.size() && i < m_positions.size(); ++i) {
    if (shapes[i] == nullptr) continue;
    shapes[i]->m_positions = m_positions[i];
    shapes[i]->UpdateLayers();
  }
  const std::vector<CAttach*>& attaches = part->GetAttaches();
  for (size_t i = 0; i < attaches.size() && i < m_attaches.size(); ++i) {
    attaches[i]->m_position = m_attaches[i].first;
    attaches[i]->m_placement = m_attaches[i].second;
  }
  for (int axis = 0; axis < CStretchMap::kAxisCount; ++axis) {
    const auto a = static_cast<size_t>(axis);
    if (!m_hasRanges[a]) continue;
    part->SetFixedRanges(axis, std::make_unique<CFixedRangeList>(m_ranges[a]));
    doc.FixedSet(axis).CopyIntervals(m_ranges[a]);
  }
  part->UpdateAllTexCoord();
  part->UpdateBox();
  part->SetDirty(1);
  if (CStretchMap* map = part->GetStretchMap()) {
    // The map is built on the part's box and ranges, so both have to be restored before this.
    map->SetBox(part->GetBox());
    for (int axis = 0; axis < CStretchMap::kAxisCount; ++axis) map->Build(axis, part->GetFixedRanges(axis));
  }
  doc.m_geom.Rebuild(part);
  doc.m_sizeBox.Update();
}

namespace edt {

namespace {

// A target length that leaves its axis as it is.
constexpr double kKeepAxisLength = -1.0;
// Lengths below this are refused, and the free length beside the fixed
// areas must stay at least this long.
constexpr double kMinimumLength = 1.0;

double& AxisOf(CVector3D& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

}  // namespace

int StretchTest(const CEditMng& doc, int axis, double from, double to) {
  const CParts* part = doc.GetParts();
  // Equal lengths answer 0 just as a refusal does, so a caller has to pass over an unchanged axis
  // before asking.
  if (part == nullptr || part->GetStretchMap() == nullptr || std::fabs(from - to) < kTolerance) return 0;
  // A copy takes the trial length, which leaves the part's map as it was.
  CStretchAxis trial = part->GetStretchMap()->GetAxis(axis);
  return trial.SetLength(to);
}

int StretchAxis(CEditMng& doc, int axis, double length) {
  CParts* part = doc.GetParts();
  CStretchMap* map = part != nullptr ? part->GetStretchMap() : nullptr;
  if (map == nullptr) return 0;
  CVector3D targets(kKeepAxisLength, kKeepAxisLength, kKeepAxisLength);
  // For axis 1 and a length of 800 the targets are (-1, 800, -1), so x and z keep their lengths.
  AxisOf(targets, axis) = length;
  if (map->SetLengths(targets) == 0) return 0;
  std::vector<CPolygon*> shapes;
  part->GetAllShapes(&shapes);
  // Texture layers are worked out from the stretched vertices, as a reread
  // part has them.
  for (CPolygon* shape : shapes) {
    if (shape == nullptr) continue;
    shape->m_positions = map->MapFloats(shape->m_positions);
    shape->UpdateLayers();
  }
  for (CAttach* attach : part->GetAttaches()) {
    CVector3D moved = attach->m_position;
    map->Map(moved);
    // The shift is taken from the old position, so this has to come before m_position is
    // overwritten.
    attach->m_placement.Translate(moved - attach->m_position);
    attach->m_position = moved;
  }
  if (CFixedRangeList* ranges = part->GetFixedRanges(axis)) {
    for (CVector2D& range : *ranges) {
      CVector3D start;
      CVector3D end;
      AxisOf(start, axis) = range.x;
      AxisOf(end, axis) = range.y;
      map->Map(start);
      map->Map(end);
      range.Set(AxisOf(start, axis), AxisOf(end, axis));
    }
  }
  part->UpdateAllTexCoord();
  part->UpdateBox();
  part->SetDirty(1);
  // The origin stays where it was, so that stretching back is the inverse.
  map->SetBox(part->GetBox());
  map->Build(axis, part->GetFixedRanges(axis));
  return 1;
}

int Resize(CEditMng& doc, const CVector3D& size) {
  CParts* part = doc.GetParts();
  if (part == nullptr) return 0;
  // Refuses only when all three are short; (0, 600, 750) goes on to the checks by axis.
  if (size.x < kMinimumLength && size.y < kMinimumLength && size.z < kMinimumLength) return 0;
  CVector3D current = doc.GetPartSize();
  CVector3D wanted = size;
  std::array<bool, CStretchMap::kAxisCount> changing{};
  for (int axis = 0; axis < CStretchMap::kAxisCount; ++axis) {
    const double w = AxisOf(wanted, axis);
    const double c = AxisOf(current, axis);
    if (std::fabs(w) <= kTolerance) {
      // A wanted 0 fits only an axis that is already flat; for a part 1200 wide, a width of 0
      // refuses the whole resize.
      if (c > kTolerance) return 0;
      continue;
    }
    // An axis already at the wanted length has nothing to stretch.
    if (std::fabs(w - c) < kTolerance) continue;
    // No axis has been stretched yet, so a refusal of the last one still leaves the whole part
    // unchanged.
    if (part->CanStretch(axis, c, w) == 0 || StretchTest(doc, axis, c, w) == 0) return 0;
    changing[static_cast<size_t>(axis)] = true;
  }
  for (int axis = 0; axis < CStretchMap::kAxisCount; ++axis) {
    if (!changing[static_cast<size_t>(axis)]) continue;
    StretchAxis(doc, axis, AxisOf(wanted, axis));
    doc.m_geom.Rebuild(part);
    if (const CFixedRangeList* ranges = part->GetFixedRanges(axis)) doc.FixedSet(axis).CopyIntervals(*ranges);
  }
  return 1;
}

}  // namespace edt
