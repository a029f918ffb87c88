#include "model/elements/structure/walls/WallIndex.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/context/ModelContext.h"
#include "model/elements/structure/walls/Wall.h"

namespace {

// How near a wall must come to a box to be answered: far beyond the joins'
// tolerance of 0.001 mm.
constexpr double kNearDistance = 1.0;
// Two centre lines that the join tests find crossing may in truth pass each
// other: rounding (of the coordinates and of the cross products) moves the
// crossing parameter on one of them by up to about 8 eps M² / det, M the
// largest of the distances, lengths and coordinates involved and det the
// cross product of the two lines, at least 0.001 for the tests to take it;
// the crossing then moves by that times the line's length. The tests' own
// slack of 1e-10 of the parameter is added as well.
constexpr double kRoundingReach = 8.0 * 2.3e-16 / 0.001;
constexpr double kParameterSlack = 1e-10;
// Starts lie at most this many times the largest coordinate apart.
constexpr double kAcross = 3.0;
// Cells are about as long as the mean wall, within these bounds (mm).
constexpr double kMinWallCell = 100.0;
constexpr double kMaxWallCell = 1e6;
// A wall over more cells than this is taken by every query.
constexpr double kMaxCellsPerWall = 64.0;
// Cell coordinates of plans beyond any real one share the outermost cells.
constexpr double kFarWallCell = 1e15;

bool IsFiniteBox(const CBox2D& box) {
  return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x) && std::isfinite(box.max.y);
}

bool SameCoordinate(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

double CellCount(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  return (static_cast<double>(x1) - static_cast<double>(x0) + 1.0) *
         (static_cast<double>(y1) - static_cast<double>(y0) + 1.0);
}

}  // namespace

CBox2D LineBox(const CLine2D& line) {
  CBox2D box;
  box.Extend(line.start);
  box.Extend(line.end);
  return box;
}

CBox2D PointBox(const CVector2D& point) {
  CBox2D box;
  box.Extend(point);
  return box;
}

size_t CWallIndex::WallCellHash::operator()(const WallCell& c) const {
  return std::hash<uint64_t>()(static_cast<uint64_t>(c.x) * 73856093ULL ^ static_cast<uint64_t>(c.y) * 19349663ULL);
}

CWallIndex::CWallIndex(const std::vector<CWall*>& walls) : m_walls(walls), m_taken(walls.size(), 0) {
  m_lines.reserve(walls.size());
  double extent = 0.0;
  double length = 0.0;
  double longest = 0.0;
  int finite = 0;
  for (const CWall* wall : walls) {
    m_lines.push_back(wall->m_line);
    const CBox2D box = LineBox(wall->m_line);
    if (!IsFiniteBox(box)) continue;
    extent = std::max({extent, std::fabs(box.min.x), std::fabs(box.min.y), std::fabs(box.max.x), std::fabs(box.max.y)});
    const double wallLength = wall->m_line.GetLength();
    length += wallLength;
    longest = std::max(longest, wallLength);
    ++finite;
  }
  const double reach = std::max(kAcross * extent, longest);
  m_margin = kNearDistance + kParameterSlack * longest + kRoundingReach * reach * reach * longest;
  if (finite > 0) m_cellSize = std::clamp(length / finite, kMinWallCell, kMaxWallCell);
  // The walls of each cell, cell by cell in one array: the cells are counted
  // first, so that the index is built without an allocation per cell.
  std::vector<std::pair<WallCell, uint32_t>> entries;
  entries.reserve(4 * m_lines.size());
  for (uint32_t i = 0; i < m_lines.size(); ++i) {
    CBox2D grown;
    if (!Grown(LineBox(m_lines[i]), grown)) {
      m_everywhere.push_back(i);
      continue;
    }
    const int64_t x0 = CellCoordinate(grown.min.x);
    const int64_t y0 = CellCoordinate(grown.min.y);
    const int64_t x1 = CellCoordinate(grown.max.x);
    const int64_t y1 = CellCoordinate(grown.max.y);
    if (CellCount(x0, y0, x1, y1) > kMaxCellsPerWall) {
      m_everywhere.push_back(i);
      continue;
    }
    for (int64_t x = x0; x <= x1; ++x) {
      for (int64_t y = y0; y <= y1; ++y) entries.emplace_back(WallCell{x, y}, i);
    }
  }
  // An open table at most half full: a cell is found in a probe or two.
  size_t slots = 1;
  while (slots < 2 * entries.size()) slots *= 2;
  m_cells.assign(slots, CellSlot{});
  m_mask = slots - 1;
  for (const auto& [cell, wall] : entries) {
    CellSlot& slot = m_cells[SlotOf(cell)];
    slot.cell = cell;
    slot.used = true;
    ++slot.count;
  }
  uint32_t first = 0;
  for (CellSlot& slot : m_cells) {
    slot.first = first;
    first += slot.count;
    slot.count = 0;
  }
  m_members.resize(entries.size());
  for (const auto& [cell, wall] : entries) {
    CellSlot& slot = m_cells[SlotOf(cell)];
    m_members[slot.first + slot.count++] = wall;
  }
  std::vector<std::pair<const void*, uint32_t>> named;
  named.reserve(4 * walls.size());
  for (uint32_t i = 0; i < walls.size(); ++i) {
    for (const CWallJoin* join : {&walls[i]->m_startJoin, &walls[i]->m_endJoin}) {
      for (const void* element : {static_cast<const void*>(join->m_pColumn), static_cast<const void*>(join->m_pCross),
                                  static_cast<const void*>(join->m_pRight), static_cast<const void*>(join->m_pLeft)}) {
        if (element != nullptr) named.emplace_back(element, i);
      }
    }
    for (int side : {CWall::kRightSide, CWall::kLeftSide}) {
      for (const auto& crossing : walls[i]->GetCrossings(side).GetJoins()) {
        if (crossing->m_pCross != nullptr) named.emplace_back(crossing->m_pCross, i);
      }
    }
  }
  size_t namedSlots = 1;
  while (namedSlots < 2 * named.size()) namedSlots *= 2;
  m_namedSlots.assign(namedSlots, NamedSlot{});
  m_namedMask = namedSlots - 1;
  m_namingLinks.reserve(named.size());
  for (const auto& [element, wall] : named) {
    NamedSlot& slot = m_namedSlots[NamedSlotOf(element)];
    slot.named = element;
    m_namingLinks.push_back({wall, slot.head});
    slot.head = static_cast<int>(m_namingLinks.size()) - 1;
  }
}

