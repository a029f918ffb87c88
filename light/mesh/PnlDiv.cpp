/*
 * Works in the plane of the outline, trying one grid direction after another until every traced
 * cell closes. Each try turns a fresh copy of the loops, adds grid points to the outline and casts
 * rays from the vertices. The rays cut the loops into boundary segments and each other into
 * interior segments, and faces of three or four corners are traced from these by matching segment
 * ends. The use counts on the segments keep a side from serving too many faces. The steps share
 * their data through members, so their order within a try is fixed.
 */
#include "light/mesh/PnlDiv.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Quad.h"
#include "core/geometry/primitives/Tolerance.h"
#include "light/calc/EngineSettings.h"
#include "light/mesh/LgtMsh.h"

namespace {

// One tolerance serves for distances, angles, cross products and edge parameters alike, so a
// change here shifts all of these tests.
constexpr double kTol = kTolerance;
// A vertex whose four directions are all cast or barred.
constexpr uint8_t kAllDirections = 15;
constexpr int kDirectionCount = 4;
// One unit of ray parameter is this many length units.
constexpr double kRayScale = 1000.0;
// Edge parameters just outside 0..1 still meet the edge.
constexpr double kEdgeMargin = 1e-10;
// Nearly opposite edges at a vertex cast no rays.
constexpr double kReverseDot = -0.999;
// Sides nearly in line with the seed close no face.
constexpr double kInLineDot = 0.999;
// A grid line this close to a vertex (in cells) is left out.
constexpr double kGridKeepOff = 0.25;
const double kCos15 = std::cos(15.0 * std::numbers::pi / 180.0);
const double kCos75 = std::cos(75.0 * std::numbers::pi / 180.0);

// Counter-clockwise order matters: direction + 1 is a left turn, + 2 the opposite way and + 3 a
// right turn, modulo 4, and even directions run along x. Bit 1 << j stands for direction j in the
// masks.
const std::array<CVector2D, kDirectionCount> kAxes{CVector2D(1, 0), CVector2D(0, 1), CVector2D(-1, 0),
                                                   CVector2D(0, -1)};

// The cast cuts towards zero, so this rounds properly only for values that are not negative, such
// as the extents it is given.
int RoundHalfUp(double v) { return static_cast<int>(v + 0.5); }

bool Same(const CVector2D& a, const CVector2D& b) { return a.IsEqual(b, kTol); }

CVector2D At(const CVector2D& a, const CVector2D& b, double t) {
  // At the ends the given points are returned as they are, so neighbouring pieces of a loop meet
  // in identical coordinates.
  if (t <= 0.0) return a;
  if (t >= 1.0) return b;
  return a + (b - a) * t;
}

// Ascending values with those within the tolerance of a kept one dropped.
std::vector<double> Distinct(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::vector<double> out;
  for (const double v : values) {
    // Compares with the last kept value, not the last seen one, so a chain of close values cannot
    // swallow a long stretch.
    if (out.empty() || v - out.back() >= kTol) out.push_back(v);
  }
  return out;
}

// Grid lines from low that keep off every vertex value and have one beyond.
std::vector<double> GridLines(double low, double high, int count, double cell, const std::vector<double>& vertices) {
  std::vector<double> kept;
  for (int i = 0; i < count; ++i) {
    // With low 0, high 10, count 4 and cell 2.4 the lines are 0, 2.5, 5 and 7.5. The keep-off
    // distance is 0.6, so a vertex at 5.5 removes the line at 5, and the vertex at 0 removes the
    // first. A count of 0 never reaches the division.
    const double g = low + i * (high - low) / count;
    const bool nearVertex =
        std::any_of(vertices.begin(), vertices.end(), [&](double v) { return std::fabs(v - g) < cell * kGridKeepOff; });
    const bool beyond = std::any_of(vertices.begin(), vertices.end(), [&](double v) { return v > g; });
    if (!nearVertex && beyond) kept.push_back(g);
  }
  return kept;
}

// Positive for a loop turning counter-clockwise.
double SignedArea(const std::vector<CVector2D>& loop) {
  double sum = 0.0;
  for (size_t i = 0; i < loop.size(); ++i) sum += loop[i].Cross(loop[(i + 1) % loop.size()]);
  return sum / 2.0;
}

}  // namespace

