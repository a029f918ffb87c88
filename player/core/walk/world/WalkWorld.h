#pragma once

#include "core/scene/render/camera/Camera.h"
#include "player/core/scene/Volume.h"
#include "player/core/scene/Zone.h"
#include "player/core/walk/collide/WalkLimits.h"
#include "player/core/walk/nav/Navigator.h"
#include "player/core/walk/pick/PickLists.h"
#include "player/core/walk/world/WalkSettings.h"

namespace kvv {

class CKvvScene;
class CKvvPC;

// What a scene needs for walking and picking, built once after reading: its
// volumes and fade zones, the wall and floor colliders, the navigator and
// the surface lists of the picks.
class CWalkWorld {
 public:
  // sceneSize < 0 when the file gives none.
  CWalkWorld(const CKvvScene& scene, double sceneSize, double bodyRadius);

  // Fills the colliders again from the scene's surfaces and the volumes, once
  // the volumes are built.
  void Collect();
  // Takes over the volumes and fade zones that the reader built into the
  // scene, then collects again.
  void TakeVolumes(CKvvScene& scene);
  // The surface and volume pick, then the zones. Returns the zone quad hit,
  // or null; pc records the surface or volume.
  const CQuad3D* PickSurface(CKvvPC& pc) const;
  // Tests the camera's move from `from` against the wall collider, which also
  // keeps the eye at its height over the floor beneath; false with blocked
  // set when walls stop it. Only a camera put into place follows the floor
  // collider (FollowFloor).
  bool MoveCamera(const CCamera& from, CCamera& to, uint8_t& blocked);
  void SelectHeight(bool high);
  // Both colliders take the settings' eye heights and body radius, negative
  // ones derived from the scene's bounds, and select the scene's current
  // height again.
  void TakeSettings(const WalkSettings& settings);

  CVolumeList volumes;
  CZoneList zones;
  CWalkLimits walls;
  CWalkLimits floors;
  CNavigator navigator;
  CPickLists lists;

 private:
  const CKvvScene* m_scene;
};

}  // namespace kvv
