/*
 * Checks how mirror surfaces are gathered into mirrors and which mirrors a frame marks. The list
 * tests need no drawing: building a renderer from a scene fills its mirror list, and one test
 * constructs mirrors directly from a surface and a material. The stencil test draws a frame first,
 * because it looks at the marks that frame leaves on the mirrors.
 */
#include "player/core/render/Mirror.h"

#include <gtest/gtest.h>

#include "player/core/render/SceneRenderer.h"
#include "player/core/render/tests/RenderFixture.h"
#include "player/core/render/tests/SceneBuilder.h"

namespace {

using render_test::AddBox;
using render_test::AddQuad;

constexpr uint8_t kMirror = 200;

TEST(MirrorListTest, MirrorSurfacesGroupByPlane) {
  kvv::CKvvScene scene;
  // Two floor tiles in one plane (offsets within 0.1), one raised a little more, one plain.
  AddQuad(scene, {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}}, {90, 90, 90}, 255, kMirror);
  AddQuad(scene, {{{200, 0, 0.05f}, {300, 0, 0.05f}, {300, 100, 0.05f}, {200, 100, 0.05f}}}, {90, 90, 90}, 255,
          kMirror);
  AddQuad(scene, {{{400, 0, 5}, {500, 0, 5}, {500, 100, 5}, {400, 100, 5}}}, {90, 90, 90}, 255, kMirror);
  AddQuad(scene, {{{600, 0, 0}, {700, 0, 0}, {700, 100, 0}, {600, 100, 0}}}, {90, 90, 90});
  // A box's faces point every way: not one plane, never a mirror.
  AddBox(scene, {0, 0, 0}, {10, 10, 10}, {90, 90, 90}).extra = kMirror;
  kvv::CSceneRenderer renderer(scene);
  // The tiles at z 0 and 0.05 share the first mirror and the one at z 5 makes the second; the
  // plain tile and the box add none. The count is asserted because the indexing below relies on
  // it.
  ASSERT_EQ(renderer.mirrors.Count(), 2u);
  EXPECT_EQ(renderer.mirrors[0].surfaces.size(), 2u);
  EXPECT_EQ(renderer.mirrors[1].surfaces.size(), 1u);
}

TEST(MirrorListTest, AtMost255MirrorsAreBuilt) {
  kvv::CKvvScene scene;
  // Planes 10 apart are far beyond the 0.1 tolerance and cannot merge, so 300 candidates meet the
  // limit and 45 of them get no mirror.
  for (int i = 0; i < 300; ++i) {
    const auto z = static_cast<float>(i * 10);
    AddQuad(scene, {{{0, 0, z}, {100, 0, z}, {100, 100, z}, {0, 100, z}}}, {90, 90, 90}, 255, kMirror);
  }
  kvv::CSceneRenderer renderer(scene);
  EXPECT_EQ(renderer.mirrors.Count(), 255u);
}

// A mirror is see-through by its first surface's material, however faint.
TEST(MirrorListTest, AMirrorIsSeeThroughByAnyTransparencyOfItsMaterial) {
  kvv::CKvvScene scene;
  const kvv::CMeshElm& tile =
      AddQuad(scene, {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}}, {90, 90, 90}, 255, kMirror);
  const struct {
    uint8_t transparent;
    float transparency;
    // Both the flag and a transparency above zero are needed. 0.0005 is the telling case:
    // RenderContextTest still has a material that faint drawn in the opaque pass.
    uint8_t seeThrough;
  } cases[] = {{0, 0.5f, 0}, {1, 0.0f, 0}, {1, 0.0005f, 1}, {1, 0.5f, 1}};
  for (const auto& c : cases) {
    kvv::CMaterial glass;
    glass.flags[kvv::CMaterial::kFlagExtra] = 1;
    glass.extraFactor = 0.5f;
    glass.flags[kvv::CMaterial::kFlagTransparent] = c.transparent;
    glass.transparency = c.transparency;
    kvv::CSurface surface(tile, &glass, nullptr, 0);
    const kvv::CMirror mirror(surface, 1);
    EXPECT_EQ(mirror.seeThrough, c.seeThrough) << int{c.transparent} << " " << c.transparency;
  }
}

using MirrorStencilTest = RenderFixture;

TEST_F(MirrorStencilTest, AMirrorSeenFromBehindTakesNoStencilValue) {
  // A mirror wall facing away from the eye, then one facing it.
  AddQuad(scene, {{{-500, 1000, 0}, {-500, 1000, 1000}, {500, 1000, 1000}, {500, 1000, 0}}}, {90, 90, 90}, 255,
          kMirror);
  AddQuad(scene, {{{-500, 2000, 0}, {500, 2000, 0}, {500, 2000, 1000}, {-500, 2000, 1000}}}, {90, 90, 90}, 255,
          kMirror);
  kvv::CSceneRenderer renderer(scene);
  ASSERT_EQ(renderer.mirrors.Count(), 2u);
  Look({0.0, -2000.0, 500.0}, {0.0, 0.0, 500.0});
  Frame(renderer);
  EXPECT_EQ(renderer.mirrors[0].marked, 0);
  EXPECT_EQ(renderer.mirrors[1].marked, 1);
  // The wall facing away uses up no value, so the second mirror in the list still gets 1.
  EXPECT_EQ(renderer.mirrors[1].stencilId, 1);
}

}  // namespace
