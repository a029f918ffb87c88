// Drawing, typing values and picking in the real program as a user meets
// them: walls drawn with the mouse, values typed into the wall page, a part
// and a wall picked in the plan.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QString>
#include <cmath>

#include "shell/tests/ModellingProgram.h"

namespace {

class ProgramDrawingScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  // Four views: view 2 is the plan from above.
  QJsonObject FourViews() { return Send("click MltViw MltViw6"); }
  // A press and a release of the left button at a point of the plan, the
  // pointer moved there first.
  QJsonObject Press(const QByteArray& at) {
    Send("mouse 2 move " + at);
    Send("mouse 2 down " + at);
    return Send("mouse 2 up " + at);
  }
  // A press at one point, a drag to the other and the button let go there.
  QJsonObject Drag(const QByteArray& from, const QByteArray& to) {
    Send("mouse 2 move " + from);
    Send("mouse 2 down " + from);
    Send("mouse 2 move " + to);
    return Send("mouse 2 up " + to);
  }
  static bool IsHighlight(const QColor& colour) {
    return colour.red() > 200 && colour.green() > 200 && colour.blue() < 100;
  }
};

TEST_F(ProgramDrawingScreenshotTest, UndoRedoEscapeAndAToolChangeForgetTheStartOfAWallDrawnByADrag) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  FourViews();
  Send("click Model MdlWalDrw");
  Press("0 0");
  QJsonObject state = Press("4000 0");
  ASSERT_EQ(Window(state)["walls"].toArray(), QJsonArray({QJsonValue(QJsonArray({0, 0, 4000, 0}))}));

  const QJsonArray drawn{QJsonValue(QJsonArray({0, 0, 4000, 0}))};
  for (const char* forget : {"click Standard Undo", "click Standard Redo", "key escape", "click Model MdlClm"}) {
    const bool redo = QByteArray(forget).endsWith("Redo");
    // Redo is offered only after an undo: the drawn wall is undone first.
    if (redo) Send("click Standard Undo");
    const QJsonArray before = redo ? QJsonArray() : drawn;
    const int steps = Window(Send("report"))["undo"].toInt();
    // The dragged wall shows until the next press would end it.
    state = Drag("4000 0", "4000 3000");
    ASSERT_EQ(Walls(state), before.size() + 1) << forget;
    Send("shot dragged");
    state = Send(forget);
    if (QByteArray(forget).endsWith("MdlClm")) state = Send("click Model MdlWalDrw");
    EXPECT_EQ(Window(state)["walls"].toArray(), before) << forget << ": only the dragged wall is gone";
    EXPECT_EQ(Window(state)["undo"].toInt(), steps) << forget << ": nothing is undone or redone";
    // The next press starts a wall of its own instead of ending one that
    // began where the dragged wall did.
    state = Press("8000 2000");
    EXPECT_EQ(Window(state)["walls"].toArray(), before) << forget;
    EXPECT_EQ(Window(state)["undo"].toInt(), steps) << forget;
    Send("key escape");
    if (redo) {
      ASSERT_EQ(Window(Send("click Standard Redo"))["walls"].toArray(), drawn);
    }
  }
  Drag("4000 0", "4000 3000");
  Send("click Standard Undo");
  Press("8000 2000");
  Send("shot after_undo");
  Keep("dragged.png", "wall_dragged.png");
  Keep("after_undo.png", "wall_dragged_undone_and_pressed_again.png");
}

