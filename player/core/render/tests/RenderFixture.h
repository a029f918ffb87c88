#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/scene/render/camera/Camera.h"
#include "platform/gl/GlContext.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/scene/KvvScene.h"
#include "testing/ExpectedImage.h"
#include "testing/SkipWithoutGl.h"

// An off-screen viewer context of 160 x 120 pixels looking into a scene, solid,
// textured, transparent and reflecting, as the view window sets it up.
class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;
  static constexpr int kExpectedScale = 2;

  void SetUp() override {
    rc = kvv::CKvvRC::CreateOffscreen(kWidth, kHeight);
    if (rc == nullptr) ORV_SKIP_WITHOUT_GL("no off-screen context");
    ASSERT_EQ(rc->InitGL(kViewPerspective), 1);
    rc->EnableSolid(1);
    rc->EnableTexture(1);
    rc->EnableTransparency(1);
    rc->SetReflect(1);
    scene.ready = 1;
  }

  // A perspective camera of a 60-degree view angle.
  void Look(const CVector3D& eye, const CVector3D& target) {
    CCamera& c = rc->camera;
    c.m_perspective = 1;
    c.m_viewAngle = 60.0;
    c.m_eye = eye;
    c.m_target = target;
    c.m_up = {0.0, 0.0, 1.0};
    c.m_eyeDistance = (target - eye).Length();
    c.UpdateClip();
    ASSERT_EQ(rc->SetViewport(kWidth, kHeight), 1);
  }

  // Draws one normal frame of the scene and reads it back.
  void Frame(kvv::CSceneRenderer& renderer) {
    rc->SetBackColor({0.0f, 0.0f, 0.0f});
    ASSERT_GE(rc->BeginDraw(), 0);
    renderer.Draw(*rc, 1);
    ASSERT_TRUE(rc->hglrc->Finish());
    pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight * 3));
  }

  // Draws one composite frame of the scene and reads it back.
  void CompositeFrame(kvv::CSceneRenderer& renderer) {
    rc->SetBackColor({0.0f, 0.0f, 0.0f});
    ASSERT_GE(rc->BeginDraw(), 0);
    renderer.Render(*rc);
    rc->frameWord = 0;
    ASSERT_TRUE(rc->hglrc->Finish());
    pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
  }

  // Whether the pixel where a world point is seen is clearly red.
  bool RedAt(const CVector3D& world) const {
    const CVector3D s = rc->camera.WorldToScreen(world);
    const auto p = At(static_cast<int>(s.x), static_cast<int>(s.y));
    return p[0] > p[1] + 40 && p[0] > p[2] + 40;
  }

  // The pixel at window x, y (y downwards), as r, g, b.
  std::array<int, 3> At(int x, int y) const {
    const size_t at = (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 3;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
  }

  testing::AssertionResult Matches(const char* name) const {
    return MatchesExpectedImage(pixels, kWidth, kHeight, orv::GlPixelLayout::rgb, orv::GlRowOrder::bottomUp,
                                ExpectedImages(ORV_TEST_DATA) / name, RenderTolerance(kExpectedScale));
  }

  std::unique_ptr<kvv::CKvvRC> rc;
  kvv::CKvvScene scene;
  std::vector<uint8_t> pixels;
};
