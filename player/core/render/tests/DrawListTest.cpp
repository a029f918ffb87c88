#include "player/core/render/DrawList.h"

#include <gtest/gtest.h>

#include "core/scene/render/Camera.h"
#include "player/core/render/Panel.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/render/tests/SceneBuilder.h"
#include "testing/PickCamera.h"

namespace {

using render_test::AddQuad;
using render_test::Corners;

constexpr int kSize = 200;

// A perspective camera at the origin's south, eye height 1400, looking north.
class DrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    camera.m_perspective = 1;
    camera.m_viewAngle = 60.0;
    pick_test::Aim(camera, {0.0, -3000.0, 1400.0}, {0.0, 0.0, 1400.0}, {0.0, 0.0, 1.0}, kSize);
    window = {0.0, 0.0, kSize, kSize, nullptr};
  }

  // A wall quad across the view at y, facing the eye, x and z within the bounds.
  static Corners Wall(float y, float x0, float x1, float z0, float z1) {
    return {{{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}}};
  }

  CCamera camera;
  kvv::CullWindow window;
  kvv::CKvvScene scene;
};

TEST_F(DrawListTest, SurfacesBehindTheEyeOrFacingAwayAreNotVisible) {
  AddQuad(scene, Wall(-5000.0f, -500, 500, 1000, 2000), {200, 200, 200});  // behind the eye
  AddQuad(scene, {{{-500, 0, 1000}, {-500, 0, 2000}, {500, 0, 2000}, {500, 0, 1000}}}, {200, 200, 200});  // its back
  AddQuad(scene, Wall(0.0f, -500, 500, 1000, 2000), {200, 200, 200});
  kvv::CSceneRenderer renderer(scene);
  kvv::ScreenBox box;
  bool occluder = false;
  EXPECT_FALSE(kvv::IsVisible(camera, *renderer.surfaces[0], window, box, occluder));
  EXPECT_FALSE(kvv::IsVisible(camera, *renderer.surfaces[1], window, box, occluder));
  EXPECT_TRUE(kvv::IsVisible(camera, *renderer.surfaces[2], window, box, occluder));
  EXPECT_TRUE(occluder);
}

TEST_F(DrawListTest, FloorsAndSeeThroughQuadsNeverOcclude) {
  AddQuad(scene, {{{-1000, 0, 0}, {1000, 0, 0}, {1000, 2000, 0}, {-1000, 2000, 0}}}, {200, 200, 200});
  AddQuad(scene, Wall(0.0f, -500, 500, 0, 2000), {200, 200, 200}, 128);
  AddQuad(scene, Wall(0.0f, -500, 500, 0, 2000), {200, 200, 200});
  kvv::CSceneRenderer renderer(scene);
  kvv::CDrawList list;
  for (const auto& s : renderer.surfaces) {
    kvv::ScreenBox box;
    bool occluder = false;
    ASSERT_TRUE(kvv::IsVisible(camera, *s, window, box, occluder));
    list.Add(camera, s.get(), box, occluder);
  }
  EXPECT_EQ(list[0].occluder, 0);
  EXPECT_EQ(list[1].occluder, 0);
  EXPECT_EQ(list[2].occluder, 1);
}

// A wall rectangle of panel A in front, the cells of panel B behind it, and
// a cell of A itself: another panel's rectangle hides the cells behind it,
// a panel's own rectangle never hides its cells.
TEST_F(DrawListTest, ACellBehindAnotherPanelIsHiddenButNotByItsOwnPanel) {
  AddQuad(scene, Wall(2000.0f, -300, 300, 1100, 1700), {10, 200, 10});
  AddQuad(scene, Wall(2000.0f, -300, 300, 1100, 1700), {10, 10, 200});
  AddQuad(scene, Wall(2000.0f, 2000, 2400, 1100, 1700), {10, 10, 200});
  kvv::CSceneRenderer renderer(scene);
  auto& front = *renderer.panels.emplace_back(std::make_unique<kvv::CPanel>(Wall(0.0f, -1000, 1000, 0, 2400)));
  front.AddRectangle(Wall(0.0f, -1000, 1000, 0, 2400));
  auto& back = *renderer.panels.emplace_back(std::make_unique<kvv::CPanel>(Wall(2000.0f, -300, 300, 1100, 1700)));
  renderer.surfaces[0]->panel = &back;
  renderer.surfaces[1]->panel = &front;
  renderer.surfaces[2]->panel = &back;

  renderer.sorted.Clear();
  renderer.quads.Clear();
  kvv::ScreenBox box;
  bool occluder = false;
  ASSERT_TRUE(kvv::IsVisible(camera, *front.rectangles[0], window, box, occluder));
  renderer.sorted.Add(camera, front.rectangles[0].get(), box, occluder);
  ASSERT_EQ(renderer.sorted[0].occluder, 1);
  for (const auto& s : renderer.surfaces) {
    if (!kvv::IsVisible(camera, *s, window, box, occluder)) continue;
    renderer.quads.Add(camera, s.get(), box, occluder);
  }
  ASSERT_EQ(renderer.quads.Count(), 3u);
  for (size_t i = 0; i < renderer.quads.Count(); ++i) renderer.sorted.HideQuad(renderer.quads[i]);
  EXPECT_EQ(renderer.surfaces[0]->visible, 0);
  EXPECT_EQ(renderer.surfaces[1]->visible, 1);
  EXPECT_EQ(renderer.surfaces[2]->visible, 1);  // outside the rectangle on the screen
}

}  // namespace
