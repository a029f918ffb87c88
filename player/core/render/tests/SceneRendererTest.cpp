#include "player/core/render/SceneRenderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "player/core/mesh/KvvPanel.h"
#include "player/core/mesh/KvvSeams.h"
#include "player/core/reader/KvvReader.h"
#include "player/core/render/LineDraw.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/tests/RenderFixture.h"
#include "player/core/render/tests/SceneBuilder.h"
#include "player/core/tree/KvvObjectTree.h"
#include "testing/FileBytes.h"

namespace {

using render_test::AddBox;
using render_test::AddChecker;
using render_test::AddPartGroup;
using render_test::AddQuad;
using render_test::AddRoom;
using render_test::kRoomX;
using render_test::kRoomY;

const CVector3D kCornerEye{600.0, 500.0, 1400.0};
const CVector3D kFarCorner{kRoomX, kRoomY, 900.0};
// The front view on the red box that AddPartBox places, and the box's centre.
const CVector3D kFrontEye{2100.0, -600.0, 1600.0};
const CVector3D kFrontTarget{2100.0, 1600.0, 0.0};
const CVector3D kBoxCentre{2100.0, 1300.0, 350.0};

// The room with a red box (mesh 6) as the only shape group of a part; with
// roomObject the room's meshes form an object, which the display can leave out.
void AddPartBox(kvv::CKvvScene& scene, kvv::CParts& part, bool roomObject = false) {
  AddRoom(scene, {90, 90, 90}, {120, 160, 200});
  if (roomObject) scene.objects.emplace_back().meshes = {0, 1, 2, 3, 4, 5};
  AddBox(scene, {1800, 1300, 0}, {2400, 1900, 700}, {230, 20, 20});
  AddPartGroup(scene, part, {6}, CMatrix3D());
}

using SceneRendererTest = RenderFixture;

TEST_F(SceneRendererTest, ATexturedRoomShowsItsCheckeredFloorAndColouredWalls) {
  AddRoom(scene, {255, 255, 255}, {200, 160, 120});
  AddChecker(scene, 64, 16, {180, 40, 40}, {240, 240, 200});
  kvv::CMeshElm& floor = *scene.meshes[0];
  floor.textureIndex = 0;
  for (CTexCoord& t : floor.texCoords) t = {t.u * 4.0f, t.v * 3.0f};
  kvv::CSceneRenderer renderer(scene);
  Look(kCornerEye, kFarCorner);
  Frame(renderer);
  EXPECT_TRUE(Matches("textured_room.png"));
  // The floor fills the bottom, the walls the top; nothing is left black.
  for (int x : {10, 80, 150}) {
    for (int y : {5, 60, 115}) {
      const auto p = At(x, y);
      EXPECT_GT(p[0] + p[1] + p[2], 60) << x << "," << y;
    }
  }
}

TEST_F(SceneRendererTest, AMirrorFloorReflectsABoxStandingOnIt) {
  AddRoom(scene, {90, 90, 90}, {120, 160, 200}, 160);
  AddBox(scene, {1800, 1300, 0}, {2400, 1900, 700}, {230, 20, 20});
  kvv::CSceneRenderer renderer(scene);
  ASSERT_EQ(renderer.mirrors.Count(), 1u);
  Look(kFrontEye, kFrontTarget);
  Frame(renderer);
  EXPECT_TRUE(Matches("mirror_floor.png"));
  // Below the box's foot on the screen its red image lies in the floor.
  const CVector3D below = rc->camera.WorldToScreen({2100.0, 1300.0, -350.0});
  const auto p = At(static_cast<int>(below.x), static_cast<int>(below.y));
  EXPECT_GT(p[0], p[1] + 40);
  EXPECT_GT(p[0], p[2] + 40);

  // Without reflections the same floor is plain grey there.
  rc->SetReflect(0);
  Frame(renderer);
  const auto plain = At(static_cast<int>(below.x), static_cast<int>(below.y));
  EXPECT_LT(std::abs(plain[0] - plain[1]), 16);
}

TEST_F(SceneRendererTest, ATransparentPaneBlendsOverTheWallBehindIt) {
  AddRoom(scene, {90, 90, 90}, {20, 20, 220});
  // A red pane of alpha 128 across the room, facing the eye.
  AddQuad(scene, {{{1600, 1500, 800}, {2400, 1500, 800}, {2400, 1500, 1500}, {1600, 1500, 1500}}}, {255, 0, 0}, 128, 0,
          false);
  kvv::CSceneRenderer renderer(scene);
  Look({2000.0, 200.0, 1150.0}, {2000.0, 3000.0, 1150.0});
  Frame(renderer);
  EXPECT_TRUE(Matches("transparent_pane.png"));
  const auto mixed = At(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(mixed[0], 128, 12);
  EXPECT_NEAR(mixed[2], 110, 12);
  // In the opaque pass alone the pane is not drawn.
  rc->EnableTransparency(0);
  Frame(renderer);
  const auto opaque = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(opaque[0], 200);
}

// Outlines need the edge flags that the edge-line option builds: outlines
// alone draw none.
TEST_F(SceneRendererTest, APartDrawnWithOutlinesGetsDarkEdgesOnlyOnItsBoundary) {
  AddRoom(scene, {240, 240, 240}, {240, 240, 240});
  AddBox(scene, {1500, 1100, 0}, {2500, 1900, 900}, {120, 200, 120});
  rc->SetQuality(1);
  const auto darkPixels = [&] {
    int dark = 0;
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) dark += pixels[i] + pixels[i + 1] + pixels[i + 2] < 60 ? 1 : 0;
    return dark;
  };
  rc->ownStyle->options = {0, 0, 1, 0, 0, 0};
  rc->ownStyle->outlineWidth = 3.0f;
  rc->ownStyle->outlineColor = CColor::Black;
  {
    kvv::CSceneRenderer alone(scene);
    alone.BuildEdgeFlags(*rc);
    Look({2000.0, 100.0, 1800.0}, {2000.0, 1500.0, 400.0});
    Frame(alone);
    EXPECT_LT(darkPixels(), 20) << "no edge flags, no outline";
  }
  rc->ownStyle->options = {0, 0, 1, 1, 0, 0};
  rc->ownStyle->outlineWidth = 3.0f;
  rc->ownStyle->outlineColor = CColor::Black;
  kvv::CSceneRenderer renderer(scene);
  renderer.BuildEdgeFlags(*rc);
  Look({2000.0, 100.0, 1800.0}, {2000.0, 1500.0, 400.0});
  Frame(renderer);
  EXPECT_TRUE(Matches("part_outlines.png"));
  EXPECT_GT(darkPixels(), 200);
  // The diagonals inside the box's faces are shared edges: not outlined.
  const CVector3D faceCentre = rc->camera.WorldToScreen({2000.0, 1100.0, 450.0});
  const auto inside = At(static_cast<int>(faceCentre.x), static_cast<int>(faceCentre.y));
  EXPECT_GT(inside[1], 80);

  // Edge lines: a closed box has no boundary edge; drawing all edges shows the face's diagonal.
  rc->ownStyle->options = {0, 0, 0, 1, 0, 0};
  rc->ownStyle->edgeWidth = 3.0f;
  rc->ownStyle->edgeColor = CColor::Black;
  Frame(renderer);
  const auto boundaryOnly = At(static_cast<int>(faceCentre.x), static_cast<int>(faceCentre.y));
  EXPECT_GT(boundaryOnly[1], 80);
  rc->ownStyle->options = {0, 0, 0, 1, 1, 0};
  Frame(renderer);
  const auto allEdges = At(static_cast<int>(faceCentre.x), static_cast<int>(faceCentre.y));
  EXPECT_LT(allEdges[1], 40);
}

// A see-through part outlines only the edges on its boundary: the diagonals
// of a closed box's faces, seen through its front, stay undrawn.
TEST_F(SceneRendererTest, ASeeThroughPartOutlinesNoInnerEdge) {
  AddRoom(scene, {240, 240, 240}, {240, 240, 240});
  kvv::CMeshElm& box = AddBox(scene, {1500, 1100, 0}, {2500, 1900, 900}, {120, 200, 120});
  box.color[3] = 128;
  rc->SetQuality(1);
  rc->ownStyle->options = {0, 0, 1, 1, 0, 0};
  rc->ownStyle->outlineWidth = 3.0f;
  rc->ownStyle->outlineColor = CColor::Black;
  kvv::CSceneRenderer renderer(scene);
  renderer.BuildEdgeFlags(*rc);
  Look({2000.0, 100.0, 450.0}, {2000.0, 1500.0, 450.0});
  Frame(renderer);
  // The back face's diagonal runs from (1500, 1900, 0) to (2500, 1900, 900).
  const CVector3D onDiagonal = rc->camera.WorldToScreen({1800.0, 1900.0, 270.0});
  const CVector3D offDiagonal = rc->camera.WorldToScreen({1800.0, 1900.0, 600.0});
  const auto on = At(static_cast<int>(onDiagonal.x), static_cast<int>(onDiagonal.y));
  const auto off = At(static_cast<int>(offDiagonal.x), static_cast<int>(offDiagonal.y));
  EXPECT_NEAR(on[1], off[1], 20) << "the diagonal shows as the face beside it";
  EXPECT_GT(on[1], 80);
}

// A part that brings its own display style with its switch on draws in it:
// outlines that the file's style has not. The element block's outline is
// drawn as an edge line when the style draws edges.
TEST_F(SceneRendererTest, APartsOwnStyleHoldsForItsSurfacesAndTheBlockOutlineIsAnEdgeLine) {
  kvv::CParts part;
  AddPartBox(scene, part);
  part.hasStyle = true;
  part.style.options = {0, 0, 1, 1, 0, 0};
  part.style.outlineWidth = 3.0f;
  part.style.outlineColor = CColor::Black;
  rc->SetQuality(1);
  const auto darkPixels = [&] {
    kvv::CSceneRenderer renderer(scene);
    renderer.BuildEdgeFlags(*rc);
    Frame(renderer);
    int dark = 0;
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) dark += pixels[i] + pixels[i + 1] + pixels[i + 2] < 60 ? 1 : 0;
    return dark;
  };
  Look(kFrontEye, kFrontTarget);
  const int without = darkPixels();
  part.styleByte = 1;
  EXPECT_GT(darkPixels(), without + 150) << "the part's outlines";

