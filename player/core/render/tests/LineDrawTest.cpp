/*
 * Draws a line and a triangle into one frame and probes one pixel on each, then checks the scaled
 * triangle by arithmetic alone.
 */
#include "player/core/render/LineDraw.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "player/core/render/tests/RenderFixture.h"

namespace {

using LineDrawTest = RenderFixture;

TEST_F(LineDrawTest, HandlesAreDrawnWhereTheirMatrixPlacesThemAndKeepTheirScreenSize) {
  Look({0.0, -3000.0, 0.0}, {0.0, 0.0, 0.0});
  rc->SetBackColor({0.0f, 0.0f, 0.0f});
  ASSERT_GE(rc->BeginDraw(), 0);
  rc->SetDrawMode(kDrawFilled);
  glColor3f(1.0f, 1.0f, 1.0f);
  CMatrix3D up;
  up.SetOrigin({0.0, 0.0, 500.0});
  // The matrix lifts the line from z 0 to 500, clear of the triangle, which spans z -400 to 0.
  // Without the lift the pixel probed for the line would stay black.
  kvv::DrawLine(CLine3D({-800.0, 0.0, 0.0}, {800.0, 0.0, 0.0}), *rc, &up);
  // A triangle pointing up, its tip at the origin, facing the eye.
  kvv::DrawTriangle({CVector3D(0.0, 0.0, 0.0), CVector3D(-100.0, 0.0, -400.0), CVector3D(100.0, 0.0, -400.0)}, *rc,
                    false, nullptr);
  ASSERT_TRUE(rc->hglrc->Finish());
  pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
  const CVector3D line = rc->camera.WorldToScreen({300.0, 0.0, 500.0});
  EXPECT_GT(At(static_cast<int>(line.x), static_cast<int>(line.y))[0], 200);
  const CVector3D inside = rc->camera.WorldToScreen({0.0, 0.0, -200.0});
  EXPECT_GT(At(static_cast<int>(inside.x), static_cast<int>(inside.y))[0], 200);

  // Scaled: a handle size h of 2.5 % of the view's width from the tip, the base 2h/3 wide.
  rc->camera.m_fixedDistance = 1;
  const kvv::Triangle s = kvv::ScaleTriangle(
      rc->camera, {CVector3D(0.0, 0.0, 0.0), CVector3D(100.0, 0.0, -400.0), CVector3D(-100.0, 0.0, -400.0)});
  // The 2.5 % holds at an eye distance of 5000; at 2500 the size doubles. The triangle passed in
  // has a base half its height, the result one of two thirds, so the proportions are not kept.
  const double h = 5000.0 / rc->camera.m_eyeDistance * 0.025 * rc->camera.m_halfWidth * 2.0;
  EXPECT_EQ(s[0], CVector3D(0.0, 0.0, 0.0));
  EXPECT_NEAR(((s[1] + s[2]) * 0.5).z, -h, 1e-9);
  EXPECT_NEAR((s[1] - s[2]).Length(), 2.0 * h / 3.0, 1e-9);
}

}  // namespace
