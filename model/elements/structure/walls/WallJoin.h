#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/geometry/primitives/Line.h"

class CColumn;
class CWall;

// What a wall meets at one of its ends (an end join) or along one of its
// sides (a crossing): the column standing there and the walls whose faces
// trim or cut this wall's faces. The records are rebuilt on every network
// update, never patched; their pointers do not own.
class CWallJoin {
 public:
  static constexpr uint8_t kCrossing = 0;
  static constexpr uint8_t kEndJoin = 1;
  // Slots of the direction bytes.
  enum Slot { kSlotColumn, kSlotCross, kSlotRight, kSlotLeft, kSlotCount };

  CWallJoin() = default;
  // An end join: end byte 1 and parameter 0 at the start, 0 and 1 at the end.
  static CWallJoin EndJoin(uint8_t start);
  // A crossing on the side (1 right, 0 left) at the centre-line parameter.
  static CWallJoin Crossing(uint8_t side, double t);

  // Side 1 fills the right neighbour, 0 the left, with its direction byte.
  void SetNeighbour(int side, CWall* wall, uint8_t direction);
  // Whether the element is one of the record's walls or its column.
  bool IsMember(const void* element) const {
    if (element == nullptr) return false;
    if (element == m_pColumn) return true;
    if (m_kind == kEndJoin) return element == m_pRight || element == m_pLeft;
    return element == m_pCross;
  }
  // No column and no neighbour: the end is free.
  bool IsFree() const;
  // Same kind, same side and exactly the same parameter.
  bool Matches(const CWallJoin& other) const;
  // Takes every pointer of the other record (of the same kind and side)
  // that is set, with its direction byte.
  void Merge(const CWallJoin& other);
  // The face line that meets `wall`'s face `which` (1 right, 0 left) here:
  // the column's face that the wall meets, else the neighbour's (end join)
  // or the crossing wall's (crossing) face that faces it; none when none.
  // A wall's face is given untrimmed: whether the other wall was already
  // trimmed in this rebuild depends on the order of the walls, and a
  // trimmed line, the same line with other ends, would move the crossing
  // by a rounding from one rebuild to the next.
  std::optional<CLine2D> GetFace(int which, const CWall* wall) const;
  // Marks every wall (and column) of the record changed, the covering column
  // too, whose sides are cut around this wall; the walls' face
  // lines go back to their untrimmed place.
  void MarkChanged() const;
  // Clears the pointers and resets the direction bytes to 1.
  void Clear();

  uint8_t m_kind = kCrossing;
  uint8_t m_end = 0;  // end join: 1 start, 0 end; crossing: side, 1 right, 0 left
  double m_t = 0.0;   // parameter along the wall's centre line
  CColumn* m_pColumn = nullptr;
  CWall* m_pCross = nullptr;  // crossings only
  // The column that hides the crossing: it stands in one of the two walls
  // and the other passes through it. Passing, this wall's faces end at the
  // column's sides; hidden (1), the crossing lies within the column's own
  // cut of this wall and cuts nothing. Not owned.
  CColumn* m_pCovering = nullptr;
  uint8_t m_hidden = 0;
  CWall* m_pRight = nullptr;  // end joins only
  CWall* m_pLeft = nullptr;   // end joins only
  std::array<uint8_t, kSlotCount> m_dir{1, 1, 1, 1};
};

// The crossings of one side of a wall, in ascending parameter order.
class CWallJoinList {
 public:
  // With a record matching `join`: refused (null) when refuseDuplicate is
  // set and that record already has a crossing wall, else merged into it.
  // Otherwise a copy is inserted after every record of a smaller or equal
  // parameter.
  CWallJoin* Add(const CWallJoin& join, bool refuseDuplicate);
  void Clear() { m_joins.clear(); }
  void MarkChanged() const;

  int GetSize() const { return static_cast<int>(m_joins.size()); }
  const CWallJoin& operator[](int i) const { return *m_joins[static_cast<size_t>(i)]; }
  const std::vector<std::unique_ptr<CWallJoin>>& GetJoins() const { return m_joins; }

 private:
  std::vector<std::unique_ptr<CWallJoin>> m_joins;
};
