// Texture coordinates and parameters of the projection kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/geometry/tests/TestNumbers.h"
#include "core/scene/projection/PrjCube.h"
#include "core/scene/projection/PrjCylinder.h"
#include "core/scene/projection/PrjFixed.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/projection/PrjSphere.h"
#include "core/scene/projection/tests/ProjectionMesh.h"
#include "core/scene/surface/Texture.h"

namespace prj_test {
namespace {

constexpr double kDegree = kPi / 180.0;
constexpr float kCoordEps = 1e-5f;

struct Expected {
  float u;
  float v;
};

void ExpectCoords(const std::vector<CTexCoord>& actual, const std::vector<Expected>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].u, expected[i].u, kCoordEps) << "entry " << i;
    EXPECT_NEAR(actual[i].v, expected[i].v, kCoordEps) << "entry " << i;
  }
}

// A texture drawn clamped (alpha on, repeat off) when asked, else repeated.
CTexture MakeTexture(bool clamped) {
  CTexture texture;
  texture.SetName("tile");
  texture.m_alphaOn = clamped ? 1 : 0;
  texture.m_repeatOn = clamped ? 0 : 1;
  return texture;
}

// A point at `degrees` of longitude (from +z towards +x) around the y axis.
CVector3D AtLongitude(double degrees, double radius, double y = 0.0) {
  return {radius * std::sin(degrees * kDegree), y, radius * std::cos(degrees * kDegree)};
}

class ProjectionPlaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plane.SetTexture(&texture);
    plane.SetParams(200.0, 100.0);
  }

  CTexture texture = MakeTexture(false);
  CPrjPlane plane;
};

TEST_F(ProjectionPlaneTest, RepeatedTextureMapsEveryVertexAcrossTheRectangle) {
  Mesh mesh;
  mesh.Add({0, 0, 5});
  mesh.Add({100, 50, 0}, {0, 0, -1});  // the normal does not matter when repeating
  mesh.Add({-100, -50, 0});
  mesh.Add({50, -25, -300});
  mesh.Add({300, 0, 0});
  const CVtxAry vertices = mesh.Vertices();
  // One entry per vertex; the face descriptor is not needed.
  ExpectCoords(plane.CalcTexCoords(&vertices, nullptr),
               {{0.5f, 0.5f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.75f, 0.25f}, {2.0f, 0.5f}});
}

TEST_F(ProjectionPlaneTest, FrameMapsPartCoordinatesIntoTheImage) {
  // Local x along part +y, local y along part -x, centred at (1000, 0, 0).
  CMatrix3D frame;
  frame.SetAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  frame.SetOrigin({1000, 0, 0});
  plane.SetMatrix(frame);
  Mesh mesh;
  mesh.Add({1000, 100, 0});
  mesh.Add({950, 0, 0});
  const CVtxAry vertices = mesh.Vertices();
  ExpectCoords(plane.CalcTexCoords(&vertices, nullptr), {{1.0f, 0.5f}, {0.5f, 1.0f}});
}

