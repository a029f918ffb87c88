#pragma once

#include "core/scene/render/camera/Camera.h"
#include "player/core/doc/PlayerView.h"

namespace kvv {

// Keeps an orbiting eye within the view's horizontal and vertical angle
// ranges seen from the target; a walk camera is never limited. 1 when the
// eye was moved.
int ApplyAngleLimits(CCamera& camera, const CAngleLimits& limits);

}  // namespace kvv
