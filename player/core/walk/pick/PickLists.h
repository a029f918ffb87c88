#pragma once

#include <span>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Quad.h"

namespace kvv {

class CKvvScene;
class CPC;
class CVolumeList;
struct CMeshElm;

// A surface as the picks see it: its quad (panel cells and flat quads) or
// its bounds, whether the last sort left it active, and the world matrix of
// its transform group when it has one.
struct CPickSurface {
  const CMeshElm* surface = nullptr;
  bool active = true;
  const CMatrix3D* groupMatrix = nullptr;
  CQuad3D quad;
  CBox3D box;
};

// The surfaces of a scene in two lists: quads (panel cells and flat quads)
// and meshes, in the scene's order; the later entry wins a tie.
struct CPickLists {
  void Build(const CKvvScene& scene);

  std::vector<CPickSurface> quads;
  std::vector<CPickSurface> meshes;
};

// The surface pick of walk targets and the hover cursor: quads picked by
// their own quad, then the volumes, then the meshes with an identifier; the
// nearest hit wins. True when a surface or volume was recorded.
bool PickLists(CPC& pc, std::span<const CPickSurface> quads, std::span<const CPickSurface> meshes,
               const CVolumeList* volumes);

}  // namespace kvv
