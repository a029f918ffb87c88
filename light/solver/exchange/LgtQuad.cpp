#include "light/solver/exchange/LgtQuad.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "light/mesh/LgtMsh.h"
#include "light/mesh/PgnAttrFactors.h"

namespace {

// The shift that folds a place's hash back into itself between its coordinates.
constexpr int kMixShift = 29;
constexpr int kFoldShift = 32;
// Base cells along a patch side at most: as many as its stored form can name.
constexpr int32_t kMaxGridSide = 255;
// Base cells of a mesh's patches on average at most; more (a damaged file's
// patches far larger than the spacing) thin every grid alike, so that
// neighbours still match.
constexpr double kMaxCellsPerPatch = 256.0;
// Positions are matched on a grid of this many steps per millimetre.
constexpr double kKeySteps = 16.0;
// Coplanar patches: normals within this per component, corner within this of the plane.
constexpr double kSameNormal = 0.025;
constexpr double kOnPlane = 0.001;
// Patches whose vertex normals differ more than this are curved.
constexpr double kFlatNormal = 0.001;
// Border vertices receive this share of the patch's mean side vectors inward.
constexpr double kOffsetShare = 0.005;
// A cell whose corners are all darker than this keeps whole in light mode.
constexpr float kNoLight = 0.001f;
constexpr float kLeastThreshold = 0.01f;
constexpr double kHalf = 0.5;
constexpr double kQuarter = 0.25;
constexpr size_t kSides = 4;
// Watch bits of a leaf: the quarter points of side k in bit k, its midpoints in this one.
constexpr uint8_t kMidsWatched = 0x10;
// The patch's edge slots by the side of its parameter square: v = 0, u = 1, v = 1, u = 0.
constexpr std::array<size_t, kSides> kSlotOfSide{0, 3, 1, 2};
// A receiving point's sides: the offsets of the sides named are summed (a base grid's point).
constexpr uint8_t kSummedSides = 0x10;
constexpr uint8_t kSideBits = 0x0F;

CVector3D ToD(const CVector3F& v) { return {v.x, v.y, v.z}; }

CVector3D Bilinear(const std::array<CVector3D, 4>& c, double u, double v) {
  return c[0] * ((1.0 - u) * (1.0 - v)) + c[1] * (u * (1.0 - v)) + c[2] * (u * v) + c[3] * ((1.0 - u) * v);
}

bool Before(const CVector3D& a, const CVector3D& b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.z < b.z;
}

// The point i / n of the way from a to b, the same whichever way the edge is walked.
CVector3D EdgePoint(const CVector3D& a, const CVector3D& b, int32_t i, int32_t n) {
  if (Before(a, b)) return a + (b - a) * (static_cast<double>(i) / n);
  return b + (a - b) * (static_cast<double>(n - i) / n);
}

CVector3D Mid(const CVector3D& a, const CVector3D& b) { return (a + b) * kHalf; }

int32_t Root(std::vector<int32_t>& parent, int32_t i) {
  while (parent[static_cast<size_t>(i)] != i)
    i = parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
  return i;
}

}  // namespace

uint64_t CLgtQuad::HashOf(const Key& k) {
  // Coordinates on the position grid, mixed so that neighbouring places spread.
  constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
  uint64_t h = static_cast<uint64_t>(k.plane);
  for (const int64_t v : {k.x, k.y, k.z}) h = (h ^ static_cast<uint64_t>(v)) * kMix + (h >> kMixShift);
  // The low bits pick the slot: the high ones are folded into them.
  h ^= h >> kFoldShift;
  return h * kMix;
}

int32_t CLgtQuad::Lookup(const Key& key) const {
  return m_index.Find(HashOf(key), [&](int32_t vertex) {
    const auto v = static_cast<size_t>(vertex);
    return KeyAt(patchKey[static_cast<size_t>(vertPatch[v])], place[v]) == key;
  });
}

CLgtQuad::Key CLgtQuad::KeyAt(int32_t plane, const CVector3D& p) {
  return {plane, std::llround(p.x * kKeySteps), std::llround(p.y * kKeySteps), std::llround(p.z * kKeySteps)};
}

int32_t CLgtQuad::Find(int32_t plane, const CVector3D& at) const { return Lookup(KeyAt(plane, at)); }

int32_t CLgtQuad::FindNear(int32_t plane, const CVector3D& at) const {
  const Key key = KeyAt(plane, at);
  for (int64_t dx = -1; dx <= 1; ++dx) {
    for (int64_t dy = -1; dy <= 1; ++dy) {
      for (int64_t dz = -1; dz <= 1; ++dz) {
        const int32_t found = Lookup({plane, key.x + dx, key.y + dy, key.z + dz});
        if (found >= 0) return found;
      }
    }
  }
  return -1;
}

size_t CLgtQuad::FlagBytes(uint8_t depth) {
  size_t bytes = 0;
  for (size_t level = 0, cells = 1; level + 2 <= depth; ++level, cells *= kSides) bytes += cells;
  return bytes;
}

