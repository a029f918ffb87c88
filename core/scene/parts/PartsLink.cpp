#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/AtcLink.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/parts/Parts.h"

namespace {

// A footprint needs at least a triangle.
constexpr int kMinFootprintPoints = 3;
// Link positions in an attachment of a part: the carrier, then the facing
// wall or the ceiling above.
constexpr size_t kCarrierLink = 0;
constexpr size_t kSecondLink = 1;
// Footprint corners: 0 and 1 are the lower ones of a wall part, 2 and 3 the
// upper ones.
constexpr size_t kLowerCorners[] = {0, 1};
constexpr size_t kUpperCorners[] = {2, 3};
constexpr int kWallCorners = 4;

CMatrix3D Inverted(const CMatrix3D& m) {
  CMatrix3D inverse;
  return m.Inverse(inverse);
}

// The loop's points placed by the matrix, its normal recomputed.
CLoop3D Placed(const CLoop3D& loop, const CMatrix3D& matrix) {
  CLoop3D placed;
  for (const CVector3D& p : loop.points) placed.points.push_back(matrix.Transform(p));
  placed.CalcNormal();
  return placed;
}

// Lists the attachment with the target's attachment list once.
void ListOnce(CTreeElm* target, CAttach* attach) {
  CAttachHolder* holder = CAttachHolder::Of(target);
  if (holder == nullptr) return;
  const auto& listed = holder->GetAttaches();
  if (std::find(listed.begin(), listed.end(), attach) == listed.end()) holder->Add(attach);
}

// The link at position i: the existing one when set up again, else a new
// one appended.
CAtcLink* LinkAt(CAttach* attach, size_t i, int create, bool& isNew) {
  isNew = create != 0 || attach->GetLinks().size() <= i;
  if (!isNew) return attach->GetLinks()[i].get();
  return attach->AddLink(std::make_unique<CAtcLink>());
}

// Points the link at the target. A link that moves on to another target
// takes the attachment off the old target's list, unless the attachment
// still needs it there (its carrier, or another link to it): a list must not
// keep an attachment that will not take itself off it.
void SetLinkTarget(CAttach* attach, CAtcLink* link, CTreeElm* target) {
  CTreeElm* old = link->GetTarget();
  if (old != nullptr && old != target && old != attach->GetCarrier()) {
    const auto& links = attach->GetLinks();
    const bool stillLinked = std::any_of(links.begin(), links.end(), [link, old](const auto& other) {
      return other.get() != link && other->GetTarget() == old;
    });
    if (!stillLinked && link->GetTargetHolder() != nullptr) link->GetTargetHolder()->Remove(attach);
  }
  link->SetTarget(target);
}

// The carrier's outline in its own frame, for fitting a wall part to the
// floor and ceiling lines: local y is the height.
struct CarrierFrame {
  CMatrix3D toWorld;
  CMatrix3D toLocal;
  std::vector<CVector2D> outline;
  CVector3D normal;

  CVector3D Local(const CVector3D& world) const { return toLocal.Transform(world); }

  // The world height of the first edge that FirstHit finds under (forwards)
  // or over (backwards) the world point.
  std::optional<double> FirstHitZ(const CVector3D& point, bool forwards) const {
    const std::optional<double> height = FirstHit(point, forwards);
    if (!height.has_value()) return std::nullopt;
    return toWorld.Transform(CVector3D(Local(point).x, *height, 0.0)).z;
  }

  // The height of the first outline edge, walking forwards or backwards,
  // that the vertical line through the world point crosses.
  std::optional<double> FirstHit(const CVector3D& point, bool forwards, size_t* edge = nullptr) const {
    const size_t n = outline.size();
    for (size_t k = 0; k < n; ++k) {
      const size_t i = forwards ? k : n - 1 - k;
      if (std::optional<double> height = HitHeight(point, i); height.has_value()) {
        if (edge != nullptr) *edge = i;
        return height;
      }
    }
    return std::nullopt;
  }

