/*
 * Holds what a wall meets and turns it into the face lines its own faces are trimmed or cut at.
 * The join search fills the end joins and adds crossings to a sorted list, then GetFace reads them
 * back. MarkChanged passes a change on to the recorded walls and columns, so UpdateJoins runs it
 * before the records are refilled, for the old neighbours, and again after, for the new ones.
 */
#include "model/elements/structure/walls/WallJoin.h"

#include <algorithm>

#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"

CWallJoin CWallJoin::EndJoin(uint8_t start) {
  CWallJoin join;
  join.m_kind = kEndJoin;
  join.m_end = start;
  join.m_t = start ? 0.0 : 1.0;
  return join;
}

CWallJoin CWallJoin::Crossing(uint8_t side, double t) {
  CWallJoin join;
  join.m_kind = kCrossing;
  join.m_end = side;
  join.m_t = t;
  return join;
}

void CWallJoin::SetNeighbour(int side, CWall* wall, uint8_t direction) {
  if (side == CWall::kRightSide) {
    m_pRight = wall;
    m_dir[kSlotRight] = direction;
  } else {
    m_pLeft = wall;
    m_dir[kSlotLeft] = direction;
  }
}

bool CWallJoin::IsFree() const { return m_pColumn == nullptr && m_pRight == nullptr && m_pLeft == nullptr; }

bool CWallJoin::Matches(const CWallJoin& other) const {
  return m_kind == other.m_kind && m_end == other.m_end && m_t == other.m_t;
}

void CWallJoin::Merge(const CWallJoin& other) {
  // The parameter is not compared, and the receiver keeps its own. Null pointers overwrite
  // nothing, so a column merged into a crossing leaves its crossing wall in place.
  if (m_kind != other.m_kind || m_end != other.m_end) return;
  if (other.m_pColumn != nullptr) {
    m_pColumn = other.m_pColumn;
    m_dir[kSlotColumn] = other.m_dir[kSlotColumn];
  }
  if (other.m_pCross != nullptr) {
    m_pCross = other.m_pCross;
    m_dir[kSlotCross] = other.m_dir[kSlotCross];
  }
  if (other.m_pCovering != nullptr) {
    m_pCovering = other.m_pCovering;
    m_hidden = other.m_hidden;
  }
  if (other.m_pRight != nullptr) {
    m_pRight = other.m_pRight;
    m_dir[kSlotRight] = other.m_dir[kSlotRight];
  }
  if (other.m_pLeft != nullptr) {
    m_pLeft = other.m_pLeft;
    m_dir[kSlotLeft] = other.m_dir[kSlotLeft];
  }
}

std::optional<CLine2D> CWallJoin::GetFace(int which, const CWall* wall) const {
  if (m_pColumn != nullptr) {
    if (const CLine2D* face = m_pColumn->GetFaceForWall(wall, *this, which)) return *face;
  }
  if (m_kind == kEndJoin) {
    const CWall* neighbour = which == CWall::kRightSide ? m_pRight : m_pLeft;
    if (neighbour == nullptr) return std::nullopt;
    const uint8_t direction = m_dir[which == CWall::kRightSide ? kSlotRight : kSlotLeft];
    // When both walls start at the same point, the right neighbour is stored with direction 0, so
    // this wall's right face meets the neighbour's left face.
    return neighbour->GetUntrimmedFace(direction ? CWall::kRightSide : CWall::kLeftSide);
  }
  if (m_pCross == nullptr) return std::nullopt;
  // Direction 1 pairs right with right and left with left; 0 swaps them.
  return m_pCross->GetUntrimmedFace(m_dir[kSlotCross] == which ? CWall::kRightSide : CWall::kLeftSide);
}

void CWallJoin::MarkChanged() const {
  for (CWall* wall : {m_pRight, m_pLeft, m_pCross}) {
    if (wall == nullptr) continue;
    wall->m_changed = 1;
    // Trimming leaves an end with no face to meet where it is, so without this reset a wall would
    // stay cut after its neighbour has gone.
    wall->SetLine(wall->m_line);
  }
  // A column's faces are cut around the walls in it: it is rebuilt with them.
  for (CColumn* column : {m_pColumn, m_pCovering}) {
    if (column != nullptr) column->m_changed = 1;
  }
}

void CWallJoin::Clear() {
  m_pColumn = nullptr;
  m_pCross = nullptr;
  m_pCovering = nullptr;
  m_hidden = 0;
  m_pRight = nullptr;
  m_pLeft = nullptr;
  m_dir.fill(1);
}

CWallJoin* CWallJoinList::Add(const CWallJoin& join, bool refuseDuplicate) {
  for (const auto& existing : m_joins) {
    if (!existing->Matches(join)) continue;
    // The first wall to cross at a parameter keeps it; a record holding only a column still
    // accepts one.
    if (refuseDuplicate && existing->m_pCross != nullptr) return nullptr;
    existing->Merge(join);
    return existing.get();
  }
  const auto later =
      std::find_if(m_joins.begin(), m_joins.end(), [&join](const auto& other) { return other->m_t > join.m_t; });
  // Adding 0.4 to 0.2 and 0.7 inserts before 0.7. Later insertions move only the owning pointers,
  // so the returned record stays valid until the list is cleared.
  return m_joins.insert(later, std::make_unique<CWallJoin>(join))->get();
}

void CWallJoinList::MarkChanged() const {
  for (const auto& join : m_joins) join->MarkChanged();
}
