#include <gtest/gtest.h>

#include <cmath>

#include "model/elements/reference/planes/Axs.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "model/tools/tests/ToolFixture.h"

namespace {

constexpr int32_t kFilterPlates = 0x1000;
constexpr int32_t kFilterRooms = 0x3000;  // plates and edit lines
constexpr double kSquareMetre = 1e6;
constexpr double kHalfWall = 75.0;  // the default wall is 150 thick

// The inner area of walls drawn round a rectangle, m².
double InnerArea(double width, double depth) {
  return (width - 2 * kHalfWall) * (depth - 2 * kHalfWall) / kSquareMetre;
}

// A modelling session as the host drives it: tools through the exports with
// the pointer over world points, selections through picks.
class SessionTest : public ToolTest {
 protected:
  int Select(int32_t filter, double x, double y) {
    doc->m_state.m_pickFilter = filter;
    pc.faceFlags = CPC::kFrontFaces;
    PointAt(x, y);
    return COrvModelApp::Select(doc, &pc);
  }

  double RoomArea() const {
    const auto rooms = InnerRooms();
    return rooms.size() == 1 ? rooms[0]->GetArea() / kSquareMetre : -1.0;
  }

  // Undoes every record, then redoes them, checking the document at each end.
  void UndoAllRedoAll(size_t walls, size_t columns, double area) {
    const int count = doc->GetUndoCount();
    for (int i = 0; i < count; ++i) ASSERT_EQ(COrvModelApp::Undo(doc), 1) << i;
    EXPECT_EQ(COrvModelApp::Undo(doc), 0);
    EXPECT_TRUE(LiveWalls().empty());
    EXPECT_TRUE(LiveColumns().empty());
    EXPECT_TRUE(InnerRooms().empty());
    for (int i = 0; i < count; ++i) ASSERT_EQ(COrvModelApp::Redo(doc), 1) << i;
    EXPECT_EQ(LiveWalls().size(), walls);
    EXPECT_EQ(LiveColumns().size(), columns);
    EXPECT_NEAR(RoomArea(), area, 1e-6);
  }
};

}  // namespace

TEST_F(SessionTest, FourWallsMakeARoomAndUndoTakesItAway) {
  DrawRoom(0, 0, 4000, 3000);
  EXPECT_EQ(LiveWalls().size(), 4u);
  EXPECT_EQ(doc->GetUndoCount(), 4);
  ASSERT_EQ(InnerRooms().size(), 1u);
  EXPECT_NEAR(RoomArea(), InnerArea(4000, 3000), 1e-6);

  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【壁の作成の取り消し】");
  EXPECT_TRUE(InnerRooms().empty());
  COrvModelApp::Redo(doc);
  EXPECT_NEAR(RoomArea(), InnerArea(4000, 3000), 1e-6);
  UndoAllRedoAll(4, 0, InnerArea(4000, 3000));
}

