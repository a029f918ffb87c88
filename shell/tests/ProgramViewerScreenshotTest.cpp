// A viewer file opened in the real program, its second camera chosen with a
// click in the element tree's camera tree and a walk forward with the arrow keys.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QUrl>
#include <cstdio>
#include <fstream>

#include "player/desktop/tests/MirrorFloorFile.h"
#include "player/desktop/tests/ViewerFileFixture.h"
#include "shell/tests/ProgramFixture.h"

namespace {

namespace fs = std::filesystem;

// The size the fixture's cameras were made for.
constexpr int kViewSize = 400;
// How long the browser may take to walk a page under a loaded machine, ms.
constexpr int kBrowserMs = 300000;

class ProgramViewerScreenshotTest : public program_test::ProgramTest {
 protected:
  static QJsonObject Viewer(const QJsonObject& state) {
    for (const QJsonValue window : state["windows"].toArray()) {
      if (window["kind"].toString() == "viewer") return window.toObject();
    }
    return {};
  }
  // Opens the viewer file in a viewer window and waits until it is read.
  QJsonObject OpenViewer(const fs::path& file) {
    Send("file " + QByteArray::fromStdString(file.string()));
    QJsonObject state = Send("click Standard open");
    // The viewer reads its file on its timer.
    if (!Viewer(state)["loaded"].toBool())
      state = Until([](const QJsonObject& now) { return Viewer(now)["loaded"].toBool(); });
    return state;
  }
  void Keep(const char* saved, const char* kept) {
    const fs::path screenshot = fs::path(ORV_SCREENSHOT_DIR) / "program" / kept;
    fs::create_directories(screenshot.parent_path());
    ASSERT_TRUE(fs::exists(Report() / saved)) << saved;
    fs::copy_file(Report() / saved, screenshot, fs::copy_options::overwrite_existing);
  }
};

TEST_F(ProgramViewerScreenshotTest, TheOpenCommandShowsAViewerFileThatWalksToTheSecondCamera) {
  const fs::path room = m_folder.Path() / "lit.kvv";
  ASSERT_EQ(viewer_fixture::LitFloorFile(room, kViewSize, kViewSize).written, 1);
  Start(m_program, {});
  ASSERT_FALSE(WaitForReport(++m_reports).isEmpty());
  Send("file " + QByteArray::fromStdString(room.string()));
  QJsonObject state = Send("click Standard open");
  // The viewer reads its file on its timer.
  if (!Viewer(state)["loaded"].toBool())
    state = Until([](const QJsonObject& now) { return Viewer(now)["loaded"].toBool(); });
  QJsonObject viewer = Viewer(state);
  ASSERT_TRUE(viewer["loaded"].toBool()) << "the viewer never finished its load; windows: "
                                         << QJsonDocument(state["windows"].toArray()).toJson().constData();
  EXPECT_EQ(viewer["treeId"].toInt(), 1);
  EXPECT_TRUE(viewer["eblDoc"].toBool());
  EXPECT_EQ(viewer["cameras"].toInt(), 3);
  EXPECT_TRUE(viewer["info"].toString().startsWith(QString::fromUtf8("ﾌｧｲﾙｻｲｽﾞ=")));
  EXPECT_TRUE(state["bands"].toObject()["Kvv"].toBool());
  Send("shot viewer_opened");

  const QJsonArray opening = viewer["eye"].toArray();
  viewer = Viewer(Send("kvvcamera 2"));
  const QJsonArray chosen = viewer["eye"].toArray();
  EXPECT_NE(chosen, opening) << "the camera tree's second camera was not taken";
  for (int k = 0; k < 3; ++k) Send("key up");
  viewer = Viewer(Send("shot viewer_walked"));
  EXPECT_NE(viewer["eye"].toArray(), chosen) << "the arrow keys did not move the eye";
  Keep("viewer_opened.png", "viewer_opened.png");
  Keep("viewer_walked.png", "viewer_walked.png");
}

// A viewer file of three walking viewpoints: the view angle set in the
// viewer's properties holds at each viewpoint chosen in the camera tree.
TEST_F(ProgramViewerScreenshotTest, AViewAngleSetInThePropertiesIsKeptAtEveryViewpoint) {
  constexpr double kOpened = 75.0;  // the viewer's factory angle
  constexpr double kSet = 45.0;     // two steps of 15 narrower
  const fs::path walking = m_folder.Path() / "walking.kvv";
  ASSERT_EQ(viewer_fixture::LitFloorFile(walking, kViewSize, kViewSize, true).written, 1);
  Start(m_program, {});
  ASSERT_FALSE(WaitForReport(++m_reports).isEmpty());
  QJsonObject viewer = Viewer(OpenViewer(walking));
  ASSERT_TRUE(viewer["loaded"].toBool());
  EXPECT_DOUBLE_EQ(viewer["fovy"].toDouble(), kOpened);
  Send("shot viewer_angle_opened");

  // 設定: the angle's slider two steps to the left, then OK.
  Send("dialog kvv::CPlayerPropDlg live");
  Send("click Kvv KvvPrp");
  Send("clickon kvv::CPlayerPropDlg 239");
  Send("key left");
  Send("key left");
  Send("clickon kvv::CPlayerPropDlg 1");
  // The settings command's own report, once the dialog has ended.
  viewer = Viewer(WaitForReport(++m_reports));
  EXPECT_DOUBLE_EQ(viewer["fovy"].toDouble(), kSet) << QJsonDocument(viewer).toJson().constData();
  Send("shot viewer_angle_set");

  for (const char* camera : {"2", "3", "1"}) {
    const QJsonArray before = viewer["eye"].toArray();
    viewer = Viewer(Send(QByteArray("kvvcamera ") + camera));
    EXPECT_NE(viewer["eye"].toArray(), before) << "camera " << camera << " was not taken";
    EXPECT_DOUBLE_EQ(viewer["fovy"].toDouble(), kSet) << "camera " << camera;
    Send(QByteArray("shot viewer_angle_camera") + camera);
  }
  Keep("viewer_angle_opened.png", "viewer_angle_opened.png");
  Keep("viewer_angle_set.png", "viewer_angle_set.png");
  Keep("viewer_angle_camera2.png", "viewer_angle_camera2.png");
  Keep("viewer_angle_camera3.png", "viewer_angle_camera3.png");
}

// A user's U-shaped house whose opening camera is a walking viewpoint saved
// 1500 above the floor (at 0) looking 30 degrees down: the viewer window
// opens on it at the viewer's eye height over the floor, and the up arrow
// walks it on at that height; so does the page the viewer writes for it, in
// the browser.
TEST_F(ProgramViewerScreenshotTest, AWalkingViewpointSavedLookingDownOpensAndWalksAtEyeHeight) {
  constexpr double kEyeHeight = 1400.0;
  constexpr double kSlack = 1.0;
  // The walk heads along +x: past this x it has taken a few steps.
  constexpr double kWalked = 500.0;
  // The installer's step first: the page command writes its page from the installed template.
  m_environment.insert("XDG_DATA_HOME", QString::fromStdString((m_folder.Path() / "data").string()));
  QProcess install;
  install.setProcessEnvironment(m_environment);
  install.start(VESSARO_INSTALLER, {ORV_LIBRARY_DIR, VESSARO_GUIDE_SOURCE});
  ASSERT_TRUE(install.waitForFinished(program_test::kStartMs));
  ASSERT_EQ(install.exitCode(), 0);
  const fs::path house = m_folder.Path() / "site" / "house.kvv";
  fs::create_directories(house.parent_path());
  fs::copy_file(
      (fs::path(ORV_TEST_DATA) / "../../../player/core/walk/tests/data/house-looking-down.kvv").lexically_normal(),
      house);
  // The viewer walks in its GL window, as on a user's desktop.
  DrawViewsInGlWindows();
  Start(m_program, {});
  ASSERT_FALSE(WaitForReport(++m_reports).isEmpty());
  QJsonObject viewer = Viewer(OpenViewer(house));
  ASSERT_TRUE(viewer["loaded"].toBool());
  EXPECT_NEAR(viewer["target"][2].toDouble(), kEyeHeight, kSlack) << QJsonDocument(viewer).toJson().constData();
  Send("shot viewer_looking_down");
  Keep("viewer_looking_down.png", "viewer_looking_down.png");
  const QJsonArray opened = viewer["target"].toArray();
  for (int k = 0; k < 3; ++k) viewer = Viewer(Send("key up"));
  EXPECT_NE(viewer["target"].toArray(), opened) << "the arrow keys did not move the viewpoint";
  EXPECT_NEAR(viewer["target"][2].toDouble(), kEyeHeight, kSlack) << QJsonDocument(viewer).toJson().constData();
  Send("shot viewer_looking_down_walked");
  Keep("viewer_looking_down_walked.png", "viewer_looking_down_walked.png");

#if defined(ORV_WEB_BUILD) && defined(VESSARO_WALK_PAGE)
  // ﾍﾟｰｼﾞ表示 -> ﾌﾞﾗｳｻﾞで表示, the page walked from its opening view.
  Send("page Kvv 1");
  const QJsonObject state = Send("click Kvv KvvIE");
  ASSERT_EQ(state["opened"].toArray().size(), 1) << QJsonDocument(state).toJson().constData();
  const fs::path shots = fs::path(ORV_SCREENSHOT_DIR) / "program";
  fs::create_directories(shots);
  QProcess walk;
  walk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  walk.start(VESSARO_PYTHON,
             {VESSARO_WALK_PAGE, "--chromium", VESSARO_CHROMIUM, "--url",
              QUrl::fromUserInput(state["opened"][0].toString()).toString(QUrl::FullyEncoded), "--view", "1", "--past",
              QString::number(kWalked), "--shots", QString::fromStdString((shots / "page_looking_down").string())});
  ASSERT_TRUE(walk.waitForFinished(kBrowserMs)) << "the browser did not walk the page";
  const QByteArray out = walk.readAllStandardOutput();
  ASSERT_EQ(walk.exitCode(), 0) << out.constData();
  const QJsonObject walked = QJsonDocument::fromJson(out).object();
  EXPECT_NEAR(walked["opened"][2].toDouble(), kEyeHeight, kSlack) << out.constData();
  const QJsonArray steps = walked["steps"].toArray();
  ASSERT_FALSE(steps.isEmpty()) << out.constData();
  for (const QJsonValue step : steps) EXPECT_NEAR(step[2].toDouble(), kEyeHeight, kSlack) << out.constData();
  EXPECT_GT(steps.last()[0].toDouble(), kWalked) << out.constData();
#else
  std::printf("no browser build of the viewer or no browser: the page is not walked\n");
#endif
}

// A viewer file cut in half or empty gives message 204 as its bare text, and
// its viewer window stays open on an empty scene with the file's status.
TEST_F(ProgramViewerScreenshotTest, AHalfOrEmptyViewerFileIsReportedAndItsWindowStaysEmpty) {
  const fs::path whole = m_folder.Path() / "lit.kvv";
  ASSERT_EQ(viewer_fixture::LitFloorFile(whole, kViewSize, kViewSize).written, 1);
  const fs::path half = m_folder.Path() / "half.kvv";
  const fs::path empty = m_folder.Path() / "empty.kvv";
  fs::copy_file(whole, half);
  fs::resize_file(half, fs::file_size(whole) / 2);
  { std::ofstream{empty}; }
  Start(m_program, {});
  ASSERT_FALSE(WaitForReport(++m_reports).isEmpty());
  const auto viewers = [](const QJsonObject& state) {
    QJsonArray found;
    for (const QJsonValue window : state["windows"].toArray())
      if (window["kind"].toString() == "viewer") found.append(window);
    return found;
  };
  int opened = 0;
  for (const fs::path& path : {half, empty}) {
    SCOPED_TRACE(path.string());
    Send("file " + QByteArray::fromStdString(path.string()));
    const int before = Send("report")["messages"].toArray().size();
    ++opened;
    QJsonObject state = Send("click Standard open");
    const auto loaded = [&viewers, opened](const QJsonObject& now) {
      const QJsonArray shown = viewers(now);
      return shown.size() == opened && shown.last()["loaded"].toBool();
    };
    if (!loaded(state)) state = Until(loaded);
    const QJsonArray shown = viewers(state);
    ASSERT_EQ(shown.size(), opened) << QJsonDocument(state["windows"].toArray()).toJson().constData();
    const QJsonObject viewer = shown.last().toObject();
    EXPECT_TRUE(viewer["loaded"].toBool());
    EXPECT_EQ(viewer["cameras"].toInt(), 0) << "an empty scene";
    EXPECT_EQ(viewer["info"].toString(),
              QString::fromUtf8("ﾌｧｲﾙｻｲｽﾞ=%1KByte : ﾎﾟﾘｺﾞﾝ数=0")
                  .arg(static_cast<int>(static_cast<double>(fs::file_size(path)) / 1024.0 + 0.5)));
    const QJsonArray messages = state["messages"].toArray();
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages.last().toString(), QString::fromUtf8("ﾌｧｲﾙを開くことができませんでした。"));
  }
  Send("shot viewer_failed");
  Keep("viewer_failed.png", "viewer_failed.png");
}

