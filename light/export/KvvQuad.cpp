#include "light/export/KvvQuad.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "light/mesh/LgtMsh.h"
#include "light/solver/exchange/LgtQuad.h"
#include "platform/io/Archive.h"

namespace {

constexpr uint8_t kPresent = 1;
constexpr int64_t kCellSteps = CLgtQuad::kCellSteps;
constexpr int kByteBits = 8;
constexpr size_t kSides = 4;
// A cell off the first row and column with only its shared corner.
constexpr uint8_t kCornerOnly = 0;
constexpr uint8_t kEndCell = 255;
// A run's length byte stops below the cell's end mark.
constexpr size_t kLongestRun = kEndCell - 1;
// The patch's edge slots: 0 and 1 run along u at v = 0 and 1, 2 and 3 along v at u = 0 and 1.
constexpr size_t kSlotU0 = 0;
constexpr size_t kSlotU1 = 1;
constexpr size_t kSlotV0 = 2;
constexpr size_t kSlotV1 = 3;

void WriteRgb(CArchive& ar, const std::array<uint8_t, 3>& rgb) { ar << rgb[0] << rgb[1] << rgb[2]; }

// A count of base cells as the byte of a side list; a grid counts its cells in bytes too.
uint8_t Cells(int32_t count) { return static_cast<uint8_t>(std::clamp(count, 0, 255)); }

// A vertex inside a patch: its location code (row, column, their fractions) and its order key.
struct SubVertex {
  std::array<uint8_t, 4> code{};
  int32_t vertex = 0;
  int32_t Order() const {
    return static_cast<int32_t>(static_cast<uint32_t>(code[1]) << (3 * kByteBits) |
                                static_cast<uint32_t>(code[3]) << (2 * kByteBits) |
                                static_cast<uint32_t>(code[0]) << kByteBits | code[2]);
  }
};

// The most interior vertices a cell record can count: its count is a signed 16-bit field.
constexpr size_t kMostInterior = std::numeric_limits<int16_t>::max();

// The vertices of a piece that its record counts: while they are too many,
// the base cell with the most of them keeps one level less, its vertices
// whose fractions are multiples of its step, as the viewer keeps them for
// its coarser levels of detail; the other cells keep their light as
// calculated. The vertices on the lines between base cells stay, so that a
// cell's neighbour finds every vertex of their common side; should they
// alone be too many, the whole piece keeps one level less at a time.
std::vector<SubVertex> FittingLevel(std::vector<SubVertex> sorted) {
  if (sorted.size() <= kMostInterior) return sorted;
  struct Cell {
    std::vector<size_t> inside;  // off the lines between base cells
    size_t kept = 0;
    uint32_t step = 1;
  };
  std::map<std::pair<uint8_t, uint8_t>, Cell> cells;
  for (size_t k = 0; k < sorted.size(); ++k) {
    if (sorted[k].code[2] == 0 || sorted[k].code[3] == 0) continue;
    Cell& cell = cells[{sorted[k].code[0], sorted[k].code[1]}];
    cell.inside.push_back(k);
    ++cell.kept;
  }
  std::vector<uint8_t> dropped(sorted.size(), 0);
  size_t total = sorted.size();
  while (total > kMostInterior) {
    Cell* most = nullptr;
    for (auto& [at, cell] : cells)
      if (cell.step < kCellSteps && cell.kept > 0 && (most == nullptr || cell.kept > most->kept)) most = &cell;
    if (most == nullptr) break;
    most->step *= 2;
    for (const size_t k : most->inside) {
      const SubVertex& sub = sorted[k];
      if (dropped[k] != 0 || (sub.code[2] % most->step == 0 && sub.code[3] % most->step == 0)) continue;
      dropped[k] = 1;
      --most->kept;
      --total;
    }
  }
  std::vector<SubVertex> kept;
  kept.reserve(total);
  for (size_t k = 0; k < sorted.size(); ++k)
    if (dropped[k] == 0) kept.push_back(sorted[k]);
  for (uint32_t step = 2; kept.size() > kMostInterior && step <= kCellSteps; step *= 2)
    std::erase_if(kept, [step](const SubVertex& sub) { return sub.code[2] % step != 0 || sub.code[3] % step != 0; });
  return kept;
}

// How a patch is cut: along which axis (0 u, 1 v) the pieces follow one
// another, and the base-cell bounds between them, first 0 and last the
// grid's count; one piece for a patch whose record holds all its interior
// vertices.
struct Cut {
  size_t axis = 0;
  std::vector<int32_t> bounds;
  int32_t Pieces() const { return bounds.empty() ? 1 : static_cast<int32_t>(bounds.size()) - 1; }
};

// The places along `axis` of the patch's interior vertices, each vertex once, in order.
std::vector<int64_t> InteriorAlong(const CLgtQuad& quad, int32_t patch, size_t axis) {
  const std::array<int32_t, 2>& grid = quad.baseGrid[static_cast<size_t>(patch)];
  const int64_t uEnd = grid[0] * kCellSteps;
  const int64_t vEnd = grid[1] * kCellSteps;
  std::vector<std::pair<int32_t, int64_t>> inside;
  quad.ForEachLeafCorner(patch, [&](int32_t vertex, CLgtQuad::Spot s) {
    if (s.u > 0 && s.v > 0 && s.u < uEnd && s.v < vEnd) inside.emplace_back(vertex, axis == 0 ? s.u : s.v);
  });
  std::sort(inside.begin(), inside.end());
  inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
  std::vector<int64_t> along;
  along.reserve(inside.size());
  for (const auto& [vertex, at] : inside) along.push_back(at);
  std::sort(along.begin(), along.end());
  return along;
}

// A patch whose base grid alone overflows a record is cut into the fewest
// equal pieces whose grids fit; then a piece whose refined vertices still
// overflow its record is halved at a base cell, again and again, down to
// one base cell across. A record then holds each piece's light as
// calculated; only a single base cell refined past a record is written
// coarser.
Cut CutOf(const CLgtQuad& quad, int32_t patch) {
  const std::array<int32_t, 2>& grid = quad.baseGrid[static_cast<size_t>(patch)];
  const auto interior = [](int64_t a, int64_t b) { return std::max<int64_t>(a - 1, 0) * std::max<int64_t>(b - 1, 0); };
  constexpr auto most = static_cast<int64_t>(kMostInterior);
  Cut cut{grid[0] >= grid[1] ? size_t{0} : size_t{1}, {}};
  const int32_t cells = grid[cut.axis];
  const int32_t across = grid[1 - cut.axis];
  int32_t pieces = 1;
  while (pieces < cells && interior((cells + pieces - 1) / pieces, across) > most) ++pieces;
  for (int32_t k = 0; k <= pieces; ++k) cut.bounds.push_back(k * cells / pieces);
  // Every vertex is a corner of a leaf: the corners are walked only for a
  // patch with leaves enough to overflow a record.
  if (pieces == 1 && static_cast<int64_t>(kSides) * quad.LeafCount(patch) <= most) return {};
  const std::vector<int64_t> along = InteriorAlong(quad, patch, cut.axis);
  const auto count = [&](int32_t low, int32_t high) {
    const auto first = std::upper_bound(along.begin(), along.end(), low * kCellSteps);
    const auto last = std::lower_bound(first, along.end(), high * kCellSteps);
    return static_cast<int64_t>(last - first);
  };
  std::vector<int32_t> bounds{cut.bounds.front()};
  for (size_t k = 0; k + 1 < cut.bounds.size(); ++k) {
    // The pieces between these bounds, halved while one overflows.
    std::vector<std::pair<int32_t, int32_t>> todo{{cut.bounds[k], cut.bounds[k + 1]}};
    while (!todo.empty()) {
      const auto [low, high] = todo.back();
      todo.pop_back();
      if (high - low > 1 && count(low, high) > most) {
        const int32_t middle = low + (high - low) / 2;
        todo.emplace_back(middle, high);
        todo.emplace_back(low, middle);
        continue;
      }
      bounds.push_back(high);
    }
  }
  cut.bounds = std::move(bounds);
  if (cut.Pieces() == 1) return {};
  return cut;
}

// The piece's interior vertices, coded from its first cell, in key order;
// rows run along the patch's u, columns along its v.
std::vector<SubVertex> Interior(const CLgtQuad& quad, const KvvPatchPiece& piece) {
  const int64_t u0 = piece.first[0] * kCellSteps;
  const int64_t v0 = piece.first[1] * kCellSteps;
  const int64_t u1 = piece.end[0] * kCellSteps;
  const int64_t v1 = piece.end[1] * kCellSteps;
  std::map<int32_t, SubVertex> inside;
  quad.ForEachLeafCorner(piece.patch, [&](int32_t vertex, CLgtQuad::Spot s) {
    if (s.u <= u0 || s.v <= v0 || s.u >= u1 || s.v >= v1) return;
    const int64_t u = s.u - u0;
    const int64_t v = s.v - v0;
    SubVertex sub;
    sub.code = {static_cast<uint8_t>(u / kCellSteps), static_cast<uint8_t>(v / kCellSteps),
                static_cast<uint8_t>(u % kCellSteps), static_cast<uint8_t>(v % kCellSteps)};
    sub.vertex = vertex;
    inside.emplace(vertex, sub);
  });
  std::vector<SubVertex> sorted;
  for (const auto& [vertex, sub] : inside) sorted.push_back(sub);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const SubVertex& a, const SubVertex& b) { return a.Order() < b.Order(); });
  return sorted;
}

