/*
 * Exercises off-screen GL contexts through what they draw: tests make one, usually with
 * MakeContext, which leaves it current, issue plain GL calls and compare the pixels read back.
 * Creation failures, row layouts, fixed-function lighting, depth, stencil and switching between
 * two contexts are covered. Which context is current is shared state: reading pixels from a
 * context also makes it current, and the last test depends on that.
 */
#include "platform/gl/GlContext.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/gl/EglContext.h"

namespace orv {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kTolerance = 2;

using Rgba = std::array<int, 4>;

Rgba PixelAt(GlContext& context, int x, int y) {
  const std::vector<std::uint8_t> pixels = context.ReadColorBuffer(GlPixelLayout::rgba);
  const std::size_t at = (static_cast<std::size_t>(y) * context.Width() + x) * 4;
  return {pixels.at(at), pixels.at(at + 1), pixels.at(at + 2), pixels.at(at + 3)};
}

void ExpectNear(const Rgba& actual, const Rgba& expected) {
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], kTolerance) << "component " << i;
  }
}

void ClearTo(float red, float green, float blue, float alpha = 1.0F) {
  glClearColor(red, green, blue, alpha);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

std::unique_ptr<GlContext> MakeContext(int width = kWidth, int height = kHeight) {
  auto context = CreateOffscreenContext(width, height);
  EXPECT_TRUE(context->MakeCurrent());
  return context;
}

TEST(GlContextTest, OffscreenContextNeedsNoDisplayAndOffersCompatibilityGl) {
  // Removed before the context is made, so it can't lean on a window system; both stay unset for
  // the rest of the process.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  auto context = MakeContext();

  EXPECT_EQ(context->Width(), kWidth);
  EXPECT_EQ(context->Height(), kHeight);
  const GlPixelFormat format = context->PixelFormat();
  EXPECT_EQ(format.colorBits, 24);
  EXPECT_EQ(format.alphaBits, 8);
  EXPECT_GE(format.depthBits, 24);
  EXPECT_GE(format.stencilBits, 8);
  EXPECT_FALSE(format.doubleBuffer);
  EXPECT_EQ(format.target, GlTarget::memory);

  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  EXPECT_NE(version.find("Compatibility"), std::string::npos) << version;
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  EXPECT_EQ(depthBits, format.depthBits);
  EXPECT_TRUE(context->SwapBuffers());
  EXPECT_TRUE(context->Finish());
}

TEST(GlContextTest, DeeperDepthBufferOnRequest) {
  auto context = CreateOffscreenContext(kWidth, kHeight, 32, 0);
  EXPECT_GE(context->PixelFormat().depthBits, 32);
}

TEST(GlContextTest, ImpossibleRequestsFailWithTheirReason) {
  const struct {
    int width, height, depth, stencil;
    const char* reason;
  } cases[] = {
      {0, kHeight, 24, 8, "size must be positive"}, {kWidth, -1, 24, 8, "size must be positive"},
      {kWidth, kHeight, 64, 8, "no EGL config"},    {kWidth, kHeight, -1, 8, "must not be negative"},
      {20000, 16, 24, 8, "not available"},  // wider than the renderer draws
  };
  // Each case spoils one argument of an otherwise valid request. Creation must throw, so reaching
  // the line after the call is itself a failure.
  for (const auto& c : cases) {
    try {
      CreateOffscreenContext(c.width, c.height, c.depth, c.stencil);
      ADD_FAILURE() << c.width << " x " << c.height << " depth " << c.depth << " was accepted";
    } catch (const GlContextError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
}

TEST(GlContextTest, EglErrorTextCarriesCodeAndName) {
  EXPECT_EQ(EglErrorText(0x3001), "0x3001 EGL_NOT_INITIALIZED");
  EXPECT_EQ(EglErrorText(0x1234), "0x1234");
}

// Bottom half red, top half blue: shows the row order of every read.
class ReadBackTest : public testing::Test {
 protected:
  // Five pixels of three bytes make a 15-byte row, not a multiple of four, so GL's default row
  // alignment would show up in the packed reads.
  static constexpr int kSmallWidth = 5;
  static constexpr int kSmallHeight = 4;

  void SetUp() override {
    context = MakeContext(kSmallWidth, kSmallHeight);
    ClearTo(0.0F, 0.0F, 1.0F);
    glEnable(GL_SCISSOR_TEST);
    // The scissor origin is the lower left corner, so this limits the red clear to rows 0 and 1.
    glScissor(0, 0, kSmallWidth, kSmallHeight / 2);
    ClearTo(1.0F, 0.0F, 0.0F);
    glDisable(GL_SCISSOR_TEST);
  }

  std::unique_ptr<GlContext> context;
};

TEST_F(ReadBackTest, LayoutsAndRowOrders) {
  const struct {
    GlPixelLayout layout;
    GlRowOrder order;
    std::vector<std::uint8_t> firstPixel;
    std::vector<std::uint8_t> lastPixel;
  } cases[] = {
      {GlPixelLayout::rgba, GlRowOrder::bottomUp, {255, 0, 0, 255}, {0, 0, 255, 255}},
      {GlPixelLayout::rgb, GlRowOrder::bottomUp, {255, 0, 0}, {0, 0, 255}},
      {GlPixelLayout::bgr, GlRowOrder::bottomUp, {0, 0, 255}, {255, 0, 0}},
      {GlPixelLayout::rgb, GlRowOrder::topDown, {0, 0, 255}, {255, 0, 0}},
      {GlPixelLayout::bgr, GlRowOrder::topDown, {255, 0, 0}, {0, 0, 255}},
  };
  for (const auto& c : cases) {
    // The first pixel comes from the lower red half in bottom-up order and from the upper blue
    // half in top-down order. BGR swaps the outer bytes, so bottom-up red reads 0, 0, 255.
    const std::vector<std::uint8_t> pixels = context->ReadColorBuffer(c.layout, c.order);
    const std::size_t bytes = GlContext::PixelBytes(c.layout);
    ASSERT_EQ(pixels.size(), bytes * kSmallWidth * kSmallHeight);
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + bytes), c.firstPixel);
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.end() - bytes, pixels.end()), c.lastPixel);
  }
}

