#pragma once

#include <cstddef>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "model/elements/structure/walls/Wall.h"

// The walls of an n x n grid of square rooms, one wall per cell edge: for
// grid line i and cell j, the horizontal wall and then the vertical one.
inline std::vector<CElement*> GridWalls(int n, double cell) {
  std::vector<CElement*> walls;
  walls.reserve(2 * static_cast<std::size_t>(n) * (n + 1));
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j < n; ++j) {
      walls.push_back(new CWall(CLine2D({cell * j, cell * i}, {cell * (j + 1), cell * i})));
      walls.push_back(new CWall(CLine2D({cell * i, cell * j}, {cell * i, cell * (j + 1)})));
    }
  }
  return walls;
}

// Where GridWalls puts the vertical wall of grid line i and cell j.
inline std::size_t GridVerticalWall(int n, int i, int j) { return 2 * (static_cast<std::size_t>(i) * n + j) + 1; }
