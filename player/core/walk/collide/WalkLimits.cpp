/*
 * Keeps a walking camera off walls and at eye height by testing rays against a list of quads.
 * CollectQuads or AddQuad fills the list; a test then sets the ray's axes, culls the quads through
 * the plan grid into m_live, picks one by its distance and moves the tested point relative to it.
 * Quads marked as hit are passed over by later rays until ClearHits, so ApplyHeight, CollideMove
 * and FollowFloor clear the marks first and the rays within one call share them. The distances in
 * nearest and farthest last until the next search of that mode, so they must be read straight
 * after it.
 */
#include "player/core/walk/collide/WalkLimits.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/primitives/Tolerance.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/scene/Volume.h"
#include "player/core/scene/Zone.h"

namespace kvv {

namespace {

constexpr double kFloorReach = 1e10;
constexpr double kSlideGap = 0.001;  // a slid point ends this far beyond the body radius
constexpr double kNoDistance = 1e10;
// The value is a cosine: normals up to about 2.5 degrees apart pass.
constexpr double kParallel = 0.999;  // unit normals this alike face one way
constexpr size_t kQuadCorners = 4;
constexpr size_t kMinX = 0;
constexpr size_t kMinY = 1;
constexpr size_t kMinZ = 2;
constexpr size_t kMaxX = 3;
constexpr size_t kMaxY = 4;
constexpr size_t kMaxZ = 5;

const CVector3D kUp{0.0, 0.0, 1.0};

// p inside the convex polygon of the corners (x and y), wound either way.
bool InsideEitherWay(const std::array<CVector3D, kQuadCorners>& c, double px, double py) {
  // With one winding the crosses share a sign: for the corners (0,0), (10,0), (10,10), (0,10) and
  // the point (5,5) each is 50, so left holds. Zero fits both signs, so a point on an edge is
  // inside. A quad seen edge-on shrinks to a line and can pass here too; Crossing then drops it by
  // its normal.
  bool left = true;
  bool right = true;
  for (size_t i = 0; i < kQuadCorners; ++i) {
    const CVector3D& a = c[i];
    const CVector3D& b = c[(i + 1) % kQuadCorners];
    const double cross = (a.x - px) * (b.y - py) - (a.y - py) * (b.x - px);
    left = left && cross >= 0.0;
    right = right && cross <= 0.0;
  }
  return left || right;
}

}  // namespace

void CWalkLimits::CollectQuads(std::span<const std::unique_ptr<CMeshElm>> surfaces,
                               std::span<const std::unique_ptr<CVolume>> volumes, uint8_t sides) {
  allSides = sides;
  quads.clear();
  size_t count = 0;
  // The count uses the same conditions as the loops that add the quads below; the faces from
  // AddRecessFaces are not in it, as their number comes out of the search.
  for (const auto& surface : surfaces) count += (sides ? surface->panelCell : surface->flatQuad) ? 1 : 0;
  if (sides) {
    for (const auto& volume : volumes)
      count += (volume->hasQuad1 ? 1 : 0) + (volume->hasQuad2 ? 1 : 0) + volume->quads.size();
  }
  quads.reserve(count);
  for (const auto& surface : surfaces) {
    const bool taken = sides ? surface->panelCell : surface->flatQuad;
    if (taken) AddQuad(SurfaceQuad(*surface));
  }
  // Taken before the volume quads are appended, so that [0, cells) covers the surfaces alone.
  const size_t cells = quads.size();
  if (sides) {
    for (const auto& volume : volumes) {
      if (volume->hasQuad1) AddQuad(volume->quad1, volume->zone);
      if (volume->hasQuad2) AddQuad(volume->quad2, volume->zone);
      for (const CQuad3D& quad : volume->quads) AddQuad(quad, volume->zone);
    }
    AddRecessFaces(cells);
  }
  BuildGrid();
}

void CWalkLimits::AddRecessFaces(size_t cells) {
  // Two upright cells' sides meet where their outlines, seen along the
  // normal, touch within this (mm).
  constexpr double kTouch = 1.0;
  const auto upright = [](const CQuad3D& q) { return std::abs(q.normal.z) <= kTolerance; };
  std::vector<CQuad3D> shapes;
  shapes.reserve(cells);
  for (size_t i = 0; i < cells; ++i) shapes.push_back(quads[i].quad);
  CQuadGrid grid;
  grid.Build(shapes);
  std::vector<CQuad3D> forward;
  std::vector<uint32_t> near;
  for (size_t i = 0; i < cells; ++i) {
    const CQuad3D& q = shapes[i];
    if (!upright(q)) continue;
    // The outline in the plane's axes: u along the floor, v up.
    const CVector3D u = q.normal.Cross(kUp).GetUnit();
    const auto extent = [&](const CQuad3D& quad, double lo[2], double hi[2]) {
      lo[0] = lo[1] = HUGE_VAL;
      hi[0] = hi[1] = -HUGE_VAL;
      for (const CVector3D& c : quad.corners) {
        lo[0] = std::min(lo[0], c.Dot(u));
        hi[0] = std::max(hi[0], c.Dot(u));
        lo[1] = std::min(lo[1], c.z);
        hi[1] = std::max(hi[1], c.z);
      }
    };
    double qlo[2], qhi[2];
    extent(q, qlo, qhi);
    CBox2D region;
    region.Reset();
    for (const CVector3D& c : q.corners) {
      region.Extend({c.x - bodyRadius, c.y - bodyRadius});
      region.Extend({c.x + bodyRadius, c.y + bodyRadius});
    }
    near.clear();
    grid.Query(region, near);
    double depth = HUGE_VAL;
    for (uint32_t j : near) {
      const CQuad3D& p = shapes[j];
      if (j == i || !upright(p) || p.normal.Dot(q.normal) < kParallel) continue;
      const double ahead = q.normal.Dot(p.corners[0] - q.corners[0]);
      // With a body radius of 150, a cell plane 100 ahead counts and one 200 ahead does not. A
      // plane within the slide gap is the cell's own plane, where a copy would add nothing.
      if (ahead <= kSlideGap || ahead > bodyRadius + kTouch) continue;
      double plo[2], phi[2];
      extent(p, plo, phi);
      const auto overlap = [&](int a) { return std::min(qhi[a], phi[a]) - std::max(qlo[a], plo[a]) > kTouch; };
      const auto touch = [&](int a) {
        return std::abs(phi[a] - qlo[a]) <= kTouch || std::abs(plo[a] - qhi[a]) <= kTouch;
      };
      // Either the cells stand side by side and share some height, or one is above the other and
      // they share some width; contact at a corner alone is neither. Of several neighbours the
      // least distance wins, so the copy lands on the closest plane in front.
      if ((overlap(1) && touch(0)) || (overlap(0) && touch(1))) depth = std::min(depth, ahead);
    }
    if (depth == HUGE_VAL) continue;
    const CVector3D shift = q.normal * depth;
    forward.emplace_back(q.corners[0] + shift, q.corners[1] + shift, q.corners[2] + shift, q.corners[3] + shift);
  }
  for (const CQuad3D& quad : forward) AddQuad(quad);
}

void CWalkLimits::AddQuad(const CQuad3D& quad, const CZone* zone) {
  CWalkQuad entry;
  entry.quad = quad;
  entry.zone = zone;
  quads.push_back(entry);
  m_gridDirty = true;
}

void CWalkLimits::ClearHits() {
  // Walks the listed indices instead of all quads, so the cost follows the number of hits.
  for (uint32_t i : m_hits) quads[i].hit = 0;
  m_hits.clear();
}

void CWalkLimits::MarkHit(uint32_t index) {
  if (quads[index].hit) return;
  quads[index].hit = 1;
  m_hits.push_back(index);
}

void CWalkLimits::SetRay(const CVector3D& start, const CVector3D& direction, double length, bool floor) {
  floorMode = floor ? 1 : 0;
  m_origin = start;
  m_direction = direction;
  // A wall ray looks a body radius past the end of the move, so a 500 mm move with a radius of 150
  // meets walls up to 650 ahead: the body would touch them even though the target stops short.
  reach = floor ? kFloorReach : length + bodyRadius;
  if (floor) {
    m_axes = {CVector3D(1.0, 0.0, 0.0), CVector3D(0.0, -1.0, 0.0), CVector3D(0.0, 0.0, -1.0)};
    return;
  }
  // The cross product with up makes x level, so the points at minus and plus the body radius on
  // it, which Crossing tests, are the walker's two sides.
  CVector3D x = direction.Cross(kUp);
  if (x.Length() < kTolerance) x = CVector3D(1.0, 0.0, 0.0);  // a vertical ray: any horizontal x
  x.Normalize();
  m_axes = {x, direction.Cross(x), direction};
}

CVector3D CWalkLimits::ToRay(const CVector3D& p) const {
  const CVector3D d = p - m_origin;
  return {d.Dot(m_axes[0]), d.Dot(m_axes[1]), d.Dot(m_axes[2])};
}

void CWalkLimits::BuildGrid() {
  std::vector<CQuad3D> all;
  all.reserve(quads.size());
  for (const CWalkQuad& q : quads) all.push_back(q.quad);
  m_grid.Build(all);
  m_gridDirty = false;
}

bool CWalkLimits::Cull() {
  if (m_gridDirty) BuildGrid();
  // The plan bounds of the ray's box; quads filed elsewhere cannot meet it.
  const double r = bodyRadius;
  CBox2D region;
  region.Reset();
  // The floor ray is vertical, so its depth adds nothing to the plan bounds.
  const double depth = floorMode ? 0.0 : reach;
  for (double x : {-r, r}) {
    for (double y : {-r, r}) {
      for (double z : {0.0, depth}) {
        const CVector3D p = m_origin + m_axes[0] * x + m_axes[1] * y + m_axes[2] * z;
        region.Extend({p.x, p.y});
      }
    }
  }
  std::vector<uint32_t> candidates;
  m_grid.Query(region, candidates);
  m_live.clear();
  for (uint32_t i : candidates) {
    CWalkQuad& q = quads[i];
    q.out = 1;
    if (q.hit) continue;
    // An active zone is open to the walker: its quad is marked as hit without joining m_live,
    // which keeps it out of this ray and the later ones of the move.
    if (q.zone && q.zone->active) {
      MarkHit(i);
      continue;
    }
    q.bounds = {kNoDistance, kNoDistance, kNoDistance, -kNoDistance, -kNoDistance, -kNoDistance};
    for (const CVector3D& corner : q.quad.corners) {
      const CVector3D p = ToRay(corner);
      q.bounds[kMinX] = std::min(q.bounds[kMinX], p.x);
      q.bounds[kMinY] = std::min(q.bounds[kMinY], p.y);
      q.bounds[kMinZ] = std::min(q.bounds[kMinZ], p.z);
      q.bounds[kMaxX] = std::max(q.bounds[kMaxX], p.x);
      q.bounds[kMaxY] = std::max(q.bounds[kMaxY], p.y);
      q.bounds[kMaxZ] = std::max(q.bounds[kMaxZ], p.z);
    }
    // A box overlap in ray coordinates, cheap but coarse: a slanted quad can pass without being
    // crossed, which Crossing settles afterwards.
    const bool meets = q.bounds[kMaxX] >= -r && q.bounds[kMinX] <= r && q.bounds[kMaxY] >= -r && q.bounds[kMinY] <= r &&
                       q.bounds[kMaxZ] >= 0.0 && q.bounds[kMinZ] <= reach;
    if (!meets) continue;
    q.out = 0;
    // The quad stays in the list for this ray even if it is marked as hit just below; the mark
    // counts from the next ray on.
    m_live.push_back(i);
    // A quad facing down (a ceiling) is met once per move.
    if (q.quad.normal.z < 0.0) MarkHit(i);
  }
  return m_live.empty();
}

bool CWalkLimits::Crossing(const CWalkQuad& quad, double& distance) const {
  std::array<CVector3D, kQuadCorners> c;
  for (size_t i = 0; i < kQuadCorners; ++i) c[i] = ToRay(quad.quad.corners[i]);
  double lateral = 0.0;
  if (!floorMode) {
    // A wall ray is tested at the two sides of the body. If just one side meets the quad, the
    // distance is measured there, since a slanted wall is nearer on one side than on the other; if
    // both do, it is measured on the axis.
    const bool left = InsideEitherWay(c, -bodyRadius, 0.0);
    const bool right = InsideEitherWay(c, bodyRadius, 0.0);
    if (!left && !right) return false;
    if (left != right) lateral = left ? -bodyRadius : bodyRadius;
  } else if (!InsideEitherWay(c, 0.0, 0.0)) {
    return false;
  }
  const CVector3D n = quad.quad.normal;
  const double nz = n.Dot(m_axes[2]);
  if (std::abs(nz) < kTolerance * kTolerance) return false;  // the ray runs along the plane
  const double nx = n.Dot(m_axes[0]);
  const double ny = n.Dot(m_axes[1]);
  // Solves the plane equation for z at (lateral, 0). With a normal of (0.6, 0, -0.8), a first
  // corner at (0, 0, 1000) and lateral 150 it gives 1000 + 90 / 0.8 = 1112.5.
  distance = c[0].z - (nx * (lateral - c[0].x) + ny * (0.0 - c[0].y)) / nz;
  return true;
}

CWalkQuad* CWalkLimits::FindNearest(int mode) {
  CWalkQuad* found = nullptr;
  // The start value loses to any accepted distance and is what nearest or farthest holds when no
  // quad is found.
  double best = mode == kNearest ? kNoDistance : -kNoDistance;
  for (uint32_t i : m_live) {
    CWalkQuad& q = quads[i];
    double distance = 0.0;
    if (!Crossing(q, distance)) continue;
    // The farthest quad must lie within the ray's reach: a plane crossed
    // beyond it (a floor far ahead of a tilted ray) is no obstacle of this move.
    const bool taken = mode == kNearest ? distance > 0.0 && distance < best
                                        : distance > 0.0 && distance <= reach && distance > best;
    if (taken) {
      best = distance;
      found = &q;
    }
  }
  if (mode == kNearest) {
    nearest = best;
  } else {
    farthest = best;
  }
  return found;
}

int CWalkLimits::Slide(const CWalkQuad& quad, CVector3D& point, int mode) const {
  const CVector3D& n = quad.quad.normal;
  // The signed distance from the plane, positive on the normal's side. Facing means that the ray
  // runs against the normal, and so comes from that side.
  const double b = n.Dot(point - quad.quad.corners[0]);
  const double r = bodyRadius;
  const bool facing = n.Dot(m_direction) <= 0.0;
  // Nearest mode holds the point on the side it came from. With a radius of 150 and b = 40 it
  // moves 110.001 along the normal, to b = 150.001; with b = -30, already through the wall, it
  // moves back 180.001 to the same place.
  if (mode == kNearest) {
    if (facing) {
      if (b > r) return 0;
      point += n * (r - b + kSlideGap);
    } else {
      if (-b > r) return 0;
      point -= n * (b + r + kSlideGap);
    }
    return 1;
  }
  // Farthest mode puts the point beyond the quad instead: b = -30 moves by -120.001 along the
  // normal to b = -150.001. A point already more than two radii past the plane is left alone.
  if (facing) {
    if (-b > 2.0 * r) return 0;
    point += n * (-b - r - kSlideGap);
  } else {
    if (b > 2.0 * r) return 0;
    point -= n * (b - r - kSlideGap);
  }
  return 1;
}

int CWalkLimits::WallTest(const CVector3D& a, CVector3D& b, int mode) {
  const CVector3D move = b - a;
  const double length = move.Length();
  // A move of no length has no direction, so a fixed one stands in and the division by zero is
  // avoided.
  SetRay(a, length < kTolerance ? CVector3D(1.0, 0.0, 0.0) : move / length, length, false);
  if (Cull()) return 1;
  CWalkQuad* quad = FindNearest(mode);
  if (!quad || !Slide(*quad, b, mode)) return 1;
  // The mark makes a repeated test look past this quad to the next one; CollideMove relies on it.
  MarkHit(static_cast<uint32_t>(quad - quads.data()));
  return 0;
}

bool CWalkLimits::FloorTest(CVector3D& point) {
  SetRay(point, CVector3D(0.0, 0.0, -1.0), kFloorReach, true);
  if (Cull()) return false;
  if (!FindNearest(kNearest)) return false;
  // With the eye at z = 1400, a step top at 180 is 1220 below; adding 1400 - 1220 lifts the eye to
  // 1580, which is eye height above the step.
  point.z += eyeHeight - nearest;
  return true;
}

void CWalkLimits::ApplyHeight(CCamera& camera) {
  if (!camera.m_fixedDistance) return;
  ClearHits();
  CVector3D target = camera.m_target;
  // Records the clearance found before the camera is moved.
  floorClearance = FloorTest(target) ? nearest : eyeHeight;
  const CVector3D change = target - camera.m_target;
  camera.m_eye += change;
  camera.m_target += change;
}

bool CWalkLimits::CollideMove(const CCamera& from, CCamera& to, CZoneList* zones, uint8_t& blocked) {
  ClearHits();
  blocked = 0;
  slid = 0;
  CVector3D end = to.m_target;
  if (!WallTest(from.m_target, end, kNearest)) {
    // The first test has slid `end` and marked its wall, so the second follows the changed way
    // from the same start against the remaining quads. Meeting another one, as in a corner, blocks
    // the move, and `to` is still untouched because the slide worked on a copy.
    if (!WallTest(from.m_target, end, kNearest)) {
      blocked = 1;
      return false;
    }
    slid = 1;
  }
  // The result is not needed: without a floor `end` keeps its height and the move still counts.
  FloorTest(end);
  const CVector3D change = end - to.m_target;
  to.m_eye += change;
  to.m_target += change;
  if (zones) zones->Update(to);
  return true;
}

bool CWalkLimits::FollowFloor(CCamera& camera) {
  if (!camera.m_fixedDistance) return false;
  ClearHits();
  // The probe goes a body radius ahead along the level part of the view: the
  // walker's feet go forwards however far up or down the view looks.
  CVector3D ahead = camera.m_target - camera.m_eye;
  ahead.z = 0.0;
  CVector3D end = camera.m_target;
  if (ahead.Length() >= kTolerance) {
    end += ahead.GetUnit() * bodyRadius;
    // A free way means that there is no quad to step past, so the floor is sought under the target
    // itself. Otherwise `end` now lies beyond the quad, and the floor there is the one taken.
    if (WallTest(camera.m_target, end, kFarthest)) end = camera.m_target;
  }
  // Without a floor below, the camera stays where it stands.
  if (!FloorTest(end)) return false;
  const CVector3D change = end - camera.m_target;
  camera.m_eye += change;
  camera.m_target += change;
  return true;
}

}  // namespace kvv
