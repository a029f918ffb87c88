/*
 * Geometry for pointer tools: finds where the pointer meets the part's box or a drag plane, and
 * builds and measures turns about an axis.
 */
#include "edit/tool/ToolPick.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Quad.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "edit/doc/EditMng.h"

namespace edt {

namespace {

// Corner numbers of the six faces of a box (bit 0 x, bit 1 y, bit 2 z).
constexpr int kBoxFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

}  // namespace

bool HitPartBox(CEditMng* doc, CPC* pc, CVector3D* point) {
  CParts* part = doc->GetParts();
  if (part == nullptr || pc == nullptr || pc->camera == nullptr) return false;
  const CBox3D box = part->GetBox();
  if (!box.IsValid()) return false;
  const uint8_t faceFlags = pc->faceFlags;
  // Back faces count too, so a view from inside the box still hits. The caller's flags are put
  // back after the loop.
  pc->faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
  pc->ResetHit();
  bool hit = false;
  for (const auto& face : kBoxFaces) {
    const CQuad3D quad(box.GetCorner(face[0]), box.GetCorner(face[1]), box.GetCorner(face[2]), box.GetCorner(face[3]));
    // HitTest stands first so that `||` can't skip it: after a hit the other faces must still be
    // tested for a nearer one.
    hit = quad.HitTest(pc) != 0 || hit;
  }
  pc->faceFlags = faceFlags;
  if (hit) *point = pc->hitPoint;
  return hit;
}

bool CutDragPlane(const CPC& pc, const CVector3D& origin, const CVector3D& normal, CVector3D* point) {
  if (pc.camera == nullptr) return false;
  const CLine3D ray = pc.camera->ScreenToWorld(pc.point);
  const CVector3D direction = ray.GetVector();
  const double across = direction.Dot(normal);
  // Scaled by the direction's length, so the test depends on the angle and not on how long the ray
  // is.
  if (std::fabs(across) < kTolerance * direction.Length()) return false;
  // A ray from z 10 with direction (0, 0, -2) meets the plane z 0 at t = -10 / -2 = 5.
  const double t = (origin - ray.start).Dot(normal) / across;
  if (t * direction.Length() < kTolerance) return false;
  *point = ray.start + direction * t;
  return true;
}

CMatrix3D TurnAbout(const CVector3D& origin, const CVector3D& axis, double angle) {
  CMatrix3D frame;
  frame.SetZAxis(axis.GetUnit());
  frame.SetOrigin(origin);
  CMatrix3D back;
  frame.Inverse(back);
  CMatrix3D turn;
  turn.RotateZ(angle);
  // Points are row vectors, so the leftmost matrix acts first: into the axis frame, turn about its
  // z, and back out.
  return back * turn * frame;
}

double SignedAngle(const CVector3D& u, const CVector3D& v, const CVector3D& n) {
  // Rounding can push the dot product just past 1, where acos gives NaN.
  const double angle = std::acos(std::clamp(u.GetUnit().Dot(v.GetUnit()), -1.0, 1.0));
  return u.Cross(v).Dot(n) > 0.0 ? angle : -angle;
}

}  // namespace edt