  part.styleByte = 0;
  kvv::CElementBlock& block = scene.objects.back().blocks.back();
  block.meshes = {0};
  const CVector3F a{1000, 700, 0}, b{3200, 700, 0};
  block.outline = {a, b, {3200, 1000, 0}, {1000, 1000, 0}};
  rc->ownStyle->options = {0, 0, 0, 1, 0, 0};
  rc->ownStyle->edgeWidth = 3.0f;
  rc->ownStyle->edgeColor = CColor::Black;
  kvv::CSceneRenderer renderer(scene);
  Frame(renderer);
  const CVector3D middle = rc->camera.WorldToScreen(CVector3D((a + b) * 0.5f));
  const auto line = At(static_cast<int>(middle.x), static_cast<int>(middle.y));
  EXPECT_LT(line[0] + line[1] + line[2], 60) << "the outline's near edge";
  rc->ownStyle->options = {0, 0, 0, 0, 0, 0};
  Frame(renderer);
  const auto floor = At(static_cast<int>(middle.x), static_cast<int>(middle.y));
  EXPECT_GT(floor[0] + floor[1] + floor[2], 150) << "no edge lines, no outline";
}

// Where a ceiling's big cell meets the fine cells of a raised part, the
// fine cells' corners lie inside the big cell's side, a float's error (here
// 0.04) beside it: drawn as read, the seam leaves pixels that neither side
// covers and the background shows through them; closed, it leaves none. The
// ceiling is small and near, so that the error spans a good part of a pixel.
TEST_F(SceneRendererTest, TheSeamBetweenACoarseAndAFineCellShowsNoBackground) {
  constexpr int kStrips = 29;
  constexpr float kX = 20.0f, kY = 30.0f, kZ = 24.0f, kError = 0.04f;
  const auto build = [&](kvv::CKvvScene& s) {
    AddQuad(s, {{{0, 0, kZ}, {0, kY, kZ}, {kX, kY, kZ}, {kX, 0, kZ}}}, {200, 200, 200});
    const auto seam = [&](int i) {
      const float off = i == 0 || i == kStrips ? 0.0f : kError;
      return CVector3F(kX + off, kY * static_cast<float>(i) / kStrips, kZ);
    };
    for (int i = 0; i < kStrips; ++i) {
      const CVector3F a = seam(i), b = seam(i + 1);
      AddQuad(s, {{a, b, {2 * kX, b.y, kZ}, {2 * kX, a.y, kZ}}}, {200, 200, 200});
    }
    s.ready = 1;
  };
  // Background pixels with the ceiling on both sides.
  const auto specks = [&](kvv::CKvvScene& s) {
    kvv::CSceneRenderer renderer(s);
    Look({kX - 3.0, -6.0, kZ - 9.0}, {kX, kY / 2, kZ});
    // Clip planes for a scene of millimetres.
    rc->camera.m_near = 1.0;
    rc->camera.m_far = 100.0;
    rc->SetProjection();
    Frame(renderer);
    const auto lit = [&](int x, int y) {
      const auto p = At(x, y);
      return p[0] + p[1] + p[2] > 0;
    };
    int count = 0;
    for (int y = 1; y + 1 < kHeight; ++y)
      for (int x = 1; x + 1 < kWidth; ++x)
        count += !lit(x, y) && ((lit(x - 1, y) && lit(x + 1, y)) || (lit(x, y - 1) && lit(x, y + 1))) ? 1 : 0;
    return count;
  };
  kvv::CKvvScene open;
  build(open);
  EXPECT_GT(specks(open), 0) << "the seam as read";
  build(scene);
  kvv::CloseSeams(scene);
  EXPECT_EQ(specks(scene), 0);
}

