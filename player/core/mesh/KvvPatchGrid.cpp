#include "player/core/mesh/KvvPatchGrid.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace kvv {

namespace {

constexpr int32_t kFractionMask = CPatchGrid::kCellSteps - 1;
constexpr int32_t kNone = -1;
constexpr int kCorners = 4;
constexpr int kMaxSidePoints = 2;
constexpr uint8_t kQuad = 4;

CVector3F Lerp(const CVector3F& a, const CVector3F& b, float t) { return a + (b - a) * t; }

// The points kept at one level and their neighbours along v and along u.
struct Level {
  std::vector<const PatchPoint*> points;
  std::vector<int32_t> nextV;
  std::vector<int32_t> nextU;
  int32_t U(int32_t i) const { return i < 0 ? kNone : nextU[static_cast<size_t>(i)]; }
  int32_t V(int32_t i) const { return i < 0 ? kNone : nextV[static_cast<size_t>(i)]; }
  const PatchPoint& At(int32_t i) const { return *points[static_cast<size_t>(i)]; }
};

// A cell: corners P, along v, closing, along u; a point on each side between
// corners k and k + 1, or kNone.
struct Cell {
  std::array<int32_t, kCorners> corner{kNone, kNone, kNone, kNone};
  std::array<int32_t, kCorners> side{kNone, kNone, kNone, kNone};
};

// A cell twice as long along one direction as across it closes at `close`.
// Along u (v alike with the roles exchanged): when the point `near` after P
// stops short of the closing corner's u, it is a side point, the corner lies
// one point further, and the far side has a side point unless the next point
// from that corner reaches the closing corner; else `other` is the far side's point.
bool HalfCell(const Level& level, bool alongU, int32_t near, int32_t close, int32_t other, Cell& cell) {
  const auto step = [&](int32_t i, bool u) { return u ? level.U(i) : level.V(i); };
  const auto at = [&](int32_t i, bool u) { return u ? level.At(i).u : level.At(i).v; };
  const size_t nearSide = alongU ? 3 : 0;
  const size_t farSide = alongU ? 2 : 1;
  if (close < 0) return false;
  cell.corner[2] = close;
  if (at(near, alongU) == at(close, alongU)) {
    if (other < 0) return false;
    cell.side[farSide] = other;
    return true;
  }
  cell.side[nearSide] = near;
  const int32_t corner = step(near, alongU);
  const int32_t far = step(corner, !alongU);
  if (far < 0) return false;
  cell.corner[alongU ? 3 : 1] = corner;
  if (at(far, !alongU) != at(close, !alongU)) cell.side[farSide] = far;
  return true;
}

// The rules of a cell from P: its corners and the points on its sides.
bool FindCell(const Level& level, int32_t p, Cell& cell) {
  const auto u = [&](int32_t i) { return level.At(i).u; };
  const auto v = [&](int32_t i) { return level.At(i).v; };
  int32_t b = level.V(p);
  int32_t e = level.U(p);
  if (b < 0 || e < 0) return false;
  const int32_t du = u(e) - u(p);
  const int32_t dv = v(b) - v(p);
  if (du > 2 * dv || dv > 2 * du) return false;
  int32_t a = level.V(e);
  int32_t d = level.U(b);
  cell.corner = {p, b, kNone, e};
  if (a >= 0 && a == d) {
    cell.corner[2] = a;
  } else if (dv == 2 * du) {
    if (!HalfCell(level, true, e, d, a, cell)) return false;
  } else if (du == 2 * dv) {
    if (!HalfCell(level, false, b, a, d, cell)) return false;
  } else if (a >= 0 && d >= 0 && v(a) == v(d)) {
    cell.side[1] = d;
    cell.corner[2] = a;
  } else if (a >= 0 && d >= 0 && u(d) == u(a)) {
    cell.side[2] = a;
    cell.corner[2] = d;
  } else {
    const int32_t firstE = e;
    if (a < 0 || v(a) > v(b) + dv) {
      cell.side[3] = e;
      e = level.U(e);
      if (e < 0) return false;
      a = level.V(e);
      cell.corner[3] = e;
    }
    if (d < 0 || u(d) > u(firstE) + du) {
      cell.side[0] = b;
      b = level.V(b);
      if (b < 0) return false;
      d = level.U(b);
      cell.corner[1] = b;
    }
    if (a < 0 || d < 0) return false;
    if (v(a) < v(b)) {
      cell.side[2] = a;
      a = level.V(a);
      if (a < 0) return false;
    }
    if (u(d) < u(e)) {
      cell.side[1] = d;
      if (level.U(d) < 0) return false;
    }
    cell.corner[2] = a;
  }
  // A cell is a rectangle with its side points on its sides.
  const auto& c = cell.corner;
  for (int32_t k : c)
    if (k < 0) return false;
  if (u(c[1]) != u(c[0]) || v(c[3]) != v(c[0]) || u(c[2]) != u(c[3]) || v(c[2]) != v(c[1])) return false;
  for (int k = 0; k < kCorners; ++k) {
    const int32_t s = cell.side[static_cast<size_t>(k)];
    if (s < 0) continue;
    const PatchPoint& from = level.At(c[static_cast<size_t>(k)]);
    const PatchPoint& to = level.At(c[static_cast<size_t>((k + 1) % kCorners)]);
    const PatchPoint& at = level.At(s);
    const bool onSide = from.u == to.u
                            ? at.u == from.u && at.v > std::min(from.v, to.v) && at.v < std::max(from.v, to.v)
                            : at.v == from.v && at.u > std::min(from.u, to.u) && at.u < std::max(from.u, to.u);
    if (!onSide) return false;
  }
  return true;
}

bool Collinear(const PatchPoint& a, const PatchPoint& b, const PatchPoint& c) {
  const int64_t cross = static_cast<int64_t>(b.u - a.u) * (c.v - a.v) - static_cast<int64_t>(b.v - a.v) * (c.u - a.u);
  return cross == 0;
}

// One quad for a plain cell; a fan of triangles round the outline for side
// points on one or two sides, from a point that gives no flat triangle.
void AddFaces(const Level& level, const Cell& cell, const std::vector<int32_t>& vertex, CMeshElm& mesh) {
  std::vector<int32_t> outline;
  for (size_t k = 0; k < kCorners; ++k) {
    outline.push_back(cell.corner[k]);
    if (cell.side[k] >= 0) outline.push_back(cell.side[k]);
  }
  const size_t sidePoints = outline.size() - kCorners;
  const auto add = [&](std::initializer_list<int32_t> points) {
    mesh.faceSizes.push_back(static_cast<uint8_t>(points.size()));
    for (int32_t p : points) mesh.indices.push_back(vertex[static_cast<size_t>(p)]);
  };
  if (sidePoints == 0) {
    add({outline[0], outline[1], outline[2], outline[3]});
    return;
  }
  if (sidePoints > kMaxSidePoints) return;
  const size_t n = outline.size();
  for (size_t start = 0; start < n; ++start) {
    const auto at = [&](size_t i) { return outline[(start + i) % n]; };
    bool flat = false;
    for (size_t i = 1; i + 1 < n && !flat; ++i) flat = Collinear(level.At(at(0)), level.At(at(i)), level.At(at(i + 1)));
    if (flat) continue;
    for (size_t i = 1; i + 1 < n; ++i) add({at(0), at(i), at(i + 1)});
    return;
  }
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
  Level kept;
  for (const PatchPoint& p : m_points)
    if (((p.u & kFractionMask) & skip) == 0 && ((p.v & kFractionMask) & skip) == 0) kept.points.push_back(&p);
  const size_t n = kept.points.size();
  kept.nextV.assign(n, kNone);
  kept.nextU.assign(n, kNone);
  std::map<int32_t, int32_t> lastOfV;
  for (size_t i = 0; i < n; ++i) {
    const PatchPoint& p = *kept.points[i];
    if (i + 1 < n && kept.points[i + 1]->u == p.u) kept.nextV[i] = static_cast<int32_t>(i + 1);
    const auto [found, fresh] = lastOfV.try_emplace(p.v, static_cast<int32_t>(i));
    if (!fresh) {
      kept.nextU[static_cast<size_t>(found->second)] = static_cast<int32_t>(i);
      found->second = static_cast<int32_t>(i);
    }
  }
  const float rows = static_cast<float>(m_rows * kCellSteps);
  const float columns = static_cast<float>(m_columns * kCellSteps);
  std::vector<int32_t> vertex(n);
  for (size_t i = 0; i < n; ++i) {
    const PatchPoint& p = *kept.points[i];
    const float s = rows > 0 ? static_cast<float>(p.u) / rows : 0.0f;
    const float t = columns > 0 ? static_cast<float>(p.v) / columns : 0.0f;
    vertex[i] = static_cast<int32_t>(mesh.positions.size());
    mesh.positions.push_back(Lerp(Lerp(corners[0], corners[1], t), Lerp(corners[2], corners[3], t), s));
    mesh.rawColors.push_back(p.color);
  }
  for (size_t i = 0; i < n; ++i) {
    Cell cell;
    if (FindCell(kept, static_cast<int32_t>(i), cell)) AddFaces(kept, cell, vertex, mesh);
  }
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