  // The height at which the vertical line through the world point crosses
  // edge i, when it crosses it within its ends.
  std::optional<double> HitHeight(const CVector3D& point, size_t i) const {
    const CVector3D low = Local(point);
    const CVector3D high = Local(point + CVector3D(0.0, 0.0, 1.0));
    const CLine2D vertical(CVector2D(low.x, low.y), CVector2D(high.x, high.y));
    const CLine2D edge(outline[i], outline[(i + 1) % outline.size()]);
    CVector2D crossing;
    double t = 0.0;
    if (edge.IntersectLine(&vertical, &crossing, &t) == 0 || t < 0.0 || t > 1.0) return std::nullopt;
    return crossing.y;
  }
};

std::optional<CarrierFrame> GetCarrierFrame(CTreeElm* carrier) {
  auto* panel = dynamic_cast<CContainer*>(carrier);
  const CLoop3D* loop = panel != nullptr ? panel->GetLoop() : nullptr;
  if (loop == nullptr || loop->GetSize() == 0) return std::nullopt;
  CarrierFrame frame;
  frame.toWorld = *loop->CreateMatrix();
  frame.toLocal = Inverted(frame.toWorld);
  frame.normal = loop->normal;
  for (const CVector3D& p : loop->points) {
    const CVector3D local = frame.Local(p);
    frame.outline.emplace_back(local.x, local.y);
  }
  return frame;
}

// The panel's outline loop with at least a point, or null.
const CLoop3D* GetPanelLoop(CContainer* panel) {
  const CLoop3D* loop = panel != nullptr ? panel->GetLoop() : nullptr;
  return loop != nullptr && loop->GetSize() > 0 ? loop : nullptr;
}

}  // namespace

int CParts::GetAttachKind() {
  const bool validCarrier = m_carrierKind <= kCarrierWall;
  const bool validFixing = m_fixing <= kFixThroughWall;
  return validCarrier && validFixing ? 1 + m_fixing : 0;
}

const CLoop3D* CParts::GetFootprint() const {
  const CLoop3D* loop = GetAttachLoopAt(kSlotCarrying);
  if (loop == nullptr || loop->GetSize() < kMinFootprintPoints) return nullptr;
  // Points on one line span no face to stand on.
  CLoop3D turned = *loop;
  return turned.CalcNormal() != 0 && turned.normal.LengthSq() > 0.0 ? loop : nullptr;
}

int CParts::GetAttachOutline(CLoop3D& outline, const CMatrix3D& placement, const CMatrix3D* extra) const {
  const CLoop3D* footprint = GetFootprint();
  if (footprint == nullptr) return 0;
  outline = Placed(*footprint, extra != nullptr ? placement * *extra : placement);
  return 1;
}

// The footprint's normal stands on the carrying surface, pointing into the
// part: the axis by which the part is placed.
int CParts::GetAttachFrame(CVector3D& origin, CVector3D& axis) const {
  const CLoop3D* footprint = GetFootprint();
  if (footprint == nullptr) return 0;
  CLoop3D loop = *footprint;
  loop.CalcNormal();
  origin = m_reference;
  axis = loop.normal;
  return 1;
}

int CParts::SetupAttach(CAttach* attach, int create) {
  if (attach == nullptr || GetFootprint() == nullptr) return 0;
  attach->m_depth = 0.0;
  if (create != 0) attach->ClearLinks();
  const int fitted = FitToWall(attach);

  bool isNew = false;
  CAtcLink* link = LinkAt(attach, kCarrierLink, create, isNew);
  link->m_cut = m_fixing != kFixOnSurface ? 1 : 0;
  link->m_required = 1;
  SetLinkTarget(attach, link, attach->GetCarrier());
  if (create != 0) ListOnce(attach->GetCarrier(), attach);
  GetAttachOutline(link->m_outline, attach->m_placement, nullptr);
  if (fitted == 0) return 0;

  const bool reachesCeiling = m_carrierKind == kCarrierFloor && (m_placeFlags & kPlaceRoomHeight) != 0;
  if (reachesCeiling) link->m_cut = static_cast<uint8_t>(IsCarrierFlat(attach));
  const CPolygon* hole = GetHoleOutlineAt(kSlotCarrying);
  if (hole != nullptr && link->m_cut != 0 && (create != 0 || link->GetMesh() == nullptr)) {
    link->SetMesh(std::make_unique<CPolygon>(*hole, nullptr));
  }
  if (m_carrierKind == kCarrierWall && m_fixing == kFixThroughWall) {
    LinkOppositeFace(attach, create);
  } else if (reachesCeiling) {
    LinkCeilingAbove(attach, create);
  }
  return 1;
}

