#pragma once

#include <cstddef>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Quad.h"
#include "player/core/scene/KvvScene.h"

namespace kvv {

class CKvvPC;
class CVolumeList;

// A surface as the picks see it: its quad (panel cells and flat quads) or
// its bounds, whether the last sort left it active, and the group of a
// part that places it when it has one.
struct CPickSurface {
  // The group's move since the scene was read, as the last placement left it; null while it has none.
  const CMatrix3D* Move() const { return group != nullptr && group->placedAway ? &group->move : nullptr; }

  const CMeshElm* surface = nullptr;
  bool active = true;
  const CMeshGroup* group = nullptr;
  CQuad3D quad;
  CBox3D box;  // world bounds of the surface as stored
};

// The surfaces of a scene in two lists: quads (panel cells and flat quads)
// and meshes, in the scene's order; the later entry wins a tie. Runs of
// entries carry the bounds of their surfaces, so that a pick passes over
// the runs that its line misses.
struct CPickLists {
  static constexpr size_t kRun = 64;

  // The surfaces of the scene's meshes; those of a part's groups are picked
  // where the scene's last placement moved them (UpdatePlacement).
  void Build(const CKvvScene& scene);
  // The bounds of the runs again, after entries changed.
  void Bound();

  std::vector<CPickSurface> quads;
  std::vector<CPickSurface> meshes;
  std::vector<CBox3D> quadRuns;  // of entries kRun x i .. kRun x (i + 1) - 1
  std::vector<CBox3D> meshRuns;
};

// The surface pick of walk targets and the hover cursor: quads picked by
// their own quad, then the volumes, then the meshes with an identifier; the
// nearest hit wins. True when a surface or volume was recorded.
bool PickLists(CKvvPC& pc, const CPickLists& lists, const CVolumeList* volumes);

}  // namespace kvv
