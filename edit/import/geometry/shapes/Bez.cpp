/*
 * Evaluates cubic Bezier curves, gathers their control points from surface records, builds circle
 * arcs and encodes curves as display-buffer words. The four points run start, two handles, end, so
 * a curve from a segment or an arc can go straight to evaluation or to SetBezRec. Nothing is kept
 * between calls. The record writers only append and leave the closing kDLEnd to the caller.
 */
#include "edit/import/geometry/shapes/Bez.h"

#include <bit>
#include <cmath>

namespace {

// The handle length of a quarter circle of radius 1.
constexpr double kQuarterHandle = 0.41421356237309504876 * 4.0 / 3.0;

// Turns a point about the y axis by a.
CVector3D TurnY(const CVector3D& p, double a) {
  const double c = std::cos(a);
  const double s = std::sin(a);
  // A positive angle carries +x towards -z, the same sense in which the arcs run.
  return {c * p.x + s * p.z, p.y, c * p.z - s * p.x};
}

}  // namespace

void PushPoint(DispList& buffer, const CVector3D& p) {
  // Each word holds the bit pattern of a float, not a converted integer, so a reader must cast the
  // bits back.
  for (double v : {p.x, p.y, p.z}) buffer.push_back(std::bit_cast<int32_t>(static_cast<float>(v)));
}

CVector3D BezPnt(const BezCurve& p, double t) {
  const double u = 1.0 - t;
  return p[0] * (u * u * u) + p[1] * (3.0 * t * u * u) + p[2] * (3.0 * t * t * u) + p[3] * (t * t * t);
}

CVector3D BezTan(const BezCurve& p, double t) {
  // The four weights sum to zero, so the result is zero where all control points coincide, as on a
  // collapsed side.
  return p[0] * (-3.0 * (1.0 - t) * (1.0 - t)) + p[1] * (3.0 * (3.0 * t - 1.0) * (t - 1.0)) +
         p[2] * (-3.0 * t * (3.0 * t - 2.0)) + p[3] * (3.0 * t * t);
}

bool GetSegBez(const SRF& srf, int i, BezCurve& p) {
  auto point = [&](int32_t k, CVector3D& out) {
    if (k < 0 || k >= static_cast<int>(srf.pp.size())) return false;
    out = srf.pp[static_cast<size_t>(k)];
    return true;
  };
  if (srf.IsPolygonForm()) {
    if (i < 0 || i >= static_cast<int>(srf.edg.size())) return false;
    const SRF_EDG& e = srf.edg[static_cast<size_t>(i)];
    // A bad end index fails after p[0] is already written, so p is meaningful only on true.
    if (!point(e.start, p[0]) || !point(e.end, p[3])) return false;
    p[1] = (p[0] * 2.0 + p[3]) / 3.0;
    p[2] = (p[0] + p[3] * 2.0) / 3.0;
    return true;
  }
  if (i < 0 || i >= static_cast<int>(srf.seg.size())) return false;
  const SRF_SEG& s = srf.seg[static_cast<size_t>(i)];
  if (!point(s.start, p[0]) || !point(s.end, p[3])) return false;
  p[1] = s.c1;
  p[2] = s.c2;
  return true;
}

bool GetSegBezDir(BezCurve& p, const std::vector<CVector3D>& points, const SRF_SEG& seg, int direction) {
  const auto count = static_cast<int32_t>(points.size());
  if (seg.start < 0 || seg.start >= count || seg.end < 0 || seg.end >= count) return false;
  const CVector3D& s = points[static_cast<size_t>(seg.start)];
  const CVector3D& e = points[static_cast<size_t>(seg.end)];
  if (direction == 1) {
    p = {s, seg.c1, seg.c2, e};
  } else {
    // Swapping the ends and the handles together keeps the shape and maps t to 1 - t.
    p = {e, seg.c2, seg.c1, s};
  }
  return true;
}

void SetCrvRec(DispList& buffer, const CVector3D& p0, const CVector3D& p3) {
  buffer.push_back(kRecLine);
  PushPoint(buffer, p0);
  PushPoint(buffer, p3);
}

void SetBezRec(DispList& buffer, const BezCurve& p, int n) {
  if (n <= 0) {
    SetCrvRec(buffer, p[0], p[3]);
    return;
  }
  buffer.push_back(kRecPolyline);
  // With n = 4 the count is 5: both end points, pushed exactly, and samples at t = 0.25, 0.5 and
  // 0.75.
  buffer.push_back(n + 1);
  PushPoint(buffer, p[0]);
  for (int i = 1; i < n; ++i) PushPoint(buffer, BezPnt(p, static_cast<double>(i) / n));
  PushPoint(buffer, p[3]);
}

BezCurve ArcQtr(double r, double h, int quadrant) {
  const double k = r * kQuarterHandle;
  // The mask wraps any integer, so 4 gives quadrant 0 and -1 gives 3; each quarter starts where
  // the previous one ends.
  switch (quadrant & 3) {
    case 0:
      return {CVector3D(r, h, 0), CVector3D(r, h, -k), CVector3D(k, h, -r), CVector3D(0, h, -r)};
    case 1:
      return {CVector3D(0, h, -r), CVector3D(-k, h, -r), CVector3D(-r, h, -k), CVector3D(-r, h, 0)};
    case 2:
      return {CVector3D(-r, h, 0), CVector3D(-r, h, k), CVector3D(-k, h, r), CVector3D(0, h, r)};
    default:
      return {CVector3D(0, h, r), CVector3D(k, h, r), CVector3D(r, h, k), CVector3D(r, h, 0)};
  }
}

BezCurve ArcQtrRot(double r, double h, int quadrant, double angle) {
  BezCurve p = ArcQtr(r, h, quadrant);
  for (CVector3D& q : p) q = TurnY(q, angle);
  return p;
}

BezCurve ArcBez(double r, double h, double start, double sweep) {
  // Equals 4/3 tan(sweep / 4); a sweep of pi/2 gives about 0.5523, matching kQuarterHandle.
  const double c = 4.0 * (1.0 - std::cos(sweep / 2.0)) / (3.0 * std::sin(sweep / 2.0));
  BezCurve p = {CVector3D(r, h, 0), CVector3D(r, h, -r * c),
                CVector3D(r * (std::cos(sweep) + c * std::sin(sweep)), h, -r * (std::sin(sweep) - c * std::cos(sweep))),
                CVector3D(r * std::cos(sweep), h, -r * std::sin(sweep))};
  for (CVector3D& q : p) q = TurnY(q, start);
  return p;
}