CPnlDiv::CPnlDiv() = default;
CPnlDiv::~CPnlDiv() = default;

// Leaves mesh as it is on the early returns. Otherwise the first direction without a failure
// supplies the patches, or the last candidate with whatever faces it could close.
CLgtMsh* CPnlDiv::Divide(CLgtMsh* mesh, double cell, const CLoop3DAry& loops) {
  if (loops.IsEmpty()) return mesh;
  const CLoop3D& outline = *loops[0];
  m_frame = outline.CreateMatrix();
  if (m_frame == nullptr) return mesh;
  CMatrix3D inverse;
  m_frame->Inverse(inverse);
  m_loops.clear();
  for (int l = 0; l < loops.GetSize(); ++l) {
    const CLoop3D& loop = *loops[l];
    Loop plane;
    for (const CVector3D& p : loop.points) {
      // Brings the point into the outline's frame; the z left over is dropped, so loops are taken
      // to lie in that plane.
      const CVector3D q = p * inverse;
      plane.emplace_back(q.x, q.y);
    }
    m_loops.push_back(std::move(plane));
  }
  // Later steps read the first outline vertex without asking, so an outline too short to enclose
  // an area ends here.
  if (m_loops[0].size() < 3) return mesh;
  // Holes run against the outline. Their winding decides, not their normal:
  // a hole reversed by its maker may keep the normal it had before.
  const bool outlineTurnsLeft = SignedArea(m_loops[0]) >= 0.0;
  for (size_t l = 1; l < m_loops.size(); ++l) {
    if ((SignedArea(m_loops[l]) >= 0.0) == outlineTurnsLeft) std::reverse(m_loops[l].begin(), m_loops[l].end());
  }

  const std::vector<double> angles = CandidateAngles(LightEngineSettings().meshAngle);
  std::vector<Piece> pieces;
  double chosen = 0.0;
  // The candidate list always holds at least two angles, so one try is always the last.
  for (size_t k = 0; k < angles.size(); ++k) {
    pieces.clear();
    // Faces and the failure mark of a given-up direction must not leak into the next try.
    m_failed = 0;
    // On the last try a failure no longer stops the tracing, so the faces that do close are kept.
    m_lastTry = k + 1 == angles.size() ? 1 : 0;
    chosen = angles[k];
    Rotate(chosen);
    SplitByGrid(cell);
    Sweep(pieces);
    if (m_failed == 0) break;
  }
  CMatrix3D build;
  // Undoes the turn by -chosen made in Rotate, then goes from the plane back to the panel's place.
  // The rotation has to come first in the product.
  build.RotateZ(chosen);
  build *= *m_frame;
  mesh = BuildMesh(mesh, pieces, build);
  m_work.clear();
  m_directions.clear();
  m_frame.reset();
  return mesh;
}

// Lists 0 first, then the distinct edge directions in outline order, and last the direction of the
// longest edge with meshAngle, in degrees, added. For the points (0,0), (4,0), (4,2), (0,2) and a
// meshAngle of 30 this gives 0, 90, 180 and 30 degrees, held in radians.
std::vector<double> CPnlDiv::CandidateAngles(double meshAngle) const {
  std::vector<double> candidates{0.0};
  const Loop& outline = m_loops[0];
  double longest = -1.0;
  double longestAngle = 0.0;
  // The closing edge is not a candidate.
  for (size_t i = 0; i + 1 < outline.size(); ++i) {
    double angle = 0.0;
    const double length = (outline[i + 1] - outline[i]).GetAngle(angle);
    // Starts after the leading 0, so an edge at angle 0 is listed a second time and can be removed
    // below without losing the first.
    const bool listed =
        std::any_of(candidates.begin() + 1, candidates.end(), [&](double c) { return std::fabs(c - angle) < kTol; });
    if (!listed) candidates.push_back(angle);
    // The strict test keeps the first of several edges of equal length.
    if (length > longest) {
      longest = length;
      longestAngle = angle;
    }
  }
  candidates.erase(std::remove_if(candidates.begin() + 1, candidates.end(),
                                  [&](double c) { return std::fabs(c - longestAngle) < kTol; }),
                   candidates.end());
  candidates.push_back(longestAngle + meshAngle * std::numbers::pi / 180.0);
  return candidates;
}

