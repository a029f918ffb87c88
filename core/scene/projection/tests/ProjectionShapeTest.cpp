// Display shapes, bounding boxes and picking of the projection kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/geometry/tests/TestNumbers.h"
#include "core/scene/projection/PrjCube.h"
#include "core/scene/projection/PrjCylinder.h"
#include "core/scene/projection/PrjFixed.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/projection/PrjSphere.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/handles/HandleSize.h"
#include "core/scene/render/pick/PickContext.h"
#include "testing/PickCamera.h"

namespace {

// Checks the geometry that projections build for display and picking, without drawing anything.
// The shape tests set a size and parameters, then compare corners, rings, normals and boxes with
// values worked out by hand. The pick tests look down on a projection from +z, turn a world point
// into a window pixel and run HitTest on a shared pick context. That context keeps the kind, drag
// direction and normal of the latest pick, so checks on them must directly follow the pick they
// are about.
constexpr int kViewSize = 400;
// A drag direction is scaled to 2 over the viewport width.
constexpr double kDragLength = 2.0 / kViewSize;

void ExpectNear(const CVector3D& actual, const CVector3D& expected, double eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// Moves the origin only; the axes keep their default directions, so expected values are the local
// ones plus the offset.
CMatrix3D Placed(const CVector3D& origin) {
  CMatrix3D m;
  m.SetOrigin(origin);
  return m;
}

TEST(ProjectionShapeTest, PlanarQuadAndBoxFollowTheFrame) {
  CPrjPlane plane;
  plane.SetParams(200, 100);
  // The corners run counter-clockwise seen from +z, starting at the lower left, which agrees with
  // the normal along +z. Edge i starts at corner i, and the edge numbers in the pick tests follow
  // this order.
  const CQuad3D& quad = plane.GetQuad();
  ExpectNear(quad.corners[0], {-100, -50, 0});
  ExpectNear(quad.corners[1], {100, -50, 0});
  ExpectNear(quad.corners[2], {100, 50, 0});
  ExpectNear(quad.corners[3], {-100, 50, 0});
  ExpectNear(quad.normal, {0, 0, 1});
  CVector3D min, max;
  plane.GetBox(min, max);
  ExpectNear(min, {-100, -50, 0});
  ExpectNear(max, {100, 50, 0});
  // The new frame takes effect without a call to Update: x from -100 to 100 becomes 900 to 1100.
  plane.SetMatrix(Placed({1000, 0, 5}));
  plane.GetBox(min, max);
  ExpectNear(min, {900, -50, 5});
  ExpectNear(max, {1100, 50, 5});
}

TEST(ProjectionShapeTest, SixFacesFormABoxWithOutwardNormals) {
  CPrjCube cube;
  // The size is the distance of the faces from the centre, apart from their width and height. It
  // is set before SetParams so that the faces built there use it.
  cube.m_size = 50;
  cube.SetParams(200, 100);
  // Face i lies on plane coordinate `axis` = `at`, its normal along that axis.
  const struct {
    int axis;
    double at;
  } faces[] = {{2, 50}, {0, 50}, {2, -50}, {0, -50}, {1, -50}, {1, 50}};
  for (int i = 0; i < CPrjCube::kFaceCount; ++i) {
    SCOPED_TRACE(i);
    const CQuad3D& face = cube.GetFaces()[i];
    // Picks the coordinate along the face's axis, so that one check serves all six faces.
    const auto component = [&](const CVector3D& v) {
      return faces[i].axis == 0 ? v.x : faces[i].axis == 1 ? v.y : v.z;
    };
    for (const CVector3D& corner : face.corners) EXPECT_NEAR(component(corner), faces[i].at, kEps);
    // Outward means that the normal has the sign of the plane's coordinate.
    EXPECT_NEAR(component(face.normal), faces[i].at > 0 ? 1.0 : -1.0, kEps);
  }
  CVector3D min, max;
  cube.GetBox(min, max);
  // The box is wider than the distance of 50 between centre and faces: each side face at x = 50 or
  // -50 is 200 wide along z, and the front and back faces are 200 wide along x.
  ExpectNear(min, {-100, -50, -100});
  ExpectNear(max, {100, 50, 100});
}

TEST(ProjectionShapeTest, CylinderHasOneSegmentPerFifteenDegrees) {
  const struct {
    double arc;
    size_t segments;
  } cases[] = {{2 * kPi, 24}, {kPi, 12}, {kPi / 36, 1}, {kPi / 6 + 0.01, 2}};
  // The count is the arc over 15 degrees without its fraction, but at least one: pi / 6 + 0.01 is
  // about 30.6 degrees and gives 2 segments, each slightly wider than 15, while pi / 36 is 5
  // degrees and still gives 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arc);
    CPrjCylinder cylinder;
    cylinder.m_size = 10;
    cylinder.SetParams(c.arc, 100);
    EXPECT_EQ(cylinder.GetQuads().size(), c.segments);
    // A ring has a point at both ends of each segment, so one more than there are segments. A full
    // turn is no exception: its last point repeats the first.
    EXPECT_EQ(cylinder.GetTopRing().size(), c.segments + 1);
    EXPECT_EQ(cylinder.GetBottomRing().size(), c.segments + 1);
  }
  CPrjCylinder closed;
  closed.m_size = 10;
  closed.SetParams(2 * kPi, 100);
  // The ends of a full turn come from different angles, so they are compared within rounding and
  // not for equality.
  ExpectNear(closed.GetTopRing().front(), closed.GetTopRing().back(), 1e-9);
}

TEST(ProjectionShapeTest, CylinderMeshSpansTheArcAroundLocalZ) {
  CPrjCylinder cylinder;
  cylinder.m_size = 10;
  cylinder.SetParams(kPi, 100);
  // The arc is centred on local +z and runs from the +x side to the -x side. A half turn has 12
  // segments and 13 ring points, so point 6 is the middle one, straight along +z.
  ExpectNear(cylinder.GetTopRing().front(), {10, 50, 0});
  ExpectNear(cylinder.GetTopRing().back(), {-10, 50, 0});
  ExpectNear(cylinder.GetTopRing()[6], {0, 50, 10});
  // The start edge runs upwards and the end edge downwards, so the two continue the direction of
  // the top ring from +x to -x.
  ExpectNear(cylinder.GetStartEdge().start, {10, -50, 0});
  ExpectNear(cylinder.GetStartEdge().end, {10, 50, 0});
  ExpectNear(cylinder.GetEndEdge().start, {-10, 50, 0});
  ExpectNear(cylinder.GetEndEdge().end, {-10, -50, 0});
  // A segment spans pi / 12, and its flat quad has the normal of its middle, pi / 24 from +x
  // towards +z.
  const double halfStep = kPi / 24;
  ExpectNear(cylinder.GetQuads().front().normal, {std::cos(halfStep), 0, std::sin(halfStep)});
  CVector3D min, max;
  cylinder.GetBox(min, max);
  // A half turn stays on the +z side, so the box begins at z = 0 and not at -10.
  ExpectNear(min, {-10, -50, 0});
  ExpectNear(max, {10, 50, 10});
  // With size 0 (an old record) the mesh collapses onto the axis.
  cylinder.m_size = 0;
  // Assigning m_size leaves the mesh as it was until Update rebuilds it. The height of 50 survives
  // the collapse.
  cylinder.Update();
  for (const CVector3D& p : cylinder.GetTopRing()) ExpectNear(p, {0, 50, 0});
}

TEST(ProjectionShapeTest, SphereGridStopsShortOfThePoles) {
  const struct {
    double vAngle;
    size_t rows;
    double topLatitude;
  } cases[] = {
      {kPi, 11, 87.5},  // drawn over 175 degrees
      {0.9 * kPi, 10, 81.0},
      {kPi / 36, 1, 2.5},
  };
  // Rows follow the same 15 degree rule, with the fraction dropped: 175 degrees give 11 rows, 162
  // give 10 and 5 give the minimum of 1. The top latitude is half the drawn range, so only the
  // full 180 degrees is cut, to 87.5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vAngle);
    CPrjSphere sphere;
    sphere.SetParams(2 * kPi, c.vAngle);
    sphere.m_size = 100;
    // Needed because the size was assigned after SetParams had already built the grid.
    sphere.Update();
    EXPECT_EQ(sphere.GetQuads().size(), 24 * c.rows);
    ASSERT_EQ(sphere.GetTopRow().size(), 25u);
    ASSERT_EQ(sphere.GetBottomRow().size(), 25u);
    ASSERT_EQ(sphere.GetFirstColumn().size(), c.rows + 1);
    EXPECT_EQ(sphere.GetLastColumn().size(), c.rows + 1);
    const double top = 100 * std::sin(c.topLatitude * kPi / 180);
    // Of the 25 points of a row, point 12 is the middle one. Height is the sine of the latitude,
    // so 81 degrees at radius 100 gives about 98.8.
    EXPECT_NEAR(sphere.GetTopRow()[12].y, top, 1e-9);
    EXPECT_NEAR(sphere.GetBottomRow()[12].y, -top, 1e-9);
    // The first column lies at longitude -180 degrees, behind the origin.
    EXPECT_NEAR(sphere.GetFirstColumn()[0].z, -100 * std::cos(c.topLatitude * kPi / 180), 1e-9);
    CVector3D min, max;
    sphere.GetBox(min, max);
    EXPECT_GT(min.x, max.x) << "the sphere's box is empty";
  }
}

