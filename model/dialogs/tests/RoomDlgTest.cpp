/*
 * Checks the dialogs for one room and for the room defaults, from the controls through to the
 * document and its undo list. The fixture builds a box of walls, rebuilds the document and looks
 * up the resulting room; Run then opens the room's dialog with one scripted step. OK on changed
 * settings makes a single undo record, while renaming makes none. The floor and ceiling can each
 * trade the document's common section for one of their own, and the parts placed in the room have
 * to move with them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "model/dialogs/settings/rooms/RoomDefDlg.h"
#include "model/dialogs/settings/rooms/RoomDlg.h"
#include "model/dialogs/tests/DialogFixture.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/tests/BoxRoom.h"

using namespace orv;
using mdl::CMoldingDlg;
using mdl::CRoomDefDlg;
using mdl::CRoomDlg;

namespace {

constexpr const char* kRoomDefDlg = "mdl::CRoomDefDlg";
constexpr const char* kRoomDlg = "mdl::CRoomDlg";

// A document with one room of 3600 x 2700 mm inside four walls 150 mm thick
// (their centre lines lie half a thickness outside the room).
class RoomDlgTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    AddBoxWalls(3750, 2850);
    RebuildAll(*doc);
    // The rebuild creates the room, so it can be looked up only afterwards.
    room = FindRoom(*doc, false);
    ASSERT_NE(room, nullptr);
  }

  int Run(const ModalScript::Step& step) {
    ModalScript script;
    script.Then(kRoomDlg, step);
    // The result is 1 when this OK recorded a change and 0 otherwise, also for a mere rename or
    // when Apply has already done the work.
    const int result = COrvModelApp::OpenPrp(doc, room, nullptr);
    EXPECT_TRUE(script.Problems().empty());
    return result;
  }

  CRoom* room = nullptr;
};

TEST_F(RoomDlgTest, DefaultsOpenOnTheirStepsAndStoreOnOk) {
  ModalScript script;
  script.Then(kRoomDefDlg, [&](DialogDriver& d) {
    // The default skirting height of 100 sits at step 18, and step 20 is 200.
    EXPECT_EQ(d.Position(CMoldingDlg::kSkirtingHeightSlider), 18);
    EXPECT_EQ(d.Position(CMoldingDlg::kSkirtingThicknessSlider), 3);
    EXPECT_EQ(d.Position(CMoldingDlg::kCorniceHeightSlider), 8);
    EXPECT_EQ(d.Position(CMoldingDlg::kCorniceThicknessSlider), 1);
    d.Drag(CMoldingDlg::kSkirtingHeightSlider, 20);
    EXPECT_EQ(d.Text(CMoldingDlg::kSkirtingHeight), "200");
    d.Click(CMoldingDlg::kCorniceOn);
    d.Click(IDAPPLY);
    // Apply in the defaults dialog does not store the new height yet; the document gets it with
    // OK. The room's own dialog differs and makes its change on Apply.
    EXPECT_EQ(doc->m_roomDef.m_skirtingHeight, 100);
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvModelApp::OpenDef(doc, COrvModelApp::kDefRoom), 1);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(doc->m_roomDef.m_skirtingHeight, 200);
  // The moulding was on by default, so the single click turned it off.
  EXPECT_EQ(doc->m_roomDef.m_corniceOn, 0);
}

TEST_F(RoomDlgTest, DefaultMaterialsStayWhenTheDefaultsAreCancelled) {
  const std::string floor = Default(CModelDoc::kMtlFloor).GetName();
  ModalScript script;
  // The material dialog opens inside the first step's click, so the second step runs before the
  // first one reaches Cancel. Its OK must therefore not reach the document until the outer dialog
  // is confirmed too.
  script
      .Then(kRoomDefDlg,
            [](DialogDriver& d) {
              d.Click(CRoomDefDlg::kFloorMaterial);
              d.Click(IDCANCEL);
            })
      .Then("mdl::CMtlDlg", [](DialogDriver& d) {
        d.Type(230, "畳");
        d.Click(IDOK);
      });
  COrvModelApp::OpenDef(doc, COrvModelApp::kDefRoom);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(Default(CModelDoc::kMtlFloor).GetName(), floor);
}

TEST_F(RoomDlgTest, ShowsTheFloorAreaAndRenamesWithoutARecord) {
  EXPECT_EQ(Run([](DialogDriver& d) {
              // The room measures 3.6 by 2.7 metres, which gives 9.72 square metres.
              EXPECT_EQ(d.Text(CRoomDlg::kFloorArea), "9.72");
              EXPECT_FALSE(d.IsEnabled(CRoomDlg::kFloorArea));
              EXPECT_EQ(d.Checked(CRoomDlg::kFloorCommon), 1);
              EXPECT_EQ(d.Checked(CRoomDlg::kCeilingCommon), 1);
              d.Type(CRoomDlg::kName, "居間");
              d.Click(IDOK);
            }),
            0);
  EXPECT_EQ(room->GetTreeInfo()->GetName(), "居間");
  EXPECT_EQ(doc->GetUndoCount(), 0);
}

// The moulding's lengths refused by the room dialog name their field.
TEST_F(RoomDlgTest, RefusedLengthsNameTheirField) {
  ModalScript script;
  script.Then(kRoomDlg, [](DialogDriver& d) {
    // The height can be typed only while the skirting is on, so the switch is clicked if it
    // happens to be off.
    if (!d.IsEnabled(CRoomDlg::kSkirtingHeight)) d.Click(CRoomDlg::kSkirtingOn);
    d.Type(CRoomDlg::kSkirtingHeight, "高い");
    d.Click(IDOK);
    d.Type(CRoomDlg::kSkirtingHeight, "0");
    d.Click(IDOK);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, room, nullptr), 0);
  EXPECT_TRUE(script.Problems().empty());
  // Two messages in all means one for the text and one for 0, which lies below the minimum of 1.
  // The dialog stays open after both, so the step can still cancel it.
  EXPECT_EQ(script.Messages(),
            std::vector<std::string>(2, "「幅木の高さ」には 1 から 100000 までの数値を入力してください。"));
}

TEST_F(RoomDlgTest, SettingsChangeIsOneRecord) {
  EXPECT_EQ(Run([](DialogDriver& d) {
              d.Type(CMoldingDlg::kSkirtingHeight, "80");
              d.Click(IDOK);
            }),
            1);
  EXPECT_EQ(room->m_def.m_skirtingHeight, 80);
  ASSERT_EQ(doc->GetUndoCount(), 1);
  EXPECT_EQ(doc->m_state.m_statusText, "【部屋の設定変更】");
  EXPECT_EQ(doc->m_state.m_redraw, 1);
  COrvModelApp::Undo(doc);
  EXPECT_EQ(room->m_def.m_skirtingHeight, 100);
  EXPECT_EQ(doc->m_state.m_statusText, "【部屋の設定変更の取り消し】");
  COrvModelApp::Redo(doc);
  EXPECT_EQ(room->m_def.m_skirtingHeight, 80);
  // Pressing OK without a change must not add a record, so the count stays at 1.
  EXPECT_EQ(Run([](DialogDriver& d) { d.Click(IDOK); }), 0);
  EXPECT_EQ(doc->GetUndoCount(), 1);
}

TEST_F(RoomDlgTest, TheFloorSwitchGivesTheFloorASectionOfItsOwnAndUndoTakesItBack) {
  EXPECT_EQ(Run([](DialogDriver& d) {
              d.Click(CRoomDlg::kFloorCommon);
              d.Click(IDOK);
            }),
            1);
  CSlp* own = room->m_floor.m_pSlp.get();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetWhich(), CModelDoc::kSlpFloor);
  EXPECT_EQ(room->m_ceiling.m_pSlp, nullptr);
  // The flag for the switched section is back at 0 after OK; left set, it could make a later OK
  // switch again.
  EXPECT_EQ(room->m_def.m_floorSlpChanged, 0);
  COrvModelApp::Undo(doc);
  EXPECT_EQ(room->m_floor.m_pSlp, nullptr);
  // Without a section of its own the floor falls back to the document's common one.
  EXPECT_EQ(room->m_floor.GetSlope(0), doc->m_floorSlp.get());
  COrvModelApp::Redo(doc);
  // Undo must keep the removed section alive for this, since the redo has to restore the same
  // object and not build another.
  EXPECT_EQ(room->m_floor.m_pSlp.get(), own);  // the same section comes back

  // Ticked again, the floor returns to the common section.
  EXPECT_EQ(Run([](DialogDriver& d) {
              EXPECT_EQ(d.Checked(CRoomDlg::kFloorCommon), 0);
              d.Click(CRoomDlg::kFloorCommon);
              d.Click(IDOK);
            }),
            1);
  EXPECT_EQ(room->m_floor.m_pSlp, nullptr);
  EXPECT_EQ(doc->GetUndoCount(), 2);
}

TEST_F(RoomDlgTest, ApplyThenOkSwitchesTheSectionOnce) {
  EXPECT_EQ(Run([](DialogDriver& d) {
              d.Click(CRoomDlg::kCeilingCommon);
              d.Click(IDAPPLY);
              // Apply has already made the change and its record, so OK finds nothing left to do
              // and answers 0.
              d.Click(IDOK);
            }),
            0);
  EXPECT_NE(room->m_ceiling.m_pSlp, nullptr);
  EXPECT_EQ(room->m_ceiling.m_pSlp->GetWhich(), CModelDoc::kSlpCeiling);
  EXPECT_EQ(doc->GetUndoCount(), 1);
}

// A part standing on the floor and one hanging from the ceiling go down and
// up with them when the room's switches trade the common sections, raised
// to 300 and 2700, for flat ones of its own at 0 and 2500, and so does a
// window in its outer wall, though set from outside; undo and redo take them
// back and forth, and ticking the switches again lifts them back.
TEST_F(RoomDlgTest, PartsFollowTheFloorAndCeilingThatTheSectionSwitchesMove) {
  doc->m_floorSlp->SetHeight(300);
  doc->m_ceilingSlp->SetHeight(2700);
  // The new heights reach the room only through a rebuild, and the room is looked up again because
  // the old pointer may no longer be the current one.
  RebuildAll(*doc);
  room = FindRoom(*doc, false);
  ASSERT_NE(room, nullptr);
  const auto block = [&](uint8_t carrier) {
    auto part = std::make_unique<CParts>();
    part->m_carrierKind = carrier;
    auto footprint = std::make_unique<CLoop3D>();
    footprint->points = {{-200, -200, 0}, {200, -200, 0}, {200, 200, 0}, {-200, 200, 0}};
    // The normal is worked out from the points, so they have to be set first.
    footprint->CalcNormal();
    part->m_attachLoops.push_back(std::move(footprint));
    return doc->GetParts().Append(std::move(part));
  };
  CParts* table = block(CParts::kCarrierFloor);
  CParts* lamp = block(CParts::kCarrierCeiling);
  ASSERT_NE(room->m_floor.m_surfaces.front()->AttachAt(table, {1000, 1000, 300}, 0), nullptr);
  ASSERT_NE(room->m_ceiling.m_surfaces.front()->AttachAt(lamp, {2500, 1500, 2700}, 0), nullptr);
  // A window through the south wall, set on the wall's outer face.
  CParts* window = AddOpening(*doc, 800, 1000);
  window->m_fixing = CParts::kFixThroughWall;
  // The part fixed through the wall gets a second loop, equal to the first.
  window->m_attachLoops.push_back(std::make_unique<CLoop3D>(*window->m_attachLoops[0]));
  CLinPnl* outside = FaceAlong(*FindRoom(*doc, true), 0);
  ASSERT_NE(outside, nullptr);
  // The window starts at 1200, which is 900 above the raised floor at 300. The placement is made
  // on the outer room's face, so the inner room does not hold it directly.
  CAttach* sill = outside->AttachAt(window, {1800, outside->GetStart().y, 1200}, 0);
  ASSERT_NE(sill, nullptr);
  ASSERT_EQ(sill->m_position.z, 1200);
  // The heights of the part's live placements in the room.
  const auto heights = [&](const CParts* part) {
    std::vector<CAttach*> placed;
    room->CollectAttachments(part, placed);
    std::vector<double> z;
    for (const CAttach* attach : placed) z.push_back(attach->m_position.z);
    return z;
  };
  // Both switches are flipped in one run, so the same helper first gives the room its own sections
  // and later returns it to the common ones.
  const auto toggle = [&] {
    return Run([](DialogDriver& d) {
      d.Click(CRoomDlg::kFloorCommon);
      d.Click(CRoomDlg::kCeilingCommon);
      d.Click(IDOK);
    });
  };
  using Heights = std::vector<double>;
  // The heights of the table, the lamp and the window.
  const auto expect = [&](double floor, double ceiling) {
    // The braces make a list with one height in it, so the comparison also fails if a part has
    // lost its placement or gained a second one.
    EXPECT_EQ(heights(table), Heights{floor});
    EXPECT_EQ(heights(lamp), Heights{ceiling});
    EXPECT_TRUE(sill->IsAlive());
    // The window keeps its 900 above the floor: 1200 with the floor at 300, and 900 with it at 0.
    // It follows the floor's move of 300, not the ceiling's of 200.
    EXPECT_EQ(sill->m_position.z, floor + 900);
  };

  ASSERT_EQ(toggle(), 1);
  expect(0, 2500);
  COrvModelApp::Undo(doc);
  expect(300, 2700);
  COrvModelApp::Redo(doc);
  expect(0, 2500);
  // The second toggle starts from the redone state, with the room's own sections at 0 and 2500. It
  // lifts the parts back to the common heights, and its undo lowers them again.
  ASSERT_EQ(toggle(), 1);
  expect(300, 2700);
  COrvModelApp::Undo(doc);
  expect(0, 2500);
}

}  // namespace
