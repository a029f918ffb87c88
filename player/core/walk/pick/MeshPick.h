#pragma once

#include "core/geometry/primitives/Matrix.h"
#include "player/core/scene/PickContext.h"

namespace kvv {

struct CMeshElm;

// Tests every face of the mesh, placed by `transform` when one is given,
// against the pick point with the context's face rules; the nearest face not
// farther than the context's best is recorded (hit point, normal, distance,
// face). 1 when a face was recorded. A mesh wholly behind the eye is never hit.
int HitTestMesh(const CMeshElm& mesh, CKvvPC& pc, const CMatrix3D* transform);

}  // namespace kvv
