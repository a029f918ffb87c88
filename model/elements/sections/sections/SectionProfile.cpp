// The heights of a section along a plan segment: where walls and beams meet
// a floor or a ceiling.
#include <algorithm>
#include <cmath>

#include "model/elements/sections/sections/SectionCut.h"

namespace {

// Segments and edges shorter than this in plan have no direction.
constexpr double kMinLength = 0.001;
// Crossings of lines whose direction vectors' cross product is smaller than
// this count as parallel.
constexpr double kParallel = 0.001;
// Fraction of the segment on either side of a crossing that chooses the face there.
constexpr double kSide = 0.001;

struct Item {
  double distance;  // along the segment: the sort key
  double fraction;  // where the point lies on the segment
  double z;
};

// The crossing of the segment with an edge in plan, ends included: the
// parameter along the segment and the edge's height there.
bool CrossEdge(const CLine2D& line, const CLine3D& edge, double& t, CVector3D& point) {
  const CLine2D plan(edge.start, edge.end);
  if (plan.GetLength() < kMinLength) return false;
  const CVector2D r = line.GetVector();
  const CVector2D q = plan.GetVector();
  const double det = r.Cross(q);
  if (std::fabs(det) < kParallel) return false;
  const CVector2D w = plan.start - line.start;
  t = w.Cross(q) / det;
  const double u = w.Cross(r) / det;
  if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) return false;
  point = edge.GetPoint(u);
  return true;
}

// The height at `at` of the face that contains the point at `fraction` of
// the segment; the section's height where no face does.
double HeightBeside(const std::vector<CQuad3D>& faces, const CLine2D& line, double fraction, const CVector2D& at,
                    double height) {
  const int face = FindQuad(faces, line.GetPoint(fraction), 0);
  return face < 0 ? height : faces[static_cast<size_t>(face)].GetZ(at);
}

}  // namespace

int FindQuad(const std::vector<CQuad3D>& faces, const CVector2D& point, int first) {
  for (size_t i = static_cast<size_t>(std::max(first, 0)); i < faces.size(); ++i) {
    if (faces[i].IsInsideXY(point)) return static_cast<int>(i);
  }
  return -1;
}

int ProfileOfFaces(const CLine2D& line, const std::vector<CLine3D>& edges, const std::vector<CQuad3D>& faces,
                   double height, std::vector<CVector3D>& out) {
  const double len = line.GetLength();
  if (!(len >= kMinLength) || !std::isfinite(len)) return 0;
  std::vector<Item> items;
  // Several edges meeting at a border vertex give one step.
  std::vector<CVector2D> steps;
  const double v = len * kSide;
  for (const CLine3D& edge : edges) {
    double t = 0.0;
    CVector3D point;
    // A crossing without a place on the segment (damaged vertices) cannot be sorted in.
    if (!CrossEdge(line, edge, t, point) || !std::isfinite(t)) continue;
    const CVector2D at(point.x, point.y);
    if (std::any_of(steps.begin(), steps.end(), [&](const CVector2D& s) { return s.IsEqual(at); })) continue;
    const double d = t * len;
    const double fraction = d / len;
    items.push_back({d, fraction, point.z});
    // Where the surface jumps, the profile rises or falls vertically: a
    // second point at the crossing, sorted just before or just after it.
    const double before = HeightBeside(faces, line, fraction - kSide, at, height);
    if (std::fabs(before - point.z) >= v) {
      items.push_back({d - v, fraction, before});
      steps.push_back(at);
    }
    const double after = HeightBeside(faces, line, fraction + kSide, at, height);
    if (std::fabs(after - point.z) >= v) {
      items.push_back({d + v, fraction, after});
      steps.push_back(at);
    }
  }
  items.push_back({0.0, 0.0, HeightBeside(faces, line, kSide, line.start, height)});
  items.push_back({len, 1.0, HeightBeside(faces, line, 1.0 - kSide, line.end, height)});
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
  out.resize(items.size());
  for (size_t k = 0; k < items.size(); ++k) {
    const CVector2D p = line.GetPoint(items[k].fraction);
    out[k] = CVector3D(p.x, p.y, items[k].z);
  }
  return static_cast<int>(items.size());
}
