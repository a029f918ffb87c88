/*
 * Checks the geometry that turns a trimmed picture into an image on the plane: the north angle,
 * the scale from a known length or area, the ordering of a dragged rectangle, and the placement
 * that combines trim, axis and scale. Picture points are in pixels from the texture's centre. The
 * placement tests build a small texture in memory, so no file is read.
 */
#include "model/elements/underlay/underlay/PlaneImage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"

namespace {

TEST(PlaneImageTest, NorthAngleRunsClockwiseFromUp) {
  struct Case {
    CVector2D direction;
    double north;
  };
  // Angles stay within 0 to 360, so up-left gives 315 and not -45. The line starts at (5, 5) to
  // show that its position has no influence.
  const Case cases[] = {{{0, 1}, 0}, {{1, 0}, 90}, {{0, -1}, 180}, {{-1, 0}, 270}, {{1, 1}, 45}, {{-1, 1}, 315}};
  for (const Case& c : cases) {
    EXPECT_NEAR(GetNorthAngle({{5, 5}, CVector2D(5, 5) + c.direction}), c.north, 1e-9)
        << c.direction.x << ", " << c.direction.y;
  }
}

TEST(PlaneImageTest, ScalesFromALengthOrAnArea) {
  // The line is 200 pixels long, so a length of 5000 gives 5000 / 200 = 25 per pixel.
  EXPECT_DOUBLE_EQ(GetLengthScale(5000, {{-100, 0}, {100, 0}}), 25.0);

  CLoop2D square;
  square.points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  EXPECT_DOUBLE_EQ(GetOutlineArea(square), 10000.0);
  // Running the outline the other way round must not make the area negative.
  std::reverse(square.points.begin(), square.points.end());
  EXPECT_DOUBLE_EQ(GetOutlineArea(square), 10000.0);
  CLoop2D notch;  // an L: the fan from point 0 adds and subtracts
  notch.points = {{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 30}, {0, 30}};
  EXPECT_DOUBLE_EQ(GetOutlineArea(notch), 40 * 10 + 10 * 20);

  // 10 square metres are 10,000,000 square millimetres; over 10000 square pixels that is 1000, and
  // its root is the length of a pixel's side. The tatami unit counts as 1.65 square metres, hence
  // 1650.
  EXPECT_DOUBLE_EQ(GetAreaScale(10, kAreaSquareMetres, 10000), std::sqrt(1000.0));
  EXPECT_DOUBLE_EQ(GetAreaScale(10, kAreaTatami, 10000), std::sqrt(1650.0));
}

TEST(PlaneImageTest, NormalizedRectangleStartsAtItsLowCorner) {
  // The drag starts at the upper right corner; the result must run counterclockwise from the lower
  // left.
  const CQuad2D dragged({50, 30}, {-20, 30}, {-20, -10}, {50, -10});
  const CQuad2D rect = NormalizeRect(dragged);
  EXPECT_EQ(rect.corners[0], CVector2D(-20, -10));
  EXPECT_EQ(rect.corners[1], CVector2D(50, -10));
  EXPECT_EQ(rect.corners[2], CVector2D(50, 30));
  EXPECT_EQ(rect.corners[3], CVector2D(-20, 30));
}

// A 4 x 2 RGBA texture picture with alpha 0 (black) and 255 pixels.
CTexture SmallTexture(int width, int height) {
  CTexture texture;
  auto picture = std::make_unique<CBMP>();
  EXPECT_EQ(picture->Create(width, height), 1);
  picture->m_pBits[0] = 200;  // one pixel not black
  // The conversion gives black pixels alpha 0 and others 255, which the trim test relies on when
  // it checks that the source keeps both.
  picture->To32Bit(nullptr);
  texture.SetPicture(std::move(picture));
  // Texture coordinates are worked out from these sizes, so they must agree with the picture.
  texture.m_pixelWidth = width;
  texture.m_pixelHeight = height;
  return texture;
}

TEST(PlaneImageTest, TrimMovesToTheAxisOriginAndScales) {
  const CTexture texture = SmallTexture(512, 512);
  const CQuad2D trim({-100, -80}, {100, -80}, {100, 80}, {-100, 80});
  const PlaneImage image = PlacePlaneImage(texture, trim, {{0, 0}, {1, 0}}, 25.0, 90.0);
  EXPECT_EQ(image.corners.corners[0], CVector2D(-2500, -2000));
  EXPECT_EQ(image.corners.corners[2], CVector2D(2500, 2000));
  // Pixels count from the texture's centre, so half a texture is added: -100 / 512 + 0.5 = 0.305.
  EXPECT_DOUBLE_EQ(image.texCoords.corners[0].x, -100.0 / 512 + 0.5);
  EXPECT_DOUBLE_EQ(image.texCoords.corners[2].y, 80.0 / 512 + 0.5);
  EXPECT_EQ(image.north, 90.0);
  // A copy of the picture, three quarters opaque everywhere.
  ASSERT_NE(image.texture, nullptr);
  const CBMP* copy = image.texture->GetPicture();
  ASSERT_NE(copy, texture.GetPicture());
  for (size_t i = 3; i < copy->m_pBits.size(); i += 4) ASSERT_EQ(copy->m_pBits[i], PlaneImage::kAlpha) << i;
  EXPECT_EQ(texture.GetPicture()->m_pBits[3], 255);
  EXPECT_EQ(texture.GetPicture()->m_pBits[7], 0);
}

TEST(PlaneImageTest, AnAxisTurnedUpSamplesThePictureUpwardsAlongThePlanesX) {
  const CTexture texture = SmallTexture(256, 128);
  const CVector2D origin(10, -20);
  const CQuad2D trim({10, -20}, {50, -20}, {50, 0}, {10, 0});
  const PlaneImage image = PlacePlaneImage(texture, trim, {origin, origin + CVector2D(0, 1)}, 2.0, 0.0);
  // Plane corners keep the rectangle's shape, moved and scaled.
  EXPECT_EQ(image.corners.corners[1], CVector2D(80, 0));
  EXPECT_EQ(image.corners.corners[3], CVector2D(0, 40));
  // The plane's +x side (corner 1, 40 pixels along x from the origin)
  // samples the picture 40 pixels above the origin.
  const CVector2D& t = image.texCoords.corners[1];
  EXPECT_NEAR(t.x, 10.0 / 256 + 0.5, 1e-12);
  EXPECT_NEAR(t.y, 20.0 / 128 + 0.5, 1e-12);
  // The plane's +y side samples to the left of the origin.
  EXPECT_NEAR(image.texCoords.corners[3].x, -10.0 / 256 + 0.5, 1e-12);
  // Corner 3 lies 20 pixels above the origin; the quarter turn makes that 20 to the left, so it
  // samples (10 - 20, -20) = (-10, -20).
  EXPECT_NEAR(image.texCoords.corners[3].y, -20.0 / 128 + 0.5, 1e-12);
}

}  // namespace
