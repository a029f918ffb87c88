#pragma once

#include <vector>

#include "core/geometry/primitives/Vector.h"

// A simple polygon of a division: its corners as points, and the vertex
// numbers they stand for.
struct CutPiece {
  std::vector<CVector2D> points;
  std::vector<int> edges;
};

// Divides the plane area bounded by the loops (outer loops, with the loops
// they contain cut out) into simple polygons of three or four corners. Each
// loop lists vertex numbers into `points`; a loop naming a point that is not
// there is left out.
std::vector<CutPiece> SepCutPgnSub(const std::vector<std::vector<int>>& loops, const std::vector<CVector2D>& points);
