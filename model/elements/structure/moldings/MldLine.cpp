/*
 * Turns the floor or ceiling lines of a room's faces into the mesh of a skirting or cornice.
 * Pieces of the lines left over by openings are chained into points with one break byte each,
 * Close joins the ends, Sweep derives three more rows of points for the profile, and BuildPolygon
 * makes quadrilaterals from the four rows. The calls must come in that order, with the faces added
 * in loop order. Sweep has to run again after points are added, because BuildPolygon skips a line
 * whose swept rows differ in length from its points.
 */
#include "model/elements/structure/moldings/MldLine.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Quad.h"
#include "core/scene/mesh/Polygon.h"

namespace {

// Pieces of a segment shorter than this fraction of it are dropped; an
// opening covering it from below this to above one minus this removes it.
constexpr double kMinFraction = 0.001;
constexpr int kQuadCorners = 4;

using Segment = std::pair<CVector3D, CVector3D>;

// The unit normal to the left of a segment in plan: towards the room.
CVector2D LeftOf(const Segment& s) {
  // Height is ignored. A segment running along +x, direction (1, 0), gives (0, 1).
  CVector2D d(s.second.x - s.first.x, s.second.y - s.first.y);
  d.Normalize();
  return {-d.y, d.x};
}

CVector3D DirectionOf(const Segment& s) {
  CVector3D d(s.second.x - s.first.x, s.second.y - s.first.y, 0.0);
  d.Normalize();
  return d;
}

// The segment moved to the left by the distance, in plan.
CLine2D Offset(const Segment& s, double distance) {
  const CVector2D shift = LeftOf(s) * distance;
  return {CVector2D(s.first.x, s.first.y) + shift, CVector2D(s.second.x, s.second.y) + shift};
}

// The parts of [0, 1] that the intervals leave, each longer than kMinFraction.
std::vector<std::pair<double, double>> Remaining(std::vector<std::pair<double, double>> covered) {
  // Sorting by start lets one pass merge everything that overlaps or touches: (0.4, 0.7) and (0.2,
  // 0.5) become (0.2, 0.7), which leaves (0, 0.2) and (0.7, 1).
  std::sort(covered.begin(), covered.end());
  std::vector<std::pair<double, double>> merged;
  for (const auto& interval : covered) {
    if (!merged.empty() && interval.first <= merged.back().second) {
      merged.back().second = std::max(merged.back().second, interval.second);
    } else {
      merged.push_back(interval);
    }
  }
  for (const auto& interval : merged) {
    if (interval.first < kMinFraction && interval.second > 1.0 - kMinFraction) return {};
  }
  std::vector<std::pair<double, double>> pieces;
  double from = 0.0;
  for (const auto& interval : merged) {
    // Lengths are fractions, so the limit grows with the segment: on one of 4000 a gap of up to 4
    // units is dropped.
    if (interval.first - from > kMinFraction) pieces.emplace_back(from, interval.first);
    from = std::max(from, interval.second);
  }
  // With nothing covered, `from` is still 0 and the whole segment comes back as one piece.
  if (1.0 - from > kMinFraction) pieces.emplace_back(from, 1.0);
  return pieces;
}

// Appends a quadrilateral with its corners ordered so that its normal faces
// the wanted side.
void AddQuad(CPolygon& polygon, int& at, std::array<CVector3D, kQuadCorners> corners, const CVector3D& facing) {
  CQuad3D quad(corners[0], corners[1], corners[2], corners[3]);
  if (quad.normal.Dot(facing) < 0.0) {
    // Exchanging the second and fourth corners reverses the winding and keeps the same outline, so
    // the normal turns to the other side.
    std::swap(corners[1], corners[3]);
    quad = CQuad3D(corners[0], corners[1], corners[2], corners[3]);
  }
  // If the quad's normal has no part along the wanted side, for example because the quad has no
  // area, the wanted direction is stored instead.
  const CVector3F normal(quad.normal.Dot(facing) > 0.0 ? quad.normal : facing);
  // `at` is the running vertex number shared by all calls for one mesh. Every quad takes four, so
  // vertex 8 starts face 2.
  const int face = at / kQuadCorners;
  polygon.m_corners[static_cast<size_t>(face)] = kQuadCorners;
  for (const CVector3D& corner : corners) {
    polygon.m_positions[static_cast<size_t>(at)] = CVector3F(corner);
    polygon.m_normals[static_cast<size_t>(at)] = normal;
    // Vertices are not shared between quads, so each index is its own position and every quad
    // keeps a flat normal.
    polygon.m_indices[static_cast<size_t>(at)] = at;
    ++at;
  }
}

}  // namespace

