#include "model/tools/parts/PartFreeSpot.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/parts/Parts.h"
#include "model/tools/common/PanelPlacement.h"
#include "model/tools/parts/WallTurn.h"

namespace {

// The spots tried lie on a grid this far apart (mm), at most this many steps
// from the first spot in either direction.
constexpr double kStep = 50.0;
constexpr int kReach = 120;
// Spots that pass the quick test of the footprint moved along are placed for
// real at most this many times: a placement rebuilds the panel's mesh.
constexpr int kPlacements = 24;
// Footprints that share less than this (mm) count as touching, not overlapping.
constexpr double kTouch = 1.0;

struct Footprint {
  CVector2D min;
  CVector2D max;

  bool Overlaps(const Footprint& other) const {
    return min.x < other.max.x - kTouch && other.min.x < max.x - kTouch && min.y < other.max.y - kTouch &&
           other.min.y < max.y - kTouch;
  }
  Footprint Moved(const CVector2D& by) const { return {min + by, max + by}; }
};

// The placed part's box, in the world by its placement, then in the panel's
// own frame, seen from above that frame's plane.
std::optional<Footprint> FootprintOf(const CAttach& attach, const CMatrix3D& toOwn) {
  const auto* part = dynamic_cast<const CParts*>(attach.m_pElm);
  if (part == nullptr) return std::nullopt;
  const CBox3D& box = part->m_box;
  if (!box.IsValid()) return std::nullopt;
  CBox3D world;
  world.Extend(box, &attach.m_placement);
  CBox3D own;
  own.Extend(world, &toOwn);
  return Footprint{{own.min.x, own.min.y}, {own.max.x, own.max.y}};
}

class PanelSpots {
 public:
  PanelSpots(CContainer& panel, const CAttach& placed, const CLoop3D& outline, const CMatrix3D& toOwn)
      : m_outline(outline, &toOwn), m_toOwn(toOwn) {
    for (const CAttach* other : panel.GetAttaches()) {
      if (other == &placed || !other->IsAlive()) continue;
      if (const std::optional<Footprint> footprint = FootprintOf(*other, toOwn)) m_taken.push_back(*footprint);
    }
  }

  // The footprint lies inside the outline (its corners inside, no corner of
  // the outline within it) and overlaps no placed part's.
  bool IsFree(const Footprint& footprint) const {
    const CVector2D corners[] = {
        footprint.min, {footprint.max.x, footprint.min.y}, footprint.max, {footprint.min.x, footprint.max.y}};
    for (const CVector2D& corner : corners) {
      if (!m_outline.IsInside(corner, true)) return false;
    }
    for (const CVector2D& point : m_outline.points) {
      if (point.x > footprint.min.x + kTouch && point.x < footprint.max.x - kTouch &&
          point.y > footprint.min.y + kTouch && point.y < footprint.max.y - kTouch) {
        return false;
      }
    }
    return std::none_of(m_taken.begin(), m_taken.end(), [&](const Footprint& t) { return t.Overlaps(footprint); });
  }

  bool StandsFree(const CAttach& attach) const {
    const std::optional<Footprint> footprint = FootprintOf(attach, m_toOwn);
    return footprint.has_value() && IsFree(*footprint);
  }

 private:
  CLoop2D m_outline;
  const CMatrix3D& m_toOwn;
  std::vector<Footprint> m_taken;
};

// The grid's steps, nearest first; the same for every paste, so sorted once.
const std::vector<CVector2D>& StepsOutwards() {
  static const std::vector<CVector2D> steps = [] {
    std::vector<CVector2D> sorted;
    for (int i = -kReach; i <= kReach; ++i) {
      for (int j = -kReach; j <= kReach; ++j) sorted.emplace_back(i * kStep, j * kStep);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CVector2D& a, const CVector2D& b) { return a.GetLength() < b.GetLength(); });
    return sorted;
  }();
  return steps;
}

}  // namespace

bool MoveClearOfParts(CModelDoc* doc, CAttach* attach) {
  auto* panel = dynamic_cast<CContainer*>(attach->GetCarrier());
  const CLoop3D* outline = panel != nullptr ? panel->GetOutline() : nullptr;
  if (outline == nullptr) return false;
  const std::unique_ptr<CMatrix3D> frame = outline->CreateMatrix();
  if (frame == nullptr) return false;
  CMatrix3D toOwn;
  frame->Inverse(toOwn);
  const PanelSpots spots(*panel, *attach, *outline, toOwn);
  if (spots.StandsFree(*attach)) return true;
  const std::optional<Footprint> shown = FootprintOf(*attach, toOwn);
  if (!shown.has_value()) return false;

  const CVector3D oldPoint = attach->GetPosition();
  const double oldAngle = attach->m_angle;
  const CVector3D own = toOwn.Transform(oldPoint);
  const CVector2D start(own.x, own.y);
  auto* part = dynamic_cast<CParts*>(attach->m_pElm);
  int placements = 0;
  for (const CVector2D& step : StepsOutwards()) {
    // The footprint as it stands, moved along: a turn towards a near edge
    // is checked once the part is placed.
    if (!spots.IsFree(shown->Moved(step))) continue;
    const CVector2D spot = start + step;
    CVector3D world = frame->Transform(CVector3D(spot.x, spot.y, own.z));
    double angle = 0.0;
    TurnToNearestWall(panel, part, world, angle);
    SetPanelPoint(attach, world);
    attach->m_angle = angle;
    if (PlaceHolds(doc, attach) && spots.StandsFree(*attach)) {
      attach->SetAlive(true);
      return true;
    }
    if (++placements >= kPlacements) break;
  }
  SetPanelPoint(attach, oldPoint);
  attach->m_angle = oldAngle;
  PlaceHolds(doc, attach);
  return false;
}
