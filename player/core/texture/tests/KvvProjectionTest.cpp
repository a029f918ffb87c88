/*
 * Checks the coordinates of each projection kind on single-face meshes small enough to work out by
 * hand. Face and Record build the mesh and the projection record, and the tests compare
 * ComputeTexCoords with exact or near values. They cover the plane's centring, frame and angle,
 * the clipping of clamped cut-outs, the cylinder's seam, the mirrored box side and the sphere's
 * centre.
 */
#include "player/core/texture/KvvProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/scene/projection/Projection.h"
#include "player/core/scene/KvvScene.h"

namespace kvv::projection_test {

// A mesh of one face over the given positions, every normal along +z.
CMeshElm Face(std::vector<CVector3F> positions, CVector3F normal = CVector3F(0, 0, 1)) {
  CMeshElm mesh;
  mesh.positions = std::move(positions);
  mesh.normals.assign(mesh.positions.size(), normal);
  // The face size is one byte, so a test face can have at most 255 corners.
  mesh.faceSizes = {static_cast<uint8_t>(mesh.positions.size())};
  for (size_t i = 0; i < mesh.positions.size(); ++i) mesh.indices.push_back(static_cast<int32_t>(i));
  return mesh;
}

// The meaning of params depends on the kind, so the order must match the positions the projection
// code reads. Placement and angle keep their defaults until a test sets them.
KvvProjectionRecord Record(uint8_t kind, std::vector<float> params) {
  KvvProjectionRecord record;
  record.kind = kind;
  record.textureIndex = 0;
  record.params = std::move(params);
  return record;
}

TEST(KvvProjectionTest, APlaneLaysItsPictureCentredOnItsOriginAndTurnedByItsAngle) {
  const CTexture texture;
  const CMeshElm mesh = Face({CVector3F(0, 0, 0), CVector3F(500, 0, 0), CVector3F(0, 250, 0)});
  // Width 1000, height 500, front only, depth 500. The vertex at x = 500 gives (500 + 500) / 1000
  // = 1, and the one at y = 250 gives (250 + 250) / 500 = 1.
  KvvProjectionRecord plane = Record(kPrjKindPlane, {1000, 500, 1, 1, 500});
  CLayerCoords layer = ComputeTexCoords(plane, &texture, mesh);
  EXPECT_TRUE(layer.perVertex);
  ASSERT_EQ(layer.coords.size(), 3u);
  EXPECT_EQ(layer.coords[0], CTexCoord(0.5f, 0.5f));
  EXPECT_EQ(layer.coords[1], CTexCoord(1.0f, 0.5f));
  EXPECT_EQ(layer.coords[2], CTexCoord(0.5f, 1.0f));
  // The frame moved by 500 along x takes the vertex there to the centre.
  plane.placement.SetOrigin(CVector3D(500, 0, 0));
  EXPECT_EQ(ComputeTexCoords(plane, &texture, mesh).coords[1], CTexCoord(0.5f, 0.5f));
  plane.placement = CMatrix3D();
  // The pair (1, 0.5) lies 0.5 to the right of the centre; turning it by minus a quarter turn
  // brings it to (0.5, 0).
  plane.angle = static_cast<float>(std::numbers::pi / 2.0);
  layer = ComputeTexCoords(plane, &texture, mesh);
  EXPECT_NEAR(layer.coords[1].u, 0.5f, 1e-6f) << "a quarter turn about the picture's centre";
  EXPECT_NEAR(layer.coords[1].v, 0.0f, 1e-6f);
  EXPECT_TRUE(ComputeTexCoords(plane, nullptr, mesh).coords.empty()) << "no texture, no coordinates";
  // The fixed kind matches no case of the switch, so the layer comes back without coordinates.
  EXPECT_TRUE(ComputeTexCoords(Record(kPrjKindFixed, {}), &texture, mesh).coords.empty());
}

TEST(KvvProjectionTest, AClampedCutOutReachesOnlyFacesTurnedToThePlaneWithinItsDepth) {
  CTexture cutOut;
  cutOut.alpha = true;
  cutOut.repeat = false;
  // The last parameter is the depth of 100 and the one before it asks for front faces only.
  const KvvProjectionRecord plane = Record(kPrjKindPlane, {1000, 1000, 1, 1, 100});
  const struct {
    CVector3F position;
    CVector3F normal;
    bool reached;
  } cases[] = {
      {CVector3F(0, 0, 50), CVector3F(0, 0, 1), true},
      {CVector3F(0, 0, 50), CVector3F(0, 0, -1), false},
      {CVector3F(0, 0, 150), CVector3F(0, 0, 1), false},
  };
  // The first case passes both checks, the second fails on its normal's z of -1, and the third on
  // its distance of 150 against the depth of 100.
  for (const auto& c : cases) {
    const CLayerCoords layer = ComputeTexCoords(plane, &cutOut, Face({c.position}, c.normal));
    EXPECT_EQ(layer.coords.at(0).u != CLayerCoords::kOutside, c.reached) << c.position.z << " " << c.normal.z;
  }
  CTexture tiled = cutOut;
  // Repeating switches the clipping off altogether, so the same distance of 150 now gets
  // coordinates.
  tiled.repeat = true;
  EXPECT_NE(ComputeTexCoords(plane, &tiled, Face({CVector3F(0, 0, 150)})).coords.at(0).u, CLayerCoords::kOutside);
}

TEST(KvvProjectionTest, TheOtherKindsGiveOnePairPerCornerAndACylinderFaceDoesNotStraddleItsSeam) {
  const CTexture texture;
  // A face behind the axis whose x changes sign: its longitudes lie either side of the seam.
  const CMeshElm behind = Face({CVector3F(10, 0, -1000), CVector3F(-10, 0, -1000), CVector3F(-10, 100, -1000)});
  const float span = static_cast<float>(2.0 * std::numbers::pi);
  // The first corner's u is about 0.998 and the second's about 0.002, which becomes 1.002 after
  // the shift. Without it they would differ by almost 1. The third corner's v is (100 + 500) /
  // 1000.
  const CLayerCoords cylinder = ComputeTexCoords(Record(kPrjKindCylinder, {1000, span}), &texture, behind);
  EXPECT_FALSE(cylinder.perVertex);
  ASSERT_EQ(cylinder.coords.size(), 3u);
  EXPECT_NEAR(cylinder.coords[0].u, cylinder.coords[1].u, 0.01f) << "moved by a whole period";
  EXPECT_NEAR(cylinder.coords[2].v, 0.6f, 1e-6f);

  // A box face whose normal is along -x is mirrored.
  const CMeshElm side = Face({CVector3F(0, 0, 100), CVector3F(0, 0, -100)}, CVector3F(-1, 0, 0));
  // The normal's z of 0 misses the threshold of 0.7 and its x reaches it. Mirrored, z = 100 gives
  // (500 + 100) / 1000 = 0.6 and z = -100 gives 0.4.
  const CLayerCoords box = ComputeTexCoords(Record(kPrjKindCube, {1000, 1000, 0.7f}), &texture, side);
  EXPECT_NEAR(box.coords.at(0).u, 0.6f, 1e-6f);
  EXPECT_NEAR(box.coords.at(1).u, 0.4f, 1e-6f);

  // On the sphere a point ahead on the equator is the picture's centre.
  const CLayerCoords sphere = ComputeTexCoords(Record(kPrjKindSphere, {static_cast<float>(std::numbers::pi), span}),
                                               &texture, Face({CVector3F(0, 0, 1000)}));
  EXPECT_NEAR(sphere.coords.at(0).u, 0.5f, 1e-6f);
  EXPECT_NEAR(sphere.coords.at(0).v, 0.5f, 1e-6f);
}

}  // namespace kvv::projection_test
