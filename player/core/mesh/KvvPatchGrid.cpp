#include "player/core/mesh/KvvPatchGrid.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace kvv {

namespace {

constexpr int32_t kFractionMask = CPatchGrid::kCellSteps - 1;
constexpr int kCorners = 4;
constexpr uint8_t kQuad = 4;

CVector3F Lerp(const CVector3F& a, const CVector3F& b, float t) { return a + (b - a) * t; }

// The points kept at one level, in order of u, then v, with a second order
// of v, then u, so that the points on a line of either kind are one range.
class Level {
 public:
  explicit Level(std::vector<const PatchPoint*> points) : m_points(std::move(points)) {
    m_byV.resize(m_points.size());
    for (size_t i = 0; i < m_byV.size(); ++i) m_byV[i] = static_cast<int32_t>(i);
    std::sort(m_byV.begin(), m_byV.end(), [&](int32_t a, int32_t b) {
      const PatchPoint& p = At(a);
      const PatchPoint& q = At(b);
      return p.v != q.v ? p.v < q.v : p.u < q.u;
    });
  }
  size_t Size() const { return m_points.size(); }
  const PatchPoint& At(int32_t i) const { return *m_points[static_cast<size_t>(i)]; }
  // The point at (u, v), or -1.
  int32_t Find(int32_t u, int32_t v) const {
    const auto at = std::lower_bound(
        m_points.begin(), m_points.end(), std::make_pair(u, v),
        [](const PatchPoint* p, const std::pair<int32_t, int32_t>& key) { return std::make_pair(p->u, p->v) < key; });
    if (at == m_points.end() || (*at)->u != u || (*at)->v != v) return -1;
    return static_cast<int32_t>(at - m_points.begin());
  }
  // The points at u strictly between v0 and v1, in order of v.
  void AlongV(int32_t u, int32_t v0, int32_t v1, std::vector<int32_t>& out) const {
    for (int32_t i = After(u, v0); i < static_cast<int32_t>(Size()); ++i) {
      if (At(i).u != u || At(i).v >= v1) break;
      out.push_back(i);
    }
  }
  // The points at v strictly between u0 and u1, in order of u.
  void AlongU(int32_t v, int32_t u0, int32_t u1, std::vector<int32_t>& out) const {
    auto at = std::upper_bound(
        m_byV.begin(), m_byV.end(), std::make_pair(v, u0),
        [&](const std::pair<int32_t, int32_t>& key, int32_t i) { return key < std::make_pair(At(i).v, At(i).u); });
    for (; at != m_byV.end() && At(*at).v == v && At(*at).u < u1; ++at) out.push_back(*at);
  }

