/*
 * Draws short texts into an off-screen frame and compares how many pixels light up, so no exact
 * glyph shape is required. The context must be current and the font made before LitPixels is
 * called.
 */
#include "player/desktop/dialogs/BitmapFont.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gl/GlContext.h"
#include "player/core/render/RenderContext.h"
#include "testing/SkipWithoutGl.h"

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 40;
constexpr int kFontLists = 1000;
constexpr uint8_t kLit = 128;

// The pixels of the frame lit in the red channel after drawing the text in white on black.
int LitPixels(const kvv::CKvvRC& rc, int font, const std::string& text) {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One unit equals one pixel, so the text starts at pixel 2, 2.
  glOrtho(0.0, kWidth, 0.0, kHeight, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1.0f, 1.0f, 1.0f);
  kvv::DrawBitmapText(font, 2, 2, text);
  glFinish();
  const std::vector<uint8_t> pixels = rc.hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
  int lit = 0;
  // Pixels are three bytes, so this step visits only the red ones.
  for (size_t at = 0; at < pixels.size(); at += 3) lit += pixels[at] >= kLit ? 1 : 0;
  return lit;
}

TEST(BitmapFontTest, TheOverlayFontDrawsItsCharactersAndNothingForAnEmptyText) {
  std::unique_ptr<kvv::CKvvRC> rc = kvv::CKvvRC::CreateOffscreen(kWidth, kHeight);
  // A machine without a usable context skips the test instead of failing it.
  if (rc == nullptr) ORV_SKIP_WITHOUT_GL("no off-screen context");
  ASSERT_TRUE(rc->MakeCurrent(1));
  glViewport(0, 0, kWidth, kHeight);
  ASSERT_EQ(kvv::MakeBitmapFont(kFontLists), kFontLists);
  const int one = LitPixels(*rc, kFontLists, "I");
  const int more = LitPixels(*rc, kFontLists, "ID=5");
  EXPECT_GT(one, 0);
  // Four characters must light more than one, which shows that the text advances.
  EXPECT_GT(more, one);
  EXPECT_EQ(LitPixels(*rc, kFontLists, ""), 0);
  EXPECT_EQ(LitPixels(*rc, 0, "ID=5"), 0) << "without a font nothing is drawn";
}

}  // namespace
