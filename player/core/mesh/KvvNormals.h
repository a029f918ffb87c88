#pragma once

#include "player/core/scene/KvvScene.h"

namespace kvv {

// Smooth normals: each vertex takes the normalised sum of the unit normals of
// its faces; a face too small for a direction points up.
void ComputeNormals(CMeshElm& mesh);

// Whether a quad's corners lie flat: the normalised crosses at corners 0 and 2 agree within 0.999.
bool IsFlatQuad(const std::array<CVector3F, 4>& corners);

}  // namespace kvv
