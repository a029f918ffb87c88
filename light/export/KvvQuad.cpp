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

std::array<uint8_t, 3> ColorOf(const CLgtMsh& mesh, const CLgtQuad& quad, int32_t patch, int32_t vertex,
                               const KvvQuadColor& color) {
  return color(mesh.patches[static_cast<size_t>(patch)], quad.verts.points[static_cast<size_t>(vertex)].light);
}

// The table's entries: a corner by shared point and plane key, a side list by mesh edge and plane key.
struct Entry {
  int32_t index = 0;
  int32_t key = 0;
  int32_t owner = 0;  // the first patch it was met on
  uint8_t shared = 0;
  std::map<int32_t, int32_t> vertices;  // position along the edge, vertex
};

class Table {
 public:
  Entry& At(std::vector<Entry>& list, std::map<std::pair<int32_t, int32_t>, size_t>& index, int32_t at, int32_t key,
            int32_t patch) {
    const auto [found, added] = index.emplace(std::make_pair(at, key), list.size());
    if (added) list.push_back(Entry{at, key, patch, 0, {}});
    Entry& entry = list[found->second];
    if (entry.owner != patch) entry.shared = 1;
    return entry;
  }
  std::vector<Entry> corners;
  std::vector<Entry> sides;
  std::map<std::pair<int32_t, int32_t>, size_t> cornerIndex;
  std::map<std::pair<int32_t, int32_t>, size_t> sideIndex;
};

Table TableOf(const CLgtMsh& mesh, const CLgtQuad& quad) {
  Table table;
  const size_t count = std::min(quad.patchKey.size(), mesh.patches.size());
  for (size_t i = 0; i < count; ++i) {
    const int32_t key = quad.patchKey[i];
    if (key < 0) continue;
    const CLgtPat& patch = mesh.patches[i];
    const auto p = static_cast<int32_t>(i);
    const auto edgeOf = [&](size_t slot) {
      const int32_t e = patch.edge[slot];
      return e >= 0 && static_cast<size_t>(e) < mesh.edges.size() ? e : -1;
    };
    for (size_t slot = 0; slot < kSides; ++slot)
      if (edgeOf(slot) >= 0) table.At(table.sides, table.sideIndex, edgeOf(slot), key, p);
    // The patch's corners in perimeter order are the ends of its sides at v = 0 and 1.
    const auto end = [&](size_t slot, bool first) {
      const CLgtEdg& e = mesh.edges[static_cast<size_t>(edgeOf(slot))];
      return (patch.edgeFwd[slot] != 0) == first ? e.from : e.to;
    };
    if (edgeOf(kSlotU0) >= 0 && edgeOf(kSlotU1) >= 0) {
      const std::array<int32_t, kSides> points{end(kSlotU0, true), end(kSlotU0, false), end(kSlotU1, false),
                                               end(kSlotU1, true)};
      for (size_t k = 0; k < kSides; ++k) {
        const int32_t v = quad.CornerVertex(p, k);
        Entry& entry = table.At(table.corners, table.cornerIndex, points[k], key, p);
        if (v >= 0 && entry.vertices.empty()) entry.vertices.emplace(0, v);
      }
    }
    const std::array<int32_t, 2>& grid = quad.baseGrid[i];
    const int64_t uEnd = grid[0] * kCellSteps;
    const int64_t vEnd = grid[1] * kCellSteps;
    quad.ForEachLeafCorner(p, [&](int32_t vertex, CLgtQuad::Spot s) {
      const bool onU = s.v <= 0 || s.v >= vEnd;
      const bool onV = s.u <= 0 || s.u >= uEnd;
      if (onU == onV) return;  // inside, or a corner
      const size_t slot = onU ? (s.v <= 0 ? kSlotU0 : kSlotU1) : (s.u <= 0 ? kSlotV0 : kSlotV1);
      if (edgeOf(slot) < 0) return;
      const auto along = static_cast<int32_t>(onU ? s.u : s.v);
      const auto length = static_cast<int32_t>(onU ? uEnd : vEnd);
      Entry& entry = table.sides[table.sideIndex.at({edgeOf(slot), key})];
      entry.vertices.emplace(patch.edgeFwd[slot] != 0 ? along : length - along, vertex);
    });
  }
  return table;
}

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

