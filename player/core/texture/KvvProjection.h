#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/viewerfile/KvvProjection.h"
#include "player/core/scene/KvvScene.h"

namespace kvv {

// Lays a projection's texture on a mesh: the record's placement is the
// projection's frame in the mesh's coordinates, and `placement`, when given,
// takes the mesh there first. No coordinates for the fixed kind, an unknown
// kind or without a texture.
CLayerCoords ComputeTexCoords(const KvvProjectionRecord& projection, const CTexture* texture, const CMeshElm& mesh,
                              const CMatrix3D* placement = nullptr);

}  // namespace kvv
