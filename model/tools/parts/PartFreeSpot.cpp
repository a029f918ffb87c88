#include "model/tools/parts/PartFreeSpot.h"

#include <algorithm>
#include <cmath>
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

// The spots tried lie on a grid this far apart (mm) over the panel's outline;
// an outline too large for this many spots at that step gets a coarser grid.
constexpr double kStep = 50.0;
constexpr double kMostSpots = 10000.0;
// Spots whose footprint, turned and set back as a drop there would place
// it, stands free are placed for real at most this many times: a placement
// rebuilds the panel's mesh and the rooms.
constexpr int kPlacements = 24;
// Footprints that share less than this (mm) count as touching, not overlapping.
constexpr double kTouch = 1.0;
// Spots that the set-back brings to within this (mm) of one already placed, at
// the same turn, are that spot again.
constexpr double kSameSpot = 1.0;

struct Footprint {
  CVector2D min;
  CVector2D max;

  bool Overlaps(const Footprint& other) const {
    return min.x < other.max.x - kTouch && other.min.x < max.x - kTouch && min.y < other.max.y - kTouch &&
           other.min.y < max.y - kTouch;
  }
};

// The part's box placed by the matrix, in the panel's own frame, seen from
// above that frame's plane.
std::optional<Footprint> FootprintOf(const CElement* element, const CMatrix3D& placement, const CMatrix3D& toOwn) {
  const auto* part = dynamic_cast<const CParts*>(element);
  if (part == nullptr) return std::nullopt;
  const CBox3D& box = part->m_box;
  if (!box.IsValid()) return std::nullopt;
  CBox3D world;
  world.Extend(box, &placement);
  CBox3D own;
  own.Extend(world, &toOwn);
  return Footprint{{own.min.x, own.min.y}, {own.max.x, own.max.y}};
}

std::optional<Footprint> FootprintOf(const CAttach& attach, const CMatrix3D& toOwn) {
  return FootprintOf(attach.m_pElm, attach.m_placement, toOwn);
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

  const CLoop2D& Outline() const { return m_outline; }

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

// The grid's spots inside the outline, on lines through the start, nearest
// to the start first.
std::vector<CVector2D> SpotsOutwards(const CLoop2D& outline, const CVector2D& start) {
  CVector2D low = start;
  CVector2D high = start;
  for (const CVector2D& p : outline.points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  const double area = (high.x - low.x) * (high.y - low.y);
  const double step = std::max(kStep, std::sqrt(area / kMostSpots));
  std::vector<CVector2D> spots;
  for (double x = start.x - std::floor((start.x - low.x) / step) * step; x <= high.x; x += step) {
    for (double y = start.y - std::floor((start.y - low.y) / step) * step; y <= high.y; y += step) {
      if (outline.IsInside({x, y}, true)) spots.emplace_back(x, y);
    }
  }
  std::stable_sort(spots.begin(), spots.end(), [&](const CVector2D& a, const CVector2D& b) {
    return (a - start).GetLength() < (b - start).GetLength();
  });
  return spots;
}

// Where a drop at the point puts the part: turned and set back from a near
// edge, and the footprint it takes there, from the placement that point and
// turn give (as PlaceOnPanel makes it), without placing it.
struct Spot {
  CVector3D point;
  double angle = 0.0;
  std::optional<Footprint> footprint;
};
Spot SpotAt(CContainer* panel, CAttach& attach, const CVector3D& at, const CVector3D& normal, const CMatrix3D& toOwn) {
  Spot spot{at, 0.0, std::nullopt};
  TurnToNearestWall(panel, dynamic_cast<CParts*>(attach.m_pElm), spot.point, spot.angle);
  const double angle = attach.m_angle;
  attach.m_angle = spot.angle;
  CMatrix3D placement;
  if (attach.MatrixAt(normal, spot.point, placement)) spot.footprint = FootprintOf(attach.m_pElm, placement, toOwn);
  attach.m_angle = angle;
  return spot;
}

}  // namespace

bool MoveClearOfParts(CModelDoc* doc, CAttach* attach) {
  auto* panel = dynamic_cast<CContainer*>(attach->GetCarrier());
  const CLoop3D* outline = panel != nullptr ? panel->GetOutline() : nullptr;
  if (outline == nullptr) return true;
  const std::unique_ptr<CMatrix3D> frame = outline->CreateMatrix();
  if (frame == nullptr) return true;
  CMatrix3D toOwn;
  frame->Inverse(toOwn);
  const PanelSpots spots(*panel, *attach, *outline, toOwn);
  if (spots.StandsFree(*attach)) return true;
  if (!FootprintOf(*attach, toOwn).has_value()) return true;

  const CVector3D oldPoint = attach->GetPosition();
  const double oldAngle = attach->m_angle;
  const CVector3D own = toOwn.Transform(oldPoint);
  const CVector3D normal = outline->normal;
  // The set-back brings many spots by an edge to one place: each is placed once.
  std::vector<Spot> placed;
  for (const CVector2D& at : SpotsOutwards(spots.Outline(), {own.x, own.y})) {
    const Spot spot = SpotAt(panel, *attach, frame->Transform(CVector3D(at.x, at.y, own.z)), normal, toOwn);
    if (!spot.footprint.has_value() || !spots.IsFree(*spot.footprint)) continue;
    const bool again = std::any_of(placed.begin(), placed.end(), [&](const Spot& tried) {
      return tried.angle == spot.angle && (tried.point - spot.point).Length() < kSameSpot;
    });
    if (again) continue;
    SetPanelPoint(attach, spot.point);
    attach->m_angle = spot.angle;
    if (PlaceHolds(doc, attach) && spots.StandsFree(*attach)) {
      attach->SetAlive(true);
      return true;
    }
    placed.push_back(spot);
    if (static_cast<int>(placed.size()) >= kPlacements) break;
  }
  SetPanelPoint(attach, oldPoint);
  attach->m_angle = oldAngle;
  PlaceHolds(doc, attach);
  return false;
}