std::vector<uint8_t> CLgtQuad::SplitFlags(int32_t base, uint8_t& depth) const {
  depth = 0;
  for (std::vector<int32_t> stack{base}; !stack.empty();) {
    const CQuadCell& cell = cells[static_cast<size_t>(stack.back())];
    stack.pop_back();
    depth = std::max(depth, static_cast<uint8_t>(cell.depth - cells[static_cast<size_t>(base)].depth));
    for (size_t k = 0; cell.child >= 0 && k < kSides; ++k) stack.push_back(cell.child + static_cast<int32_t>(k));
  }
  // Level by level, every place of a full tree, unsplit or missing cells included.
  std::vector<uint8_t> flags;
  std::vector<int32_t> level{base};
  for (uint8_t d = 0; d + 2 <= depth; ++d) {
    std::vector<int32_t> next;
    for (const int32_t c : level) {
      const int32_t child = c >= 0 ? cells[static_cast<size_t>(c)].child : -1;
      uint8_t bits = 0;
      for (size_t k = 0; k < kSides; ++k) {
        const int32_t at = child >= 0 ? child + static_cast<int32_t>(k) : -1;
        if (at >= 0 && cells[static_cast<size_t>(at)].child >= 0) bits |= static_cast<uint8_t>(1u << k);
        next.push_back(at);
      }
      flags.push_back(bits);
    }
    level = std::move(next);
  }
  return flags;
}

bool CLgtQuad::SplitByFlags(int32_t base, uint8_t depth, const std::vector<uint8_t>& flags) {
  MakePoints();
  // Splits read from a file need not be balanced: the next balancing looks at every leaf.
  m_watching = false;
  m_watch.clear();
  m_told.clear();
  if (depth > kMaxDepth || flags.size() != FlagBytes(depth)) return false;
  if (depth == 0) return true;
  if (cells[static_cast<size_t>(base)].child < 0) Split(base);
  std::vector<int32_t> level{base};
  size_t at = 0;
  for (uint8_t d = 0; d + 2 <= depth; ++d) {
    std::vector<int32_t> next;
    for (const int32_t c : level) {
      const int32_t child = c >= 0 ? cells[static_cast<size_t>(c)].child : -1;
      const uint8_t bits = flags[at++];
      for (size_t k = 0; k < kSides; ++k) {
        const int32_t cell = child >= 0 ? child + static_cast<int32_t>(k) : -1;
        if ((bits & (1u << k)) != 0) {
          if (cell < 0) return false;
          if (cells[static_cast<size_t>(cell)].child < 0) Split(cell);
        }
        next.push_back(cell);
      }
    }
    level = std::move(next);
  }
  return true;
}

CVector3D CLgtQuad::NormalAt(int32_t patch, double u, double v) const {
  const CVector3D n = Bilinear(m_normals[static_cast<size_t>(patch)], u, v);
  const double length = std::sqrt(n.Dot(n));
  return length > 0.0 ? n / length : n;
}

int32_t CLgtQuad::Vertex(int32_t patch, const CVector3D& at, uint8_t sides, double u, double v,
                         const std::vector<int32_t>& parents) {
  const Key key = KeyAt(patchKey[static_cast<size_t>(patch)], at);
  const int32_t found = Lookup(key);
  if (found >= 0) return found;
  return AddVertex(key, patch, at, sides, u, v, parents);
}

CVector3D CLgtQuad::OffsetOf(int32_t patch, const CVector3D& at, uint8_t sides) const {
  if ((sides & kSummedSides) != 0 && std::popcount(static_cast<unsigned>(sides & kSideBits)) == 2) {
    const auto corner = m_cornerOffset.find(KeyAt(patchKey[static_cast<size_t>(patch)], at));
    if (corner != m_cornerOffset.end()) return corner->second;
  }
  const std::array<CVector3D, kSides>& inward = m_edgeOffset[static_cast<size_t>(patch)];
  CVector3D offset;
  for (size_t k = 0; k < kSides; ++k) {
    if ((sides & (1u << k)) == 0) continue;
    // A split's point lies on one side and takes its offset as it is.
    if ((sides & kSummedSides) == 0) return inward[k];
    offset = offset + inward[k];
  }
  return offset;
}

CRecvPoint CLgtQuad::PointAt(int32_t patch, const CVector3D& at, uint8_t sides, double u, double v) const {
  CRecvPoint point;
  point.pos = at + OffsetOf(patch, at, sides);
  point.normal = NormalAt(patch, u, v);
  return point;
}

void CLgtQuad::MakePoints() {
  if (!m_pointsPending) return;
  // Until now no vertex received: each point is unlit, as its parents were.
  verts.points.reserve(place.size());
  const size_t first = verts.points.size();
  for (size_t i = 0; i < m_pending.size(); ++i) {
    const PendingPoint& pending = m_pending[i];
    const int32_t patch = vertPatch[first + i];
    const std::array<int32_t, 2>& grid = baseGrid[static_cast<size_t>(patch)];
    verts.points.push_back(PointAt(patch, place[first + i], pending.sides, static_cast<double>(pending.k) / grid[0],
                                   static_cast<double>(pending.j) / grid[1]));
  }
  m_pending = std::vector<PendingPoint>();
  m_pointsPending = false;
}

void CLgtQuad::MakeOutput() {
  if (!m_outputPending) return;
  // Before the first split every leaf is a base cell.
  if (cells.size() == m_baseCellCount) {
    BuildBaseOutput();
  } else {
    BuildOutput();
  }
  m_outputPending = false;
}

int32_t CLgtQuad::AddGridVertex(const Key& key, int32_t patch, const CVector3D& at, uint8_t sides, int32_t k,
                                int32_t j) {
  const std::array<int32_t, 2>& grid = baseGrid[static_cast<size_t>(patch)];
  if (!m_pointsPending)
    return AddVertex(key, patch, at, sides, static_cast<double>(k) / grid[0], static_cast<double>(j) / grid[1], {});
  const auto index = static_cast<int32_t>(place.size());
  m_index.Add(HashOf(key), index);
  place.push_back(at);
  vertPatch.push_back(patch);
  lit.push_back(0);
  m_pending.push_back({static_cast<uint8_t>(k), static_cast<uint8_t>(j), sides});
  return index;
}