TEST_F(SceneRendererTest, TheHighlightPassTintsOnlyTheHighlightedGroup) {
  kvv::CParts part;
  AddPartBox(scene, part);
  kvv::CSceneRenderer renderer(scene);
  Look(kFrontEye, kFrontTarget);
  const CVector3D box = rc->camera.WorldToScreen(kBoxCentre);
  const CVector3D floor = rc->camera.WorldToScreen({600.0, 2500.0, 0.0});
  Frame(renderer);
  const auto plainBox = At(static_cast<int>(box.x), static_cast<int>(box.y));
  const auto plainFloor = At(static_cast<int>(floor.x), static_cast<int>(floor.y));
  // The part's root group holds the box's group.
  rc->highlightGroup = &scene.objects.back().blocks[0].nodes[0].groups[0];
  Frame(renderer);
  // Half yellow over the red box; the floor unchanged.
  EXPECT_GT(At(static_cast<int>(box.x), static_cast<int>(box.y))[1], plainBox[1] + 80);
  EXPECT_EQ(At(static_cast<int>(floor.x), static_cast<int>(floor.y)), plainFloor);
  EXPECT_EQ(rc->highlightMode, 0);
}

// A highlighted shape group shows its pivot frame and its local transform as
// placement handles, where the part's placement puts its parent: the red X
// axis of both frames, none before it is highlighted. A parallel view keeps
// the handles at a fixed share of the view's width.
TEST_F(SceneRendererTest, AHighlightedGroupShowsThePlacementHandlesOfItsPivotAndItsTransform) {
  kvv::CParts part;
  AddRoom(scene, {90, 90, 90}, {120, 160, 200});
  CMatrix3D placement;
  placement.Translate(1000.0, 0.0, 0.0);
  kvv::CShapeGroup& shape = AddPartGroup(scene, part, {6}, placement);
  shape.pivot.Translate(1100.0, 1300.0, 1200.0);
  shape.local.Translate(200.0, 1300.0, 1200.0);
  kvv::CSceneRenderer renderer(scene);
  Look(kFrontEye, kFrontTarget);
  rc->camera.m_perspective = 0;
  rc->camera.m_halfHeight = 1000.0;
  ASSERT_EQ(rc->SetViewport(kWidth, kHeight), 1);
  const double size = kvv::HandleSize(rc->camera);
  const auto red = [this](const CVector3D& world) {
    const CVector3D s = rc->camera.WorldToScreen(world);
    const auto p = At(static_cast<int>(s.x), static_cast<int>(s.y));
    return p[0] > 230 && p[1] < 30 && p[2] < 30;
  };
  // Along each frame's X axis, two handle sizes from its origin.
  const std::array<CVector3D, 2> alongX = {CVector3D(2100.0 + 2.0 * size, 1300.0, 1200.0),
                                           CVector3D(1200.0 + 2.0 * size, 1300.0, 1200.0)};
  Frame(renderer);
  for (const CVector3D& at : alongX) EXPECT_FALSE(red(at)) << at.x;
  rc->highlightGroup = &scene.objects.back().blocks[0].nodes[0].groups[0].children[0];
  Frame(renderer);
  for (const CVector3D& at : alongX) EXPECT_TRUE(red(at)) << at.x;
}

