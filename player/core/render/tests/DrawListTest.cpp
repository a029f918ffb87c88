#include "player/core/render/DrawList.h"

#include <gtest/gtest.h>

#include "core/scene/render/camera/Camera.h"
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

  // The rectangle sorted as an occluder, then the cell hidden against it as
  // the frame's sort hides it; the cell's entry.
  const kvv::CDrawEntry& HideBehind(kvv::CSceneRenderer& renderer, kvv::CSurface& rectangle, kvv::CSurface& cell) {
    renderer.sorted.Clear();
    renderer.quads.Clear();
    kvv::ScreenBox box;
    bool occluder = false;
    EXPECT_TRUE(kvv::IsVisible(camera, rectangle, window, box, occluder));
    renderer.sorted.Add(camera, &rectangle, box, occluder);
    EXPECT_TRUE(kvv::IsVisible(camera, cell, window, box, occluder));
    renderer.quads.Add(camera, &cell, box, occluder);
    renderer.sorted.HideQuad(renderer.quads[0]);
    return renderer.quads[0];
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

// A cell that the light refined into a grid of kSide x kSide points
// between its four corners, a face for each square of the grid; the cell
// keeps its corners as read.
constexpr int kSide = 3;
void RefineIntoGrid(kvv::CMeshElm& cell, const Corners& c, const CVector3F& normal) {
  const auto between = [](const CVector3F& a, const CVector3F& b, float t) { return a + (b - a) * t; };
  cell.quad = c;
  cell.positions.clear();
  for (int j = 0; j < kSide; ++j) {
    const float t = static_cast<float>(j) / (kSide - 1);
    for (int i = 0; i < kSide; ++i) {
      const float s = static_cast<float>(i) / (kSide - 1);
      cell.positions.push_back(between(between(c[0], c[3], t), between(c[1], c[2], t), s));
    }
  }
  cell.faceSizes.clear();
  cell.indices.clear();
  for (int j = 0; j + 1 < kSide; ++j) {
    for (int i = 0; i + 1 < kSide; ++i) {
      const int k = j * kSide + i;
      cell.faceSizes.push_back(4);
      cell.indices.insert(cell.indices.end(), {k, k + 1, k + 1 + kSide, k + kSide});
    }
  }
  cell.normals.assign(cell.positions.size(), normal);
  cell.texCoords.assign(cell.positions.size(), {0.0f, 0.0f});
  cell.shadedColors.assign(cell.positions.size(), cell.shadedColors.front());
  cell.rawColors = cell.shadedColors;
}

// A floor cell that the light refined into a grid of faces, behind a low
// wall of another panel that hides its near edge but not the rest: the cell
// is culled by its whole outline, not by its first row of points.
TEST_F(DrawListTest, ARefinedCellIsHiddenOnlyWhereItsWholeOutlineIsBehindARectangle) {
  constexpr float kX0 = -800.0f, kX1 = 800.0f, kY0 = 100.0f, kY1 = 3000.0f;
  const Corners outline{{{kX0, kY0, 0}, {kX1, kY0, 0}, {kX1, kY1, 0}, {kX0, kY1, 0}}};
  RefineIntoGrid(AddQuad(scene, outline, {150, 120, 80}), outline, {0.0f, 0.0f, 1.0f});
  kvv::CSceneRenderer renderer(scene);
  const kvv::CSurface& floor = *renderer.surfaces[0];
  EXPECT_NEAR(floor.normal.z, 1.0, 1e-9);
  EXPECT_NEAR(floor.quad[2].x, kX1, 1e-3);
  EXPECT_NEAR(floor.quad[2].y, kY1, 1e-3);
  auto& floorPanel = *renderer.panels.emplace_back(std::make_unique<kvv::CPanel>(outline));
  renderer.surfaces[0]->panel = &floorPanel;
  auto& wall = *renderer.panels.emplace_back(std::make_unique<kvv::CPanel>(Wall(0.0f, -1000, 1000, 0, 600)));
  wall.AddRectangle(Wall(0.0f, -1000, 1000, 0, 600));
  EXPECT_EQ(HideBehind(renderer, *wall.rectangles[0], *renderer.surfaces[0]).occluder, 0);
  EXPECT_EQ(floor.visible, 1);
}

// A refined wall cell behind another panel's rectangle, which hides its
// corner A but not the rest; the file gives a triangle as a quad with two
// corners at one point, A among them, and the grid's first face then has
// no area. Each way the cell is culled by its corners as read, with the
// normal of its plane, and stays drawn.
TEST_F(DrawListTest, ARefinedCellWithASideCollapsedIsCulledByItsCornersAsRead) {
  const CVector3F a{-300, 2000, 1000}, b{900, 2000, 1000}, c{900, 2000, 1800}, d{-300, 2000, 1800};
  const struct {
    const char* name;
    Corners corners;
  } cases[] = {
      {"whole", {{a, b, c, d}}},
      {"side 0 collapsed", {{a, a, c, d}}},
      {"side 1 collapsed", {{a, b, b, d}}},
      {"side 2 collapsed", {{a, b, c, c}}},
      {"side 3 collapsed", {{a, b, c, a}}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    scene.meshes.clear();
    RefineIntoGrid(AddQuad(scene, k.corners, {150, 120, 80}), k.corners, {0.0f, -1.0f, 0.0f});
    kvv::CSceneRenderer renderer(scene);
    kvv::CSurface& cell = *renderer.surfaces[0];
    for (size_t i = 0; i < k.corners.size(); ++i) EXPECT_EQ(cell.quad[i], CVector3D(k.corners[i])) << i;
    EXPECT_NEAR(cell.normal.y, -1.0, 1e-9);
    auto& front = *renderer.panels.emplace_back(std::make_unique<kvv::CPanel>(Wall(0.0f, -1000, 0, 0, 2400)));
    front.AddRectangle(Wall(0.0f, -1000, 0, 0, 2400));
    HideBehind(renderer, *front.rectangles[0], cell);
    EXPECT_EQ(cell.visible, 1);
  }
}

}  // namespace
