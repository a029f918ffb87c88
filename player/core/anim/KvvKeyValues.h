#pragma once

#include <memory>

#include "core/scene/render/camera/Camera.h"
#include "player/core/anim/KvvSpline.h"
#include "player/core/scene/KvvMaterial.h"

namespace kvv {

// The camera between two keys: target, view direction, distance and view angle
// by the splines, the eye back from the target by the current key's distance;
// the rest is the current key's.
std::unique_ptr<CCamera> CameraBetween(const KeyBundle<CCamera>& keys, double t);

// The material between two keys: colour and factors by the splines, a flag set
// when the current or the next key has it, the rest the current key's.
std::unique_ptr<CMaterial> MaterialBlend(const KeyBundle<CMaterial>& keys, float t);

}  // namespace kvv