// The footprint's corners where the fit measures them: placed as RaiseAttach
// will place the part, from its position on the surface, so that a placement
// read from a file that disagrees with its position fits the same way the
// next time it is read. Empty when the part cannot stand there.
std::optional<CLoop3D> CParts::RaisedCorners(const CAttach& attach, const CVector3D& normal) const {
  CMatrix3D placement;
  if (!attach.MatrixAt(normal, attach.m_position, placement)) return std::nullopt;
  CLoop3D corners = Placed(*GetFootprint(), placement);
  if (corners.GetSize() < kWallCorners) return std::nullopt;
  return corners;
}

int CParts::FitToWall(CAttach* attach) {
  if (m_carrierKind != kCarrierWall) return 1;
  switch (m_contact) {
    case kContactFloor:
      return FitWallFloor(attach);
    case kContactCeiling:
      return FitWallCeiling(attach);
    case kContactBoth:
      return FitWallBoth(attach);
    default:
      return 1;
  }
}

// The lower corners each find the floor line under them; the part stands on
// the higher of the two.
int CParts::FitWallFloor(CAttach* attach) {
  const std::optional<CarrierFrame> frame = GetCarrierFrame(attach->GetCarrier());
  if (!frame.has_value()) return 0;
  const std::optional<CLoop3D> corners = RaisedCorners(*attach, frame->normal);
  if (!corners.has_value()) return 0;
  double floor = -std::numeric_limits<double>::max();
  for (size_t corner : kLowerCorners) {
    const std::optional<double> height = frame->FirstHit(corners->points[corner], true);
    if (!height.has_value()) return 0;
    floor = std::max(floor, *height);
  }
  // A part through the wall stands on the higher of the floor lines of the
  // wall's two faces: set from the lower room, or from outside, it still
  // fits the face of the room it opens into.
  if (m_fixing == kFixThroughWall) {
    auto* carrier = dynamic_cast<CContainer*>(attach->GetCarrier());
    CContainer* opposite = carrier != nullptr ? carrier->GetFacingPanel(attach->m_position) : nullptr;
    if (const std::optional<CarrierFrame> far = GetCarrierFrame(opposite)) {
      for (size_t corner : kLowerCorners) {
        const CVector3D& p = corners->points[corner];
        if (const std::optional<double> z = far->FirstHitZ(p, true)) {
          floor = std::max(floor, frame->Local(CVector3D(p.x, p.y, *z)).y);
        }
      }
    }
  }
  RaiseAttach(attach, floor - frame->Local(corners->points[kLowerCorners[0]]).y, frame->normal);
  return 1;
}

// The upper corners each find the ceiling line over them, walking the
// outline backwards; the part hangs from the lower of the two.
int CParts::FitWallCeiling(CAttach* attach) {
  const std::optional<CarrierFrame> frame = GetCarrierFrame(attach->GetCarrier());
  if (!frame.has_value()) return 0;
  const std::optional<CLoop3D> corners = RaisedCorners(*attach, frame->normal);
  if (!corners.has_value()) return 0;
  double ceiling = std::numeric_limits<double>::max();
  for (size_t corner : kUpperCorners) {
    const std::optional<double> height = frame->FirstHit(corners->points[corner], false);
    if (!height.has_value()) return 0;
    ceiling = std::min(ceiling, *height);
  }
  RaiseAttach(attach, ceiling - frame->Local(corners->points[kUpperCorners[0]]).y, frame->normal);
  return 1;
}