int32_t CLgtQuad::AddVertex(const Key& key, int32_t patch, const CVector3D& at, uint8_t sides, double u, double v,
                            const std::vector<int32_t>& parents) {
  // Only a base grid's points wait for their receiving points.
  MakePoints();
  const auto index = static_cast<int32_t>(place.size());
  m_index.Add(HashOf(key), index);
  // The leaves watching this place may no longer be balanced.
  if (m_watching) {
    const auto [first, last] = m_watch.equal_range(HashOf(key));
    for (auto it = first; it != last; ++it) m_told.push_back(it->second);
  }
  place.push_back(at);
  vertPatch.push_back(patch);
  lit.push_back(0);
  CRecvPoint point = PointAt(patch, at, sides, u, v);
  // A new vertex starts from its parents' light before the shot (their light
  // now outside a shot), then receives the shot.
  const auto share = static_cast<float>(parents.size());
  for (const int32_t p : parents) {
    const auto i = static_cast<size_t>(p);
    const std::array<float, 3>& light = shooting != 0 ? m_before.light[i] : verts.points[i].light;
    const std::array<float, 3>& reflected = shooting != 0 ? m_before.reflected[i] : verts.points[i].reflected;
    for (size_t c = 0; c < 3; ++c) {
      point.light[c] += light[c] / share;
      point.reflected[c] += reflected[c] / share;
    }
    // The union of the parents' groups, in their order, each weight averaged.
    if (shooting != 0) {
      for (uint32_t g = m_before.groupStart[i]; g < m_before.groupStart[i + 1]; ++g)
        point.groups.Add(m_before.ids[g], m_before.weights[g], m_before.tints[g]);
    } else {
      const CGroupList& groups = verts.points[i].groups;
      for (size_t g = 0; g < groups.ids.size(); ++g)
        point.groups.Add(groups.ids[g], groups.weights[g], groups.TintAt(g));
    }
  }
  for (float& w : point.groups.weights) w *= 1.0f / share;
  verts.points.push_back(point);
  if (shooting != 0) m_before.Append(point);
  return index;
}

