#include "core/geometry/polygons/CutGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/geometry/primitives/Tolerance.h"

namespace {

// A point closer to a loop point than 0.01 is on the loop.
constexpr double kOnPointDistSq = 0.0001;
// Twice the triangle area (point, edge) below which the point may lie on the edge.
constexpr double kOnEdgeCross = 0.5;
// A cosine further than this from [-1, 1] is noise and adds no angle.
constexpr double kCosLimit = 1.01;
// A winding angle this close to a full turn means inside.
constexpr double kWindingTol = 0.005;
constexpr double kFullTurn = 2.0 * std::numbers::pi;

// Determinant and offset below which segments count as parallel or collinear.
constexpr double kParallelDet = 0.005;
// Slack on the crossing's segment parameters.
constexpr double kParamMin = -0.01;
constexpr double kParamMax = 1.01;
// Coordinate difference that chooses the axis collinear points are sorted by.
constexpr double kAxisTol = 0.0001;

// A turn below this at a quad corner is straight.
constexpr double kStraightTurn = 0.001;
constexpr int kQuadCorners = 4;

double Length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

bool OnEnd(const CVector2D& p, const CVector2D& b0, const CVector2D& b1) {
  return GetPntDst(p, b0) < kTolerance || GetPntDst(p, b1) < kTolerance;
}

// The signed angle seen from the point between the directions to two loop
// points, 0 when rounding leaves no usable cosine.
double AngleTerm(const CVector2D& d0, const CVector2D& d1, double dot, double cross) {
  double cosine = dot / (Length(d0.x, d0.y) * Length(d1.x, d1.y));
  if (std::fabs(cosine) > kCosLimit) return 0.0;
  double angle = std::acos(std::clamp(cosine, -1.0, 1.0));
  return cross < 0.0 ? -angle : angle;
}

// The crossing of two segments that are not parallel.
int CrossingCode(const CVector2D& a0, const CVector2D& a1, const CVector2D& b0, const CVector2D& b1, double det,
                 CVector2D* out) {
  double s = ((a0.x - b0.x) * (b0.y - b1.y) - (a0.y - b0.y) * (b0.x - b1.x)) / det;
  double t = ((a0.x - b0.x) * (a0.y - a1.y) - (a0.y - b0.y) * (a0.x - a1.x)) / det;
  if (s < kParamMin || s > kParamMax || t < kParamMin || t > kParamMax) return kCrsNone;
  CVector2D x(a0.x * (1.0 - s) + a1.x * s, a0.y * (1.0 - s) + a1.y * s);
  double lengthA = GetPntDst(a0, a1) + kTolerance;
  double lengthB = GetPntDst(b0, b1) + kTolerance;
  if (GetPntDst(x, a0) > lengthA || GetPntDst(x, a1) > lengthA || GetPntDst(x, b0) > lengthB ||
      GetPntDst(x, b1) > lengthB)
    return kCrsNone;
  *out = x;
  return kCrsPoint;
}

struct SegmentEnd {
  CVector2D p;
  int segment;
};

// The overlap of two parallel segments.
int OverlapCode(const CVector2D& a0, const CVector2D& a1, const CVector2D& b0, const CVector2D& b1, CVector2D out[2]) {
  double offset = (b0.y - a0.y) * (a0.x - a1.x) - (b0.x - a0.x) * (a0.y - a1.y);
  if (std::fabs(offset) >= kParallelDet) return kCrsNone;
  int axis = -1;
  for (const CVector2D* p : {&a1, &b0, &b1}) {
    bool dx = std::fabs(p->x - a0.x) > kAxisTol;
    bool dy = std::fabs(p->y - a0.y) > kAxisTol;
    if (dx || dy) {
      axis = dx ? 0 : 1;
      break;
    }
  }
  if (axis < 0) return kCrsNone;
  std::array<SegmentEnd, 4> ends{{{a0, 0}, {a1, 0}, {b0, 1}, {b1, 1}}};
  auto coordinate = [axis](const SegmentEnd& e) { return axis == 0 ? e.p.x : e.p.y; };
  std::stable_sort(ends.begin(), ends.end(),
                   [&](const SegmentEnd& l, const SegmentEnd& r) { return coordinate(l) < coordinate(r); });
  if (ends[0].segment == ends[1].segment) return kCrsNone;
  out[0] = ends[1].p;
  out[1] = ends[2].p;
  return kCrsOverlap;
}

int TurnSign(const CVector2D& prev, const CVector2D& at, const CVector2D& next) {
  CVector2D b = next - at;
  CVector2D c = prev - at;
  double turn = b.y * c.x - c.y * b.x;
  if (std::fabs(turn) < kStraightTurn) return 0;
  return turn > 0.0 ? 1 : -1;
}

bool EdgeBlocks(const CVector2D& a0, const CVector2D& a1, const SegmentBox& box, const CVector2D& b0,
                const CVector2D& b1) {
  if (!box.Meets(SegmentBox(b0, b1))) return false;
  int code = kCrsNone;
  CVector2D out[2];
  CrsSegSeg(a0, a1, b0, b1, &code, out);
  return code > kCrsNone;
}

}  // namespace

