#include <gtest/gtest.h>

#include "model/axes/Axs.h"
#include "model/tools/tests/ToolFixture.h"
#include "model/undo/PendingRec.h"

namespace {

class AxisToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    SelectMainPlane();
  }
  void SelectMainPlane() {
    CModelState& state = doc->m_state;
    state.ClearSelection();
    state.m_selType = kTypeBasPln;
    state.m_selection = {&doc->m_basPln};
  }
  void SelectLine(CAxs* line, int handle = kTypeAxsLin) {
    CModelState& state = doc->m_state;
    state.ClearSelection();
    state.m_selType = line->m_type;
    state.m_selSubKind = handle;
    state.m_selection = {line};
  }
  int AddX(int event, double x = 0.0, double y = 0.0) { return Send(COrvModelApp::AxisAddX, event, x, y); }
  int MoveX(int event, double x = 0.0, double y = 0.0) { return Send(COrvModelApp::AxisMovX, event, x, y); }

  std::vector<CAxs*> LiveLines() const {
    std::vector<CAxs*> live;
    for (const auto& line : doc->m_basPln.m_lines) {
      if (line->IsAlive()) live.push_back(line.get());
    }
    return live;
  }
  CAxs* AddLineX(double x) {
    SelectMainPlane();
    AddX(kToolBegin);
    AddX(kToolClick, x, 0);
    AddX(kToolCommit);
    const auto lines = LiveLines();
    return lines.empty() ? nullptr : lines.back();
  }
};

}  // namespace

TEST_F(AxisToolTest, AClickAddsAVerticalLineAndTheReleaseCommitsIt) {
  EXPECT_EQ(AddX(kToolBegin), 0);
  EXPECT_EQ(Text(), "【縦の基準線の追加】 ");
  EXPECT_EQ(AddX(kToolMove, 1200, 300), 1);
  EXPECT_EQ(doc->m_state.m_typedValue.value, 1200.0);
  EXPECT_EQ(AddX(kToolMove, 1200, 800), 0);  // the same x
  EXPECT_EQ(AddX(kToolClick, 1200, 800), 1);
  ASSERT_EQ(LiveLines().size(), 1u);
  EXPECT_EQ(AddX(kToolCommit), 1);
  EXPECT_EQ(doc->GetUndoCount(), 1);
  EXPECT_EQ(LiveLines()[0]->m_value, 1200.0);

  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【縦の基準線の追加の取り消し】");
  EXPECT_TRUE(LiveLines().empty());
  COrvModelApp::Redo(doc);
  EXPECT_EQ(Text(), "【縦の基準線の追加のやり直し】");
  EXPECT_EQ(LiveLines().size(), 1u);

  // A second line on the first is refused and the release commits nothing.
  AddX(kToolBegin);
  EXPECT_EQ(AddX(kToolClick, 1200, 0), 0);
  EXPECT_EQ(Text(), "【縦の基準線の追加】 縦の基準線を追加できない場所です");
  EXPECT_EQ(AddX(kToolCommit), 0);
  EXPECT_EQ(doc->GetUndoCount(), 1);
}

TEST_F(AxisToolTest, TypedValueMakesAPendingLineThatEnterCommits) {
  AddX(kToolBegin);
  doc->m_state.m_typedValue.Set(-2500.0);
  EXPECT_EQ(AddX(kToolTyped), 1);
  EXPECT_EQ(doc->m_state.m_entryChanged, 1);
  ASSERT_NE(GetPendingRec(), nullptr);
  EXPECT_EQ(AddX(kToolCommit), 1);
  ASSERT_EQ(LiveLines().size(), 1u);
  EXPECT_EQ(LiveLines()[0]->m_value, -2500.0);
  // Outside the plane: refused.
  AddX(kToolBegin);
  doc->m_state.m_typedValue.Set(10000.5);
  AddX(kToolTyped);
  EXPECT_EQ(GetPendingRec(), nullptr);
}