TEST_F(ReadBackTest, PaddedRowsLeaveThePaddingAlone) {
  // Neither 0 nor 255, the only values the scene produces, so an overwritten padding byte stands
  // out.
  constexpr std::uint8_t kFill = 0xCD;
  const struct {
    GlPixelLayout layout;
    GlRowOrder order;
    std::size_t rowBytes;
  } cases[] = {
      {GlPixelLayout::bgr, GlRowOrder::bottomUp, 16},  // 5 BGR pixels padded to four bytes
      {GlPixelLayout::rgba, GlRowOrder::topDown, 24},  // one RGBA pixel of padding
      {GlPixelLayout::rgb, GlRowOrder::topDown, 18},   // one RGB pixel of padding
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> rows(c.rowBytes * kSmallHeight, kFill);
    ASSERT_TRUE(context->ReadColorBuffer(rows, c.layout, c.order, c.rowBytes));
    const bool bgr = c.layout == GlPixelLayout::bgr;
    for (int row = 0; row < kSmallHeight; ++row) {
      const std::uint8_t* line = rows.data() + row * c.rowBytes;
      // Row 0 is the bottom one only in bottom-up order. Top-down, row 0 gives true == false, so
      // blue, and row 3 gives false == false, so red.
      const bool lowerHalf = (row < kSmallHeight / 2) == (c.order == GlRowOrder::bottomUp);
      const std::uint8_t red = lowerHalf ? 255 : 0;
      EXPECT_EQ(line[bgr ? 2 : 0], red) << "row " << row << " of " << c.rowBytes;
      EXPECT_EQ(line[bgr ? 0 : 2], 255 - red) << "row " << row << " of " << c.rowBytes;
      EXPECT_EQ(line[c.rowBytes - 1], kFill) << "row " << row << " of " << c.rowBytes;
    }
  }
}

TEST_F(ReadBackTest, RefusesBuffersThatDoNotFit) {
  std::vector<std::uint8_t> small(kSmallWidth * kSmallHeight * 3 - 1);
  EXPECT_FALSE(context->ReadColorBuffer(small, GlPixelLayout::rgb));
  std::vector<std::uint8_t> enough(kSmallWidth * kSmallHeight * 4);
  // The buffer is large enough at 80 bytes, but a stride of 14 can't hold a row of 15.
  EXPECT_FALSE(context->ReadColorBuffer(enough, GlPixelLayout::rgb, GlRowOrder::bottomUp, kSmallWidth * 3 - 1));
}

// Resets both matrices first, so it can run again for each drawing form. At distance 5 a 45 degree
// view reaches about 2.07 up and down, so the triangle of half height 1.5 leaves the corners to
// the background.
void SetUpLitScene() {
  glViewport(0, 0, kWidth, kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(kWidth) / kHeight, 0.1, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Set under the identity matrix, the light shines along the view direction.
  const std::array<GLfloat, 4> towardViewer{0.0F, 0.0F, 1.0F, 0.0F};
  glLightfv(GL_LIGHT0, GL_POSITION, towardViewer.data());
  gluLookAt(0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);
  const std::array<GLfloat, 4> red{1.0F, 0.0F, 0.0F, 1.0F};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, red.data());
  // Without colour material the current colour must not show.
  glColor3f(0.0F, 1.0F, 0.0F);
}

// Three corners in the plane z = 0, counterclockwise as seen from the camera, so their front faces
// it.
constexpr std::array<GLfloat, 9> kTriangle{-1.5F, -1.5F, 0.0F, 1.5F, -1.5F, 0.0F, 0.0F, 1.5F, 0.0F};

void DrawImmediate() {
  glBegin(GL_TRIANGLES);
  glNormal3f(0.0F, 0.0F, 1.0F);
  for (std::size_t i = 0; i < kTriangle.size(); i += 3) {
    glVertex3fv(&kTriangle[i]);
  }
  glEnd();
}

