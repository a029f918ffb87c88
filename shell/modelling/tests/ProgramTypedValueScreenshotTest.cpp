// Typed places and measures of chosen columns, walls, beams and placed parts
// entered as a user enters them through the real program's windows: the
// field focused as a click focuses it, the keys to whatever has the focus,
// then Enter.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <filesystem>
#include <utility>

#include "shell/tests/ModellingProgram.h"

namespace {

// The wall page and the column page of the Model band.
constexpr char kWallPage[] = "0";
constexpr char kColumnPage[] = "1";
constexpr char kBeamPage[] = "2";
constexpr char kCeilingPage[] = "4";
constexpr char kAxisPage[] = "5";
constexpr char kMeasurePage[] = "6";
// The inner face of the room's far wall (y = 2700, 150 thick) as the
// perspective view 1 shows it, at 1500 above the floor.
constexpr char kFarWallFace[] = "1800 2625 1500";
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
  QJsonObject ClickPlan(const QByteArray& at) { return ClickView(kTopView, at); }
  static QJsonObject FirstBeam(const QJsonObject& state) { return Window(state)["beams"][0].toObject(); }
  // The edit lines of the room's ceiling, each its place and height.
  static QJsonArray CeilingLines(const QJsonObject& state) {
    return Window(state)["ceilings"][0].toObject()["lines"].toArray();
  }
  static int Undo(const QJsonObject& state) { return Window(state)["undo"].toInt(); }
  // The text a value field of the Model band shows.
  static QString Field(const QJsonObject& state, const char* field) {
    return state["texts"].toObject()[QString("Model/") + field].toString();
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

TEST_F(ProgramTypedValueScreenshotTest, AVerticalBeamsTypedPlaceMovesItAlongItsWallWhenEntered) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send(QByteArray("page Model ") + kBeamPage);
  Send("click Model MdlBemVer");
  ClickView(1, kFarWallFace);
  QJsonObject state = Send("click Model MdlBemVer");
  ASSERT_EQ(Window(state)["beams"].toArray().size(), 1) << Dump(state);
  ASSERT_EQ(FirstBeam(state)["kind"].toInt(), 2);
  const QJsonArray made = FirstBeam(state)["at"].toArray();
  Send("click Standard Select");
  state = ClickView(1, QByteArray::number(made[0].toDouble()) + " 2625 1500");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "Bem") << Dump(state);
  const int undo = Window(state)["undo"].toInt();
  const QString height = Field(state, "Val1");
  ASSERT_FALSE(height.isEmpty()) << Dump(state);

  // The place runs along the wall's face from its middle.
  TypeInto(kBeamPage, "Val0", "-1000");
  state = Send("key enter");
  EXPECT_EQ(Window(state)["undo"].toInt(), undo + 1) << "Enter committed the move";
  EXPECT_EQ(Window(state)["selTyp"].toString(), "Bem") << "the beam stays chosen";
  // The committed move leaves the move tool no start point: the fields are
  // empty for the next move.
  EXPECT_EQ(Field(state, "Val0"), "") << Dump(state);
  EXPECT_EQ(Field(state, "Val1"), "");
  ASSERT_EQ(Window(state)["beams"].toArray().size(), 1);
  const QJsonArray at = FirstBeam(state)["at"].toArray();
  EXPECT_DOUBLE_EQ(at[0].toDouble(), 800.0) << Dump(state);
  EXPECT_DOUBLE_EQ(at[1].toDouble(), made[1].toDouble());
  EXPECT_DOUBLE_EQ(at[2].toDouble(), made[2].toDouble());
  Send("shot beam-place-typed");
  Keep("beam-place-typed.png", "beam-place-typed.png");
}

