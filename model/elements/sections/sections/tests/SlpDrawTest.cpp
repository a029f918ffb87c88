/*
 * Draws sections in a top view and reads pixels back, then picks at chosen spots of a raised
 * section. The drawing tests go through Draw and Capture, compare with a stored image and probe
 * single pixels with AtWorld; Clear comes before each further drawing, so that no pixel of the
 * last one is left. The picking test aims a CPC through the same camera and reads the hit from it.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/scene/render/pick/PickContext.h"
#include "model/context/ModelContext.h"
#include "model/elements/reference/planes/BasPln.h"
#include "model/elements/sections/sections/UneSlp.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "testing/TopView.h"

namespace {

// One world unit a pixel: world (x, y) is window (64 + x, 64 - y); the
// section spans 100 x 100 around the origin.
constexpr int kSlopeViewSize = 128;
const std::filesystem::path kSlopeImages = ExpectedImages(ORV_TEST_DATA);
constexpr double kSlopeHalf = 50.0;

class SlpDrawTest : public TopViewTest {
 protected:
  SlpDrawTest() : TopViewTest(kSlopeViewSize) {}

  void SetUp() override {
    TopViewTest::SetUp();
    plane.SetExtents(-kSlopeHalf, kSlopeHalf, -kSlopeHalf, kSlopeHalf);
  }

  // A modelview stack depth of 1 is the state with nothing pushed, so a larger value means a push
  // without its pop. glGetError also clears the error it returns.
  static void ExpectGlStateRestored() {
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
  }

  CBasPln plane;
};

TEST_F(SlpDrawTest, FlatSectionShowsGreyEdgesAndHighlightedItsFace) {
  CEvnSlp floor(&plane, 0.0, CModelContext::kSlpFloor);
  floor.Draw(rc.get());
  Capture();
  EXPECT_TRUE(MatchesExpected(kSlopeImages / "flat_section.png", 1));
  EXPECT_TRUE(AtWorld(-kSlopeHalf, 0.0).IsGrey());
  EXPECT_TRUE(AtWorld(0.0, kSlopeHalf).IsGrey());
  EXPECT_TRUE(AtWorld(0.0, 0.0).IsBlack());
  ExpectGlStateRestored();

  Clear();
  // Without a highlight the middle of the face stayed black; now the face itself must be filled.
  rc->EnableTransparency(1);
  ApplyLights();
  rc->SetHighlight(kHighlightSelected);
  floor.Draw(rc.get());
  rc->SetHighlight(0);
  Capture();
  // Half the floor's orange over black.
  const TopViewPixel centre = AtWorld(0.0, 0.0);
  // The red range is wide, so lighting and blending need not give one exact value; the checks on
  // green and blue hold the hue to orange.
  EXPECT_GT(centre.r, 60);
  EXPECT_LT(centre.r, 200);
  EXPECT_GT(centre.r, centre.g + 20);
  EXPECT_LT(centre.b, 20);
  ExpectGlStateRestored();

  Clear();
  // A dead section draws nothing, so the edge pixel that was grey above stays black.
  floor.SetAlive(false);
  floor.Draw(rc.get());
  Capture();
  EXPECT_TRUE(AtWorld(-kSlopeHalf, 0.0).IsBlack());
}

TEST_F(SlpDrawTest, SteppedSectionDrawsItsLinesTurnedWithIt) {
  CZigSlp section(&plane, 0.0, CModelContext::kSlpCeiling);
  section.AddLine(-20.0, 0.0);
  section.Draw(rc.get());
  Capture();
  EXPECT_TRUE(MatchesExpected(kSlopeImages / "stepped_section.png", 1));
  // The white edit line at x = -20 between its arrow heads, and its edge under it.
  EXPECT_TRUE(AtWorld(-20.0, 0.0).IsWhite());
  EXPECT_TRUE(AtWorld(-20.0, 30.0).IsWhite());
  EXPECT_TRUE(AtWorld(10.0, 0.0).IsBlack());

  Clear();
  // A quarter turn takes (-20, y) to (-y, -20), so the line passes through (0, -20) and leaves
  // (-20, 30).
  section.SetAngle(3.14159265358979323846 / 2);
  section.Draw(rc.get());
  Capture();
  // Turned a quarter about the centre: the line now runs along y = -20.
  EXPECT_TRUE(AtWorld(0.0, -20.0).IsWhite());
  EXPECT_TRUE(AtWorld(-20.0, 30.0).IsBlack());
  ExpectGlStateRestored();
}

TEST_F(SlpDrawTest, PicksFindHandleLineAndFace) {
  CUneSlp section(&plane, 0.0, CModelContext::kSlpCeiling);
  // The frame's corner puts its sides at x and y = ±30. The first two cases hit such sides, (40,
  // 10) lies on the surface between frame and border, and kind 2 is the handle.
  section.AddFrame(CVector3D(30.0, 30.0, 0.0));
  CPC pc;
  pc.camera = &rc->camera;
  pc.faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
  const struct {
    double x;
    double y;
    int kind;
  } cases[] = {{30.0, 0.0, kTypeSlpEdg}, {0.0, -30.0, kTypeSlpEdg}, {40.0, 10.0, kTypeSlpLin}, {0.0, 0.0, 2}};
  for (const auto& c : cases) {
    // A handle corner sits a tenth of the view's half extent from the centre.
    const double s = 0.1 * rc->camera.m_targetExtent;
    // The zeros in the handle's row are not used as its position: the spot depends on the camera's
    // extent and is worked out here.
    const double x = c.kind == 2 ? s : c.x;
    const double y = c.kind == 2 ? s : c.y;
    // Clears the hit of the case before, which could otherwise pass for this one.
    pc.ResetHit();
    const CVector2D window = pick_test::Window(rc->camera, CVector3D(x, y, 0.0));
    pc.SetPoint(static_cast<int>(window.x), static_cast<int>(window.y));
    ASSERT_EQ(section.HitTest(&pc), 1) << x << "," << y;
    EXPECT_EQ(pc.hitKind, c.kind) << x << "," << y;
    EXPECT_EQ(pc.hitElement, &section);
    // The handle and lines alone leave the surface out.
    pc.ResetHit();
    EXPECT_EQ(section.HitHandleOrLines(&pc), c.kind == kTypeSlpLin ? 0 : 1) << x << "," << y;
  }
  // The point at x = 60 is outside the section, which ends at 50, but still inside the view, which
  // reaches 64.
  CPC miss;
  miss.camera = &rc->camera;
  const CVector2D outside = pick_test::Window(rc->camera, CVector3D(kSlopeHalf + 10.0, 0.0, 0.0));
  miss.SetPoint(static_cast<int>(outside.x), static_cast<int>(outside.y));
  EXPECT_EQ(section.HitTest(&miss), 0);
  CEvnSlp flat(&plane, 0.0, CModelContext::kSlpFloor);
  // The pick context still aims at the last case's spot, where the raised section has its handle;
  // a flat section has none to hit.
  EXPECT_EQ(flat.HitHandle(&pc), 0);
}

}  // namespace
