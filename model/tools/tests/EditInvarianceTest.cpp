// Every edit a designer makes to a finished home changes what it aims at
// and nothing else: after the edit, after undo and redo, and in the saved
// and reopened file. Undo gives the saved bytes back exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "model/elements/reference/planes/Axs.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/sections/sections/UneSlp.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "model/tools/parts/PartTools.h"
#include "model/tools/tests/DressedHome.h"

namespace {

class EditInvarianceTest;

// One edit: what it aims at (the snapshot's keys that begin so may change,
// and one of them must), what of that it may move but must keep (those keys
// stay, whatever their values), and the edit itself, made through the tools.
struct Edit {
  const char* id;
  void (EditInvarianceTest::*make)();
  std::vector<std::string> aimed;
  std::vector<std::string> kept = {};
};

// The keys beginning with one of the prefixes that were there and are gone.
std::string Vanished(const std::map<std::string, std::string>& was, const std::map<std::string, std::string>& is,
                     const std::vector<std::string>& kept) {
  std::string text;
  for (const auto& entry : was) {
    const std::string& key = entry.first;
    const bool watched =
        std::any_of(kept.begin(), kept.end(), [&](const std::string& p) { return key.starts_with(p); });
    if (watched && !is.contains(key)) text += "  " + key + " " + entry.second + "\n";
  }
  return text;
}

void PrintTo(const Edit& edit, std::ostream* os) { *os << edit.id; }

class EditInvarianceTest : public DressedHomeTest, public testing::WithParamInterface<Edit> {
 public:
  // Walls: the inner wall across the home, its ends on the outer walls,
  // moved by the toolbar's fields and by a drag (north: to the south it would
  // cut the living room's beam; far enough not to snap back onto its old
  // line); a wall drawn on another wall's line, continuing it.
  void MoveWallByFields() {
    BeginMove(WallNamed("中通り壁"), CWall::kHitBody);
    doc->m_gui.m_valuesEntry = 1;
    doc->m_state.m_start = SetPoint({9000, 3300});
    doc->m_state.m_end = SetPoint({0, 3300});
    Wall(kToolTyped);
    Wall(kToolCommit);
    EndMove();
  }
  void DragWall() {
    BeginMove(WallNamed("中通り壁"), CWall::kHitBody);
    Wall(kToolMove, 4500, 3500);
    Wall(kToolCommit);
    EndMove();
  }
  void AddWallOnAWallsLine() { DrawWalls({{9000, 0}, {10000, 0}}); }

  // Columns and beams: added, resized and deleted.
  void AddColumn() {
    doc->m_gui.m_moveMode = 0;
    Send(COrvModelApp::Column, kToolBegin);
    Send(COrvModelApp::Column, kToolClick, 1500, 4500);
    Send(COrvModelApp::Column, kToolCommit);
  }
  void ResizeColumn() {
    CColumn* column = LiveColumns().front();
    CColumnDef def(column->m_def);
    def.m_sides = {450, 450, 450, 450};
    ApplyColumnSettings(doc, column, column->GetTreeInfo()->GetName(), def);
  }
  void DeleteColumn() {
    CColumn* column = LiveColumns().front();
    SelectElement(kTypeClm, column);
    doc->m_state.m_selection = {column, column};
    COrvModelApp::DeleteElm(doc);
  }
  void AddBeam() { TypeBeam(Room("寝室"), 1200, 2100); }
  void ResizeBeam() {
    CBeam* beam = doc->m_beams.front();
    CBeamDef def(beam->m_def);
    def.m_width = 200;
    def.m_height = 400;
    ApplyBeamSettings(doc, beam, beam->GetTreeInfo()->GetName(), def);
  }
  void DeleteBeam() {
    SelectElement(kTypeBem, doc->m_beams.front());
    COrvModelApp::DeleteElm(doc);
  }