TEST(ProjectionShapeTest, FixedKindHasNoShape) {
  CPrjFixed fixed;
  // There is nothing to rebuild, yet a matrix is still accepted, and the box stays empty, with its
  // minimum above its maximum.
  EXPECT_EQ(fixed.Update(), 0);
  EXPECT_EQ(fixed.SetMatrix(Placed({1, 2, 3})), 1);
  CVector3D min, max;
  fixed.GetBox(min, max);
  EXPECT_GT(min.x, max.x);
}

// Seen from above with a parallel camera: window x = 200 + x, y = 200 - y.
class ProjectionPickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pick_test::SetUpTopCamera(camera, kViewSize);
    pc.camera = &camera;
    pc.faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
    length = GetHandleLength(camera);
    // The picks reach out to 4.5 handle lengths along x. Were the handles longer than the shapes
    // allow, those points would meet edges or miss the shape.
    ASSERT_LT(5 * length, 100) << "the handles stay inside the shapes";
  }

  // Picks with the pointer over a world point; `held` makes the projection
  // the context's object, as the editor does for the selected one.
  int PickAt(const CProjection& projection, const CVector3D& world, uint8_t refSnap = 0, bool held = true) {
    // Clears the previous hit first, so that a miss cannot show an old result. The settings below
    // follow it and therefore hold for this pick.
    pc.ResetHit();
    pc.refSnap = refSnap;
    // The cast gives both branches one type, as a projection pointer and an int pointer share
    // none. The address of other merely stands for an object that is not the projection.
    pc.hitObject = held ? static_cast<const void*>(&projection) : &other;
    const CVector2D window = pick_test::Window(camera, world);
    // Pointers sit on whole pixels, so a world point may shift by up to half a pixel.
    pc.SetPoint(static_cast<int>(std::lround(window.x)), static_cast<int>(std::lround(window.y)));
    return projection.HitTest(&pc);
  }

  struct Case {
    const char* name;
    CVector3D pointer;
    int result;
    int hitKind;
  };

  void ExpectPicks(const CProjection& projection, const std::vector<Case>& cases, uint8_t refSnap = 0,
                   bool held = true) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(PickAt(projection, c.pointer, refSnap, held), c.result);
      // After a miss the kind is not compared, so the 0 in such a row is only a filler.
      if (c.result) {
        EXPECT_EQ(pc.hitKind, c.hitKind);
      }
    }
  }

  // Takes the direction in window terms, where y grows downwards, as a unit vector. It is scaled
  // by 2 / 400, so {1, 0} expects 0.005 in x.
  void ExpectDrag(const CVector2D& snapDir, const CVector3D& hitNormal) const {
    EXPECT_NEAR(pc.snapDir.x, snapDir.x * kDragLength, kEps);
    EXPECT_NEAR(pc.snapDir.y, snapDir.y * kDragLength, kEps);
    ExpectNear(pc.hitNormal, hitNormal);
  }

  CCamera camera;
  CPC pc;
  double length = 0;
  int other = 0;
};