// The measuring line laid along a reference line of the floor, the part
// chosen, and its distance from the line typed into the measure field.
TEST_F(ProgramTypedValueScreenshotTest, APlacedPartsTypedMeasurePutsItThatFarFromTheMeasuringLine) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  ASSERT_EQ(Window(ChooseFloor())["selTyp"].toString(), "RomPln");
  Send(QByteArray("page Model ") + kAxisPage);
  Send("click Model AxsAddY");
  TypeInto(kAxisPage, "Val0", "-800");
  ASSERT_EQ(SurfaceLines(Send("key enter")).size(), 1) << "a line across the floor at x 1000";
  Send("key escape");
  QJsonObject state = Send(QString::fromUtf8("drag 1 テーブル/ダイニングテーブル 2 2600 1350").toUtf8());
  ASSERT_EQ(Window(state)["placed"].toArray().size(), 1) << Dump(state);
  const QJsonArray placedAt = Window(state)["placed"][0]["at"].toArray();

  Send(QByteArray("page Model ") + kMeasurePage);
  Send("click Model MsrAxsSel");
  ClickPlan("1000 1800");
  Send("click Model MsrTgtSel");
  state = ClickPlan(QByteArray::number(placedAt[0].toDouble()) + " 1350");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "PnlAtc") << Dump(state);
  const double measured = state["combos"].toObject()["ValMsr"].toObject()["text"].toString().toDouble();
  ASSERT_GT(measured, 500.0) << Dump(state);
  const int undo = Window(state)["undo"].toInt();

  state = Send(QByteArray("type Model ") + kMeasurePage + " ValMsr");
  EXPECT_EQ(state["focus"].toString(), "ValMsr") << "the field keeps the focus it was given";
  state = Send("keys 500");
  EXPECT_EQ(state["combos"].toObject()["ValMsr"].toObject()["text"].toString(), "500") << "typed as typed";
  state = Send("key enter");
  EXPECT_EQ(Window(state)["undo"].toInt(), undo + 1) << "Enter committed the move";
  const QJsonArray at = Window(state)["placed"][0]["at"].toArray();
  EXPECT_NEAR(at[0].toDouble(), placedAt[0].toDouble() - (measured - 500.0), 0.001) << Dump(state);
  EXPECT_DOUBLE_EQ(at[1].toDouble(), placedAt[1].toDouble());
  Send("shot part-measure-typed");
  Keep("part-measure-typed.png", "part-measure-typed.png");
}

// The guide's stepped ceiling: the room's ceiling on 段差面, a line's place
// and height typed, and the views' layout changed before Enter, as a user
// looks at the line first. Enter makes it an undo step, another tool keeps
// it, undo and redo take it away and bring it back, and the saved file holds
// it. A height that takes the ceiling down to the floor is refused with the
// reason, and Enter adds nothing.
TEST_F(ProgramTypedValueScreenshotTest, ATypedEditLineEnteredAfterTheLayoutChangedIsAnUndoStepAndSaved) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw6");
  Send(QByteArray("page Model ") + kCeilingPage);
  Send("click Model MdlRomSel");
  ASSERT_EQ(Window(ClickPlan("1800 1350"))["selTyp"].toString(), "RomPlt");
  Send("click MdlCel MdlCelZig");
  Send("click Model MdlEdgAdd");
  QJsonObject state = TypeInto(kCeilingPage, "Val0", "1800");
  Send("key tab");
  state = Send("keys 2500");
  const QJsonArray typed{QJsonArray{-5000, 2500}, QJsonArray{1800, 2500}, QJsonArray{5000, 2500}};
  ASSERT_EQ(CeilingLines(state), typed) << "the typed line is shown: " << Dump(state);
  const int undo = Undo(state);
  Send("click MltViw MltViw1");
  Send("click MltViw MltViw6");
  state = Send("userkey enter");
  EXPECT_EQ(Undo(state), undo + 1) << "Enter made the line an undo step";
  EXPECT_EQ(CeilingLines(state), typed);
  Send("shot edit-line-typed");
  Keep("edit-line-typed.png", "edit-line-typed.png");

  TypeInto(kCeilingPage, "Val0", "2500");
  Send("key tab");
  state = Send("keys -100");
  EXPECT_EQ(state["status"].toString(),
            QString::fromUtf8("【断面の編集線の追加】 天井と床が交わる高さには追加できません"));
  state = Send("userkey enter");
  EXPECT_EQ(Undo(state), undo + 1);
  EXPECT_EQ(CeilingLines(state), typed) << "no line through the floor";

  state = Send("click Model MdlRomSel");
  EXPECT_EQ(CeilingLines(state), typed) << "another tool keeps the line";
  state = Send("click Standard Undo");
  EXPECT_EQ(CeilingLines(state).size(), 2) << Dump(state);
  state = Send("click Standard Redo");
  EXPECT_EQ(CeilingLines(state), typed);

  const std::filesystem::path saved = m_folder.Path() / "stepped.kvm";
  Send("file " + QByteArray::fromStdString(saved.string()));
  Send("click Standard save");
  ASSERT_EQ(Send("close")["windows"].toArray().size(), 0);
  state = Send("click Standard open");
  ASSERT_EQ(state["windows"].toArray().size(), 1) << Dump(state);
  EXPECT_EQ(CeilingLines(state), typed) << "the file holds the line";
}