void CPnlDiv::Rotate(double angle) {
  // Copying from m_loops each time keeps the turns from adding up and drops the grid points of the
  // try before.
  m_work = m_loops;
  for (Loop& loop : m_work) {
    for (CVector2D& p : loop) p.Rotate(-angle);
  }
}

// Inserts points only on the outline, where grid lines cross its edges; CastRays later sends rays
// from them as from any other vertex.
void CPnlDiv::SplitByGrid(double cell) {
  // No length to count cells by (a document not set up yet): no grid.
  if (!(cell > 0.0) || !std::isfinite(cell)) return;
  Loop& outline = m_work[0];
  double xmin = outline[0].x, xmax = xmin, ymin = outline[0].y, ymax = ymin;
  for (const CVector2D& p : outline) {
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  // An extent of 10 with a cell of 2.4 gives 4.17 and so 4 cells; a cell of 1e10 gives 0 and
  // leaves the outline alone.
  const int nx = RoundHalfUp((xmax - xmin) / cell);
  const int ny = RoundHalfUp((ymax - ymin) / cell);
  if (nx <= 1 && ny <= 1) return;
  std::vector<double> xs;
  std::vector<double> ys;
  // Vertices of the holes count too: a grid line close to one would make a thin strip beside the
  // ray from that vertex.
  for (const Loop& loop : m_work) {
    for (const CVector2D& p : loop) {
      xs.push_back(p.x);
      ys.push_back(p.y);
    }
  }
  xs = Distinct(std::move(xs));
  ys = Distinct(std::move(ys));
  const std::vector<double> gridX = GridLines(xmin, xmax, nx, cell, xs);
  const std::vector<double> gridY = GridLines(ymin, ymax, ny, cell, ys);

  Loop split;
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const CVector2D& a = outline[i];
    const CVector2D& b = outline[(i + 1) % n];
    std::vector<double> ts;
    const auto addCuts = [&](const std::vector<double>& lines, double from, double to) {
      // Cuts must lie inside the edge by more than the tolerance, so its ends are not doubled. An
      // edge parallel to the lines has lo above hi and gets no cut, which also keeps the division
      // below from a zero span.
      const double lo = std::min(from, to) + kTol;
      const double hi = std::max(from, to) - kTol;
      for (const double g : lines) {
        if (g > lo && g < hi) ts.push_back((g - from) / (to - from));
      }
    };
    addCuts(gridX, a.x, b.x);
    addCuts(gridY, a.y, b.y);
    // Cuts by x lines and y lines come in two runs and have to be merged into their order along
    // the edge.
    std::sort(ts.begin(), ts.end());
    split.push_back(a);
    for (const double t : ts) split.push_back(At(a, b, t));
  }
  outline = std::move(split);
}

// The rays of all loops must be cast before the boundary is built, since a ray from one loop can
// cut an edge of another. IndexEnds comes after both segment lists are complete, because it stores
// positions in them and SegmentsAt hands out pointers into them.
void CPnlDiv::Sweep(std::vector<Piece>& pieces) {
  m_directions.assign(m_work.size(), {});
  for (size_t l = 0; l < m_work.size(); ++l) m_directions[l].assign(m_work[l].size(), 0);
  m_hits.clear();
  m_xRays.clear();
  m_yRays.clear();
  for (size_t l = 0; l < m_work.size(); ++l) CastRays(l);
  BuildBoundary();
  BuildInterior();
  IndexEnds();
  CollectFaces(pieces);
}