TEST_F(ProjectionPickTest, PlanarPicksMarkerHandlesEdgesAndBody) {
  CPrjPlane plane;
  plane.SetParams(300, 200);
  // The outline lies at x = 150 and y = 100 either way. The four edges are numbered from 1 in
  // corner order, and an edge is still picked 3 units outside, at 153, while 190 is beyond reach.
  ExpectPicks(plane, {
                         {"centre marker", {0, 0, 0}, 1, kPrjHitCentre},
                         {"x axis line", {3 * length, 0, 0}, 1, 0x121},
                         {"y axis line", {0, 3 * length, 0}, 1, 0x122},
                         {"x handle", {4.5 * length, 0, 0}, 1, 0x231},
                         {"bottom edge", {0, -100, 0}, 1, 0x801},
                         {"right edge, just outside", {153, 0, 0}, 1, 0x802},
                         {"top edge", {-50, 100, 0}, 1, 0x803},
                         {"left edge", {-150, 50, 0}, 1, 0x804},
                         {"body", {60, 30, 0}, 1, kPrjHitBody},
                         {"outside", {190, 0, 0}, 0, 0},
                     });
  PickAt(plane, {0, -100, 0});
  // Drag directions follow the edge from its first corner to its second, and the normal points out
  // of the quad within its plane. The right edge runs up, which is negative y in the window.
  ExpectDrag({1, 0}, {0, -1, 0});
  PickAt(plane, {150, 0, 0});
  ExpectDrag({0, -1}, {1, 0, 0});
}

