// The move tools' typed values, key by key: a value the element, a
// neighbour or the rooms refuse takes back the move of a shorter text typed
// on the way, so that Enter commits nothing; a good value after it moves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/document/undo/PendingRec.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/tools/tests/PlacementFixture.h"

namespace {

constexpr char kBadParameter[] = "(処理できないﾊﾟﾗﾒｰﾀです)";

using MoveToolEvent = std::function<int(int)>;

class TypedMoveTest : public PlacementTest {
 protected:
  MoveToolEvent Using(Export tool) {
    return [this, tool](int event) { return tool(doc, &pc, event); };
  }

  CAxs* LastLine() const { return doc->m_basPln.m_lines.back().get(); }
  // A line along y on the main plane at x, away from the room.
  CAxs* AddLineX(double x) {
    SelectElement(kTypeBasPln, &doc->m_basPln);
    Send(COrvModelApp::AxisAddX, kToolBegin);
    Send(COrvModelApp::AxisAddX, kToolClick, x, -5000);
    Send(COrvModelApp::AxisAddX, kToolCommit);
    return LastLine();
  }
  CAxs* AddFreeLine(const CVector2D& from, const CVector2D& to) {
    SelectElement(kTypeBasPln, &doc->m_basPln);
    Send(COrvModelApp::AxisAddFree, kToolBegin);
    Send(COrvModelApp::AxisAddFree, kToolClick, from.x, from.y);
    Send(COrvModelApp::AxisAddFree, kToolMove, to.x, to.y);
    Send(COrvModelApp::AxisAddFree, kToolClick, to.x, to.y);
    return LastLine();
  }
  CWall* WallAlongY(double y) const {
    for (CWall* wall : LiveWalls()) {
      if (wall->m_line.start.y == y && wall->m_line.end.y == y) return wall;
    }
    return nullptr;
  }
  CColumn* AddColumn(const CVector2D& at) {
    doc->m_gui.m_moveMode = 0;
    Send(COrvModelApp::Column, kToolBegin);
    Send(COrvModelApp::Column, kToolClick, at.x, at.y);
    Send(COrvModelApp::Column, kToolCommit);
    return LiveColumns().back();
  }
  // A beam across the room from the south wall's inner face at x, 2000 up.
  CBeam* AddBeam(double x) {
    SelectElement(kTypeWalPnl, SouthInside());
    doc->m_state.m_command = 209;
    Send(COrvModelApp::Beam, kToolBegin);
    doc->m_state.m_start = SetPoint(SouthPlane()->ToPlane({x, 75.0, 2000.0}));
    Send(COrvModelApp::Beam, kToolTyped);
    Send(COrvModelApp::Beam, kToolCommit);
    return doc->m_beams.back();
  }
  // A window dropped on the south wall's inner face at x.
  CAttach* AddWindow(double x) {
    window = MakeWindow();
    CAttach* placed = DropPart(window.get(), SouthInside(), {x, 75, 800});
    Preselect(nullptr);
    return placed;
  }
  CPln* SouthPlane() const { return SouthInside()->GetWalPln(); }
  // The measure shown for the chosen element from the plane's measuring
  // line, grown by the distance: a typed measure.
  void TypeMeasure(double grownBy) { doc->m_state.m_lengthValue.Set(shownMeasure + grownBy); }
  void ShowMeasure() {
    doc->UpdateActive(1);
    shownMeasure = doc->m_state.m_lengthValue.value;
  }