// A patch's side slot as an edge index of the mesh, -1 when it has none.
int32_t EdgeOf(const CLgtMsh& mesh, const CLgtPat& patch, size_t slot) {
  const int32_t e = patch.edge[slot];
  return e >= 0 && static_cast<size_t>(e) < mesh.edges.size() ? e : -1;
}

// The shared points at a patch's corners in perimeter order (u, v): (0, 0),
// (1, 0), (1, 1), (0, 1), the ends of its sides at v = 0 and 1.
std::array<int32_t, kSides> CornerPoints(const CLgtMsh& mesh, const CLgtPat& patch) {
  const auto end = [&](size_t slot, bool first) {
    const CLgtEdg& e = mesh.edges[static_cast<size_t>(EdgeOf(mesh, patch, slot))];
    return (patch.edgeFwd[slot] != 0) == first ? e.from : e.to;
  };
  return {end(kSlotU0, true), end(kSlotU0, false), end(kSlotU1, false), end(kSlotU1, true)};
}

}  // namespace

CKvvQuadWriter::CKvvQuadWriter(const CLgtMsh& mesh, const CLgtQuad& quad, KvvQuadColor color)
    : m_mesh(mesh), m_quad(quad), m_color(std::move(color)) {
  BuildTable();
  const size_t count = std::min(quad.patchKey.size(), mesh.patches.size());
  m_pieces.resize(count);
  for (size_t i = 0; i < count; ++i) {
    if (quad.patchKey[i] < 0) continue;
    const Cut cut = CutOf(quad, static_cast<int32_t>(i));
    if (cut.Pieces() > 1) CutPatch(static_cast<int32_t>(i), cut.axis, cut.bounds);
  }
}