// The red pixels of a saved picture of the mirror file.
int RedPixels(const fs::path& picture) {
  return viewer_fixture::MirrorFloorFile::RedPixels(QImage(QString::fromStdString(picture.string())));
}

// The view's popup menu sets the reflection mode: with "視点操作中は無効" the
// still picture shows the mirror as "常に有効" does, and "常に無効" shows none.
// The viewer opens in the control's mode, always on, without the menu.
TEST_F(ProgramViewerScreenshotTest, TheStillPictureShowsTheMirrorUnlessReflectionIsOff) {
  const fs::path mirror = m_folder.Path() / "mirror.kvv";
  ASSERT_TRUE(
      viewer_fixture::MirrorFloorFile(
          (fs::path(ORV_TEST_DATA) / "../../../player/core/reader/tests/data/scene13.kvv").lexically_normal(), mirror)
          .written);
  Start(m_program, {});
  ASSERT_FALSE(WaitForReport(++m_reports).isEmpty());
  ASSERT_TRUE(Viewer(OpenViewer(mirror))["loaded"].toBool());
  Send("shot reflection_opened");
  struct Choice {
    const char* entry;
    const char* shot;
  };
  for (const Choice& choice :
       {Choice{"常に有効(E)", "reflection_always"}, Choice{"視点操作中は無効(C)", "reflection_still"},
        Choice{"常に無効(D)", "reflection_off"}}) {
    SCOPED_TRACE(choice.entry);
    Send("pointer rclick 20 20");
    const QJsonObject chosen = Send("choose " + QByteArray(choice.entry));
    const QJsonArray entries = chosen["notes"].toObject()["menu"].toArray();
    EXPECT_FALSE(entries.isEmpty()) << "no popup menu showed";
    for (const QJsonValue entry : entries) {
      if (entry["text"].toString() == QString::fromUtf8(choice.entry)) EXPECT_TRUE(entry["enabled"].toBool());
    }
    Send("shot " + QByteArray(choice.shot));
  }
  const int opened = RedPixels(Report() / "reflection_opened.png");
  const int always = RedPixels(Report() / "reflection_always.png");
  const int still = RedPixels(Report() / "reflection_still.png");
  const int off = RedPixels(Report() / "reflection_off.png");
  constexpr int kMirrorShown = 100;  // red pixels the triangle's image adds at least
  EXPECT_GT(off, 0) << "the triangle shows";
  EXPECT_GT(always, off + kMirrorShown) << "the mirror shows the triangle";
  EXPECT_EQ(still, always) << "the still picture of mode 2 is that of mode 1";
  EXPECT_EQ(opened, always) << "the viewer opens with the mirror on";
  for (const char* shot : {"reflection_opened", "reflection_always", "reflection_still", "reflection_off"}) {
    Keep((std::string(shot) + ".png").c_str(), (std::string(shot) + ".png").c_str());
  }
}

}  // namespace
