// Reference lines made on a chosen floor through the real program's windows:
// the floor chosen with the surface page's select tool, a line tool, its
// place typed or clicked in the plan or in 3-D, a place off the floor
// refused, a point that snaps to a line made, a chosen line's typed place
// past its neighbour refused, and the nearer of two close lines chosen by a
// click.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "shell/tests/ModellingProgram.h"

namespace {

constexpr char kAxisPage[] = "5";
// The floor of the typed room (walls 150 thick on 3600 x 2700) runs from 75
// to 3525 across and from 75 to 2625 up; its plane's origin is its middle.
constexpr double kFloorMiddleX = 1800.0;

class ProgramReferenceLineScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  // The place typed into the reference-line page's field as a user types
  // it, and Enter.
  QJsonObject TypePlace(const char* keys) {
    const QJsonObject state = Send(QByteArray("type Model ") + kAxisPage + " Val0");
    EXPECT_EQ(state["focus"].toString(), "Val0") << "the field keeps the focus it was given";
    Send(QByteArray("keys ") + keys);
    return Send("key enter");
  }
  // A new model's typed room, its floor chosen and the Y-direction line tool
  // of the reference-line page taken up.
  void StartMakingLinesOnTheFloor() {
    ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
    TypeRoom();
    ASSERT_EQ(Window(ChooseFloor())["selTyp"].toString(), "RomPln");
    Send(QByteArray("page Model ") + kAxisPage);
    Send("click Model AxsAddY");
  }
  // The places on the floor's plane of its lines along y, as made.
  static std::vector<double> FloorLinesX(const QJsonObject& state) {
    std::vector<double> places;
    for (const QJsonValue line : SurfaceLines(state)) {
      EXPECT_EQ(line["plane"].toString(), "RomPln");
      EXPECT_EQ(line["type"].toString(), "AxsX");
      // The line stands at its place on the floor, across the whole floor.
      EXPECT_DOUBLE_EQ(line["from"][0].toDouble(), kFloorMiddleX + line["at"].toDouble()) << Dump(state);
      EXPECT_DOUBLE_EQ(line["to"][0].toDouble(), kFloorMiddleX + line["at"].toDouble());
      EXPECT_DOUBLE_EQ(line["from"][1].toDouble(), 75.0);
      EXPECT_DOUBLE_EQ(line["to"][1].toDouble(), 2625.0);
      places.push_back(line["at"].toDouble());
    }
    return places;
  }
};

TEST_F(ProgramReferenceLineScreenshotTest, ALineIsMadeOnAChosenFloorWhereTypedOrClickedAndNotOffIt) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  QJsonObject state = ChooseFloor();
  ASSERT_EQ(Window(state)["selTyp"].toString(), "RomPln") << Dump(state);
  state = Send(QByteArray("page Model ") + kAxisPage);
  for (const char* tool : {"AxsAddX", "AxsAddY", "AxsAddFre"}) EXPECT_TRUE(Enabled(state, "Model", tool)) << tool;
  const int undo = Window(state)["undo"].toInt();

  // The Y-direction line takes the typed x of the floor's plane.
  Send("click Model AxsAddY");
  state = TypePlace("-800");
  EXPECT_EQ(FloorLinesX(state), std::vector<double>{-800.0});
  EXPECT_EQ(Window(state)["undo"].toInt(), undo + 1) << "Enter made one step";

  // A place beyond the floor is refused with the span of the floor.
  state = TypePlace("2250");
  EXPECT_EQ(LastMessage(state), QString::fromUtf8("「位置」には -1725 から 1725 までの数値を入力してください。"));
  EXPECT_EQ(state["focus"].toString(), "Val0");
  EXPECT_EQ(FloorLinesX(state), std::vector<double>{-800.0}) << "nothing is made, not even of \"225\"";
  EXPECT_EQ(Window(state)["undo"].toInt(), undo + 1);

  // A click in the plan and one in 3-D make a line where they land.
  ClickView(2, "2300 1000");
  state = ClickView(1, "2700 1000 0");
  EXPECT_EQ(FloorLinesX(state), (std::vector<double>{-800.0, 500.0, 900.0})) << Dump(state);
  EXPECT_EQ(Window(state)["undo"].toInt(), undo + 3);
  Send("shot axis-lines");
  Keep("axis-lines.png", "reference_lines_on_floor.png");

  // An X-direction line takes a y within the floor's depth only.
  Send("click Model AxsAddX");
  state = TypePlace("1500");
  EXPECT_EQ(LastMessage(state), QString::fromUtf8("「位置」には -1275 から 1275 までの数値を入力してください。"));
  EXPECT_EQ(SurfaceLines(state).size(), 3);

  // The free line's start follows the pointer and snaps onto the line at
  // -800 when the pointer comes within reach of it.
  Send("key escape");
  Send("click Model AxsAddFre");
  state = Send("mouse 2 move 1100 700");
  EXPECT_EQ(state["texts"].toObject()["Model/Val0"].toString(), "-800") << Dump(state);
  Send("key escape");
}