bool CKvvQuadWriter::CutsPatches(const CLgtMsh& mesh, const CLgtQuad& quad) {
  const size_t count = std::min(quad.patchKey.size(), mesh.patches.size());
  for (size_t i = 0; i < count; ++i) {
    if (quad.patchKey[i] >= 0 && CutOf(quad, static_cast<int32_t>(i)).Pieces() > 1) return true;
  }
  return false;
}

std::array<uint8_t, 3> CKvvQuadWriter::ColorOf(int32_t patch, int32_t vertex) const {
  return m_color(m_mesh.patches[static_cast<size_t>(patch)], m_quad.verts.points[static_cast<size_t>(vertex)].light);
}

CKvvQuadWriter::Entry& CKvvQuadWriter::At(bool corner, int32_t at, int32_t key, int32_t patch) {
  std::vector<Entry>& list = corner ? m_corners : m_sides;
  std::map<std::pair<int32_t, int32_t>, size_t>& index = corner ? m_cornerIndex : m_sideIndex;
  const auto [found, added] = index.emplace(std::make_pair(at, key), list.size());
  if (added) list.push_back(Entry{at, key, patch, 0, {}});
  return list[found->second];
}

void CKvvQuadWriter::BuildTable() {
  const size_t count = std::min(m_quad.patchKey.size(), m_mesh.patches.size());
  for (size_t i = 0; i < count; ++i) {
    const int32_t key = m_quad.patchKey[i];
    if (key < 0) continue;
    const CLgtPat& patch = m_mesh.patches[i];
    const auto p = static_cast<int32_t>(i);
    const std::array<int32_t, 2>& grid = m_quad.baseGrid[i];
    for (size_t slot = 0; slot < kSides; ++slot) {
      if (EdgeOf(m_mesh, patch, slot) < 0) continue;
      Entry& entry = At(false, EdgeOf(m_mesh, patch, slot), key, p);
      entry.cells = Cells(slot == kSlotU0 || slot == kSlotU1 ? grid[0] : grid[1]);
    }
    if (EdgeOf(m_mesh, patch, kSlotU0) >= 0 && EdgeOf(m_mesh, patch, kSlotU1) >= 0) {
      const std::array<int32_t, kSides> points = CornerPoints(m_mesh, patch);
      for (size_t k = 0; k < kSides; ++k) {
        const int32_t v = m_quad.CornerVertex(p, k);
        Entry& entry = At(true, points[k], key, p);
        if (v >= 0 && entry.vertices.empty()) entry.vertices.emplace(0, v);
      }
    }
    const int64_t uEnd = grid[0] * kCellSteps;
    const int64_t vEnd = grid[1] * kCellSteps;
    m_quad.ForEachLeafCorner(p, [&](int32_t vertex, CLgtQuad::Spot s) {
      const bool onU = s.v <= 0 || s.v >= vEnd;
      const bool onV = s.u <= 0 || s.u >= uEnd;
      if (onU == onV) return;  // inside, or a corner
      const size_t slot = onU ? (s.v <= 0 ? kSlotU0 : kSlotU1) : (s.u <= 0 ? kSlotV0 : kSlotV1);
      const int32_t edge = EdgeOf(m_mesh, patch, slot);
      if (edge < 0) return;
      const auto along = static_cast<int32_t>(onU ? s.u : s.v);
      const auto length = static_cast<int32_t>(onU ? uEnd : vEnd);
      Entry& entry = m_sides[m_sideIndex.at({edge, key})];
      entry.vertices.emplace(patch.edgeFwd[slot] != 0 ? along : length - along, vertex);
    });
  }
}

