#pragma once

#include "player/core/KvvScene.h"

namespace kvv {

// Smooth normals: each vertex takes the normalised sum of the unit normals of
// its faces; a face too small for a direction points up.
void ComputeNormals(CMeshElm& mesh);

}  // namespace kvv