TEST_F(SessionTest, ScriptedSession) {
  // Four walls into a room.
  DrawRoom(0, 0, 4000, 3000);
  ASSERT_NEAR(RoomArea(), InnerArea(4000, 3000), 1e-6);

  // The top wall extended beyond the corner.
  CWall* top = LiveWalls()[2];
  ExpectLine(top->m_line, 4000, 3000, 0, 3000);
  Wall(kToolBegin);
  Wall(kToolClick, 4000, 3000);
  Wall(kToolMove, 6000, 3000);
  EXPECT_EQ(Text(), "【壁の作成】 長さ=2000.000 : 角度=0.000 (連結しました)");
  Wall(kToolClick, 6000, 3000);
  Wall(kToolEnd);
  ExpectLine(top->m_line, 6000, 3000, 0, 3000);
  EXPECT_NEAR(RoomArea(), InnerArea(4000, 3000), 1e-6);

  // A vertical reference line under the right wall, moved with the walls on it.
  doc->m_state.ClearSelection();
  doc->m_state.m_selType = kTypeBasPln;
  doc->m_state.m_selection = {&doc->m_basPln};
  Send(COrvModelApp::AxisAddX, kToolBegin);
  Send(COrvModelApp::AxisAddX, kToolClick, 4000, 1000);
  EXPECT_EQ(Send(COrvModelApp::AxisAddX, kToolCommit), 1);
  ASSERT_EQ(doc->m_basPln.m_lines.size(), 1u);
  CAxs* line = doc->m_basPln.m_lines[0].get();
  EXPECT_EQ(line->m_value, 4000.0);

  doc->m_state.ClearSelection();
  doc->m_state.m_selType = kTypeAxsX;
  doc->m_state.m_selSubKind = kTypeAxsLin;
  doc->m_state.m_selection = {line};
  doc->m_state.m_snapAxisX = 0;  // as the host does while a vertical line moves
  Send(COrvModelApp::AxisMovX, kToolBegin, 4000, 1000);
  Send(COrvModelApp::AxisMovX, kToolMove, 5000, 1000);
  EXPECT_EQ(Send(COrvModelApp::AxisMovX, kToolCommit), 1);
  doc->m_state.m_snapAxisX = 1;
  EXPECT_EQ(line->m_value, 5000.0);
  const CWall* right = LiveWalls()[1];
  ExpectLine(right->m_line, 5000, 0, 5000, 3000);
  EXPECT_NEAR(RoomArea(), InnerArea(5000, 3000), 1e-6);

  // A column on the bottom wall turns to it.
  Send(COrvModelApp::Column, kToolBegin);
  Send(COrvModelApp::Column, kToolClick, 2000, 0);
  EXPECT_EQ(Send(COrvModelApp::Column, kToolCommit), 1);
  ASSERT_EQ(LiveColumns().size(), 1u);
  // The column stands out of the wall into the room.
  const double withColumn = RoomArea();
  EXPECT_LT(withColumn, InnerArea(5000, 3000));
  EXPECT_EQ(Text(), "【柱の作成】 ");

  // A stepped section for the room's ceiling, and an edit line in it.
  ASSERT_EQ(Select(kFilterPlates, 2500, 1500), 1);
  ASSERT_EQ(doc->m_state.m_selType, kTypeRomPlt);
  auto* plate = static_cast<CRomPlt*>(doc->m_state.m_selection[0]);
  EXPECT_FALSE(plate->IsFloor());
  ASSERT_EQ(COrvModelApp::SlopeChange(1), 1);
  ASSERT_NE(plate->m_pSlp, nullptr);
  EXPECT_EQ(plate->m_pSlp->m_type, kTypeZigSlp);
  doc->m_state.m_pickFilter = kFilterRooms;
  Send(COrvModelApp::SlopeEdgeAdd, kToolBegin);
  Send(COrvModelApp::SlopeEdgeAdd, kToolClick, 2500, 1500);
  EXPECT_EQ(Send(COrvModelApp::SlopeEdgeAdd, kToolCommit), 1);
  auto* stepped = static_cast<CZigSlp*>(plate->m_pSlp.get());
  EXPECT_EQ(stepped->m_lines.GetLiveCount(), 3);  // the preset's two and the new one

  const int records = doc->GetUndoCount();
  UndoAllRedoAll(4, 1, withColumn);
  EXPECT_EQ(doc->GetUndoCount(), records);
  EXPECT_EQ(stepped->m_lines.GetLiveCount(), 3);

  // Each kind deleted through the selection, undone and redone.
  struct Deletion {
    int32_t filter;
    double x, y;
    int selType;
    const char* text;
  };
  const Deletion deletions[] = {
      {kFilterRooms, 2500, 1500, kTypeRomPlt, "断面の編集線の削除"},  // the edit line in the selected plate
      {0x400, 2000, 300, kTypeClm, "柱の削除"},
      {0x4000, 5000, 2000, kTypeAxsX, "基準線の削除"},
      {0x200, 1000, 3000, kTypeWal, "壁の削除"},
  };
  for (const Deletion& d : deletions) {
    SCOPED_TRACE(d.text);
    ASSERT_EQ(Select(d.filter, d.x, d.y), 1);
    ASSERT_EQ(doc->m_state.m_selType, d.selType);
    const CElement* deleted = doc->m_state.m_selection.back();
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
    // A plate stays selected and shows its section after the deletion.
    const std::string shown =
        d.selType == kTypeRomPlt
            ? "【天井の断面】 種類=段差面 : 最小の高さ=  2500.000 : 最大の高さ=  2500.000 : 角度=  0.000 "
            : std::string("【") + d.text + "】";
    // The wall opens the room, whose ceiling has a section of its own: the
    // status bar says the room went.
    const std::string told = d.selType == kTypeWal ? " 壁が閉じなくなった部屋を外しました: 部屋。元に戻すと戻ります。"
                                                   : "";
    EXPECT_EQ(Text(), shown + told);
    COrvModelApp::Undo(doc);
    EXPECT_EQ(Text(), std::string("【") + d.text + "の取り消し】");
    EXPECT_TRUE(deleted->IsAlive());
    COrvModelApp::Redo(doc);
    EXPECT_EQ(Text(), std::string("【") + d.text + "のやり直し】");
    EXPECT_FALSE(deleted->IsAlive());
    // A plate selection stays for the next pick of its lines.
    if (d.selType != kTypeRomPlt) {
      EXPECT_EQ(doc->m_state.m_selType, 0);
    }
  }
  EXPECT_EQ(stepped->m_lines.GetLiveCount(), 2);
  EXPECT_TRUE(LiveColumns().empty());
  EXPECT_EQ(LiveWalls().size(), 3u);
  EXPECT_TRUE(InnerRooms().empty());  // the room opened
  UndoAllRedoAll(3, 0, -1.0);
}