  std::unique_ptr<CParts> window;
  double shownMeasure = 0.0;
};

// Each move tool's element, chosen; a value good on the way, and the final
// one that is refused.
struct TypedMove {
  const char* tool;
  std::function<void()> choose;  // makes the element and chooses it for the move
  MoveToolEvent send;
  std::function<std::vector<double>()> place;  // where the element stands
  std::function<void()> typeGood;
  std::function<void()> typeRefused;
  const char* refusal;  // the end of the status text a refusal shows, if any
};

TEST_F(TypedMoveTest, ARefusedFinalValueLeavesTheElementWhereItWasAndEnterCommitsNothing) {
  CModelState& state = doc->m_state;
  CModelGUI& gui = doc->m_gui;
  CAxs* line = nullptr;
  CAxs* freeLine = nullptr;
  CWall* wall = nullptr;
  CColumn* column = nullptr;
  CBeam* beam = nullptr;
  CAttach* placed = nullptr;
  const TypedMove cases[] = {
      {"reference line, past its neighbour",
       [&] {
         AddLineX(5000);
         line = AddLineX(6000);
         AddLineX(7000);
         SelectElement(kTypeAxsX, line);
         state.m_selSubKind = kTypeAxsLin;
         gui.m_valuesEntry = 1;
       },
       Using(COrvModelApp::AxisMovX), [&] { return std::vector<double>{line->m_value}; },
       [&] { state.m_typedValue.Set(6500); }, [&] { state.m_typedValue.Set(7500); }, nullptr},
      {"free line, no number",
       [&] {
         freeLine = AddFreeLine({-3000, -3000}, {-1000, -2000});
         SelectElement(kTypeAxsFre, freeLine);
         state.m_selSubKind = kTypeAxsLin;
         gui.m_valuesEntry = 1;
       },
       Using(COrvModelApp::AxisMovFree),
       [&] {
         const CLine2D at = freeLine->GetLine();
         return std::vector<double>{at.start.x, at.start.y, at.end.x, at.end.y};
       },
       [&] {
         state.m_start = SetPoint({-2500, -3000});
       },
       [&] { state.m_start = kNoPoint; }, nullptr},
      {"wall, onto the opposite wall",
       [&] {
         wall = WallAlongY(0);
         SelectElement(kTypeWal, wall);
         state.m_selection = {wall, wall};
         state.m_selSubKind = CWall::kHitBody;
         gui.m_moveMode = 1;
         gui.m_valuesEntry = 1;
       },
       Using(COrvModelApp::Wall),
       [&] {
         return std::vector<double>{wall->m_line.start.x, wall->m_line.start.y, wall->m_line.end.x, wall->m_line.end.y};
       },
       [&] { state.m_start.point.y = 300; },
       [&] {
         state.m_start = SetPoint({0, 3000});
         state.m_end = SetPoint({4000, 3000});
       },
       kBadParameter},
      {"column, onto a wall by its corner",
       [&] {
         column = AddColumn({1000, 1000});
         SelectElement(kTypeClm, column);
         state.m_selection = {column, column};
         state.m_selSubKind = CColumn::kHitBody;
         gui.m_moveMode = 1;
         gui.m_valuesEntry = 1;
       },
       Using(COrvModelApp::Column),
       [&] {
         return std::vector<double>{column->m_center.x, column->m_center.y};
       },
       [&] {
         state.m_start = SetPoint({1500, 1000});
       },
       [&] {
         state.m_start = SetPoint({100, 0});
       },
       nullptr},
      {"beam, where a wall stands across it",
       [&] {
         beam = AddBeam(2000);
         // A wall from the north wall half across the room.
         DrawWalls({{2500, 3000}, {2500, 1500}});
         SelectElement(kTypeBem, beam);
         gui.m_moveMode = 1;
         gui.m_valuesEntry = 1;
       },
       Using(COrvModelApp::Beam),
       [&] {
         const CVector3D at = beam->m_pAttach->GetPosition();
         return std::vector<double>{at.x, at.y, at.z};
       },
       [&] {
         state.m_start = SetPoint(SouthPlane()->ToPlane({1500, 75, 2000}));
       },
       [&] {
         state.m_start = SetPoint(SouthPlane()->ToPlane({2500, 75, 2000}));
       },
       nullptr},
      {"placed part, off its wall",
       [&] {
         placed = AddWindow(1000);
         SelectElement(kTypePnlAtc, placed);
         // A measuring line up the wall 1000 to the part's left.
         const double x = SouthPlane()->ToPlane(placed->GetPosition()).x;
         SouthPlane()->SetMeasureAxis(CLine2D({x - 1000, -5000}, {x - 1000, 5000}));
         ShowMeasure();
         gui.m_measureEntry = 1;
       },
       Using(COrvModelApp::Parts),
       [&] {
         const CVector3D at = placed->GetPosition();
         return std::vector<double>{at.x, at.y, at.z};
       },
       [&] { TypeMeasure(300); }, [&] { TypeMeasure(3500); }, nullptr},
  };
  for (const TypedMove& c : cases) {
    SCOPED_TRACE(c.tool);
    c.choose();
    const std::vector<double> before = c.place();
    const int undo = doc->m_undoIndex;

    // The good value on the way moves the element; the refused one takes
    // that back, and Enter commits nothing.
    c.send(kToolBegin);
    c.typeGood();
    EXPECT_EQ(c.send(kToolTyped), 1);
    ASSERT_NE(GetPendingRec(), nullptr);
    ASSERT_NE(c.place(), before) << "the good value shows the move";
    c.typeRefused();
    EXPECT_EQ(c.send(kToolTyped), 1);
    EXPECT_EQ(GetPendingRec(), nullptr);
    EXPECT_EQ(c.place(), before) << "the element is back where it was";
    if (c.refusal != nullptr) {
      EXPECT_TRUE(Text().ends_with(c.refusal)) << Text();
    }
    EXPECT_EQ(c.send(kToolCommit), 0);
    EXPECT_EQ(c.place(), before);
    EXPECT_EQ(doc->m_undoIndex, undo) << "no undo step";
    EXPECT_EQ(InnerRooms().size(), 1u);
    c.send(kToolEnd);

    // A good value after a refused one moves the element, and Enter commits it.
    c.send(kToolBegin);
    c.typeRefused();
    c.send(kToolTyped);
    c.typeGood();
    c.send(kToolTyped);
    const std::vector<double> moved = c.place();
    EXPECT_NE(moved, before);
    EXPECT_EQ(c.send(kToolCommit), 1);
    EXPECT_EQ(c.place(), moved);
    EXPECT_EQ(doc->m_undoIndex, undo + 1);
    c.send(kToolEnd);
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(c.place(), before);

    gui.m_moveMode = 0;
    gui.m_valuesEntry = 0;
    gui.m_measureEntry = 0;
  }
}

// The chosen wall's ends typed field by field, a line on the way refused:
// the refusal keeps every typed value, the wall stays where it was with
// nothing pending, and the fields typed after it reach the line they give
// together. Typed in turn and entered once, or entered after each field
// (the host's Enter does nothing while a refused line waits).
TEST_F(TypedMoveTest, ALineRefusedOnTheWayKeepsTheTypedEndsAndTheLaterFieldsReachTheirLine) {
  CModelState& state = doc->m_state;
  CModelGUI& gui = doc->m_gui;
  CWall* wall = WallAlongY(0);
  ASSERT_NE(wall, nullptr);
  const CLine2D before = wall->m_line;
  struct Typed {
    bool end;  // the end point's field, else the start point's
    int axis;  // 0 x, 1 y
    double value;
    bool refused;  // the line the fields give so far is refused
  };
  struct Order {
    const char* what;
    std::vector<Typed> fields;
    CLine2D line;  // where the wall stands at last
  };
  const Order orders[] = {
      {"the start onto the end, then the end below",
       {{false, 0, 4000, true}, {true, 1, -2000, false}},
       CLine2D({4000, 0}, {4000, -2000})},
      {"the end onto the start, then the start below",
       {{true, 0, 0, true}, {false, 1, -2000, false}},
       CLine2D({0, -2000}, {0, 0})},
      {"all four, the first refused",
       {{false, 0, 4000, true}, {true, 1, -1000, false}, {true, 0, 0, false}, {false, 1, -1000, false}},
       CLine2D({4000, -1000}, {0, -1000})},
  };
  for (const Order& order : orders) {
    for (const bool enterEach : {false, true}) {
      SCOPED_TRACE(std::string(order.what) + (enterEach ? ", Enter after each" : ", Enter at last"));
      const int undo = doc->m_undoIndex;
      SelectElement(kTypeWal, wall);
      state.m_selection = {wall, wall};
      state.m_selSubKind = CWall::kHitBody;
      gui.m_moveMode = 1;
      gui.m_valuesEntry = 1;
      Wall(kToolBegin);
      COptVector3D start = state.m_start;
      COptVector3D end = state.m_end;
      int entered = 0;
      for (const Typed& field : order.fields) {
        COptVector3D& typed = field.end ? end : start;
        (field.axis == 0 ? typed.point.x : typed.point.y) = field.value;
        // The host sends the field's point, its other coordinate as its field shows it.
        (field.end ? state.m_end : state.m_start) = typed;
        const CLine2D standing = wall->m_line;
        EXPECT_EQ(Wall(kToolTyped), 1);
        if (field.refused) {
          EXPECT_EQ(GetPendingRec(), nullptr);
          ExpectLine(wall->m_line, standing.start.x, standing.start.y, standing.end.x, standing.end.y);
          EXPECT_TRUE(Text().ends_with(kBadParameter)) << Text();
          EXPECT_EQ(doc->m_undoIndex, undo + entered) << "no undo step";
        } else {
          ASSERT_NE(GetPendingRec(), nullptr);
        }
        // The fields keep what was typed, refused or not.
        ExpectLine(CLine2D({state.m_start.point.x, state.m_start.point.y}, {state.m_end.point.x, state.m_end.point.y}),
                   start.point.x, start.point.y, end.point.x, end.point.y);
        EXPECT_TRUE(state.m_start.IsSet() && state.m_end.IsSet());
        if (enterEach && !field.refused) {
          EXPECT_EQ(Wall(kToolCommit), 1);
          ++entered;
          // The next field begins the entry again from where the wall stands.
          Wall(kToolBegin);
        }
      }
      if (!enterEach) {
        EXPECT_EQ(Wall(kToolCommit), 1);
        ++entered;
      }
      ExpectLine(wall->m_line, order.line.start.x, order.line.start.y, order.line.end.x, order.line.end.y);
      EXPECT_EQ(doc->m_undoIndex, undo + entered);
      Wall(kToolEnd);
      gui.m_moveMode = 0;
      gui.m_valuesEntry = 0;
      for (int i = 0; i < entered; ++i) ASSERT_EQ(COrvModelApp::Undo(doc), 1);
      ExpectLine(wall->m_line, before.start.x, before.start.y, before.end.x, before.end.y);
    }
  }
}

}  // namespace
