/*
 * Checks how parts are set on floor, wall and ceiling panels: where the footprint lands, which
 * links arise, what they cut and which depth results. A case builds panels and a part, lets Placed
 * position an attachment, and passes it to SetupAttach. Once the carrier lists the attachment it
 * owns it, so the tests then release their unique_ptr and go on with the bare pointer. Panels
 * opposite each other are joined through `facing`, which is how a part gets its second link.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/geometry/tests/TestNumbers.h"
#include "core/scene/attach/AtcLink.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/tests/PartsFixtures.h"

namespace parts_test {
namespace {

constexpr double kFootprintHalf = 10.0;

void ExpectPoints(const CLoop3D& loop, const std::vector<CVector3D>& points, const std::string& what) {
  // A size mismatch ends this helper before the loop can index past the shorter list; the calling
  // test itself carries on.
  ASSERT_EQ(loop.points.size(), points.size()) << what;
  for (size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(loop.points[i].IsEqual(points[i], kEps)) << what << " " << i;
}

// An attachment of the part on the carrier, placed on its surface at the
// point, not yet set up.
std::unique_ptr<CAttach> Placed(CParts& part, CContainer& carrier, const CVector3D& point) {
  auto attach = std::make_unique<CAttach>();
  // The element has to be known before Place, which depends on the part's footprint and returns 0
  // for a part without one.
  attach->SetElement(&part, &carrier);
  attach->Place(carrier.GetLoop()->normal, point);
  return attach;
}

// The square of side 2·half in the plane of the part's carrying face at
// height z, as a hole outline.
std::unique_ptr<CPolygon> HoleSquare(double half, float z = 0.0f) {
  const auto h = static_cast<float>(half);
  return pgn_test::MakePolygon(pgn_test::Square(-h, -h, 2 * h, z));
}

TEST(PartsAttachTest, FloorPartIsPlacedOnItsCarrierByItsFootprint) {
  auto floor = Floor(100);
  CParts part;
  SetFloorFootprint(part, kFootprintHalf);
  CVector3D origin, axis;
  ASSERT_EQ(part.GetAttachFrame(origin, axis), 1);
  EXPECT_EQ(origin, CVector3D());
  EXPECT_EQ(axis, CVector3D(0, 0, 1));

  auto attach = Placed(part, *floor, {30, 40, 0});
  EXPECT_EQ(attach->m_kind, 1);
  ASSERT_EQ(part.SetupAttach(attach.get(), 1), 1);
  CAttach* placed = attach.release();  // the floor's list holds it now

  ASSERT_EQ(placed->GetLinks().size(), 1u);
  const CAtcLink& link = *placed->GetLinks()[0];
  EXPECT_EQ(link.GetTarget(), floor.get());
  EXPECT_EQ(link.m_cut, 0) << "set on the surface, it cuts nothing";
  EXPECT_EQ(link.m_required, 1);
  EXPECT_EQ(link.GetMesh(), nullptr);
  // The footprint reaches 10 either side of the origin, so at (30, 40) it spans x from 20 to 40
  // and y from 30 to 50.
  ExpectPoints(link.m_outline, {{20, 30, 0}, {40, 30, 0}, {40, 50, 0}, {20, 50, 0}}, "outline");
  EXPECT_TRUE(floor->Lists(placed));
  CLoop3D outline;
  EXPECT_EQ(placed->GetOutline(outline), 1);
  ExpectPoints(outline, link.m_outline.points, "attachment outline");

  // Passing 0 reworks the attachment already listed; the link count must stay 1, showing that the
  // old link is replaced and not added to.
  EXPECT_EQ(part.SetupAttach(placed, 0), 1) << "set up again in place";
  EXPECT_EQ(placed->GetLinks().size(), 1u);
  EXPECT_TRUE(floor->Lists(placed));
}

TEST(PartsAttachTest, EmbeddedPartCutsItsHoleWhereItHasOne) {
  struct Case {
    const char* name;
    int slots;      // hole outline slots
    bool firstSet;  // slot 0 holds an outline
  };
  for (const Case& c : {Case{"hole outline", 1, true}, Case{"empty slot", 2, false}, Case{"no slots", 0, false}}) {
    auto floor = Floor(100);
    CParts part;
    part.m_fixing = CParts::kFixEmbedded;
    SetFloorFootprint(part, kFootprintHalf);
    for (int i = 0; i < c.slots; ++i)
      part.m_holeOutlines.Add(i == 0 && c.firstSet ? HoleSquare(kFootprintHalf) : nullptr);

    auto attach = Placed(part, *floor, {0, 0, 0});
    ASSERT_EQ(part.SetupAttach(attach.get(), 1), 1) << c.name;
    CAttach* placed = attach.release();
    const CAtcLink& link = *placed->GetLinks()[0];
    // Being embedded is what makes the link cut. The outline in slot 0 decides only whether the
    // link also gets a mesh, so the cut is expected in all three cases.
    EXPECT_EQ(link.m_cut, 1) << c.name;
    if (c.firstSet) {
      ASSERT_NE(link.GetMesh(), nullptr) << c.name;
      EXPECT_NE(link.GetMesh(), part.GetHoleOutlineAt(0)) << "the link keeps a copy";
      EXPECT_EQ(link.GetMesh()->m_nFace, 1);
    } else {
      EXPECT_EQ(link.GetMesh(), nullptr) << c.name;
    }
  }
}

TEST(PartsAttachTest, PartWithoutFootprintIsRefusedAndLeftAlone) {
  struct Case {
    const char* name;
    std::vector<std::vector<CVector3D>> loops;  // empty inner list: a null slot
  };
  const std::vector<CVector3D> square = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  // Each entry fails on slot 0 alone. The second has a usable square in slot 1, which must not
  // stand in for the missing one, and the last has three points that span no plane.
  const Case cases[] = {
      {"no attach loops", {}},
      {"empty slot 0", {{}, square}},
      {"two points", {{{0, 0, 0}, {1, 0, 0}}}},
      {"points on a line", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}},
  };
  for (const Case& c : cases) {
    auto floor = Floor(100);
    CParts part;
    part.m_fixing = CParts::kFixEmbedded;
    // A valid hole outline is supplied so that the refusal can come only from the footprint.
    part.m_holeOutlines.Add(HoleSquare(kFootprintHalf));
    for (const auto& points : c.loops) {
      auto loop = points.empty() ? nullptr : std::make_unique<CLoop3D>();
      if (loop != nullptr) loop->points = points;
      part.m_attachLoops.push_back(std::move(loop));
    }

    CVector3D origin, axis;
    EXPECT_EQ(part.GetAttachFrame(origin, axis), 0) << c.name;
    CLoop3D outline;
    EXPECT_EQ(part.GetAttachOutline(outline, CMatrix3D(), nullptr), 0) << c.name;

    CAttach attach;
    attach.SetElement(&part, floor.get());
    const CMatrix3D before = attach.m_placement;
    EXPECT_EQ(attach.Place(CVector3D(0, 0, 1), CVector3D(5, 5, 0)), 0) << c.name;
    EXPECT_EQ(attach.m_placement.m, before.m) << c.name;
    // A value other than 0 lets the check after the refused setup tell an untouched depth from one
    // that was reset.
    attach.m_depth = 5.0;
    EXPECT_EQ(part.SetupAttach(&attach, 1), 0) << c.name;
    EXPECT_TRUE(attach.GetLinks().empty()) << c.name;
    EXPECT_EQ(attach.m_depth, 5.0) << c.name;
    EXPECT_EQ(floor->GetSize(), 0) << c.name;
  }
}

// A wall 200 wide and 250 high in the plane y = 0, facing -y.
std::unique_ptr<Panel> Wall() {
  // The corner order gives the facing: the first edge runs along +x and the second along +z, and
  // their cross product points to -y.
  return std::make_unique<Panel>(
      std::initializer_list<CVector3D>{{-100, 0, 0}, {100, 0, 0}, {100, 0, 250}, {-100, 0, 250}}, kTypeWalPnl);
}

// A wall part 40 wide and 60 high whose back meets the wall: its footprint
// in the plane y = 0 about the reference point (0, 0, 30).
void SetWallFootprint(CParts& part) {
  part.m_carrierKind = CParts::kCarrierWall;
  part.m_wallSide = CParts::kWallSideBack;
  part.m_reference = CVector3D(0, 0, 30);
  auto loop = std::make_unique<CLoop3D>();
  loop->points = {{-20, 0, 0}, {20, 0, 0}, {20, 0, 60}, {-20, 0, 60}};
  loop->CalcNormal();
  part.m_attachLoops.clear();
  part.m_attachLoops.push_back(std::move(loop));
}

TEST(PartsAttachTest, WallFittingNeedsFourFootprintCorners) {
  auto wall = Wall();
  CParts part;
  SetWallFootprint(part);
  // Three corners still give a plane, so the part can be placed and linked, but they do not
  // describe the rectangle that fitting between both contacts needs.
  part.m_attachLoops[0]->points.pop_back();
  part.m_contact = CParts::kContactBoth;
  auto attach = Placed(part, *wall, {0, 0, 100});

  EXPECT_EQ(part.SetupAttach(attach.get(), 1), 0);
  // Released although the setup returned 0: the wall already lists the attachment, as checked
  // below, so the unique_ptr must not delete it too.
  CAttach* placed = attach.release();
  EXPECT_EQ(placed->m_position, CVector3D(0, 0, 100)) << "not fitted";
  EXPECT_EQ(placed->GetLinks().size(), 1u);
  EXPECT_TRUE(wall->Lists(placed));
}

// The other face of a wall 20 thick: the plane y = 20, facing +y.
std::unique_ptr<Panel> BackOfWall() {
  // Here the edges run along +z and then +x, which turns the normal to +y, away from the front
  // face.
  return std::make_unique<Panel>(
      std::initializer_list<CVector3D>{{-100, 20, 0}, {-100, 20, 250}, {100, 20, 250}, {100, 20, 0}}, kTypeWalPnl);
}

class PartThroughWallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wall->facing = back.get();
    SetWallFootprint(part);
    part.m_fixing = CParts::kFixThroughWall;
    part.m_attachLoops.push_back(std::make_unique<CLoop3D>(*part.m_attachLoops[0]));
    part.m_holeOutlines.Add(nullptr);
    // The square serves only to get a polygon with a face; its points are replaced on the next
    // line by the 40 by 60 outline in the plane y = 0.
    part.m_holeOutlines.Add(pgn_test::MakePolygon(pgn_test::Square(-20, 0, 40)));
    part.m_holeOutlines[1]->m_positions = {{-20, 0, 0}, {20, 0, 0}, {20, 0, 60}, {-20, 0, 60}};
    part.m_depthOffsets = {2.0, -3.0};
  }

  // Gives null when the setup fails, with the attachment deleted on the way out; otherwise the
  // pointer belongs to the wall's list and callers must not delete it.
  CAttach* Attach(int create = 1) {
    auto attach = Placed(part, *wall, {0, 0, 100});
    if (part.SetupAttach(attach.get(), create) == 0) return nullptr;
    return attach.release();
  }

  std::unique_ptr<Panel> wall = Wall();
  std::unique_ptr<Panel> back = BackOfWall();
  CParts part;
};

TEST_F(PartThroughWallTest, SetUpAgainTheLinkFollowsTheFacingPanel) {
  CAttach* attach = Attach();
  ASSERT_NE(attach, nullptr);
  auto moved = BackOfWall();
  wall->facing = moved.get();

  ASSERT_EQ(part.SetupAttach(attach, 0), 1);

  ASSERT_EQ(attach->GetLinks().size(), 2u);
  EXPECT_EQ(attach->GetLinks()[1]->GetTarget(), moved.get());
  EXPECT_TRUE(moved->Lists(attach));
  EXPECT_EQ(back->GetSize(), 0) << "the face left behind no longer lists it";
  // The old panel is destroyed while the attachment still exists, so a link left pointing at it
  // would dangle.
  back.reset();
}

TEST_F(PartThroughWallTest, EmptyFootprintSlotOfTheOtherFaceIsSkipped) {
  part.m_attachLoops[1].reset();
  CAttach* attach = Attach();
  ASSERT_NE(attach, nullptr);
  ASSERT_EQ(attach->GetLinks().size(), 2u);
  EXPECT_TRUE(attach->GetLinks()[1]->m_outline.points.empty()) << "no outline on the other face";
  EXPECT_NE(attach->GetLinks()[1]->GetMesh(), nullptr) << "its hole outline is there";
  // Offsets of 2 and -3 lengthen the wall's 20 by 2 and by 3, making 25. The depth does not need
  // the missing footprint.
  EXPECT_NEAR(attach->m_depth, 20.0 + 2.0 + 3.0, kEps);
}

class PartToCeilingTest : public ::testing::Test {
 protected:
  // A floor part 200 high reaching the ceiling at 240, cutting a hole there.
  void SetUp() override {
    floor->facing = ceiling.get();
    part.m_fixing = CParts::kFixHoleCut;
    part.m_placeFlags = CParts::kPlaceRoomHeight;
    part.m_contact = CParts::kContactCeiling;
    SetFloorFootprint(part, kFootprintHalf);
    // The top footprint is the bottom one lifted to z = 200, which leaves 40 to the ceiling at
    // 240.
    auto top = std::make_unique<CLoop3D>(*part.m_attachLoops[0]);
    for (CVector3D& p : top->points) p.z = 200;
    part.m_attachLoops.push_back(std::move(top));
    part.m_holeOutlines.Add(nullptr);
    part.m_holeOutlines.Add(HoleSquare(kFootprintHalf, 200.0f));
  }

  CAttach* Attach() {
    auto attach = Placed(part, *floor, {0, 0, 0});
    if (part.SetupAttach(attach.get(), 1) == 0) return nullptr;
    return attach.release();
  }

  std::unique_ptr<Panel> floor = Floor(100);
  std::unique_ptr<Panel> ceiling = Ceiling(100, 240);
  CParts part;
};

TEST_F(PartToCeilingTest, EmptyTopFootprintSlotLeavesNoSecondLink) {
  // The hole outline in slot 1 remains, yet no ceiling link is made. In the wall case above, the
  // second link survives the same gap without an outline.
  part.m_attachLoops[1].reset();
  CAttach* attach = Attach();
  ASSERT_NE(attach, nullptr);
  EXPECT_EQ(attach->GetLinks().size(), 1u);
  // Zero means no fitted length; FitStretchBox returns null for a depth under kTolerance.
  EXPECT_EQ(attach->m_depth, 0.0);
  EXPECT_EQ(ceiling->GetSize(), 0);
}

}  // namespace
}  // namespace parts_test
