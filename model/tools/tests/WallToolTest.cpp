#include <gtest/gtest.h>

#include "model/document/undo/PendingRec.h"
#include "model/tools/tests/ToolFixture.h"

namespace {

class WallToolTest : public ToolTest {
 protected:
  int Rect(int event, double x = 0.0, double y = 0.0) { return Send(COrvModelApp::WallRect, event, x, y); }

  // A wall drawn and committed with the single wall tool.
  CWall* DrawWall(double x0, double y0, double x1, double y1) {
    Wall(kToolBegin);
    Wall(kToolClick, x0, y0);
    Wall(kToolMove, x1, y1);
    Wall(kToolClick, x1, y1);
    Wall(kToolEnd);
    return doc->m_walls.empty() ? nullptr : doc->m_walls.back();
  }

  // The wall selected by its handle, and the move tool begun on it.
  void BeginMove(CWall* wall, int handle) {
    CModelState& state = doc->m_state;
    state.ClearSelection();
    state.m_selType = kTypeWal;
    state.m_selSubKind = handle;
    state.m_selection = {wall, wall};
    doc->m_gui.m_moveMode = 1;
    Wall(kToolBegin);
  }
};

}  // namespace

TEST_F(WallToolTest, SingleWallIsPendingWhileThePointerMovesAndCommittedByTheClick) {
  EXPECT_EQ(Wall(kToolBegin), 1);
  EXPECT_EQ(Text(), "【壁の作成】 ");
  // Before the first click the start point follows the pointer.
  EXPECT_EQ(Wall(kToolMove, 0, 0), 1);
  EXPECT_EQ(Wall(kToolMove, 0, 0), 0);
  EXPECT_EQ(Wall(kToolClick, 0, 0), 1);
  EXPECT_TRUE(doc->m_gui.m_started);

  EXPECT_EQ(Wall(kToolMove, 2000, 0), 1);
  EXPECT_EQ(Wall(kToolMove, 3000, 4000), 1);
  EXPECT_EQ(Text(), "【壁の作成】 長さ=5000.000 : 角度=53.130 ");
  ASSERT_EQ(LiveWalls().size(), 1u);  // the pending wall follows the pointer
  // The pending wall's own undo and redo, as each move runs them, leave the
  // text: only a committed record writes its undo text.
  ASSERT_NE(GetPendingRec(), nullptr);
  GetPendingRec()->Undo(doc);
  EXPECT_EQ(Text(), "【壁の作成】 長さ=5000.000 : 角度=53.130 ");
  GetPendingRec()->Redo(doc);
  EXPECT_EQ(Text(), "【壁の作成】 長さ=5000.000 : 角度=53.130 ");
  EXPECT_EQ(doc->GetUndoCount(), 0);
  // The same snapped point again changes nothing.
  EXPECT_EQ(Wall(kToolMove, 3000, 4000), 0);

  EXPECT_EQ(Wall(kToolClick, 3000, 4000), 1);
  EXPECT_EQ(GetPendingRec(), nullptr);
  EXPECT_EQ(doc->GetUndoCount(), 1);
  EXPECT_FALSE(doc->m_gui.m_started);
  EXPECT_EQ(Text(), "【壁の作成】 ");
  ASSERT_EQ(LiveWalls().size(), 1u);
  ExpectLine(LiveWalls()[0]->m_line, 0, 0, 3000, 4000);
  EXPECT_EQ(LiveWalls()[0]->GetTreeInfo()->GetName(), "壁-1");

  EXPECT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(Text(), "【壁の作成の取り消し】");
  EXPECT_TRUE(LiveWalls().empty());
  EXPECT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(Text(), "【壁の作成のやり直し】");
  EXPECT_EQ(LiveWalls().size(), 1u);
}

TEST_F(WallToolTest, ContinuousWallsStartWhereThePreviousEnded) {
  doc->m_gui.m_continuous = 1;
  Wall(kToolBegin);
  EXPECT_EQ(Text(), "【連続の壁の作成】 ");
  Wall(kToolClick, 0, 0);
  Wall(kToolMove, 3000, 0);
  Wall(kToolClick, 3000, 0);
  EXPECT_TRUE(doc->m_gui.m_started);
  EXPECT_NEAR(doc->m_state.m_start.point.x, 3000, 1e-9);
  Wall(kToolMove, 3000, 2000);
  EXPECT_EQ(Text(), "【連続の壁の作成】 長さ=2000.000 : 角度=90.000 ");
  EXPECT_EQ(Wall(kToolCommitStop), 1);
  EXPECT_FALSE(doc->m_gui.m_started);
  ASSERT_EQ(LiveWalls().size(), 2u);
  ExpectLine(LiveWalls()[0]->m_line, 0, 0, 3000, 0);
  ExpectLine(LiveWalls()[1]->m_line, 3000, 0, 3000, 2000);
  EXPECT_EQ(doc->GetUndoCount(), 2);
}