void DrawDisplayList() {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  // GL_COMPILE only records these calls; nothing is drawn until glCallList.
  DrawImmediate();
  glEndList();
  glCallList(list);
  glDeleteLists(list, 1);
}

void DrawClientArrays() {
  glNormal3f(0.0F, 0.0F, 1.0F);
  glEnableClientState(GL_VERTEX_ARRAY);
  // GL keeps only the pointer and reads the vertices at glDrawArrays; stride 0 means tightly
  // packed. No normal array is enabled, so the current normal applies.
  glVertexPointer(3, GL_FLOAT, 0, kTriangle.data());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDisableClientState(GL_VERTEX_ARRAY);
}

TEST(GlContextTest, FixedFunctionLitTriangleInEveryDrawingForm) {
  // Full diffuse red plus the default ambient 0.2 x 0.2 in every channel.
  const Rgba litRed{255, 10, 10, 255};
  // Blue is 0.3 x 255 = 76.5, so 77.
  const Rgba background{0, 0, 77, 255};
  const struct {
    const char* name;
    std::function<void()> draw;
  } cases[] = {{"immediate", DrawImmediate}, {"display list", DrawDisplayList}, {"client arrays", DrawClientArrays}};

  auto context = MakeContext();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearTo(0.0F, 0.0F, 0.3F);
    SetUpLitScene();
    c.draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ExpectNear(PixelAt(*context, kWidth / 2, kHeight / 2), litRed);
    ExpectNear(PixelAt(*context, 1, kHeight - 2), background);
  }
}

// Takes its corners as normalised device coordinates, since callers leave both matrices at
// identity: x and y from -1 to 1 span the surface, and a smaller depth is nearer.
void DrawQuad(float left, float right, float depth) {
  glBegin(GL_QUADS);
  glVertex3f(left, -1.0F, depth);
  glVertex3f(right, -1.0F, depth);
  glVertex3f(right, 1.0F, depth);
  glVertex3f(left, 1.0F, depth);
  glEnd();
}

TEST(GlContextTest, DepthTestKeepsTheNearerSurface) {
  auto context = MakeContext();
  ClearTo(0.0F, 0.0F, 0.0F);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glColor3f(0.0F, 0.0F, 1.0F);
  // The nearer quad goes first: -0.5 becomes depth 0.25, so the later one at 0.75 fails GL_LESS.
  // Without the test, red would win.
  DrawQuad(-1.0F, 1.0F, -0.5F);
  glColor3f(1.0F, 0.0F, 0.0F);
  DrawQuad(-1.0F, 1.0F, 0.5F);
  ExpectNear(PixelAt(*context, kWidth / 2, kHeight / 2), {0, 0, 255, 255});
}

TEST(GlContextTest, StencilMasksARegion) {
  auto context = MakeContext();
  ClearTo(0.0F, 0.0F, 0.0F);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  // The first pass writes 1 into the stencil over the left half and, with colour writes off,
  // nothing visible.
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  DrawQuad(-1.0F, 0.0F, 0.0F);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Now only pixels marked 1 pass, so the full-width quad shows green at x = 16 and leaves x = 48
  // black.
  glStencilFunc(GL_EQUAL, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glColor3f(0.0F, 1.0F, 0.0F);
  DrawQuad(-1.0F, 1.0F, 0.0F);

  ExpectNear(PixelAt(*context, kWidth / 4, kHeight / 2), {0, 255, 0, 255});
  ExpectNear(PixelAt(*context, kWidth * 3 / 4, kHeight / 2), {0, 0, 0, 255});
}

TEST(GlContextTest, TwoContextsKeepTheirOwnPixelsAndState) {
  auto first = MakeContext();
  ClearTo(1.0F, 0.0F, 0.0F);
  glEnable(GL_DEPTH_TEST);
  auto second = MakeContext(kWidth / 2, kHeight / 2);
  ClearTo(0.0F, 0.0F, 1.0F);

  EXPECT_TRUE(second->IsCurrent());
  EXPECT_FALSE(first->IsCurrent());
  // Enabled in the first context only; the second starts with its own defaults.
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  // Reading switches to the first context, as the next check confirms.
  ExpectNear(PixelAt(*first, 0, 0), {255, 0, 0, 255});
  EXPECT_TRUE(first->IsCurrent());
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  ExpectNear(PixelAt(*second, 0, 0), {0, 0, 255, 255});

  // The second is current after the last read, so releasing the first must leave it so.
  first->Release();
  EXPECT_TRUE(second->IsCurrent());
  second->Release();
  EXPECT_FALSE(second->IsCurrent());

  ASSERT_TRUE(first->MakeCurrent());
  // Destroys a context while it is current; the second must still be readable afterwards.
  first.reset();
  ExpectNear(PixelAt(*second, 1, 1), {0, 0, 255, 255});
}

}  // namespace
}  // namespace orv