// A part's box, placed 1000 to the right when read, whose shape group then
// moves it back by 1000: every frame draws it, its image in the mirror floor
// and its highlight where the move took it, and a pick there finds it.
TEST_F(SceneRendererTest, AMovedGroupIsDrawnReflectedAndPickedWhereItsMoveTookIt) {
  // Tone mapping that keeps the light of the composite frame as it is.
  scene.param.exponent = 1.0f;
  scene.param.white = {1.0f, 1.0f, 1.0f};
  scene.param.gamma = {1.0f, 1.0f, 1.0f};
  AddRoom(scene, {90, 90, 90}, {120, 160, 200}, 160);
  AddBox(scene, {1800, 1300, 0}, {2400, 1900, 700}, {230, 20, 20});
  kvv::CParts part;
  CMatrix3D placement;
  placement.Translate(1000.0, 0.0, 0.0);
  kvv::CShapeGroup& shape = AddPartGroup(scene, part, {6}, placement);
  kvv::CSceneRenderer renderer(scene);
  Look(kFrontEye, kFrontTarget);
  shape.local.Translate(-1000.0, 0.0, 0.0);
  const CVector3D was{2100.0, 1300.0, 350.0};
  const CVector3D now{1100.0, 1300.0, 350.0};
  const CVector3D image{1100.0, 1300.0, -350.0};

  Frame(renderer);
  EXPECT_TRUE(RedAt(now));
  EXPECT_FALSE(RedAt(was));
  EXPECT_TRUE(RedAt(image)) << "the reflection moves with it";
  EXPECT_FALSE(RedAt({2100.0, 1300.0, -350.0}));
  const CVector3D s = rc->camera.WorldToScreen(now);
  EXPECT_EQ(renderer.PickAt(*rc, static_cast<int>(s.x), static_cast<int>(s.y)).id, 6);
  const CVector3D w = rc->camera.WorldToScreen(was);
  EXPECT_NE(renderer.PickAt(*rc, static_cast<int>(w.x), static_cast<int>(w.y)).id, 6);

  CompositeFrame(renderer);
  EXPECT_TRUE(RedAt(now)) << "composite";
  EXPECT_FALSE(RedAt(was)) << "composite";

  // The highlight overlay lies over the box where it is now: yellow over red.
  rc->highlightGroup = &scene.objects.back().blocks[0].nodes[0].groups[0].children[0];
  rc->SetReflect(0);
  Frame(renderer);
  EXPECT_GT(At(static_cast<int>(s.x), static_cast<int>(s.y))[1], 80);
  EXPECT_LT(At(static_cast<int>(w.x), static_cast<int>(w.y))[1], 200);
}