TEST_F(WallToolTest, ClicksOnTheWorkPlanesEdgeAreCornersAndClicksBeyondItAddNone) {
  // The plane spans ±10000, the view's 1000 pixels at 20 a pixel: x = 10030
  // is on the edge as it is drawn, x = 10400 well beyond it.
  doc->m_gui.m_continuous = 1;
  Wall(kToolBegin);
  const auto click = [this](double x, double y) {
    Wall(kToolMove, x, y);
    Wall(kToolClick, x, y);
  };
  click(0, 0);
  click(10030, 0);
  EXPECT_EQ(Text(), "【連続の壁の作成】 ");
  click(10400, 5000);
  EXPECT_EQ(Text(), "【連続の壁の作成】 壁を作成できない場所です");
  EXPECT_NEAR(doc->m_state.m_start.point.x, 10000, 1e-9);
  click(10000, 5000);
  Wall(kToolEnd);
  ASSERT_EQ(LiveWalls().size(), 2u);
  ExpectLine(LiveWalls()[0]->m_line, 0, 0, 10000, 0);
  ExpectLine(LiveWalls()[1]->m_line, 10000, 0, 10000, 5000);

  // A first click off the plane starts nothing.
  Wall(kToolBegin);
  Wall(kToolClick, -10400, 0);
  EXPECT_FALSE(doc->m_gui.m_started);
  EXPECT_EQ(Text(), "【連続の壁の作成】 壁を作成できない場所です");
  Wall(kToolEnd);
  EXPECT_EQ(LiveWalls().size(), 2u);
}

TEST_F(WallToolTest, ASegmentContinuingAWallExtendsIt) {
  CWall* wall = DrawWall(0, 0, 3000, 0);
  ASSERT_NE(wall, nullptr);
  Wall(kToolBegin);
  Wall(kToolClick, 3000, 0);
  Wall(kToolMove, 5000, 0);
  EXPECT_EQ(Text(), "【壁の作成】 長さ=2000.000 : 角度=0.000 (連結しました)");
  Wall(kToolClick, 5000, 0);
  ASSERT_EQ(LiveWalls().size(), 1u);
  ExpectLine(wall->m_line, 0, 0, 5000, 0);

  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【壁の移動の取り消し】");
  ExpectLine(wall->m_line, 0, 0, 3000, 0);
  COrvModelApp::Redo(doc);
  EXPECT_EQ(Text(), "【壁の移動のやり直し】");
  ExpectLine(wall->m_line, 0, 0, 5000, 0);
}

TEST_F(WallToolTest, ASegmentOnAWallBuildsNothing) {
  DrawWall(0, 0, 3000, 0);
  Wall(kToolBegin);
  Wall(kToolClick, 1000, 0);
  EXPECT_EQ(Wall(kToolMove, 2000, 0), 1);
  EXPECT_EQ(GetPendingRec(), nullptr);
  EXPECT_EQ(Text(), "【壁の作成】 ");
  EXPECT_EQ(Wall(kToolClick, 2000, 0), 0);
  EXPECT_EQ(LiveWalls().size(), 1u);
  EXPECT_EQ(doc->GetUndoCount(), 1);
}

TEST_F(WallToolTest, CancelKeepsTheStartPointAndEndForgetsIt) {
  Wall(kToolBegin);
  Wall(kToolClick, 0, 0);
  Wall(kToolMove, 2000, 0);
  EXPECT_EQ(Wall(kToolCancel), 1);
  EXPECT_EQ(Text(), "");
  EXPECT_TRUE(LiveWalls().empty());
  EXPECT_TRUE(doc->m_gui.m_started);
  // The next move builds a wall from the kept start.
  Wall(kToolMove, 0, 1000);
  ASSERT_EQ(LiveWalls().size(), 1u);
  ExpectLine(LiveWalls()[0]->m_line, 0, 0, 0, 1000);

  EXPECT_EQ(Wall(kToolEnd), 1);
  EXPECT_TRUE(LiveWalls().empty());
  EXPECT_FALSE(doc->m_gui.m_started);
  EXPECT_FALSE(doc->m_state.m_start.IsSet());
  // The next click starts afresh.
  Wall(kToolClick, 1000, 1000);
  EXPECT_TRUE(doc->m_gui.m_started);
  EXPECT_NEAR(doc->m_state.m_start.point.x, 1000, 1e-9);
  EXPECT_EQ(doc->GetUndoCount(), 0);
}

