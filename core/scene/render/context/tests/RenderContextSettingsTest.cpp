/*
 * Checks the switches and settings of a render context that act beyond a single draw call: the
 * stencil switch, the mirror passes, the preset views and the copying of one context's settings to
 * another. The first test needs no GL context; the others make off-screen ones through Make and
 * read back GL state or camera fields. The mirror test is one sequence, in which each SetPass call
 * starts from the state the last one left.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "core/scene/render/context/RenderContext.h"

namespace {

TEST(RenderContextSettingsTest, EnableStencilReportsAChange) {
  CRC rc;
  EXPECT_EQ(rc.stencil, 0);
  EXPECT_EQ(rc.EnableStencil(1), 1);
  EXPECT_EQ(rc.EnableStencil(1), 0);
  EXPECT_EQ(rc.stencil, 1);
  EXPECT_EQ(rc.EnableStencil(0), 1);
}

class RenderContextGlSettingsTest : public testing::Test {
 protected:
  // Gives null when no off-screen context can be made, so each test asserts the pointer before
  // using it.
  static std::unique_ptr<CRC> Make(int width, int height) {
    auto rc = CRC::CreateOffscreen(width, height);
    if (rc) rc->InitGL(kViewPerspective);
    return rc;
  }
};

TEST_F(RenderContextGlSettingsTest, MirrorPassesSetTheStencilClipAndCullingState) {
  auto rc = Make(16, 16);
  ASSERT_NE(rc, nullptr);
  // SetPass issues GL calls without making the context current itself.
  ASSERT_EQ(rc->MakeCurrent(1), 1);
  rc->group = 1;
  // Without solids nothing changes.
  EXPECT_EQ(rc->SetPass(2), 0);
  EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
  EXPECT_EQ(rc->pass, 0);
  rc->EnableSolid(1);
  EXPECT_EQ(rc->SetPass(1), 1);
  EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
  EXPECT_EQ(rc->SetPass(2), 1);
  EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0));
  GLint cull = 0;
  glGetIntegerv(GL_CULL_FACE_MODE, &cull);
  EXPECT_EQ(cull, GL_FRONT);
  EXPECT_EQ(rc->SetPass(3), 1);
  EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
  // Returning to the plain pass answers 0 although it is applied, so the stencil state is what
  // proves it.
  EXPECT_EQ(rc->SetPass(0), 0);
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
  EXPECT_EQ(rc->SetPass(5), 1);
  EXPECT_EQ(rc->pass, 5);
  // 5 is the last pass accepted; 6 is refused and the stored pass stays 5.
  EXPECT_EQ(rc->SetPass(6), 0);
  EXPECT_EQ(rc->pass, 5);
}

TEST_F(RenderContextGlSettingsTest, SetViewModeAppliesThePresetAtTheCurrentSize) {
  auto rc = Make(64, 32);
  ASSERT_NE(rc, nullptr);
  ASSERT_EQ(rc->SetViewport(64, 32), 1);
  EXPECT_EQ(rc->SetViewMode(kViewTop), 1);
  EXPECT_EQ(rc->camera.m_viewType, kViewTop);
  EXPECT_EQ(rc->camera.m_width, 64);
  EXPECT_EQ(rc->camera.m_height, 32);
  CCamera top;
  top.SetView(kViewTop);
  EXPECT_EQ(rc->camera.m_eye, top.m_eye);
}

TEST_F(RenderContextGlSettingsTest, CopySettingsShowsWhatTheSourceShows) {
  auto source = Make(120, 80);
  // The sizes differ on purpose: finding 120 x 80 in the copy proves that the viewport size came
  // along.
  auto copy = Make(40, 40);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(copy, nullptr);
  source->EnableSolid(1);
  source->EnableTexture(1);
  source->EnableStencil(1);
  source->SetBackColor(CColor(0.25f, 0.5f, 0.75f));
  source->camera.m_eye = {300.0, -2000.0, 900.0};
  source->camera.m_target = {100.0, 50.0, 0.0};
  ASSERT_EQ(source->SetViewport(120, 80), 1);
  // Switched on only in the copy, so the 0 expected below shows that switches are also turned off.
  copy->EnableTransparency(1);

  copy->CopySettings(*source);

  EXPECT_EQ(copy->solid, 1);
  EXPECT_EQ(copy->texturing, 1);
  EXPECT_EQ(copy->transparency, 0);
  EXPECT_EQ(copy->stencil, 1);
  EXPECT_EQ(copy->backColor, source->backColor);
  EXPECT_EQ(copy->camera.m_eye, source->camera.m_eye);
  EXPECT_EQ(copy->camera.m_target, source->camera.m_target);
  EXPECT_EQ(copy->camera.m_width, 120);
  EXPECT_EQ(copy->camera.m_height, 80);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(copy->camera.m_viewMatrix.m[i], source->camera.m_viewMatrix.m[i], 1e-9);
}

}  // namespace
