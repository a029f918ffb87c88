// A wall's ends typed into the wall page's fields of the real program, one
// field after another with Enter after each: a field whose line is refused
// says so and keeps its number, Enter then commits nothing, and the field
// typed next makes the line of all four fields.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <filesystem>

#include "shell/tests/ModellingProgram.h"

namespace {

// The inner wall 壁-7 of the east rooms, and where it is moved: into the
// west room, from its west wall to the inner wall at x = 2500.
const QJsonArray kInnerWall{2500, 2500, 8000, 2500};
const QJsonArray kMovedWall{0, 2500, 2500, 2500};

class ProgramWallFieldsScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static std::string Dump(const QJsonObject& state) {
    const QJsonObject shown{{"walls", Window(state)["walls"]}, {"texts", state["texts"]}, {"status", state["status"]}};
    return QJsonDocument(shown).toJson(QJsonDocument::Compact).constData();
  }
  static bool HasWall(const QJsonObject& state, const QJsonArray& line) {
    return Window(state)["walls"].toArray().contains(line);
  }
  // The numbers the wall page's four fields show.
  static QStringList Fields(const QJsonObject& state) {
    QStringList shown;
    for (const char* field : {"Model/Val0", "Model/Val1", "Model/Val2", "Model/Val3"}) {
      shown << state["texts"][field].toString();
    }
    return shown;
  }
  // The program with the user's house, in a main window wide enough for the
  // wall page's fields, in four views (view 2 the plan); the state then. The
  // house: walls round (0, 0) to (8000, 5000), inner walls at x = 2500 and,
  // east of it, at y = 2500.
  QJsonObject OpenHouse() {
    StartOnCopyOf(std::filesystem::path(ORV_TEST_DATA) / "three-rooms-beam-on-the-north-wall.kvm");
    return Send("click MltViw MltViw6");
  }
};

TEST_F(ProgramWallFieldsScreenshotTest, AFieldWhoseLineIsRefusedKeepsItsNumberAndTheNextFieldReachesTheLine) {
  QJsonObject state = OpenHouse();
  ASSERT_TRUE(HasWall(state, kInnerWall)) << Dump(state);
  const int walls = Walls(state);
  Send("page Model 0");
  Send("click Standard Select");
  state = ClickView(2, "5000 2500");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "Wal") << Dump(state);
  EXPECT_EQ(Fields(state), QStringList({"2500", "2500", "8000", "2500"})) << Dump(state);

  // The end's x typed onto the start: a wall of no length, refused. The
  // field keeps 2500, the others what they showed, and the wall stays.
  Send("type Model 0 Val2 2500");
  state = Send("key enter");
  EXPECT_TRUE(state["status"].toString().endsWith(QString::fromUtf8("(処理できないﾊﾟﾗﾒｰﾀです)"))) << Dump(state);
  EXPECT_EQ(Fields(state), QStringList({"2500", "2500", "2500", "2500"})) << Dump(state);
  EXPECT_TRUE(HasWall(state, kInnerWall)) << Dump(state);
  EXPECT_EQ(Window(state)["undo"].toInt(), 0) << "Enter commits nothing";
  Send("shot refused");
  Keep("refused.png", "wall_fields/a_refused_field_keeps_its_number.png");

  // The start's x typed next: the wall goes from (0, 2500) to (2500, 2500),
  // the end the refused field gave, and Enter commits it.
  Send("type Model 0 Val0 0");
  state = Send("key enter");
  EXPECT_TRUE(HasWall(state, kMovedWall)) << Dump(state);
  EXPECT_FALSE(HasWall(state, kInnerWall));
  EXPECT_EQ(Walls(state), walls);
  EXPECT_EQ(Fields(state), QStringList({"0", "2500", "2500", "2500"})) << Dump(state);
  EXPECT_EQ(Window(state)["undo"].toInt(), 1);
  Send("shot moved");
  Keep("moved.png", "wall_fields/the_next_field_reaches_the_line.png");

  // One undo step brings the wall back.
  state = Send("click Standard Undo");
  EXPECT_TRUE(HasWall(state, kInnerWall)) << Dump(state);
  EXPECT_EQ(Window(state)["undo"].toInt(), 0);
}

}  // namespace
