/*
 * Checks picking a face of a polygon: which face is hit, at what depth, and what is recorded in
 * the pick context. Pick prepares a context aimed at a world point through the fixture's camera;
 * HitTest then returns whether it found a hit and fills in the face, point, normal and distance.
 * The tests vary the accepted face sides, the placement, competing distances and odd face shapes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "core/scene/render/pick/PickContext.h"
#include "testing/PickCamera.h"

namespace pgn_test {
namespace {

// Parallel top view, one world unit a pixel: world (x, y, z) is window
// (100 + x, 100 - y) at depth 1000 - z.
constexpr int kPickViewSize = 200;
constexpr int kMiddle = kPickViewSize / 2;
constexpr double kPickEps = 1e-6;

// Face 0: the square -50 .. 50 at z = 0; face 1: the square 0 .. 40 at z =
// 100, nearer the eye. Both face the eye.
MeshData TwoLevels() {
  MeshData low = pgn_test::Square(-50, -50, 100);
  MeshData high = pgn_test::Square(0, 0, 40, 100);
  // The high square's corners become positions 4 to 7, which the second face's indices refer to.
  low.positions.insert(low.positions.end(), high.positions.begin(), high.positions.end());
  low.normals = {{0, 0, 1}, {0, 0, 1}};
  low.corners = {4, 4};
  low.indices = {0, 1, 2, 3, 4, 5, 6, 7};
  return low;
}

class PolygonPickTest : public ::testing::Test {
 protected:
  void SetUp() override { pick_test::SetUpTopCamera(camera, kPickViewSize); }

  // A fresh pick at world (x, y).
  CPC Pick(double x, double y, uint8_t faceFlags = CPC::kFrontFaces) const {
    CPC pc;
    pc.camera = &camera;
    pc.faceFlags = faceFlags;
    pc.SetPoint(static_cast<int>(kMiddle + x), static_cast<int>(kMiddle - y));
    // Resets the hit after the set-up, so a test that wants a distance to beat has to set best
    // after Pick returns.
    pc.ResetHit();
    return pc;
  }

  CCamera camera;
};

TEST_F(PolygonPickTest, NearestAcceptedFaceUnderThePointer) {
  struct Case {
    const char* name;
    double x, y;
    uint8_t faceFlags;
    int result;
    int face;
    CVector3D point;
  };
  // Point (20, 20) lies in both squares: the high one is at depth 1000 - 100 = 900 and the low one
  // at 1000, so face 1 wins. Flags without a face side accept no face, even straight under the
  // pointer.
  const Case cases[] = {
      {"low face", -25, -25, CPC::kFrontFaces, 1, 0, {-25, -25, 0}},
      {"high face above the low one", 20, 20, CPC::kFrontFaces, 1, 1, {20, 20, 100}},
      {"both sides accepted", 20, 20, CPC::kFrontFaces | CPC::kBackFaces, 1, 1, {20, 20, 100}},
      {"beside both", 80, 80, CPC::kFrontFaces, 0, 0, {}},
      {"back faces only", -25, -25, CPC::kBackFaces, 0, 0, {}},
      {"no face side", -25, -25, 0, 0, 0, {}},
      {"edges only", -25, -25, CPC::kEdgesFirst, 0, 0, {}},
  };
  std::unique_ptr<CPolygon> polygon = MakePolygon(TwoLevels());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPC pc = Pick(c.x, c.y, c.faceFlags);
    EXPECT_EQ(polygon->HitTest(&pc, nullptr), c.result);
    EXPECT_EQ(pc.hit, c.result);
    // After a miss the hit fields are not examined.
    if (c.result == 0) continue;
    // For a polygon hitKind holds the index of the face.
    EXPECT_EQ(pc.hitKind, c.face);
    EXPECT_EQ(pc.hitElement, polygon.get());
    EXPECT_EQ(pc.hitItem, nullptr);
    EXPECT_NEAR(pc.best, pick_test::kEyeHeight - c.point.z, kPickEps);
    EXPECT_TRUE(pc.hitPoint.IsEqual(c.point, kPickEps));
    EXPECT_TRUE(pc.hitNormal.IsEqual({0, 0, 1}, kPickEps));
  }
}

TEST_F(PolygonPickTest, FaceTurnedAwayIsHitOnlyFromTheBack) {
  MeshData away = pgn_test::Square(-50, -50, 100);
  // Just the corner order is reversed; the stored normal remains +z. The hit normal of -z below
  // therefore comes from the corners and not from m_normals.
  away.indices = {3, 2, 1, 0};
  std::unique_ptr<CPolygon> polygon = MakePolygon(away);
  CPC front = Pick(0, 0, CPC::kFrontFaces);
  EXPECT_EQ(polygon->HitTest(&front, nullptr), 0);
  CPC back = Pick(0, 0, CPC::kBackFaces);
  EXPECT_EQ(polygon->HitTest(&back, nullptr), 1);
  EXPECT_TRUE(back.hitNormal.IsEqual({0, 0, -1}, kPickEps));
}

TEST_F(PolygonPickTest, PlacedPolygonRecordsItsMatrix) {
  std::unique_ptr<CPolygon> polygon = MakePolygon(TwoLevels());
  CMatrix3D moved;
  moved.Translate(45, 0, 0);
  CPC pc = Pick(-25, -25);
  EXPECT_EQ(polygon->HitTest(&pc, &moved), 0);  // the low face now starts at x = -5
  // The moved low face spans x from -5 to 95. The high one keeps y from 0 to 40, so at y = -25 the
  // low face alone can be hit.
  pc = Pick(40, -25);
  EXPECT_EQ(polygon->HitTest(&pc, &moved), 1);
  // The context keeps the address of the matrix passed in, so the matrix must outlive any use of
  // hitItem.
  EXPECT_EQ(pc.hitItem, &moved);
  // The point is in world coordinates; in the polygon's own it would be (-5, -25, 0).
  EXPECT_TRUE(pc.hitPoint.IsEqual({40, -25, 0}, kPickEps));
}

TEST_F(PolygonPickTest, DistancesDecideAndTiesGoToTheLaterFace) {
  MeshData twice = pgn_test::Square(-50, -50, 100);
  // Both faces get the same four places and so the same depth, 1000. Face 1 replacing face 0 shows
  // that an equal distance is accepted.
  twice.positions.insert(twice.positions.end(), twice.positions.begin(), twice.positions.end());
  twice.normals = {{0, 0, 1}, {0, 0, 1}};
  twice.corners = {4, 4};
  twice.indices = {0, 1, 2, 3, 4, 5, 6, 7};
  std::unique_ptr<CPolygon> polygon = MakePolygon(twice);
  CPC pc = Pick(0, 0);
  EXPECT_EQ(polygon->HitTest(&pc, nullptr), 1);
  EXPECT_EQ(pc.hitKind, 1);
  // A nearer hit of another primitive stays.
  CPC nearer = Pick(0, 0);
  // The square's depth of 1000 cannot beat 500, so the pick stays without a hit.
  nearer.best = 500;
  EXPECT_EQ(polygon->HitTest(&nearer, nullptr), 0);
  EXPECT_EQ(nearer.hit, 0);
}

TEST_F(PolygonPickTest, DegenerateCornersAndUnpickablePolygons) {
  // The first two corners coincide: the normal comes from the other three.
  MeshData pinched;
  pinched.positions = {{0, 0, 0}, {0, 0, 0}, {40, 40, 0}, {0, 40, 0}};
  pinched.corners = {4};
  pinched.indices = {0, 1, 2, 3};
  std::unique_ptr<CPolygon> polygon = MakePolygon(pinched);
  // What remains is the triangle (0, 0), (40, 40), (0, 40), and (5, 30) lies inside it. The first
  // edge has no length, so the first three corners alone give no normal.
  CPC pc = Pick(5, 30);
  EXPECT_EQ(polygon->HitTest(&pc, nullptr), 1);
  EXPECT_TRUE(pc.hitNormal.IsEqual({0, 0, 1}, kPickEps));

  // A line of corners has no plane; a face of two corners is no face.
  MeshData flat;
  flat.positions = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {0, 10, 0}};
  flat.corners = {3, 2};
  flat.indices = {0, 1, 2, 0, 3};
  polygon = MakePolygon(flat);
  // The pointer is right on the line of the first face, so the miss is due to its lack of a plane.
  pc = Pick(5, 0);
  EXPECT_EQ(polygon->HitTest(&pc, nullptr), 0);

  polygon = MakePolygon(TwoLevels());
  // The same mesh and point give a hit on the low face in the first test; the flag alone makes the
  // difference.
  polygon->m_attr.flags = CPgnAttr::kNotPickable;
  pc = Pick(-25, -25);
  EXPECT_EQ(polygon->HitTest(&pc, nullptr), 0);
}

TEST_F(PolygonPickTest, NothingInFrontOfTheEyeIsHit) {
  pick_test::SetUpPerspectiveTopCamera(camera, kPickViewSize, 500.0);
  MeshData above = pgn_test::Square(-50, -50, 100, 600);
  std::unique_ptr<CPolygon> polygon = MakePolygon(above);
  // Both sides are accepted and the pointer is at the middle of the square, so the miss can come
  // neither from its facing nor from its place in the window, but from its height of 600 in this
  // perspective view.
  CPC pc = Pick(0, 0, CPC::kFrontFaces | CPC::kBackFaces);
  EXPECT_EQ(polygon->HitTest(&pc, nullptr), 0);
}

}  // namespace
}  // namespace pgn_test