void CLgtQuad::Build(const CLgtMsh& mesh, const std::vector<CElmClc>& pats, double spacing, bool makePoints) {
  *this = CLgtQuad();
  m_pointsPending = !makePoints;
  m_outputPending = !makePoints;
  const size_t count = mesh.patches.size();
  patchKey.assign(count, -1);
  baseCells.assign(count, {});
  baseGrid.assign(count, {});
  output.assign(count, {});
  m_corners.resize(count);
  m_normals.resize(count);
  m_edgeOffset.assign(count, {});
  m_cornerVertex.assign(count, {-1, -1, -1, -1});
  // A face the designer set finer or coarser gets a finer or coarser grid and splits.
  m_leafCount.assign(count, 0);
  m_meshFactor.resize(count);
  for (size_t i = 0; i < count; ++i) m_meshFactor[i] = lgt::GetMeshFactor(mesh.patches[i].attr);
  // Plane keys: coplanar flat patches share one, a curved patch has its own.
  std::vector<CVector3D> keyNormal;
  std::vector<CVector3D> keyPoint;
  for (size_t i = 0; i < count; ++i) {
    const CLgtPat& patch = mesh.patches[i];
    const std::array<size_t, kSides> vtxOfCorner{0, 1, 3, 2};
    for (size_t k = 0; k < kSides; ++k) {
      m_corners[i][k] = ToD(patch.vtx[vtxOfCorner[k]].pos);
      m_normals[i][k] = ToD(patch.vtx[vtxOfCorner[k]].normal);
    }
    if (i < pats.size() && pats[i].luminous != 0) continue;
    bool flat = true;
    CVector3D n;
    for (const CVector3D& c : m_normals[i]) {
      const CVector3D d = c - m_normals[i][0];
      flat = flat && std::abs(d.x) <= kFlatNormal && std::abs(d.y) <= kFlatNormal && std::abs(d.z) <= kFlatNormal;
      n = n + c;
    }
    const double length = std::sqrt(n.Dot(n));
    if (length > 0.0) n = n / length;
    int32_t key = -1;
    for (size_t k = 0; flat && k < keyNormal.size(); ++k) {
      const CVector3D d = n - keyNormal[k];
      if (std::abs(d.x) < kSameNormal && std::abs(d.y) < kSameNormal && std::abs(d.z) < kSameNormal &&
          std::abs((m_corners[i][0] - keyPoint[k]).Dot(keyNormal[k])) < kOnPlane) {
        key = static_cast<int32_t>(k);
        break;
      }
    }
    if (key < 0) {
      key = static_cast<int32_t>(keyNormal.size());
      // A curved patch's key never matches another patch.
      keyNormal.push_back(flat ? n : CVector3D());
      keyPoint.push_back(m_corners[i][0]);
    }
    patchKey[i] = key;
  }
  // Division counts: the edges of a strip of patches, stepping to each
  // patch's opposite edge, share the largest count, so neighbours match.
  std::vector<int32_t> parent(mesh.edges.size());
  for (size_t e = 0; e < parent.size(); ++e) parent[e] = static_cast<int32_t>(e);
  std::vector<int32_t> stripCount(mesh.edges.size(), 1);
  const auto edgeCount = [&](size_t i, size_t slot) {
    const std::array<std::array<size_t, 2>, kSides> ends{{{0, 1}, {3, 2}, {0, 3}, {1, 2}}};
    const CVector3D d = m_corners[i][ends[slot][1]] - m_corners[i][ends[slot][0]];
    const double cells = std::sqrt(d.Dot(d)) / (m_meshFactor[i] * spacing);
    // A side of no finite length (a damaged file's) gets the most cells a stored grid holds.
    if (!(cells < kMaxGridSide)) return kMaxGridSide;
    return std::max<int32_t>(1, static_cast<int32_t>(std::lround(cells)));
  };
  const auto edgeOf = [&](size_t i, size_t slot) {
    const int32_t e = mesh.patches[i].edge[slot];
    return e >= 0 && static_cast<size_t>(e) < parent.size() ? e : CLgtElement::kNone;
  };
  for (size_t i = 0; i < count; ++i) {
    for (size_t slot = 0; slot < kSides; slot += 2) {
      const int32_t a = edgeOf(i, slot);
      const int32_t b = edgeOf(i, slot + 1);
      if (a >= 0 && b >= 0) parent[static_cast<size_t>(Root(parent, a))] = Root(parent, b);
    }
  }
  for (size_t i = 0; i < count; ++i) {
    if (patchKey[i] < 0) continue;
    for (size_t slot = 0; slot < kSides; ++slot) {
      const int32_t e = edgeOf(i, slot);
      if (e < 0) continue;
      int32_t& n = stripCount[static_cast<size_t>(Root(parent, e))];
      n = std::max(n, edgeCount(i, slot));
    }
  }
  const auto countOf = [&](size_t i, size_t slot) {
    const int32_t e = edgeOf(i, slot);
    return e >= 0 ? stripCount[static_cast<size_t>(Root(parent, e))] : edgeCount(i, slot);
  };
  // Offsets: a border side not shared with a coplanar patch receives 1 % inside.
  std::map<std::pair<int32_t, int32_t>, int32_t> users;
  for (size_t i = 0; i < count; ++i) {
    if (patchKey[i] < 0) continue;
    for (size_t slot = 0; slot < kSides; ++slot) {
      if (edgeOf(i, slot) >= 0) ++users[{edgeOf(i, slot), patchKey[i]}];
    }
  }
  for (size_t i = 0; i < count; ++i) {
    if (patchKey[i] < 0) continue;
    const std::array<CVector3D, 4>& c = m_corners[i];
    const CVector3D s = ((c[3] - c[0]) + (c[2] - c[1])) * kOffsetShare;
    const CVector3D t = ((c[1] - c[0]) + (c[2] - c[3])) * kOffsetShare;
    const std::array<CVector3D, kSides> inward{s, t * -1.0, s * -1.0, t};
    for (size_t side = 0; side < kSides; ++side) {
      const int32_t e = edgeOf(i, kSlotOfSide[side]);
      const bool shared = e >= 0 && users[{e, patchKey[i]}] > 1;
      m_edgeOffset[i][side] = shared ? CVector3D() : inward[side];
    }
  }
  // Where border sides of coplanar patches meet end to end, their common
  // corner moves by the offsets of them all. Side k runs from corner k to k + 1.
  m_cornerOffset.clear();
  for (size_t i = 0; i < count; ++i) {
    if (patchKey[i] < 0) continue;
    for (size_t side = 0; side < kSides; ++side) {
      for (const size_t corner : {side, (side + 1) % kSides}) {
        CVector3D& sum = m_cornerOffset[KeyAt(patchKey[i], m_corners[i][corner])];
        sum = sum + m_edgeOffset[i][side];
      }
    }
  }
  // The base grids first, so that their vertices and cells find room at once:
  // a wall of many windows has many patches.
  double cellTotal = 0.0;
  double refined = 0.0;
  for (size_t i = 0; i < count; ++i) {
    if (patchKey[i] < 0) continue;
    baseGrid[i] = {std::max(countOf(i, 0), countOf(i, 1)), std::max(countOf(i, 2), countOf(i, 3))};
    cellTotal += static_cast<double>(baseGrid[i][0]) * baseGrid[i][1];
    refined += 1.0;
  }
  const double budget = refined * kMaxCellsPerPatch;
  const double thin = cellTotal > budget ? std::sqrt(budget / cellTotal) : 1.0;
  size_t corners = 0;
  size_t cellCount = 0;
  for (size_t i = 0; i < count; ++i) {
    if (patchKey[i] < 0) continue;
    for (int32_t& n : baseGrid[i]) n = std::max<int32_t>(1, static_cast<int32_t>(n * thin));
    corners += static_cast<size_t>(baseGrid[i][0] + 1) * static_cast<size_t>(baseGrid[i][1] + 1);
    cellCount += static_cast<size_t>(baseGrid[i][0]) * static_cast<size_t>(baseGrid[i][1]);
  }
  if (m_pointsPending) {
    m_pending.reserve(corners);
  } else {
    verts.points.reserve(corners);
  }
  place.reserve(corners);
  vertPatch.reserve(corners);
  lit.reserve(corners);
  cells.reserve(cellCount);
  m_index.Reserve(corners);
  // Base grids and their vertices.
  struct GridPoint {
    CVector3D at;
    int32_t k = 0;  // column and row
    int32_t j = 0;
    uint8_t sides = 0;
    bool border = false;
    Key key;
  };
  std::vector<GridPoint> points;
  for (size_t i = 0; i < count; ++i) {
    if (patchKey[i] < 0) continue;
    const int32_t cols = baseGrid[i][0];
    const int32_t rows = baseGrid[i][1];
    const std::array<CVector3D, 4>& c = m_corners[i];
    const auto patch = static_cast<int32_t>(i);
    // The grid's points first, each one's slot of the index fetched ahead:
    // the slots of a large index lie far apart in memory.
    points.clear();
    for (int32_t j = 0; j <= rows; ++j) {
      for (int32_t k = 0; k <= cols; ++k) {
        GridPoint point;
        point.k = k;
        point.j = j;
        CVector3D& at = point.at;
        at = Bilinear(c, static_cast<double>(k) / cols, static_cast<double>(j) / rows);
        if (j == 0) at = EdgePoint(c[0], c[1], k, cols);
        if (j == rows) at = EdgePoint(c[3], c[2], k, cols);
        if (k == 0) at = EdgePoint(c[0], c[3], j, rows);
        if (k == cols) at = EdgePoint(c[1], c[2], j, rows);
        const auto side = [](bool on, size_t k) { return static_cast<uint8_t>(on ? 1u << k : 0u); };
        point.sides = static_cast<uint8_t>(kSummedSides | side(j == 0, 0) | side(k == cols, 1) | side(j == rows, 2) |
                                           side(k == 0, 3));
        point.border = j == 0 || j == rows || k == 0 || k == cols;
        point.key = KeyAt(patchKey[i], at);
        m_index.Prefetch(HashOf(point.key));
        points.push_back(point);
      }
    }
    std::vector<int32_t> grid(points.size());
    for (size_t n = 0; n < points.size(); ++n) {
      const GridPoint& p = points[n];
      // A point inside the patch is no other patch's: only its border's
      // points are looked for among those made before.
      const int32_t found = p.border ? Lookup(p.key) : -1;
      grid[n] = found >= 0 ? found : AddGridVertex(p.key, patch, p.at, p.sides, p.k, p.j);
    }
    m_cornerVertex[i] = {grid[0], grid[static_cast<size_t>(cols)], grid.back(),
                         grid[static_cast<size_t>(rows * (cols + 1))]};
    baseCells[i].reserve(static_cast<size_t>(cols) * static_cast<size_t>(rows));
    m_leafCount[i] = cols * rows;
    for (int32_t j = 0; j < rows; ++j) {
      for (int32_t k = 0; k < cols; ++k) {
        CQuadCell cell;
        const auto at = [&](int32_t kk, int32_t jj) { return grid[static_cast<size_t>(jj * (cols + 1) + kk)]; };
        cell.corner = {at(k, j), at(k + 1, j), at(k + 1, j + 1), at(k, j + 1)};
        cell.patch = patch;
        cell.u0 = static_cast<double>(k) / cols;
        cell.u1 = static_cast<double>(k + 1) / cols;
        cell.v0 = static_cast<double>(j) / rows;
        cell.v1 = static_cast<double>(j + 1) / rows;
        baseCells[i].push_back(static_cast<int32_t>(cells.size()));
        cells.push_back(cell);
      }
    }
  }
  m_baseCellCount = cells.size();
  if (!m_outputPending) BuildBaseOutput();
}