// Both lower corners must meet one level floor line and both upper corners
// one level ceiling line; the part is centred between them and its fitted
// length is the room height there.
int CParts::FitWallBoth(CAttach* attach) {
  const std::optional<CarrierFrame> frame = GetCarrierFrame(attach->GetCarrier());
  if (!frame.has_value()) return 0;
  const std::optional<CLoop3D> corners = RaisedCorners(*attach, frame->normal);
  if (!corners.has_value()) return 0;
  auto levelLine = [&frame, &corners](const size_t(&pair)[2], bool forwards) -> std::optional<double> {
    size_t edge = 0;
    const std::optional<double> first = frame->FirstHit(corners->points[pair[0]], forwards, &edge);
    if (!first.has_value()) return std::nullopt;
    const std::optional<double> second = frame->HitHeight(corners->points[pair[1]], edge);
    if (!second.has_value() || std::fabs(*second - *first) > kTolerance) return std::nullopt;
    return first;
  };
  const std::optional<double> floor = levelLine(kLowerCorners, true);
  const std::optional<double> ceiling = floor.has_value() ? levelLine(kUpperCorners, false) : std::nullopt;
  if (!ceiling.has_value()) return 0;
  RaiseAttach(attach, (*floor + *ceiling) / 2.0 - frame->Local(attach->m_position).y, frame->normal);
  attach->m_depth = *ceiling - *floor;
  return 1;
}

void CParts::RaiseAttach(CAttach* attach, double dz, const CVector3D& normal) {
  // A part that already stands on its line stays where it is: a step of
  // rounding size would move it again each time the file is read.
  if (std::fabs(dz) < kTolerance) dz = 0.0;
  CVector3D position = attach->m_position;
  position.z += dz;
  attach->m_offset.y += dz;
  attach->SetMatrix(normal, position);
}

int CParts::IsCarrierFlat(const CAttach* attach) const {
  if (m_fixing == kFixOnSurface) return 0;
  if ((m_placeFlags & kPlacePolygonHole) == 0) return 1;
  const CLoop3D* carrier = GetPanelLoop(dynamic_cast<CContainer*>(attach->GetCarrier()));
  if (carrier == nullptr || attach->GetLinks().empty()) return 0;
  double low = std::numeric_limits<double>::max();
  double high = -std::numeric_limits<double>::max();
  for (const CVector3D& p : attach->GetLinks()[kCarrierLink]->m_outline.points) {
    const double z = carrier->GetZ(p);
    low = std::min(low, z);
    high = std::max(high, z);
  }
  return high - low < kTolerance ? 1 : 0;
}

// A part through both faces of a wall also links to the facing wall
// surface: its footprint there, projected onto that surface, and the hole
// outline moved onto it. The fitted length is the wall thickness.
void CParts::LinkOppositeFace(CAttach* attach, int create) {
  auto* carrier = dynamic_cast<CContainer*>(attach->GetCarrier());
  CContainer* opposite = carrier != nullptr ? carrier->GetFacingPanel(attach->m_position) : nullptr;
  if (opposite == nullptr) return;
  bool isNew = false;
  CAtcLink* link = LinkAt(attach, kSecondLink, create, isNew);
  link->m_cut = 1;
  link->m_required = 1;
  SetLinkTarget(attach, link, opposite);
  ListOnce(opposite, attach);

  const int slot = m_contact == kContactFloor ? kSlotOppositeOnFloor : kSlotOpposite;
  link->m_outline = CLoop3D();
  const CLoop3D* oppositeLoop = GetPanelLoop(opposite);
  if (oppositeLoop == nullptr) return;
  const CMatrix3D toWorld = *oppositeLoop->CreateMatrix();
  const CMatrix3D toLocal = Inverted(toWorld);
  // A world point dropped onto the opposite surface's plane.
  auto onSurface = [&toWorld, &toLocal](const CVector3D& world) {
    CVector3D local = toLocal.Transform(world);
    local.z = 0.0;
    return toWorld.Transform(local);
  };
  if (const CLoop3D* footprint = GetAttachLoopAt(slot); footprint != nullptr) {
    for (const CVector3D& p : footprint->points)
      link->m_outline.points.push_back(onSurface(attach->m_placement.Transform(p)));
    link->m_outline.CalcNormal();
  }

  const CPolygon* hole = GetHoleOutlineAt(slot);
  if (hole != nullptr && (isNew || link->GetMesh() == nullptr)) {
    auto mesh = std::make_unique<CPolygon>(*hole, nullptr);
    if (mesh->m_nVertex > 0 && !mesh->m_positions.empty()) {
      const CVector3D first(mesh->m_positions[0]);
      const CVector3D shift = Inverted(attach->m_placement).Transform(onSurface(attach->m_placement.Transform(first))) -
                              first;
      for (CVector3F& p : mesh->m_positions) p = CVector3F(CVector3D(p) + shift);
    }
    link->SetMesh(std::move(mesh));
  }

  const std::vector<CVector3D>& carried = attach->GetLinks()[kCarrierLink]->m_outline.points;
  if (carried.empty()) return;
  attach->m_depth = (onSurface(carried[0]) - carried[0]).Length();
  if (m_depthOffsets.size() > static_cast<size_t>(slot)) {
    attach->m_depth += std::fabs(GetDepthOffset(kSlotCarrying)) + std::fabs(GetDepthOffset(slot));
  }
}