 private:
  // The first point past (u, v) in order of u, then v.
  int32_t After(int32_t u, int32_t v) const {
    const auto at = std::upper_bound(
        m_points.begin(), m_points.end(), std::make_pair(u, v),
        [](const std::pair<int32_t, int32_t>& key, const PatchPoint* p) { return key < std::make_pair(p->u, p->v); });
    return static_cast<int32_t>(at - m_points.begin());
  }
  std::vector<const PatchPoint*> m_points;
  std::vector<int32_t> m_byV;
};

bool Collinear(const PatchPoint& a, const PatchPoint& b, const PatchPoint& c) {
  const int64_t cross = static_cast<int64_t>(b.u - a.u) * (c.v - a.v) - static_cast<int64_t>(b.v - a.v) * (c.u - a.u);
  return cross == 0;
}

// The faces of one cell from its outline: its corners (0, 0), (0, s), (s, s),
// (s, 0) from its first, each followed by the points on the side to the next.
// A cell without side points is one quad. Otherwise triangles: first the
// corners between two side points are cut off, as the calculation cuts its
// cells; the rest is a fan from a point that gives no flat triangle, and,
// while no point does (several points on more than one side), a point that
// is no flat corner is cut off at a time. Each cut and the fan turn as the
// outline does, and together they cover the cell once.
void AddFaces(const Level& level, std::vector<int32_t> outline, std::vector<bool> corner,
              const std::vector<int32_t>& vertex, CMeshElm& mesh) {
  const auto add = [&](std::initializer_list<int32_t> points) {
    mesh.faceSizes.push_back(static_cast<uint8_t>(points.size()));
    for (int32_t p : points) mesh.indices.push_back(vertex[static_cast<size_t>(p)]);
  };
  const auto flat = [&](int32_t a, int32_t b, int32_t c) { return Collinear(level.At(a), level.At(b), level.At(c)); };
  if (outline.size() == kCorners && std::all_of(corner.begin(), corner.end(), [](bool c) { return c; })) {
    add({outline[0], outline[1], outline[2], outline[3]});
    return;
  }
  const auto cut = [&](size_t k) {
    const size_t n = outline.size();
    add({outline[(k + n - 1) % n], outline[k], outline[(k + 1) % n]});
    outline.erase(outline.begin() + static_cast<std::ptrdiff_t>(k));
    corner.erase(corner.begin() + static_cast<std::ptrdiff_t>(k));
  };
  for (size_t k = 0; k < outline.size() && outline.size() > 3;) {
    const size_t n = outline.size();
    const size_t before = (k + n - 1) % n;
    const size_t after = (k + 1) % n;
    if (corner[k] && !corner[before] && !corner[after] && !flat(outline[before], outline[k], outline[after])) {
      cut(k);
    } else {
      ++k;
    }
  }
  for (;;) {
    const size_t n = outline.size();
    if (n < 3) return;
    for (size_t start = 0; start < n; ++start) {
      const auto at = [&](size_t i) { return outline[(start + i) % n]; };
      bool clean = true;
      for (size_t i = 1; i + 1 < n && clean; ++i) clean = !flat(at(0), at(i), at(i + 1));
      if (!clean) continue;
      for (size_t i = 1; i + 1 < n; ++i) add({at(0), at(i), at(i + 1)});
      return;
    }
    size_t k = 0;
    while (k < n && flat(outline[(k + n - 1) % n], outline[k], outline[(k + 1) % n])) ++k;
    if (k == n) return;  // no area left
    cut(k);
  }
}

// The faces of the square of side s at (u0, v0) of a base cell: four
// squares of half its side when its centre is a point and the level keeps
// points that fine, else one cell. The cells so found never overlap and,
// with their corners among the points, leave nothing of the base cell open.
void AddSquare(const Level& level, int32_t u0, int32_t v0, int32_t s, int32_t finest,
               const std::vector<int32_t>& vertex, CMeshElm& mesh) {
  const int32_t half = s / 2;
  if (s > finest && level.Find(u0 + half, v0 + half) >= 0) {
    for (const int32_t du : {0, half})
      for (const int32_t dv : {0, half}) AddSquare(level, u0 + du, v0 + dv, half, finest, vertex, mesh);
    return;
  }
  // The corners in turn, each followed by the points on its side to the next.
  std::vector<int32_t> outline;
  std::vector<bool> corner;
  const auto add = [&](int32_t u, int32_t v) {
    const int32_t at = level.Find(u, v);
    if (at < 0) return;
    outline.push_back(at);
    corner.push_back(true);
  };
  std::vector<int32_t> side;
  const auto addSide = [&](bool backwards) {
    if (backwards) std::reverse(side.begin(), side.end());
    outline.insert(outline.end(), side.begin(), side.end());
    corner.resize(outline.size(), false);
    side.clear();
  };
  add(u0, v0);
  level.AlongV(u0, v0, v0 + s, side);
  addSide(false);
  add(u0, v0 + s);
  level.AlongU(v0 + s, u0, u0 + s, side);
  addSide(false);
  add(u0 + s, v0 + s);
  level.AlongV(u0 + s, v0, v0 + s, side);
  addSide(true);
  add(u0 + s, v0);
  level.AlongU(v0, u0, u0 + s, side);
  addSide(true);
  AddFaces(level, std::move(outline), std::move(corner), vertex, mesh);
}

}  // namespace

CPatchGrid::CPatchGrid(int rows, int columns, std::vector<PatchPoint> points)
    : m_rows(rows), m_columns(columns), m_points(std::move(points)) {
  // In order of u, then v, also for patches whose keys would pass bit 31.
  std::stable_sort(m_points.begin(), m_points.end(),
                   [](const PatchPoint& a, const PatchPoint& b) { return a.u != b.u ? a.u < b.u : a.v < b.v; });
  // A point given twice is one vertex.
  m_points.erase(std::unique(m_points.begin(), m_points.end(),
                             [](const PatchPoint& a, const PatchPoint& b) { return a.u == b.u && a.v == b.v; }),
                 m_points.end());
}

int CPatchGrid::Depth() const {
  int32_t used = 0;
  for (const PatchPoint& p : m_points) used |= p.v & kFractionMask;
  if (used == 0) return 0;
  int lowest = 0;
  while ((used & (1 << lowest)) == 0) ++lowest;
  return kMaxDepth - lowest;
}

