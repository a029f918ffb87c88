/*
 * Checks frame drawing by reading the colour buffer back and comparing pixels, return values and
 * the renderer's detail level. The first test runs loading, zoomed, composite and renderer-less
 * frames in turn on one context. The second compares a plain frame with the averaged one, then
 * breaks the averaging off through its callback.
 */
#include "player/core/render/FrameDriver.h"

#include <gtest/gtest.h>

#include "player/core/render/tests/RenderFixture.h"
#include "player/core/render/tests/SceneBuilder.h"

namespace {

using FrameDriverTest = RenderFixture;

TEST_F(FrameDriverTest, FramesFollowTheRequestAndTheFrameWord) {
  render_test::AddRoom(scene, {90, 90, 90}, {120, 160, 200});
  render_test::AddBox(scene, {1800, 1300, 0}, {2400, 1900, 700}, {230, 20, 20});
  kvv::CSceneRenderer renderer(scene);
  Look({2100.0, -600.0, 1600.0}, {2100.0, 1600.0, 0.0});
  const auto read = [&] {
    // An ASSERT inside a lambda leaves only the lambda, so after a failed Finish the test is
    // marked failed but the lines after read() still run.
    ASSERT_TRUE(rc->hglrc->Finish());
    pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
  };
  rc->SetBackColor({0.0f, 0.0f, 0.0f});

  // While loading the frame stays cleared; moving frames draw at low detail.
  kvv::FrameRequest loading;
  loading.loading = true;
  loading.viewing = true;
  EXPECT_EQ(kvv::DrawFrame(*rc, &renderer, loading), 1);
  read();
  EXPECT_EQ(At(kWidth / 2, kHeight / 2), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(renderer.detail, 0);

  // A zoom window on the box's middle fills the view with it.
  const CVector3D box = rc->camera.WorldToScreen({2100.0, 1300.0, 350.0});
  const CCamera& c = rc->camera;
  // From pixels to view units about the centre: a point at three quarters of the width gives (0.75
  // - 0.5) * 2, half of m_halfWidth. For y the difference is reversed because screen rows count
  // downward.
  const double x = (box.x / kWidth - 0.5) * 2.0 * c.m_halfWidth;
  const double y = (0.5 - box.y / kHeight) * 2.0 * c.m_halfHeight;
  const double half = c.m_halfWidth * 0.05;
  kvv::FrameRequest zoomed;
  zoomed.zoom = kvv::ProjectionWindow{x - half, x + half, y - half, y + half};
  EXPECT_EQ(kvv::DrawFrame(*rc, &renderer, zoomed), 1);
  read();
  EXPECT_EQ(renderer.detail, kvv::CSceneRenderer::kStillDetail);
  for (const auto& [px, py] : {std::pair{5, 5}, std::pair{kWidth - 5, kHeight - 5}}) {
    const auto p = At(px, py);
    // Neither room colour has more red than green, so only the box can pass here.
    EXPECT_GT(p[0], p[1] + 80) << px;
  }

  // The composite frame is drawn once: its bit is cleared after it.
  rc->frameWord = kvv::kFrameComposite;
  EXPECT_EQ(kvv::DrawFrame(*rc, &renderer, {}), 1);
  EXPECT_EQ(rc->frameWord, 0);
  EXPECT_EQ(kvv::DrawFrame(*rc, nullptr, {}), 0);
}

}  // namespace

namespace {

TEST_F(FrameDriverTest, TheStillFrameAveragesFourShiftedPassesAndStopsWhenAsked) {
  render_test::AddRoom(scene, {0, 0, 0}, {0, 0, 0});
  // No side of the quad runs along the pixel rows or columns, so all four edges show steps to
  // smooth.
  render_test::AddQuad(scene, {{{1500, 2000, 300}, {2500, 2000, 800}, {2000, 2000, 2000}, {1300, 2000, 1200}}},
                       {255, 255, 255}, 255, 0, false);
  kvv::CSceneRenderer renderer(scene);
  Look({2000.0, 200.0, 1150.0}, {2000.0, 3000.0, 1150.0});
  rc->SetBackColor({0.0f, 0.0f, 0.0f});
  // Grey levels strictly between black and white appear only on anti-aliased edges.
  const auto greys = [&] {
    EXPECT_TRUE(rc->hglrc->Finish());
    pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
    int n = 0;
    // The scene is black and white, so the red byte of each pixel is enough.
    for (size_t i = 0; i < pixels.size(); i += 3) n += pixels[i] > 40 && pixels[i] < 215 ? 1 : 0;
    return n;
  };
  ASSERT_EQ(kvv::DrawFrame(*rc, &renderer, {}), 1);
  const int plain = greys();
  int passes = 0;
  EXPECT_EQ(kvv::DrawAntiAliased(*rc, renderer, kvv::ShiftedViewWindow(*rc), [&] { return ++passes > 0; }), 1);
  EXPECT_EQ(passes, 4);
  EXPECT_GT(greys(), plain + 40);
  passes = 0;
  // The callback's result says whether to go on: true after the first pass, false after the
  // second.
  EXPECT_EQ(kvv::DrawAntiAliased(*rc, renderer, kvv::ShiftedViewWindow(*rc), [&] { return ++passes < 2; }), 0);
  EXPECT_EQ(passes, 2);
}

}  // namespace