TEST_F(SceneRendererTest, PicksAtKnownPixelsNameTheSurfaceDrawnThere) {
  AddRoom(scene, {90, 90, 90}, {120, 160, 200});
  AddBox(scene, {1800, 1300, 0}, {2400, 1900, 700}, {230, 20, 20}).subId = 7;
  kvv::CSceneRenderer renderer(scene);
  Look(kFrontEye, kFrontTarget);
  Frame(renderer);
  struct Case {
    CVector3D world;
    int32_t id;
    int sub;
  };
  const std::vector<Case> cases = {
      {{2100.0, 1300.0, 350.0}, 6, 7},     // the box's front
      {{600.0, 2500.0, 0.0}, 0, 255},      // the floor
      {{2000.0, 3000.0, 1000.0}, 3, 255},  // the back wall
  };
  for (const Case& c : cases) {
    const CVector3D s = rc->camera.WorldToScreen(c.world);
    const kvv::PickId pick = renderer.PickAt(*rc, static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_EQ(pick.id, c.id);
    EXPECT_EQ(pick.subId, c.sub);
  }
  EXPECT_EQ(kvv::CSceneRenderer::PickText(renderer.picked), "PICK ID = 3 : SUB ID = -1");
  EXPECT_EQ(kvv::CSceneRenderer::PickText({6, 7}), "PICK ID = 6 : SUB ID = 7");

  // The overlay shows the last pick through the view's font.
  std::vector<std::string> shown;
  renderer.drawText = [&](int, int, const std::string& text) { shown.push_back(text); };
  scene.pickOverlay = 1;
  Frame(renderer);
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown.back(), "PICK ID = 3 : SUB ID = -1");
}

}  // namespace

