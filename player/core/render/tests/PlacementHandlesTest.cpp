/*
 * Draws the axes of a frame at the origin once per table row and probes one pixel on X and one on
 * Z. The rows vary the highlight mode, the handle state word and the dimmed drawing, and an axis
 * that must not appear is expected to read as the black background.
 */
#include "player/core/render/PlacementHandles.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "core/scene/render/handles/Handles.h"
#include "player/core/render/LineDraw.h"
#include "player/core/render/tests/RenderFixture.h"

namespace {

using PlacementHandlesTest = RenderFixture;

// A frame at the origin seen from -y: its X axis runs right, its Z axis up.
TEST_F(PlacementHandlesTest, TheHighlightAndTheHandleStateWordChooseTheAxesDrawn) {
  Look({0.0, -3000.0, 0.0}, {0.0, 0.0, 0.0});
  // Taken after Look because the size depends on the camera. An axis is four sizes long, so two
  // sizes reach its middle.
  const double size = kvv::HandleSize(rc->camera);
  const CVector3D alongX = rc->camera.WorldToScreen({2.0 * size, 0.0, 0.0});
  const CVector3D alongZ = rc->camera.WorldToScreen({0.0, 0.0, 2.0 * size});
  int word = 0;
  rc->handleState = &word;
  struct Case {
    const char* what;
    int highlight;
    int word;
    bool dim;
    std::array<int, 3> x;  // the pixel half way along X
    std::array<int, 3> z;  // and along Z
  };
  const std::array<Case, 4> cases = {{
      {"selected", kHighlightSelected, 0, false, {255, 0, 0}, {0, 0, 255}},
      {"not selected, Z line named", 0, kHandleStateLine | kAxisZ, false, {0, 0, 0}, {255, 0, 255}},
      {"dimmed", kHighlightSelected, 0, true, {128, 0, 0}, {0, 0, 128}},
      {"dimmed only when selected alone", kHighlightSelected | kHighlightGray, 0, true, {0, 0, 0}, {0, 0, 0}},
  }};
  for (const Case& c : cases) {
    rc->SetBackColor({0.0f, 0.0f, 0.0f});
    // Each row needs a cleared view: the second expects black where the first drew red.
    ASSERT_GE(rc->BeginDraw(), 0);
    rc->highlightMode = c.highlight;
    rc->highlightColor = CColor::Magenta;
    word = c.word;
    const CMatrix3D frame;
    if (c.dim) {
      kvv::DrawAxesDim(frame, *rc);
    } else {
      kvv::DrawAxes(frame, *rc);
    }
    ASSERT_TRUE(rc->hglrc->Finish());
    pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
    for (const auto& [screen, expected] : {std::pair{alongX, c.x}, std::pair{alongZ, c.z}}) {
      const auto p = At(static_cast<int>(screen.x), static_cast<int>(screen.y));
      // The tolerance of 2 leaves room for rounding, as when 255 is halved.
      for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(p[k], expected[k], 2) << c.what << " channel " << k;
    }
  }
  // word is local while rc belongs to the fixture, so the pointer is dropped before word goes out
  // of scope.
  rc->handleState = nullptr;
}

}  // namespace
