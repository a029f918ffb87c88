#pragma once

#include <memory>
#include <vector>

#include "core/geometry/primitives/Quad.h"
#include "core/scene/render/camera/Camera.h"
#include "player/core/scene/KvvMaterial.h"

namespace kvv {

class CKvvPC;
class CVolume;

// A scene volume that fades out as the walking eye comes near and faces it,
// so that it can be seen and walked through.
class CZone {
 public:
  // The material itself while inactive; else a transparent copy of it, in a
  // scratch material that the next call overwrites.
  const CMaterial& Apply(const CMaterial& material) const;

  uint8_t active = 0;
  float strength = 0.0f;  // transparency while active
  const CVolume* volume = nullptr;
};

// The fade zones of a scene; the list owns them.
class CZoneList {
 public:
  CZone* Add(const CVolume* volume);
  // Sets every zone's state for the camera; true when any became active.
  bool Update(const CCamera& camera);
  // The nearest zone quad under the pick point that is not farther than the
  // context's best, or null.
  const CQuad3D* Pick(CKvvPC& pc) const;

  std::vector<std::unique_ptr<CZone>> zones;
};

}  // namespace kvv
