#include <gtest/gtest.h>

#include "model/dialogs/settings/rooms/RoomDefDlg.h"
#include "model/dialogs/settings/rooms/RoomDlg.h"
#include "model/dialogs/tests/DialogFixture.h"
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
    room = FindRoom(*doc, false);
    ASSERT_NE(room, nullptr);
  }

  int Run(const ModalScript::Step& step) {
    ModalScript script;
    script.Then(kRoomDlg, step);
    const int result = COrvModelApp::OpenPrp(doc, room, nullptr);
    EXPECT_TRUE(script.Problems().empty());
    return result;
  }

  CRoom* room = nullptr;
};

TEST_F(RoomDlgTest, DefaultsOpenOnTheirStepsAndStoreOnOk) {
  ModalScript script;
  script.Then(kRoomDefDlg, [&](DialogDriver& d) {
    EXPECT_EQ(d.Position(CMoldingDlg::kSkirtingHeightSlider), 18);
    EXPECT_EQ(d.Position(CMoldingDlg::kSkirtingThicknessSlider), 3);
    EXPECT_EQ(d.Position(CMoldingDlg::kCorniceHeightSlider), 8);
    EXPECT_EQ(d.Position(CMoldingDlg::kCorniceThicknessSlider), 1);
    d.Drag(CMoldingDlg::kSkirtingHeightSlider, 20);
    EXPECT_EQ(d.Text(CMoldingDlg::kSkirtingHeight), "200");
    d.Click(CMoldingDlg::kCorniceOn);
    d.Click(IDAPPLY);
    EXPECT_EQ(doc->m_roomDef.m_skirtingHeight, 100);
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvModelApp::OpenDef(doc, COrvModelApp::kDefRoom), 1);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(doc->m_roomDef.m_skirtingHeight, 200);
  EXPECT_EQ(doc->m_roomDef.m_corniceOn, 0);
}

TEST_F(RoomDlgTest, DefaultMaterialsStayWhenTheDefaultsAreCancelled) {
  const std::string floor = Default(CModelDoc::kMtlFloor).GetName();
  ModalScript script;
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
  EXPECT_EQ(room->m_def.m_floorSlpChanged, 0);
  COrvModelApp::Undo(doc);
  EXPECT_EQ(room->m_floor.m_pSlp, nullptr);
  EXPECT_EQ(room->m_floor.GetSlope(0), doc->m_floorSlp.get());
  COrvModelApp::Redo(doc);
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
              d.Click(IDOK);
            }),
            0);
  EXPECT_NE(room->m_ceiling.m_pSlp, nullptr);
  EXPECT_EQ(room->m_ceiling.m_pSlp->GetWhich(), CModelDoc::kSlpCeiling);
  EXPECT_EQ(doc->GetUndoCount(), 1);
}

}  // namespace
