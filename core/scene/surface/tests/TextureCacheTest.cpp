/*
 * Draws a textured quad frame by frame and watches when the render context's cache makes, reuses
 * and deletes GL uploads. Each test drives Frame(), which gives the textures their GL names after
 * BeginDraw, draws, takes the names away again and captures the picture. The texture keeps no name
 * between frames, so an upload that outlives a frame is held by the cache in the context. The
 * tests read the cache's upload count and size, ask GL whether a name still exists, and look at
 * the colour in the middle of the view.
 */
#include "core/scene/render/context/TextureCache.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "testing/TopView.h"

namespace {

// A 2 x 2 picture of one colour, as textures hold theirs.
std::unique_ptr<CBMP> Plain(uint8_t r, uint8_t g, uint8_t b) {
  auto picture = std::make_unique<CBMP>();
  picture->Create(2, 2);
  for (int y = 0; y < 2; ++y) {
    // A row holds 6 bytes of pixels and 2 of padding, so rows are reached by the stride and not by
    // 3 * width.
    uint8_t* row = picture->m_pBits.data() + static_cast<size_t>(y) * picture->m_stride;
    for (int x = 0; x < 2; ++x) {
      row[3 * x] = b;
      row[3 * x + 1] = g;
      row[3 * x + 2] = r;
    }
  }
  return picture;
}

// Frames of a model's drawing pass: the document's textures are given their
// GL textures, a quad shows the first one, and they let go of them.
class TextureCacheTest : public TopViewTest {
 protected:
  TextureCacheTest() : TopViewTest(16) {}

  void SetUp() override {
    TopViewTest::SetUp();
    auto texture = std::make_unique<CTexture>();
    texture->SetPictureWithColor(Plain(255, 0, 0));
    textures.Append(std::move(texture));
    rc->EnableTexture(1);
  }

  // One frame; returns the GL name the texture had during it.
  unsigned Frame(bool withTextures = true) {
    rc->BeginDraw();
    unsigned name = 0;
    // Without textures the frame still begins and is captured, so the cache sees a frame in which
    // the upload went unused.
    if (withTextures) {
      textures.CreateGL(rc.get());
      CTexture* texture = textures.GetAt(0);
      name = texture->GetGLName();
      rc->SetDrawMode(kDrawFilled);
      rc->SetTexture(texture);
      glEnable(GL_TEXTURE_2D);
      glColor3f(1.0f, 1.0f, 1.0f);
      glBegin(GL_QUADS);
      glTexCoord2d(0, 0);
      glVertex2d(-8, -8);
      glTexCoord2d(1, 0);
      glVertex2d(8, -8);
      glTexCoord2d(1, 1);
      glVertex2d(8, 8);
      glTexCoord2d(0, 1);
      glVertex2d(-8, 8);
      glEnd();
      glDisable(GL_TEXTURE_2D);
      rc->SetTexture(nullptr);
      // This empties the name in the texture but leaves the GL object alive: the next frame gets
      // the same name back without an upload.
      textures.DeleteGL(rc.get());
      EXPECT_EQ(texture->GetGLName(), 0u) << "the texture holds no name between frames";
    }
    Capture();
    return name;
  }

  CTextureAry textures;
};

TEST_F(TextureCacheTest, AnUploadIsReusedUntilTheTextureChanges) {
  const unsigned name = Frame();
  ASSERT_NE(name, 0u);
  EXPECT_TRUE(At(8, 8).Is(CColor::Red));
  EXPECT_EQ(Frame(), name);
  EXPECT_EQ(rc->textureCache.Uploads(), 1);
  EXPECT_TRUE(At(8, 8).Is(CColor::Red));

  CTexture* texture = textures.GetAt(0);
  texture->SetPictureWithColor(Plain(0, 255, 0));
  // The new picture goes into the GL texture already there: the upload count rises to 2 while the
  // name stays.
  EXPECT_EQ(Frame(), name);
  EXPECT_EQ(rc->textureCache.Uploads(), 2);
  EXPECT_TRUE(At(8, 8).Is(CColor::Green));

  // Changed in place, then told so.
  uint8_t* pixels = texture->GetPicture()->m_pBits.data();
  // The held picture has 4 bytes per pixel, red first, so 2 x 2 pixels fill 16 bytes. Writing them
  // directly tells the cache nothing.
  for (int i = 0; i < 16; i += 4) pixels[i] = 0, pixels[i + 1] = 0, pixels[i + 2] = 255;
  Frame();
  EXPECT_TRUE(At(8, 8).Is(CColor::Green)) << "not told: the kept upload shows";
  texture->Changed();
  Frame();
  EXPECT_TRUE(At(8, 8).Is(CColor::Blue));

  texture->m_filterOn = 0;
  Frame();
  // The four uploads are the first one, the green picture, the call of Changed() and the filter
  // switch.
  EXPECT_EQ(rc->textureCache.Uploads(), 4) << "new filters make the upload again";
}

TEST_F(TextureCacheTest, UploadsAWholeFrameDidNotUseAreDeleted) {
  const unsigned name = Frame();
  Frame(false);
  ASSERT_TRUE(rc->MakeCurrent(1));
  EXPECT_TRUE(glIsTexture(name)) << "kept through the frame that did not use it";
  Frame(false);
  // One unused frame is survived; the second in a row deletes the upload.
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_EQ(rc->textureCache.Size(), 0u);

  // A copy is another texture; a texture that goes is gone from the cache.
  textures.Append(std::make_unique<CTexture>(*textures.GetAt(0)));
  Frame();
  EXPECT_EQ(rc->textureCache.Size(), 2u);
  textures.DeleteAll();
  Frame(false);
  Frame(false);
  EXPECT_EQ(rc->textureCache.Size(), 0u);
}

TEST_F(TextureCacheTest, DeadTexturesGetNoUpload) {
  textures.GetAt(0)->SetAlive(false);
  EXPECT_EQ(Frame(), 0u);
  EXPECT_EQ(rc->textureCache.Size(), 0u);
}

}  // namespace
