#include "player/core/doc/ViewRenderer.h"

#include <gtest/gtest.h>

#include "player/core/render/SceneRenderer.h"
#include "player/core/render/tests/RenderFixture.h"
#include "player/core/render/tests/SceneBuilder.h"
#include "player/core/scene/KvvParts.h"

namespace {

using ViewRendererTest = RenderFixture;

// The view's highlighted group, which its active-group selection sets, is
// tinted by the frames the view draws until another scene is drawn.
TEST_F(ViewRendererTest, TheViewsHighlightedGroupIsTintedInItsFrames) {
  render_test::AddRoom(scene, {90, 90, 90}, {120, 160, 200});
  render_test::AddBox(scene, {1800, 1300, 0}, {2400, 1900, 700}, {230, 20, 20});
  kvv::CParts part;
  render_test::AddPartGroup(scene, part, {6}, CMatrix3D());
  kvv::CSceneRenderer drawn(scene);
  kvv::CViewRenderer view(*rc);
  view.SetScene(&drawn);
  Look({2100.0, -600.0, 1600.0}, {2100.0, 1600.0, 0.0});
  const CVector3D box = rc->camera.WorldToScreen({2100.0, 1300.0, 350.0});
  const auto green = [&] {
    EXPECT_TRUE(view.DrawFrame(true));
    EXPECT_TRUE(rc->hglrc->Finish());
    pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
    return At(static_cast<int>(box.x), static_cast<int>(box.y))[1];
  };
  const int plain = green();
  view.highlightGroup = &scene.objects.back().blocks[0].nodes[0].groups[0];
  EXPECT_GT(green(), plain + 80) << "half yellow over the red box";
  view.SetScene(&drawn);
  EXPECT_EQ(view.highlightGroup, nullptr);
  EXPECT_LT(green(), plain + 10);
}

// The view's frames go through the frame driver: each is culled again for
// the camera, and a moving view draws the coarse level unless its quality is high.
TEST_F(ViewRendererTest, EachFrameIsCulledAgainAndAMovingViewDrawsCoarse) {
  render_test::AddRoom(scene, {90, 90, 90}, {120, 160, 200});
  kvv::CSceneRenderer drawn(scene);
  kvv::CViewRenderer view(*rc);
  view.SetScene(&drawn);
  const kvv::CSurface& back = *drawn.surfaces[3];  // the wall at y = 3000, facing -y
  Look({600.0, 500.0, 1400.0}, {render_test::kRoomX, render_test::kRoomY, 900.0});
  ASSERT_TRUE(view.DrawFrame(true));
  EXPECT_EQ(back.visible, 1);
  Look({600.0, 500.0, 1400.0}, {600.0, -2000.0, 1400.0});
  ASSERT_TRUE(view.DrawFrame(true));
  EXPECT_EQ(back.visible, 0) << "turned round, the back wall is behind the eye";

  struct Case {
    bool viewing;
    bool highQuality;
    int detail;
  };
  for (const Case& c : {Case{false, false, 8}, Case{true, true, 8}, Case{true, false, 0}}) {
    view.SetFrameRequest([c] {
      kvv::FrameRequest request;
      request.viewing = c.viewing;
      request.highQuality = c.highQuality;
      return request;
    });
    ASSERT_TRUE(view.DrawFrame(false));
    EXPECT_EQ(drawn.detail, c.detail) << c.viewing << c.highQuality;
  }
  // A pass of the anti-aliased still frame draws the still detail again.
  kvv::CZoomFrustum window;
  window.left = -rc->camera.m_halfWidth;
  window.right = rc->camera.m_halfWidth;
  window.bottom = -rc->camera.m_halfHeight;
  window.top = rc->camera.m_halfHeight;
  ASSERT_TRUE(view.DrawJittered(window));
  EXPECT_EQ(drawn.detail, kvv::CSceneRenderer::kStillDetail);
}

}  // namespace