TEST_F(AxisToolTest, AMoveStaysStrictlyBetweenTheNeighbours) {
  AddLineX(-2000);
  CAxs* line = AddLineX(0);
  AddLineX(3000);
  SelectLine(line);
  doc->m_state.m_snapAxisX = 0;  // as the host does while a vertical line moves
  MoveX(kToolBegin, 0, 0);
  const struct {
    double x;
    bool moved;
  } cases[] = {{-2000, false}, {-1900, true}, {2900, true}, {3000, false}, {3100, false}};
  for (const auto& c : cases) {
    MoveX(kToolMove, c.x, 0);
    EXPECT_EQ(GetPendingRec() != nullptr, c.moved) << c.x;
    CancelPendingRec(doc);
  }
  // Released where it started: no record.
  MoveX(kToolMove, 500, 0);
  MoveX(kToolMove, 0, 0);
  EXPECT_EQ(MoveX(kToolCommit), 0);
  EXPECT_EQ(doc->GetUndoCount(), 3);
  EXPECT_EQ(line->m_value, 0.0);
}

TEST_F(AxisToolTest, MovingALineDragsTheWallsOnItAndUndoPutsThemBack) {
  DrawRoom(0, 0, 4000, 3000);
  CAxs* line = AddLineX(4000);
  ASSERT_NE(line, nullptr);
  SelectLine(line);
  doc->m_state.m_snapAxisX = 0;
  MoveX(kToolBegin, 4000, 0);
  MoveX(kToolMove, 4500, 1000);
  EXPECT_EQ(MoveX(kToolCommit), 1);
  const auto walls = LiveWalls();
  ExpectLine(walls[0]->m_line, 0, 0, 4500, 0);
  ExpectLine(walls[1]->m_line, 4500, 0, 4500, 3000);
  ExpectLine(walls[2]->m_line, 4500, 3000, 0, 3000);
  ASSERT_EQ(InnerRooms().size(), 1u);
  const double area = InnerRooms()[0]->GetArea();

  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【縦の基準線の移動の取り消し】");
  EXPECT_EQ(line->m_value, 4000.0);
  ExpectLine(walls[1]->m_line, 4000, 0, 4000, 3000);
  ASSERT_EQ(InnerRooms().size(), 1u);
  EXPECT_LT(InnerRooms()[0]->GetArea(), area);
  COrvModelApp::Redo(doc);
  EXPECT_EQ(Text(), "【縦の基準線の移動のやり直し】");
  ExpectLine(walls[1]->m_line, 4500, 0, 4500, 3000);
}

TEST_F(AxisToolTest, DiagonalLineIsDrawnMovedByAHandleAndUndone) {
  auto addFree = [&](int event, double x = 0.0, double y = 0.0) {
    return Send(COrvModelApp::AxisAddFree, event, x, y);
  };
  addFree(kToolBegin);
  EXPECT_EQ(Text(), "【斜めの基準線の追加】 ");
  addFree(kToolClick, 0, 0);
  addFree(kToolMove, 3000, 4000);
  EXPECT_EQ(Text(), "【斜めの基準線の追加】 長さ=5000.000 : 角度=53.130 ");
  EXPECT_EQ(addFree(kToolClick, 3000, 4000), 1);
  ASSERT_EQ(LiveLines().size(), 1u);
  CAxs* line = LiveLines()[0];
  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【斜めの基準線の追加の取り消し】");
  COrvModelApp::Redo(doc);
  EXPECT_EQ(Text(), "【斜めの基準線の追加のやり直し】");

  SelectLine(line, kTypeAxsH1);
  Send(COrvModelApp::AxisMovFree, kToolBegin, 3000, 4000);
  Send(COrvModelApp::AxisMovFree, kToolMove, 3000, 0);
  EXPECT_EQ(Send(COrvModelApp::AxisMovFree, kToolCommit), 1);
  ExpectLine(line->GetLine(), 0, 0, 3000, 0);
  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【斜めの基準線の移動の取り消し】");
  ExpectLine(line->GetLine(), 0, 0, 3000, 4000);
  COrvModelApp::Redo(doc);
  EXPECT_EQ(Text(), "【斜めの基準線の移動のやり直し】");
}

TEST_F(AxisToolTest, WithoutAPlaneOrALineEveryEventAnswersZero) {
  doc->m_state.ClearSelection();
  for (int event : {kToolBegin, kToolMove, kToolClick, kToolTyped, kToolCommit, kToolEnd}) {
    EXPECT_EQ(AddX(event, 100, 100), 0);
    EXPECT_EQ(MoveX(event, 100, 100), 0);
  }
  EXPECT_TRUE(LiveLines().empty());
}
