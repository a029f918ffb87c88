#include "core/geometry/primitives/Loop.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Quad.h"
#include "platform/io/Archive.h"

namespace {

// Archive size of one point: three doubles.
constexpr size_t kStoredPointBytes = 3 * sizeof(double);
// Cosines this close to 1 or -1 count as no turn or a half turn around the point.
constexpr double kCosineLimit = 1e-10;
// A loop needs three points to have a plane or an orientation.
constexpr int kMinTurningPoints = 3;
// Diagonals of a drawn frame join each point to the one this far ahead.
constexpr int kFrameDiagonalStep = 2;

// Sum of the cross products of consecutive unit edges, at every corner from
// point 1 around to point 1 again (so the corner at point 1 counts twice).
// Corners with an edge too short for a direction are skipped.
template <typename Vec, typename Sum>
Sum SumOfTurns(const std::vector<Vec>& p, Sum zero) {
  const size_t n = p.size();
  Sum sum = zero;
  for (size_t d = 1; d <= n + 1; ++d) {
    Vec e1 = p[d % n] - p[(d - 1) % n];
    Vec e2 = p[(d + 1) % n] - p[d % n];
    if (e1.Normalize() == 0.0 || e2.Normalize() == 0.0) continue;
    sum += e1.Cross(e2);
  }
  return sum;
}

CVector2D PlanPoint(const CVector3D& p) { return {p.x, p.y}; }

// The closed loop as its edges, each a line of its own: the same pixels as
// a line loop, but the driver joins the lines of loops drawn one after
// another with nothing changed between them into one primitive, where it
// would draw a batch of loops as many primitives at a far higher cost. Fewer
// than two points draw nothing, as in a line loop.
void DrawLoopVertices(const std::vector<CVector3D>& points) {
  const size_t n = points.size();
  if (n < 2) return;
  glBegin(GL_LINES);
  for (size_t i = 0; i < n; ++i) {
    glVertex3dv(&points[i].x);
    glVertex3dv(&points[(i + 1) % n].x);
  }
  glEnd();
}

void DrawDiagonals(const std::vector<CVector3D>& points) {
  const size_t n = points.size();
  glBegin(GL_LINES);
  for (size_t i = 0; i < n; ++i) {
    glVertex3dv(&points[i].x);
    glVertex3dv(&points[(i + kFrameDiagonalStep) % n].x);
  }
  glEnd();
}

}  // namespace

CLoop2D::CLoop2D(const CLoop3D& loop, const CMatrix3D* matrix) {
  points.reserve(loop.points.size());
  for (const CVector3D& p : loop.points) points.push_back(PlanPoint(matrix ? matrix->Transform(p) : p));
}

CLine2D CLoop2D::GetEdge(int i) const {
  const int n = GetSize();
  if (n == 0) return {};
  auto wrap = [n](int k) { return static_cast<size_t>(((k % n) + n) % n); };
  return {points[wrap(i)], points[wrap(i + 1)]};
}

bool CLoop2D::IsInside(const CVector2D& p, bool onEdge) const {
  if (points.empty()) return false;
  CVector2D v = points[0] - p;
  if (v.Normalize() == 0.0) return onEdge;
  double sum = 0.0;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const CVector2D& q = points[(i + 1) % n];
    if (onEdge && CLine2D(points[i], q).IsNear(p, kTolerance)) return true;
    CVector2D w = q - p;
    if (w.Normalize() == 0.0) return onEdge;
    double c = v.Dot(w);
    if (1.0 - c < kCosineLimit) continue;
    // p lies between the two ends of this edge.
    if (std::fabs(c + 1.0) < kCosineLimit) return false;
    double angle = std::acos(c);
    sum += v.Cross(w) >= 0.0 ? angle : -angle;
    v = w;
  }
  return std::fabs(sum) > kTolerance;
}

bool CLoop2D::IsInside(const CLoop2D& other) const {
  return std::all_of(other.points.begin(), other.points.end(),
                     [this](const CVector2D& p) { return IsInside(p, false); });
}

bool CLoop2D::IsClockwise() const {
  if (GetSize() < kMinTurningPoints) return false;
  // The signed area decides: the sum of turns is a sum of sines, which a
  // sharp corner barely adds to, so on an outline with sharp points and
  // reflex corners (a star, a wedge room with notches) it takes the wrong
  // sign. Only a loop without area is left to the turns.
  double area = 0.0;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) area += points[i].Cross(points[(i + 1) % n]);
  if (area != 0.0) return area < 0.0;
  return SumOfTurns(points, 0.0) < 0.0;
}

CVector2D CLoop2D::GetCenter() const {
  CVector2D sum;
  for (const CVector2D& p : points) sum += p;
  if (!points.empty()) sum /= static_cast<double>(points.size());
  return sum;
}

CLoop3D::CLoop3D(const CQuad3D& quad, bool reverse) {
  const auto& [p0, p1, p2, p3] = quad.corners;
  points = reverse ? std::vector<CVector3D>{p0, p3, p2, p1} : std::vector<CVector3D>{p0, p1, p2, p3};
  CalcNormal();
}

CLoop3D::CLoop3D(const CLoop2D& loop, const CMatrix3D* matrix) : normal(CVector3D::AxisZ) {
  points.reserve(loop.points.size());
  for (const CVector2D& p : loop.points) points.push_back(matrix ? matrix->Transform(CVector3D(p)) : CVector3D(p));
  if (matrix) normal.Rotate(*matrix);
}