namespace {

TEST_F(SceneRendererTest, TheWalkIndicatorPointsTheWayAtTheBottomOfTheView) {
  AddRoom(scene, {90, 90, 90}, {120, 160, 200});
  kvv::CSceneRenderer renderer(scene);
  Look(kCornerEye, kFarCorner);
  const kvv::WalkIndicator walking{true, kvv::WalkIndicator::kForwardAndTurn, 0.0, -200.0};
  renderer.walkIndicator = &walking;
  Frame(renderer);
  // Straight ahead: the arrow's top face rises from the bottom edge's middle.
  int arrow = 0;
  for (int y = kHeight - 30; y < kHeight; ++y) {
    const auto p = At(kWidth / 2, y);
    arrow += (p[2] > 230 && p[0] > 110 && p[0] < 150) ? 1 : 0;
  }
  EXPECT_GT(arrow, 5);
  EXPECT_TRUE(Matches("walk_indicator.png"));
}

}  // namespace

namespace {

TEST_F(SceneRendererTest, AHiddenPartIsNeitherDrawnNorPicked) {
  AddRoom(scene, {90, 90, 90}, {120, 160, 200});
  AddBox(scene, {1800, 1300, 0}, {2400, 1900, 700}, {230, 20, 20});
  kvv::CNode node;
  node.hasReference = true;
  node.reference.display = kvv::CPartsRef::kHidden;
  node.meshes = {6};
  scene.objects.emplace_back().blocks.emplace_back().nodes.push_back(node);
  kvv::CSceneRenderer renderer(scene);
  Look(kFrontEye, kFrontTarget);
  Frame(renderer);
  const CVector3D box = rc->camera.WorldToScreen(kBoxCentre);
  EXPECT_LT(At(static_cast<int>(box.x), static_cast<int>(box.y))[0], 150);
  EXPECT_EQ(renderer.PickAt(*rc, static_cast<int>(box.x), static_cast<int>(box.y)).id, 0);  // the floor behind it
  // Shown again, as a part's animation shows it, it is drawn.
  scene.objects.back().blocks.back().nodes.back().reference.display = kvv::CPartsRef::kShown;
  Frame(renderer);
  EXPECT_GT(At(static_cast<int>(box.x), static_cast<int>(box.y))[0], 150);
}

// A part faded by its reference (as a fade animation leaves it) is drawn
// see-through over what lies behind it, and opaque again once the fade ends.
TEST_F(SceneRendererTest, AFadedPartIsDrawnSeeThrough) {
  kvv::CParts part;
  AddPartBox(scene, part);
  kvv::CSceneRenderer renderer(scene);
  Look(kFrontEye, kFrontTarget);
  const CVector3D box = rc->camera.WorldToScreen(kBoxCentre);
  Frame(renderer);
  const auto plain = At(static_cast<int>(box.x), static_cast<int>(box.y));
  kvv::CPartsRef& reference = scene.objects.back().blocks[0].nodes[0].reference;
  reference.SetTransparency(160);
  Frame(renderer);
  const auto faded = At(static_cast<int>(box.x), static_cast<int>(box.y));
  EXPECT_LT(faded[0] + 40, plain[0]) << "less of the red box";
  EXPECT_GT(faded[2], plain[2] + 40) << "more of the blue wall behind it";
  reference.SetTransparency(0);
  Frame(renderer);
  EXPECT_EQ(At(static_cast<int>(box.x), static_cast<int>(box.y)), plain);
}

// Showing one group alone, as the active display does, leaves every other
// part of the scene out of the frame until everything is shown again.
TEST_F(SceneRendererTest, AGroupShownAloneIsTheOnlyThingDrawn) {
  kvv::CParts part;
  AddPartBox(scene, part, true);
  kvv::CSceneRenderer renderer(scene);
  Look(kFrontEye, kFrontTarget);
  const CVector3D box = rc->camera.WorldToScreen(kBoxCentre);
  const CVector3D floor = rc->camera.WorldToScreen({600.0, 2500.0, 0.0});
  Frame(renderer);
  const auto plainFloor = At(static_cast<int>(floor.x), static_cast<int>(floor.y));
  kvv::SetVisible(scene, false);
  kvv::CMeshGroup& group = scene.objects.back().blocks[0].nodes[0].groups[0];
  group.visible = true;
  for (kvv::CMeshGroup& child : group.children) child.visible = true;
  Frame(renderer);
  EXPECT_GT(At(static_cast<int>(box.x), static_cast<int>(box.y))[0], 150);
  EXPECT_NE(At(static_cast<int>(floor.x), static_cast<int>(floor.y)), plainFloor);
  kvv::SetVisible(scene, true);
  Frame(renderer);
  EXPECT_EQ(At(static_cast<int>(floor.x), static_cast<int>(floor.y)), plainFloor);
}

}  // namespace

