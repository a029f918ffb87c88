// Typed places of a chosen column and a chosen wall entered as a user enters
// them through the real program's windows: the field focused as a click
// focuses it, the keys to whatever has the focus, then Enter.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "shell/tests/ModellingProgram.h"

namespace {

// The wall page and the column page of the Model band.
constexpr char kWallPage[] = "0";
constexpr char kColumnPage[] = "1";
// The top view of the four (MltViw6), where plan points are clicked.
constexpr int kTopView = 2;

class ProgramTypedValueScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  static QJsonArray FirstColumnAt(const QJsonObject& state) {
    return Window(state)["columns"][0].toObject()["at"].toArray();
  }
  static QJsonArray FirstWall(const QJsonObject& state) { return Window(state)["walls"][0].toArray(); }
  // A click of the left button at a plan point of the top view.
  QJsonObject ClickPlan(const QByteArray& at) {
    const QByteArray mouse = "mouse " + QByteArray::number(kTopView);
    Send(mouse + " move " + at);
    Send(mouse + " down " + at);
    return Send(mouse + " up " + at);
  }
  // The field focused as a click focuses it, and the keys typed into it.
  QJsonObject TypeInto(const char* page, const char* field, const char* keys) {
    const QJsonObject state = Send(QByteArray("type Model ") + page + " " + field);
    EXPECT_EQ(state["focus"].toString(), field) << "the field keeps the focus it was given";
    return Send(QByteArray("keys ") + keys);
  }
};

TEST_F(ProgramTypedValueScreenshotTest, AColumnsTypedXMovesItThereWhenEntered) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw6");
  Send(QByteArray("page Model ") + kColumnPage);
  Send("click Model MdlClm");
  ClickPlan("1800 1350");
  Send("click Standard Select");
  QJsonObject state = ClickPlan("1800 1350");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "Clm") << Dump(state);
  const double y = FirstColumnAt(state)[1].toDouble();
  ASSERT_NE(FirstColumnAt(state)[0].toDouble(), 1200.0);
  const int undo = Window(state)["undo"].toInt();

  // Each key moves the column from where it stood; Enter keeps the last.
  state = TypeInto(kColumnPage, "Val0", "1200");
  state = Send("key enter");
  EXPECT_EQ(Window(state)["undo"].toInt(), undo + 1) << "Enter committed the move";
  ASSERT_EQ(Window(state)["columns"].toArray().size(), 1) << Dump(state);
  EXPECT_DOUBLE_EQ(FirstColumnAt(state)[0].toDouble(), 1200.0) << Dump(state);
  EXPECT_DOUBLE_EQ(FirstColumnAt(state)[1].toDouble(), y);
  Send("shot column-typed");
  Keep("column-typed.png", "column-typed.png");
}

TEST_F(ProgramTypedValueScreenshotTest, AWallsTypedStartYShowsTheMoveAndEnterCommitsIt) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw6");
  Send("click Standard Select");
  QJsonObject state = ClickPlan("1800 0");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "Wal") << Dump(state);
  ASSERT_EQ(FirstWall(state), (QJsonArray{0, 0, 3600, 0})) << Dump(state);
  const int undo = Window(state)["undo"].toInt();

  // The typed start shows the moved wall at once, and Enter takes it.
  state = TypeInto(kWallPage, "Val1", "300");
  EXPECT_EQ(FirstWall(state), (QJsonArray{0, 300, 3600, 0})) << Dump(state);
  Send("shot wall-typed");
  Keep("wall-typed.png", "wall-typed.png");
  state = Send("key enter");
  EXPECT_EQ(Window(state)["undo"].toInt(), undo + 1) << "Enter committed the move";
  EXPECT_EQ(FirstWall(state), (QJsonArray{0, 300, 3600, 0})) << Dump(state);
}

}  // namespace
