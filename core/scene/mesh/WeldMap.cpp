#include "core/scene/mesh/WeldMap.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// Cells are a hair wider than the tolerance, so that rounding of the cell
// number can never put two vertices closer than the tolerance more than one
// cell apart; only coordinates below 16384 have neighbours that close (a
// float's spacing exceeds the tolerance above it), where the rounding error
// stays far below this margin.
constexpr double kCellMargin = 1e-6;
constexpr double kCellSize = kTolerance * (1.0 + kCellMargin);
// Cell numbers are clamped here; cells so far out hold only equal coordinates.
constexpr double kCellLimit = 4.0e18;
constexpr int32_t kNoCell = -1;
constexpr int32_t kNoVertex = -1;
constexpr float kWeldTolerance = static_cast<float>(kTolerance);

struct Cell {
  int64_t x = 0;
  int64_t y = 0;
  int64_t z = 0;
  bool operator==(const Cell&) const = default;
};

int64_t CellNumber(float coordinate) {
  double number = std::floor(static_cast<double>(coordinate) / kCellSize);
  if (number > kCellLimit) number = kCellLimit;
  if (number < -kCellLimit) number = -kCellLimit;
  return static_cast<int64_t>(number);
}

bool IsFinite(const CVector3F& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Grid cells of a mesh lie in regular steps, so the three numbers are mixed
// through a full avalanche before the table takes the low bits.
uint64_t HashCell(const Cell& cell) {
  constexpr uint64_t kMulY = 0x9E3779B97F4A7C15ull;
  constexpr uint64_t kMulZ = 0xC2B2AE3D27D4EB4Full;
  constexpr uint64_t kMix1 = 0xFF51AFD7ED558CCDull;
  constexpr uint64_t kMix2 = 0xC4CEB9FE1A85EC53ull;
  constexpr int kShift = 33;
  uint64_t h = static_cast<uint64_t>(cell.x) + static_cast<uint64_t>(cell.y) * kMulY +
               static_cast<uint64_t>(cell.z) * kMulZ;
  h ^= h >> kShift;
  h *= kMix1;
  h ^= h >> kShift;
  h *= kMix2;
  return h ^ (h >> kShift);
}

// Open-addressing table from occupied cells to dense cell numbers, with the
// cells in number order. A slot holds a hash tag and the number only, so
// that the table stays small. Most neighbour cells asked for are empty; a
// bit set of the occupied cells' hashes, smaller still, answers most of
// those without touching the table.
class CellTable {
 public:
  // Sized for vertices that share their cells with a few others, as the
  // corners of an unwelded mesh do; it grows when more cells come.
  explicit CellTable(size_t vertexCount) {
    size_t capacity = kMinCapacity;
    while (capacity < vertexCount * kLoadFactor / kVerticesPerCell) capacity *= 2;
    Allocate(capacity);
  }

  int32_t FindOrAdd(const Cell& cell) {
    const uint64_t hash = HashCell(cell);
    const auto tag = static_cast<uint32_t>(hash >> kTagShift);
    for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
      const Slot& slot = m_slots[i];
      if (slot.id == kNoCell) break;
      if (slot.tag == tag && m_cells[static_cast<size_t>(slot.id)] == cell) return slot.id;
    }
    const auto id = static_cast<int32_t>(m_cells.size());
    m_cells.push_back(cell);
    if (m_cells.size() * kLoadFactor > m_slots.size()) {
      Allocate(m_slots.size() * 2);
      for (size_t c = 0; c < m_cells.size(); ++c) Insert(HashCell(m_cells[c]), static_cast<int32_t>(c));
    } else {
      Insert(hash, id);
    }
    return id;
  }

  int32_t Find(const Cell& cell) const {
    const uint64_t hash = HashCell(cell);
    const uint64_t bit = BitOf(hash);
    if ((m_bits[bit / kWordBits] >> (bit % kWordBits) & 1) == 0) return kNoCell;
    const auto tag = static_cast<uint32_t>(hash >> kTagShift);
    for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
      const Slot& slot = m_slots[i];
      if (slot.id == kNoCell) return kNoCell;
      if (slot.tag == tag && m_cells[static_cast<size_t>(slot.id)] == cell) return slot.id;
    }
  }

  int32_t GetCount() const { return static_cast<int32_t>(m_cells.size()); }
  const std::vector<Cell>& GetCells() const { return m_cells; }

 private:
  static constexpr size_t kMinCapacity = 64;
  static constexpr size_t kLoadFactor = 2;  // at most half the slots are used
  static constexpr size_t kBitsPerSlot = 4;
  static constexpr size_t kWordBits = 64;
  // The slots, the tags and the bit set each take other bits of the hash.
  static constexpr int kTagShift = 32;
  static constexpr int kBitShift = 24;

  static constexpr size_t kVerticesPerCell = 4;

  uint64_t BitOf(uint64_t hash) const { return (hash >> kBitShift) & m_bitMask; }

  void Allocate(size_t capacity) {
    m_slots.assign(capacity, Slot{});
    m_mask = capacity - 1;
    m_bits.assign(capacity * kBitsPerSlot / kWordBits, 0);
    m_bitMask = capacity * kBitsPerSlot - 1;
  }

  void Insert(uint64_t hash, int32_t id) {
    size_t i = hash & m_mask;
    while (m_slots[i].id != kNoCell) i = (i + 1) & m_mask;
    m_slots[i] = {static_cast<uint32_t>(hash >> kTagShift), id};
    const uint64_t bit = BitOf(hash);
    m_bits[bit / kWordBits] |= uint64_t{1} << (bit % kWordBits);
  }

  struct Slot {
    uint32_t tag = 0;
    int32_t id = kNoCell;
  };
  std::vector<Slot> m_slots;
  size_t m_mask = 0;
  std::vector<uint64_t> m_bits;
  uint64_t m_bitMask = 0;
  std::vector<Cell> m_cells;
};