// A chosen line moved by a typed place past its neighbour: the move of the
// shorter text typed on the way ("150") is taken back, and Enter leaves the
// line where it was with no undo step; a good place then moves it.
TEST_F(ProgramReferenceLineScreenshotTest, AChosenLinesTypedPlacePastItsNeighbourLeavesItWhereItWas) {
  ASSERT_NO_FATAL_FAILURE(StartMakingLinesOnTheFloor());
  TypePlace("-800");
  QJsonObject state = TypePlace("500");
  ASSERT_EQ(FloorLinesX(state), (std::vector<double>{-800.0, 500.0})) << Dump(state);
  Send("key escape");
  Send("click Model MdlAxsSel");
  state = ClickView(2, QByteArray::number(kFloorMiddleX - 800.0) + " 1350");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "AxsX") << Dump(state);
  const int undo = Window(state)["undo"].toInt();

  state = TypePlace("1500");
  EXPECT_EQ(FloorLinesX(state), (std::vector<double>{-800.0, 500.0})) << "not moved to 150 either";
  EXPECT_EQ(Window(state)["undo"].toInt(), undo) << "Enter made no step";
  Send("shot axis-move-refused");
  Keep("axis-move-refused.png", "reference_line_move_refused.png");

  state = TypePlace("200");
  EXPECT_EQ(FloorLinesX(state), (std::vector<double>{200.0, 500.0})) << Dump(state);
  EXPECT_EQ(Window(state)["undo"].toInt(), undo + 1);
  Send("key escape");
}

TEST_F(ProgramReferenceLineScreenshotTest, AClickOnOneOfTwoLinesCloserThanTheirReachChoosesThatOne) {
  ASSERT_NO_FATAL_FAILURE(StartMakingLinesOnTheFloor());
  TypePlace("500");
  const QJsonObject made = TypePlace("700");
  ASSERT_EQ(FloorLinesX(made), (std::vector<double>{500.0, 700.0})) << Dump(made);
  Send("key escape");

  // The plan picks a line a few pixels either side of it, farther than the
  // two lie apart: a click takes the line nearest the pointer, whichever was
  // made first.
  Send("click Model MdlAxsSel");
  struct Case {
    const char* at;
    const char* chosen;  // the chosen line's place, as the page's field shows it
  };
  const Case cases[] = {{"2500 1000", "700"}, {"2480 1000", "700"}, {"2300 1000", "500"}, {"2320 1000", "500"}};
  for (const Case& c : cases) {
    const QJsonObject state = ClickView(2, c.at);
    EXPECT_EQ(Window(state)["selTyp"].toString(), "AxsX") << c.at;
    EXPECT_EQ(state["texts"].toObject()["Model/Val0"].toString(), c.chosen) << c.at;
  }
  ClickView(2, "2500 1000");
  Send("shot close-lines");
  Keep("close-lines.png", "reference_line_nearest_chosen.png");
}

}  // namespace