// The vertices at the finest level of the patch's tree whose count a cell
// record holds: a level keeps the vertices whose fractions are multiples of
// its step, as the viewer keeps them for its coarser levels of detail.
std::vector<SubVertex> FittingLevel(std::vector<SubVertex> sorted) {
  for (uint32_t step = 2; sorted.size() > kMostInterior && step <= kCellSteps; step *= 2)
    std::erase_if(sorted, [step](const SubVertex& sub) { return sub.code[2] % step != 0 || sub.code[3] % step != 0; });
  return sorted;
}

// Rows run along the patch's u, columns along its v.
std::vector<SubVertex> Interior(const CLgtQuad& quad, int32_t patch) {
  const std::array<int32_t, 2>& grid = quad.baseGrid[static_cast<size_t>(patch)];
  std::map<int32_t, SubVertex> inside;
  quad.ForEachLeafCorner(patch, [&](int32_t vertex, CLgtQuad::Spot s) {
    if (s.u <= 0 || s.v <= 0 || s.u >= grid[0] * kCellSteps || s.v >= grid[1] * kCellSteps) return;
    SubVertex sub;
    sub.code = {static_cast<uint8_t>(s.u / kCellSteps), static_cast<uint8_t>(s.v / kCellSteps),
                static_cast<uint8_t>(s.u % kCellSteps), static_cast<uint8_t>(s.v % kCellSteps)};
    sub.vertex = vertex;
    inside.emplace(vertex, sub);
  });
  std::vector<SubVertex> sorted;
  for (const auto& [vertex, sub] : inside) sorted.push_back(sub);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const SubVertex& a, const SubVertex& b) { return a.Order() < b.Order(); });
  return FittingLevel(std::move(sorted));
}

}  // namespace

void WriteKvvQuadTable(CArchive& ar, const CLgtMsh& mesh, const CLgtQuad& quad, const KvvQuadColor& color) {
  const Table table = TableOf(mesh, quad);
  ar << kPresent;
  std::vector<const Entry*> corners;
  for (const Entry& entry : table.corners)
    if (!entry.vertices.empty()) corners.push_back(&entry);
  ar << static_cast<int16_t>(corners.size());
  for (const Entry* entry : corners) {
    ar << static_cast<int16_t>(entry->index) << static_cast<int16_t>(entry->key);
    WriteRgb(ar, ColorOf(mesh, quad, entry->owner, entry->vertices.begin()->second, color));
  }
  ar << static_cast<int16_t>(table.sides.size());
  for (const Entry& entry : table.sides) {
    ar << static_cast<int16_t>(entry.index) << static_cast<int16_t>(entry.key)
       << static_cast<int16_t>(entry.vertices.size());
    if (entry.vertices.empty()) continue;
    ar << entry.shared;
    int32_t previous = 0;
    for (const auto& [along, vertex] : entry.vertices) {
      ar << static_cast<uint8_t>(along - previous);
      previous = along;
    }
    for (const auto& [along, vertex] : entry.vertices) WriteRgb(ar, ColorOf(mesh, quad, entry.owner, vertex, color));
  }
}

void WriteKvvCellRecord(CArchive& ar, const CLgtMsh& mesh, const CLgtQuad& quad, int32_t patch,
                        const KvvQuadColor& color) {
  const auto i = static_cast<size_t>(patch);
  const std::array<int32_t, 2>& grid = quad.baseGrid[i];
  const std::vector<SubVertex> sorted = Interior(quad, patch);
  ar << kPresent << static_cast<uint8_t>(grid[1]) << static_cast<uint8_t>(grid[0])
     << static_cast<int16_t>(sorted.size()) << static_cast<int16_t>(quad.patchKey[i]);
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
      for (const SubVertex* sub : membersOf(column, row)) WriteRgb(ar, ColorOf(mesh, quad, patch, sub->vertex, color));
}
