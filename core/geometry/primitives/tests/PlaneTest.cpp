/*
 * Checks a plane given by a point and a normal of any length: where a ray meets it, and its height
 * above a point in XY. Both have fallback answers for directions that lie nearly in the plane or
 * nearly upright planes.
 */
#include "core/geometry/primitives/Plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/tests/TestNumbers.h"

namespace {

struct RayCase {
  std::string name;
  CPlane3D plane;
  CLine3D ray;
  double distance;
  CVector3D hit;
};

TEST(Plane3DTest, IntersectRay) {
  const CPlane3D floor({0, 0, 0}, {0, 0, 1});
  const CVector3D untouched(7, 7, 7);
  // The result is a length along the ray, as the 3-4-5 oblique case shows, not a fraction of the
  // segment. A ray pointing away gets kNoHit, yet hit still receives the crossing behind its
  // start; only near-parallel or directionless rays leave it untouched.
  const RayCase cases[] = {
      {"straight down", floor, CLine3D({1, 2, 10}, {1, 2, 9}), 10.0, {1, 2, 0}},
      {"end only gives the direction", floor, CLine3D({1, 2, 10}, {1, 2, 50}), CPlane3D::kNoHit, {1, 2, 0}},
      {"oblique", floor, CLine3D({0, 0, 3}, {4, 0, 0}), 5.0, {4, 0, 0}},
      {"long normal", CPlane3D({0, 0, 2}, {0, 0, 5}), CLine3D({0, 0, 10}, {0, 0, 0}), 8.0, {0, 0, 2}},
      {"start on the plane", floor, CLine3D({3, 3, 0}, {3, 4, -1}), 0.0, {3, 3, 0}},
      {"tilted plane", CPlane3D({0, 0, 0}, {-1, 0, 1}), CLine3D({3, 0, 10}, {3, 0, 0}), 7.0, {3, 0, 3}},
      {"parallel", floor, CLine3D({0, 0, 1}, {5, 0, 1}), CPlane3D::kNoHit, untouched},
      {"grazing", floor, CLine3D({0, 0, 1}, {1000, 0, 0.9995}), CPlane3D::kNoHit, untouched},
      {"no direction", floor, CLine3D({0, 0, 1}, {0, 0, 1}), CPlane3D::kNoHit, untouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CVector3D hit = untouched;
    double distance = c.plane.Intersect(c.ray, hit);
    EXPECT_NEAR(distance, c.distance, kEps);
    EXPECT_TRUE(hit.IsEqual(c.hit, kEps)) << hit.x << "," << hit.y << "," << hit.z;
  }
}

TEST(Plane3DTest, GetZ) {
  struct Case {
    std::string name;
    CPlane3D plane;
    CVector2D p;
    double z;
  };
  // Falling along y: 4 units past the plane point with normal (0, 1, 2) gives 0 - 4 * 1 / 2 = -2.
  // A nearly vertical plane returns its point's own z.
  const Case cases[] = {
      {"level", CPlane3D({5, 5, 2.5}, {0, 0, 3}), {-8, 40}, 2.5},
      {"rising along x", CPlane3D({0, 0, 1}, {-1, 0, 1}), {3, 9}, 4.0},
      {"falling along y", CPlane3D({0, 2, 0}, {0, 1, 2}), {0, 6}, -2.0},
      {"vertical", CPlane3D({1, 1, 7}, {1, 0, 0.0009}), {30, 30}, 7.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.plane.GetZ(c.p), c.z, kEps);
    EXPECT_NEAR(c.plane.GetZ(CVector3D(c.p.x, c.p.y, 123.0)), c.z, kEps);
  }
}

}  // namespace
