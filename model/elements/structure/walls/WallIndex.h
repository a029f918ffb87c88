#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Line.h"

class CModelContext;
class CWall;

// The walls of a plan by where their centre lines run, so that a wall looks
// for what meets its ends or crosses it among the walls near it, not among
// all of them. A structure rebuild holds one while it finds joins: no
// centre line moves during a rebuild. A query answers a superset of the
// walls that come within a millimetre of its boxes (more than the 0.001 mm
// the join tests allow, and more than their rounding can reach), in the
// order of the wall list, live and dead alike: the caller's own tests, in
// that order, then find exactly what a walk over every wall finds.
class CWallIndex {
 public:
  explicit CWallIndex(const std::vector<CWall*>& walls);

  // The walls that may come near any of the boxes, in list order.
  void Near(std::initializer_list<CBox2D> boxes, std::vector<CWall*>& out) const;
  // The list is the one indexed and every wall in it runs where it did.
  bool Matches(const std::vector<CWall*>& walls) const;
  // The walls whose end joins or crossings may name the element, in no set
  // order: those whose joins or crossings named it when the index was made
  // and those that found their joins anew since.
  void NamingCandidates(const void* element, std::vector<CWall*>& out) const;
  // The wall found its end joins anew: they may name other walls now.
  void NoteJoinsFound(CWall* wall) const;

 private:
  struct WallCell {
    int64_t x;
    int64_t y;
    bool operator==(const WallCell& other) const { return x == other.x && y == other.y; }
  };
  struct WallCellHash {
    size_t operator()(const WallCell& c) const;
  };
  // A cell's place in the open table of cells: its walls in m_members, none
  // in a slot no cell took.
  struct CellSlot {
    WallCell cell{0, 0};
    uint32_t first = 0;
    uint32_t count = 0;
    bool used = false;
  };

  int64_t CellCoordinate(double v) const;
  // The slot that holds the cell, or the free one where it would go.
  size_t SlotOf(const WallCell& cell) const;
  // The box grown by the margin; false when it is not finite.
  bool Grown(const CBox2D& box, CBox2D& grown) const;

  std::vector<CWall*> m_walls;
  std::vector<CLine2D> m_lines;  // as indexed
  double m_cellSize = 1.0;
  double m_margin = 1.0;
  // Walls over too many cells, or not finite: every query takes them.
  std::vector<uint32_t> m_everywhere;
  // The cells walls run over, in an open table with linear probes.
  std::vector<CellSlot> m_cells;
  size_t m_mask = 0;
  // The walls of each cell, as the cell's slot gives their place.
  std::vector<uint32_t> m_members;
  // Walls a query took already: the query's stamp.
  mutable std::vector<uint32_t> m_taken;
  mutable uint32_t m_stamp = 0;
  // A query's walls before they are sorted, kept between queries so that a
  // rebuild's many queries allocate once.
  mutable std::vector<uint32_t> m_found;
  // What the walls' end joins and crossings named when the index was made:
  // an open table by what they named, each slot with its chain of naming
  // walls.
  struct NamedSlot {
    const void* named = nullptr;
    int head = -1;  // none in a slot nothing took
  };
  struct NamingLink {
    uint32_t wall;
    int next;  // -1 ends the chain
  };
  size_t NamedSlotOf(const void* named) const;
  std::vector<NamedSlot> m_namedSlots;
  size_t m_namedMask = 0;
  std::vector<NamingLink> m_namingLinks;
  mutable std::vector<CWall*> m_rejoined;
};

// The walls of the document that may meet the boxes: from the index of the
// rebuild under way, else every wall. scratch holds the answer when it
// comes from the index.
const std::vector<CWall*>& WallsNear(const CModelContext& doc, std::initializer_list<CBox2D> boxes,
                                     std::vector<CWall*>& scratch);

// The walls of the document whose end joins or crossings may name the wall:
// from the index of the rebuild under way, else every wall. scratch holds the
// answer when it comes from the index.
const std::vector<CWall*>& WallsNaming(const CModelContext& doc, const CWall& wall, std::vector<CWall*>& scratch);

// The box of a segment, or of a point.
CBox2D LineBox(const CLine2D& line);
CBox2D PointBox(const CVector2D& point);
