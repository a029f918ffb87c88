// The snapping of points on a work plane.
#include "model/elements/reference/planes/Pln.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry/primitives/SnapGrid.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/context/ModelContext.h"
#include "model/elements/reference/planes/AxsMsr.h"

namespace {

// Lines whose unit directions cross by less than this count as parallel.
constexpr double kParallel = 0.01;
// Crossings this far beyond a segment's ends still count.
constexpr double kCrossingSlack = 0.001;

// Distance from p to the segment, its parameter clamped to [0, 1].
double SegmentDistance(const CLine2D& line, const CVector2D& p) {
  const CVector2D v = line.GetVector();
  const double len2 = v.LengthSq();
  // A segment of zero length keeps t at 0, so the distance is measured to its start and nothing is
  // divided by zero.
  double t = len2 > 0.0 ? (p - line.start).Dot(v) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return (p - line.GetPoint(t)).GetLength();
}

// The cross product of two unit vectors is the sine of the angle between them, so the limit is
// about 0.57 degrees, and lines running in opposite directions count as parallel too.
bool AreParallel(const CLine2D& a, const CLine2D& b) {
  return std::fabs(a.GetDirection().Cross(b.GetDirection())) <= kParallel;
}

// The best candidates while the lines of a plane are searched.
struct NearestSearch {
  double pointDistance;
  double line1Distance;
  double line2Distance;
  const CLine2D* line1 = nullptr;
  const CLine2D* line2 = nullptr;
  int found = 0;

  explicit NearestSearch(double d) { Reset(d); }
  // The lines and the found flag survive a reset, so an earlier offer stands until a later one
  // comes within d.
  void Reset(double d) {
    pointDistance = d;
    line1Distance = d;
    line2Distance = d;
  }

  // A snapped point: taken unless it is farther than the best by the tolerance.
  void OfferPoint(const CVector2D& p, const CVector2D& f, const CLine2D& line, CVector2D& foot, CVector2D& direction,
                  int& code) {
    const double d = (p - f).GetLength();
    // The best distance starts at the snap limit, so this test also refuses points out of reach.
    // On a tie the later line wins.
    if (d - kTolerance >= pointDistance) return;
    found = 1;
    foot = f;
    pointDistance = d;
    direction = line.GetDirection();
    direction.RotateQuarter(1);
    code = kSnapOnLine;
  }