void CLgtQuad::BuildBaseOutput() {
  std::vector<int32_t> local(place.size(), -1);
  std::vector<Key> mids;
  for (size_t i = 0; i < baseCells.size(); ++i) {
    CQuadOutput& out = output[i];
    out = CQuadOutput();
    if (baseCells[i].empty()) continue;
    const int32_t cols = baseGrid[i][0];
    const int32_t rows = baseGrid[i][1];
    const int32_t plane = patchKey[i];
    out.vertices.reserve(static_cast<size_t>(cols + 1) * static_cast<size_t>(rows + 1));
    out.faceSizes.reserve(baseCells[i].size());
    out.indices.reserve(baseCells[i].size() * kSides);
    // Only a side on the patch's border can have a finer neighbour: a side
    // between two base cells of the patch has no point at its middle. The
    // middles of the border's sides first, their slots of the index fetched ahead.
    const auto onBorder = [&](int32_t j, int32_t k) {
      return std::array<bool, kSides>{j == 0, k == cols - 1, j == rows - 1, k == 0};
    };
    const auto cellAt = [&](int32_t j, int32_t k) -> const CQuadCell& {
      return cells[static_cast<size_t>(baseCells[i][static_cast<size_t>(j * cols + k)])];
    };
    mids.clear();
    for (int32_t j = 0; j < rows; ++j) {
      for (int32_t k = 0; k < cols; ++k) {
        const CQuadCell& cell = cellAt(j, k);
        const std::array<bool, kSides> border = onBorder(j, k);
        for (size_t s = 0; s < kSides; ++s) {
          if (!border[s]) continue;
          mids.push_back(KeyAt(plane, Mid(place[static_cast<size_t>(cell.corner[s])],
                                          place[static_cast<size_t>(cell.corner[(s + 1) % kSides])])));
          m_index.Prefetch(HashOf(mids.back()));
        }
      }
    }
    size_t next = 0;
    for (int32_t j = 0; j < rows; ++j) {
      for (int32_t k = 0; k < cols; ++k) {
        const std::array<bool, kSides> border = onBorder(j, k);
        std::array<int32_t, kSides> m{};
        for (size_t s = 0; s < kSides; ++s) m[s] = border[s] ? Lookup(mids[next++]) : -1;
        EmitFaces(cellAt(j, k).corner, m, out, local);
      }
    }
    for (const int32_t v : out.vertices) local[static_cast<size_t>(v)] = -1;
  }
}

