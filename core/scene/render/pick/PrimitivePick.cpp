#include "core/scene/render/pick/PrimitivePick.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Plane.h"
#include "core/geometry/primitives/Quad.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/geometry/primitives/Triangle.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/handles/ArrowHead.h"
#include "core/scene/render/handles/HandleSize.h"
#include "core/scene/render/pick/PickContext.h"

namespace {

// Projected segments shorter than this, in square pixels, and faces of less
// area than this, in square pixels, are never picked.
constexpr double kMinProjectedLengthSq = 0.001;
constexpr double kMinProjectedArea = 0.001;
// Depth a projected point needs to count as in front of the eye.
constexpr double kMinFrontDepth = 0.001;
// A loop is around the pointer when its angle sum reaches a full turn less this.
constexpr double kFullTurnMargin = 0.001;
constexpr double kFullTurn = 2.0 * std::numbers::pi;

template <size_t N>
std::array<CVector3D, N> ProjectAll(const CCamera& camera, const std::array<CVector3D, N>& points) {
  std::array<CVector3D, N> screen;
  for (size_t i = 0; i < N; ++i) screen[i] = camera.WorldToScreen(points[i]);
  return screen;
}

// Quads and triangles: some corner at least kMinFrontDepth deep.
bool AnyCornerInFront(std::span<const CVector3D> screen) {
  return std::any_of(screen.begin(), screen.end(), [](const CVector3D& s) { return s.z >= kMinFrontDepth; });
}

// Loops: some point deeper than kMinFrontDepth.
bool AnyPointInFront(std::span<const CVector3D> screen) {
  return std::any_of(screen.begin(), screen.end(), [](const CVector3D& s) { return s.z > kMinFrontDepth; });
}

CVector2D OffsetFrom(const CVector2D& point, const CVector3D& screen) {
  return {screen.x - point.x, screen.y - point.y};
}

// Every corner crossed with its neighbour `step` further round is >= 0.
bool TurnsOneWay(const CVector2D& point, std::span<const CVector3D> screen, int step) {
  const int n = static_cast<int>(screen.size());
  for (int i = 0; i < n; ++i) {
    const CVector2D r = OffsetFrom(point, screen[static_cast<size_t>(i)]);
    const CVector2D next = OffsetFrom(point, screen[static_cast<size_t>((i + step + n) % n)]);
    if (r.Cross(next) < 0.0) return false;
  }
  return true;
}

constexpr int kPreviousCorner = -1;
constexpr int kNextCorner = 1;

// Area of the projected polygon in square pixels, by the shoelace sum.
double ProjectedArea(std::span<const CVector3D> screen) {
  const size_t n = screen.size();
  double twiceArea = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const CVector3D& a = screen[i];
    const CVector3D& b = screen[(i + 1) % n];
    twiceArea += a.x * b.y - a.y * b.x;
  }
  return std::fabs(twiceArea) * 0.5;
}

// The point of the ray's line nearest `p`.
CVector3D NearestOnRay(const CLine3D& ray, const CVector3D& p) {
  return CLine3D(ray.start, ray.start + ray.GetUnit()).GetFoot(p);
}

// The point of the segment's line nearest the ray's line; its start when the
// two run parallel.
CVector3D NearestOnLineToRay(const CLine3D& line, const CLine3D& ray) {
  const CVector3D u = line.GetVector();
  const CVector3D v = ray.GetUnit();
  const CVector3D w = line.start - ray.start;
  const double b = u.Dot(v);
  const double denominator = u.Dot(u) - b * b;  // |u|² sin² of the angle between them
  if (denominator <= kTolerance * kTolerance * u.Dot(u)) return line.start;
  return line.GetPoint((b * v.Dot(w) - u.Dot(w)) / denominator);
}

// Signed sum of the angles that the projected loop turns around the pointer:
// +2π for a loop facing the viewer, -2π facing away, 0 outside.
double AngleSumAround(const CVector2D& point, const std::vector<CVector3D>& screen) {
  const size_t n = screen.size();
  std::vector<CVector2D> q(n);
  for (size_t i = 0; i < n; ++i) q[i] = OffsetFrom(point, screen[i]).GetNormalized();
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const CVector2D& a = q[i];
    const CVector2D& b = q[(i + 1) % n];
    const double angle = std::acos(std::clamp(a.Dot(b), -1.0, 1.0));
    sum += a.Cross(b) > 0.0 ? -angle : angle;
  }
  return sum;
}

