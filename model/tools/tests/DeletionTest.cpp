#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/faces/panels/WalPnl.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/tools/tests/ToolFixture.h"

namespace {

constexpr int32_t kFilterAttachments = 0x100;
constexpr int32_t kFilterBeams = 0x800;

// Beams and placed parts in a room of 4000 x 3000, picked from above and
// deleted through the export.
class DeletionTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    DrawRoom(0, 0, 4000, 3000);
    ASSERT_EQ(InnerRooms().size(), 1u);
  }

  int Select(int32_t filter, double x, double y) {
    doc->m_state.m_pickFilter = filter;
    pc.faceFlags = CPC::kFrontFaces;
    PointAt(x, y);
    return COrvModelApp::Select(doc, &pc);
  }

  // The room's panel along the bottom wall's inner face.
  CContainer* BottomWallPanel() const {
    std::vector<CContainer*> panels;
    InnerRooms()[0]->GetPanelAry(panels);
    for (CContainer* panel : panels) {
      const CLoop3D* outline = panel->GetOutline();
      if (panel->m_type != kTypeWalPnl || outline == nullptr) continue;
      if (std::abs(outline->points[0].y - 75.0) < 1e-6 && std::abs(outline->points[1].y - 75.0) < 1e-6) return panel;
    }
    return nullptr;
  }

  // Deletes the selection and checks the texts of deleting, undoing and redoing.
  void DeleteUndoRedo(const CElement* element, const std::string& operation) {
    const int records = doc->GetUndoCount();
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
    EXPECT_EQ(Text(), "【" + operation + "】");
    EXPECT_EQ(doc->m_state.m_selType, 0);
    EXPECT_EQ(doc->GetUndoCount(), records + 1);
    EXPECT_FALSE(element->IsAlive());
    // Already dead: nothing more to delete.
    doc->m_state.m_selType = element->m_type;
    doc->m_state.m_selection = {const_cast<CElement*>(element)};
    EXPECT_EQ(COrvModelApp::DeleteElm(doc), 0);
    doc->m_state.ClearSelection();

    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(Text(), "【" + operation + "の取り消し】");
    EXPECT_TRUE(element->IsAlive());
    ASSERT_EQ(COrvModelApp::Redo(doc), 1);
    EXPECT_EQ(Text(), "【" + operation + "のやり直し】");
    EXPECT_FALSE(element->IsAlive());
  }
};

}  // namespace

TEST_F(DeletionTest, PlacedPartOnTheFloor) {
  CParts* table = AddOpening(*doc, 600, 400);
  table->m_carrierKind = CParts::kCarrierFloor;
  table->m_fixing = CParts::kFixOnSurface;
  auto* floor = dynamic_cast<CRomPnl*>(InnerRooms()[0]->m_floor.m_surfaces.front());
  ASSERT_NE(floor, nullptr);
  CAttach* placed = floor->AttachAt(table, {2000, 1500, 0}, 0);
  ASSERT_TRUE(placed != nullptr && placed->CElement::IsAlive());

  ASSERT_EQ(Select(kFilterAttachments, 2000, 1700), 1);
  ASSERT_EQ(doc->m_state.m_selType, kTypePnlAtc);
  ASSERT_EQ(doc->m_state.m_selection.front(), placed);
  DeleteUndoRedo(placed, "設置部品の削除");
  // A dead placement is no longer picked.
  EXPECT_EQ(Select(kFilterAttachments, 2000, 1700), 0);
}

// The parts editor writes an edited part back only into a placement that is
// still part of the model: held by a live surface of a live room.
TEST_F(DeletionTest, APlacementBelongsToTheModelWhileALiveRoomHoldsIt) {
  CRoom* room = InnerRooms()[0];
  auto* floor = dynamic_cast<CRomPnl*>(room->m_floor.m_surfaces.front());
  ASSERT_NE(floor, nullptr);
  CParts* table = AddOpening(*doc, 600, 400);
  table->m_carrierKind = CParts::kCarrierFloor;
  table->m_fixing = CParts::kFixOnSurface;
  CAttach* onFloor = floor->AttachAt(table, {2000, 1500, 0}, 0);
  CContainer* wallPanel = BottomWallPanel();
  ASSERT_NE(wallPanel, nullptr);
  CAttach* onWall = wallPanel->AttachAt(AddOpening(*doc, 800, 1200), {2000, 75, 1000}, 0);
  ASSERT_TRUE(onFloor != nullptr && onWall != nullptr);
  EXPECT_EQ(COrvModelApp::CheckAttach(doc, onFloor), 1);
  EXPECT_EQ(COrvModelApp::CheckAttach(doc, onWall), 1);

  // The floor hangs under its room in the tree.
  const auto item = reinterpret_cast<HTREEITEM>(0x20);
  room->GetTreeInfo()->SetItem(item);
  EXPECT_EQ(COrvModelApp::GetParentItem(floor), item);
  room->GetTreeInfo()->SetItem(nullptr);

  onFloor->SetAlive(false);
  EXPECT_EQ(COrvModelApp::CheckAttach(doc, onFloor), 0);
  room->SetAlive(false);
  EXPECT_EQ(COrvModelApp::CheckAttach(doc, onWall), 0);
  room->SetAlive(true);
}

TEST_F(DeletionTest, BeamUnderTheCeiling) {
  CContainer* carrier = BottomWallPanel();
  ASSERT_NE(carrier, nullptr);
  CVector3D point(2000, 75, 2350);
  auto beam = std::make_unique<CBeam>(carrier, point, 1);
  CAttach* attach = carrier->AttachAt(beam.get(), point, 0);
  ASSERT_TRUE(attach != nullptr && attach->CElement::IsAlive());
  CBeam* placed = beam.release();

  // Looking at the wall from inside the room, the beam's footprint under the
  // ceiling is at the middle of the view.
  pick_test::Aim(camera, {2000.0, 1500.0, 2350.0}, {2000.0, 0.0, 2350.0}, {0.0, 0.0, 1.0}, kViewSize);
  const auto pickMiddle = [this] {
    doc->m_state.m_pickFilter = kFilterBeams;
    pc.faceFlags = CPC::kFrontFaces;
    pc.point.Set(kViewSize / 2, kViewSize / 2);
    return COrvModelApp::Select(doc, &pc);
  };
  ASSERT_EQ(pickMiddle(), 1);
  ASSERT_EQ(doc->m_state.m_selType, kTypeBem);
  ASSERT_EQ(doc->m_state.m_selection.front(), placed);
  DeleteUndoRedo(placed, "梁の削除");
  EXPECT_EQ(pickMiddle(), 0);
}

TEST_F(DeletionTest, NothingOrARoomSelectedDeletesNothing) {
  const int records = doc->GetUndoCount();
  doc->m_state.ClearSelection();
  EXPECT_EQ(COrvModelApp::DeleteElm(doc), 0);
  CRoom* room = InnerRooms()[0];
  doc->m_state.m_selType = room->m_type;
  doc->m_state.m_selection = {room};
  const std::string before = Text();
  EXPECT_EQ(COrvModelApp::DeleteElm(doc), 0);
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(doc->GetUndoCount(), records);
  EXPECT_TRUE(room->IsAlive());
  int closed = 0;
  EXPECT_EQ(COrvModelApp::DeleteElm(&closed), 0);
}