TEST_F(ProgramDrawingScreenshotTest, ATypedValueThatIsNoNumberOrOutOfItsRangeIsRefusedAndBuildsNothing) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  Send("click Model MdlWalDrw");
  Send("type Model 0 Val0 abc");
  QJsonObject state = Send("key tab");
  EXPECT_EQ(LastMessage(state), QString::fromUtf8("「開始点 X」には -10000 から 10000 までの数値を入力してください。"));
  EXPECT_EQ(state["focus"].toString(), "Val0") << "the field keeps the focus";

  // A far end is refused by Enter as well, and nothing is built.
  Send("type Model 0 Val0 0");
  Send("key tab");
  Send("keys 0");
  Send("key tab");
  Send("keys 3600");
  Send("key tab");
  Send("keys 1e9");
  state = Send("key enter");
  EXPECT_EQ(LastMessage(state), QString::fromUtf8("「終了点 Y」には -10000 から 10000 までの数値を入力してください。"));
  EXPECT_EQ(state["focus"].toString(), "Val3");
  EXPECT_EQ(Window(state)["undo"].toInt(), 0);
  // At most the preview of a number typed on the way ("1") shows.
  for (const QJsonValue wall : Window(state)["walls"].toArray()) {
    for (const QJsonValue end : wall.toArray()) EXPECT_LE(std::abs(end.toDouble()), 10000.0);
  }
  Send("shot refused");
  Keep("refused.png", "typed_value_refused.png");

  // Put right, the same entry builds the wall.
  Send("type Model 0 Val3 0");
  state = Send("key enter");
  EXPECT_EQ(Window(state)["walls"].toArray(), QJsonArray({QJsonValue(QJsonArray({0, 0, 3600, 0}))}));
}

TEST_F(ProgramDrawingScreenshotTest, AClickOnAPlacedPartHighlightsThePartAndTheFloorItStandsOn) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  ASSERT_EQ(Walls(TypeRoom()), 4);
  FourViews();
  QJsonObject state = Send(QString::fromUtf8("drag 1 テーブル/ダイニングテーブル 2 1800 1350").toUtf8());
  const QJsonArray placed = Window(state)["placed"].toArray();
  ASSERT_EQ(placed.size(), 1);
  const int half = placed[0]["width"].toInt() / 2;

  Send("click Standard Select");
  Press("1800 1350");
  const QImage picked = Shot("part_picked");
  Keep("part_picked.png", "placed_part_picked.png");
  // The table's outline is highlighted, and so is the floor it stands and
  // moves on, along its edges far from the table.
  EXPECT_TRUE(IsHighlight(ColourAt(picked, QByteArray::number(1800 - half) + " 1350")));
  for (const char* floorEdge : {"75 1350", "1800 75", "3525 1350"}) {
    EXPECT_TRUE(IsHighlight(ColourAt(picked, floorEdge))) << floorEdge;
  }
}

TEST_F(ProgramDrawingScreenshotTest, ARightClickTwoPixelsBesideAThinWallPicksIt) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  ASSERT_EQ(Walls(TypeRoom()), 4);
  FourViews();
  // Beside the outer face of the left wall (centre line x 0, 150 thick).
  const QJsonObject state = Send("mouse 2 rdown -75 1350 -2 0");
  EXPECT_EQ(Window(state)["selTyp"].toString(), QString("Wal"));
  Send("shot wall_picked");
  Keep("wall_picked.png", "thin_wall_right_clicked.png");
}

// A door set into a wall from the front elevation stands in the wall between
// its faces: the plan shows nothing of it outside the wall's outer face.
TEST_F(ProgramDrawingScreenshotTest, ADoorSetIntoAWallShowsNothingOfItOutsideTheWallInThePlan) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  ASSERT_EQ(Walls(TypeRoom()), 4);
  FourViews();
  const QJsonObject state = Send(QString::fromUtf8("drag 1 建具/片開きドア 4 1800 0 1000").toUtf8());
  ASSERT_EQ(Window(state)["placed"].toArray().size(), 1);
  const QImage door = Shot("door_in_wall");
  Keep("door_in_wall.png", "door_in_wall_plan.png");
  EXPECT_TRUE(IsWood(ColourAt(door, "1800 -75 1000", "1"))) << "the perspective shows the door";
  // Beyond the outer face of the front wall (centre line y 0, 150 thick),
  // along the door's width.
  for (const char* outside : {"1500 -150", "1800 -150", "2100 -150", "1650 -300", "1950 -300", "1800 -500"}) {
    const QColor colour = ColourAt(door, outside);
    EXPECT_FALSE(IsWood(colour)) << outside << ": " << colour.name().toStdString();
  }
}

}  // namespace
