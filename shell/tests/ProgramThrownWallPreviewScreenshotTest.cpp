// A house whose north wall carries a beam, opened in the real program: a
// wall typed beside it, whose preview on the way extends another wall and is
// thrown away, leaves the beam on its wall, through the wall's commit, undo
// and redo, and in the file saved and opened again.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <filesystem>

#include "shell/tests/ModellingProgram.h"

namespace {

namespace fs = std::filesystem;

// The north wall's centre line, which carries the beam.
const QJsonArray kNorthWall{8000, 5000, 0, 5000};

class ProgramThrownWallPreviewScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static QJsonArray Beams(const QJsonObject& state) { return Window(state)["beams"].toArray(); }
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(Beams(state)).toJson().constData(); }
  static std::string DumpWalls(const QJsonObject& state) {
    return QJsonDocument(Window(state)["walls"].toArray()).toJson(QJsonDocument::Compact).constData();
  }
  // The one beam 梁-1, standing where it was made on the north wall.
  static void ExpectBeamOnTheNorthWall(const QJsonObject& state, const char* when) {
    SCOPED_TRACE(when);
    const QJsonArray beams = Beams(state);
    ASSERT_EQ(beams.size(), 1) << Dump(state);
    EXPECT_EQ(beams[0]["name"].toString(), QString::fromUtf8("梁-1"));
    EXPECT_EQ(beams[0]["wall"].toArray(), kNorthWall) << Dump(state);
    EXPECT_EQ(beams[0]["at"][0].toDouble(), 5250.0);
    EXPECT_EQ(beams[0]["at"][1].toDouble(), 4925.0);
  }
  static bool HasWall(const QJsonObject& state, const QJsonArray& line) {
    return Window(state)["walls"].toArray().contains(line);
  }
  // The program with the user's house, in a main window wide enough for the
  // wall page's fields; the state then. The house: walls round (0, 0) to
  // (8000, 5000), inner walls at x = 2500 and y = 2500, and 梁-1 along the
  // north wall of the east room.
  QJsonObject OpenHouse() {
    return StartOnCopyOf(std::filesystem::path(ORV_TEST_DATA) / "three-rooms-beam-on-the-north-wall.kvm");
  }
};

TEST_F(ProgramThrownWallPreviewScreenshotTest, ABeamStaysOnItsWallWhenAWallTypedBesideItPreviewsAnExtensionOnTheWay) {
  QJsonObject state = OpenHouse();
  ASSERT_EQ(Walls(state), 6);
  ExpectBeamOnTheNorthWall(state, "opened");

  // 壁の作成, then 2500 Tab -1500 Tab 2500 in the wall page's fields: the end
  // has no y yet and shows no wall.
  Send("click Model MdlWalDrw");
  Send("type Model 0 Val0 2500");
  Send("key tab");
  Send("keys -1500");
  Send("key tab");
  state = Send("keys 2500");
  EXPECT_EQ(Walls(state), 6) << "an end without its y previews no wall";
  EXPECT_TRUE(HasWall(state, {2500, 0, 2500, 5000})) << "the inner wall is not extended";
  // Tab 0: the end (2500, 0) extends the inner wall across the south wall.
  Send("key tab");
  state = Send("keys 0");
  EXPECT_FALSE(HasWall(state, {2500, 0, 2500, 5000})) << "the preview extends the inner wall";
  // Typed over with -, which is no number: the preview is thrown away.
  state = Send("type Model 0 Val3 -");
  EXPECT_EQ(Walls(state), 6);
  EXPECT_TRUE(HasWall(state, {2500, 0, 2500, 5000}));
  ExpectBeamOnTheNorthWall(state, "preview thrown away");
  Send("shot minus-typed");
  Keep("minus-typed.png", "thrown_preview_minus_typed.png");

  // -500 builds the wall, which Enter commits.
  state = Send("keys 500");
  EXPECT_TRUE(HasWall(state, {2500, -1500, 2500, -500}));
  state = Send("key enter");
  ASSERT_EQ(Walls(state), 7);
  ExpectBeamOnTheNorthWall(state, "committed");
  const int steps = Window(state)["undo"].toInt();
  Send("click Standard Undo");
  state = Send("report");
  EXPECT_EQ(Walls(state), 6);
  ExpectBeamOnTheNorthWall(state, "undone");
  state = Send("click Standard Redo");
  EXPECT_EQ(Walls(state), 7);
  EXPECT_EQ(Window(state)["undo"].toInt(), steps);
  ExpectBeamOnTheNorthWall(state, "redone");
  Send("shot redone");
  Keep("redone.png", "thrown_preview_wall_redone.png");

  // Saved, closed and opened again.
  const fs::path saved = m_folder.Path() / "saved.kvm";
  Send("file " + QByteArray::fromStdString(saved.string()));
  Send("click mnuFile saveas");
  ASSERT_TRUE(fs::exists(saved));
  ASSERT_TRUE(Send("close")["windows"].toArray().isEmpty());
  state = Send("click Standard open");
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  EXPECT_EQ(Walls(state), 7);
  ExpectBeamOnTheNorthWall(state, "opened again");
  Send("shot reopened");
  Keep("reopened.png", "thrown_preview_saved_and_reopened.png");
}

// The same with the mouse: the rubber band passes over the inner wall's end
// on its way to where the wall is committed.
TEST_F(ProgramThrownWallPreviewScreenshotTest, ABeamStaysOnItsWallWhenTheRubberBandPassesOverAWallsEnd) {
  ASSERT_EQ(Walls(OpenHouse()), 6);
  // Four views: view 2 is the plan from above.
  Send("click MltViw MltViw6");
  // The pointer not drawn to the reference lines (入力設定, page 7).
  Send("page Model 7");
  Send("click Model GrdX");
  Send("click Model GrdY");
  Send("page Model 0");
  Send("click Model MdlWalDrw");
  Send("mouse 2 move 2500 -1500");
  Send("mouse 2 down 2500 -1500");
  Send("mouse 2 up 2500 -1500");
  QJsonObject state = Send("mouse 2 move 2500 0");
  EXPECT_FALSE(HasWall(state, {2500, 0, 2500, 5000})) << "the rubber band extends the inner wall: " << DumpWalls(state);
  state = Send("mouse 2 move 2500 -500");
  EXPECT_TRUE(HasWall(state, {2500, 0, 2500, 5000}));
  ExpectBeamOnTheNorthWall(state, "passed over");
  Send("mouse 2 down 2500 -500");
  state = Send("mouse 2 up 2500 -500");
  ASSERT_EQ(Walls(state), 7);
  ExpectBeamOnTheNorthWall(state, "committed");
  Send("click Standard Undo");
  ExpectBeamOnTheNorthWall(Send("report"), "undone");
  ExpectBeamOnTheNorthWall(Send("click Standard Redo"), "redone");
  Send("shot pointer-redone");
  Keep("pointer-redone.png", "thrown_preview_by_the_pointer_redone.png");
}

}  // namespace
