/*
 * Keeps the attach-surface markers and fixed areas in step with the part's stored data.
 * BuildSurfaces decides from the placement settings which markers exist, ApplySurfaceOffsets gives
 * them the stored offsets, UpdateSurfaceGeometry computes their shapes, and WriteSurfacesToPart
 * stores the result. Markers and stored data are matched by position alone: the main surface is
 * entry 0 and extra i is entry i + 1. Fixed ranges go from the part to the area sets in
 * RebuildFixedSets and can come back through SyncFixedAxis.
 */
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/StretchMap.h"
#include "core/scene/parts/Parts.h"
#include "edit/doc/EditMng.h"

namespace {

// The part's stretch map rebuilt on its box, centred, with its fixed lists.
void RebuildStretch(CParts& part) {
  const CBox3D box = part.GetBox();
  auto map = std::make_unique<CStretchMap>();
  if (box.IsValid()) {
    map->SetBox(box);
    map->SetOrigin(box.GetCenter());
  }
  // Built after the box and origin are set. With an empty box those two steps are skipped, but
  // each axis still gets its list.
  for (int axis = 0; axis < CStretchMap::kAxisCount; ++axis) map->Build(axis, part.GetFixedRanges(axis));
  part.SetStretchMap(std::move(map));
}

// holeMode of the main surface by fixing method: none, a hole cut, embedded.
constexpr uint8_t kHoleNone = 0;
constexpr uint8_t kHoleCut = 2;
constexpr uint8_t kHoleEmbedded = 3;
// A wall part touching the ceiling or the floor adds to it.
constexpr uint8_t kHoleCeilingAdd = 2;
constexpr uint8_t kHoleFloorAdd = 1;
// Side masks of the extra surfaces of a wall part, by the side facing the wall.
constexpr uint8_t kWallSideMask[4] = {CAtcPnl::kSideFar, CAtcPnl::kSideNear, CAtcPnl::kSideRight, CAtcPnl::kSideLeft};
constexpr uint8_t kAllSides = 0xF;

bool Holds(const std::vector<CElement*>& list, const CElement* element) {
  return std::find(list.begin(), list.end(), element) != list.end();
}

// The contact values are added to the fixing value, not combined as bits: an embedded wall part
// touching both ceiling and floor gets 3 + 2 + 1 = 6. Parts on other carriers keep the plain
// fixing value.
uint8_t MainHoleMode(const CParts& part) {
  uint8_t mode = kHoleNone;
  if (part.m_fixing == CParts::kFixHoleCut) mode = kHoleCut;
  if (part.m_fixing == CParts::kFixEmbedded || part.m_fixing == CParts::kFixThroughWall) mode = kHoleEmbedded;
  if (part.m_carrierKind == CParts::kCarrierWall) {
    if ((part.m_contact & CParts::kContactCeiling) != 0) mode += kHoleCeilingAdd;
    if ((part.m_contact & CParts::kContactFloor) != 0) mode += kHoleFloorAdd;
  }
  return mode;
}

}  // namespace

// Any axis other than 0 or 1 gives the Z set, so callers must keep to 0, 1 and 2.
const CStcBoxAry& CEditMng::FixedSet(int axis) const {
  if (axis == 0) return m_fixedX;
  if (axis == 1) return m_fixedY;
  return m_fixedZ;
}

// Casting const away is sound because this overload is called on a document that is not const.
CStcBoxAry& CEditMng::FixedSet(int axis) { return const_cast<CStcBoxAry&>(std::as_const(*this).FixedSet(axis)); }

// Gives -1 for a marker that is not an extra, the main surface included.
int CEditMng::IndexOfExtra(const CAtcPnl* marker) const {
  for (size_t i = 0; i < m_extraSurfaces.size(); ++i) {
    if (m_extraSurfaces[i].get() == marker) return static_cast<int>(i);
  }
  return -1;
}

