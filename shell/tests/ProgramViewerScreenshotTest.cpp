// A viewer file opened in the real program, its second camera chosen in the
// element tree and a walk forward with the arrow keys.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "shell/tests/ProgramFixture.h"

namespace {

namespace fs = std::filesystem;

// Reports asked for while the viewer reads its file on its timer.
constexpr int kLoadReports = 60;

class ProgramViewerScreenshotTest : public program_test::ProgramTest {
 protected:
  static QJsonObject Viewer(const QJsonObject& state) {
    for (const QJsonValue window : state["windows"].toArray()) {
      if (window["kind"].toString() == "viewer") return window.toObject();
    }
    return {};
  }
  void Keep(const char* saved, const char* kept) {
    const fs::path screenshot = fs::path(ORV_SCREENSHOT_DIR) / "program" / kept;
    fs::create_directories(screenshot.parent_path());
    ASSERT_TRUE(fs::exists(Report() / saved)) << saved;
    fs::copy_file(Report() / saved, screenshot, fs::copy_options::overwrite_existing);
  }
};

TEST_F(ProgramViewerScreenshotTest, TheOpenCommandShowsAViewerFileThatWalksToTheSecondCamera) {
  const fs::path room = fs::path(ORV_TEST_DATA) / "../../../player/core/tests/data/room.kvv";
  Start(m_program, {});
  ASSERT_FALSE(WaitForReport(++m_reports).isEmpty());
  Send("file " + QByteArray::fromStdString(room.lexically_normal().string()));
  QJsonObject state = Send("click Standard open");
  for (int k = 0; k < kLoadReports && !Viewer(state)["loaded"].toBool(); ++k) state = Send("report");
  QJsonObject viewer = Viewer(state);
  ASSERT_TRUE(viewer["loaded"].toBool()) << "the viewer never finished its load; windows: "
                                         << QJsonDocument(state["windows"].toArray()).toJson().constData();
  EXPECT_EQ(viewer["treeId"].toInt(), 1);
  EXPECT_TRUE(viewer["eblDoc"].toBool());
  EXPECT_EQ(viewer["cameras"].toInt(), 3);
  EXPECT_TRUE(viewer["info"].toString().startsWith(QString::fromUtf8("ﾌｧｲﾙｻｲｽﾞ=")));
  EXPECT_TRUE(state["bands"].toObject()["Kvv"].toBool());
  Send("shot viewer_opened");

  viewer = Viewer(Send("kvvcamera 2"));
  const QJsonArray chosen = viewer["eye"].toArray();
  for (int k = 0; k < 3; ++k) Send("key up");
  viewer = Viewer(Send("shot viewer_walked"));
  EXPECT_NE(viewer["eye"].toArray(), chosen) << "the arrow keys did not move the eye";
  Keep("viewer_opened.png", "viewer_opened.png");
  Keep("viewer_walked.png", "viewer_walked.png");
}

}  // namespace
