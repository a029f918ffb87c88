#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Vector.h"

class CPolygon;

// One moulding line of a room loop: the floor (or ceiling) line along the
// loop's faces, interrupted where openings reach it, with the room to the
// left of its direction. Break byte i is 1 when the segment from point i to
// the next is present, 0 when the line is interrupted after point i; a
// closed line ends on its first point again with break byte 1.
class CMldLine {
 public:
  // mode 1 floor (skirting), 0 ceiling (cornice); capacity reserves points.
  CMldLine(int mode, int capacity);

  int GetSize() const { return static_cast<int>(m_points.size()); }
  bool IsClosed() const;
  // Appends the piece from a to b: it continues the current run when it
  // starts where the line ends (within 0.001), else it starts a new run.
  void AddPiece(const CVector3D& a, const CVector3D& b);
  // Appends a face's line (its points along the face from its start to its
  // end), walked from its last point back to its first, without the parts
  // that edges of the openings' cut-out loops cover.
  void AddFaceLine(const std::vector<CVector3D>& line, const std::vector<const CLoop3D*>& openings);
  // Marks the line closed when its end returns to its first point.
  void Close();
  // The profile swept along the line: at every point the room-side point at
  // the thickness from the segments on either side, and both sides moved up
  // by the height (down for a negative height).
  void Sweep(double thickness, double height);
  // Quadrilaterals of the swept line: front and top of every segment, an end
  // at both ends of every run.
  int CountQuads() const;

  uint8_t m_mode;
  int m_capacity;
  std::vector<CVector3D> m_points;
  std::vector<uint8_t> m_breaks;
  // After Sweep, one per point: room-side bottom, wall-side top, room-side top.
  std::vector<CVector3D> m_roomBottom;
  std::vector<CVector3D> m_wallTop;
  std::vector<CVector3D> m_roomTop;
  double m_height = 0.0;
};

// The moulding lines of one plate; it owns them.
class CMldLineAry {
 public:
  CMldLine* Add(std::unique_ptr<CMldLine> line);
  int GetSize() const { return static_cast<int>(m_lines.size()); }
  CMldLine* operator[](int i) const { return m_lines[static_cast<size_t>(i)].get(); }
  // All swept lines as one mesh, four vertices and a normal facing away from
  // the wall and from the floor or ceiling per quadrilateral; null when there
  // is nothing to sweep.
  std::unique_ptr<CPolygon> BuildPolygon() const;

  std::vector<std::unique_ptr<CMldLine>> m_lines;
};
