#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/context/tests/RenderContextGlFixture.h"

namespace {

constexpr Rgba kRed = {255, 0, 0, 255};
constexpr Rgba kYellow = {255, 255, 0, 255};

class PointBoxDrawTest : public RenderContextGlTest {
 protected:
  void Begin() {
    rc->SetBackColor(CColor(0.0f, 0.0f, 0.0f));
    rc->BeginDraw();
    glColor3f(1.0f, 0.0f, 0.0f);
  }
  // The pixel `dx` pixels right of (and `dy` below) the one under the origin.
  Rgba PixelBeside(int dx, int dy = 0) {
    const CVector3D screen = rc->camera.WorldToScreen({0, 0, 0});
    const int x = static_cast<int>(screen.x) + dx;
    const int row = kHeight - 1 - (static_cast<int>(screen.y) + dy);
    const std::vector<uint8_t> pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgba);
    const size_t at = (static_cast<size_t>(row) * kWidth + static_cast<size_t>(x)) * 4;
    return {pixels.at(at), pixels.at(at + 1), pixels.at(at + 2), pixels.at(at + 3)};
  }
};

// A highlighted point is 5 pixels wide in the highlight colour, and the point
// size is 1 again after it; a plain one is one pixel in the current colour.
TEST_F(PointBoxDrawTest, PointIsWideOnlyInAHighlightPass) {
  Begin();
  rc->SetHighlight(kHighlightSelected);
  CMatrix3D moved;
  moved.Translate(0, 0, 1);
  CVector3D(0, 0, -1).DrawPoint(rc.get(), &moved);
  float size = 0.0f;
  glGetFloatv(GL_POINT_SIZE, &size);
  EXPECT_EQ(size, 1.0f);
  rc->EndDraw();
  ExpectRgb(PixelAt({0, 0, 0}), kYellow, "highlighted point");
  ExpectRgb(PixelBeside(2), kYellow, "beside the highlighted point");

  Begin();
  rc->SetHighlight(0);
  CVector3D(0, 0, 0).DrawPoint(rc.get());
  rc->EndDraw();
  // The origin lies on a pixel corner: the one pixel GL lights is one of
  // the four around it.
  int lit = 0;
  for (int dy : {-1, 0}) {
    for (int dx : {-1, 0}) {
      const Rgba pixel = PixelBeside(dx, dy);
      if (pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0) ++lit;
    }
  }
  EXPECT_EQ(lit, 1) << "plain point";
  ExpectRgb(PixelBeside(2), {0, 0, 0, 0}, "beside the plain point");
}

// Filled, the box covers its middle; otherwise only its twelve edges show.
TEST_F(PointBoxDrawTest, BoxDrawsFacesWhenFilledElseEdges) {
  CBox3D box;
  box.Extend({-300, -300, -300});
  box.Extend({300, 300, 300});
  const CVector3D frontEdge(300, 0, 300);
  Begin();
  rc->SetDrawMode(kDrawFilled | kDrawNoCulling);
  box.Draw(rc.get());
  rc->EndDraw();
  ExpectRgb(PixelAt({0, 0, 300}), kRed, "filled middle");

  Begin();
  rc->SetDrawMode(kDrawNoCulling);
  box.Draw(rc.get());
  rc->EndDraw();
  ExpectRgb(PixelAt({0, 0, 300}), {0, 0, 0, 0}, "middle of the edges");
  ExpectRgb(PixelAt(frontEdge), kRed, "edge");
}

}  // namespace