TEST_F(ProjectionPlaneTest, ClampedTextureReachesOnlyFacingPointsWithinTheDepth) {
  texture.m_alphaOn = 1;
  texture.m_repeatOn = 0;
  ASSERT_EQ(plane.m_depth, 100.0);
  Mesh mesh;
  mesh.Add({0, 0, 60}, {0, 0, 1});
  mesh.Add({0, 0, 100}, {0, 0, 1});    // at the depth
  mesh.Add({0, 0, -99}, {0, 0, 5});    // unnormalised normal
  mesh.Add({0, 0, 0}, {0, 0, -1});     // turned away
  mesh.Add({0, 0, 0}, {1, 0, 0.005});  // edge-on: below the 0.01 limit
  const CVtxAry vertices = mesh.Vertices();
  const Expected outside{kPrjOutside, kPrjOutside};
  ExpectCoords(plane.CalcTexCoords(&vertices, nullptr), {{0.5f, 0.5f}, outside, {0.5f, 0.5f}, outside, outside});

  plane.m_frontOnly = 0;
  ExpectCoords(plane.CalcTexCoords(&vertices, nullptr),
               {{0.5f, 0.5f}, outside, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});

  // Without normals of their own the vertices count as facing the projector.
  plane.m_frontOnly = 1;
  const CVtxAry bare = mesh.Vertices(false);
  ExpectCoords(plane.CalcTexCoords(&bare, nullptr), {{0.5f, 0.5f}, outside, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
}

TEST_F(ProjectionPlaneTest, AngleTurnsTheImageAboutItsCentre) {
  Mesh mesh;
  mesh.Add({100, 0, 0});  // (1, 0.5) unturned
  mesh.Add({0, 0, 0});
  const CVtxAry vertices = mesh.Vertices();
  const struct {
    double angle;
    std::vector<Expected> expected;
  } cases[] = {
      {kPi / 2.0, {{0.5f, 0.0f}, {0.5f, 0.5f}}},
      {kPi, {{0.0f, 0.5f}, {0.5f, 0.5f}}},
      {0.0005, {{1.0f, 0.5f}, {0.5f, 0.5f}}},  // within tolerance: not turned
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    plane.m_angle = c.angle;
    ExpectCoords(plane.CalcTexCoords(&vertices, nullptr), c.expected);
  }
}

TEST(ProjectionCoordTest, MissingTextureOrDescriptorGivesNoCoordinates) {
  CTexture texture = MakeTexture(false);
  Mesh mesh;
  mesh.Add({0, 0, 0});
  mesh.PointFaces();
  const CVtxAry vertices = mesh.Vertices();
  const CFaceAry faces = mesh.Faces();
  CPrjPlane plane;
  CPrjCube cube;
  CPrjCylinder cylinder;
  CPrjSphere sphere;
  CPrjFixed fixed;
  for (CProjection* projection : std::vector<CProjection*>{&plane, &cube, &cylinder, &sphere, &fixed}) {
    SCOPED_TRACE(static_cast<int>(projection->GetKind()));
    EXPECT_TRUE(projection->CalcTexCoords(&vertices, &faces).empty()) << "no texture";
    projection->SetTexture(&texture);
    EXPECT_TRUE(projection->CalcTexCoords(nullptr, &faces).empty()) << "no vertices";
    const bool fixedKind = projection == &fixed;
    EXPECT_EQ(projection->CalcTexCoords(&vertices, &faces).empty(), fixedKind);
    // Only the planar kind does without faces.
    EXPECT_EQ(projection->CalcTexCoords(&vertices, nullptr).empty(), projection != &plane);
  }
}

TEST(ProjectionCoordTest, SixFacesProjectEachFaceAlongTheAxisNearestItsNormal) {
  CTexture texture = MakeTexture(false);
  CPrjCube cube;
  cube.SetTexture(&texture);
  cube.SetParams(200.0, 100.0);
  // Each face a triangle whose first corner is the point checked; all its
  // corners carry the normal.
  const struct {
    const char* name;
    CVector3D normal;
    CVector3D point;
    Expected expected;
  } cases[] = {
      {"+z", {0, 0, 1}, {50, 25, 7}, {0.75f, 0.75f}},
      {"-z mirrors x", {0, 0, -1}, {50, 25, 7}, {0.25f, 0.75f}},
      {"+x runs along -z", {1, 0, 0}, {7, 25, 50}, {0.25f, 0.75f}},
      {"-x mirrors z", {-1, 0, 0}, {7, 25, 50}, {0.75f, 0.75f}},
      {"+y runs down z", {0, 1, 0}, {50, 7, 25}, {0.75f, 0.25f}},
      {"-y mirrors x", {0, -1, 0}, {50, 7, 25}, {0.25f, 0.25f}},
      {"near z", {0.6, 0, 0.8}, {50, 25, 7}, {0.75f, 0.75f}},
      {"near x", {0.8, 0, 0.6}, {7, 25, 50}, {0.25f, 0.75f}},
      {"neither z nor x reaches pi/4", {0.7, 0.71, 0}, {50, 7, 25}, {0.75f, 0.25f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh mesh;
    const int32_t a = mesh.Add(c.point, c.normal);
    const int32_t b = mesh.Add(c.point + CVector3D(1, 0, 0), c.normal);
    const int32_t d = mesh.Add(c.point + CVector3D(0, 1, 0), c.normal);
    mesh.Face({a, b, d});
    const CVtxAry vertices = mesh.Vertices();
    const CFaceAry faces = mesh.Faces();
    const std::vector<CTexCoord> coords = cube.CalcTexCoords(&vertices, &faces);
    ASSERT_EQ(coords.size(), 3u);
    EXPECT_NEAR(coords[0].u, c.expected.u, kCoordEps);
    EXPECT_NEAR(coords[0].v, c.expected.v, kCoordEps);
  }
}

TEST(ProjectionCoordTest, SixFacesGiveASharedVertexOneEntryPerFace) {
  CTexture texture = MakeTexture(false);
  CPrjCube cube;
  cube.SetTexture(&texture);
  cube.SetParams(200.0, 100.0);
  // The corner (50, 25, 50) of a box, on a +z face and a +x face. Without
  // vertex normals each face's normal comes from its outline.
  Mesh mesh;
  const int32_t corner = mesh.Add({50, 25, 50});
  const int32_t left = mesh.Add({0, 25, 50});
  const int32_t down = mesh.Add({50, 0, 50});
  const int32_t back = mesh.Add({50, 25, 0});
  mesh.Face({left, down, corner});  // counter-clockwise seen from +z
  mesh.Face({down, back, corner});  // counter-clockwise seen from +x
  const CVtxAry vertices = mesh.Vertices(false);
  const CFaceAry faces = mesh.Faces();
  ExpectCoords(cube.CalcTexCoords(&vertices, &faces),
               {{0.5f, 0.75f}, {0.75f, 0.5f}, {0.75f, 0.75f}, {0.25f, 0.5f}, {0.5f, 0.75f}, {0.25f, 0.75f}});
}

TEST(ProjectionCoordTest, CylinderMapsAngleAroundAndHeightAlongTheAxis) {
  CTexture texture = MakeTexture(false);
  CPrjCylinder cylinder;
  cylinder.SetTexture(&texture);
  cylinder.SetParams(kPi, 100.0);
  Mesh mesh;
  mesh.Add({0, 0, 10});
  mesh.Add({10, 50, 0});     // beside the axis, +x
  mesh.Add({-10, -50, 0});   // beside the axis, -x
  mesh.Add({10, 0, 10});     // 45 degrees
  mesh.Add({10, 25, -10});   // 135 degrees, beyond the arc
  mesh.Add({0, 0, -10});     // straight behind: -180 degrees
  mesh.Add({0, 0, 0.0005});  // on the axis: -90 degrees
  mesh.PointFaces();
  const CVtxAry vertices = mesh.Vertices();
  const CFaceAry faces = mesh.Faces();
  ExpectCoords(cylinder.CalcTexCoords(&vertices, &faces),
               {{0.5f, 0.5f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.75f, 0.5f}, {1.25f, 0.75f}, {-0.5f, 0.5f}, {0.0f, 0.5f}});

  // The image turns about (0, 0) rather than its centre.
  cylinder.m_angle = kPi / 2.0;
  const std::vector<CTexCoord> turned = cylinder.CalcTexCoords(&vertices, &faces);
  EXPECT_NEAR(turned[0].u, 0.5f, kCoordEps);
  EXPECT_NEAR(turned[0].v, -0.5f, kCoordEps);
}

// Corners on either side of the seam behind the axis lie a whole period
// apart in u; each is moved next to the corner before it in the face.
TEST(ProjectionCoordTest, CylinderCorrectsFacesAcrossTheSeam) {
  CTexture texture = MakeTexture(false);
  CPrjCylinder cylinder;
  cylinder.SetTexture(&texture);
  const struct {
    const char* name;
    double arc;
    std::vector<double> degrees;
    std::vector<float> u;
  } cases[] = {
      // Period 1: 179 degrees is u 359/360, -179 is 1/360.
      {"full turn", 2.0 * kPi, {179, -179, -178}, {359.0f / 360, 361.0f / 360, 362.0f / 360}},
      {"full turn, other way", 2.0 * kPi, {-179, 179}, {1.0f / 360, -1.0f / 360}},
      {"no seam crossed", 2.0 * kPi, {10, 20, -10}, {190.0f / 360, 200.0f / 360, 170.0f / 360}},
      // Period 2 for a half turn: 179 degrees is u 269/180, -179 is -89/180.
      {"half turn", kPi, {179, -179}, {269.0f / 180, 271.0f / 180}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cylinder.SetParams(c.arc, 100.0);
    Mesh mesh;
    for (double degrees : c.degrees) mesh.Add(AtLongitude(degrees, 10.0));
    mesh.counts.push_back(static_cast<int8_t>(c.degrees.size()));
    for (int32_t i = 0; i < static_cast<int32_t>(c.degrees.size()); ++i) mesh.indices.push_back(i);
    const CVtxAry vertices = mesh.Vertices();
    const CFaceAry faces = mesh.Faces();
    const std::vector<CTexCoord> coords = cylinder.CalcTexCoords(&vertices, &faces);
    ASSERT_EQ(coords.size(), c.u.size());
    for (size_t i = 0; i < c.u.size(); ++i) {
      EXPECT_NEAR(coords[i].u, c.u[i], kCoordEps) << "corner " << i;
      EXPECT_NEAR(coords[i].v, 0.5f, kCoordEps) << "corner " << i;
    }
  }
}

TEST(ProjectionCoordTest, SphereMapsLongitudeAndLatitude) {
  CTexture texture = MakeTexture(false);
  CPrjSphere sphere;
  sphere.SetTexture(&texture);
  sphere.SetParams(2.0 * kPi, kPi);
  Mesh mesh;
  mesh.Add({0, 0, 0});    // the centre
  mesh.Add({0, 0, 10});   // on the equator, in front
  mesh.Add({10, 0, 0});   // on the equator, 90 degrees round
  mesh.Add({0, 10, 10});  // 45 degrees up
  mesh.Add({0, -10, 0});  // the south pole, alone in its face: longitude 0
  mesh.PointFaces();
  const CVtxAry vertices = mesh.Vertices();
  const CFaceAry faces = mesh.Faces();
  ExpectCoords(sphere.CalcTexCoords(&vertices, &faces),
               {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.75f}, {0.5f, 0.0f}});

  // A narrower latitude range stretches v; the equator stays in the middle.
  sphere.SetParams(2.0 * kPi, kPi / 2.0);
  const std::vector<CTexCoord> narrow = sphere.CalcTexCoords(&vertices, &faces);
  EXPECT_NEAR(narrow[1].v, 0.5f, kCoordEps);
  EXPECT_NEAR(narrow[3].v, 1.0f, kCoordEps);
}

TEST(ProjectionCoordTest, SphereCornerOnTheAxisTakesTheLongitudeOfItsFace) {
  CTexture texture = MakeTexture(false);
  CPrjSphere sphere;
  sphere.SetTexture(&texture);
  sphere.SetParams(2.0 * kPi, kPi);
  // A pole and two corners of one face; the u of all three is the face's.
  const struct {
    const char* what;
    CVector3D second;
    CVector3D third;
    float u;
  } cases[] = {
      // The centroid (20/3, 0, 20/3) lies at longitude 45 degrees: (45 + 180) / 360.
      {"in front", {10, 0, 10}, {10, -10, 10}, 0.625f},
      // Faces in the plane through the axis, their z rounded to either side
      // of 0: the side of x decides, +90 or -90 degrees.
      {"at +x, z just below 0", {10, 0, -0.0005}, {10, -10, -0.0005}, 0.75f},
      {"at +x, z just above 0", {10, 0, 0.0005}, {10, -10, 0.0005}, 0.75f},
      {"at -x, z just below 0", {-10, 0, -0.0005}, {-10, -10, -0.0005}, 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Mesh mesh;
    mesh.Face({mesh.Add({0, 10, 0}), mesh.Add(c.second), mesh.Add(c.third)});
    const CVtxAry vertices = mesh.Vertices();
    const CFaceAry faces = mesh.Faces();
    const std::vector<CTexCoord> coords = sphere.CalcTexCoords(&vertices, &faces);
    ASSERT_EQ(coords.size(), 3u);
    EXPECT_NEAR(coords[0].u, c.u, kCoordEps);
    EXPECT_NEAR(coords[0].v, 1.0f, kCoordEps);  // the pole
    EXPECT_NEAR(coords[1].u, c.u, kCoordEps);
    EXPECT_NEAR(coords[1].v, 0.5f, kCoordEps);
  }
}

TEST(ProjectionCoordTest, SphereCorrectsFacesAcrossTheSeam) {
  CTexture texture = MakeTexture(false);
  CPrjSphere sphere;
  sphere.SetTexture(&texture);
  sphere.SetParams(2.0 * kPi, kPi);
  Mesh mesh;
  mesh.Face(
      {mesh.Add(AtLongitude(179, 10.0)), mesh.Add(AtLongitude(-179, 10.0)), mesh.Add(AtLongitude(-179, 10.0, 5.0))});
  const CVtxAry vertices = mesh.Vertices();
  const CFaceAry faces = mesh.Faces();
  const std::vector<CTexCoord> coords = sphere.CalcTexCoords(&vertices, &faces);
  ASSERT_EQ(coords.size(), 3u);
  EXPECT_NEAR(coords[0].u, 359.0f / 360, kCoordEps);
  EXPECT_NEAR(coords[1].u, 361.0f / 360, kCoordEps);
  EXPECT_NEAR(coords[2].u, 361.0f / 360, kCoordEps);
}

TEST(ProjectionCoordTest, FacesRunningPastTheIndicesOrVerticesAreLeftAlone) {
  CTexture texture = MakeTexture(false);
  CPrjCylinder cylinder;
  cylinder.SetTexture(&texture);
  cylinder.SetParams(kPi, 100.0);
  Mesh mesh;
  mesh.Add({0, 0, 10});
  mesh.Face({0, 7});         // vertex 7 does not exist
  mesh.counts.push_back(4);  // a face with more corners than indices are left
  mesh.indices.push_back(0);
  const CVtxAry vertices = mesh.Vertices();
  const CFaceAry faces = mesh.Faces();
  ExpectCoords(cylinder.CalcTexCoords(&vertices, &faces), {{0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}});
}

TEST(ProjectionParamsTest, SetParamsClampsAndReportsChanges) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    std::unique_ptr<CProjection> projection;
    double a, b;
    double storedA, storedB;
  } cases[] = {
      {"plane below 1", std::make_unique<CPrjPlane>(), 0.5, 300.0, 1.0, 300.0},
      {"plane not a number", std::make_unique<CPrjPlane>(), kNaN, 2.0, 1.0, 2.0},
      {"cube below 1", std::make_unique<CPrjCube>(), 300.0, -4.0, 300.0, 1.0},
      {"cylinder narrow arc", std::make_unique<CPrjCylinder>(), 0.01, 50.0, kPi / 36.0, 50.0},
      {"cylinder wide arc, height as given", std::make_unique<CPrjCylinder>(), 7.0, -5.0, 2.0 * kPi, -5.0},
      {"cylinder arc not a number", std::make_unique<CPrjCylinder>(), kNaN, 1.0, kPi / 36.0, 1.0},
      {"sphere narrow", std::make_unique<CPrjSphere>(), 0.01, 0.01, kPi / 36.0, kPi / 36.0},
      {"sphere wide horizontally", std::make_unique<CPrjSphere>(), 7.0, 2.0, 2.0 * kPi, 2.0},
      {"sphere wide vertically", std::make_unique<CPrjSphere>(), 1.0, 4.0, 1.0, kPi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.projection->SetParams(c.a, c.b), 1);
    double a = 0.0;
    double b = 0.0;
    EXPECT_EQ(c.projection->GetParams(a, b), 1);
    EXPECT_DOUBLE_EQ(a, c.storedA);
    EXPECT_DOUBLE_EQ(b, c.storedB);
    EXPECT_EQ(c.projection->SetParams(c.a, c.b), 0) << "the same values again";
  }
}

TEST(ProjectionParamsTest, PlaneDepthFollowsTheLargerSideAndCubeKeepsItsThreshold) {
  CPrjPlane plane;
  plane.SetParams(200.0, 300.0);
  EXPECT_EQ(plane.m_depth, 150.0);
  CPrjCube cube;
  cube.m_threshold = 0.5;
  cube.SetParams(200.0, 300.0);
  EXPECT_EQ(cube.m_threshold, 0.5);
}

TEST(ProjectionParamsTest, FixedKindHasNoParameters) {
  CPrjFixed fixed;
  double a = 3.0;
  double b = 4.0;
  EXPECT_EQ(fixed.SetParams(10.0, 20.0), 0);
  EXPECT_EQ(fixed.GetParams(a, b), 0);
  EXPECT_EQ(a, 3.0);
  EXPECT_EQ(b, 4.0);
}

}  // namespace
}  // namespace prj_test