  // Sections: a room's own section changed in shape, its edit lines moved
  // along and up, the common sections changed.
  void CeilingFlatToRaised() { ChangeCeiling("居間", 2); }
  void CeilingRaisedToStepped() { ChangeCeiling("寝室", 1); }
  void MoveSteppedEditLine() {
    auto* stepped = static_cast<CZigSlp*>(Room("子供部屋")->m_ceiling.m_pSlp.get());
    ASSERT_EQ(stepped->m_type, kTypeZigSlp);
    MoveEditLine(stepped->m_lines.GetLive(1), kAlong, -600);
  }
  void RaiseFrameHeight() {
    auto* raised = static_cast<CUneSlp*>(Room("寝室")->m_ceiling.m_pSlp.get());
    ASSERT_EQ(raised->m_type, kTypeUneSlp);
    MoveEditLine(raised->m_xLines.GetLive(2), kUp, 200);  // the inner frame's line at x = 2000
  }
  void CommonCeilingStepped() {
    COrvModelApp::SlopeSelect(doc, 1);
    COrvModelApp::SlopeChange(1);
  }
  void CommonFloorRaised() {
    COrvModelApp::SlopeSelect(doc, 0);
    CSlp* floor = doc->m_floorSlp.get();
    doc->m_state.m_selSubKind = kSubKindSlpLin;
    Send(COrvModelApp::SlopeEdgeMove, kToolBegin);
    doc->m_state.m_start.Set(CVector3D(0, floor->GetMinHeight() + 100, 0));
    Send(COrvModelApp::SlopeEdgeMove, kToolTyped);
    Send(COrvModelApp::SlopeEdgeMove, kToolCommit);
  }

  // A reference line under the east walls, dragged with the walls on it.
  void MoveReferenceLine() {
    CAxs* line = doc->m_basPln.m_lines.back().get();
    SelectElement(kTypeAxsX, line);
    doc->m_state.m_selSubKind = kTypeAxsLin;
    doc->m_state.m_snapAxisX = 0;  // as the host does while a vertical line moves
    Send(COrvModelApp::AxisMovX, kToolBegin, 9000, 1000);
    Send(COrvModelApp::AxisMovX, kToolMove, 9300, 1000);
    Send(COrvModelApp::AxisMovX, kToolCommit);
    doc->m_state.m_snapAxisX = 1;
  }

  // Placed parts: moved, resized and deleted.
  // The sofa dragged over the floor in the plan with Shift held, so that it
  // keeps its angle.
  void MovePart() {
    SelectElement(kTypePnlAtc, Placed("ソファ"));
    pc.faceFlags = CPC::kBackFaces;
    COrvModelApp::PartsEx(doc, &pc, kToolBegin, kPartsMoveKind);
    PointAt(4000, 1500);
    COrvModelApp::PartsEx(doc, &pc, kToolMove, kPartsMoveKind);
    COrvModelApp::PartsEx(doc, &pc, kToolCommit, kPartsMoveKind);
    pc.faceFlags = 0;
  }
  void ResizePart() {
    SelectElement(kTypePnlAtc, Placed("ソファ"));
    COrvModelApp::PartsScale(doc, 1.5, 1);
  }
  void DeletePart() {
    SelectElement(kTypePnlAtc, Placed("ベッド"));
    COrvModelApp::DeleteElm(doc);
  }

  // A room's settings, a material and a pattern dropped on one surface.
  void ChangeRoomSettings() {
    CRoom* room = Room("居間");
    CRoomDef def(room->m_def);
    def.m_skirtingHeight = 50;
    def.m_corniceOn = 0;
    ApplyRoomSettings(doc, room, "居間", def);
  }
  void DropMaterial() {
    CMaterial plaster;
    plaster.GetTreeInfo()->SetName("漆喰");
    plaster.m_color = CColor(0.95f, 0.93f, 0.9f);
    Drop(FaceOf("居間", "南壁"), plaster);
  }
  void DropTexture() {
    CTexture tiles;
    tiles.GetTreeInfo()->SetName("タイル");
    Drop(FirstSurface(Room("台所")->m_floor), tiles);
  }

 protected:
  void BeginMove(CWall* wall, int handle) {
    ASSERT_NE(wall, nullptr);
    SelectElement(kTypeWal, wall);
    doc->m_state.m_selection = {wall, wall};
    doc->m_state.m_selSubKind = handle;
    doc->m_gui.m_moveMode = 1;
    Wall(kToolBegin);
  }
  void EndMove() {
    Wall(kToolEnd);
    doc->m_gui.m_moveMode = 0;
    doc->m_gui.m_valuesEntry = 0;
  }
  void ChangeCeiling(const char* room, int preset) {
    SelectElement(kTypeRomPlt, &Room(room)->m_ceiling);
    COrvModelApp::SlopeChange(preset);
  }
  CAttach* Placed(const std::string& part) const {
    for (CRoom* room : InnerRooms()) {
      for (CContainer* surface : LiveSurfaces(room->m_floor)) {
        for (CAttach* a : surface->GetAttaches()) {
          if (a->CElement::IsAlive() && a->m_pElm->GetTreeInfo()->GetName() == part) return a;
        }
      }
    }
    return nullptr;
  }

