#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "core/scene/projection/PrjAry.h"
#include "core/scene/projection/PrjCube.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/surface/Bmp.h"

// A part with projections for texture layer tests, and builders of layered
// polygons.
namespace layer_test {

// How a layer's texture covers what lies below it.
enum class Cover { opaque, decal };

// One texel as red, green and blue bytes; pure black is see-through.
using Texel = std::array<uint8_t, 3>;

// A 32-bit picture of w x h texels given bottom row first, left to right.
inline std::unique_ptr<CBMP> Picture(int w, int h, std::initializer_list<Texel> texels) {
  auto picture = std::make_unique<CBMP>();
  picture->Create(w, h);
  auto texel = texels.begin();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x, ++texel) {
      uint8_t* bgr = picture->m_pBits.data() + static_cast<size_t>(y) * picture->m_stride + static_cast<size_t>(x) * 3;
      bgr[0] = (*texel)[2];
      bgr[1] = (*texel)[1];
      bgr[2] = (*texel)[0];
    }
  }
  picture->To32Bit(nullptr);
  return picture;
}

class LayerPart : public pgn_test::TestPart {
 public:
  // A texture drawn opaque (no alpha channel) or as a decal (alpha channel,
  // clamped), sharp, with the picture when one is given.
  CTexture* AddLayerTexture(const std::string& name, Cover cover, std::unique_ptr<CBMP> picture = nullptr) {
    CTexture* texture = AddTexture(name, 1000, 1000);
    texture->m_alphaOn = cover == Cover::decal ? 1 : 0;
    texture->m_repeatOn = cover == Cover::decal ? 0 : 1;
    texture->m_filterOn = 0;
    if (picture) texture->SetPicture(std::move(picture));
    return texture;
  }

  // A planar projection of the texture over the rectangle centred at (x, y)
  // in the plane z = 0, seen from +z.
  CPrjPlane* AddPlane(CTexture* texture, double x, double y, double width, double height) {
    auto plane = std::make_unique<CPrjPlane>();
    plane->SetTexture(texture);
    CMatrix3D frame;
    frame.Translate(x, y, 0.0);
    plane->SetMatrix(frame);
    plane->SetParams(width, height);
    CPrjPlane* added = plane.get();
    projections.Append(std::move(plane));
    return added;
  }

  CPrjCube* AddCube(CTexture* texture, double width, double height) {
    auto cube = std::make_unique<CPrjCube>();
    cube->SetTexture(texture);
    cube->SetParams(width, height);
    CPrjCube* added = cube.get();
    projections.Append(std::move(cube));
    return added;
  }

  CPrjAry projections;
};

// Gives the shape one texture layer on each projection, bottom first.
inline void SetLayers(CPolygon& shape, const std::vector<CProjection*>& projections) {
  auto layers = std::make_unique<CMultiTxtAry>();
  const CFaceAry faces(shape);
  const CVtxAry vertices(shape);
  for (CProjection* projection : projections) layers->Add(std::make_unique<CMultiTxt>(projection, &vertices, &faces));
  shape.SetLayers(std::move(layers));
}

// The polygon of the mesh held by the part, with a layer on each projection
// given, bottom first; no list when none is given.
inline std::unique_ptr<CPolygon> LayeredPolygon(LayerPart& part, const pgn_test::MeshData& mesh,
                                                std::initializer_list<CProjection*> projections) {
  std::unique_ptr<CPolygon> polygon = pgn_test::MakePolygon(mesh);
  polygon->m_pOwner = &part;
  if (projections.size() != 0) SetLayers(*polygon, projections);
  return polygon;
}

}  // namespace layer_test
