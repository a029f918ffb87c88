#pragma once

#include <memory>

#include "core/scene/render/camera/Camera.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/scene/PickContext.h"

namespace kvv::walk_test {

// A square of side 2h centred at (x, y) at height z, facing up, as one quad face.
inline std::unique_ptr<CMeshElm> Square(double x, double y, double z, double h, int32_t id, bool quad) {
  auto mesh = std::make_unique<CMeshElm>();
  const auto f = [](double v) { return static_cast<float>(v); };
  mesh->positions = {
      {f(x - h), f(y - h), f(z)}, {f(x + h), f(y - h), f(z)}, {f(x + h), f(y + h), f(z)}, {f(x - h), f(y + h), f(z)}};
  mesh->faceSizes = {4};
  mesh->indices = {0, 1, 2, 3};
  mesh->flatQuad = quad;
  mesh->pickId = id;
  return mesh;
}

// A fresh pick context at a window point of the camera.
inline CKvvPC PickAt(const CCamera& camera, int x, int y) {
  CKvvPC pc;
  pc.camera = &camera;
  pc.ResetHit();
  pc.SetPoint(x, y);
  return pc;
}

}  // namespace kvv::walk_test
