#include "core/geometry/outlines/MeshLoop.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/geometry/outlines/MeshRange.h"
#include "core/geometry/polygons/CutGeometry.h"
#include "core/geometry/primitives/Matrix.h"

namespace {

// Crossing parameters this far outside [0, 1] still lie on the segment.
constexpr double kParamSlack = 1e-10;
// Where the covered range of an edge starts before any contact.
constexpr double kNoLow = 1e10;
constexpr double kNoHigh = -1e10;
// CLine2D finds feet only on segments whose squared length reaches this.
constexpr double kMinFootLengthSq = kTolerance;

bool InSlack(double t) { return t >= -kParamSlack && t <= 1.0 + kParamSlack; }

// Distance of p from the infinite line through a segment that has a length.
double LineDistance(const CLine2D& line, const CVector2D& p) {
  CVector2D d = line.GetVector();
  return std::fabs(d.Cross(p - line.start)) / d.GetLength();
}

// Parameter of p's projection on a segment that has a length.
double ParamOf(const CLine2D& line, const CVector2D& p) {
  CVector2D d = line.GetVector();
  return (p - line.start).Dot(d) / d.LengthSq();
}

// Both ends of other lie on the infinite line through edge.
bool RunsAlong(const CLine2D& edge, const CLine2D& other) {
  return other.GetLength() >= kTolerance && LineDistance(edge, other.start) <= kTolerance &&
         LineDistance(edge, other.end) <= kTolerance;
}

}  // namespace

CMeshLoop::CMeshLoop(const CLoop3D& loop, const CMatrix3D& matrix) : CLoop2D(loop, &matrix) {}

bool CMeshLoop::IsInside(const CVector2D& p) const { return CLoop2D::IsInside(p, true); }

bool CMeshLoop::FindNearEdge(const CVector2D& p, double limit, CVector2D& move) const {
  move = CVector2D();
  bool found = false;
  const int n = GetSize();
  for (int i = 0; i < n; ++i) {
    CLine2D edge(points[static_cast<size_t>(i)], points[static_cast<size_t>((i + n - 1) % n)]);
    // An edge too short to project on (a repeated point) would count its
    // corner once more and push p past it.
    if (edge.GetVector().LengthSq() < kMinFootLengthSq) continue;
    CVector2D foot = edge.GetFoot(p);
    if ((p - foot).GetLength() > limit || !edge.IsNear(foot, kTolerance)) continue;
    move += foot - p;
    found = true;
  }
  return found;
}

int CMeshLoop::Clip(const CLine2D& edge, const CMeshLoop& owner, bool ownerFirst, CMeshRange& covered) const {
  if (points.empty() || edge.GetLength() < kTolerance) return kUntouched;
  const bool startInside = IsInside(edge.start);
  const bool endInside = IsInside(edge.end);
  // One range can neither tell which loop keeps a stretch of boundary two
  // loops share, nor describe an edge that runs through the outline with
  // neither end inside it.
  if (SharesStretch(edge) || (outline && !HasEndWithin(edge, startInside, endInside))) {
    return ClipPieces(edge, owner, ownerFirst, covered);
  }
  return ClipRange(edge, startInside, endInside, covered);
}

bool CMeshLoop::HasEndWithin(const CLine2D& edge, bool startInside, bool endInside) const {
  return (startInside && CLoop2D::IsInside(edge.start, false)) || (endInside && CLoop2D::IsInside(edge.end, false));
}

int CMeshLoop::ClipRange(const CLine2D& edge, bool startInside, bool endInside, CMeshRange& covered) const {
  double t0 = kNoLow;
  double t1 = kNoHigh;
  if (outline) {
    if (!startInside) t0 = 0.0;
    if (!endInside) t1 = 1.0;
    if (startInside && endInside && CLoop2D::IsInside(edge.GetPoint(0.5), false)) return kUntouched;
  } else {
    if (startInside && endInside) return kAllCovered;
    if (startInside) {
      t0 = 0.0;
    } else if (endInside) {
      t1 = 1.0;
    }
  }
  int contacts = 0;
  for (int i = 0; i < GetSize(); ++i) {
    const CLine2D side = GetEdge(i);
    if (t0 > 0.0 && side.IsNear(edge.start, kTolerance)) {
      t0 = 0.0;
      ++contacts;
    }
    if (t1 < 1.0 && side.IsNear(edge.end, kTolerance)) {
      t1 = 1.0;
      ++contacts;
    }
    double t, u;
    if (edge.GetIntersectParam(&side, &t, &u) && InSlack(t) && InSlack(u)) {
      t0 = std::min(t0, t);
      t1 = std::max(t1, t);
      ++contacts;
    }
  }
  if (contacts == 0) return kUntouched;
  const double d = kTolerance / edge.GetLength();
  if (t0 < d && t1 > 1.0 - d) return kAllCovered;
  // A side of the range that no contact set would reach far beyond the edge.
  t0 = std::clamp(t0, 0.0, 1.0);
  t1 = std::clamp(t1, 0.0, 1.0);
  if (t0 > t1) return kUntouched;
  covered.Add(t0, t1);
  return kPartCovered;
}

