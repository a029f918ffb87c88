/*
 * Checks the points GetProfile returns for a cut along a plan segment. Each test shapes a section,
 * asserts the returned count and hands the vector to ExpectProfile, which compares it point by
 * point in order. The cases cover plain ends, slopes, leaving the rectangle and a segment too
 * short to cut.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/elements/sections/sections/tests/SectionFixture.h"

namespace {

struct Point {
  double x;
  double z;
};

// Plan x and height of every profile point; the test segments run along y = 0.
void ExpectProfile(const std::vector<CVector3D>& profile, std::initializer_list<Point> want) {
  // Fatal, because the loop below indexes profile by the number of wanted points.
  ASSERT_EQ(profile.size(), want.size());
  size_t i = 0;
  for (const Point& p : want) {
    EXPECT_NEAR(profile[i].x, p.x, 1e-9) << i;
    EXPECT_NEAR(profile[i].y, 0.0, 1e-9) << i;
    EXPECT_NEAR(profile[i].z, p.z, 1e-9) << i;
    ++i;
  }
}

TEST(SectionProfileTest, FlatSectionGivesItsTwoEnds) {
  SectionPlane plane;
  auto flat = plane.Flat(2500.0, CModelContext::kSlpCeiling);
  // The point already in the vector must be gone after the call, or the size would be 3.
  std::vector<CVector3D> profile = {CVector3D(1, 2, 3)};
  // The start lies 2000 outside the rectangle, but surface and section height are both 2500, so no
  // step points appear.
  ASSERT_EQ(flat->GetProfile(CLine2D({-12000.0, 0.0}, {3.0, 0.0}), profile), 2);
  ExpectProfile(profile, {{-12000.0, 2500.0}, {3.0, 2500.0}});
}

TEST(SectionProfileTest, SteppedAndRaisedSectionsFollowTheirFaces) {
  SectionPlane plane;
  auto stepped = plane.Stepped(2500.0, CModelContext::kSlpCeiling);
  stepped->AddLine(-5000.0, 2500.0);
  stepped->AddLine(5000.0, 3750.0);
  std::vector<CVector3D> profile;
  ASSERT_EQ(stepped->GetProfile(CLine2D({-6000.0, 0.0}, {6000.0, 0.0}), profile), 4);
  ExpectProfile(profile, {{-6000.0, 2500.0}, {-5000.0, 2500.0}, {5000.0, 3750.0}, {6000.0, 3750.0}});

  auto raised = plane.Raised();
  raised->AddFrame(CVector3D(5000.0, 5000.0, 0.0));
  raised->AddFrame(CVector3D(2000.0, 2000.0, 1000.0));
  // The vector still holds the stepped section's 4 points; a result of 6 shows they were replaced.
  // The frames cross y = 0 at x = -5000, -2000, 2000 and 5000, which with both ends makes 6.
  ASSERT_EQ(raised->GetProfile(CLine2D({-8000.0, 0.0}, {8000.0, 0.0}), profile), 6);
  ExpectProfile(profile,
                {{-8000.0, 0.0}, {-5000.0, 0.0}, {-2000.0, 1000.0}, {2000.0, 1000.0}, {5000.0, 0.0}, {8000.0, 0.0}});
}

TEST(SectionProfileTest, LeavingTheRectangleStepsToTheSectionHeight) {
  SectionPlane plane;
  auto section = plane.Stepped(0.0);
  section->AddLine(0.0, 1000.0);  // the whole surface rises to 1000
  std::vector<CVector3D> profile;
  // The rectangle ends at x = 10000, so two points share that x: first the surface at 1000, then
  // the section height 0.
  ASSERT_EQ(section->GetProfile(CLine2D({5000.0, 0.0}, {15000.0, 0.0}), profile), 4);
  ExpectProfile(profile, {{5000.0, 1000.0}, {10000.0, 1000.0}, {10000.0, 0.0}, {15000.0, 0.0}});
  // Coming in from outside, the step is ordered on the outer side as well.
  ASSERT_EQ(section->GetProfile(CLine2D({15000.0, 0.0}, {5000.0, 0.0}), profile), 4);
  ExpectProfile(profile, {{15000.0, 0.0}, {10000.0, 0.0}, {10000.0, 1000.0}, {5000.0, 1000.0}});
}

TEST(SectionProfileTest, TooShortASegmentLeavesTheProfileAlone) {
  SectionPlane plane;
  auto section = plane.Stepped(0.0);
  section->AddLine(0.0, 1000.0);
  std::vector<CVector3D> profile = {CVector3D(7.0, 8.0, 9.0)};
  // The segment is just 0.0005 long.
  EXPECT_EQ(section->GetProfile(CLine2D({1.0, 1.0}, {1.0005, 1.0}), profile), 0);
  ASSERT_EQ(profile.size(), 1u);
  EXPECT_EQ(profile[0], CVector3D(7.0, 8.0, 9.0));
}

}  // namespace
