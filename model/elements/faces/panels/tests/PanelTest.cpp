/*
 * Exercises panels in a small document: outline, mesh, attachments, texture frame, facing panels,
 * picking, and the move of attachments between surfaces. The wall tests use the right side of one
 * wall from (0, 0) to (4000, 0), whose sides lie at y = -75 and y = 75. The floor tests create
 * CRomPnl objects on their own and give them their loops directly. After attaching a part or
 * setting a texture, a test that reads the mesh calls Update first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Texture.h"
#include "model/elements/faces/panels/PnlAtc.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/tests/WallDocFixture.h"
#include "testing/PickCamera.h"

namespace {

// Area covered by the mesh's faces, each fanned from its first corner.
double MeshArea(const CPolygon& mesh) {
  double area = 0.0;
  // Start of the current face in the flat index list. m_corners holds just the corner counts, so a
  // face begins where the indices of the one before it end.
  size_t at = 0;
  for (int f = 0; f < mesh.m_nFace; ++f) {
    const size_t n = static_cast<size_t>(mesh.m_corners[static_cast<size_t>(f)]);
    const CVector3D a(mesh.m_positions[static_cast<size_t>(mesh.m_indices[at])]);
    // A face of n corners gives n - 2 triangles, a quad the two (0, 1, 2) and (0, 2, 3). Written
    // as k + 1 < n, since n - 1 would wrap around for a face without corners.
    for (size_t k = 1; k + 1 < n; ++k) {
      const CVector3D b(mesh.m_positions[static_cast<size_t>(mesh.m_indices[at + k])]);
      const CVector3D c(mesh.m_positions[static_cast<size_t>(mesh.m_indices[at + k + 1])]);
      // Half the length of the cross product has no sign, so faces turned either way add up. A
      // concave face whose fan triangles overlap would be counted too large.
      area += (b - a).Cross(c - a).Length() / 2.0;
    }
    at += n;
  }
  return area;
}

}  // namespace

// Fixture with one wall and the first live panel of its right side. The tests borrow both pointers
// and do not delete them.
class PanelTest : public WallTest {
 protected:
  void SetUp() override {
    WallTest::SetUp();
    wall = AddWall(0, 0, 4000, 0);
    RebuildAll({wall});
    panel = LivePanels(wall->m_right)[0];
  }

  CWall* wall = nullptr;
  CWalPnl* panel = nullptr;
};

TEST_F(PanelTest, OutlineRunsAlongTheFloorAndBackAlongTheCeiling) {
  ASSERT_NE(panel->m_pOutline, nullptr);
  // Floor points come first, in the wall's direction, then the ceiling points against it. Seen
  // from outside this runs counter-clockwise, so the normal points out of the wall: x cross z
  // gives -y.
  const std::vector<CVector3D> expected{{0, -75, 0}, {4000, -75, 0}, {4000, -75, 2500}, {0, -75, 2500}};
  EXPECT_EQ(panel->m_pOutline->points, expected);
  EXPECT_EQ(panel->m_floorCount, 2);
  EXPECT_EQ(panel->GetCeilingCount(), 2);
  EXPECT_NEAR(panel->m_pOutline->normal.y, -1.0, 1e-12);

  // A raised ceiling moves the ceiling points and the panel is rebuilt.
  doc->m_ceilingSlp->m_height = 2700.0;
  doc->RebuildSections();
  // Index 2 is the first ceiling point, right behind the two floor points. The old pointer is
  // still in use, so the rebuild has to change this panel and not replace it.
  EXPECT_EQ(panel->m_pOutline->points[2].z, 2700.0);
  EXPECT_TRUE(panel->IsDirty());
}

TEST_F(PanelTest, AnOpeningIsCutOutOfTheMeshUntilItIsDetached) {
  // Rooms update the panels of their loops; here the test does.
  panel->Update(0);
  ASSERT_NE(panel->GetMesh(), nullptr);
  EXPECT_NEAR(MeshArea(*panel->GetMesh()), 4000.0 * 2500.0, 1e-3);

  CParts* door = AddOpening(*doc, 800, 2000);
  CAttach* attach = panel->AttachAt(door, {2000, -75, 0}, 0);
  ASSERT_NE(attach, nullptr);
  ASSERT_TRUE(attach->CElement::IsAlive());
  panel->Update(1);
  // 10,000,000 less the opening's 1,600,000 leaves 8,400,000 square millimetres.
  EXPECT_NEAR(MeshArea(*panel->GetMesh()), 4000.0 * 2500.0 - 800.0 * 2000.0, 1e-3);

  // Detach leaves the mesh whole again without an Update call from the test. The second Detach
  // finds no attachment of the door and returns 0.
  EXPECT_EQ(panel->Detach(door), 1);
  EXPECT_EQ(panel->GetSize(), 0);
  EXPECT_NEAR(MeshArea(*panel->GetMesh()), 4000.0 * 2500.0, 1e-3);
  EXPECT_EQ(panel->Detach(door), 0);
}

TEST_F(PanelTest, AttachingStopsAtThePanelsEndsAndKeepsTheDistanceToTheNearerEnd) {
  CParts* part = AddOpening(*doc, 100, 100);
  // Here along is measured from the panel's middle at x = 2000, and toEnd is the nearer end minus
  // that position. For x = 3500 they are 1500 and 2000 - 1500 = 500; for x = 1000 they are -1000
  // and -2000 + 1000 = -1000, so the sign tells which end is nearer.
  struct Case {
    CVector3D point;
    bool accepted;
    double along;
    double toEnd;
  };
  // The end itself still counts as on the panel, 0.01 beyond it does not. The point (2000, 0, 500)
  // lies on the wall's line, 75 away from the panel's face, and is refused as well.
  const Case cases[] = {
      {{1000, -75, 500}, true, -1000, -1000}, {{3500, -75, 500}, true, 1500, 500}, {{4000, -75, 500}, true, 2000, 0},
      {{4000.01, -75, 500}, false, 0, 0},     {{2000, 0, 500}, false, 0, 0},
  };
  for (const Case& c : cases) {
    CAttach* attach = panel->AttachAt(part, c.point, 0);
    EXPECT_EQ(attach != nullptr, c.accepted) << c.point.x;
    if (attach == nullptr) continue;
    auto* placed = dynamic_cast<CPnlAtc*>(attach);
    ASSERT_NE(placed, nullptr);
    EXPECT_NEAR(placed->m_offset.x, c.along, 1e-9);
    EXPECT_NEAR(placed->m_endPos.x, c.toEnd, 1e-9);
    // The second coordinate is the height, the z = 500 that the points of the table share.
    EXPECT_EQ(placed->m_endPos.y, 500.0);
    delete attach;
  }
}

// A floor part stretched to the room's height needs a floor and a ceiling
// above it; any other part, a plain floor part too, goes on a wall side.
TEST_F(PanelTest, ASidePanelRefusesOnlyAFloorPartStretchedToTheRoomHeight) {
  CParts* part = AddOpening(*doc, 100, 100);
  struct Case {
    int carrier;
    int flags;
    bool accepted;
  };
  // The last three rows share the floor carrier, so the refusal in the last one comes from
  // kPlaceRoomHeight alone.
  const Case cases[] = {{CParts::kCarrierWall, 0, true},
                        {CParts::kCarrierFloor, 0, true},
                        {CParts::kCarrierFloor, CParts::kPlaceHanging, true},
                        {CParts::kCarrierFloor, CParts::kPlaceRoomHeight, false}};
  for (const Case& c : cases) {
    part->m_carrierKind = static_cast<uint8_t>(c.carrier);
    part->m_placeFlags = static_cast<uint8_t>(c.flags);
    CAttach* attach = panel->AttachAt(part, {2000, -75, 0}, 0);
    EXPECT_EQ(attach != nullptr, c.accepted) << c.carrier << " " << c.flags;
    delete attach;
  }
}

TEST_F(PanelTest, TextureFrameStartsAtTheLowerCornerOfTheOutline) {
  // Tiles of 1000 x 500 mm over the 4000 x 2500 panel.
  CTexture texture;
  texture.m_sizeOn = 1;
  texture.m_width = 1000.0;
  texture.m_height = 500.0;
  panel->m_pTexture = &texture;
  panel->Update(1);
  const CPolygon* mesh = panel->GetMesh();
  ASSERT_NE(mesh, nullptr);
  ASSERT_TRUE(mesh->HasTexCoords());
  float low[2] = {1e9f, 1e9f};
  float high[2] = {-1e9f, -1e9f};
  for (const CTexCoord& t : mesh->m_texCoords) {
    low[0] = std::min(low[0], t.u);
    low[1] = std::min(low[1], t.v);
    high[0] = std::max(high[0], t.u);
    high[1] = std::max(high[1], t.v);
  }
  // Coordinates count tiles from the lower corner: 4000 / 1000 = 4 across and 2500 / 500 = 5 up. A
  // frame starting elsewhere would shift the low and high values together.
  EXPECT_NEAR(low[0], 0.0f, 1e-5);
  EXPECT_NEAR(low[1], 0.0f, 1e-5);
  EXPECT_NEAR(high[0], 4.0f, 1e-5);
  EXPECT_NEAR(high[1], 5.0f, 1e-5);
  // The texture is a local that ends with this test body while the panel lives on in the document,
  // so the pointer has to be cleared first.
  panel->m_pTexture = nullptr;
}

TEST_F(PanelTest, FacingPanelIsOnTheOtherSideOfTheWall) {
  // The cross wall meets the left side at x = 2000 and splits it in two, while the right side
  // stays one panel.
  CWall* cross = AddWall(2000, 0, 2000, 3000);
  RebuildAll({cross});
  const auto left = LivePanels(wall->m_left);
  ASSERT_EQ(left.size(), 2u);
  // The left side is listed against the wall's direction, so its first panel is the one beyond x =
  // 2000.
  EXPECT_EQ(panel->GetFacingPanel({1000, -75, 0}), left[1]);
  EXPECT_EQ(panel->GetFacingPanel({3000, -75, 0}), left[0]);
  EXPECT_EQ(left[0]->GetFacingPanel({3000, 75, 0}), panel);
  // The point lies on the left side, yet the right panel itself has to come back: the search keeps
  // to the panel's own side and goes by the position along the wall.
  EXPECT_EQ(panel->FindPanelAt({1000, 75, 0}), panel);
}

TEST_F(PanelTest, FloorSurfaceIsNotPickedInsideItsHole) {
  CRomPnl floor(nullptr, CRomPlt::kFloor);
  EXPECT_EQ(floor.m_type, kTypeFlrPnl);
  std::vector<std::unique_ptr<CLoop3D>> loops;
  loops.push_back(std::make_unique<CLoop3D>());
  loops.back()->points = {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
  loops.push_back(std::make_unique<CLoop3D>());
  // The hole runs the other way round than the outline, clockwise from above, so its normal points
  // down where the outline's points up.
  loops.back()->points = {{-20, -20, 0}, {-20, 20, 0}, {20, 20, 0}, {20, -20, 0}};
  loops.back()->CalcNormal();
  floor.SetLoops(std::move(loops));

  CCamera camera;
  pick_test::SetUpTopCamera(camera, 400);
  const auto pick = [&](double x, double y) {
    CPC pc;
    pc.camera = &camera;
    pc.faceFlags = CPC::kFrontFaces;
    const CVector2D at = pick_test::Window(camera, {x, y, 0});
    // The window position is cut to whole pixels, so the probes keep at least 20 units away from
    // the edges of the hole and the floor.
    pc.SetPoint(static_cast<int>(at.x), static_cast<int>(at.y));
    return floor.HitTest(&pc, nullptr) != nullptr;
  };
  EXPECT_TRUE(pick(60, 60));
  EXPECT_FALSE(pick(0, 0));
  EXPECT_FALSE(pick(150, 0));
}

TEST_F(PanelTest, FrameBoxAndEdgesInThePanelsPlane) {
  auto outline = std::make_unique<CLoop3D>();
  // Three floor points, rising to 100 in the middle, then three ceiling points, sinking to 2400
  // there. The 3 passed to ReplaceOutline marks where the floor points end and has to match this
  // list.
  outline->points = {{0, -75, 0},       {2000, -75, 100},  {4000, -75, 0},
                     {4000, -75, 2500}, {2000, -75, 2400}, {0, -75, 2500}};
  panel->ReplaceOutline(std::move(outline), 3);
  CMatrix3D toOwn;
  // The outline's matrix leads from its own plane to the world. The inverse brings world points
  // into that plane, where y is the height.
  panel->m_pOutline->CreateMatrix()->Inverse(toOwn);
  CBox2D box;
  ASSERT_TRUE(panel->GetFrameBox(toOwn, false, box));
  EXPECT_NEAR(box.min.y, 0.0, 1e-9);
  EXPECT_NEAR(box.max.y, 2500.0, 1e-9);
  EXPECT_NEAR(box.max.x - box.min.x, 4000.0, 1e-9);
  // With true the box shrinks to what is free over the whole width, from the highest floor point
  // at 100 to the lowest ceiling point at 2400.
  ASSERT_TRUE(panel->GetFrameBox(toOwn, true, box));
  EXPECT_NEAR(box.min.y, 100.0, 1e-9);
  EXPECT_NEAR(box.max.y, 2400.0, 1e-9);

  // The edge from the second point to the third, in the plane that spans
  // the panel from its middle along the wall and from the floor up.
  CLine2D edge;
  ASSERT_TRUE(panel->GetEdgeInPlane(&panel->m_pOutline->points[2], edge));
  ExpectSegment(edge, 2000, 0, 2000, 2500);
  // No point of the new outline: its middle floor point is at height 100, not 0.
  const CVector3D elsewhere(2000, -75, 0);
  EXPECT_FALSE(panel->GetEdgeInPlane(&elsewhere, edge));
}

TEST_F(PanelTest, AttachAngleTurnsThePartAwayFromTheNearestEdge) {
  CRomPnl floor(nullptr, CRomPlt::kFloor);
  std::vector<std::unique_ptr<CLoop3D>> loops;
  loops.push_back(std::make_unique<CLoop3D>());
  loops.back()->points = {{-1000, -1000, 0}, {1000, -1000, 0}, {1000, 1000, 0}, {-1000, 1000, 0}};
  floor.SetLoops(std::move(loops));
  struct Case {
    CVector2D facing;
    CVector3D point;
    int result;
    double angle;
  };
  const double quarter = std::acos(0.0);
  // The facing vector is 300 long, which is also its reach. At (0, 900) the edge y = 1000 is 100
  // away, and facing away from it means -y, a quarter clockwise from (300, 0). At (850, 0) the
  // edge x = 1000 is 150 away, and (0, 300) turns a quarter the other way to -x. From the centre
  // the edges are 1000 away, out of reach.
  const Case cases[] = {
      {{0, -300}, {0, 900, 0}, 1, 0.0},      // already facing away from the edge at y = 1000
      {{300, 0}, {0, 900, 0}, 1, -quarter},  // turned a quarter clockwise
      {{0, 300}, {850, 0, 0}, 1, quarter},   // the edge at x = 1000 is nearer
      {{0, 300}, {0, 0, 0}, 0, 0.0},         // no edge within the facing vector's reach
  };
  for (const Case& c : cases) {
    // Starts at a value that no case expects, so the last case shows that the angle is written
    // even when the result is 0.
    double angle = 1.0;
    EXPECT_EQ(floor.CalcAttachAngle(c.facing, c.point, angle), c.result);
    EXPECT_NEAR(angle, c.angle, 1e-9) << c.point.x << " " << c.point.y;
  }
}

TEST_F(PanelTest, FloorAttachmentsMoveToTheNewSurfaceThatHoldsThem) {
  const auto square = [](double half) {
    std::vector<std::unique_ptr<CLoop3D>> loops;
    loops.push_back(std::make_unique<CLoop3D>());
    loops.back()->points = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
    return loops;
  };
  CRomPnl old(nullptr, CRomPlt::kFloor);
  old.SetLoops(square(1000));
  CRomPnl small(nullptr, CRomPlt::kFloor);
  small.SetLoops(square(100));
  CRomPnl ceiling(nullptr, CRomPlt::kCeiling);
  ceiling.SetLoops(square(1000));
  CRomPnl wide(nullptr, CRomPlt::kFloor);
  wide.SetLoops(square(2000));

  CParts* table = AddOpening(*doc, 200, 200);
  table->m_carrierKind = CParts::kCarrierFloor;
  table->m_fixing = CParts::kFixOnSurface;
  CAttach* placed = old.AttachAt(table, {500, 500, 0}, 0);
  ASSERT_TRUE(placed != nullptr && placed->CElement::IsAlive());

  // The two unsuitable surfaces come first, so the table has to be refused twice before it reaches
  // the wide floor. The small square ends at 100 and does not hold (500, 500); the ceiling covers
  // that point but is no place for a floor part.
  EXPECT_EQ(old.BuildPlateCuts({&small, &ceiling, &wide}), 1);
  EXPECT_EQ(small.GetSize(), 0);  // refused there: the cut is deleted again
  EXPECT_EQ(ceiling.GetSize(), 0);
  ASSERT_EQ(wide.GetSize(), 1);
  EXPECT_EQ(wide.GetAttaches()[0]->m_pElm, table);
  EXPECT_TRUE(wide.GetAttaches()[0]->CElement::IsAlive());
}