  // The two nearest lines that are not parallel to each other.
  void RankLine(const CVector2D& p, const CLine2D* line) {
    const double dl = SegmentDistance(*line, p);
    if (dl - kTolerance <= line1Distance) {
      // A nearer line parallel to line1 replaces it and leaves line2 alone, because moving line1
      // down would leave a pair without a crossing. With d = 10, line A at 4 and then a crossing
      // line B at 2 give line1 = B and line2 = A.
      if (line1 != nullptr && AreParallel(*line1, *line)) {
        line1 = line;
      } else {
        line2 = line1;
        line2Distance = line1Distance;
        line1 = line;
      }
      line1Distance = dl;
    } else if (dl - kTolerance <= line2Distance) {
      if (line2 != nullptr && AreParallel(*line2, *line)) return;
      line2 = line;
      line2Distance = dl;
    }
  }
};

// The start, end or midpoint of a wall's centre line within d, the first in this order.
bool SnapWallPoint(const CLine2D& line, const CVector2D& p, double d, CVector2D& out) {
  const CVector2D mid = line.GetPoint(0.5);
  // The order decides, not the distance: on a wall from (0, 0) to (4, 0) with d = 3, a point at
  // (1.8, 0) gives the start, although the midpoint is only 0.2 away.
  for (const CVector2D& candidate : {line.start, line.end, mid}) {
    if ((candidate - p).GetLength() < d) {
      out = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

COptVector3D CPln::ProjectPoint(CModelContext* doc, CPC* pc) {
  // The measuring line is asked first; the ordinary snapping runs only when it gives no point.
  if (m_pMsrAxis != nullptr) {
    const COptVector3D dragged = m_pMsrAxis->GetSnapPoint(doc, pc);
    if (dragged.IsSet()) return dragged;
  }
  CVector2D direction;
  const int code = SnapPoint(pc, &direction);
  if (doc != nullptr) doc->SetSnapDirection(CVector3D(direction));
  return COptVector3D(pc->snapPoint, static_cast<uint8_t>(code & 0xFF));
}

// Prefers a crossing of two lines, then a point on a line, then the grid; the codes returned are
// 0x23, 0x43 and 0x83. Without a document or a hit it returns 0 and leaves the direction
// unwritten.
int CPln::SnapPoint(CPC* pc, CVector2D* direction) {
  if (m_pDoc == nullptr) return 0;
  CVector2D dir;
  int code = 0;
  pc->ResetHit();
  pc->faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
  CVector2D p;
  if (!TakesInputPoint(pc, p)) return 0;
  const CInputSettings settings = m_pDoc->GetInputSettings();
  CVector2D snapped;
  bool done = false;
  if (pc->refSnap) {
    CVector2D foot;
    const CLine2D* line1 = nullptr;
    const CLine2D* line2 = nullptr;
    const int found = FindNearest(p, foot, dir, code, line1, line2);
    if (line1 != nullptr && line2 != nullptr) {
      double t1 = 0.0;
      double t2 = 0.0;
      const CLine2D& a = *line1;
      const CLine2D& b = *line2;
      // The parameters run from 0 at a segment's start to 1 at its end, so the slack is a share of
      // the length: 5 mm on a line of 5000 mm.
      if (a.GetIntersectParam(&b, &t1, &t2) && t1 >= -kCrossingSlack && t1 <= 1 + kCrossingSlack &&
          t2 >= -kCrossingSlack && t2 <= 1 + kCrossingSlack) {
        const CVector2D x = a.start + a.GetVector() * t1;
        if (!((x - p).GetLength() > settings.snapDistance)) {
          snapped = x;
          // Replaces the on-line code that FindNearest may have set, so the two never appear
          // together.
          code = kSnapCrossing;
          done = true;
        }
      }
    }
    if (!done && found) {
      snapped = foot;
      done = true;
    }
  }
  if (!done) {
    const CSnapGrid grid(settings.gridSpacing);
    snapped = p;
    grid.Snap(snapped);
    code |= kSnapGrid;
  }
  code |= kSnapHit;
  // The same point goes out twice, in plane coordinates as snapPoint and in world coordinates as
  // hitPoint.
  pc->snapPoint = CVector3D(snapped);
  pc->hitPoint = ToWorld(snapped);
  if (direction != nullptr) *direction = dir;
  const CVector2D offset = p - snapped;
  // An offset shorter than the tolerance has no usable direction, so snapDir is not written then.
  if (offset.GetLength() >= kTolerance) pc->snapDir = offset.GetNormalized();
  return code;
}

int CPln::FindNearest(const CVector2D& p, CVector2D& foot, CVector2D& direction, int& code, const CLine2D*& line1,
                      const CLine2D*& line2) const {
  const CInputSettings settings = m_pDoc->GetInputSettings();
  const double d = settings.snapDistance;
  NearestSearch search(d);
  const auto tryLine = [&](const CAxs* axis) {
    if (!axis->IsAlive() || !axis->IsSnapOn()) return;
    CVector2D f;
    if (axis->Snap(p, d, f)) search.OfferPoint(p, f, axis->GetLine(), foot, direction, code);
    // The line is ranked even when it gave no snapped point, as it may still take part in a
    // crossing. The stored address points into the plane's own line and lasts only as long as that
    // line.
    search.RankLine(p, &axis->GetLine());
  };
  for (const auto& axis : m_lines) tryLine(axis.get());
  if (settings.snapSurfaceEdges) {
    for (const auto& axis : m_outlineLines) tryLine(axis.get());
  }
  // Wall centre lines count as diagonal lines of the main plane and win over
  // what the reference lines offered.
  if (m_type == kTypeBasPln && settings.snapWall) {
    // With the limit restored, a wall point within reach beats a nearer reference line: at a snap
    // distance of 10, a wall end at 8 replaces a foot at 2.
    search.Reset(d);
    for (const CLine2D* wallLine : m_pDoc->GetWallLines()) {
      const CLine2D& line = *wallLine;
      CVector2D f;
      if (SnapWallPoint(line, p, d, f)) search.OfferPoint(p, f, line, foot, direction, code);
      search.RankLine(p, &line);
    }
    // RankLine compares a candidate for second place only with the line holding it, so the pair
    // can still be parallel. Either branch below clears line2, and SnapPoint then skips the
    // crossing.
    if (search.line1 != nullptr && search.line2 != nullptr && AreParallel(*search.line1, *search.line2)) {
      // The longer of the two goes; line 1 when they are equally long.
      if (search.line2->GetLength() > search.line1->GetLength()) {
        search.line2 = nullptr;
      } else {
        search.line1 = search.line2;
        search.line2 = nullptr;
      }
    }
  }
  line1 = search.line1;
  line2 = search.line2;
  return search.found;
}

int CPln::PolarSnap(CPC* pc) {
  if (m_pDoc == nullptr) return 0;
  pc->ResetHit();
  pc->faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
  CVector2D p;
  if (!TakesInputPoint(pc, p)) return 0;
  const CInputSettings settings = m_pDoc->GetInputSettings();
  const COptVector3D start = m_pDoc->GetToolStart();
  const CVector2D s(start.point.x, start.point.y);
  // The tool start is used as plane coordinates, like p, so their difference needs no conversion.
  const CVector2D v = p - s;
  double angle = 0.0;
  double len = v.GetAngle(angle);
  // Angle and length are rounded separately. With steps of 15 degrees and 100 mm, a pointer at 17
  // degrees and 104 mm from the start snaps to 15 degrees and 100 mm.
  CSnapGrid(settings.angleGrid * std::numbers::pi / 180.0).Snap(angle);
  CSnapGrid(settings.lengthGrid).Snap(len);
  const CVector2D snapped = s + CVector2D(std::cos(angle), std::sin(angle)) * len;
  pc->snapPoint = CVector3D(snapped);
  pc->hitPoint = ToWorld(snapped);
  return kSnapPolar;
}

COptVector3D CPln::GetMovePoint(const COptDouble& distance, CVector3D* move) const {
  if (m_pMsrAxis == nullptr) return COptVector3D(COptVector3D::kUnset);
  return m_pMsrAxis->GetMovePoint(distance, move);
}