namespace {

// Files of the lighting writer and of the reader's tests draw in both frames
// with every switch on, from each of their cameras, without a GL error: a
// style without line widths must not give GL a width of 0.
TEST_F(SceneRendererTest, ViewerFilesDrawFromTheirCameras) {
  const std::filesystem::path data = std::filesystem::path(ORV_TEST_DATA) / "../../../reader/tests/data";
  for (const char* name : {"room.kvv", "scene13.kvv", "parts13.kvv"}) {
    kvv::CKvvScene file;
    ASSERT_EQ(kvv::ReadKvvScene(::ReadFile(data / name), file).result, kvv::KvvLoadResult::kLoaded) << name;
    kvv::CSceneRenderer renderer(file);
    rc->SetQuality(1);
    rc->style = file.hasStyle ? &file.style : rc->ownStyle.get();
    // Outlines and edge lines, then the same in bands.
    for (uint8_t cel : {0, 1}) {
      rc->ownStyle->options = {0, cel, 1, 1, 0, 0};
      renderer.BuildEdgeFlags(*rc);
      for (const auto& camera : file.cameras) {
        Look(camera->m_eye, camera->m_target);
        Frame(renderer);
        ASSERT_GE(rc->BeginDraw(), 0);
        renderer.Render(*rc);
        rc->frameWord = 0;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << name << " cel " << int{cel};
      }
    }
  }
}

}  // namespace

