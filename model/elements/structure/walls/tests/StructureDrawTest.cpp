/*
 * Draws a wall, a column and a floor panel off screen from above and checks the captured pixels,
 * and also tests which part of an element a pointer position hits. Each test starts from a fresh
 * model document whose wall and column have been through a structure rebuild, with the camera
 * looking straight down. World positions in millimetres link the parts: drawing is captured and
 * then read back by world point, while picking projects a world point to a window pixel. A
 * highlight or pick filter has to be set before the draw or selection it affects, and the view
 * cleared before a second picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/scene/element/OrvState.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "testing/EngineStart.h"
#include "testing/TopView.h"

namespace {

constexpr int kStructureViewSize = 600;
const std::filesystem::path kStructureImages = ExpectedImages(ORV_TEST_DATA);
constexpr double kStructurePixel = 10.0;  // mm per pixel: the view spans 6 m
constexpr double kStructureEyeHeight = 10000.0;

// A plan of one wall from (0, 0) to (2000, 0) with a free column beside it,
// drawn off screen from above.
class StructureDrawTest : public TopViewTest {
 protected:
  StructureDrawTest() : TopViewTest(kStructureViewSize) {}

  void SetUp() override {
    TopViewTest::SetUp();
    engine_start::StartModel(&settings);
    doc = engine_start::NewModelDoc(1, ORV_LIBRARY_DIR);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a null
    // document.
    ASSERT_NE(doc, nullptr);
    wall = new CWall(CLine2D({0, 0}, {2000, 0}));
    // The column takes its angle by address, so the value needs a variable of its own.
    const double angle = 0.0;
    column = new CColumn({-1500, 1500}, &angle);
    std::vector<CTreeElm*> removed;
    std::vector<CTreeElm*> added;
    doc->RebuildStructure({wall, column}, removed, added);
    // Ends the rebuild, which puts the panels' change states back to cleared before anything is
    // drawn.
    doc->FinishRebuild(1);
    // 600 pixels of 10 mm show x and y from -3000 to 3000 about the origin, which holds the wall,
    // the column and the floor panel of the last test.
    View(kStructurePixel);
    // The caps stand at the ceiling: the eye looks down from above them.
    pick_test::Aim(rc->camera, {0.0, 0.0, kStructureEyeHeight}, {}, {0.0, 1.0, 0.0}, size);
    ASSERT_EQ(rc->SetViewport(size, size), 1);
    Clear();
  }
  void TearDown() override { COrvModelApp::Exit(); }

  // Draws with whatever highlight is set at the time and captures the result, so SetHighlight must
  // come first and AtWorld afterwards.
  void DrawStructure() {
    ApplyLights();
    rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
    rc->SetBlendMode(kPassOpaque);
    wall->Draw(rc.get());
    column->Draw(rc.get());
    rc->SetBlendMode(kPassNone);
    Capture();
  }

  // The wall's or column's hit code at a world point, 0 for none.
  int PickAt(CDspObj& element, double x, double y) {
    CPC pc;
    pc.camera = &rc->camera;
    pc.faceFlags = CPC::kFrontFaces;
    const CVector2D at = pick_test::Window(rc->camera, {x, y, 0});
    pc.SetPoint(static_cast<int>(at.x), static_cast<int>(at.y));
    if (element.HitTest(&pc, nullptr) == nullptr) return 0;
    // The context holds a CTreeElm pointer, so the element is cast to that type before the two are
    // compared.
    EXPECT_EQ(pc.hitElement, dynamic_cast<CTreeElm*>(&element));
    return pc.hitKind;
  }

  COrvState settings;
  CModelDoc* doc = nullptr;
  CWall* wall = nullptr;
  CColumn* column = nullptr;
};

// Either of the first two channels above the dark limit is enough; the third is not looked at.
bool IsLit(const TopViewPixel& p) { return p[0] > TopViewPixel::kDark || p[1] > TopViewPixel::kDark; }

}  // namespace

TEST_F(StructureDrawTest, CapsCoverTheWallAndTheColumnFromAbove) {
  DrawStructure();
  EXPECT_TRUE(MatchesExpected(kStructureImages / "caps.png", 6));
  // The wall is 150 thick with its faces at y = 75 and y = -75. The points at 30 and -30 test the
  // cap on each side of the centre line, and those at 150 and -150 lie outside it.
  EXPECT_TRUE(IsLit(AtWorld(1000, 30)));
  EXPECT_TRUE(IsLit(AtWorld(1000, -30)));
  EXPECT_TRUE(AtWorld(1000, 150).IsBlack());
  EXPECT_TRUE(AtWorld(1000, -150).IsBlack());
  EXPECT_TRUE(AtWorld(2150, 0).IsBlack());
  EXPECT_TRUE(IsLit(AtWorld(-1500, 1500)));
  // The column reaches 400 from its centre each way. This point is 350 off in both x and y, near a
  // corner, while the black points below are 500 off.
  EXPECT_TRUE(IsLit(AtWorld(-1150, 1850)));
  EXPECT_TRUE(AtWorld(-1000, 1500).IsBlack());
  EXPECT_TRUE(AtWorld(-1500, 2000).IsBlack());
}

TEST_F(StructureDrawTest, HighlightShowsTheOutlineTheHandlesAndTheFrontMarker) {
  rc->SetHighlight(kHighlightSelected);
  DrawStructure();
  EXPECT_TRUE(MatchesExpected(kStructureImages / "highlight.png", 6));
  // The wall: filled squares of its thickness at both ends, the body open.
  EXPECT_TRUE(AtWorld(70, 0).Is(CColor::Yellow));
  // 1930 is 70 short of the end at 2000, so it falls inside the 150 long end square.
  EXPECT_TRUE(AtWorld(1930, 0).Is(CColor::Yellow));
  EXPECT_TRUE(AtWorld(1000, 0).IsBlack());
  // The outline runs along the face at y = -75 and may land on either of two neighbouring pixels,
  // 10 mm apart.
  EXPECT_TRUE(AtWorld(1000, -75).Is(CColor::Yellow) || AtWorld(1000, -85).Is(CColor::Yellow));
  // The column: the strip along side A is filled halfway to the centre.
  EXPECT_TRUE(AtWorld(-1500, 1150).Is(CColor::Yellow));
  // Side A lies at y = 1100 and the centre at 1500, so the strip ends at 1300: 1150 is inside it
  // and 1600 is past it.
  EXPECT_TRUE(AtWorld(-1500, 1600).IsBlack());
  EXPECT_TRUE(AtWorld(-1100, 1700).Is(CColor::Yellow) || AtWorld(-1110, 1700).Is(CColor::Yellow));
}

// The pointer over a corner of the column: the outline takes the second
// highlight colour and that corner's marker the highlight; selected, the
// whole outline shows in the highlight.
TEST_F(StructureDrawTest, ACornerUnderThePointerShowsInTheHighlightOverTheDimmedOutline) {
  const CVector2D at = pick_test::Window(rc->camera, {-1900, 1900, 0});
  CPC pc;
  pc.camera = &rc->camera;
  pc.faceFlags = CPC::kFrontFaces;
  pc.SetPoint(static_cast<int>(at.x), static_cast<int>(at.y));
  CModelState& state = doc->m_state;
  // With both bits set, Select records the hit in the m_pre fields, which DrawPreselection then
  // shows. The second Select below drops 0x10000 and records it in the m_sel fields instead.
  state.m_pickFilter = 0x400 | 0x10000;
  ASSERT_EQ(doc->Select(&pc), 1);
  ASSERT_EQ(state.m_preType, kTypeClm);
  ASSERT_EQ(state.m_preSubKind, kSubKindHandle);
  // The upper limit on red keeps the full yellow of a selected outline from passing as this darker
  // shade.
  const auto olive = [](const TopViewPixel& p) {
    return p.r > 140 && p.g > 140 && p.r < 170 && p.b < TopViewPixel::kDark;
  };
  // A line of two pixels may fall on either side of the point.
  const auto near = [this](double x, double y, auto test) {
    for (double dx : {-kStructurePixel, 0.0, kStructurePixel}) {
      for (double dy : {-kStructurePixel, 0.0, kStructurePixel}) {
        if (test(AtWorld(x + dx, y + dy))) return true;
      }
    }
    return false;
  };
  state.DrawPreselection(rc.get());
  Capture();
  EXPECT_TRUE(olive(AtWorld(-1900, 1900))) << "the corner under the pointer";
  EXPECT_TRUE(AtWorld(-1100, 1900).IsGrey()) << "another corner";
  EXPECT_TRUE(near(-1500, 1900, [](const TopViewPixel& p) { return p.IsGrey(); })) << "side C";
  EXPECT_TRUE(olive(AtWorld(-1500, 1150))) << "the front marker";

  // Without this the preselection's pixels would still be there when the selection is captured.
  Clear();
  state.m_pickFilter = 0x400;
  ASSERT_EQ(doc->Select(&pc), 1);
  ASSERT_EQ(state.m_selSubKind, kSubKindHandle);
  state.DrawSelection(rc.get());
  Capture();
  // This corner was grey while another was under the pointer; yellow here shows that the highlight
  // now reaches past the picked corner.
  EXPECT_TRUE(AtWorld(-1100, 1900).Is(CColor::Yellow));
  EXPECT_TRUE(near(-1500, 1900, [](const TopViewPixel& p) { return p.Is(CColor::Yellow); }));
}

TEST_F(StructureDrawTest, PicksGiveTheBodyAndHandleCodes) {
  struct Case {
    double x, y;
    int code;
  };
  // Points 100 from either end fall in the end handles and the middle gives the body. (1000, 200)
  // is beside the face at 75 and (2300, 0) is past the end.
  const Case wallCases[] = {
      {1000, 0, CWall::kHitBody}, {100, 0, CWall::kHitStart}, {1900, 0, CWall::kHitEnd}, {1000, 200, 0}, {2300, 0, 0}};
  for (const Case& c : wallCases) EXPECT_EQ(PickAt(*wall, c.x, c.y), c.code) << c.x << " " << c.y;
  // The cases above would follow a renumbering of the constants; these literals make it fail.
  EXPECT_EQ(CWall::kHitBody, 40);
  EXPECT_EQ(CWall::kHitStart, 41);
  EXPECT_EQ(CWall::kHitEnd, 42);

  EXPECT_EQ(PickAt(*column, -1500, 1600), 43);
  EXPECT_EQ(PickAt(*column, -800, 1500), 0);

  // The same point gave the body code above, so the miss comes from the wall no longer being
  // alive.
  wall->SetAlive(false);
  EXPECT_EQ(PickAt(*wall, 1000, 0), 0);
}

TEST_F(StructureDrawTest, FloorSurfaceShowsItsMeshAroundTheHoleOrItsOutlines) {
  CRomPnl floor(nullptr, CRomPlt::kFloor);
  std::vector<std::unique_ptr<CLoop3D>> loops;
  loops.push_back(std::make_unique<CLoop3D>());
  loops.back()->points = {{1000, -2500, 0}, {2500, -2500, 0}, {2500, -1000, 0}, {1000, -1000, 0}};
  loops.push_back(std::make_unique<CLoop3D>());
  // The hole's points run clockwise seen from above, against the outer loop's anticlockwise order.
  loops.back()->points = {{1500, -2000, 0}, {1500, -1500, 0}, {2000, -1500, 0}, {2000, -2000, 0}};
  loops.back()->CalcNormal();
  floor.SetLoops(std::move(loops));
  // Update has to follow SetLoops, since the panel's mesh comes from the loops.
  floor.Update(0);

  ApplyLights();
  rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
  rc->SetBlendMode(kPassOpaque);
  floor.Draw(rc.get());
  rc->SetBlendMode(kPassNone);
  Capture();
  EXPECT_TRUE(MatchesExpected(kStructureImages / "floor_surface.png", 6));
  // This point is 200 inside the outer edges and clear of the hole, which spans 1500 to 2000 in x
  // and -2000 to -1500 in y.
  EXPECT_TRUE(IsLit(AtWorld(1200, -1200)));
  EXPECT_TRUE(AtWorld(1750, -1750).IsBlack());
  EXPECT_TRUE(AtWorld(2700, -1200).IsBlack());

  Clear();
  rc->SetHighlight(kHighlightSelected);
  floor.Draw(rc.get());
  Capture();
  EXPECT_TRUE(MatchesExpected(kStructureImages / "floor_outline.png", 6));
  // The same point was lit in the first picture; highlighted, the panel leaves its surface open
  // and shows its edges.
  EXPECT_TRUE(AtWorld(1200, -1200).IsBlack());
  EXPECT_TRUE(AtWorld(1000, -1750).Is(CColor::Yellow) || AtWorld(1010, -1750).Is(CColor::Yellow));
  // The hole's edge at x = 1500 is outlined as well as the outer one at x = 1000.
  EXPECT_TRUE(AtWorld(1500, -1750).Is(CColor::Yellow) || AtWorld(1510, -1750).Is(CColor::Yellow));
}