void CEditMng::BuildSurfaces() {
  if (m_parts == nullptr) return;
  CParts& part = *m_parts;
  part.SetDirty(1);
  m_attachArea.m_kind = CAtcPnl::kAttachArea;
  m_attachArea.m_holeMode = CAtcPnl::kNoHole;
  m_attachArea.m_sideFlags = kAllSides;
  m_attachArea.Update();

  m_attachSurface.m_kind = CAtcPnl::kMainSurface;
  m_attachSurface.m_offset = 0.0;
  m_attachSurface.m_sideFlags = 0;
  m_attachSurface.m_holeMode = MainHoleMode(part);
  // Cleared first, as it may point to an extra surface of the previous build, which is deleted
  // below.
  m_attachSurface.m_pLinked = nullptr;
  m_attachSurface.Update();

  // The selection or the hover may hold a marker about to be deleted (the
  // attach wizard rebuilds the surfaces while one is selected).
  for (const std::unique_ptr<CAtcPnl>& extra : m_extraSurfaces) {
    if (Holds(m_state.m_selList, extra.get()) || Holds(m_state.m_hoverList, extra.get())) m_state.ClearSelection();
  }
  m_extraSurfaces.clear();
  // The mask & 3 keeps the index inside the four-entry table. Parts on other carriers get no
  // sides.
  const uint8_t sides = part.m_carrierKind == CParts::kCarrierWall ? kWallSideMask[part.m_wallSide & 3] : 0;
  const auto addExtra = [&](uint8_t holeMode, uint8_t sideFlags) {
    auto extra = std::make_unique<CAtcPnl>(this);
    extra->m_holeMode = holeMode;
    extra->m_sideFlags = sideFlags;
    m_extraSurfaces.push_back(std::move(extra));
    // The pointer stays good when the vector grows, since the vector moves the owning pointers and
    // not the markers.
    return m_extraSurfaces.back().get();
  };
  // Floor, ceiling, then through-wall is the order in which the offsets, loops and hole outlines
  // are stored. Changing it would give stored offsets to the wrong surfaces.
  if ((part.m_contact & CParts::kContactFloor) != 0) addExtra(CAtcPnl::kNoHole, sides);
  if ((part.m_contact & CParts::kContactCeiling) != 0) {
    const bool cut = part.m_carrierKind == CParts::kCarrierFloor && part.m_fixing == CParts::kFixHoleCut;
    addExtra(cut ? kHoleCut : CAtcPnl::kNoHole, sides);
  }
  CAtcPnl* through = nullptr;
  if (part.m_fixing == CParts::kFixThroughWall) {
    through = addExtra(kHoleEmbedded, m_attachSurface.m_sideFlags);
    // The two faces of a through-wall part point at each other, so the links must be reset
    // whenever the extras are rebuilt.
    through->m_pLinked = &m_attachSurface;
    m_attachSurface.m_pLinked = through;
  }
  // Updated last, when hole mode, sides and link have their final values.
  for (const std::unique_ptr<CAtcPnl>& extra : m_extraSurfaces) {
    extra->m_kind = CAtcPnl::kExtraSurface;
    extra->Update();
  }

  // The list holds plain pointers to markers, so it is refilled after the old extras are gone. It
  // stays empty for room-height and hanging parts.
  m_pickSurfaces.clear();
  if (part.m_placeFlags != CParts::kPlaceRoomHeight && part.m_placeFlags != CParts::kPlaceHanging) {
    m_pickSurfaces.push_back(&m_attachSurface);
    if (through != nullptr) m_pickSurfaces.push_back(through);
  }
}

void CEditMng::ApplySurfaceOffsets() {
  if (m_parts == nullptr) return;
  const std::vector<double>& offsets = m_parts->m_depthOffsets;
  // A part touching both floor and ceiling, without through-wall fixing, needs 3 offsets. With any
  // other count none can be matched to its surface, so the markers all start at 0.
  const bool matching = offsets.size() == 1 + m_extraSurfaces.size();
  m_attachSurface.m_offset = matching ? offsets[0] : 0.0;
  for (size_t i = 0; i < m_extraSurfaces.size(); ++i) m_extraSurfaces[i]->m_offset = matching ? offsets[i + 1] : 0.0;
}

