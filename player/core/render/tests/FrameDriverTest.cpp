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
    EXPECT_GT(p[0], p[1] + 80) << px;
  }

  // The composite frame is drawn once: its bit is cleared after it.
  rc->frameWord = kvv::kFrameComposite;
  EXPECT_EQ(kvv::DrawFrame(*rc, &renderer, {}), 1);
  EXPECT_EQ(rc->frameWord, 0);
  EXPECT_EQ(kvv::DrawFrame(*rc, nullptr, {}), 0);
}

}  // namespace
