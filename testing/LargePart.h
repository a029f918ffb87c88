/*
 * Builds a benchmark scene in memory from constants alone, so repeated calls give the same
 * geometry. MakeLargePart fills the part's material, texture and projection lists before it makes
 * the shapes, because Grid takes the first material and AddLayers walks the projections already
 * present. The part owns what is appended to it; the helpers hand back raw pointers so that the
 * next step can link to the new object.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numbers>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/PrjCube.h"
#include "core/scene/projection/PrjCylinder.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"

// The large part of the benchmarks: 100 shapes of 2000 quads each, 200 000
// faces, stacked 10 mm apart, with a planar, a six-face and a cylindrical
// decal over every shape. The tests use it to pin what reading computes.
namespace large_part {

inline constexpr int kShapeCount = 100;
inline constexpr int kGridX = 50;  // quads per row of a shape
inline constexpr int kGridY = 40;  // rows: 2000 quads a shape
inline constexpr int kQuadCornerCount = 4;
inline constexpr int kPictureSize = 16;
inline constexpr float kCellSize = 10.0f;

// The raw pointer is taken before the move, since the unique_ptr is empty afterwards; the part's
// texture list then owns the texture.
inline CTexture* AddDecal(CParts& part, const char* name) {
  auto texture = std::make_unique<CTexture>();
  texture->SetName(name);
  texture->m_alphaOn = 1;
  texture->m_repeatOn = 0;
  auto picture = std::make_unique<CBMP>();
  picture->Create(kPictureSize, kPictureSize);
  // Has to follow Create, which sizes the buffer that is filled here.
  std::fill(picture->m_pBits.begin(), picture->m_pBits.end(), uint8_t{0x80});
  texture->SetPictureWithColor(std::move(picture));
  CTexture* added = texture.get();
  part.m_textures.Append(std::move(texture));
  return added;
}

// The meaning of a and b depends on the projection type, which receives them through SetParams.
// The texture is linked by raw pointer and must already belong to the part.
template <typename Projection>
CProjection* AddProjection(CParts& part, CTexture* texture, double a, double b) {
  auto projection = std::make_unique<Projection>();
  projection->SetTexture(texture);
  CMatrix3D frame;
  // The middle of the grid in x and y: 50 * 10 / 2 = 250 and 40 * 10 / 2 = 200, at height 0 for
  // all shapes.
  frame.SetOrigin({kGridX * kCellSize / 2, kGridY * kCellSize / 2, 0.0});
  projection->SetMatrix(frame);
  projection->SetParams(a, b);
  CProjection* added = projection.get();
  part.m_projections.Append(std::move(projection));
  return added;
}

// A grid of quads at height z with per-vertex normals and texture coordinates.
inline std::unique_ptr<CPolygon> Grid(CParts& part, float z) {
  auto grid = std::make_unique<CPolygon>();
  grid->m_pOwner = &part;
  // One more vertex than quads in each direction, as neighbours share corners: 51 * 41 = 2091
  // vertices a shape.
  const int columns = kGridX + 1;
  grid->AllocVertex(columns * (kGridY + 1), CPolygon::kPositions | CPolygon::kVertexNormals | CPolygon::kTexCoords);
  for (int y = 0; y <= kGridY; ++y) {
    for (int x = 0; x <= kGridX; ++x) {
      const auto v = static_cast<size_t>(y * columns + x);
      grid->m_positions[v] = CVector3F(x * kCellSize, y * kCellSize, z);
      grid->m_normals[v] = CVector3F(0.0f, 0.0f, 1.0f);
      grid->m_texCoords[v] = CTexCoord{static_cast<float>(x) / kGridX, static_cast<float>(y) / kGridY};
    }
  }
  grid->AllocIndex(kGridX * kGridY * kQuadCornerCount);
  grid->AllocFace(kGridX * kGridY);
  size_t i = 0;
  for (int y = 0; y < kGridY; ++y) {
    for (int x = 0; x < kGridX; ++x) {
      grid->m_corners[static_cast<size_t>(y * kGridX + x)] = kQuadCornerCount;
      const int32_t v = y * columns + x;
      // Goes round the quad counter-clockwise seen from +z, in agreement with the normals. For x =
      // 0, y = 1 the corners are 51, 52, 103, 102.
      for (int32_t corner : {v, v + 1, v + 1 + columns, v + columns}) grid->m_indices[i++] = corner;
    }
  }
  // Needs a material in the part already; all shapes share this one.
  grid->m_pMaterial = part.m_materials[0];
  return grid;
}

// Makes one layer per projection. The face and vertex views live just for this call, while the
// layers stay with the polygon.
inline void AddLayers(CPolygon& polygon, const CPrjAry& projections) {
  const CFaceAry faces(polygon);
  const CVtxAry vertices(polygon);
  auto layers = std::make_unique<CMultiTxtAry>();
  for (int i = 0; i < projections.GetSize(); ++i) {
    layers->Add(std::make_unique<CMultiTxt>(projections[i], &vertices, &faces));
  }
  polygon.SetLayers(std::move(layers));
}

// With `layered` false the same shapes carry no layers.
inline std::unique_ptr<CParts> MakeLargePart(bool layered) {
  auto part = std::make_unique<CParts>();
  part->GetTreeInfo()->SetName("large");
  auto material = std::make_unique<CMaterial>();
  material->SetName("white");
  part->m_materials.Append(std::move(material));
  const double width = kGridX * kCellSize;
  // The decal exists before its projection, being an argument of the call. Width is 500, so the
  // plane gets 250 and 250, the cube 125 and 125.
  AddProjection<CPrjPlane>(*part, AddDecal(*part, "plane"), width / 2, width / 2);
  AddProjection<CPrjCube>(*part, AddDecal(*part, "cube"), width / 4, width / 4);
  AddProjection<CPrjCylinder>(*part, AddDecal(*part, "cylinder"), std::numbers::pi, width);
  for (int s = 0; s < kShapeCount; ++s) {
    // Heights run from 0 to 990. The shape is complete before layers are added, because they are
    // computed from its faces and vertices.
    CPolygon* shape = part->m_shapes.Add(Grid(*part, static_cast<float>(s) * kCellSize));
    if (layered) AddLayers(*shape, part->m_projections);
  }
  return part;
}

}  // namespace large_part
