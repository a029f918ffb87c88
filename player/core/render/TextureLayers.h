#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "player/core/scene/KvvMaterial.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/scene/KvvTexture.h"

namespace kvv {

class CKvvRC;

// One texture laid over a surface's faces with the coordinates its
// projection computed.
struct CMultiTxt {
  // Below this a coordinate marks a corner outside the projection's volume.
  static constexpr float kOutside = -1e10f;

  // Marks the faces the picture reaches, for a clamped picture with alpha;
  // every face otherwise.
  void UpdateCoverage(const CMeshElm& mesh);
  // Lays the texture over the (covered) faces.
  void Draw(CKvvRC& rc, const CMeshElm& mesh, const CMaterial* material) const;

  CTexture* texture = nullptr;  // the projection's texture
  bool alive = true;
  bool projectionAlive = true;
  bool perVertex = true;          // planar projections: one coordinate per vertex, else per face corner
  std::vector<CTexCoord> coords;  // empty: none computed
  std::vector<uint8_t> coverage;  // per face; empty: every face
};

// The texture layers of one surface: which are drawn, from which layer on,
// and whether they cover the base faces.
class CMultiTxtAry {
 public:
  // Chooses the layers to draw: from the topmost opaque one upward, or all
  // of them over the base when every drawn texture has alpha.
  void SetCurrent();
  // Whether the layers hide the base faces, which are then not drawn.
  bool CoversBase(const CKvvRC& rc) const;
  // Draws the chosen layers, over the base with a polygon offset when it shows.
  void DrawAll(CKvvRC& rc, const CMeshElm& mesh, const CMaterial* material) const;

  std::vector<CMultiTxt> layers;
  bool hasLayers = false;
  bool offset = true;
  bool sphere = false;
  size_t current = 0;
};

}  // namespace kvv