// Picks for each vertex the axis directions that lead to the left of its edges, which is the
// inside when the outline turns counter-clockwise and the holes clockwise, and casts a ray in each
// one not yet marked.
void CPnlDiv::CastRays(size_t l) {
  const Loop& loop = m_work[l];
  const size_t n = loop.size();
  for (size_t i = 0; i < n; ++i) {
    if (m_directions[l][i] == kAllDirections) continue;
    const CVector2D& c = loop[i];
    CVector2D h = c - loop[(i + n - 1) % n];
    CVector2D o = loop[(i + 1) % n] - c;
    // A repeated point has no edge direction to judge by.
    if (h.GetLength() < kTol || o.GetLength() < kTol) continue;
    h.Normalize();
    o.Normalize();
    if (o.Dot(h) < kReverseDot) continue;
    uint8_t in = 0;
    uint8_t out = 0;
    for (int j = 0; j < kDirectionCount; ++j) {
      const CVector2D& s = kAxes[static_cast<size_t>(j)];
      const auto bit = static_cast<uint8_t>(1 << j);
      // A direction passes when it points left of the edge and is at least about 15 degrees off
      // its line; flatter rays would cut slivers.
      if (h.Cross(s) > kTol && std::fabs(h.Dot(s)) < kCos15) in |= bit;
      if (o.Cross(s) > kTol && std::fabs(o.Dot(s)) < kCos15) out |= bit;
      const double dh = h.Dot(s);
      const double dout = o.Dot(s);
      if ((dh > 0.0) != (dout > 0.0) && std::fabs(dh) >= kCos15 && std::fabs(dout) >= kCos15) in |= bit;
    }
    // A reflex vertex takes what either edge allows, any other only what both allow. With edges
    // (1,0) then (0,1), in is 2 and out is 4, so a square corner casts nothing. With (1,0) then
    // (0,-1) the masks 2 and 1 join to 3, rays to +x and +y. A grid point on a straight edge along
    // +x has 2 in both and casts one ray to +y.
    const uint8_t inward = o.Cross(h) > 0.0 ? (in | out) : (in & out);
    // Leaves out directions from which a ray has already arrived at this vertex.
    const auto fresh = static_cast<uint8_t>(inward & ~m_directions[l][i]);
    m_directions[l][i] |= fresh;
    for (int j = 0; j < kDirectionCount; ++j) {
      if ((fresh & (1 << j)) == 0) continue;
      RayHit hit;
      if (!CastRay(c, j, hit)) continue;
      AddRay(c, hit.point, j);
      if (hit.next >= 0) {
        RayHit further;
        // The continuation is followed once only; a next direction set in further is not used.
        if (CastRay(hit.point, hit.next, further)) AddRay(hit.point, further.point, hit.next);
      }
    }
  }
}

// Finds the nearest edge of any loop that the ray meets. It also records the meeting: as a mark on
// the vertex when it ends at one, otherwise as an entry in m_hits that later cuts the edge.
bool CPnlDiv::CastRay(const CVector2D& point, int direction, RayHit& hit) {
  const CVector2D d = kAxes[static_cast<size_t>(direction)] * kRayScale;
  double bestU = 0.0;
  double bestV = 0.0;
  int bestLoop = -1;
  int bestEdge = -1;
  for (size_t l = 0; l < m_work.size(); ++l) {
    const Loop& loop = m_work[l];
    const size_t n = loop.size();
    for (size_t e = 0; e < n; ++e) {
      const CVector2D& a = loop[e];
      const CVector2D edge = loop[(e + 1) % n] - a;
      const double det = d.Cross(edge);
      if (std::fabs(det) < kTol) continue;
      const CVector2D w = a - point;
      // Solves point + u * d = a + v * edge by cross products. As d is 1000 long, u = 0.003 means
      // a hit 3 length units away.
      const double u = w.Cross(edge) / det;
      const double v = w.Cross(d) / det;
      // The lower limit on u rejects hits behind or at the start, so the edges that meet at the
      // start do not stop the ray.
      if (u < kTol || v < -kEdgeMargin || v > 1.0 + kEdgeMargin || u * kRayScale < kTol) continue;
      if (bestLoop < 0 || u < bestU) {
        bestU = u;
        bestV = v;
        bestLoop = static_cast<int>(l);
        bestEdge = static_cast<int>(e);
      }
    }
  }
  if (bestLoop < 0) return false;
  const Loop& loop = m_work[static_cast<size_t>(bestLoop)];
  const size_t n = loop.size();
  const auto start = static_cast<size_t>(bestEdge);
  const size_t end = (start + 1) % n;
  // The end vertex is marked for the way back, so it will not cast the same ray in reverse: a ray
  // in direction 0 sets bit 4, direction 2.
  const auto opposite = static_cast<uint8_t>(1 << ((direction + 2) % kDirectionCount));
  hit.next = -1;
  // A hit next to a vertex snaps to it, which avoids a tiny boundary piece and makes the ends
  // match exactly.
  if (bestV <= kTol) {
    hit.point = loop[start];
    m_directions[static_cast<size_t>(bestLoop)][start] |= opposite;
  } else if (bestV >= 1.0 - kTol) {
    hit.point = loop[end];
    m_directions[static_cast<size_t>(bestLoop)][end] |= opposite;
  } else {
    hit.point = At(loop[start], loop[end], bestV);
    m_hits.push_back({bestV, bestLoop, bestEdge});
    CVector2D along = loop[end] - loop[start];
    along.Normalize();
    const double dot = along.Dot(kAxes[static_cast<size_t>(direction)]);
    // An edge at 75 degrees or less to the ray is slanted enough to need a second ray, turned to
    // the edge's left side. A ray to +x that meets an edge running up and to the right goes on to
    // +y; one running up and to the left sends it to -y.
    if (std::fabs(dot) >= kCos75) hit.next = (direction + (dot > 0.0 ? 1 : 3)) % kDirectionCount;
  }
  return true;
}