void CLgtQuad::Before::Append(const CRecvPoint& point) {
  light.push_back(point.light);
  reflected.push_back(point.reflected);
  ids.insert(ids.end(), point.groups.ids.begin(), point.groups.ids.end());
  weights.insert(weights.end(), point.groups.weights.begin(), point.groups.weights.end());
  for (size_t i = 0; i < point.groups.ids.size(); ++i) tints.push_back(point.groups.TintAt(i));
  groupStart.push_back(static_cast<uint32_t>(ids.size()));
}

void CLgtQuad::StartShot() {
  MakePoints();
  // Flat copies: no list of any vertex is copied on its own.
  m_before.light.clear();
  m_before.reflected.clear();
  m_before.ids.clear();
  m_before.weights.clear();
  m_before.tints.clear();
  m_before.groupStart.assign(1, 0);
  m_before.light.reserve(verts.points.size());
  m_before.reflected.reserve(verts.points.size());
  m_before.groupStart.reserve(verts.points.size() + 1);
  for (const CRecvPoint& point : verts.points) m_before.Append(point);
  std::fill(lit.begin(), lit.end(), 0);
  shooting = 1;
  m_checked = 0;
}

int32_t CLgtQuad::LeafCount(int32_t patch) const {
  const auto i = static_cast<size_t>(patch);
  return i < m_leafCount.size() ? m_leafCount[i] : 0;
}

std::vector<int32_t> CLgtQuad::Leaves(int32_t patch) const {
  std::vector<int32_t> leaves;
  Leaves(patch, leaves);
  return leaves;
}

void CLgtQuad::Leaves(int32_t patch, std::vector<int32_t>& leaves) const {
  leaves.clear();
  for (const int32_t base : baseCells[static_cast<size_t>(patch)]) {
    // A base cell never split is its own leaf: no walk.
    if (cells[static_cast<size_t>(base)].child < 0) {
      leaves.push_back(base);
      continue;
    }
    // Depth first, children in order: a cell's four children follow one another.
    for (std::vector<int32_t> stack{base}; !stack.empty();) {
      const int32_t index = stack.back();
      stack.pop_back();
      const CQuadCell& cell = cells[static_cast<size_t>(index)];
      if (cell.child < 0) {
        leaves.push_back(index);
        continue;
      }
      for (int32_t k = 3; k >= 0; --k) stack.push_back(cell.child + k);
    }
  }
}

void CLgtQuad::SeedFromCorners(const std::vector<CElmClc>& pats) {
  MakePoints();
  for (size_t i = 0; i < patchKey.size() && i < pats.size(); ++i) {
    const std::vector<CRecvPoint>& corner = pats[i].points;
    if (patchKey[i] < 0 || corner.size() != kSides) continue;
    for (const int32_t leaf : Leaves(static_cast<int32_t>(i))) {
      const CQuadCell& cell = cells[static_cast<size_t>(leaf)];
      const std::array<double, kSides> us{cell.u0, cell.u1, cell.u1, cell.u0};
      const std::array<double, kSides> vs{cell.v0, cell.v0, cell.v1, cell.v1};
      for (size_t k = 0; k < kSides; ++k) {
        const double u = us[k];
        const double v = vs[k];
        // The corner points in vertex order: (0, 0), (1, 0), (0, 1), (1, 1).
        const std::array<double, kSides> w{(1 - u) * (1 - v), u * (1 - v), (1 - u) * v, u * v};
        std::array<float, 3>& light = verts.points[static_cast<size_t>(cell.corner[k])].light;
        for (size_t c = 0; c < 3; ++c) {
          double sum = 0.0;
          for (size_t p = 0; p < kSides; ++p) sum += w[p] * corner[p].light[c];
          light[c] = static_cast<float>(sum);
        }
      }
    }
  }
}

int32_t CLgtQuad::CornerVertex(int32_t patch, size_t k) const {
  const auto i = static_cast<size_t>(patch);
  return i < m_cornerVertex.size() ? m_cornerVertex[i][k] : -1;
}

bool CLgtQuad::NeedsSplit(const CQuadCell& cell, const CQuadSplitRule& rule,
                          const std::array<float, 3>& reflect) const {
  if (rule.threshold >= 1.0f || cell.depth >= kMaxDepth) return false;
  const float s = std::max(rule.threshold, kLeastThreshold);
  bool anyLit = false;
  bool longEdge = false;
  const double factor = m_meshFactor[static_cast<size_t>(cell.patch)];
  const double splitLength2 = rule.splitLength2 * factor * factor;
  for (size_t k = 0; k < kSides; ++k) {
    anyLit = anyLit || lit[static_cast<size_t>(cell.corner[k])] != 0;
    const CVector3D d = place[static_cast<size_t>(cell.corner[(k + 1) % kSides])] -
                        place[static_cast<size_t>(cell.corner[k])];
    longEdge = longEdge || d.Dot(d) > splitLength2;
  }
  if (!anyLit || !longEdge) return false;
  std::array<float, kSides> b{};
  for (size_t k = 0; k < kSides; ++k) {
    const std::array<float, 3>& light = verts.points[static_cast<size_t>(cell.corner[k])].light;
    for (size_t c = 0; c < 3; ++c) b[k] += (rule.byBrightness != 0 ? reflect[c] : 1.0f) * light[c] / 3.0f;
  }
  const float most = *std::max_element(b.begin(), b.end());
  const float least = *std::min_element(b.begin(), b.end());
  if (rule.byBrightness != 0) {
    if (most < rule.dark || least > rule.bright) return false;
  }
  if (most < kNoLight) return false;
  return (most - least) / most > s;
}

