#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "player/core/scene/KvvScene.h"

namespace kvv {

// A grid panel as the file gives it: the cells of one element block's panel list in the plane of
// its frame, merged into the rectangles that the renderer's occluding panel is built from.
class CKvvPanel {
 public:
  // A quad cell: its mesh, its four corners and the edge keys of its sides
  // (side 0 faces side 1, side 2 faces side 3).
  struct Cell {
    size_t mesh = 0;
    std::array<CVector3F, 4> quad;
    std::array<int16_t, 4> keys{};
  };

  // The frame announced by the file: z along the direction, origin at the point.
  void SetFrame(const CVector3D& point, const CVector3D& direction);
  // The first cell of a panel without a frame sets it from its quad.
  void AddCell(const Cell& cell);
  // Sizes the panel by its cells in its plane, centres the frame on them and
  // merges the cells into rectangles; the cells are dropped.
  void Finish();

  bool framed = false;
  CVector3D normal;
  float width = 0.0f;
  float height = 0.0f;
  CMatrix3D frame;    // panel to world
  CMatrix3D inverse;  // world to panel
  std::vector<Cell> cells;
  std::vector<CMeshElm> rectangles;  // flat quads never drawn

 private:
  void Merge();
  // The plane extent of the cells, minimum and maximum x and y.
  void Extent(const std::vector<size_t>& which, double lo[2], double hi[2]) const;
};

}  // namespace kvv