void CPnlDiv::AddRay(const CVector2D& from, const CVector2D& to, int direction) {
  // x-rays run towards +x, y-rays towards +y.
  const bool reversed = direction >= 2;
  Segment ray{reversed ? to : from, reversed ? from : to, 0};
  std::vector<Segment>& list = direction % 2 == 0 ? m_xRays : m_yRays;
  // Compared after both have been put in the same sense, so a ray and its reverse count as one.
  for (const Segment& s : list) {
    if (Same(s.start, ray.start) && Same(s.end, ray.end)) return;
  }
  list.push_back(ray);
}

void CPnlDiv::BuildBoundary() {
  m_boundary.clear();
  for (size_t l = 0; l < m_work.size(); ++l) {
    const Loop& loop = m_work[l];
    const size_t n = loop.size();
    for (size_t e = 0; e < n; ++e) {
      std::vector<double> ts{0.0};
      std::vector<double> cuts;
      for (const Hit& h : m_hits) {
        if (h.loop == static_cast<int32_t>(l) && h.edge == static_cast<int32_t>(e)) cuts.push_back(h.t);
      }
      std::sort(cuts.begin(), cuts.end());
      ts.insert(ts.end(), cuts.begin(), cuts.end());
      ts.push_back(1.0);
      const CVector2D& a = loop[e];
      const CVector2D& b = loop[(e + 1) % n];
      for (size_t k = 0; k + 1 < ts.size(); ++k) m_boundary.push_back({At(a, b, ts[k]), At(a, b, ts[k + 1]), 0});
    }
  }
}

