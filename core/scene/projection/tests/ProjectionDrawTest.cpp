// Drawing of the projection kinds, off screen.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/tests/TestNumbers.h"
#include "core/scene/projection/PrjCube.h"
#include "core/scene/projection/PrjCylinder.h"
#include "core/scene/projection/PrjFixed.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/projection/PrjSphere.h"
#include "core/scene/render/context/RenderContext.h"
#include "testing/ExpectedImage.h"

namespace {

// Renders single projections into a 128 by 128 off-screen view and compares pixels with colours
// worked out by hand, and two planar frames also with stored pictures. The fixture makes a new
// context for each test, with the eye on +z and the dimmed highlight on. DrawFrame draws one
// projection, notes the blending state and copies the colour buffer; PixelAt and MatchesExpected
// read that copy, so they speak of the latest frame. Tests vary the frames through the highlight,
// handleState and the projection's own members.
constexpr int kProjectionViewSize = 128;
const std::filesystem::path kProjectionImages = ExpectedImages(ORV_TEST_DATA);
constexpr int kProjectionTolerance = 3;
constexpr double kEyeDistance = 2000.0;  // mm, between the fixed near and far planes
constexpr double kHalfWidth = 400.0;
constexpr double kHalfHeight = 200.0;

using Rgb = std::array<int, 3>;

// Rounds to the nearest byte: 0.6 becomes 153.5, cut to 153, and 0.15 becomes 38.75, cut to 38.
constexpr int Level(double fraction) { return static_cast<int>(fraction * 255.0 + 0.5); }

const Rgb kBackground = {0, 0, Level(1.0)};
// The dimmed highlight colour (0.6, 0.6, 0).
const Rgb kHighlight = {Level(0.6), Level(0.6), 0};
// A quarter of the dimmed highlight over the blue background.
const Rgb kShown = {Level(0.6 * 0.25), Level(0.6 * 0.25), Level(0.75)};
// Half of the yellow selection colour over it.
const Rgb kSelected = {Level(0.5), Level(0.5), Level(0.5)};
const Rgb kGray90 = {Level(0.9), Level(0.9), Level(0.9)};

// A perspective view of the origin from +z, y up, on a blue background.
class ProjectionDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rc = CRC::CreateOffscreen(kProjectionViewSize, kProjectionViewSize);
    // A fatal failure in SetUp keeps the test body from running, so the bodies use rc unchecked.
    ASSERT_NE(rc, nullptr);
    ASSERT_EQ(rc->InitGL(kViewPerspective), 1);
    rc->EnableSolid(1);
    rc->SetBackColor(CColor(0.0f, 0.0f, 1.0f));
    rc->camera.m_eye = {0.0, 0.0, kEyeDistance};
    rc->camera.m_target = {0.0, 0.0, 0.0};
    rc->camera.m_up = {0.0, 1.0, 0.0};
    rc->camera.m_eyeDistance = kEyeDistance;
    ASSERT_EQ(rc->SetViewport(kProjectionViewSize, kProjectionViewSize), 1);
    // The context gets a pointer, so a test can change handleState between frames without handing
    // it over again.
    rc->handleState = &handleState;
    rc->SetHighlight(kHighlightDimmed);
  }

  void DrawFrame(const CProjection& projection) {
    rc->BeginDraw();
    projection.Draw(rc.get());
    // Read before EndDraw, so that it is the state Draw itself leaves behind.
    blendAfterDraw = glIsEnabled(GL_BLEND) == GL_TRUE;
    rc->EndDraw();
    pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgba);
  }

  // The pixel under a world point.
  Rgb PixelAt(const CVector3D& point) const {
    const CVector3D screen = rc->camera.WorldToScreen(point);
    const int x = static_cast<int>(screen.x);
    const int row = kProjectionViewSize - 1 - static_cast<int>(screen.y);  // the buffer is bottom-up
    // Four bytes a pixel: screen (64, 32) is row 95, so byte (95 * 128 + 64) * 4 = 48896. The
    // point must project inside the view, since an x of 128 or more would read from another row.
    const size_t at = (static_cast<size_t>(row) * kProjectionViewSize + static_cast<size_t>(x)) * 4;
    return {pixels.at(at), pixels.at(at + 1), pixels.at(at + 2)};
  }

  testing::AssertionResult MatchesExpected(const char* name) const {
    return MatchesExpectedImage(pixels, kProjectionViewSize, kProjectionViewSize, orv::GlPixelLayout::rgba,
                                orv::GlRowOrder::bottomUp, kProjectionImages / name, RenderTolerance(1));
  }

  void ExpectPixel(const CVector3D& point, const Rgb& expected, const char* what) const {
    const Rgb actual = PixelAt(point);
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(actual[i], expected[i], kProjectionTolerance) << what << ", component " << i;
    }
  }

  std::unique_ptr<CRC> rc;
  int handleState = 0;
  // Starts true, so that expecting false cannot succeed before a frame was drawn.
  bool blendAfterDraw = true;
  std::vector<uint8_t> pixels;
};

CPrjPlane MakePlane() {
  CPrjPlane plane;
  plane.SetParams(2 * kHalfWidth, 2 * kHalfHeight);
  return plane;
}