int CMeshLoop::ClipPieces(const CLine2D& edge, const CMeshLoop& owner, bool ownerFirst, CMeshRange& covered) const {
  std::vector<double> cuts;
  for (int i = 0; i < GetSize(); ++i) {
    const CLine2D side = GetEdge(i);
    double t, u;
    if (edge.GetIntersectParam(&side, &t, &u) && InSlack(t) && InSlack(u)) cuts.push_back(t);
    if (LineDistance(edge, side.start) <= kTolerance) cuts.push_back(ParamOf(edge, side.start));
  }
  std::sort(cuts.begin(), cuts.end());
  const double d = kTolerance / edge.GetLength();
  std::vector<double> ends = {0.0};
  for (double t : cuts) {
    if (t - ends.back() > d && t < 1.0 - d) ends.push_back(t);
  }
  ends.push_back(1.0);

  std::vector<CMeshRange::Range> ranges;
  for (size_t k = 0; k + 1 < ends.size(); ++k) {
    if (!PieceCovered(edge, ends[k], ends[k + 1], owner, ownerFirst)) continue;
    if (!ranges.empty() && ranges.back().second == ends[k]) {
      ranges.back().second = ends[k + 1];
    } else {
      ranges.emplace_back(ends[k], ends[k + 1]);
    }
  }
  if (ranges.empty()) return kUntouched;
  if (ranges.size() == 1 && ranges[0].first == 0.0 && ranges[0].second == 1.0) return kAllCovered;
  for (const auto& [lo, hi] : ranges) covered.Add(lo, hi);
  return kPartCovered;
}

bool CMeshLoop::PieceCovered(const CLine2D& edge, double from, double to, const CMeshLoop& owner,
                             bool ownerFirst) const {
  const CVector2D mid = edge.GetPoint((from + to) / 2.0);
  const int shared = FindSharedEdge(edge, mid);
  if (shared < 0) {
    const bool inside = CLoop2D::IsInside(mid, false);
    return outline ? !inside : inside;
  }
  // On the outline's boundary the outline keeps its own edge, or both go.
  if (outline) return true;
  // A loop without area bounds nothing, and covers nothing.
  if (!owner.HasArea()) return true;
  if (!HasArea()) return false;
  // Each loop's inside lies to the left of its edges when it runs
  // counter-clockwise; edge belongs to owner.
  const bool ownerLeft = owner.GetArea() > 0.0;
  const bool sameWay = GetEdge(shared).GetVector().Dot(edge.GetVector()) > 0.0;
  const bool thisLeft = (GetArea() > 0.0) == sameWay;
  const bool sameSide = ownerLeft == thisLeft;
  // The outline loses the stretch where the opening lies on its inner side.
  if (owner.outline) return sameSide;
  // Two openings on one side keep one copy, the earlier loop's; on opposite
  // sides the stretch lies inside their union.
  return !sameSide || !ownerFirst;
}

int CMeshLoop::FindSharedEdge(const CLine2D& edge, const CVector2D& p) const {
  for (int i = 0; i < GetSize(); ++i) {
    const CLine2D side = GetEdge(i);
    if (!RunsAlong(edge, side)) continue;
    const double slack = kTolerance / side.GetLength();
    const double t = ParamOf(side, p);
    if (t >= -slack && t <= 1.0 + slack) return i;
  }
  return -1;
}

bool CMeshLoop::SharesStretch(const CLine2D& edge) const {
  const double length = edge.GetLength();
  for (int i = 0; i < GetSize(); ++i) {
    const CLine2D side = GetEdge(i);
    if (!RunsAlong(edge, side)) continue;
    const double a = ParamOf(edge, side.start);
    const double b = ParamOf(edge, side.end);
    const double overlap = std::min(std::max(a, b), 1.0) - std::max(std::min(a, b), 0.0);
    if (overlap * length > kTolerance) return true;
  }
  return false;
}

double CMeshLoop::GetArea() const { return GetLopArea(GetSize(), points.data()); }

bool CMeshLoop::HasArea() const {
  double perimeter = 0.0;
  for (int i = 0; i < GetSize(); ++i) perimeter += GetEdge(i).GetLength();
  return perimeter > 0.0 && 2.0 * std::fabs(GetArea()) >= kTolerance * perimeter;
}