// The pieces follow one another along axis a, each whole across it (axis
// o). Their sides along a are new edges, each the stretch of the patch's
// side between the cuts; their sides across a are the patch's own at its
// ends and the cuts between them. Every new edge runs forward.
void CKvvQuadWriter::CutPatch(int32_t p, size_t a, const std::vector<int32_t>& bounds) {
  const auto i = static_cast<size_t>(p);
  const CLgtPat& patch = m_mesh.patches[i];
  for (size_t slot = 0; slot < kSides; ++slot)
    if (EdgeOf(m_mesh, patch, slot) < 0) return;
  const int32_t key = m_quad.patchKey[i];
  const std::array<int32_t, 2>& grid = m_quad.baseGrid[i];
  const size_t o = 1 - a;
  // The side slots along a, at o = 0 and at its end; those across a, at a = 0 and at its end.
  const std::array<size_t, 2> along = a == 0 ? std::array<size_t, 2>{kSlotU0, kSlotU1}
                                             : std::array<size_t, 2>{kSlotV0, kSlotV1};
  const std::array<size_t, 2> across = a == 0 ? std::array<size_t, 2>{kSlotV0, kSlotV1}
                                              : std::array<size_t, 2>{kSlotU0, kSlotU1};
  std::map<std::pair<int64_t, int64_t>, int32_t> vertexAt;
  m_quad.ForEachLeafCorner(
      p, [&](int32_t vertex, CLgtQuad::Spot s) { vertexAt.emplace(std::make_pair(s.u, s.v), vertex); });
  // The place (u, v) in steps of a cell count b along a and side k across it.
  const auto place = [&](int32_t b, size_t k) {
    const int64_t x = b * kCellSteps;
    const int64_t y = k == 0 ? 0 : grid[o] * kCellSteps;
    return a == 0 ? std::make_pair(x, y) : std::make_pair(y, x);
  };
  const std::array<int32_t, kSides> corners = CornerPoints(m_mesh, patch);
  const auto cornerAt = [&](int32_t b, size_t k) {
    const auto [u, v] = place(b, k);
    const size_t atU = u == 0 ? 0 : 1;
    const size_t atV = v == 0 ? 0 : 1;
    return corners[atV == 0 ? atU : 3 - atU];
  };
  const auto addEdge = [&](int32_t from, int32_t to) {
    m_edges.push_back(CLgtEdg{1, from, to});
    return static_cast<int32_t>(m_mesh.edges.size() + m_edges.size() - 1);
  };
  // A point at each end of every cut, with its corner entry.
  std::vector<std::array<int32_t, 2>> cutPoints(bounds.size(), {-1, -1});
  for (size_t b = 1; b + 1 < bounds.size(); ++b) {
    for (size_t k = 0; k < 2; ++k) {
      const auto [u, v] = place(bounds[b], k);
      const CVector3D& from = m_mesh.points[static_cast<size_t>(cornerAt(0, k))];
      const CVector3D& to = m_mesh.points[static_cast<size_t>(cornerAt(grid[a], k))];
      m_points.push_back(from + (to - from) * (static_cast<double>(bounds[b]) / grid[a]));
      cutPoints[b][k] = static_cast<int32_t>(m_mesh.points.size() + m_points.size() - 1);
      At(true, cutPoints[b][k], key, p).vertices.emplace(0, vertexAt.at({u, v}));
    }
  }
  const auto pointAt = [&](size_t b, size_t k) {
    return cutPoints[b][k] >= 0 ? cutPoints[b][k] : cornerAt(bounds[b], k);
  };
  // Each cut an edge across a, listing the vertices on it.
  std::vector<int32_t> cutEdges(bounds.size(), -1);
  for (size_t b = 1; b + 1 < bounds.size(); ++b) {
    cutEdges[b] = addEdge(pointAt(b, 0), pointAt(b, 1));
    Entry& entry = At(false, cutEdges[b], key, p);
    entry.cells = Cells(grid[o]);
    const int64_t line = bounds[b] * kCellSteps;
    for (const auto& [spot, vertex] : vertexAt) {
      const int64_t x = a == 0 ? spot.first : spot.second;
      const int64_t y = a == 0 ? spot.second : spot.first;
      if (x == line && y > 0 && y < grid[o] * kCellSteps) entry.vertices.emplace(static_cast<int32_t>(y), vertex);
    }
  }
  const int64_t length = grid[a] * kCellSteps;
  for (size_t b = 0; b + 1 < bounds.size(); ++b) {
    KvvPatchPiece piece;
    piece.patch = p;
    piece.first[a] = bounds[b];
    piece.end[a] = bounds[b + 1];
    piece.end[o] = grid[o];
    for (size_t k = 0; k < 2; ++k) {
      // This stretch of the side along a, with the vertices its whole list holds there.
      const size_t slot = along[k];
      const int32_t edge = addEdge(pointAt(b, k), pointAt(b + 1, k));
      piece.edge[slot] = edge;
      piece.edgeFwd[slot] = 1;
      const Entry& whole = m_sides[m_sideIndex.at({EdgeOf(m_mesh, patch, slot), key})];
      const std::map<int32_t, int32_t> listed = whole.vertices;
      Entry& entry = At(false, edge, key, p);
      entry.cells = Cells(bounds[b + 1] - bounds[b]);
      const int64_t low = bounds[b] * kCellSteps;
      const int64_t high = bounds[b + 1] * kCellSteps;
      for (const auto& [position, vertex] : listed) {
        const int64_t x = patch.edgeFwd[slot] != 0 ? position : length - position;
        if (x > low && x < high) entry.vertices.emplace(static_cast<int32_t>(x - low), vertex);
      }
      // Across a: the patch's own side at its ends, a cut between.
      const size_t side = across[k];
      const size_t bound = k == 0 ? b : b + 1;
      const bool end = k == 0 ? b == 0 : b + 2 == bounds.size();
      piece.edge[side] = end ? EdgeOf(m_mesh, patch, side) : cutEdges[bound];
      piece.edgeFwd[side] = end ? patch.edgeFwd[side] : uint8_t{1};
    }
    m_pieces[i].push_back(piece);
  }
}