void CEditMng::RefreshSurfaceMarkers() {
  m_attachArea.Update();
  m_attachSurface.Update();
  for (const std::unique_ptr<CAtcPnl>& extra : m_extraSurfaces) extra->Update();
}

// Sections are cut from m_geom as it stands; nothing here rebuilds it, so it must already match
// the part. The attach area takes no section and is only enlarged.
void CEditMng::UpdateSurfaceGeometry() {
  if (m_parts == nullptr) return;
  m_attachArea.Enlarge();
  m_attachSurface.BuildSection(&m_geom);
  m_attachSurface.Enlarge();
  for (const std::unique_ptr<CAtcPnl>& extra : m_extraSurfaces) {
    extra->BuildSection(&m_geom);
    extra->Enlarge();
  }
}

void CEditMng::WriteSurfacesToPart() {
  if (m_parts == nullptr) return;
  CParts& part = *m_parts;
  std::vector<const CAtcPnl*> surfaces{&m_attachSurface};
  for (const std::unique_ptr<CAtcPnl>& extra : m_extraSurfaces) surfaces.push_back(extra.get());
  // Old loops go first, so that the ones appended below line up by index with the offsets and hole
  // outlines. Pointers taken earlier from GetAttachLoopAt must not be used after this.
  part.ClearAttachData();
  part.m_depthOffsets.assign(surfaces.size(), 0.0);
  part.m_holeOutlines.Reset(static_cast<int>(surfaces.size()));
  for (size_t i = 0; i < surfaces.size(); ++i) {
    part.m_depthOffsets[i] = surfaces[i]->m_offset;
    part.m_attachLoops.push_back(std::make_unique<CLoop3D>(surfaces[i]->m_quad));
    // A surface without a hole shape sets no outline, but its slot remains, so later indices do
    // not shift.
    if (const CPolygon* hole = surfaces[i]->GetHoleShape()) {
      part.m_holeOutlines.SetAt(static_cast<int>(i), std::make_unique<CPolygon>(*hole, &part));
    }
  }
  // A private copy stands where its placement stands: the model places it
  // by the attach point it came with, whatever its box becomes.
  if (!IsPrivateCopy()) part.m_reference = m_attachSurface.m_center;
}

// The set of markers stays as it is. After a change of fixing, contact or carrier, BuildSurfaces
// has to run first.
void CEditMng::RefreshSurfaceChain() {
  RefreshSurfaceMarkers();
  UpdateSurfaceGeometry();
  WriteSurfacesToPart();
}

void CEditMng::RebuildFixedSets() {
  if (m_parts == nullptr) return;
  CParts& part = *m_parts;
  for (int axis = 0; axis < CStretchMap::kAxisCount; ++axis) {
    // Relies on the X, Y and Z type codes following one another; SyncFixedAxis turns them back
    // into an axis the same way.
    FixedSet(axis).Rebuild(static_cast<int8_t>(kTypeStcBX + axis), part.GetFixedRanges(axis));
  }
  RebuildStretch(part);
  m_sizeBox.Update();
}

// With copyRanges the area markers are the source and replace the part's list for that axis.
// Without it the part's own list stands and only the stretch map is built again. Codes other than
// the three fixed-area types are ignored.
void CEditMng::SyncFixedAxis(uint8_t axisCode, bool copyRanges) {
  if (m_parts == nullptr || axisCode < kTypeStcBX || axisCode > kTypeStcBZ) return;
  const int axis = axisCode - kTypeStcBX;
  if (copyRanges) {
    CFixedRangeList ranges;
    for (const std::unique_ptr<CStcBox>& area : FixedSet(axis).m_areas) ranges.emplace_back(area->m_start, area->m_end);
    m_parts->SetFixedRanges(axis, std::make_unique<CFixedRangeList>(std::move(ranges)));
  }
  // The list is read from the part again, so the map gets the one just stored.
  if (CStretchMap* map = m_parts->GetStretchMap()) map->Build(axis, m_parts->GetFixedRanges(axis));
}
