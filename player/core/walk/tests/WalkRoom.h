#pragma once

#include <memory>

#include "core/geometry/primitives/Quad.h"
#include "core/scene/render/camera/Camera.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/walk/collide/WalkLimits.h"

namespace kvv::walk_test {

// A box room of 4 x 4 m, 2.5 m high, its quads facing in.
inline constexpr double kSide = 4000.0;
inline constexpr double kHeight = 2500.0;

inline void AddBoxRoom(CWalkLimits& limits) {
  const double s = kSide;
  const double h = kHeight;
  limits.AddQuad(CQuad3D({0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}));  // floor, up
  limits.AddQuad(CQuad3D({0, 0, h}, {0, s, h}, {s, s, h}, {s, 0, h}));  // ceiling, down
  limits.AddQuad(CQuad3D({0, 0, 0}, {0, 0, h}, {s, 0, h}, {s, 0, 0}));  // y = 0, +y
  limits.AddQuad(CQuad3D({0, s, 0}, {s, s, 0}, {s, s, h}, {0, s, h}));  // y = s, -y
  limits.AddQuad(CQuad3D({0, 0, 0}, {0, s, 0}, {0, s, h}, {0, 0, h}));  // x = 0, +x
  limits.AddQuad(CQuad3D({s, 0, 0}, {s, 0, h}, {s, s, h}, {s, s, 0}));  // x = s, -x
}

// A quad as a panel cell of the scene; a flat quad too, as the reader marks them, when `flat`.
inline void AddCell(CKvvScene& scene, const CQuad3D& quad, bool flat = true) {
  auto mesh = std::make_unique<CMeshElm>();
  for (const CVector3D& c : quad.corners) mesh->positions.emplace_back(c);
  mesh->faceSizes = {4};
  mesh->indices = {0, 1, 2, 3};
  mesh->panelCell = true;
  mesh->flatQuad = flat;
  scene.meshes.push_back(std::move(mesh));
}

// The box room's quads as panel cells of the scene.
inline void AddBoxRoomCells(CKvvScene& scene, bool flat = true) {
  CWalkLimits room;
  AddBoxRoom(room);
  for (const CWalkQuad& q : room.quads) AddCell(scene, q.quad, flat);
}

// A partition across the room at y, declared by its group as a collision
// wall: a volume of the scene as the reader builds it.
inline void AddPartitionVolume(CKvvScene& scene, double y) {
  CMeshElm partition;
  for (const CVector3D& c :
       {CVector3D(0, y, 0), CVector3D(kSide, y, 0), CVector3D(kSide, y, kHeight), CVector3D(0, y, kHeight)})
    partition.positions.emplace_back(c);
  partition.flatQuad = true;
  CVolume& walls = scene.volumes.Current();
  walls.Init(nullptr, CVolume::kWalls, -1);
  walls.AddQuad(partition, scene.zones);
  scene.volumes.Advance();
}

// A walking camera whose target is 1000 ahead of the eye along +y.
inline CCamera WalkingCamera(const CVector3D& target) {
  CCamera camera;
  camera.m_fixedDistance = 1;
  camera.m_perspective = 1;
  camera.m_viewType = kViewPerspective;
  camera.m_target = target;
  camera.m_eye = target - CVector3D(0.0, 1000.0, 0.0);
  camera.m_up = {0.0, 0.0, 1.0};
  return camera;
}

}  // namespace kvv::walk_test
