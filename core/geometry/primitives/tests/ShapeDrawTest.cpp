/*
 * Draws a square loop and two quads into an off-screen OpenGL buffer and checks the result pixel
 * by pixel. The fixture makes a context for each test, sets up a projection and clears the buffer.
 * A test draws, checks the GL state that the drawing left, calls Capture, and only then asks IsLit
 * or LitAround, which read the copy in m_pixels and not the buffer. A second drawing therefore
 * needs a new Capture.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Quad.h"
#include "platform/gl/GlContext.h"

namespace {

constexpr int kViewSize = 64;
constexpr int kLit = 128;  // a channel at least this bright counts as drawn
// Pixel-centre coordinates of a square outline: 16.5 is the centre of pixel 16.
constexpr double kLow = 16.5;
constexpr double kHigh = 47.5;

// Draws in window pixels: x right, y up, one unit per pixel, white on black.
class ShapeDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_context = orv::CreateOffscreenContext(kViewSize, kViewSize);
    ASSERT_TRUE(m_context->MakeCurrent());
    glViewport(0, 0, kViewSize, kViewSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // glOrtho multiplies the current matrix, so the identity has to be loaded first; 64 units
    // across 64 pixels then make one unit one pixel.
    glOrtho(0.0, kViewSize, 0.0, kViewSize, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1.0f, 1.0f, 1.0f);
  }

  // Reads the colour buffer once after drawing.
  void Capture() {
    ASSERT_TRUE(m_context->Finish());
    m_pixels = m_context->ReadColorBuffer(orv::GlPixelLayout::rgb);
    ASSERT_EQ(m_pixels.size(), static_cast<size_t>(kViewSize * kViewSize * 3));
  }

  // y counts up from the bottom row.
  bool IsLit(int x, int y) const { return m_pixels[static_cast<size_t>((y * kViewSize + x) * 3)] >= kLit; }

  // Counts the lit pixels in the 3 by 3 block around (x, y), from 0 to 9, so a line that lands one
  // pixel off is still found. x and y must lie in 1 to 62, since IsLit does not check its index.
  int LitAround(int x, int y) const {
    int lit = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) lit += IsLit(x + dx, y + dy) ? 1 : 0;
    }
    return lit;
  }

  static void ExpectStateRestored() {
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint depth = 0;
    // The model-view stack starts at depth 1, so a push without its pop would show here as 2.
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
  }

  static CLoop3D Square() {
    CLoop3D loop;
    loop.points = {{kLow, kLow, 0}, {kHigh, kLow, 0}, {kHigh, kHigh, 0}, {kLow, kHigh, 0}};
    loop.CalcNormal();
    return loop;
  }

  std::unique_ptr<orv::GlContext> m_context;
  std::vector<uint8_t> m_pixels;
};

TEST_F(ShapeDrawTest, OutlineDrawsTheClosedLoopOnly) {
  Square().DrawOutline(nullptr);
  ExpectStateRestored();
  Capture();
  EXPECT_TRUE(IsLit(32, 16));
  EXPECT_TRUE(IsLit(32, 47));
  EXPECT_TRUE(IsLit(47, 32));
  EXPECT_TRUE(IsLit(16, 32));  // the closing edge back to the first point
  EXPECT_EQ(LitAround(32, 32), 0);
  EXPECT_EQ(LitAround(8, 8), 0);
}

TEST_F(ShapeDrawTest, OutlineFollowsThePlacement) {
  CMatrix3D shift;
  shift.Translate(8.0, 0.0, 0.0);
  Square().DrawOutline(nullptr, &shift);
  ExpectStateRestored();
  Capture();
  // The shift by 8 moves the left edge from pixel 16 to 24 and the right edge from 47 to 55.
  EXPECT_TRUE(IsLit(24, 32));
  EXPECT_FALSE(IsLit(16, 32));
  EXPECT_TRUE(IsLit(55, 32));
}

TEST_F(ShapeDrawTest, FrameCrossesOnlyWithDiagonals) {
  Square().DrawFrame(nullptr, true);
  Capture();
  EXPECT_TRUE(IsLit(16, 32));
  EXPECT_EQ(LitAround(32, 32), 0);
  EXPECT_EQ(LitAround(24, 24), 0);

  // Without this the second capture would still hold the pixels of the first frame.
  glClear(GL_COLOR_BUFFER_BIT);
  Square().DrawFrame(nullptr, false);
  ExpectStateRestored();
  Capture();
  EXPECT_TRUE(IsLit(16, 32));
  EXPECT_GT(LitAround(32, 32), 0);
  EXPECT_GT(LitAround(24, 24), 0);  // on the diagonal 0-2
  EXPECT_GT(LitAround(24, 40), 0);  // on the diagonal 1-3
  EXPECT_EQ(LitAround(32, 24), 0);
}

TEST_F(ShapeDrawTest, QuadsFillWithTheirNormal) {
  CQuad3D quad(CVector3D(12, 12, 0), CVector3D(28, 12, 0), CVector3D(28, 28, 0), CVector3D(12, 28, 0));
  quad.Draw(nullptr);
  GLdouble normal[3] = {};
  glGetDoublev(GL_CURRENT_NORMAL, normal);
  EXPECT_DOUBLE_EQ(normal[2], 1.0);

  CMatrix3D shift;
  shift.Translate(30.0, 30.0, 0.0);
  CQuad2D({0, 0}, {16, 0}, {16, 16}, {0, 16}).Draw(nullptr, &shift);
  ExpectStateRestored();
  Capture();
  EXPECT_EQ(LitAround(20, 20), 9);
  EXPECT_EQ(LitAround(38, 38), 9);
  // The first quad covers 12 to 28 and the shifted one 30 to 46 on both axes; these two blocks
  // pair the columns of one with the rows of the other.
  EXPECT_EQ(LitAround(20, 38), 0);
  EXPECT_EQ(LitAround(38, 20), 0);
  EXPECT_EQ(LitAround(5, 5), 0);
}

}  // namespace
