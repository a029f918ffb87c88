#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/scene/element/OrvState.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "testing/EngineStart.h"
#include "testing/TopView.h"

namespace {

// 50 mm a pixel: the room of 3600 x 2700 from the origin lies in the view's
// upper right quarter.
constexpr int kRoomViewSize = 256;
const std::filesystem::path kRoomImages = ExpectedImages(ORV_TEST_DATA);
constexpr double kRoomPixel = 50.0;

class RoomDrawTest : public TopViewTest {
 protected:
  RoomDrawTest() : TopViewTest(kRoomViewSize) {}

  void SetUp() override {
    TopViewTest::SetUp();
    View(kRoomPixel);
    engine_start::StartModel(&settings);
    doc = engine_start::NewModelDoc(0);
    ASSERT_NE(doc, nullptr);
    // The ceiling below the top camera's eye at 1000.
    doc->m_ceilingSlp->SetHeight(800.0);
    std::vector<CElement*> walls = {
        new CWall(CLine2D({-75, -75}, {3675, -75})), new CWall(CLine2D({3675, -75}, {3675, 2775})),
        new CWall(CLine2D({3675, 2775}, {-75, 2775})), new CWall(CLine2D({-75, 2775}, {-75, -75}))};
    std::vector<CTreeElm*> removed;
    std::vector<CTreeElm*> added;
    doc->RebuildStructure(walls, removed, added);
    doc->FinishRebuild(1);
    for (CRoom* live : doc->m_rooms) {
      if (live->IsAlive() && !live->IsOuter()) room = live;
    }
    ASSERT_NE(room, nullptr);
  }
  void TearDown() override { COrvModelApp::Exit(); }

  // A pick at the world point with the document's pick filter.
  int PickAt(double x, double y, int32_t filter, CPC& pc) {
    doc->m_state.m_pickFilter = filter;
    pc = CPC();
    pc.camera = &rc->camera;
    pc.faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
    const CVector2D window = pick_test::Window(rc->camera, CVector3D(x, y, 0.0));
    pc.SetPoint(static_cast<int>(window.x), static_cast<int>(window.y));
    return room->HitTest(&pc);
  }

  COrvState settings;
  CModelDoc* doc = nullptr;
  CRoom* room = nullptr;
};

TEST_F(RoomDrawTest, PicksTheSurfacesTheFilterAsksFor) {
  CPC pc;
  ASSERT_EQ(PickAt(1800, 1350, 0x8, pc), 1);
  EXPECT_EQ(pc.hitType, kTypeFlrPnl);
  ASSERT_EQ(PickAt(1800, 1350, 0x10, pc), 1);
  EXPECT_EQ(pc.hitType, kTypeCelPnl);
  // Both: the ceiling lies nearer the eye.
  ASSERT_EQ(PickAt(1800, 1350, 0x1000, pc), 1);
  EXPECT_EQ(pc.hitType, kTypeCelPnl);
  EXPECT_EQ(PickAt(1800, 1350, 0x1, pc), 0);
  EXPECT_EQ(PickAt(5000, 1350, 0x1000, pc), 0);
  room->SetAlive(false);
  EXPECT_EQ(PickAt(1800, 1350, 0x8, pc), 0);
}

TEST_F(RoomDrawTest, PicksAPlacementOnItsSurfacesOnlyWhileTheRoomLives) {
  CParts* part = AddOpening(*doc, 400, 400);
  part->m_carrierKind = CParts::kCarrierFloor;
  part->m_fixing = CParts::kFixOnSurface;
  ASSERT_FALSE(room->m_floor.m_surfaces.empty());
  auto* floor = static_cast<CRomPnl*>(room->m_floor.m_surfaces[0]);
  CAttach* placed = floor->AttachAt(part, {1800, 1350, 0}, 0);
  ASSERT_TRUE(placed != nullptr && placed->CElement::IsAlive());
  CPC pc;
  PickAt(1800, 1350, 0x8, pc);
  EXPECT_EQ(room->HitTestAttachments(&pc), placed);
  // A dead room leaves its faces and surfaces alone: they may be gone.
  room->SetAlive(false);
  PickAt(1800, 1350, 0x8, pc);
  EXPECT_EQ(room->HitTestAttachments(&pc), nullptr);
}

TEST_F(RoomDrawTest, APlateInHighlightShowsTheRoomsOutlineAndItsSectionsLines) {
  doc->m_basPln.SetExtents(-10000.0, 10000.0, -10000.0, 10000.0);
  auto section = std::make_unique<CZigSlp>(&doc->m_basPln, 0.0, CModelDoc::kSlpFloor);
  section->AddLine(1000.0, 0.0);
  room->m_floor.m_pSlp = std::move(section);
  room->m_ceiling.Draw(rc.get());  // nothing without a highlight
  rc->SetHighlight(kHighlightSelected);
  room->m_floor.Draw(rc.get());
  rc->SetHighlight(0);
  Capture();
  EXPECT_TRUE(MatchesExpected(kRoomImages / "plate_highlight.png", 2));
  // The inner faces' line along the bottom wall in the highlight and the
  // edit line plainly, white, not the room's middle.
  EXPECT_FALSE(AtWorld(1800, 0).IsBlack());
  EXPECT_FALSE(AtWorld(3600 - 10, 1350).IsBlack());
  EXPECT_TRUE(AtWorld(1000, 1350).IsWhite());
  EXPECT_TRUE(AtWorld(1800, 1350).IsBlack());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);
}

}  // namespace