bool IsLoopAccepted(uint8_t faceFlags, double sum) {
  const double m = kFullTurn - kFullTurnMargin;
  const bool front = (faceFlags & CPC::kFrontFaces) != 0;
  const bool back = (faceFlags & CPC::kBackFaces) != 0;
  if (front && back) return std::fabs(sum) >= m;
  if (front) return sum >= m;
  if (back) return sum <= -m;
  return false;
}

// When the distance along the pick ray to the face's plane is not greater
// than the best, records the hit, its point and the distance.
bool RecordFaceHit(CPC* pc, const CVector3D& origin, const CVector3D& normal) {
  CVector3D rayHit;
  const double t = IntersectPickRay(pc->camera->ScreenToWorld(pc->point), CPlane3D(origin, normal), rayHit);
  if (t > pc->best) return false;
  pc->hit = 1;
  pc->hitPoint = rayHit;
  pc->best = t;
  return true;
}

// Corner i of the box, placed by the matrix when one is given.
CVector3D PlacedCorner(const CBox3D& box, int i, const CMatrix3D* matrix) {
  const CVector3D corner = box.GetCorner(i);
  return matrix ? matrix->Transform(corner) : corner;
}

CBox2D WindowBox(const CBox3D& box, const CCamera& camera, const CMatrix3D* matrix) {
  CBox2D window;
  for (int i = 0; i < CBox3D::kCornerCount; ++i) {
    const CVector3D s = camera.WorldToScreen(PlacedCorner(box, i, matrix));
    window.Extend({s.x, s.y});
  }
  return window;
}

}  // namespace

double IntersectPickRay(const CLine3D& ray, const CPlane3D& plane, CVector3D& hit) {
  hit = NearestOnRay(ray, plane.origin);
  return plane.Intersect(ray, hit);
}

bool IsFaceAccepted(uint8_t faceFlags, const CVector2D& point, std::span<const CVector3D> screenCorners) {
  // Seen edge on, every point of the line it projects to would pass the
  // winding test.
  if (ProjectedArea(screenCorners) < kMinProjectedArea) return false;
  if ((faceFlags & CPC::kFrontFaces) && TurnsOneWay(point, screenCorners, kPreviousCorner)) return true;
  return (faceFlags & CPC::kBackFaces) && TurnsOneWay(point, screenCorners, kNextCorner);
}

int CLine3D::HitTest(CPC* pc) const {
  const CCamera& camera = *pc->camera;
  const CLine2D window(camera.WorldToScreen(start), camera.WorldToScreen(end));
  if (window.GetVector().LengthSq() < kMinProjectedLengthSq) return 0;
  if (!window.IsNear(pc->point, kPickNearPixels)) return 0;

  // A plane through the segment that faces the viewer as far as it can.
  const CVector3D direction = GetUnit();
  CVector3D n = direction.Cross(camera.GetAxis(0));
  if (n.Length() < kTolerance) n = direction.Cross(camera.GetAxis(1));
  n.Normalize();

  // A ray running along that plane counts at CPlane3D::kNoHit, at its
  // crossing with the segment's line.
  const CLine3D ray = camera.ScreenToWorld(pc->point);
  CVector3D rayHit = NearestOnLineToRay(*this, ray);
  const double t = CPlane3D(start, n).Intersect(ray, rayHit);
  if (t > pc->best) return 0;
  pc->hitPoint = GetFoot(rayHit);
  pc->best = t;
  pc->hit = 1;
  pc->hitKind = kHitKindSegment;
  pc->hitObject = this;
  return 1;
}

int CQuad3D::HitTest(CPC* pc) const {
  if (pc->faceFlags & CPC::kEdgesFirst) {
    for (int i = 0; i < kCornerCount; ++i) {
      if (GetEdge(i).HitTest(pc)) {
        pc->hitObject = nullptr;  // the edge was a temporary
        return 1;
      }
    }
  }
  const auto screen = ProjectAll(*pc->camera, corners);
  if (!AnyCornerInFront(screen)) return 0;
  if (!IsFaceAccepted(pc->faceFlags, pc->point, screen)) return 0;
  if (!RecordFaceHit(pc, corners[0], normal)) return 0;
  pc->hitNormal = normal;
  return 1;
}

