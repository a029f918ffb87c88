#pragma once

#include <memory>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Quad.h"
#include "core/geometry/primitives/Vector.h"

// The pieces of a section inside a room: each group becomes one floor or
// ceiling surface, its first loop the outline and the further loops holes.
class CCutGrpAry {
 public:
  int GetSize() const { return static_cast<int>(m_groups.size()); }
  bool IsEmpty() const { return m_groups.empty(); }
  CLoop3DAry& operator[](int i) { return m_groups[static_cast<size_t>(i)]; }
  const CLoop3DAry& operator[](int i) const { return m_groups[static_cast<size_t>(i)]; }
  // A new group holding the loop.
  CLoop3DAry& AddGroup(const CLoop3D& loop);
  // Drops consecutive and closing repeats from every loop and recomputes its normal.
  void Clean();

  std::vector<CLoop3DAry> m_groups;
};

// The cut of a flat section at the height: one group of all the loops, the
// boundary as given and the islands backwards; every loop reversed for a
// ceiling.
std::unique_ptr<CCutGrpAry> CutFlat(const std::vector<CLoop2D>& loops, double height, bool ceiling);

// The cut of a section of faces (quadrilaterals anticlockwise in plan) over
// a room's loops (boundary anticlockwise first, islands clockwise after it):
// the pieces of every face that lie in the room, at the heights of the
// face's plane, ceiling loops running the other way. A section without faces
// gives the room's loops at the height; null when nothing lies inside.
std::unique_ptr<CCutGrpAry> CutFaces(const std::vector<CLoop2D>& loops, const std::vector<CQuad3D>& faces,
                                     double height, bool ceiling);

// The heights of a section of faces along a plan segment, written to out:
// the segment's ends, every crossing with an edge, and at a crossing where
// the surface jumps a second point at the same plan position. Points outside
// every face take the height. The number of points, or 0 (out untouched) for
// a segment shorter than 0.001.
int ProfileOfFaces(const CLine2D& line, const std::vector<CLine3D>& edges, const std::vector<CQuad3D>& faces,
                   double height, std::vector<CVector3D>& out);

// Index of the first face from `first` on whose quadrilateral contains the
// point in plan; -1 when none.
int FindQuad(const std::vector<CQuad3D>& faces, const CVector2D& point, int first);