void CLgtQuad::Split(int32_t index) {
  const CQuadCell cell = cells[static_cast<size_t>(index)];
  const auto& c = cell.corner;
  const double um = (cell.u0 + cell.u1) * kHalf;
  const double vm = (cell.v0 + cell.v1) * kHalf;
  const std::array<double, kSides> mu{um, cell.u1, um, cell.u0};
  const std::array<double, kSides> mv{cell.v0, vm, cell.v1, vm};
  const std::array<bool, kSides> border{cell.v0 == 0.0, cell.u1 == 1.0, cell.v1 == 1.0, cell.u0 == 0.0};
  std::array<int32_t, kSides> m{};
  for (size_t k = 0; k < kSides; ++k) {
    const int32_t a = c[k];
    const int32_t b = c[(k + 1) % kSides];
    const auto sides = static_cast<uint8_t>(border[k] ? 1u << k : 0u);
    m[k] = Vertex(cell.patch, Mid(place[static_cast<size_t>(a)], place[static_cast<size_t>(b)]), sides, mu[k], mv[k],
                  {a, b});
  }
  const CVector3D centre = (place[static_cast<size_t>(c[0])] + place[static_cast<size_t>(c[1])] +
                            place[static_cast<size_t>(c[2])] + place[static_cast<size_t>(c[3])]) *
                           kQuarter;
  const int32_t mid = Vertex(cell.patch, centre, 0, um, vm, {c[0], c[1], c[2], c[3]});
  const std::array<std::array<int32_t, kSides>, kSides> corners{
      {{c[0], m[0], mid, m[3]}, {m[0], c[1], m[1], mid}, {mid, m[1], c[2], m[2]}, {m[3], mid, m[2], c[3]}}};
  const std::array<std::array<double, kSides>, kSides> ranges{
      {{cell.u0, cell.v0, um, vm}, {um, cell.v0, cell.u1, vm}, {um, vm, cell.u1, cell.v1}, {cell.u0, vm, um, cell.v1}}};
  const auto first = static_cast<int32_t>(cells.size());
  for (size_t k = 0; k < kSides; ++k) {
    CQuadCell child;
    child.corner = corners[k];
    child.patch = cell.patch;
    child.depth = static_cast<uint8_t>(cell.depth + 1);
    child.u0 = ranges[k][0];
    child.v0 = ranges[k][1];
    child.u1 = ranges[k][2];
    child.v1 = ranges[k][3];
    cells.push_back(child);
  }
  cells[static_cast<size_t>(index)].child = first;
  // Four leaves in place of one.
  m_leafCount[static_cast<size_t>(cell.patch)] += static_cast<int32_t>(kSides) - 1;
  if (!m_watching) return;
  for (int32_t k = 0; k < static_cast<int32_t>(kSides); ++k) {
    Watch(first + k);
    m_told.push_back(first + k);
  }
}

bool CLgtQuad::Refine(const CQuadSplitRule& rule, const std::vector<CElmClc>& pats) {
  MakePoints();
  const size_t vertexCount = place.size();
  const size_t cellCount = cells.size();
  // A leaf looked at in an earlier round of this shot keeps its corners and
  // their light (only new vertices receive between rounds): only the cells
  // made since are looked at.
  for (size_t i = m_checked; i < cellCount; ++i) {
    const CQuadCell& cell = cells[i];
    if (cell.child >= 0) continue;
    if (NeedsSplit(cell, rule, pats[static_cast<size_t>(cell.patch)].reflect)) Split(static_cast<int32_t>(i));
  }
  m_checked = cellCount;
  if (place.size() == vertexCount) return false;
  Balance();
  return true;
}

bool CLgtQuad::Unbalanced(const CQuadCell& cell) const {
  const int32_t plane = patchKey[static_cast<size_t>(cell.patch)];
  for (size_t k = 0; k < kSides; ++k) {
    const CVector3D& a = place[static_cast<size_t>(cell.corner[k])];
    const CVector3D& b = place[static_cast<size_t>(cell.corner[(k + 1) % kSides])];
    const int32_t m = Find(plane, Mid(a, b));
    if (m < 0) continue;
    const CVector3D& p = place[static_cast<size_t>(m)];
    if (Find(plane, Mid(a, p)) >= 0 || Find(plane, Mid(p, b)) >= 0) return true;
  }
  return false;
}

void CLgtQuad::Watch(int32_t index) {
  if (m_watched.size() < cells.size()) m_watched.resize(cells.size(), 0);
  const CQuadCell& cell = cells[static_cast<size_t>(index)];
  const int32_t plane = patchKey[static_cast<size_t>(cell.patch)];
  uint8_t& watched = m_watched[static_cast<size_t>(index)];
  const bool mids = (watched & kMidsWatched) == 0;
  watched |= kMidsWatched;
  for (size_t k = 0; k < kSides; ++k) {
    const CVector3D& a = place[static_cast<size_t>(cell.corner[k])];
    const CVector3D& b = place[static_cast<size_t>(cell.corner[(k + 1) % kSides])];
    const Key mid = KeyAt(plane, Mid(a, b));
    if (mids) m_watch.emplace(HashOf(mid), index);
    const auto bit = static_cast<uint8_t>(1u << k);
    if ((watched & bit) != 0) continue;
    const int32_t m = Lookup(mid);
    if (m < 0) continue;
    const CVector3D& p = place[static_cast<size_t>(m)];
    m_watch.emplace(HashOf(KeyAt(plane, Mid(a, p))), index);
    m_watch.emplace(HashOf(KeyAt(plane, Mid(p, b))), index);
    watched |= bit;
  }
}

