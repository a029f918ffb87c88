/*
 * Draws and picks parts through a fixed top view. The drawing tests build red squares, place them
 * on a floor panel or nest them in a part, draw into an off-screen context and read single pixels
 * back. The picking tests aim a pointer at a world point and compare the object that HitTest
 * returns. Both views map one world unit to one pixel, so the expected positions follow from the
 * square sizes by plain arithmetic.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/TreeInfo.h"
#include "core/scene/mesh/StretchMap.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/tests/PartsFixtures.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "testing/PickCamera.h"
#include "testing/TopView.h"

namespace parts_test {
namespace {

// One world unit a pixel: world (x, y) is window (32 + x, 32 - y).
constexpr int kPartsViewSize = 64;
const std::filesystem::path kPartsImages = ExpectedImages(ORV_TEST_DATA);
// Half of the 0 to 255 range: a drawn square has to be clearly red, while the checks for nothing
// drawn ask for exactly 0.
constexpr int kLit = 128;
const CColor kRed(1.0f, 0.0f, 0.0f);

// A part with a red square of side 2·half around its origin, standing on
// its footprint.
std::unique_ptr<CParts> RedSquare(float half) {
  auto part = std::make_unique<CParts>();
  AddShape(*part, pgn_test::Square(-half, -half, 2 * half), AddMaterial(*part, "red", kRed));
  SetFloorFootprint(*part, half);
  part->UpdateBox();
  return part;
}

// The top view in an off-screen context, black, without lighting.
class PartsDrawTest : public TopViewTest {
 protected:
  PartsDrawTest() : TopViewTest(kPartsViewSize) {}

  void SetUp() override {
    TopViewTest::SetUp();
    rc->SetDrawMode(kDrawDepthTest | kDrawFilled);
    rc->displayState = kDisplayShown;
  }

  // The red level at world (x, y).
  int RedAt(int x, int y) {
    // The picture is captured at the first query and kept, so all drawing has to be finished
    // before a test calls this.
    if (pixels.empty()) Capture();
    return AtWorld(x, y).r;
  }

  // Places the part on the floor at the point, as the placing tools do.
  CAttach* Place(CParts& part, const CVector3D& point) {
    auto attach = std::make_unique<CAttach>();
    attach->SetElement(&part, floor.get());
    // SetupAttach runs only after Place succeeded. If either returns 0 the attachment is destroyed
    // here and the caller gets null; on success the unique_ptr lets go and nothing here deletes
    // it.
    if (attach->Place(CVector3D(0, 0, 1), point) == 0 || part.SetupAttach(attach.get(), 1) == 0) return nullptr;
    return attach.release();
  }

  std::unique_ptr<Panel> floor = Floor(kPartsViewSize);
};

TEST_F(PartsDrawTest, PlacedPartShowsItsShapeAndAHiddenOneNothing) {
  auto shown = RedSquare(6);
  auto hidden = RedSquare(6);
  hidden->GetTreeInfo()->SetDisplay(kDisplayHidden);
  CAttach* left = Place(*shown, {-16, 0, 0});
  CAttach* right = Place(*hidden, {16, 0, 0});
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);

  floor->ForEachAttach(rc.get());

  EXPECT_GT(RedAt(-16, 0), kLit);
  EXPECT_EQ(RedAt(16, 0), 0);
  EXPECT_TRUE(MatchesExpected(kPartsImages / "placed_parts.png", 1));
  // The squares are 12 wide, so they span x from -22 to -10 and from 10 to 22; the middle belongs
  // to neither.
  EXPECT_EQ(RedAt(0, 0), 0);
  EXPECT_EQ(shown->GetAttach(), nullptr) << "the part forgets the attachment it was drawn for";
}

TEST_F(PartsDrawTest, HiddenChildPartLeavesItsParentDrawn) {
  auto parent = RedSquare(6);
  CParts* child = AddChild(*parent, RedSquare(4));
  child->GetTreeInfo()->SetDisplay(kDisplayHidden);
  // The children cover x from -20 to -12 and from 12 to 20, clear of the parent's -6 to 6, so each
  // probe below answers for one part.
  AttachToPart(*parent, *child, Translation(-16, 0, 0));
  CParts* sibling = AddChild(*parent, RedSquare(4));
  AttachToPart(*parent, *sibling, Translation(16, 0, 0));

  parent->Draw(rc.get());

  EXPECT_GT(RedAt(0, 0), kLit) << "drawn after a hidden child all the same";
  EXPECT_EQ(RedAt(-16, 0), 0);
  EXPECT_GT(RedAt(16, 0), kLit);
}

TEST_F(PartsDrawTest, PartInsideAStretchedParentKeepsItsOwnSize) {
  auto part = RedSquare(6);
  CStretchMap map;
  map.SetBox(part->GetBox());
  map.SetOrigin(CVector3D());
  map.Build(0, nullptr);
  // The square is 12 long in x and the map asks for 48, so an edge at 6 would land near 24.
  ASSERT_EQ(map.SetLengths(CVector3D(48, -1, -1)), 1);
  CVector3D corner(6, 0, 0);
  map.Map(corner);
  ASSERT_GT(corner.x, 20.0) << "the map would widen the square";
  rc->stretchMap = &map;

  part->Draw(rc.get());

  // 4 lies inside the unstretched half width of 6, while 12 lies outside it but inside the
  // stretched one, so the second probe tells the two apart.
  EXPECT_GT(RedAt(4, 0), kLit);
  EXPECT_EQ(RedAt(12, 0), 0);
  EXPECT_EQ(rc->stretchMap, &map) << "the parent's map is back for what follows";
}

TEST_F(PartsDrawTest, TexturesAreMadeForShownPartsOnly) {
  auto parent = RedSquare(6);
  CTexture* own = AddTexture(*parent, "own");
  CParts* hidden = AddChild(*parent, RedSquare(2));
  hidden->GetTreeInfo()->SetDisplay(kDisplayHidden);
  CTexture* hiddens = AddTexture(*hidden, "hidden");
  CParts* inner = AddChild(*hidden, RedSquare(1));
  CTexture* inners = AddTexture(*inner, "inner");
  CParts* shown = AddChild(*parent, RedSquare(2));
  CTexture* showns = AddTexture(*shown, "shown");

  parent->CreateTextures(rc.get());
  // OpenGL keeps texture name 0 for the default texture, so 0 here means that no texture was made.
  EXPECT_NE(own->GetGLName(), 0u);
  EXPECT_NE(showns->GetGLName(), 0u);
  EXPECT_EQ(hiddens->GetGLName(), 0u);
  EXPECT_EQ(inners->GetGLName(), 0u) << "skipped with its hidden parent";

  parent->DeleteTextures(rc.get());
  EXPECT_EQ(own->GetGLName(), 0u);
  EXPECT_EQ(showns->GetGLName(), 0u);
}

// Parallel top view of 200 pixels, one world unit a pixel: world (x, y) is
// window (100 + x, 100 - y).
constexpr int kPickSize = 200;

class PartsPickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pick_test::SetUpTopCamera(camera, kPickSize);
    // The part's square -10 .. 10, a group's square 20 .. 25 lifted by 1,
    // and a child part's square of side 10 placed at (50, 0).
    part = RedSquare(10);
    group = AddGroup(*part, pgn_test::Square(20, 20, 5, 1), part->m_materials[0]);
    child = AddChild(*part, RedSquare(5));
    childAttach = AttachToPart(*part, *child, Translation(50, 0, 0));
    // RedSquare computed the box when the part held just its own square, so it is updated once the
    // group and the child are in place.
    part->UpdateBox();
  }

  CDspObj* Pick(double x, double y, uint8_t mode = 0, const CMatrix3D* placement = nullptr) {
    CPC pc;
    pc.camera = &camera;
    pc.faceFlags = CPC::kFrontFaces;
    // World (22, 22) becomes window (122, 78), as window y grows downward.
    pc.SetPoint(static_cast<int>(kPickSize / 2 + x), static_cast<int>(kPickSize / 2 - y));
    // The mode is added to the flags the context starts with and does not replace them.
    pc.pickMode |= mode;
    pc.ResetHit();
    return part->HitTest(&pc, placement);
  }

  CCamera camera;
  std::unique_ptr<CParts> part;
  CShapeGrp* group = nullptr;
  CParts* child = nullptr;
  CAttach* childAttach = nullptr;
};

TEST_F(PartsPickTest, PointerFindsTheShapeGroupOrAttachedPartUnderIt) {
  // The move puts the part's square at x 90 to 110 and the child's at 145 to 155. World x 150 is
  // window x 250, beyond the 200 pixels of the view, and is still expected to pick.
  const CMatrix3D moved = Translation(100, 0, 0);
  struct Case {
    const char* name;
    double x, y;
    uint8_t mode;
    const CMatrix3D* placement;
    CDspObj* result;
  };
  const Case cases[] = {
      {"own shape", 0, 0, 0, nullptr, part.get()},
      {"group", 22, 22, 0, nullptr, group},
      {"attached part", 50, 0, 0, nullptr, child},
      {"inside the box, on nothing", 35, 15, 0, nullptr, nullptr},
      {"outside the box", -60, 0, 0, nullptr, nullptr},
      {"own shapes only", 50, 0, CPC::kPickOwnShapes, nullptr, nullptr},
      {"own shapes only, own shape", 0, 0, CPC::kPickOwnShapes, nullptr, part.get()},
      {"placed part", 100, 0, 0, &moved, part.get()},
      {"placed part's child", 150, 0, 0, &moved, child},
      {"placed part, unplaced point", 0, 0, 0, &moved, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(Pick(c.x, c.y, c.mode, c.placement), c.result) << c.name;
}

TEST_F(PartsPickTest, DeadPartsAndHiddenOrMovedAttachmentsAreNotPicked) {
  // Each condition is undone before the next is set, so a miss has a single cause. The hit on the
  // child in between shows that it can be picked again.
  child->GetTreeInfo()->SetDisplay(kDisplayHidden);
  EXPECT_EQ(Pick(50, 0), nullptr);
  child->GetTreeInfo()->SetDisplay(kDisplayShown);
  childAttach->m_outline = 1;
  EXPECT_EQ(Pick(50, 0), nullptr);
  childAttach->m_outline = 0;
  EXPECT_EQ(Pick(50, 0), child);
  part->SetAlive(false);
  EXPECT_EQ(Pick(0, 0), nullptr);
}

}  // namespace
}  // namespace parts_test