double GetPntDst(const CVector2D& a, const CVector2D& b) { return Length(b.x - a.x, b.y - a.y); }

double GetLopArea(int n, const CVector2D* p) {
  double area = 0.0;
  for (int i = 1; i + 1 < n; ++i) {
    area += ((p[i].x - p[0].x) * (p[i + 1].y - p[0].y) - (p[i + 1].x - p[0].x) * (p[i].y - p[0].y)) / 2.0;
  }
  return area;
}

int ChkPntInLop(double x, double y, int n, const CVector2D* p) {
  if (n <= 0) return kPntOutside;
  CVector2D d0(p[0].x - x, p[0].y - y);
  if (d0.LengthSq() < kOnPointDistSq) return kPntOnLoop;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const CVector2D& next = p[LopIndex(i + 1, n)];
    CVector2D d1(next.x - x, next.y - y);
    if (d1.LengthSq() < kOnPointDistSq) return kPntOnLoop;
    double dot = d0.x * d1.x + d0.y * d1.y;
    double cross = d1.x * d0.y - d1.y * d0.x;
    double edge = Length(d0.x - d1.x, d0.y - d1.y);
    if (std::fabs(cross) < kOnEdgeCross && edge >= Length(d0.x, d0.y) && edge >= Length(d1.x, d1.y)) return kPntOnLoop;
    sum += AngleTerm(d0, d1, dot, cross);
    d0 = d1;
  }
  return std::fabs(std::fabs(sum) - kFullTurn) < kWindingTol ? kPntInside : kPntOutside;
}

void CrsSegSeg(const CVector2D& a0, const CVector2D& a1, const CVector2D& b0, const CVector2D& b1, int* code,
               CVector2D out[2]) {
  *code = kCrsNone;
  if (!SegmentBox(a0, a1).Meets(SegmentBox(b0, b1))) return;
  if (OnEnd(a0, b0, b1)) {
    *code = kCrsShared;
    out[0] = a0;
    return;
  }
  if (OnEnd(a1, b0, b1)) {
    *code = kCrsShared;
    out[0] = a1;
    return;
  }
  if (GetPntDst(a0, a1) < kTolerance || GetPntDst(b0, b1) < kTolerance) return;
  double det = (a0.x - a1.x) * (b0.y - b1.y) - (a0.y - a1.y) * (b0.x - b1.x);
  if (std::fabs(det) >= kParallelDet)
    *code = CrossingCode(a0, a1, b0, b1, det, out);
  else
    *code = OverlapCode(a0, a1, b0, b1, out);
}

bool ChkBrgCrs(const lop* outer, int holeCount, const lop* holes, int o, int h, int v) {
  const CVector2D& a0 = holes[h].v[v];
  const CVector2D& a1 = outer->v[o];
  SegmentBox box(a0, a1);
  // Edges next to the bridge's outer end come first: they are the likeliest to
  // block it, and any blocking edge settles the answer.
  int n = outer->num;
  for (int k = 0; k < n; ++k) {
    int i = LopIndex(o + (k % 2 == 0 ? k / 2 : -(k + 1) / 2), n);
    int j = LopIndex(i + 1, n);
    if (i == o || j == o) continue;
    if (EdgeBlocks(a0, a1, box, outer->v[i], outer->v[j])) return true;
  }
  for (int g = 0; g < holeCount; ++g) {
    const lop& hole = holes[g];
    for (int i = 0; i < hole.num; ++i) {
      int j = LopIndex(i + 1, hole.num);
      if (g == h && (i == v || j == v)) continue;
      if (EdgeBlocks(a0, a1, box, hole.v[i], hole.v[j])) return true;
    }
  }
  return false;
}

int ChkQadCnv(const CVector2D p[4], int* corner) {
  std::array<int, kQuadCorners> sign{};
  int sum = 0;
  for (int k = 0; k < kQuadCorners; ++k) {
    sign[k] = TurnSign(p[(k + kQuadCorners - 1) % kQuadCorners], p[k], p[(k + 1) % kQuadCorners]);
    sum += sign[k];
  }
  *corner = 0;
  if (std::abs(sum) == kQuadCorners) return kQadConvex;
  bool straight = std::find(sign.begin(), sign.end(), 0) != sign.end();
  if (straight) {
    for (int k = 0; k < kQuadCorners; ++k) {
      int next = (k + 1) % kQuadCorners;
      if (sign[k] == 0 && sign[next] == 0) {
        *corner = next;
        return kQadTriangle;
      }
    }
    return kQadSplit;
  }
  for (int k = 0; k < kQuadCorners; ++k) {
    if (sum * sign[k] < 0) {
      *corner = k;
      break;
    }
  }
  return kQadSplit;
}