TEST_F(ProjectionDrawTest, PlanarShowsATranslucentQuadAndSwitchesBlendingOff) {
  DrawFrame(MakePlane());
  ExpectPixel({-200, -100, 0}, kShown, "inside");
  ExpectPixel({600, 0, 0}, kBackground, "outside");
  EXPECT_TRUE(MatchesExpected("planar.png"));
  EXPECT_FALSE(blendAfterDraw);
}

TEST_F(ProjectionDrawTest, SelectedPlanarShowsItsEdgesAndCentreMarker) {
  rc->SetHighlight(kHighlightSelected);
  DrawFrame(MakePlane());
  ExpectPixel({-200, -100, 0}, kSelected, "inside");
  ExpectPixel({-200, -kHalfHeight, 0}, kGray90, "bottom edge");
  ExpectPixel({0, 0, 0}, kGray90, "centre marker");
  EXPECT_TRUE(MatchesExpected("selected_planar.png"));
}

TEST_F(ProjectionDrawTest, HandleStateHighlightsAnEdgeOrTheCentre) {
  // The state counts edges from 1, so edge 2 is given as 3. Each frame also checks the part that
  // is not named, which must keep the plain fill colour.
  const CPrjPlane plane = MakePlane();
  // Edge 2, from corner 2 to corner 3: the top edge.
  handleState = kPrjStateEdge | 3;
  DrawFrame(plane);
  ExpectPixel({-200, kHalfHeight, 0}, kHighlight, "top edge");
  ExpectPixel({0, 0, 0}, kShown, "centre");
  handleState = kPrjStateCentre;
  DrawFrame(plane);
  ExpectPixel({0, 0, 0}, kHighlight, "centre marker");
  ExpectPixel({-200, kHalfHeight, 0}, kShown, "top edge, not highlighted");
}

TEST_F(ProjectionDrawTest, NothingIsDrawnWithoutHighlightOrWhenDead) {
  CPrjPlane plane = MakePlane();
  rc->SetHighlight(0);
  DrawFrame(plane);
  ExpectPixel({-200, -100, 0}, kBackground, "no highlight");
  // Restored so that the next frame is empty because of the alive flag and not for want of a
  // highlight.
  rc->SetHighlight(kHighlightDimmed);
  plane.SetAlive(false);
  DrawFrame(plane);
  ExpectPixel({-200, -100, 0}, kBackground, "dead");
  DrawFrame(CPrjFixed());
  ExpectPixel({0, 0, 0}, kBackground, "fixed kind");
}

TEST_F(ProjectionDrawTest, SixFacesShowTheFrontFaceAndSwitchBlendingOff) {
  CPrjCube cube;
  // Set before SetParams, so that the faces built there use it: the front face lies at z = 200.
  cube.m_size = 200;
  cube.SetParams(2 * kHalfWidth, 2 * kHalfHeight);
  DrawFrame(cube);
  // The line of sight goes on through the back face, near (-244, -122, -200). kShown is one
  // blended layer; a second would raise red from 38 to about 67 and fail.
  ExpectPixel({-200, -100, 200}, kShown, "front face");
  EXPECT_FALSE(blendAfterDraw) << "blending stays off after the translucent faces";
  // Edge 1 of face 0 is its bottom edge.
  handleState = 1;
  DrawFrame(cube);
  ExpectPixel({-200, -kHalfHeight, 200}, kHighlight, "highlighted edge");
  rc->SetHighlight(kHighlightSelected);
  // Cleared so that the grey outline comes from the selection alone.
  handleState = 0;
  DrawFrame(cube);
  ExpectPixel({-200, kHalfHeight, 200}, kGray90, "outline of the front face");
}

TEST_F(ProjectionDrawTest, CylinderAndSphereShowTranslucentMeshes) {
  CPrjCylinder cylinder;
  cylinder.m_size = 400;
  cylinder.SetParams(kPi, 2 * kHalfHeight);
  DrawFrame(cylinder);
  // On the surface: 200 squared plus 346 squared is about 400 squared.
  ExpectPixel({-200, 100, 346}, kShown, "cylinder");
  // The top ring at z = 400 is nearer the eye and appears 200 * 2000 / 1600 = 250 high at z = 0,
  // so 350 clears it.
  ExpectPixel({0, 350, 0}, kBackground, "above the cylinder");
  EXPECT_FALSE(blendAfterDraw);
  // Outline 1 of the cylinder is its top ring.
  handleState = 1;
  DrawFrame(cylinder);
  ExpectPixel({0, kHalfHeight, 400}, kHighlight, "top ring");

  CPrjSphere sphere;
  sphere.m_size = 400;
  sphere.SetParams(kPi, kPi / 2);
  // The 1 that named the top ring must not carry over to the sphere.
  handleState = 0;
  DrawFrame(sphere);
  // Also on the surface, about 15 degrees from the middle both ways, well inside the drawn half
  // turn by 90 degrees.
  ExpectPixel({-100, 100, 374}, kShown, "sphere");
  EXPECT_FALSE(blendAfterDraw);
}

}  // namespace