// A floor part reaching the ceiling measures the room height over its top
// footprint and, with a hole cut, links to the ceiling above when one
// ceiling covers the whole footprint.
void CParts::LinkCeilingAbove(CAttach* attach, int create) {
  auto* carrier = dynamic_cast<CContainer*>(attach->GetCarrier());
  const CLoop3D* topLoop = GetAttachLoopAt(kSlotOpposite);
  if (carrier == nullptr || topLoop == nullptr || topLoop->GetSize() == 0) return;
  const CLoop3D top = Placed(*topLoop, attach->m_placement);

  CContainer* ceiling = nullptr;
  bool sameCeiling = true;
  std::vector<double> heights;
  for (const CVector3D& p : top.points) {
    CContainer* above = carrier->GetFacingPanel(p);
    const CLoop3D* aboveLoop = GetPanelLoop(above);
    if (aboveLoop == nullptr) return;
    if (ceiling != nullptr && above != ceiling) sameCeiling = false;
    ceiling = above;
    heights.push_back(aboveLoop->GetZ(p));
  }
  const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());

  if (const CLoop3D* floorLoop = GetPanelLoop(carrier); floorLoop != nullptr) {
    double floor = std::numeric_limits<double>::max();
    for (const CVector3D& p : top.points) floor = std::min(floor, floorLoop->GetZ(p));
    attach->m_depth = *highest - floor;
  }
  if (m_fixing != kFixHoleCut || !sameCeiling) return;

  bool isNew = false;
  CAtcLink* link = LinkAt(attach, kSecondLink, create, isNew);
  const bool level = *highest - *lowest < kTolerance;
  link->m_cut = (m_placeFlags & kPlacePolygonHole) != 0 ? static_cast<uint8_t>(level) : 1;
  link->m_required = 1;
  SetLinkTarget(attach, link, ceiling);
  ListOnce(ceiling, attach);
  link->m_outline = top;
  for (size_t i = 0; i < heights.size(); ++i) link->m_outline.points[i].z = heights[i];
  link->m_outline.CalcNormal();

  const CPolygon* hole = GetHoleOutlineAt(kSlotOpposite);
  if (!level || hole == nullptr || (!isNew && link->GetMesh() != nullptr)) return;
  auto mesh = std::make_unique<CPolygon>(*hole, nullptr);
  if (mesh->m_nVertex > 0 && !mesh->m_positions.empty()) {
    const double rise = *highest - attach->m_placement.Transform(CVector3D(mesh->m_positions[0])).z;
    for (CVector3F& p : mesh->m_positions) p.z += static_cast<float>(rise);
  }
  link->SetMesh(std::move(mesh));
}