namespace {

// A load stopped after any chunk keeps the objects read so far and finishes
// the scene with them as a whole load does: its nodes numbered, its bounds
// taken, and the scene drawn from the file's camera.
TEST_F(SceneRendererTest, AStoppedLoadIsFinishedWithTheObjectsReadAndDrawn) {
  const std::filesystem::path data = std::filesystem::path(ORV_TEST_DATA) / "../../../reader/tests/data";
  for (const char* name : {"room.kvv", "parts13.kvv"}) {
    const std::vector<uint8_t> bytes = ::ReadFile(data / name);
    int stops = 0;
    for (int stopAt = 1;; ++stopAt) {
      SCOPED_TRACE(testing::Message() << name << " stopped at pump " << stopAt);
      kvv::KvvLoadHooks hooks;
      int pumps = 0;
      hooks.pump = [&] { return ++pumps < stopAt; };
      kvv::CKvvScene scene;
      const kvv::KvvLoadResult result = kvv::ReadKvvScene(bytes, scene, hooks).result;
      if (result == kvv::KvvLoadResult::kLoaded) break;
      ASSERT_EQ(result, kvv::KvvLoadResult::kStopped);
      ++stops;
      ASSERT_FALSE(scene.objects.empty());
      ASSERT_FALSE(scene.cameras.empty());
      EXPECT_EQ(scene.ready, 1);
      EXPECT_LE(scene.bounds.min.x, scene.bounds.max.x) << "the bounds of the objects read";
      EXPECT_LE(scene.bounds.min.z, scene.bounds.max.z);
      EXPECT_TRUE(scene.references.empty());
      for (const kvv::CKvvObject& object : scene.objects)
        for (const kvv::CElementBlock& block : object.blocks)
          for (const kvv::CNode& node : block.nodes) EXPECT_GE(node.number, 0) << "a node left unnumbered";
      kvv::CSceneRenderer renderer(scene);
      rc->style = scene.hasStyle ? &scene.style : rc->ownStyle.get();
      renderer.BuildEdgeFlags(*rc);
      Look(scene.cameras.front()->m_eye, scene.cameras.front()->m_target);
      Frame(renderer);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    EXPECT_GT(stops, 1) << name;
  }
}

TEST_F(SceneRendererTest, ASurfaceInAnActiveFadeZoneIsDrawnSeeThrough) {
  AddRoom(scene, {90, 90, 90}, {120, 160, 200});
  AddBox(scene, {1800, 1300, 0}, {2400, 1900, 700}, {230, 20, 20});
  kvv::CSceneRenderer renderer(scene);
  Look(kFrontEye, kFrontTarget);
  const CVector3D box = rc->camera.WorldToScreen(kBoxCentre);
  Frame(renderer);
  const auto solid = At(static_cast<int>(box.x), static_cast<int>(box.y));
  kvv::CMaterial faded;
  kvv::CSurface& s = *renderer.surfaces[6];
  s.fade = [&](const kvv::CMaterial& m) -> const kvv::CMaterial& {
    faded = m;
    faded.flags[3] = 1;
    faded.transparency = 0.7f;
    return faded;
  };
  s.faded = 1;
  Frame(renderer);
  const auto seeThrough = At(static_cast<int>(box.x), static_cast<int>(box.y));
  EXPECT_LT(seeThrough[0], solid[0] - 30);
  EXPECT_GT(seeThrough[2], solid[2] + 30);  // the floor shows through
}

// The walk side's fade zone: the box's surface fades once its zone is active.
TEST_F(SceneRendererTest, ASurfaceFollowsItsFadeZone) {
  AddRoom(scene, {90, 90, 90}, {120, 160, 200});
  kvv::CMeshElm& box = AddBox(scene, {1800, 1300, 0}, {2400, 1900, 700}, {230, 20, 20});
  kvv::CZone& zone = *scene.zones.Add(nullptr);
  zone.strength = 0.7f;
  box.zone = &zone;
  kvv::CSceneRenderer renderer(scene);
  Look(kFrontEye, kFrontTarget);
  const CVector3D centre = rc->camera.WorldToScreen(kBoxCentre);
  Frame(renderer);
  const auto solid = At(static_cast<int>(centre.x), static_cast<int>(centre.y));
  EXPECT_EQ(renderer.surfaces[6]->faded, 0);
  zone.active = 1;
  Frame(renderer);
  const auto seeThrough = At(static_cast<int>(centre.x), static_cast<int>(centre.y));
  EXPECT_EQ(renderer.surfaces[6]->faded, 1);
  EXPECT_LT(seeThrough[0], solid[0] - 30);
  EXPECT_GT(seeThrough[2], solid[2] + 30);
}

}  // namespace

namespace {

TEST_F(SceneRendererTest, AFrameWithoutResortingKeepsTheLastCulling) {
  AddRoom(scene, {90, 90, 90}, {120, 160, 200});
  kvv::CSceneRenderer renderer(scene);
  kvv::CSurface& back = *renderer.surfaces[3];  // the wall at y = 3000, facing -y
  Look(kCornerEye, kFarCorner);
  Frame(renderer);
  ASSERT_EQ(back.visible, 1);
  // Turned round, the back wall is behind the eye; a frame without resorting keeps it.
  Look(kCornerEye, {600.0, -2000.0, 1400.0});
  ASSERT_GE(rc->BeginDraw(), 0);
  renderer.Draw(*rc, 0);
  EXPECT_EQ(back.visible, 1);
  renderer.Draw(*rc, 1);
  EXPECT_EQ(back.visible, 0);
}

}  // namespace

namespace {

// Two floor cells side by side make one grid panel of one merged rectangle;
// the renderer occludes with it and links the cells' surfaces to it.
TEST_F(SceneRendererTest, TheScenesGridPanelsBecomeThePanelsOfTheirCells) {
  auto grid = std::make_shared<kvv::CKvvPanel>();
  for (int i = 0; i < 2; ++i) {
    const float x = 1000.0f * static_cast<float>(i);
    kvv::CMeshElm& cell =
        AddQuad(scene, {{{x, 0, 0}, {x + 1000, 0, 0}, {x + 1000, 1000, 0}, {x, 1000, 0}}}, {90, 90, 90});
    cell.panelCell = true;
    cell.panel = 0;
    grid->AddCell({scene.meshes.size() - 1,
                   {cell.positions[0], cell.positions[1], cell.positions[2], cell.positions[3]},
                   {static_cast<int16_t>(i), static_cast<int16_t>(i + 1), 10, 11}});
  }
  grid->Finish();
  scene.panels.push_back(grid);
  AddBox(scene, {200, 200, 0}, {400, 400, 300}, {230, 20, 20});
  kvv::CSceneRenderer renderer(scene);
  ASSERT_EQ(renderer.panels.size(), 1u);
  const kvv::CPanel& panel = *renderer.panels[0];
  ASSERT_EQ(panel.rectangles.size(), 1u);
  EXPECT_EQ(panel.rectangles[0]->panel, &panel);
  EXPECT_NEAR(panel.LocalZ({500.0, 500.0, 0.0}), 0.0, 1e-3);
  EXPECT_EQ(renderer.surfaces[0]->panel, &panel);
  EXPECT_EQ(renderer.surfaces[1]->panel, &panel);
  EXPECT_EQ(renderer.surfaces[2]->panel, nullptr) << "the box is no cell";
}

}  // namespace
