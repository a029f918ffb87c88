/*
 * Checks weighted sums of colour buffers on a 16 by 8 off-screen context. Tests typically fill the
 * colour buffer, load it with a weight, change the buffer and return the result, then compare
 * pixels read back or the stored floats. The fixture builds a new context per test, so GL state
 * set by one never reaches the next.
 */
#include "platform/gl/Accumulation.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace orv {
namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 8;
// Weighted values often fall on a half, such as 0.5 x 255 = 127.5, which may round either way.
constexpr int kTolerance = 1;

using Rgba = std::array<int, 4>;

class AccumulationTest : public testing::Test {
 protected:
  void SetUp() override {
    context = CreateOffscreenContext(kWidth, kHeight);
    ASSERT_TRUE(context->MakeCurrent());
    accumulation = std::make_unique<Accumulation>(*context);
  }

  static void ClearTo(float red, float green, float blue, float alpha) {
    glClearColor(red, green, blue, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  Rgba PixelAt(int x, int y) {
    const std::vector<std::uint8_t> pixels = context->ReadColorBuffer(GlPixelLayout::rgba);
    // Four bytes per pixel in rows of kWidth: pixel (15, 7) starts at (7 x 16 + 15) x 4 = 508, the
    // last four of 512 bytes.
    const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4;
    return {pixels.at(at), pixels.at(at + 1), pixels.at(at + 2), pixels.at(at + 3)};
  }

  void ExpectPixel(int x, int y, const Rgba& expected) {
    const Rgba actual = PixelAt(x, y);
    for (std::size_t i = 0; i < actual.size(); ++i) {
      EXPECT_NEAR(actual[i], expected[i], kTolerance) << "pixel " << x << ", " << y << " component " << i;
    }
  }

  std::unique_ptr<GlContext> context;
  std::unique_ptr<Accumulation> accumulation;
};

TEST_F(AccumulationTest, TwoHalfWeightPassesGiveTheAverage) {
  ClearTo(1.0F, 0.0F, 0.0F, 1.0F);
  ASSERT_TRUE(accumulation->Apply(GL_LOAD, 0.5F));
  ClearTo(0.0F, 0.0F, 1.0F, 0.0F);
  ASSERT_TRUE(accumulation->Apply(GL_ACCUM, 0.5F));
  // Green is in neither pass, so any of it left after the return would show. The sum is 0.5 x (1,
  // 0, 0, 1) + 0.5 x (0, 0, 1, 0) = (0.5, 0, 0.5, 0.5), or 128, 0, 128, 128.
  ClearTo(0.0F, 1.0F, 0.0F, 1.0F);
  ASSERT_TRUE(accumulation->Apply(GL_RETURN, 1.0F));

  ExpectPixel(0, 0, {128, 0, 128, 128});
  ExpectPixel(kWidth - 1, kHeight - 1, {128, 0, 128, 128});
}

// Colour buffer (0.2, 0.4, 0.8, 1.0) loaded with weight 1 before each sequence.
TEST_F(AccumulationTest, MultiplyAddAndReturnScaleAndClamp) {
  // Results outside 0 to 1 end at the nearest limit: adding -0.3 takes red from 0.2 to -0.1, shown
  // as 0, and returning with 2 takes blue from 0.8 to 1.6, shown as 255. Halving red gives 0.1 x
  // 255 = 25.5, so 26.
  const struct {
    const char* name;
    std::function<void(Accumulation&)> ops;
    Rgba expected;
  } cases[] = {
      {"return", [](Accumulation& a) { a.Return(1.0F); }, {51, 102, 204, 255}},
      {"mult",
       [](Accumulation& a) {
         a.Multiply(0.5F);
         a.Return(1.0F);
       },
       {26, 51, 102, 128}},
      {"add",
       [](Accumulation& a) {
         a.Add(0.1F);
         a.Return(1.0F);
       },
       {77, 128, 230, 255}},
      {"add negative",
       [](Accumulation& a) {
         a.Add(-0.3F);
         a.Return(1.0F);
       },
       {0, 26, 128, 179}},
      {"return scaled", [](Accumulation& a) { a.Return(2.0F); }, {102, 204, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearTo(0.2F, 0.4F, 0.8F, 1.0F);
    ASSERT_TRUE(accumulation->Load(1.0F));
    ClearTo(0.0F, 0.0F, 0.0F, 0.0F);
    c.ops(*accumulation);
    ExpectPixel(kWidth / 2, kHeight / 2, c.expected);
  }
}

TEST_F(AccumulationTest, ClearWritesTheClampedClearValue) {
  // Components are limited to -1 to 1, so -2 is stored as -1 and 3 as 1, while 0.25 is kept.
  accumulation->SetClearValue(0.25F, -2.0F, 3.0F, 0.0F);
  ASSERT_TRUE(accumulation->Clear());
  const auto values = accumulation->Values();
  ASSERT_EQ(values.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
  EXPECT_FLOAT_EQ(values[0], 0.25F);
  EXPECT_FLOAT_EQ(values[1], -1.0F);
  EXPECT_FLOAT_EQ(values[2], 1.0F);
  EXPECT_FLOAT_EQ(values[values.size() - 2], 1.0F);
}

TEST_F(AccumulationTest, RejectsOperationsThatAreNotAccumulation) {
  EXPECT_FALSE(accumulation->Apply(GL_COLOR_BUFFER_BIT, 1.0F));
  EXPECT_EQ(accumulation->Width(), kWidth);
  EXPECT_EQ(accumulation->Height(), kHeight);
}

// The return writes every pixel whatever the drawing left behind.
TEST_F(AccumulationTest, ReturnIgnoresTheCallersDrawingState) {
  ClearTo(0.0F, 1.0F, 0.0F, 1.0F);
  ASSERT_TRUE(accumulation->Load(1.0F));
  ClearTo(0.0F, 0.0F, 0.0F, 1.0F);

  // A small viewport, a shifted origin, a depth test that never passes, a blend that keeps the old
  // colour and a clip plane that rejects every point would each spoil an ordinary draw over the
  // surface.
  glViewport(0, 0, 2, 2);
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(5.0F, 5.0F, 0.0F);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_NEVER);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_ONE);
  const std::array<GLdouble, 4> rejectAll{0.0, 0.0, 0.0, -1.0};
  glClipPlane(GL_CLIP_PLANE0, rejectAll.data());
  glEnable(GL_CLIP_PLANE0);
  glPixelZoom(3.0F, 3.0F);
  ASSERT_TRUE(accumulation->Return(1.0F));

  ExpectPixel(0, 0, {0, 255, 0, 255});
  ExpectPixel(kWidth - 1, kHeight - 1, {0, 255, 0, 255});
  // The settings must also survive the return, as the caller goes on drawing with them.
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 2);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  GLfloat zoom = 0.0F;
  glGetFloatv(GL_ZOOM_X, &zoom);
  EXPECT_FLOAT_EQ(zoom, 3.0F);
}

TEST_F(AccumulationTest, OperationsStayInsideTheScissorBox) {
  ClearTo(1.0F, 0.0F, 0.0F, 1.0F);
  ASSERT_TRUE(accumulation->Load(1.0F));
  ClearTo(0.0F, 0.0F, 1.0F, 1.0F);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, kWidth / 2, kHeight);
  // Zeroes columns 0 to 7 of the accumulation; the return below then writes only columns 0 to 3.
  ASSERT_TRUE(accumulation->Multiply(0.0F));
  glScissor(0, 0, kWidth / 4, kHeight);
  ASSERT_TRUE(accumulation->Return(1.0F));
  glDisable(GL_SCISSOR_TEST);

  ExpectPixel(0, 0, {0, 0, 0, 0});
  // Column 5 was zeroed but lies outside the return's box, so it keeps the blue of the last clear.
  ExpectPixel(kWidth / 4 + 1, 0, {0, 0, 255, 255});
  ExpectPixel(kWidth - 1, 0, {0, 0, 255, 255});
  EXPECT_FLOAT_EQ(accumulation->Values()[(kWidth - 1) * 4], 1.0F);
}

// Scissor boxes whose far edge lies beyond the largest int cover only the
// part inside the surface, or nothing.
TEST_F(AccumulationTest, ScissorBoxesFarOutsideCoverOnlyTheSurface) {
  // Adding a width of 8 to this exceeds the largest int, so an edge computed in int would
  // overflow.
  constexpr GLint kFar = std::numeric_limits<GLint>::max() - 2;
  struct Case {
    GLint x, y;
    GLsizei width, height;
    float expectedFirst;  // the value at pixel (0, 0)
    float expectedLast;   // the value at the last pixel
  };
  const Case cases[] = {
      {kFar, 0, 8, kHeight, 1.0F, 1.0F},
      {0, kFar, kWidth, 8, 1.0F, 1.0F},
      {kFar, kFar, 8, 8, 1.0F, 1.0F},
      {kWidth - 1, kHeight - 1, std::numeric_limits<GLsizei>::max(), std::numeric_limits<GLsizei>::max(), 1.0F, 0.0F},
  };
  for (const Case& c : cases) {
    ClearTo(1.0F, 1.0F, 1.0F, 1.0F);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(accumulation->Load(1.0F));
    glEnable(GL_SCISSOR_TEST);
    // Only the fourth box touches the surface, and just at its last pixel, which the multiply sets
    // to 0.
    glScissor(c.x, c.y, c.width, c.height);
    ASSERT_TRUE(accumulation->Multiply(0.0F));
    glDisable(GL_SCISSOR_TEST);
    EXPECT_FLOAT_EQ(accumulation->Values()[0], c.expectedFirst) << c.x << ", " << c.y;
    EXPECT_FLOAT_EQ(accumulation->Values()[(kWidth * kHeight - 1) * 4], c.expectedLast) << c.x << ", " << c.y;
  }
}

// Jittered passes of an edge that crosses pixel 8 at a quarter-pixel spread:
// the edge pixel ends with the share of passes that covered its centre.
TEST_F(AccumulationTest, JitteredPassesAntialiasAnEdge) {
  constexpr std::array<float, 4> kJitter{0.1F, 0.3F, 0.6F, 0.8F};
  constexpr float kEdge = 8.0F;
  const float weight = 1.0F / kJitter.size();
  glMatrixMode(GL_PROJECTION);
  glOrtho(0.0, kWidth, 0.0, kHeight, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glColor3f(1.0F, 1.0F, 1.0F);
  for (std::size_t pass = 0; pass < kJitter.size(); ++pass) {
    ClearTo(0.0F, 0.0F, 0.0F, 1.0F);
    // The edge falls at 8.1, 8.3, 8.6 and 8.8. Pixel 8 has its centre at 8.5, so the last two
    // passes cover it: 2 x 0.25 = 0.5, or 128.
    glRectf(0.0F, 0.0F, kEdge + kJitter[pass], kHeight);
    ASSERT_TRUE(pass == 0 ? accumulation->Load(weight) : accumulation->Accumulate(weight));
  }
  ASSERT_TRUE(accumulation->Return(1.0F));

  ExpectPixel(7, 0, {255, 255, 255, 255});
  ExpectPixel(8, 0, {128, 128, 128, 255});
  ExpectPixel(9, 0, {0, 0, 0, 255});
}

}  // namespace
}  // namespace orv