void CPatchGrid::Build(int level, const std::array<CVector3F, 4>& corners, CMeshElm& mesh) const {
  const int32_t skip = (kCellSteps >> level) - 1;
  std::vector<const PatchPoint*> points;
  for (const PatchPoint& p : m_points)
    if (((p.u & kFractionMask) & skip) == 0 && ((p.v & kFractionMask) & skip) == 0) points.push_back(&p);
  const Level kept(std::move(points));
  const size_t n = kept.Size();
  const float rows = static_cast<float>(m_rows * kCellSteps);
  const float columns = static_cast<float>(m_columns * kCellSteps);
  std::vector<int32_t> vertex(n);
  for (size_t i = 0; i < n; ++i) {
    const PatchPoint& p = kept.At(static_cast<int32_t>(i));
    const float s = rows > 0 ? static_cast<float>(p.u) / rows : 0.0f;
    const float t = columns > 0 ? static_cast<float>(p.v) / columns : 0.0f;
    vertex[i] = static_cast<int32_t>(mesh.positions.size());
    mesh.positions.push_back(Lerp(Lerp(corners[0], corners[1], t), Lerp(corners[2], corners[3], t), s));
    mesh.rawColors.push_back(p.color);
  }
  // Each base cell is a quadtree: a square whose centre is a point is cut in four.
  for (int i = 0; i < m_rows; ++i)
    for (int j = 0; j < m_columns; ++j)
      AddSquare(kept, i * kCellSteps, j * kCellSteps, kCellSteps, kCellSteps >> level, vertex, mesh);
}

bool AddPatchSides(const KvvPanelEdges& table, const std::vector<std::array<int16_t, 2>>& edges,
                   const std::array<int16_t, 4>& sides, uint8_t directions, int rows, int columns, int16_t key,
                   std::vector<PatchPoint>& points, std::array<CVector3F, 4>& corners) {
  const int32_t uEnd = rows * CPatchGrid::kCellSteps;
  const int32_t vEnd = columns * CPatchGrid::kCellSteps;
  // Side k: its list, its start and end corners, and whether it runs forward.
  struct Side {
    const KvvPanelEdges::Points* list;
    const KvvPanelEdges::Corner* start;
    const KvvPanelEdges::Corner* end;
    bool forward;
  };
  std::array<Side, kCorners> side{};
  for (size_t k = 0; k < kCorners; ++k) {
    const int16_t edge = sides[k];
    const auto list = table.lists.find({edge, key});
    if (list == table.lists.end()) return false;
    const auto& ends = edges[static_cast<size_t>(edge)];
    const auto start = table.corners.find({ends[0], key});
    const auto end = table.corners.find({ends[1], key});
    if (start == table.corners.end() || end == table.corners.end()) return false;
    side[k] = {&list->second, &start->second, &end->second, (directions & (1u << k)) != 0};
  }
  const auto corner = [&](const Side& s, bool first, int32_t u, int32_t v, size_t at) {
    const KvvPanelEdges::Corner& c = *((s.forward == first) ? s.start : s.end);
    corners[at] = c.position;
    points.push_back({u, v, c.color});
  };
  // Corners (0, 0), (0, S), (R, 0), (R, S) from sides 0 and 1.
  corner(side[0], true, 0, 0, 0);
  corner(side[0], false, 0, vEnd, 1);
  corner(side[1], true, uEnd, 0, 2);
  corner(side[1], false, uEnd, vEnd, 3);
  // Sides 0 and 1 run along v at u 0 and R; sides 2 and 3 along u at v 0 and S.
  for (size_t k = 0; k < kCorners; ++k) {
    const Side& s = side[k];
    const bool alongV = k < 2;
    const int32_t length = alongV ? vEnd : uEnd;
    const int32_t fixed = (k % 2 == 0) ? 0 : (alongV ? uEnd : vEnd);
    for (size_t i = 0; i < s.list->sums.size(); ++i) {
      const int32_t along = s.forward ? s.list->sums[i] : length - s.list->sums[i];
      points.push_back(alongV ? PatchPoint{fixed, along, s.list->colors[i]}
                              : PatchPoint{along, fixed, s.list->colors[i]});
    }
  }
  return true;
}

void TurnQuadsToSmootherDiagonal(CMeshElm& mesh) {
  size_t first = 0;
  for (const uint8_t size : mesh.faceSizes) {
    if (size == kQuad) {
      int32_t* face = mesh.indices.data() + first;
      int sum[kQuad];
      for (size_t k = 0; k < kQuad; ++k) {
        const Rgb& c = mesh.shadedColors[static_cast<size_t>(face[k])];
        sum[k] = c[0] + c[1] + c[2];
      }
      if (std::abs(sum[2] - sum[0]) >= std::abs(sum[3] - sum[1])) std::rotate(face, face + 1, face + kQuad);
    }
    first += size;
  }
}

}  // namespace kvv