void CLgtQuad::Balance() {
  // Leaves to look at in this pass (beyond the last one split) and in the next.
  std::set<int32_t> now;
  std::set<int32_t> next;
  if (!m_watching) {
    // The first balancing of the tree looks at every leaf and watches it from then on.
    m_watch.clear();
    m_watched.assign(cells.size(), 0);
    m_watching = true;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (cells[i].child >= 0) continue;
      Watch(static_cast<int32_t>(i));
      now.insert(static_cast<int32_t>(i));
    }
  } else {
    now.insert(m_told.begin(), m_told.end());
  }
  m_told.clear();
  for (;;) {
    bool changed = false;
    while (!now.empty()) {
      const int32_t i = *now.begin();
      now.erase(now.begin());
      const CQuadCell& cell = cells[static_cast<size_t>(i)];
      if (cell.child >= 0 || cell.depth >= kMaxDepth) continue;
      if (!Unbalanced(cell)) {
        Watch(i);
        continue;
      }
      Split(i);
      changed = true;
      // A pass goes on to the cells after this one; the others wait for the next.
      for (const int32_t told : m_told) (told > i ? now : next).insert(told);
      m_told.clear();
    }
    if (!changed) break;
    now.swap(next);
    next.clear();
  }
}

void CLgtQuad::EmitLeaf(const CQuadCell& cell, CQuadOutput& out, std::vector<int32_t>& local) const {
  const int32_t plane = patchKey[static_cast<size_t>(cell.patch)];
  std::array<int32_t, kSides> m{};
  for (size_t k = 0; k < kSides; ++k)
    m[k] = Find(plane, Mid(place[static_cast<size_t>(cell.corner[k])],
                           place[static_cast<size_t>(cell.corner[(k + 1) % kSides])]));
  EmitFaces(cell.corner, m, out, local);
}

void CLgtQuad::EmitFaces(const std::array<int32_t, 4>& c, const std::array<int32_t, 4>& m, CQuadOutput& out,
                         std::vector<int32_t>& local) {
  const auto id = [&](int32_t vertex) {
    int32_t& at = local[static_cast<size_t>(vertex)];
    if (at < 0) {
      at = static_cast<int32_t>(out.vertices.size());
      out.vertices.push_back(vertex);
    }
    return at;
  };
  int32_t count = 0;
  for (size_t k = 0; k < kSides; ++k) count += m[k] >= 0 ? 1 : 0;
  const auto face = [&](std::initializer_list<int32_t> corners) {
    out.faceSizes.push_back(static_cast<uint8_t>(corners.size()));
    for (const int32_t v : corners) out.indices.push_back(id(v));
  };
  // Rotated views: corner and midpoint e steps on from k.
  const auto C = [&](size_t k, size_t e) { return c[(k + e) % kSides]; };
  const auto M = [&](size_t k, size_t e) { return m[(k + e) % kSides]; };
  const auto has = [&](size_t k) { return m[k % kSides] >= 0; };
  size_t k = 0;
  switch (count) {
    case 0:
      face({c[0], c[1], c[2], c[3]});
      break;
    case 1:
      while (!has(k)) ++k;
      face({M(k, 0), C(k, 1), C(k, 2)});
      face({M(k, 0), C(k, 2), C(k, 3)});
      face({M(k, 0), C(k, 3), C(k, 0)});
      break;
    case 2:
      while (!has(k) || (!has(k + 1) && !has(k + 2))) ++k;
      if (has(k + 2)) {
        face({C(k, 0), M(k, 0), M(k, 2), C(k, 3)});
        face({M(k, 0), C(k, 1), C(k, 2), M(k, 2)});
      } else {
        face({M(k, 0), C(k, 1), M(k, 1)});
        face({C(k, 0), M(k, 0), M(k, 1)});
        face({C(k, 0), M(k, 1), C(k, 2)});
        face({C(k, 0), C(k, 2), C(k, 3)});
      }
      break;
    case 3:
      while (has(k)) ++k;
      face({C(k, 0), C(k, 1), M(k, 1), M(k, 3)});
      face({M(k, 1), C(k, 2), M(k, 2)});
      face({M(k, 2), C(k, 3), M(k, 3)});
      face({M(k, 1), M(k, 2), M(k, 3)});
      break;
    default:
      for (size_t e = 0; e < kSides; ++e) face({M(e, 3), C(e, 0), M(e, 0)});
      face({m[0], m[1], m[2], m[3]});
      break;
  }
}

void CLgtQuad::BuildOutput() {
  BuildOutput(0, baseCells.size());
  m_outputPending = false;
}

void CLgtQuad::BuildOutput(size_t first, size_t end) {
  // Each patch's output numbers its vertices as they come; the numbers of one
  // patch are cleared before the next, so every entry is -1 between patches.
  // Each thread keeps its own table from one call to the next.
  thread_local std::vector<int32_t> local;
  if (local.size() < place.size()) local.resize(place.size(), -1);
  std::vector<int32_t> leaves;
  for (size_t i = first; i < end && i < baseCells.size(); ++i) {
    CQuadOutput& out = output[i];
    out = CQuadOutput();
    Leaves(static_cast<int32_t>(i), leaves);
    for (const int32_t leaf : leaves) EmitLeaf(cells[static_cast<size_t>(leaf)], out, local);
    for (const int32_t v : out.vertices) local[static_cast<size_t>(v)] = -1;
  }
}