TEST_F(ProjectionPickTest, PlanarPicksOnlyItsBodyWhileSnappingOrNotHeld) {
  CPrjPlane plane;
  // The point 3 units outside the edge, close enough for an edge pick in the test above, is a miss
  // here, and the centre gives the body instead of the marker.
  plane.SetParams(300, 200);
  // Snapping, held: the body alone, its outline included.
  ExpectPicks(plane,
              {
                  {"on the edge", {0, -100, 0}, 1, kPrjHitBody},
                  {"just outside the edge", {0, -103, 0}, 0, 0},
                  {"centre", {0, 0, 0}, 1, kPrjHitBody},
              },
              1, true);
  // Snapping for another object: nothing.
  ExpectPicks(plane, {{"body", {60, 30, 0}, 0, 0}}, 1, false);
  // Not snapping, not held: the body alone.
  ExpectPicks(plane,
              {
                  {"body", {60, 30, 0}, 1, kPrjHitBody},
                  {"centre", {0, 0, 0}, 1, kPrjHitBody},
                  {"just outside the edge", {0, -103, 0}, 0, 0},
              },
              0, false);
}

TEST_F(ProjectionPickTest, SixFacesPickOnlyTheFacesTurnedToTheViewer) {
  // A parallel camera would put the front and back edges on the same pixels. In perspective the
  // back face looks smaller, so its bottom edge falls inside the front face and must give the body
  // there.
  pick_test::SetUpPerspectiveTopCamera(camera, kViewSize, 1000);
  CPrjCube cube;
  cube.m_size = 300;
  cube.SetParams(600, 600);
  ExpectPicks(cube, {
                        {"front face, bottom edge", {0, -300, 300}, 1, 0x801},
                        {"front face, top edge", {0, 300, 300}, 1, 0x803},
                        // Inside the front face's outline on the screen.
                        {"back face's bottom edge", {0, -300, -300}, 1, kPrjHitBody},
                        {"front face", {150, 100, 300}, 1, kPrjHitBody},
                    });
  PickAt(cube, {0, -300, 300});
  // The normal belongs to the edge, pointing out of the face within its plane, and is not the
  // face's own normal along +z.
  ExpectNear(pc.hitNormal, {0, -1, 0});
  EXPECT_NEAR(pc.snapDir.x, kDragLength, kEps);
  EXPECT_NEAR(pc.snapDir.y, 0, kEps);
}