size_t CWallIndex::NamedSlotOf(const void* named) const {
  const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(named));
  size_t at = static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ULL >> 32) & m_namedMask;
  while (m_namedSlots[at].named != nullptr && m_namedSlots[at].named != named) at = (at + 1) & m_namedMask;
  return at;
}

size_t CWallIndex::SlotOf(const WallCell& cell) const {
  size_t at = WallCellHash()(cell) & m_mask;
  while (m_cells[at].used && !(m_cells[at].cell == cell)) at = (at + 1) & m_mask;
  return at;
}

int64_t CWallIndex::CellCoordinate(double v) const {
  // Cells are centred on the multiples of their size: walls drawn on a
  // module as long as the mean wall end in the middle of a cell, not on the
  // corner where four cells meet and every query would take all four.
  return static_cast<int64_t>(std::clamp(std::floor(v / m_cellSize + 0.5), -kFarWallCell, kFarWallCell));
}

bool CWallIndex::Grown(const CBox2D& box, CBox2D& grown) const {
  if (!IsFiniteBox(box)) return false;
  grown = box;
  grown.min -= CVector2D(m_margin, m_margin);
  grown.max += CVector2D(m_margin, m_margin);
  return IsFiniteBox(grown);
}

void CWallIndex::Near(std::initializer_list<CBox2D> boxes, std::vector<CWall*>& out) const {
  out.clear();
  if (++m_stamp == 0) {
    std::fill(m_taken.begin(), m_taken.end(), 0);
    m_stamp = 1;
  }
  std::vector<uint32_t>& found = m_found;
  found.clear();
  const auto take = [&](uint32_t i) {
    if (m_taken[i] == m_stamp) return;
    m_taken[i] = m_stamp;
    found.push_back(i);
  };
  for (const uint32_t i : m_everywhere) take(i);
  for (const CBox2D& box : boxes) {
    CBox2D grown;
    const bool finite = Grown(box, grown);
    const int64_t x0 = finite ? CellCoordinate(grown.min.x) : 0;
    const int64_t y0 = finite ? CellCoordinate(grown.min.y) : 0;
    const int64_t x1 = finite ? CellCoordinate(grown.max.x) : 0;
    const int64_t y1 = finite ? CellCoordinate(grown.max.y) : 0;
    // A box over more cells than there are walls: every wall, in order.
    if (!finite || CellCount(x0, y0, x1, y1) > static_cast<double>(m_walls.size())) {
      out = m_walls;
      return;
    }
    for (int64_t x = x0; x <= x1; ++x) {
      for (int64_t y = y0; y <= y1; ++y) {
        const CellSlot& slot = m_cells[SlotOf(WallCell{x, y})];
        for (uint32_t k = slot.first; k < slot.first + slot.count; ++k) take(m_members[k]);
      }
    }
  }
  std::sort(found.begin(), found.end());
  out.reserve(found.size());
  for (const uint32_t i : found) out.push_back(m_walls[i]);
}

bool CWallIndex::Matches(const std::vector<CWall*>& walls) const {
  if (walls != m_walls) return false;
  for (size_t i = 0; i < walls.size(); ++i) {
    const CLine2D& line = walls[i]->m_line;
    const CLine2D& indexed = m_lines[i];
    // Exactly where they ran (not a tolerance): a wall a hair off could be missed.
    if (!SameCoordinate(line.start.x, indexed.start.x) || !SameCoordinate(line.start.y, indexed.start.y) ||
        !SameCoordinate(line.end.x, indexed.end.x) || !SameCoordinate(line.end.y, indexed.end.y)) {
      return false;
    }
  }
  return true;
}

void CWallIndex::NamingCandidates(const void* element, std::vector<CWall*>& out) const {
  out.clear();
  if (element != nullptr && !m_namedSlots.empty()) {
    for (int at = m_namedSlots[NamedSlotOf(element)].head; at >= 0; at = m_namingLinks[static_cast<size_t>(at)].next) {
      out.push_back(m_walls[m_namingLinks[static_cast<size_t>(at)].wall]);
    }
  }
  out.insert(out.end(), m_rejoined.begin(), m_rejoined.end());
}

void CWallIndex::NoteJoinsFound(CWall* wall) const { m_rejoined.push_back(wall); }

const std::vector<CWall*>& WallsNaming(const CModelContext& doc, const CWall& wall, std::vector<CWall*>& scratch) {
  const CWallIndex* index = doc.GetWallIndex();
  if (index == nullptr) return doc.GetWalls();
  index->NamingCandidates(&wall, scratch);
  return scratch;
}

const std::vector<CWall*>& WallsNear(const CModelContext& doc, std::initializer_list<CBox2D> boxes,
                                     std::vector<CWall*>& scratch) {
  const CWallIndex* index = doc.GetWallIndex();
  if (index == nullptr) return doc.GetWalls();
  index->Near(boxes, scratch);
  return scratch;
}
