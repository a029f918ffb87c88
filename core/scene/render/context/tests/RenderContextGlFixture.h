#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/scene/render/context/RenderContext.h"
#include "testing/ExpectedImage.h"

// An off-screen render context looking at the origin in perspective, with
// the pixel, GL state and expected-picture checks of its tests. Each test
// names its expected pictures in its own data folder (ExpectedImages).

inline constexpr int kWidth = 96;
inline constexpr int kHeight = 64;
inline constexpr int kExpectedScale = 1;
inline constexpr int kColorTolerance = 2;
inline constexpr double kEyeDistance = 2000.0;  // mm, between the fixed near and far planes
inline constexpr double kQuadHalf = 500.0;

using Rgba = std::array<int, 4>;

inline GLint Integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

// A square in the plane z facing +z, texture coordinates 0..1 across it.
inline void DrawQuad(double z, double half) {
  glNormal3d(0.0, 0.0, 1.0);
  glBegin(GL_QUADS);
  glTexCoord2d(0.0, 0.0);
  glVertex3d(-half, -half, z);
  glTexCoord2d(1.0, 0.0);
  glVertex3d(half, -half, z);
  glTexCoord2d(1.0, 1.0);
  glVertex3d(half, half, z);
  glTexCoord2d(0.0, 1.0);
  glVertex3d(-half, half, z);
  glEnd();
}

class RenderContextGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rc = CRC::CreateOffscreen(kWidth, kHeight);
    ASSERT_NE(rc, nullptr);
    ASSERT_EQ(rc->InitGL(kViewPerspective), 1);
    rc->EnableSolid(1);
    LookFrom({0.0, 0.0, kEyeDistance});
  }

  // Perspective view of the origin from `eye`, y up.
  void LookFrom(const CVector3D& eye) {
    rc->camera.m_eye = eye;
    rc->camera.m_target = {0.0, 0.0, 0.0};
    rc->camera.m_up = {0.0, 1.0, 0.0};
    rc->camera.m_eyeDistance = eye.Length();
    ASSERT_EQ(rc->SetViewport(kWidth, kHeight), 1);
  }

  // The pixel under a world point.
  Rgba PixelAt(const CVector3D& point) {
    const CVector3D screen = rc->camera.WorldToScreen(point);
    const int x = static_cast<int>(screen.x);
    const int row = kHeight - 1 - static_cast<int>(screen.y);  // the buffer is bottom-up
    const std::vector<uint8_t> pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgba);
    const size_t at = (static_cast<size_t>(row) * kWidth + static_cast<size_t>(x)) * 4;
    return {pixels.at(at), pixels.at(at + 1), pixels.at(at + 2), pixels.at(at + 3)};
  }

  // The frame against an expected picture.
  testing::AssertionResult MatchesExpected(const std::filesystem::path& expected) const {
    const std::vector<uint8_t> pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
    return MatchesExpectedImage(pixels, kWidth, kHeight, orv::GlPixelLayout::rgb, orv::GlRowOrder::bottomUp, expected,
                                RenderTolerance(kExpectedScale));
  }

  static void ExpectRgb(const Rgba& actual, const Rgba& expected, const char* what) {
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(actual[i], expected[i], kColorTolerance) << what << ", component " << i;
    }
  }

  std::unique_ptr<CRC> rc;
};