CLoop3D::CLoop3D(const CLoop3D& loop, bool reverse) : points(loop.points), normal(loop.normal) {
  if (reverse) std::reverse(points.begin(), points.end());
}

int CLoop3D::CalcNormal() {
  normal = CVector3D();
  if (GetSize() < kMinTurningPoints) return 0;
  normal = SumOfTurns(points, CVector3D());
  // A sum of turns can cancel out, or even point the wrong way, on a loop
  // with a narrow notch (a wall end cut into a ceiling); the area-weighted
  // normal then decides. Where the two agree the turns' normal is kept, so
  // what every other loop gives stays as it was to the bit.
  CVector3D area;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) area += points[i].Cross(points[(i + 1) % n]);
  if (normal.Normalize() == 0.0 || normal.Dot(area) <= 0.0) {
    if (area.Normalize() != 0.0) normal = area;
  }
  return 1;
}

std::unique_ptr<CMatrix3D> CLoop3D::CreateMatrix() const {
  if (points.empty()) return nullptr;
  auto frame = std::make_unique<CMatrix3D>(1);
  frame->SetZAxis(normal);
  frame->SetOrigin(points[0]);
  return frame;
}

CVector3D CLoop3D::GetCenter() const {
  CVector3D sum;
  for (const CVector3D& p : points) sum += p;
  if (!points.empty()) sum /= static_cast<double>(points.size());
  return sum;
}

double CLoop3D::GetZ(const CVector2D& p) const {
  if (points.empty()) return 0.0;
  if (std::fabs(normal.z) >= kTolerance) {
    const CVector3D& first = points[0];
    return ((first.x - p.x) * normal.x + (first.y - p.y) * normal.y) / normal.z + first.z;
  }
  auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                         [](const CVector3D& a, const CVector3D& b) { return a.z < b.z; });
  return (low->z + high->z) / 2.0;
}

void CLoop3D::ExtendBox(CBox3D& box) const {
  for (const CVector3D& p : points) box.Extend(p);
}

bool CLoop3D::Contains(const CVector3D* point) const {
  return std::any_of(points.begin(), points.end(), [point](const CVector3D& p) { return &p == point; });
}

bool CLoop3D::ContainsLoop(const CMatrix3D& matrix, const CLoop3D& other) const {
  CLoop2D outline(*this, &matrix);
  return std::all_of(other.points.begin(), other.points.end(),
                     [&](const CVector3D& p) { return outline.IsInside(PlanPoint(matrix.Transform(p)), true); });
}

bool CLoop3D::ContainsPoints(std::span<const CVector3D> list) const {
  CLoop2D outline(*this);
  return std::all_of(list.begin(), list.end(), [&](const CVector3D& p) {
    return outline.IsInside(PlanPoint(p), true) && std::fabs(p.z - GetZ(p)) <= kTolerance;
  });
}

void CLoop3D::RemoveDuplicates() {
  std::vector<CVector3D> kept;
  kept.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    if (i + 1 < points.size() && points[i].IsEqual(points[i + 1])) continue;
    kept.push_back(points[i]);
  }
  while (kept.size() > 1 && kept.back().IsEqual(kept.front())) kept.pop_back();
  points = std::move(kept);
  CalcNormal();
}

void CLoop3D::DrawOutline(CRC* /*rc*/, const CMatrix3D* matrix) const {
  if (matrix) matrix->PushGL();
  DrawLoopVertices(points);
  if (matrix) CMatrix3D::PopGL();
}

void CLoop3D::DrawFrame(CRC* /*rc*/, bool noDiagonals, const CMatrix3D* matrix) const {
  if (matrix) matrix->PushGL();
  DrawLoopVertices(points);
  if (!noDiagonals) DrawDiagonals(points);
  if (matrix) CMatrix3D::PopGL();
}

CLoop3DAry::CLoop3DAry(const CLoop3DAry& other) {
  m_loops.reserve(other.m_loops.size());
  for (const auto& loop : other.m_loops) Add(*loop);
}

CLoop3DAry& CLoop3DAry::operator=(const CLoop3DAry& other) {
  if (this == &other) return *this;
  CLoop3DAry copy(other);
  m_loops = std::move(copy.m_loops);
  return *this;
}

CLoop3D* CLoop3DAry::Add(const CLoop3D& loop) { return Add(std::make_unique<CLoop3D>(loop)); }

CLoop3D* CLoop3DAry::Add(std::unique_ptr<CLoop3D> loop) {
  m_loops.push_back(std::move(loop));
  return m_loops.back().get();
}

CArchive& operator<<(CArchive& ar, const CLoop3D& loop) {
  ar << static_cast<int32_t>(loop.points.size());
  if (loop.points.empty()) return ar;
  for (const CVector3D& p : loop.points) ar << p;
  return ar << loop.normal;
}

CArchive& operator>>(CArchive& ar, CLoop3D& loop) {
  // A negative count is damage, not an empty loop: reading on would take the
  // points that follow for the next record's fields.
  int32_t count = ar.ReadCount(kStoredPointBytes);
  std::vector<CVector3D> points(static_cast<size_t>(count));
  for (CVector3D& p : points) ar >> p;
  CVector3D normal = loop.normal;
  if (count > 0) ar >> normal;
  loop.points = std::move(points);
  loop.normal = normal;
  return ar;
}