TEST_F(WallToolTest, TypedPointsRebuildThePendingWallAndEnterCommitsIt) {
  CModelState& state = doc->m_state;
  Wall(kToolBegin);
  Wall(kToolClick, 0, 0);
  state.m_start.Set(CVector3D(0, 0, 0));
  state.m_end.Set(CVector3D(0, 2500, 0));
  state.m_entryChanged = 0;
  EXPECT_EQ(Wall(kToolTyped), 1);
  EXPECT_EQ(state.m_entryChanged, 1);
  ASSERT_EQ(LiveWalls().size(), 1u);
  ExpectLine(LiveWalls()[0]->m_line, 0, 0, 0, 2500);
  // An unusable entry takes back the wall of the one before, so that Enter
  // would make none; a good one after it makes its wall again.
  const CVector3D end = state.m_end.point;
  for (const bool usable : {false, true}) {
    state.m_end.Set(usable ? end : state.m_start.point);
    state.m_entryChanged = 0;
    Wall(kToolTyped);
    EXPECT_EQ(state.m_entryChanged, usable ? 1 : 0);
    EXPECT_EQ(GetPendingRec() != nullptr, usable);
    EXPECT_EQ(LiveWalls().size(), usable ? 1u : 0u);
  }
  EXPECT_EQ(Wall(kToolCommit), 1);
  ExpectLine(LiveWalls()[0]->m_line, 0, 0, 0, 2500);
  EXPECT_EQ(doc->GetUndoCount(), 1);
}

TEST_F(WallToolTest, RectangleMakesFourWallsAnticlockwise) {
  EXPECT_EQ(Rect(kToolBegin), 1);
  EXPECT_EQ(Text(), "【矩形の壁の作成】 ");
  Rect(kToolClick, 4000, 3000);
  Rect(kToolMove, 0, 0);
  EXPECT_EQ(Text(), "【矩形の壁の作成】 幅=-4000.000 : 奥行=-3000.000 ");
  EXPECT_EQ(Rect(kToolCommitStop), 0);
  EXPECT_EQ(Rect(kToolClick, 0, 0), 1);
  const auto walls = LiveWalls();
  ASSERT_EQ(walls.size(), 4u);
  ExpectLine(walls[0]->m_line, 4000, 3000, 0, 3000);
  ExpectLine(walls[1]->m_line, 0, 3000, 0, 0);
  ExpectLine(walls[2]->m_line, 0, 0, 4000, 0);
  ExpectLine(walls[3]->m_line, 4000, 0, 4000, 3000);
  EXPECT_EQ(doc->GetUndoCount(), 1);
  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【矩形の壁の作成の取り消し】");
  EXPECT_TRUE(LiveWalls().empty());
}

TEST_F(WallToolTest, RectangleWithdrawsWallsInsideAndCutsWallsAcrossItsSides) {
  CWall* inside = DrawWall(1000, 1000, 2000, 1000);
  CWall* oneEnd = DrawWall(3000, 1500, 6000, 1500);
  CWall* through = DrawWall(-2000, 2000, 6000, 2000);
  Rect(kToolBegin);
  Rect(kToolClick, 0, 0);
  Rect(kToolMove, 4000, 3000);
  ASSERT_NE(GetPendingRec(), nullptr);
  EXPECT_FALSE(inside->IsAlive());
  ExpectLine(oneEnd->m_line, 4000, 1500, 6000, 1500);
  ExpectLine(through->m_line, -2000, 2000, 0, 2000);
  // The sides are cut where walls cross them (three pieces on the right,
  // two on the left); the far part of the wall through it is a new wall.
  EXPECT_EQ(LiveWalls().size(), 2u + 7u + 1u);
  Rect(kToolClick, 4000, 3000);

  COrvModelApp::Undo(doc);
  EXPECT_TRUE(inside->IsAlive());
  ExpectLine(oneEnd->m_line, 3000, 1500, 6000, 1500);
  ExpectLine(through->m_line, -2000, 2000, 6000, 2000);
  EXPECT_EQ(LiveWalls().size(), 3u);
  COrvModelApp::Redo(doc);
  EXPECT_FALSE(inside->IsAlive());
  EXPECT_EQ(LiveWalls().size(), 10u);
}