CMldLine::CMldLine(int mode, int capacity) : m_mode(static_cast<uint8_t>(mode)), m_capacity(capacity) {
  // Clamped because a negative capacity would become a huge size_t. It is only a reservation; the
  // lists can grow past it.
  m_points.reserve(static_cast<size_t>(std::max(capacity, 0)));
  m_breaks.reserve(static_cast<size_t>(std::max(capacity, 0)));
}

// AddPiece leaves the last break byte at 0 and Close alone sets it to 1, so that byte tells closed
// from open.
bool CMldLine::IsClosed() const { return m_points.size() >= 2 && m_breaks.back() != 0; }

// Pieces A-B and B-C give points A, B, C with breaks 1, 1, 0. Pieces A-B and D-E give A, B, D, E
// with breaks 1, 0, 1, 0.
void CMldLine::AddPiece(const CVector3D& a, const CVector3D& b) {
  if (!m_points.empty() && m_points.back().IsEqual(a)) {
    m_breaks.back() = 1;
  } else {
    if (!m_breaks.empty()) m_breaks.back() = 0;
    m_points.push_back(a);
    m_breaks.push_back(1);
  }
  m_points.push_back(b);
  m_breaks.push_back(0);
}

void CMldLine::AddFaceLine(const std::vector<CVector3D>& line, const std::vector<const CLoop3D*>& openings) {
  // The decrement happens inside the test, so k runs from the last index down to 1, and a line of
  // fewer than two points adds nothing.
  for (size_t k = line.size(); k-- > 1;) {
    const CLine3D segment(line[k], line[k - 1]);
    if (segment.Length() < kTolerance) continue;
    std::vector<std::pair<double, double>> covered;
    for (const CLoop3D* opening : openings) {
      const size_t n = opening->points.size();
      for (size_t j = 0; j < n; ++j) {
        // The modulo adds the edge from the last point back to the first.
        const CLine3D edge(opening->points[j], opening->points[(j + 1) % n]);
        double t0 = 0.0;
        double t1 = 0.0;
        // The overlap is in fractions of the segment. On a wall walked from x = 0 to 4000, a
        // door's sill from 1000 to 1900 covers 0.25 to 0.475.
        if (edge.Length() >= kTolerance && segment.Overlap(edge, t0, t1)) covered.emplace_back(t0, t1);
      }
    }
    // The pieces come in rising order along the walk, which lets AddPiece join each to the one
    // before when they meet.
    for (const auto& [from, to] : Remaining(std::move(covered))) AddPiece(segment.GetPoint(from), segment.GetPoint(to));
  }
}

void CMldLine::Close() {
  // The first point stays in the list twice, so a closed room of four corners has five points.
  if (m_points.size() >= 2 && m_points.back().IsEqual(m_points.front())) m_breaks.back() = 1;
}

void CMldLine::Sweep(double thickness, double height) {
  const size_t n = m_points.size();
  m_height = height;
  m_roomBottom.assign(n, CVector3D());
  m_wallTop.assign(n, CVector3D());
  m_roomTop.assign(n, CVector3D());
  const bool closed = IsClosed();
  for (size_t i = 0; i < n; ++i) {
    std::optional<Segment> before;
    std::optional<Segment> after;
    if (i > 0 && m_breaks[i - 1]) before = Segment(m_points[i - 1], m_points[i]);
    // On a closed line the first and last points are the same corner, so each borrows the segment
    // at the other end of the list. Both then get the same mitre and the profile meets without a
    // gap.
    if (i == 0 && closed) before = Segment(m_points[n - 2], m_points[n - 1]);
    if (i + 1 < n && m_breaks[i]) after = Segment(m_points[i], m_points[i + 1]);
    if (i + 1 == n && closed) after = Segment(m_points[0], m_points[1]);
    const CVector3D& p = m_points[i];
    CVector2D room(p.x, p.y);
    if (before && after) {
      // The room-side corner is where the two offset lines cross. At (4000, 0), between walls
      // along y = 0 and x = 4000, a thickness of 25 gives (3975, 25).
      const CLine2D first = Offset(*before, thickness);
      const CLine2D second = Offset(*after, thickness);
      // Where the offset lines are parallel the first one's end serves.
      if (!first.IntersectLine(&second, &room)) room = first.end;
    } else if (before) {
      // At the end of a run there is only one segment, so the profile is cut off square to it.
      room = Offset(*before, thickness).end;
    } else if (after) {
      room = Offset(*after, thickness).start;
    }
    m_roomBottom[i] = CVector3D(room.x, room.y, p.z);
    m_wallTop[i] = CVector3D(p.x, p.y, p.z + height);
    m_roomTop[i] = CVector3D(room.x, room.y, p.z + height);
  }
}

