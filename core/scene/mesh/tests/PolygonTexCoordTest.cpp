/*
 * Checks how a polygon gets texture coordinates worked out from its own shape. Each face here is a
 * single quad made from four corners and one normal, and its kAutoTexCoord flag decides whether
 * UpdateTexCoord may do anything. The tests go through the refused cases, the plane picked from
 * the normal, and the call on a part that sets the flag on nested polygons.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/tests/PartsFixtures.h"
#include "core/scene/surface/Texture.h"

namespace {

// A face of the four corners with one normal, following its shape.
std::unique_ptr<CPolygon> Face(std::initializer_list<CVector3F> corners, const CVector3F& normal, bool follow) {
  pgn_test::MeshData data;
  data.positions = corners;
  // One normal serves the whole quad. No texture coordinates are supplied, so those a test finds
  // later were made by UpdateTexCoord.
  data.normals = {normal};
  data.corners = {4};
  data.indices = {0, 1, 2, 3};
  std::unique_ptr<CPolygon> polygon = pgn_test::MakePolygon(data);
  if (follow) polygon->m_attr.flags |= CPgnAttr::kAutoTexCoord;
  return polygon;
}

CTexture FreeSizeTexture() {
  CTexture texture;
  // With the size off, the image is fitted to the face's own extent, so the expected coordinates
  // run from 0 to 1.
  texture.m_sizeOn = 0;
  return texture;
}

TEST(PolygonTexCoordTest, ShapesThatDoNotFollowKeepTheirCoordinates) {
  std::unique_ptr<CPolygon> face = Face({{0, 0, 0}, {200, 0, 0}, {200, 100, 0}, {0, 100, 0}}, {0, 0, 1}, false);
  const CTexture texture = FreeSizeTexture();
  EXPECT_EQ(face->UpdateTexCoord(&texture), 0);
  EXPECT_FALSE(face->HasTexCoords());
  // With the flag set, the missing texture is the one reason left for the answer 0.
  face->m_attr.flags |= CPgnAttr::kAutoTexCoord;
  EXPECT_EQ(face->UpdateTexCoord(nullptr), 0);  // no texture of its own
}

TEST(PolygonTexCoordTest, TheAxisNearestTheNormalChoosesThePlane) {
  const CTexture texture = FreeSizeTexture();
  // Horizontal: x and y over the box's 200 x 100.
  std::unique_ptr<CPolygon> floor = Face({{0, 0, 0}, {200, 0, 0}, {200, 100, 0}, {0, 100, 0}}, {0, 0, 1}, true);
  ASSERT_EQ(floor->UpdateTexCoord(&texture), 1);
  ASSERT_TRUE(floor->HasTexCoords());
  EXPECT_FLOAT_EQ(floor->m_texCoords[0].u, 0.0f);
  EXPECT_FLOAT_EQ(floor->m_texCoords[2].u, 1.0f);
  EXPECT_FLOAT_EQ(floor->m_texCoords[2].v, 1.0f);
  // Facing x: y and z over the larger extent (300) and the height (150).
  std::unique_ptr<CPolygon> side = Face({{0, 0, 0}, {0, 300, 0}, {0, 300, 150}, {0, 0, 150}}, {1, 0, 0}, true);
  ASSERT_EQ(side->UpdateTexCoord(&texture), 1);
  // Corner 2 is (0, 300, 150), so u = 300 / 300 and v = 150 / 150.
  EXPECT_FLOAT_EQ(side->m_texCoords[2].u, 1.0f);
  EXPECT_FLOAT_EQ(side->m_texCoords[2].v, 1.0f);
  EXPECT_FLOAT_EQ(side->m_texCoords[0].v, 0.0f);
  // A texture of real size tiles by its size instead.
  CTexture sized;
  sized.m_sizeOn = 1;
  sized.m_width = 100.0;
  sized.m_height = 100.0;
  ASSERT_EQ(floor->UpdateTexCoord(&sized), 1);
  // The first update gave this corner u = 1, so a second update must replace coordinates that are
  // already there.
  EXPECT_FLOAT_EQ(floor->m_texCoords[2].u, 1.5f);
}

TEST(PolygonTexCoordTest, EnablingReachesGroupsAndChildParts) {
  CParts part;
  const pgn_test::MeshData square = pgn_test::Square(0, 0, 100);
  CPolygon* shape = parts_test::AddShape(part, square, nullptr);
  CShapeGrp* group = parts_test::AddGroup(part, square, nullptr);
  auto child = std::make_unique<CParts>();
  CPolygon* childShape = parts_test::AddShape(*child, square, nullptr);
  parts_test::AddChild(part, std::move(child));
  part.EnableAutoTexCoord();
  // One call on the outer part must reach its own shape, the group's polygon and the child's
  // shape.
  for (const CPolygon* polygon : {shape, group->m_polygons[0], childShape}) {
    EXPECT_NE(polygon->m_attr.flags & CPgnAttr::kAutoTexCoord, 0);
  }
}

}  // namespace