// Ctrl+Z and Ctrl+Y pressed in a value field undo and redo the document's
// last step, as everywhere else in the window, not the field's typing; an
// undo that takes back typed values ends the tool that held them, and the
// toolbar shows no tool running.
TEST_F(ProgramTypedValueScreenshotTest, CtrlZAndCtrlYInAFieldUndoAndRedoTheLastStep) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  QJsonObject state = TypeRoom();
  ASSERT_EQ(Walls(state), 4);
  ASSERT_EQ(state["focus"].toString(), "Val3");
  state = Send("userkey ctrl+z");
  EXPECT_EQ(Walls(state), 3) << Dump(state);
  EXPECT_EQ(state["focus"].toString(), "Val3") << "the field keeps the focus";
  state = Send("userkey ctrl+y");
  EXPECT_EQ(Walls(state), 4) << Dump(state);

  TypeInto(kWallPage, "Val0", "1800");
  Send("key tab");
  Send("keys 0");
  Send("key tab");
  Send("keys 1800");
  Send("key tab");
  state = Send("keys 2700");
  ASSERT_EQ(Walls(state), 5) << "the typed wall is shown";
  state = Send("userkey ctrl+z");
  EXPECT_EQ(Walls(state), 4) << Dump(state);
  EXPECT_EQ(Window(state)["curCmd"].toString(), "") << "the wall tool ended with its typed wall";
  EXPECT_FALSE(state["checked"].toObject()["Model"].toObject()["MdlWalDrw"].toBool());
}

// A point whose field holds no number shows in no field of the view: the
// view's next report of its values, after a pointer move, leaves every field
// of the chosen wall as the user typed it, and the wall stays where it was
// until the field holds a number.
TEST_F(ProgramTypedValueScreenshotTest, APointsFieldWithoutANumberLeavesEveryFieldAsTyped) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw6");
  Send("click Standard Select");
  QJsonObject state = ClickPlan("1800 0");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "Wal") << Dump(state);
  ASSERT_EQ(FirstWall(state), (QJsonArray{0, 0, 3600, 0})) << Dump(state);

  TypeInto(kWallPage, "Val0", "100");
  TypeInto(kWallPage, "Val1", "north");
  Send("mouse 1 move 1800 1350 0");
  state = Send("mouse 2 move 1800 1350");
  EXPECT_EQ(Field(state, "Val0"), "100") << Dump(state);
  EXPECT_EQ(Field(state, "Val1"), "north");
  EXPECT_EQ(FirstWall(state), (QJsonArray{0, 0, 3600, 0})) << "nothing is built from the field";

  state = TypeInto(kWallPage, "Val1", "300");
  EXPECT_EQ(FirstWall(state), (QJsonArray{100, 300, 3600, 0})) << Dump(state);
}

// A value refused with the field's range message keeps the tool it was typed
// for: the focus coming back from the message box begins nothing, so the
// angle typed next turns the chosen column.
TEST_F(ProgramTypedValueScreenshotTest, ARangeMessageKeepsTheToolTheValueWasTypedFor) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw6");
  Send(QByteArray("page Model ") + kColumnPage);
  Send("click Model MdlClm");
  ClickPlan("1800 1350");
  Send("click Standard Select");
  QJsonObject state = ClickPlan("1800 1350");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "Clm") << Dump(state);
  const int undo = Undo(state);
  const int messages = state["messages"].toArray().size();

  Send("dialog QMessageBox live");
  Send(QByteArray("page Model ") + kMeasurePage);
  TypeInto(kMeasurePage, "ValAgl", "999");
  // The box's own report comes once it shows, Enter's once it has closed.
  state = Send("userkey enter");
  ASSERT_EQ(state["messages"].toArray().size(), messages + 1) << Dump(state);
  EXPECT_EQ(LastMessage(state), QString::fromUtf8("「角度」には -360 から 360 までの数値を入力してください。"));
  const QString running = Window(state)["curCmd"].toString();
  Send("press QMessageBox 1");
  WaitForReport(++m_reports);
  // The focus comes back to the field with the window.
  state = Send("report");
  EXPECT_EQ(state["focus"].toString(), "ValAgl");
  EXPECT_EQ(Window(state)["curCmd"].toString(), running) << "the tool runs on";

  TypeInto(kMeasurePage, "ValAgl", "45");
  state = Send("userkey enter");
  EXPECT_EQ(Undo(state), undo + 1) << "the typed angle turned the column";
  ASSERT_EQ(Window(state)["columns"].toArray().size(), 1);
  EXPECT_NEAR(Window(state)["columns"][0]["angle"].toDouble(), 0.7853981633974483, 1e-9) << Dump(state);
}

}  // namespace
