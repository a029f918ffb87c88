#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/viewerfile/KvvProjection.h"

namespace kvv {

struct CMeshElm;
struct CTexture;

// The coordinates that one texture layer of a mesh takes from its projection.
struct CLayerCoords {
  // The coordinate of a vertex outside the volume of a clamped cut-out picture.
  static constexpr float kOutside = -2e10f;
  bool perVertex = true;          // planes: one per vertex; the other kinds one per face corner
  std::vector<CTexCoord> coords;  // empty: none computed
};

// Lays a projection's texture on a mesh: the record's placement is the
// projection's frame in the mesh's coordinates, and `placement`, when given,
// takes the mesh there first. No coordinates for the fixed kind, an unknown
// kind or without a texture.
CLayerCoords ComputeTexCoords(const KvvProjectionRecord& projection, const CTexture* texture, const CMeshElm& mesh,
                              const CMatrix3D* placement = nullptr);

}  // namespace kvv
