// The main window's status bar while a wall is drawn with the mouse in the
// real program: it shows the wall tool's texts, and the library pane's
// folder once the library is used.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "shell/tests/ModellingProgram.h"

namespace {

class ProgramStatusTextScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static std::string Status(const QJsonObject& state) { return state["status"].toString().toStdString(); }
};

TEST_F(ProgramStatusTextScreenshotTest, TheStatusBarShowsTheWallToolsTextsWhileAWallIsDrawn) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  Send("click MltViw MltViw6");
  EXPECT_EQ(Status(Send("click Model MdlWalDrw")), "【壁の作成】 ");
  Send("mouse 2 move 0 0");
  Send("mouse 2 down 0 0");
  Send("mouse 2 up 0 0");
  EXPECT_EQ(Status(Send("mouse 2 move 2000 0")), "【壁の作成】 長さ=2000.000 : 角度=0.000 ");
  Send("shot drawing");
  Send("mouse 2 down 2000 0");
  QJsonObject state = Send("mouse 2 up 2000 0");
  ASSERT_EQ(Window(state)["walls"].toArray().size(), 1);
  EXPECT_EQ(Status(state), "【壁の作成】 ") << "the tool waits for the next wall";
  EXPECT_EQ(Status(Send("report")), "【壁の作成】 ") << "a report changes nothing";
  EXPECT_EQ(Status(Send("click Standard Undo")), "【壁の作成の取り消し】");
  Keep("drawing.png", "wall_drawing_status.png");

  // A folder opened in the library pane shows there until the wall tool
  // has news again.
  const std::string folder = Status(Send(QString::fromUtf8("folder 1 テーブル").toUtf8()));
  EXPECT_TRUE(folder.starts_with("【ﾘｽﾄで開いているﾌｫﾙﾀﾞ】 ") && folder.ends_with("/Parts/テーブル")) << folder;
  EXPECT_EQ(Status(Send("report")), folder);
  Send("mouse 2 move 0 0");
  Send("mouse 2 down 0 0");
  Send("mouse 2 up 0 0");
  EXPECT_EQ(Status(Send("mouse 2 move 0 3000")), "【壁の作成】 長さ=3000.000 : 角度=90.000 ");
}

}  // namespace
