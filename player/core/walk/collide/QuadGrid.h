#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Quad.h"

namespace kvv {

// A plan grid over quads that answers which quads may come near a region:
// each quad is filed under every cell within its reach, its plan bounds
// grown by sqrt(3) times its size, so that any quad whose bounds in some
// rotated frame meet a box is among those filed under the box's plan bounds.
class CQuadGrid {
 public:
  void Build(std::span<const CQuad3D> quads);
  // Appends to `out` each quad filed under the plan rectangle, once.
  void Query(const CBox2D& region, std::vector<uint32_t>& out);

 private:
  int CellX(double x) const;
  int CellY(double y) const;

  CBox2D m_bounds;
  double m_cell = 1.0;
  int m_columns = 0;
  int m_rows = 0;
  std::vector<uint32_t> m_starts;  // per cell into m_entries, one more than the cells
  std::vector<uint32_t> m_entries;
  std::vector<uint32_t> m_stamps;  // per quad: the query that last took it
  uint32_t m_query = 0;
};

}  // namespace kvv