// Splits each ray where it crosses rays of the other kind. Both passes read the whole rays, not
// the pieces, so their order has no effect on the cuts.
void CPnlDiv::BuildInterior() {
  m_interior.clear();
  // Crossing points of one ray with the rays of the other kind, in their
  // order along it, as (parameter, point).
  const auto cut = [this](const Segment& ray, const std::vector<Segment>& others, bool horizontal) {
    std::vector<std::pair<double, CVector2D>> crossings;
    CVector2D last;
    bool any = false;
    for (const Segment& o : others) {
      const CVector2D p = horizontal ? CVector2D(o.start.x, ray.start.y) : CVector2D(ray.start.x, o.start.y);
      const double along = horizontal ? p.x : p.y;
      const double across = horizontal ? p.y : p.x;
      const double rayFrom = horizontal ? ray.start.x : ray.start.y;
      const double rayTo = horizontal ? ray.end.x : ray.end.y;
      const double otherFrom = horizontal ? o.start.y : o.start.x;
      const double otherTo = horizontal ? o.end.y : o.end.x;
      // Only crossings inside both rays cut; a ray that merely touches the end of another leaves
      // it whole.
      if (along - rayFrom < kTol || rayTo - along < kTol) continue;
      if (across - otherFrom < kTol || otherTo - across < kTol) continue;
      if (any && (p - last).GetLength() < kTol) continue;
      crossings.emplace_back((along - rayFrom) / (rayTo - rayFrom), p);
      last = p;
      any = true;
    }
    // The other rays come in the order they were cast, so the crossings must be sorted before the
    // ray is walked from start to end.
    std::sort(crossings.begin(), crossings.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    CVector2D from = ray.start;
    for (const auto& [t, p] : crossings) {
      m_interior.push_back({from, p, 0});
      from = p;
    }
    m_interior.push_back({from, ray.end, 0});
  };
  for (const Segment& ray : m_xRays) cut(ray, m_yRays, true);
  for (const Segment& ray : m_yRays) cut(ray, m_xRays, false);
}

// Enters each segment twice, once for each end, under the position of that end in m_ends.
void CPnlDiv::IndexEnds() {
  m_ends.clear();
  m_endSegment.clear();
  m_endIndex.Clear();
  const auto add = [this](const Segment& s, size_t id) {
    for (const CVector2D& p : {s.start, s.end}) {
      m_ends.emplace_back(p.x, p.y, 0.0);
      m_endSegment.push_back(id);
      m_endIndex.Add(m_ends.back(), static_cast<int32_t>(m_ends.size() - 1));
    }
  };
  for (size_t i = 0; i < m_boundary.size(); ++i) add(m_boundary[i], i);
  for (size_t j = 0; j < m_interior.size(); ++j) add(m_interior[j], m_boundary.size() + j);
}

std::vector<CPnlDiv::Segment*> CPnlDiv::SegmentsAt(const CVector2D& p) {
  std::vector<int32_t> candidates;
  m_endIndex.Candidates(CVector3D(p.x, p.y, 0.0), candidates);
  std::vector<size_t> ids;
  for (const int32_t end : candidates) {
    const CVector3D& at = m_ends[static_cast<size_t>(end)];
    // The index only proposes ends, so each one is checked against p.
    if (Same(CVector2D(at.x, at.y), p)) ids.push_back(m_endSegment[static_cast<size_t>(end)]);
  }
  // Sorting by number puts boundary segments first, as their numbers are the lower ones. Removing
  // repeats matters when both ends of a short segment lie at p.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  std::vector<Segment*> segments;
  for (const size_t id : ids) {
    segments.push_back(id < m_boundary.size() ? &m_boundary[id] : &m_interior[id - m_boundary.size()]);
  }
  return segments;
}

// Takes the segment between p and q, in either sense, as the closing side of a face and counts the
// use. A boundary segment can serve one face, an interior one two, one on each side. False means
// that no free segment joins the points.
bool CPnlDiv::UseSegment(const CVector2D& p, const CVector2D& q) {
  // The two sides met in one point, so the face is a triangle and needs no fourth side.
  if (Same(p, q)) return true;
  const auto joins = [&](const Segment& s) {
    return (Same(s.start, p) && Same(s.end, q)) || (Same(s.start, q) && Same(s.end, p));
  };
  // Boundary segments come first among the segments at p.
  for (Segment* s : SegmentsAt(p)) {
    const bool boundary = IsBoundary(s);
    if (!joins(*s)) continue;
    if (boundary && s->uses == 0) {
      s->uses = 1;
      return true;
    }
    if (!boundary && s->uses <= 1) {
      ++s->uses;
      return true;
    }
  }
  return false;
}

// Tries the boundary segments as seeds before the interior ones and skips those already used up.
// Stops at the first failure unless this is the last direction.
void CPnlDiv::CollectFaces(std::vector<Piece>& pieces) {
  const auto seed = [&](const Segment& s) {
    Piece piece;
    if (TraceFace(s, piece)) pieces.push_back(piece);
    return m_failed != 0 && m_lastTry == 0;
  };
  for (size_t i = 0; i < m_boundary.size(); ++i) {
    if (m_boundary[i].uses == 0 && seed(m_boundary[i])) return;
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < m_interior.size(); ++i) {
      if (m_interior[i].uses <= 1 && seed(m_interior[i])) return;
    }
  }
}

