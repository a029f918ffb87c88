#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "player/core/render/Surface.h"
#include "player/core/scene/KvvScene.h"

namespace kvv {

// A wall or floor panel as the occlusion sees it: the rectangles merged from
// its cells, each a flat quad that may hide what lies behind the panel.
class CPanel {
 public:
  // The panel's plane: through corner 0 of the first rectangle, z along its normal.
  explicit CPanel(const std::array<CVector3F, CSurface::kQuadCorners>& first);

  // Adds a merged rectangle of four corners (counter-clockwise seen from the front).
  CSurface& AddRectangle(const std::array<CVector3F, CSurface::kQuadCorners>& corners);
  // The height of a world point above the panel's plane.
  double LocalZ(const CVector3D& p) const { return local.Transform(p).z; }

  CMatrix3D local;  // world to panel-local
  std::vector<std::unique_ptr<CMeshElm>> meshes;
  std::vector<std::unique_ptr<CSurface>> rectangles;
};

}  // namespace kvv
