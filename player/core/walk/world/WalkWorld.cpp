#include "player/core/walk/world/WalkWorld.h"

#include "player/core/scene/KvvScene.h"
#include "player/core/scene/PickContext.h"

namespace kvv {

CWalkWorld::CWalkWorld(const CKvvScene& scene, double sceneSize, double bodyRadius)
    : navigator(sceneSize), m_scene(&scene) {
  lists.Build(scene);
  walls.bodyRadius = bodyRadius;
  floors.bodyRadius = bodyRadius;
  Collect();
}

void CWalkWorld::Collect() {
  walls.CollectQuads(m_scene->meshes, volumes.volumes, 1);
  floors.CollectQuads(m_scene->meshes, volumes.volumes, 0);
}

void CWalkWorld::TakeVolumes(CKvvScene& scene) {
  volumes = std::move(scene.volumes);
  zones = std::move(scene.zones);
  scene.volumes = {};
  scene.zones = {};
  Collect();
}

const CQuad3D* CWalkWorld::PickSurface(CKvvPC& pc) const {
  PickLists(pc, lists, &volumes);
  return zones.Pick(pc);
}

bool CWalkWorld::MoveCamera(const CCamera& from, CCamera& to, uint8_t& blocked) {
  // The walls' own floor test keeps the walker on the floor. Following the
  // floor collider as well would carry it through a wall or a part that it
  // faces within two body radii.
  return walls.CollideMove(from, to, &zones, blocked);
}

void CWalkWorld::SelectHeight(bool high) {
  walls.SelectHeight(high);
  floors.SelectHeight(high);
}

void CWalkWorld::TakeSettings(const WalkSettings& settings) {
  const WalkSettings resolved = settings.Resolved(m_scene->bounds);
  const bool resized = walls.bodyRadius != resolved.bodyRadius;
  for (CWalkLimits* limits : {&walls, &floors}) {
    limits->highEye = resolved.highEye;
    limits->lowEye = resolved.lowEye;
    limits->bodyRadius = resolved.bodyRadius;
  }
  // Which recesses a walker's body fits into follows its radius.
  if (resized) Collect();
  SelectHeight(m_scene->eyeHigh != 0);
}

}  // namespace kvv
