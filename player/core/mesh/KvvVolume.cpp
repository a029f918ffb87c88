/*
 * Collects the geometry of one mesh group and derives from it bounds, collision quads, or a
 * rectangle and its counterpart on a wall. The calls must come in order: AddQuad and AddMesh grow
 * the box or the quad list, Finish turns the box into quad1, and PlaceOnWall reads quad1 to make
 * quad2. The kind decides which of these steps have any effect.
 */
#include "player/core/mesh/KvvVolume.h"

#include <cmath>
#include <limits>

#include "player/core/mesh/KvvPanel.h"

namespace kvv {

namespace {

constexpr int32_t kSubIdBit = 0x40000000;
constexpr float kTolerance = 0.001f;
constexpr float kAligned = 0.999f;
constexpr size_t kCorners = 4;
constexpr std::array<size_t, kCorners> kTurned = {1, 0, 3, 2};  // corners 2, 1, 4, 3

CVector3F Unit(const CVector3F& v) {
  CVector3F u = v;
  u.Normalize();
  return u;
}

}  // namespace

void CKvvQuad::Set(const std::array<CVector3F, 4>& points) {
  corners = points;
  // The first side, or the opposite one when shorter than the tolerance, across the side from corner 0 to 3.
  CVector3F a = corners[1] - corners[0];
  if (a.Length() < kTolerance) a = corners[2] - corners[3];
  CVector3F b = corners[3] - corners[0];
  if (b.Length() < kTolerance) b = corners[2] - corners[1];
  normal = Unit(a.Cross(b));
  centre = (corners[0] + corners[1] + corners[2] + corners[3]) * (1.0f / kCorners);
  empty = false;
}

bool IsFlatQuad(const std::array<CVector3F, 4>& c) {
  const CVector3F first = Unit((c[1] - c[0]).Cross(c[3] - c[0]));
  const CVector3F second = Unit((c[3] - c[2]).Cross(c[1] - c[2]));
  return CVector3D(first).Dot(CVector3D(second)) > kAligned;
}

CVolume::CVolume(std::shared_ptr<const CPanel> owner, uint8_t volumeKind, int32_t id)
    : kind(volumeKind), identifier(id), panel(std::move(owner)) {}

bool CVolume::ValidId() const { return identifier >= 0 && (identifier & kSubIdBit) == 0; }

// Without a panel, local coordinates are the world's.
CVector3F CVolume::Local(const CVector3F& p) const { return panel ? CVector3F(CVector3D(p) * panel->inverse) : p; }

void CVolume::AddQuad(CMeshElm& mesh, const CKvvQuad& quad) {
  mesh.identifier = identifier;
  if (kind < kWalls) {
    if (ValidId())
      for (const CVector3F& c : quad.corners) box.AddPnt(c);
    return;
  }
  hasGeometry = true;
  if (kind == kWalls) {
    // A wall quad must stand upright in the world and must not be edge-on to its panel: one whose
    // normal lies in the panel's plane, such as the side of an opening, is dropped.
    const float localZ = panel ? static_cast<float>(CVector3D(quad.normal).Rotated(panel->inverse).z) : quad.normal.z;
    if (std::fabs(quad.normal.z) <= kTolerance && std::fabs(localZ) >= kTolerance) quads.push_back(quad);
  } else if (kind == kFloors) {
    // Only quads facing up count, within about 2.6 degrees; an underside has z near -1 and is
    // dropped.
    if (quad.normal.z >= kAligned) quads.push_back(quad);
  } else {
    if (kind == kFading) fades = mesh.fades = true;
    for (const CVector3F& c : quad.corners) box.AddPnt(Local(c));
  }
}

void CVolume::AddMesh(CMeshElm& mesh) {
  // A valid identifier is withheld from the mesh, which gets -1 instead; AddQuad hands the
  // identifier over in either case.
  mesh.identifier = ValidId() ? -1 : identifier;
  if (kind < kWalls) {
    if (ValidId())
      for (const CVector3F& p : mesh.positions) box.AddPnt(p);
    return;
  }
  // Walls and floors are made of flat quads alone, so other meshes leave hasGeometry as it was.
  if (kind < kRectangle || kind > kFading) return;
  hasGeometry = true;
  if (kind == kFading) fades = mesh.fades = true;
  for (const CVector3F& p : mesh.positions) box.AddPnt(Local(p));
}

void CVolume::Finish() {
  // An inverted box has taken no points; quad1 then stays empty, which PlaceOnWall checks.
  if (kind < kRectangle || box.min.x > box.max.x) return;
  const CMatrix3D toWorld = panel ? panel->frame : CMatrix3D();
  std::array<CVector3F, kCorners> corners;
  const float xs[kCorners] = {box.min.x, box.max.x, box.max.x, box.min.x};
  const float ys[kCorners] = {box.min.y, box.min.y, box.max.y, box.max.y};
  // The rectangle lies at z 0 of the panel however deep the box is, and its corners run from x
  // towards y, so its normal follows the panel's z.
  for (size_t k = 0; k < kCorners; ++k) corners[k] = CVector3F(CVector3D(xs[k], ys[k], 0) * toWorld);
  quad1.Set(corners);
}

void CVolume::PlaceOnWall(const std::vector<std::shared_ptr<CPanel>>& panels) {
  if ((kind != kFacing && kind != kFading) || quad1.empty) return;
  const CPanel* wall = nullptr;
  double nearest = std::numeric_limits<double>::max();
  for (const auto& candidate : panels) {
    // The candidate's normal must be opposite to quad1's within the 0.999 cosine.
    if (CVector3D(quad1.normal).Dot(candidate->normal) > -kAligned) continue;
    const double z = (CVector3D(quad1.centre) * candidate->inverse).z;
    // The centre must lie behind the candidate, at negative local z, and the smallest depth wins:
    // of -200 and -500 the first is kept, while 50 is passed over.
    if (z > -kTolerance || -z >= nearest) continue;
    nearest = -z;
    wall = candidate.get();
  }
  std::array<CVector3F, kCorners> corners;
  for (size_t k = 0; k < kCorners; ++k) {
    // Swapping the corners in pairs reverses their winding, so quad2's normal points opposite to
    // quad1's.
    const CVector3F& c = quad1.corners[kTurned[k]];
    if (wall == nullptr) {
      corners[k] = c;
      continue;
    }
    CVector3D local = CVector3D(c) * wall->inverse;
    // Clearing the local z drops the corner squarely onto the wall's plane.
    local.z = 0;
    corners[k] = CVector3F(local * wall->frame);
  }
  quad2.Set(corners);
}

}  // namespace kvv
