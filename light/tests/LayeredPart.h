#pragma once

#include <memory>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/layers/tests/LayerFixtures.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"

namespace layered_part {

// A square face of the given size at z = 0, facing up, in the part's material.
inline std::unique_ptr<CPolygon> FacingUp(CParts& part, float size) {
  auto square = std::make_unique<CPolygon>();
  square->AllocVertex(4, CPolygon::kPositions | CPolygon::kVertexNormals);
  square->m_positions = {CVector3F(0, 0, 0), CVector3F(size, 0, 0), CVector3F(size, size, 0), CVector3F(0, size, 0)};
  square->m_normals.assign(4, CVector3F(0, 0, 1));
  square->AllocFace(1);
  square->m_corners = {4};
  square->AllocIndex(4);
  square->m_indices = {0, 1, 2, 3};
  square->m_pMaterial = part.m_materials[0];
  return square;
}

// A part of two untextured faces with texture layers on two planar
// projections, the upper one see-through: a 1000 mm square that the light mesh cuts into patches with
// both layers, and a 300 mm square kept whole with the second layer only.
// Placed turned a quarter about z and moved.
struct Part {
  Part() {
    part.m_category = kCategoryPrt;
    part.m_materials.Append(std::make_unique<CMaterial>());
    for (const char* name : {"格子", "花柄"}) {
      auto texture = std::make_unique<CTexture>();
      texture->SetName(name);
      texture->SetAlive(true);
      textures.push_back(texture.get());
      part.m_textures.Append(std::move(texture));
    }
    // The upper layer lets the lower one show through.
    textures[1]->m_alphaOn = 1;
    auto wide = std::make_unique<CPrjPlane>();
    wide->SetTexture(textures[0]);
    wide->SetParams(1000.0, 1000.0);
    auto small = std::make_unique<CPrjPlane>();
    small->SetTexture(textures[1]);
    small->SetParams(400.0, 200.0);
    CMatrix3D shifted;
    shifted.Translate(100.0, 50.0, 0.0);
    small->SetMatrix(shifted);
    projections = {wide.get(), small.get()};
    part.m_projections.Append(std::move(wide));
    part.m_projections.Append(std::move(small));
    auto big = FacingUp(part, 1000.0f);
    layer_test::SetLayers(*big, projections);
    part.m_shapes.Add(std::move(big));
    auto kept = FacingUp(part, 300.0f);
    layer_test::SetLayers(*kept, {projections[1]});
    part.m_shapes.Add(std::move(kept));
    attach.m_pElm = &part;
    attach.m_placement.RotateZ(kQuarterTurn);
    attach.m_placement.Translate(2000.0, 500.0, 700.0);
  }
  ~Part() { attach.m_pElm = nullptr; }
  Part(const Part&) = delete;
  Part& operator=(const Part&) = delete;

  static constexpr double kQuarterTurn = 1.5707963267948966;
  CParts part;
  CAttach attach;
  std::vector<CTexture*> textures;
  std::vector<CProjection*> projections;
};

}  // namespace layered_part