// The kept vertices of each cell in ascending order, as singly linked lists.
class KeptLists {
 public:
  KeptLists(int32_t cellCount, size_t vertexCount)
      : m_head(static_cast<size_t>(cellCount), kNoVertex),
        m_tail(static_cast<size_t>(cellCount), kNoVertex),
        m_next(vertexCount, kNoVertex) {}

  void Append(int32_t cell, int32_t vertex) {
    auto c = static_cast<size_t>(cell);
    if (m_tail[c] == kNoVertex) {
      m_head[c] = vertex;
    } else {
      m_next[static_cast<size_t>(m_tail[c])] = vertex;
    }
    m_tail[c] = vertex;
  }
  int32_t First(int32_t cell) const { return m_head[static_cast<size_t>(cell)]; }
  int32_t Next(int32_t vertex) const { return m_next[static_cast<size_t>(vertex)]; }

 private:
  std::vector<int32_t> m_head;
  std::vector<int32_t> m_tail;
  std::vector<int32_t> m_next;
};

// Each occupied cell's occupied neighbours, itself included, found once per
// cell rather than once per vertex (an unwelded mesh has several vertices in
// most cells).
class NeighbourLists {
 public:
  NeighbourLists(const CellTable& table, const std::vector<Cell>& cells) : m_start(cells.size() + 1, 0) {
    constexpr int kNeighbourhood = 27;
    m_cells.reserve(cells.size());
    for (size_t id = 0; id < cells.size(); ++id) {
      const Cell& home = cells[id];
      for (int n = 0; n < kNeighbourhood; ++n) {
        constexpr int kSide = 3;
        const Cell cell{home.x + n % kSide - 1, home.y + n / kSide % kSide - 1, home.z + n / (kSide * kSide) - 1};
        const int32_t found = cell == home ? static_cast<int32_t>(id) : table.Find(cell);
        if (found != kNoCell) m_cells.push_back(found);
      }
      m_start[id + 1] = static_cast<int32_t>(m_cells.size());
    }
  }

  std::span<const int32_t> Of(int32_t cell) const {
    const auto c = static_cast<size_t>(cell);
    return {m_cells.data() + m_start[c], static_cast<size_t>(m_start[c + 1] - m_start[c])};
  }

 private:
  std::vector<int32_t> m_start;
  std::vector<int32_t> m_cells;
};

class Welder {
 public:
  Welder(std::span<const CVector3F> positions, std::span<const CVector3F> normals)
      : m_positions(positions),
        m_normals(normals.size() == positions.size() ? normals : std::span<const CVector3F>()),
        m_cellOf(positions.size(), kNoCell),
        m_table(positions.size()) {}

  std::vector<int32_t> Run() {
    AssignCells();
    const NeighbourLists neighbours(m_table, m_table.GetCells());
    KeptLists kept(m_table.GetCount(), m_positions.size());
    std::vector<int32_t> map(m_positions.size(), kWeldKeep);
    for (size_t k = 0; k < m_positions.size(); ++k) {
      // A vertex with an infinite or undefined coordinate equals no other.
      if (m_cellOf[k] == kNoCell) continue;
      int32_t match = FindEarliestMatch(kept, neighbours.Of(m_cellOf[k]), static_cast<int32_t>(k));
      if (match != kNoVertex) {
        map[k] = match;
      } else {
        kept.Append(m_cellOf[k], static_cast<int32_t>(k));
      }
    }
    return map;
  }

 private:
  void AssignCells() {
    for (size_t i = 0; i < m_positions.size(); ++i) {
      const CVector3F& p = m_positions[i];
      if (!IsFinite(p)) continue;
      m_cellOf[i] = m_table.FindOrAdd({CellNumber(p.x), CellNumber(p.y), CellNumber(p.z)});
    }
  }

  bool Matches(int32_t j, int32_t k) const {
    auto a = static_cast<size_t>(j);
    auto b = static_cast<size_t>(k);
    if (!m_positions[a].IsEqual(m_positions[b], kWeldTolerance)) return false;
    return m_normals.empty() || m_normals[a].IsEqual(m_normals[b], kWeldTolerance);
  }

  // The smallest kept vertex before k that k welds to, searched in k's cell
  // and its neighbours.
  int32_t FindEarliestMatch(const KeptLists& kept, std::span<const int32_t> cells, int32_t k) const {
    int32_t best = kNoVertex;
    for (int32_t cell : cells) {
      // Each list ascends, so its first match is its earliest; stop once past the best so far.
      for (int32_t j = kept.First(cell); j != kNoVertex && (best == kNoVertex || j < best); j = kept.Next(j)) {
        if (Matches(j, k)) {
          best = j;
          break;
        }
      }
    }
    return best;
  }

  std::span<const CVector3F> m_positions;
  std::span<const CVector3F> m_normals;
  std::vector<int32_t> m_cellOf;  // per vertex
  CellTable m_table;
};

}  // namespace

std::vector<int32_t> BuildWeldMap(std::span<const CVector3F> positions, std::span<const CVector3F> normals) {
  static_assert(std::numeric_limits<float>::is_iec559);
  return Welder(positions, normals).Run();
}