TEST_F(ProjectionPickTest, CylinderPicksItsOutlines) {
  CPrjCylinder cylinder;
  cylinder.m_size = 100;
  cylinder.SetParams(kPi, 200);
  // The outlines are numbered top ring, start edge, bottom ring, end edge, unlike the quad, which
  // begins at the bottom. The camera is parallel along z, so a pointer given at z = 0 also covers
  // the ring's point at z = 100.
  ExpectPicks(cylinder, {
                            {"top ring", {0, 100, 0}, 1, 0x801},
                            {"bottom ring", {20, -100, 0}, 1, 0x803},
                            {"start edge", {100, 50, 0}, 1, 0x802},
                            {"end edge", {-100, -50, 0}, 1, 0x804},
                            {"x axis line", {3 * length, 0, 0}, 1, 0x121},
                            {"body", {60, 30, 0}, 1, kPrjHitBody},
                            {"outside", {0, 150, 0}, 0, 0},
                        });
  PickAt(cylinder, {0, 100, 0});
  // The directions go round the outline: the top ring towards -x, the bottom ring back towards +x,
  // the start edge up and the end edge down.
  ExpectDrag({-1, 0}, {0, 1, 0});
  PickAt(cylinder, {0, -100, 0});
  ExpectDrag({1, 0}, {0, -1, 0});
  // Both ends of a half turn open towards -z.
  PickAt(cylinder, {100, 50, 0});
  ExpectDrag({0, -1}, {0, 0, -1});
  PickAt(cylinder, {-100, -50, 0});
  ExpectDrag({0, 1}, {0, 0, -1});
  // Snapping: the mesh alone.
  ExpectPicks(cylinder, {{"top ring", {10, 100, 0}, 1, kPrjHitBody}}, 1);
}

TEST_F(ProjectionPickTest, SpherePicksItsOutlines) {
  CPrjSphere sphere;
  sphere.m_size = 100;
  sphere.SetParams(kPi, kPi / 2);
  // Half of the 90 degrees of latitude lies above the equator, so the rows are at 100 * sin 45 =
  // 70.7. A pointer at y = 90 is within the radius but above the grid, hence a miss.
  const double edge = 100 * std::sqrt(0.5);
  ExpectPicks(sphere, {
                          {"top row", {0, edge, 0}, 1, 0x801},
                          {"bottom row", {0, -edge, 0}, 1, 0x803},
                          {"first column", {-100, 0, 0}, 1, 0x802},
                          {"last column", {100, 0, 0}, 1, 0x804},
                          {"body", {50, 30, 0}, 1, kPrjHitBody},
                          {"outside", {0, 90, 0}, 0, 0},
                      });
  PickAt(sphere, {0, edge, 0});
  // Columns count from -x to +x, the reverse of the cylinder's arc, so the top row is dragged
  // towards +x. Both columns are dragged downwards in the window, where the cylinder's two edges
  // oppose each other.
  ExpectDrag({1, 0}, {0, 1, 0});
  PickAt(sphere, {-100, 0, 0});
  ExpectDrag({0, 1}, {0, 0, -1});
  PickAt(sphere, {100, 0, 0});
  ExpectDrag({0, 1}, {0, 0, -1});
}

TEST_F(ProjectionPickTest, FixedKindIsNeverPicked) {
  CPrjFixed fixed;
  // Held and not snapping is the setting in which the other kinds offer their markers and axis
  // lines, so a miss at both places shows that this kind has none.
  EXPECT_EQ(PickAt(fixed, {0, 0, 0}), 0);
  EXPECT_EQ(PickAt(fixed, {3 * length, 0, 0}), 0);
}

}  // namespace