int CLoop3D::HitTest(CPC* pc) const {
  const size_t n = points.size();
  if (pc->faceFlags & CPC::kEdgesFirst) {
    for (size_t i = 0; i < n; ++i) {
      if (CLine3D(points[i], points[(i + 1) % n]).HitTest(pc)) {
        pc->hitKind = kHitKindPoint;
        pc->hitObject = &points[i];
        return 1;
      }
    }
  }
  std::vector<CVector3D> screen(n);
  for (size_t i = 0; i < n; ++i) screen[i] = pc->camera->WorldToScreen(points[i]);
  if (!AnyPointInFront(screen)) return 0;
  if (!IsLoopAccepted(pc->faceFlags, AngleSumAround(pc->point, screen))) return 0;
  if (!RecordFaceHit(pc, points[0], normal)) return 0;
  pc->hitKind = kHitKindLoopFace;
  pc->hitObject = this;
  return 1;
}

const CVector3D* CLoop3D::HitVertex(CPC* pc) const {
  if (points.empty()) return nullptr;
  CVector3D h;
  IntersectPickRay(pc->camera->ScreenToWorld(pc->point), CPlane3D(points[0], normal), h);
  const double unit = GetHandleUnit(*pc->camera);
  for (const CVector3D& p : points) {
    if ((p - h).Length() > unit) continue;
    pc->hitPoint = h;
    pc->hitKind = kHitKindPoint;
    return &p;
  }
  return nullptr;
}

int CTriangle3D::HitTest(CPC* pc, bool scaled) const {
  const auto placed = scaled ? RescaleArrowHead(corners, GetHandleLength(*pc->camera)) : corners;
  const auto screen = ProjectAll(*pc->camera, placed);
  if (!AnyCornerInFront(screen)) return 0;
  if (!IsFaceAccepted(pc->faceFlags, pc->point, screen)) return 0;
  return RecordFaceHit(pc, placed[0], normal) ? 1 : 0;
}

bool CBox3D::HitTest(const CPC* pc, const CMatrix3D* matrix) const {
  if (!IsValid()) return false;
  const CBox2D window = WindowBox(*this, *pc->camera, matrix);
  const CVector2D& p = pc->point;
  return p.x >= window.min.x && p.x <= window.max.x && p.y >= window.min.y && p.y <= window.max.y;
}

int CBox3D::HitFaces(CPC* pc, const CMatrix3D* matrix) const {
  if (!HitTest(pc, matrix)) return 0;
  if (pc->faceFlags != CPC::kFrontFaces) return 1;
  CornerTable corners;
  for (int i = 0; i < kCornerCount; ++i) corners[i] = matrix ? matrix->Transform(GetCorner(i)) : GetCorner(i);
  int hit = 0;
  for (const auto& face : Faces) {
    if (CQuad3D(corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]).HitTest(pc)) hit = 1;
  }
  return hit;
}

bool CBox3D::IsInView(const CRC* rc, const CMatrix3D* matrix) const {
  if (!IsValid()) return false;
  // The window box of the corners overlaps the viewport when some corner
  // lies on the inner side of each of its four edges: the corners are taken
  // until all four are found, most often at the first of a box in view.
  const CCamera& camera = rc->camera;
  const double right = camera.m_width - 1;
  const double bottom = camera.m_height - 1;
  bool pastLeft = false;
  bool pastTop = false;
  bool beforeRight = false;
  bool beforeBottom = false;
  for (int i = 0; i < kCornerCount; ++i) {
    const CVector3D s = camera.WorldToScreen(PlacedCorner(*this, i, matrix));
    pastLeft = pastLeft || s.x >= 0.0;
    pastTop = pastTop || s.y >= 0.0;
    beforeRight = beforeRight || s.x <= right;
    beforeBottom = beforeBottom || s.y <= bottom;
    if (pastLeft && pastTop && beforeRight && beforeBottom) return true;
  }
  return false;
}
