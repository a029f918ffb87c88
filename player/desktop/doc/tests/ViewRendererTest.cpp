/*
 * Draws a small scene through a view and reads one pixel back after each frame, comparing its
 * green channel before, during and after a group is highlighted.
 */
#include "player/desktop/doc/ViewRenderer.h"

#include <gtest/gtest.h>

#include "player/core/KvvParts.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/render/tests/RenderFixture.h"
#include "player/core/render/tests/SceneBuilder.h"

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
  // The centre of the box's face towards the camera, projected after Look has placed the camera,
  // so the sampled pixel lies on the red box.
  const CVector3D box = rc->camera.WorldToScreen({2100.0, 1300.0, 350.0});
  const auto green = [&] {
    EXPECT_TRUE(view.DrawFrame(true));
    EXPECT_TRUE(rc->hglrc->Finish());
    pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
    return At(static_cast<int>(box.x), static_cast<int>(box.y))[1];
  };
  const int plain = green();
  view.highlightGroup = &scene.objects.back().blocks[0].nodes[0].groups[0];
  // The box's own green is only 20, so mixing in half yellow lifts it far beyond the margin of 80.
  EXPECT_GT(green(), plain + 80) << "half yellow over the red box";
  // Setting a scene clears the highlight even when it is the same scene again.
  view.SetScene(&drawn);
  EXPECT_EQ(view.highlightGroup, nullptr);
  EXPECT_LT(green(), plain + 10);
}

}  // namespace
