#include "player/core/render/Surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "player/core/render/RenderContext.h"

namespace {

kvv::CMeshElm TwoTriangles(std::vector<int32_t> indices) {
  kvv::CMeshElm mesh;
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  mesh.faceSizes = {3, 3};
  mesh.indices = std::move(indices);
  return mesh;
}

TEST(SurfaceTest, OnlyEdgesNotSharedInTheOppositeDirectionAreBoundaries) {
  // Sharing 0-2 as 2 -> 0 and 0 -> 2: four boundary edges and one shared edge.
  const kvv::CMeshElm opposite = TwoTriangles({0, 1, 2, 0, 2, 3});
  kvv::CSurface a(opposite, nullptr, nullptr, 0);
  a.BuildEdgeFlags();
  EXPECT_EQ(a.levels[0].edgeFlags, (std::vector<uint8_t>{1, 1, 0, 0, 1, 1}));
  EXPECT_EQ(a.levels[0].edgeLines.size(), 8u);
  // The same edge in the same direction in both faces is no shared edge.
  const kvv::CMeshElm same = TwoTriangles({0, 1, 2, 0, 3, 2});
  kvv::CSurface b(same, nullptr, nullptr, 0);
  b.BuildEdgeFlags();
  EXPECT_EQ(b.levels[0].edgeFlags, (std::vector<uint8_t>(6, 1)));
}

TEST(SurfaceTest, TheMeshColourMakesTheOwnMaterial) {
  kvv::CMeshElm mesh = TwoTriangles({0, 1, 2, 0, 2, 3});
  mesh.color = {255, 0, 0, 254};
  mesh.extra = 51;
  const kvv::CSurface s(mesh, nullptr, nullptr, 0);
  EXPECT_TRUE(kvv::IsTransparent(s.own));
  EXPECT_FLOAT_EQ(s.own.transparency, 1.0f / 255.0f);
  EXPECT_FLOAT_EQ(s.own.extraFactor, 0.2f);
  // Two fans of one triangle each.
  EXPECT_EQ(s.levels[0].triangles, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
}

}  // namespace
