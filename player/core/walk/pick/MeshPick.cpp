/*
 * Finds the nearest face of one mesh under the pick point. The vertices are placed in the world
 * and projected once, then each usable face is checked on the screen by IsFaceAccepted and its
 * plane is met with the pick ray. The context carries the best distance from mesh to mesh, so the
 * caller must set it before the first call, and a hit replaces the earlier record.
 */
#include "player/core/walk/pick/MeshPick.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Plane.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/render/pick/PrimitivePick.h"
#include "player/core/scene/KvvScene.h"

namespace kvv {

namespace {

// A mesh counts as in front when some vertex lies deeper than this.
constexpr double kMinFrontDepth = 0.001;
constexpr size_t kQuadCorners = 4;

// The face normal from corners 0, 1, 2; a quad falls back to 3, 0, 2. Zero
// length when the face stays degenerate.
CVector3D FaceNormal(const std::array<CVector3D, kQuadCorners>& p, size_t count) {
  CVector3D n = (p[1] - p[0]).Cross(p[2] - p[0]);
  // When corners 0 and 1 coincide the first cross vanishes, while 3, 0, 2 still span the face and
  // keep the same winding.
  if (n.Length() < kTolerance && count == kQuadCorners) n = (p[0] - p[3]).Cross(p[2] - p[3]);
  if (n.Length() < kTolerance) return {};
  n.Normalize();
  return n;
}

}  // namespace

int HitTestMesh(const CMeshElm& mesh, CKvvPC& pc, const CMatrix3D* transform) {
  const CCamera& camera = *pc.camera;
  const size_t count = mesh.positions.size();
  std::vector<CVector3D> world(count);
  std::vector<CVector3D> screen(count);
  bool inFront = false;
  for (size_t i = 0; i < count; ++i) {
    const CVector3D p(mesh.positions[i]);
    world[i] = transform ? transform->Transform(p) : p;
    screen[i] = camera.WorldToScreen(world[i]);
    inFront = inFront || screen[i].z > kMinFrontDepth;
  }
  if (!inFront) return 0;

  const CLine3D ray = camera.ScreenToWorld(pc.point);
  int recorded = 0;
  size_t first = 0;
  for (size_t face = 0; face < mesh.faceSizes.size(); ++face) {
    const size_t corners = std::min<size_t>(mesh.faceSizes[face], kQuadCorners);
    const size_t start = first;
    // Moves on by the full face size before any face is skipped or its corners are capped, so the
    // next face starts at its own indices.
    first += mesh.faceSizes[face];
    if (corners < 3 || first > mesh.indices.size()) continue;
    std::array<CVector3D, kQuadCorners> p;
    std::array<CVector3D, kQuadCorners> s;
    bool valid = true;
    for (size_t k = 0; k < corners; ++k) {
      const auto index = static_cast<size_t>(mesh.indices[start + k]);
      if (index >= count) {
        valid = false;
        break;
      }
      p[k] = world[index];
      s[k] = screen[index];
    }
    if (!valid) continue;
    // Built from placed corners, so the normal is already in world space and needs no transform of
    // its own.
    const CVector3D normal = FaceNormal(p, corners);
    if (normal.LengthSq() == 0.0) continue;
    if (!IsFaceAccepted(pc.faceFlags, pc.point, std::span<const CVector3D>(s.data(), corners))) continue;
    CVector3D hit;
    const double t = IntersectPickRay(ray, CPlane3D(p[0], normal), hit);
    // An equal distance passes, so of two faces equally far the later one is kept.
    if (t > pc.best) continue;
    pc.hit = 1;
    pc.hitPoint = hit;
    pc.hitNormal = normal;
    pc.best = t;
    pc.hitItem = &mesh;
    pc.hitFace = static_cast<int32_t>(face);
    recorded = 1;
  }
  return recorded;
}

}  // namespace kvv