size_t CKvvQuadWriter::PatchRecords() const {
  size_t records = m_mesh.patches.size();
  for (const std::vector<KvvPatchPiece>& pieces : m_pieces)
    if (!pieces.empty()) records += pieces.size() - 1;
  return records;
}

std::vector<KvvPatchPiece> CKvvQuadWriter::PiecesOf(int32_t patch) const {
  const auto i = static_cast<size_t>(patch);
  if (i >= m_pieces.size() || m_quad.patchKey[i] < 0) return {};
  if (!m_pieces[i].empty()) return m_pieces[i];
  const CLgtPat& whole = m_mesh.patches[i];
  KvvPatchPiece piece;
  piece.patch = patch;
  piece.end = m_quad.baseGrid[i];
  piece.edge = whole.edge;
  piece.edgeFwd = whole.edgeFwd;
  return {piece};
}

void CKvvQuadWriter::WriteTable(CArchive& ar) const {
  ar << kPresent;
  std::vector<const Entry*> corners;
  for (const Entry& entry : m_corners)
    if (!entry.vertices.empty()) corners.push_back(&entry);
  ar << static_cast<int16_t>(corners.size());
  for (const Entry* entry : corners) {
    ar << static_cast<int16_t>(entry->index) << static_cast<int16_t>(entry->key);
    WriteRgb(ar, ColorOf(entry->owner, entry->vertices.begin()->second));
  }
  ar << static_cast<int16_t>(m_sides.size());
  for (const Entry& entry : m_sides) {
    ar << static_cast<int16_t>(entry.index) << static_cast<int16_t>(entry.key)
       << static_cast<int16_t>(entry.vertices.size());
    if (entry.vertices.empty()) continue;
    ar << entry.cells;
    int32_t previous = 0;
    for (const auto& [along, vertex] : entry.vertices) {
      ar << static_cast<uint8_t>(along - previous);
      previous = along;
    }
    for (const auto& [along, vertex] : entry.vertices) WriteRgb(ar, ColorOf(entry.owner, vertex));
  }
}

