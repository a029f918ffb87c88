// Every settings dialog of the modelling engine ends alike whether OK is
// clicked with the mouse (which takes the focus from the field first) or
// Enter is pressed in the field: the same change, the same record.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/scene/attach/Attach.h"
#include "model/dialogs/settings/beams/BeamDlg.h"
#include "model/dialogs/settings/columns/ColumnDlg.h"
#include "model/dialogs/settings/rooms/RoomDlg.h"
#include "model/dialogs/settings/walls/WallDlg.h"
#include "model/dialogs/tests/DialogFixture.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/tests/BoxRoom.h"

using namespace orv;

namespace {

// A room whose face along its first wall can carry a beam, with a wall and a
// column of their own beside it.
class SettingsEndTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    AddBoxWalls(4150, 3150);
    RebuildAll(*doc);
    room = FindRoom(*doc, false);
    ASSERT_NE(room, nullptr);
    CLinPnl* carrier = FaceAlong(*room, 0);
    ASSERT_NE(carrier, nullptr);
    CVector3D point(1000, 75, 2000);
    auto made = std::make_unique<CBeam>(carrier, point, 1);
    ASSERT_NE(carrier->AttachAt(made.get(), point, 0), nullptr);
    made->SetDefName();
    beam = made.release();
    wall = AddWall(0, 6000, 4000, 6000);
    column = AddColumn(6000, 1000);
  }

 public:
  CRoom* room = nullptr;
  CBeam* beam = nullptr;
  CWall* wall = nullptr;
  CColumn* column = nullptr;
};

struct SettingsCase {
  const char* dialog;
  int field;
  const char* typed;
  double expected;
  // The element the dialog sets, and the setting the field stands for.
  std::function<CElement*(SettingsEndTest&)> element;
  std::function<double(SettingsEndTest&)> setting;
};

const SettingsCase kCases[] = {
    {"mdl::CWallDlg", mdl::CWallDlg::kThickness, "200", 200, [](SettingsEndTest& t) { return t.wall; },
     [](SettingsEndTest& t) { return t.wall->GetThickness(); }},
    {"mdl::CColumnDlg", mdl::CColumnDlg::kSideB, "600", 600, [](SettingsEndTest& t) { return t.column; },
     [](SettingsEndTest& t) { return t.column->m_def.m_sides[1]; }},
    {"mdl::CBeamDlg", mdl::CBeamDlg::kHeight, "600", 600, [](SettingsEndTest& t) { return t.beam; },
     [](SettingsEndTest& t) { return t.beam->m_def.m_height; }},
    {"mdl::CRoomDlg", mdl::CMoldingDlg::kSkirtingHeight, "80", 80, [](SettingsEndTest& t) { return t.room; },
     [](SettingsEndTest& t) { return static_cast<double>(t.room->m_def.m_skirtingHeight); }},
};

TEST_F(SettingsEndTest, AClickedOkAndEnterInTheFieldMakeTheSameChange) {
  for (const SettingsCase& c : kCases) {
    for (const bool clicked : {true, false}) {
      SCOPED_TRACE(std::string(c.dialog) + (clicked ? ": OK clicked" : ": Enter"));
      ModalScript script;
      script.Then(c.dialog, [&](DialogDriver& d) {
        d.MouseClick(c.field);
        d.Type(c.field, c.typed);
        d.EndWithOk(c.field, clicked);
        EXPECT_FALSE(d.Window().isVisible());
      });
      EXPECT_EQ(COrvModelApp::OpenPrp(doc, c.element(*this), nullptr), 1);
      EXPECT_TRUE(script.Problems().empty());
      EXPECT_TRUE(script.Messages().empty());
      EXPECT_EQ(c.setting(*this), c.expected);
      // One record: the undone one of the ending before went with it.
      EXPECT_EQ(doc->GetUndoCount(), 1);
      // Taken back, so that the other ending starts from the same settings.
      COrvModelApp::Undo(doc);
      EXPECT_NE(c.setting(*this), c.expected);
    }
  }
}

}  // namespace
