#include "player/core/walk/pick/PickLists.h"

#include "player/core/KvvScene.h"
#include "player/core/walk/pick/MeshPick.h"
#include "player/core/walk/pick/PickContext.h"
#include "player/core/walk/volume/Volume.h"

namespace kvv {

namespace {

void Record(CPC& pc, const CMeshElm& surface) {
  pc.hitSurface = &surface;
  pc.hitId = surface.pickId;
  pc.hitSub = surface.subId;
}

}  // namespace

void CPickLists::Build(const CKvvScene& scene) {
  quads.clear();
  meshes.clear();
  for (const auto& mesh : scene.meshes) {
    CPickSurface entry;
    entry.surface = mesh.get();
    if (mesh->panelCell || mesh->flatQuad) {
      entry.quad = SurfaceQuad(*mesh);
      quads.push_back(entry);
      continue;
    }
    entry.box.Reset();
    for (const CVector3F& p : mesh->positions) entry.box.Extend(CVector3D(p));
    meshes.push_back(entry);
  }
}

bool PickLists(CPC& pc, std::span<const CPickSurface> quads, std::span<const CPickSurface> meshes,
               const CVolumeList* volumes) {
  for (auto it = quads.rbegin(); it != quads.rend(); ++it) {
    const CMeshElm& surface = *it->surface;
    if (!it->active || surface.zone) continue;
    if (!surface.panelCell && !surface.flatQuad) continue;
    if (surface.pickId >= 0 && !(surface.pickId & CPC::kOwnQuadBit)) continue;
    const int hit = it->groupMatrix ? HitTestMesh(surface, pc, it->groupMatrix) : it->quad.HitTest(&pc);
    if (hit) Record(pc, surface);
  }
  if (volumes) volumes->Pick(pc);
  for (auto it = meshes.rbegin(); it != meshes.rend(); ++it) {
    const CMeshElm& surface = *it->surface;
    if (!it->active || surface.pickId < 0) continue;
    if (!it->groupMatrix && !it->box.HitTest(&pc)) continue;
    if (HitTestMesh(surface, pc, it->groupMatrix)) Record(pc, surface);
  }
  return pc.hitSurface != nullptr;
}

}  // namespace kvv