TEST_F(WallToolTest, MoveToolDragsTheBodyOrAnEnd) {
  CWall* wall = DrawWall(0, 0, 3000, 0);
  BeginMove(wall, CWall::kHitEnd);
  EXPECT_EQ(Wall(kToolMove, 3000, 2000), 1);
  ExpectLine(wall->m_line, 0, 0, 3000, 2000);
  EXPECT_EQ(Wall(kToolCommit), 1);
  EXPECT_EQ(doc->GetUndoCount(), 2);

  BeginMove(wall, CWall::kHitBody);
  Wall(kToolMove, 1500, 3000);
  ExpectLine(wall->m_line, 0, 2000, 3000, 4000);
  Wall(kToolCommit);
  COrvModelApp::Undo(doc);
  EXPECT_EQ(Text(), "【壁の移動の取り消し】");
  ExpectLine(wall->m_line, 0, 0, 3000, 2000);
  // The ends the fields show follow the chosen wall back and forth.
  const auto expectShown = [this](double x0, double y0, double x1, double y1) {
    const CModelState& state = doc->m_state;
    ASSERT_TRUE(state.m_start.IsSet() && state.m_end.IsSet());
    ExpectLine(CLine2D(state.m_start.point, state.m_end.point), x0, y0, x1, y1);
  };
  expectShown(0, 0, 3000, 2000);
  COrvModelApp::Redo(doc);
  expectShown(0, 2000, 3000, 4000);
  COrvModelApp::Undo(doc);
  expectShown(0, 0, 3000, 2000);

  // Released where it started: no record.
  BeginMove(wall, CWall::kHitStart);
  Wall(kToolMove, 500, 0);
  Wall(kToolMove, 0, 0);
  EXPECT_EQ(Wall(kToolCommit), 0);
  EXPECT_EQ(doc->GetUndoCount(), 3);  // the undone move is still there to redo
  EXPECT_EQ(doc->m_undoIndex, 2);
}

TEST_F(WallToolTest, TypedEndsOrATypedMeasureMoveTheChosenWall) {
  const struct {
    const char* entry;
    bool measure;
    double typed;  // the start's y, or how much the measure from the measuring line grows
    CLine2D to;
  } cases[] = {
      {"values", false, 300, {{0, 300}, {3000, 0}}},
      {"measure", true, 500, {{0, 500}, {3000, 500}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    CWall* wall = DrawWall(0, 0, 3000, 0);
    ASSERT_NE(wall, nullptr);
    // A measuring line along y = -2000: the wall is measured from it.
    doc->m_basPln.SetMeasureAxis(CLine2D({-5000, -2000}, {5000, -2000}));
    doc->m_gui.m_valuesEntry = c.measure ? 0 : 1;
    doc->m_gui.m_measureEntry = c.measure ? 1 : 0;
    BeginMove(wall, CWall::kHitBody);
    doc->UpdateActive(1);
    const double shown = doc->m_state.m_lengthValue.value;
    doc->m_state.m_entryChanged = 0;
    // Key by key: a value on the way, then the one entered, each rebuilding
    // the move from the wall's old place.
    for (const double share : {0.1, 1.0}) {
      if (c.measure) {
        doc->m_state.m_lengthValue.Set(shown + share * c.typed);
      } else {
        doc->m_state.m_start.point.y = share * c.typed;
      }
      EXPECT_EQ(Wall(kToolTyped), 1);
    }
    EXPECT_EQ(doc->m_state.m_entryChanged, 1) << "the entry may be committed";
    EXPECT_EQ(Wall(kToolCommit), 1);
    ExpectLine(wall->m_line, c.to.start.x, c.to.start.y, c.to.end.x, c.to.end.y);
    doc->m_gui.m_valuesEntry = 0;
    doc->m_gui.m_measureEntry = 0;
    doc->m_gui.m_moveMode = 0;
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    ExpectLine(wall->m_line, 0, 0, 3000, 0);
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);  // the wall's drawing
  }
}

// Undoing a wall's or a column's creation writes its undo text and then
// shows the selection: a chosen wall keeps its own text, and with nothing
// chosen the undo text stays.
TEST_F(WallToolTest, UndoingACreationLeavesAChosenWallsTextAndOtherwiseItsOwn) {
  DrawWalls({{0, 0}, {3000, 0}});
  CWall* chosen = LiveWalls().front();
  doc->m_gui.m_moveMode = 0;
  Wall(kToolBegin);
  Wall(kToolMove, 0, 2000);
  Wall(kToolClick, 0, 2000);
  Wall(kToolMove, 3000, 2000);
  Wall(kToolClick, 3000, 2000);
  Wall(kToolEnd);
  ASSERT_EQ(LiveWalls().size(), 2u);
  doc->m_gui.m_moveMode = 0;
  Send(COrvModelApp::Column, kToolBegin);
  Send(COrvModelApp::Column, kToolClick, 1500, 1000);
  ASSERT_EQ(Send(COrvModelApp::Column, kToolCommit), 1);
  for (const char* expected : {"【柱の作成の取り消し】", "【壁の作成の取り消し】"}) {
    SCOPED_TRACE(expected);
    doc->m_state.m_selType = kTypeWal;
    doc->m_state.m_selection = {chosen, chosen};
    doc->UpdateActive(0);
    const std::string wallText = Text();
    ASSERT_EQ(wallText.rfind("【壁】", 0), 0u) << wallText;
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(Text(), wallText) << "the chosen wall's text stays";
    ASSERT_EQ(COrvModelApp::Redo(doc), 1);
    COrvModelApp::UnSelect(doc);
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(Text(), expected) << "nothing chosen: the undo text";
  }
}
