#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "player/core/scene/KvvScene.h"

namespace kvv {

// A point of a patch panel: u along the rows and v along the columns, 256
// steps a cell, with its light colour.
struct PatchPoint {
  int32_t u = 0;
  int32_t v = 0;
  Rgb color{};
};

// The points of one patch panel in order of u, then v, and the meshes they
// make at a level of detail.
class CPatchGrid {
 public:
  static constexpr int32_t kCellSteps = 256;
  static constexpr int kMaxDepth = 8;
  CPatchGrid(int rows, int columns, std::vector<PatchPoint> points);

  // The finest level any point needs: 8 - the lowest bit set in a v fraction, 0 for none.
  int Depth() const;
  // Vertices of the points kept at the level, placed between the corners
  // (0, 0), (0, S), (R, 0), (R, S), with their raw colours, and the faces of
  // their cells.
  void Build(int level, const std::array<CVector3F, 4>& corners, CMeshElm& mesh) const;
  const std::vector<PatchPoint>& Points() const { return m_points; }

 private:
  int m_rows;
  int m_columns;
  std::vector<PatchPoint> m_points;
};

// The corner entries and edge-point lists of one panel list, by vertex or
// edge index and panel key.
struct KvvPanelEdges {
  struct Corner {
    CVector3F position;
    Rgb color{};
  };
  struct Points {
    std::vector<int32_t> sums;  // running sums along the edge, 256 steps a cell
    std::vector<Rgb> colors;
  };
  using Key = std::pair<int32_t, int32_t>;
  std::map<Key, Corner> corners;
  std::map<Key, Points> lists;
};

// The corners and side points of a patch panel from the edge-point lists of
// its four sides (edges[sides[k]], the side directions in bits 0 to 3), added
// to its interior points; false when a list or a corner entry is missing.
bool AddPatchSides(const KvvPanelEdges& table, const std::vector<std::array<int16_t, 2>>& edges,
                   const std::array<int16_t, 4>& sides, uint8_t directions, int rows, int columns, int16_t key,
                   std::vector<PatchPoint>& points, std::array<CVector3F, 4>& corners);

// Turns every four-vertex face so that it splits along its smoother diagonal
// by the shaded colours.
void TurnQuadsToSmootherDiagonal(CMeshElm& mesh);

}  // namespace kvv