  // The home as the rows find it: the dressed home with a stepped ceiling
  // in the children's room and a reference line under the east walls.
  void BuildRowHome() {
    ASSERT_NO_FATAL_FAILURE(BuildHome());
    SelectElement(kTypeBasPln, &doc->m_basPln);
    Send(COrvModelApp::AxisAddX, kToolBegin);
    Send(COrvModelApp::AxisAddX, kToolClick, 9000, -2000);
    ASSERT_EQ(Send(COrvModelApp::AxisAddX, kToolCommit), 1);
    doc->m_state.ClearSelection();
  }
};

TEST_P(EditInvarianceTest, WhatTheEditDidNotAimAtStaysThroughUndoRedoAndTheFile) {
  const Edit& edit = GetParam();
  ASSERT_NO_FATAL_FAILURE(BuildRowHome());
  const Snapshot before = Snap();
  const std::vector<uint8_t> saved = Save();
  const int undoIndex = doc->m_undoIndex;

  ASSERT_NO_FATAL_FAILURE((this->*edit.make)());
  const int steps = doc->m_undoIndex - undoIndex;
  ASSERT_EQ(steps, 1) << "the edit is one undo step: " << Text();
  const Snapshot after = Snap();
  const std::string unaimed = Differences(before, after, &edit.aimed);
  EXPECT_TRUE(unaimed.empty()) << "the edit changed what it did not aim at:\n" << unaimed;
  const std::vector<std::string> none;
  const bool aimedChanged = Differences(before, after, &none) != Differences(before, after, &edit.aimed);
  EXPECT_TRUE(aimedChanged) << "the edit changed nothing it aims at";
  EXPECT_EQ(Vanished(before, after, edit.kept), "") << "the edit dropped what it may only move";
  const std::vector<uint8_t> edited = Save();

  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  const std::string undone = Differences(before, Snap(), nullptr);
  EXPECT_TRUE(undone.empty()) << "undo:\n" << undone;
  EXPECT_TRUE(Save() == saved) << "undo gives the saved bytes back";

  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  const std::string redone = Differences(after, Snap(), nullptr);
  EXPECT_TRUE(redone.empty()) << "redo:\n" << redone;

  CModelDoc* reopened = Reopen(edited);
  ASSERT_NE(reopened, nullptr);
  const std::string read = Differences(after, SnapOf(*reopened), nullptr);
  EXPECT_TRUE(read.empty()) << "saved and reopened:\n" << read;
  EXPECT_EQ(Vanished(before, SnapOf(*reopened), edit.kept), "") << "the reopened file dropped what was kept";
}

// The home itself: every surface carries the finish it was given, and the
// file keeps all of it.
TEST_F(DressedHomeTest, TheDressedHomeCarriesItsFinishesIntoItsFile) {
  ASSERT_NO_FATAL_FAILURE(BuildHome());
  const Snapshot home = Snap();
  for (const auto& [key, value] : home) {
    const bool room = !key.starts_with("面:外/");
    if (key.starts_with("面:") && room) EXPECT_NE(value.find("質感=壁-"), std::string::npos) << key;
    if (key.starts_with("床:")) EXPECT_NE(value.find("模様=床柄-"), std::string::npos) << key;
    if (key.starts_with("天井:")) EXPECT_NE(value.find("模様=天井柄-"), std::string::npos) << key;
  }
  for (const RoomPlan& r : kRooms) {
    EXPECT_EQ(home.count(std::string("設置:照明-") + r.name + " 天井:" + r.name + "#0"), 1u) << r.name;
  }
  CModelDoc* reopened = Reopen(Save());
  const std::string read = Differences(home, SnapOf(*reopened), nullptr);
  EXPECT_TRUE(read.empty()) << read;
}

// Doors, the doorway and windows stand on the floor: raised with it, at
// the height above it they had, and back down on undo.
TEST_F(EditInvarianceTest, PartsOnTheWallsRiseWithTheCommonFloor) {
  ASSERT_NO_FATAL_FAILURE(BuildRowHome());
  std::map<CAttach*, double> heights;
  for (CRoom* room : InnerRooms()) {
    for (CLinPnl* face : Faces(room)) {
      for (CAttach* a : face->GetAttaches()) {
        if (a->IsAlive() && a->GetCarrier() == face && a->IsNotBeam()) heights[a] = a->m_position.z;
      }
    }
  }
  ASSERT_EQ(heights.size(), 8u);  // three doors, the doorway, four windows
  const double floor = doc->m_floorSlp->GetMinHeight();
  ASSERT_NO_FATAL_FAILURE(CommonFloorRaised());
  ASSERT_NEAR(doc->m_floorSlp->GetMinHeight(), floor + 100, 1e-9);
  for (const auto& [a, z] : heights) {
    EXPECT_TRUE(a->IsAlive()) << a->m_pElm->GetTreeInfo()->GetName();
    EXPECT_EQ(a->m_position.z, z + 100) << a->m_pElm->GetTreeInfo()->GetName();
  }
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  for (const auto& [a, z] : heights) EXPECT_EQ(a->m_position.z, z) << a->m_pElm->GetTreeInfo()->GetName();
}

const Edit kEdits[] = {
    {"WallMovedByTheFields",
     &EditInvarianceTest::MoveWallByFields,
     {"壁:中通り壁", "設置:ドア 面:", "梁:梁-1", "設置:照明-書斎", "設置:照明-子供部屋"}},
    {"WallDragged",
     &EditInvarianceTest::DragWall,
     {"壁:中通り壁", "設置:ドア 面:", "梁:梁-1", "設置:照明-書斎", "設置:照明-子供部屋"}},
    {"WallAddedOnAnotherWallsLine", &EditInvarianceTest::AddWallOnAWallsLine, {"壁:南壁", "面:外/"}},
    {"ColumnAdded", &EditInvarianceTest::AddColumn, {"柱:", "面:子供部屋/柱-"}},
    {"ColumnResized", &EditInvarianceTest::ResizeColumn, {"柱:柱-1"}},
    {"ColumnDeleted", &EditInvarianceTest::DeleteColumn, {"柱:柱-1", "面:台所/柱-1"}},
    {"BeamAdded", &EditInvarianceTest::AddBeam, {"梁:梁-2", "梁面:梁-2", "設置:梁-2"}},
    {"BeamResized", &EditInvarianceTest::ResizeBeam, {"梁:梁-1"}},
    {"BeamDeleted", &EditInvarianceTest::DeleteBeam, {"梁:梁-1", "梁面:梁-1", "設置:梁-1"}},
    {"CeilingFlatToRaised", &EditInvarianceTest::CeilingFlatToRaised, {"部屋:居間", "設置:照明-居間"}},
    {"CeilingRaisedToStepped", &EditInvarianceTest::CeilingRaisedToStepped, {"部屋:寝室", "設置:照明-寝室"}},
    {"SteppedEditLineMoved", &EditInvarianceTest::MoveSteppedEditLine, {"部屋:子供部屋", "設置:照明-子供部屋"}},
    {"RaisedFrameHeightChanged", &EditInvarianceTest::RaiseFrameHeight, {"部屋:寝室", "設置:照明-寝室"}},
    // The new step line runs through the living room's lamp: the lamp moves
    // onto the step that holds most of it.
    {"CommonCeilingStepped", &EditInvarianceTest::CommonCeilingStepped, {"共通断面:天井", "設置:照明-居間"}, {"設置:"}},
    // Doors, windows and furniture stand on the raised floor.
    {"CommonFloorRaised", &EditInvarianceTest::CommonFloorRaised, {"共通断面:床", "設置:", "梁:"}, {"設置:"}},
    {"ReferenceLineMovedWithItsWalls",
     &EditInvarianceTest::MoveReferenceLine,
     {"壁:南壁", "壁:東壁", "壁:書斎北壁", "壁:中通り壁", "設置:窓 面:書斎/東壁"}},
    {"PartMoved", &EditInvarianceTest::MovePart, {"設置:ソファ"}},
    {"PartResized", &EditInvarianceTest::ResizePart, {"設置:ソファ"}},
    {"PartDeleted", &EditInvarianceTest::DeletePart, {"設置:ベッド"}},
    {"RoomSettingsChanged", &EditInvarianceTest::ChangeRoomSettings, {"部屋:居間"}},
    {"MaterialDropped", &EditInvarianceTest::DropMaterial, {"面:居間/南壁"}},
    {"TextureDropped", &EditInvarianceTest::DropTexture, {"床:台所"}},
};

INSTANTIATE_TEST_SUITE_P(Edits, EditInvarianceTest, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<Edit>& info) { return std::string(info.param.id); });

}  // namespace