void CKvvQuadWriter::WriteCellRecord(CArchive& ar, const KvvPatchPiece& piece) {
  const std::array<int32_t, 2> grid{piece.end[0] - piece.first[0], piece.end[1] - piece.first[1]};
  std::vector<SubVertex> calculated = Interior(m_quad, piece);
  const size_t count = calculated.size();
  const std::vector<SubVertex> sorted = FittingLevel(std::move(calculated));
  if (sorted.size() < count) m_coarser.insert(piece.patch);
  ar << kPresent << static_cast<uint8_t>(grid[1]) << static_cast<uint8_t>(grid[0])
     << static_cast<int16_t>(sorted.size()) << static_cast<int16_t>(m_quad.patchKey[static_cast<size_t>(piece.patch)]);
  // Each cell's members in key order: columns outside, rows inside.
  std::map<std::pair<int32_t, int32_t>, std::vector<const SubVertex*>> cells;
  for (const SubVertex& sub : sorted) cells[{sub.code[1], sub.code[0]}].push_back(&sub);
  const auto membersOf = [&](int32_t column, int32_t row) {
    const auto found = cells.find({column, row});
    return found != cells.end() ? found->second : std::vector<const SubVertex*>{};
  };
  for (int32_t column = 0; column < grid[1]; ++column) {
    for (int32_t row = 0; row < grid[0]; ++row) {
      const std::vector<const SubVertex*> members = membersOf(column, row);
      const size_t first = column > 0 && row > 0 ? 1 : 0;
      if (first == 1 && members.size() == 1) {
        ar << kCornerOnly;
        continue;
      }
      for (size_t at = first; at < members.size();) {
        size_t end = at;
        while (end < members.size() && end - at < kLongestRun && members[end]->code[3] == members[at]->code[3]) ++end;
        ar << static_cast<uint8_t>(end - at) << members[at]->code[3];
        for (size_t k = at; k < end; ++k) ar << members[k]->code[2];
        at = end;
      }
      ar << kEndCell;
    }
  }
  for (int32_t column = 0; column < grid[1]; ++column)
    for (int32_t row = 0; row < grid[0]; ++row)
      for (const SubVertex* sub : membersOf(column, row)) WriteRgb(ar, ColorOf(piece.patch, sub->vertex));
}