int CMldLine::CountQuads() const {
  const size_t n = m_points.size();
  if (n < 2) return 0;
  int count = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    // Point 0 looks at the last break byte, which is 1 on a closed line, so no end is counted
    // there.
    const uint8_t before = i == 0 ? m_breaks[n - 1] : m_breaks[i - 1];
    if (before == 0) ++count;
    // A present segment gives a front and a top; a missing one gives the end that closes the run
    // at this point. A closed room with one door has five segments and two ends: 5 x 2 + 2 = 12.
    count += m_breaks[i] ? 2 : 1;
  }
  if (m_breaks[n - 1] == 0) ++count;
  return count;
}

CMldLine* CMldLineAry::Add(std::unique_ptr<CMldLine> line) {
  m_lines.push_back(std::move(line));
  // The line lives on the heap, so the returned pointer stays valid when the list grows.
  return m_lines.back().get();
}

std::unique_ptr<CPolygon> CMldLineAry::BuildPolygon() const {
  int quads = 0;
  for (const auto& line : m_lines) {
    // The mesh arrays are sized from this count before they are filled, so the loop below must
    // make exactly the quads that CountQuads counts. A change to one needs the same change in the
    // other.
    if (line->m_roomBottom.size() == line->m_points.size()) quads += line->CountQuads();
  }
  if (quads == 0) return nullptr;
  auto polygon = std::make_unique<CPolygon>();
  polygon->AllocVertex(kQuadCorners * quads, CPolygon::kPositions | CPolygon::kVertexNormals);
  polygon->AllocIndex(kQuadCorners * quads);
  polygon->AllocFace(quads);
  int at = 0;
  for (const auto& held : m_lines) {
    const CMldLine& line = *held;
    const size_t n = line.m_points.size();
    if (n < 2 || line.m_roomBottom.size() != n) continue;
    // The top faces up for a skirting and down, away from the ceiling, for a cornice.
    const CVector3D up(0.0, 0.0, line.m_height < 0.0 ? -1.0 : 1.0);
    // An end is the cross-section of the profile at point i: wall side, room side, and the two
    // moved by the height.
    const auto end = [&](size_t i, const CVector3D& facing) {
      AddQuad(*polygon, at, {line.m_points[i], line.m_roomBottom[i], line.m_roomTop[i], line.m_wallTop[i]}, facing);
    };
    for (size_t i = 0; i + 1 < n; ++i) {
      const uint8_t before = i == 0 ? line.m_breaks[n - 1] : line.m_breaks[i - 1];
      // A run's start faces backwards against its direction, and its end faces forwards.
      if (before == 0) end(i, -DirectionOf({line.m_points[i], line.m_points[i + 1]}));
      if (line.m_breaks[i]) {
        const Segment s(line.m_points[i], line.m_points[i + 1]);
        const CVector2D left = LeftOf(s);
        AddQuad(*polygon, at,
                {line.m_roomBottom[i], line.m_roomBottom[i + 1], line.m_roomTop[i + 1], line.m_roomTop[i]},
                CVector3D(left.x, left.y, 0.0));
        AddQuad(*polygon, at, {line.m_roomTop[i], line.m_roomTop[i + 1], line.m_wallTop[i + 1], line.m_wallTop[i]}, up);
      } else {
        end(i, i > 0 ? DirectionOf({line.m_points[i - 1], line.m_points[i]}) : CVector3D());
      }
    }
    if (line.m_breaks[n - 1] == 0) end(n - 1, DirectionOf({line.m_points[n - 2], line.m_points[n - 1]}));
  }
  return polygon;
}