// Builds a face on a seed running towards +x: one side rises from each end, and a segment between
// their far ends closes it. Only a missing closing segment counts as a failure; the other refusals
// just mean that this seed starts no face.
bool CPnlDiv::TraceFace(const Segment& seed, Piece& piece) {
  const CVector2D a = seed.start;
  const CVector2D b = seed.end;
  if (b.x - a.x < kTol) return false;
  // The segments at an end, other than the seed, as (segment, far end).
  struct Side {
    Segment* segment;
    CVector2D far;
  };
  const auto touching = [&](const CVector2D& p) {
    std::vector<Side> sides;
    for (Segment* s : SegmentsAt(p)) {
      // A boundary segment with one use or an interior one with two has no room for another face.
      if (s == &seed || s->uses > (IsBoundary(s) ? 0 : 1)) continue;
      if (Same(s->start, p)) {
        sides.push_back({s, s->end});
      } else if (Same(s->end, p)) {
        sides.push_back({s, s->start});
      }
    }
    return sides;
  };
  const std::vector<Side> atA = touching(a);
  const std::vector<Side> atB = touching(b);
  if (atA.empty() || atB.empty()) return false;
  // The side that turns least away from the seed, on the face's side of it.
  const auto choose = [](const std::vector<Side>& sides, const CVector2D& p, const CVector2D& q, double sign,
                         double& bestDot) -> const Side* {
    CVector2D back = p - q;
    const CVector2D backUnit = back.GetNormalized();
    const Side* best = nullptr;
    for (const Side& side : sides) {
      CVector2D d = side.far - p;
      if (d.GetLength() < kTol) continue;
      d.Normalize();
      // With sign -1 at a and 1 at b, both tests keep the sides to the left of the seed, above it
      // when it runs along +x.
      if (sign * back.Cross(d) < kTol) continue;
      const double dot = backUnit.Dot(d);
      // The smallest dot leans furthest over the seed. For a seed from (0,0) to (1,0), a side from
      // a straight up has 0 and one up and to the right at 45 degrees about -0.7, so the latter is
      // taken.
      if (best == nullptr || dot < bestDot) {
        best = &side;
        bestDot = dot;
      }
    }
    return best;
  };
  double dotA = 0.0;
  double dotB = 0.0;
  const Side* sideA = choose(atA, a, b, -1.0, dotA);
  const Side* sideB = choose(atB, b, a, 1.0, dotB);
  if (sideA == nullptr || sideB == nullptr || std::fabs(dotA) > kInLineDot || std::fabs(dotB) > kInLineDot) {
    return false;
  }
  const CVector2D fa = sideA->far;
  const CVector2D fb = sideB->far;
  // Done before the two sides are counted, so a face that fails to close leaves all use counts as
  // they were.
  if (!UseSegment(fa, fb)) {
    m_failed = 1;
    return false;
  }
  for (Segment* s : {sideA->segment, sideB->segment}) {
    if (IsBoundary(s)) {
      s->uses = 1;
    } else {
      ++s->uses;
    }
  }
  // Both forms keep the corners in order around the face. A triangle repeats its apex as first and
  // last corner; a seed (0,0) to (2,0) with far ends (0,1) and (2,1) gives (0,0), (2,0), (2,1),
  // (0,1).
  piece = Same(fa, fb) ? Piece{fa, a, b, fb} : Piece{a, b, fb, fa};
  return true;
}

// Decides by address, so it holds only for pointers into the present m_boundary and m_interior.
bool CPnlDiv::IsBoundary(const Segment* s) const {
  return !m_boundary.empty() && s >= m_boundary.data() && s < m_boundary.data() + m_boundary.size();
}

CLgtMsh* CPnlDiv::BuildMesh(CLgtMsh* mesh, const std::vector<Piece>& pieces, const CMatrix3D& frame) {
  if (pieces.empty()) return mesh;
  // Made only once there is a piece to add, so a null mesh stays null without one; the caller
  // receives the new mesh as a plain pointer.
  if (mesh == nullptr) mesh = new CLgtMsh();
  mesh->panelMesh = 1;
  mesh->Reserve(pieces.size());
  for (const Piece& piece : pieces) {
    std::array<CVector3D, 4> corners{};
    for (size_t i = 0; i < corners.size(); ++i) corners[i] = CVector3D(piece[i]) * frame;
    mesh->AddPatch(CQuad3D(corners[0], corners[1], corners[2], corners[3]), nullptr);
  }
  mesh->ShrinkToFit();
  return mesh;
}
