// The suite installed for a user who has none, as `make run` installs it,
// then a viewer file opened, its web page written with the viewer window's
// page command and shown in a browser at the address the program opens.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "player/desktop/page/InstalledPageFiles.h"
#include "player/desktop/page/PageWriter.h"
#include "player/desktop/tests/ViewerFileFixture.h"
#include "shell/tests/ProgramFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kViewSize = 400;
// How long the browser may take to show the page under a loaded machine.
constexpr int kBrowserMs = 300000;
// The fixture's background colour (0.8, 0.6, 0.2) as the canvas shows it,
// and how far a channel may stray from it.
constexpr int kBackground[] = {204, 153, 51};
constexpr int kColourLevel = 8;
// The floor fills this share of the canvas at least, in colours other than the background.
constexpr double kFloorShare = 0.1;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProgramPageScreenshotTest : public program_test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // A user folder of the test's own, and a registry without the install
    // directory the other whole-program tests are given.
    orv::RegistryKey::DeleteKey(kVessaroKey);
    m_environment.insert("XDG_DATA_HOME", QString::fromStdString(Data().string()));
  }

  fs::path Data() const { return m_folder.Path() / "data"; }

  // The install step of scripts/start.sh.
  void Install() {
    QProcess installer;
    installer.setProcessEnvironment(m_environment);
    installer.setProcessChannelMode(QProcess::ForwardedChannels);
    installer.start(VESSARO_INSTALLER, {ORV_LIBRARY_DIR, VESSARO_GUIDE_SOURCE});
    ASSERT_TRUE(installer.waitForFinished(program_test::kStartMs));
    ASSERT_EQ(installer.exitCode(), 0);
  }

  // What the browser shows of the page at `url`: show_page.py's report.
  static QJsonObject ShowInBrowser(const QString& url, const fs::path& shot) {
#ifdef VESSARO_CHROMIUM
    QProcess show;
    show.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    show.start(VESSARO_PYTHON, {VESSARO_SHOW_PAGE, "--chromium", VESSARO_CHROMIUM, "--url", url, "--shot",
                                QString::fromStdString(shot.string())});
    if (!show.waitForFinished(kBrowserMs) || show.exitCode() != 0) return {};
    return QJsonDocument::fromJson(show.readAllStandardOutput()).object();
#else
    (void)url;
    (void)shot;
    return {};
#endif
  }

  // After a fresh install, the program started with the viewer file
  // site/lit.kvv shown in its viewer window, on page 1 of the viewer's band;
  // the state then. Empty when it never loaded.
  QJsonObject ShowViewerFile(const fs::path& site) {
    Install();
    fs::create_directories(site);
    const fs::path room = site / "lit.kvv";
    if (viewer_fixture::LitFloorFile(room, kViewSize, kViewSize).written != 1) return {};
    Start(m_program, {});
    if (WaitForReport(++m_reports).isEmpty()) return {};
    Send("file " + QByteArray::fromStdString(room.string()));
    QJsonObject state = Send("click Standard open");
    // The viewer reads its file on its timer.
    if (!Viewer(state)["loaded"].toBool())
      state = Until([](const QJsonObject& now) { return Viewer(now)["loaded"].toBool(); });
    if (!Viewer(state)["loaded"].toBool()) return {};
    return Send("page Kvv 1");
  }

  static QJsonObject Viewer(const QJsonObject& state) {
    for (const QJsonValue window : state["windows"].toArray()) {
      if (window["kind"].toString() == "viewer") return window.toObject();
    }
    return {};
  }
};

TEST_F(ProgramPageScreenshotTest, AfterAFreshInstallThePageCommandShowsTheSceneInTheBrowser) {
#if !defined(ORV_WEB_BUILD) || !defined(VESSARO_CHROMIUM)
  GTEST_SKIP() << "no browser build of the viewer or no browser in this tree";
#endif
  const fs::path site = m_folder.Path() / "site";
  QJsonObject state = ShowViewerFile(site);
  ASSERT_FALSE(state.isEmpty()) << "the viewer never finished its load";
  EXPECT_TRUE(state["tools"].toObject()["Kvv"].toObject()["KvvIE"].toBool()) << "no page template is set";

  state = Send("click Kvv KvvIE");
  Send("shot page_written");
  EXPECT_TRUE(state["messages"].toArray().isEmpty()) << QJsonDocument(state["messages"].toArray()).toJson().constData();
  const fs::path page = site / "lit.htm";
  // The page's folder served by the program, on the loopback address.
  ASSERT_EQ(state["opened"].toArray().size(), 1);
  const QUrl opened = QUrl::fromUserInput(state["opened"][0].toString());
  EXPECT_EQ(opened.scheme(), "http");
  EXPECT_EQ(opened.host(), "127.0.0.1");
  EXPECT_EQ(opened.path(), "/lit.htm");

  // The installed template with the viewer file's PARAM line, and the page
  // control's files of the installed library beside it.
  const fs::path installed = Data() / "vessaro" / "library" / kvv::kPageFilesFolder;
  std::string expected = Read(installed / kvv::kPageTemplateName);
  ASSERT_NE(expected.find(kvv::kPageMarker), std::string::npos);
  expected.replace(expected.find(kvv::kPageMarker), std::string(kvv::kPageMarker).size(),
                   "\t<PARAM NAME=\"Source\" VALUE=\"lit.kvv\">");
  EXPECT_EQ(Read(page), expected);
  for (const char* name : kvv::kPlayerWebFiles) {
    ASSERT_TRUE(fs::is_regular_file(site / name)) << name;
    EXPECT_EQ(Read(site / name), Read(installed / name)) << name;
  }

  const fs::path screenshots = fs::path(ORV_SCREENSHOT_DIR) / "program";
  fs::create_directories(screenshots);
  fs::copy_file(Report() / "page_written.png", screenshots / "page_written.png", fs::copy_options::overwrite_existing);

  // The browser, given the address the program opened, shows the file's
  // cameras and draws its scene: the background and the floor, no message.
  const QJsonObject shown = ShowInBrowser(opened.toString(QUrl::FullyEncoded), screenshots / "page_in_browser.png");
  const std::string report = QJsonDocument(shown).toJson(QJsonDocument::Compact).toStdString();
  ASSERT_FALSE(shown.isEmpty()) << "the browser did not show the page";
  EXPECT_EQ(shown["loads"].toArray(), QJsonArray{0}) << report;
  EXPECT_EQ(shown["message"].toString(), "") << report;
  // The fixture's cameras have no names: the list shows the opening view as
  // such and numbers the others as the element tree does.
  QJsonArray cameras{QString("初期視点")};
  for (int i = 2; i <= viewer_fixture::LitFloorFile::kCameras; ++i) cameras.append(QString("視点-%1").arg(i));
  EXPECT_EQ(shown["cameras"].toArray(), cameras) << report;
  int background = 0;
  int others = 0;
  for (const QJsonValue colour : shown["colours"].toArray()) {
    bool isBackground = true;
    for (int c = 0; c < 3; ++c)
      isBackground = isBackground && std::abs(colour[c].toInt() - kBackground[c]) <= kColourLevel;
    (isBackground ? background : others) += colour[3].toInt();
  }
  EXPECT_GT(background, 0) << report;
  EXPECT_GE(others, kFloorShare * shown["pixels"].toInt()) << report;
}

// Where no browser starts (the desktop's opener finds none), the page
// command says so and gives the page's address to open by hand.
TEST_F(ProgramPageScreenshotTest, WhenNoBrowserStartsThePageCommandGivesTheAddressToOpenByHand) {
#if !defined(ORV_WEB_BUILD)
  GTEST_SKIP() << "no browser build of the viewer in this tree";
#endif
  // The desktop's opener as it ends where it knows no browser, first on the program's path.
  const fs::path bin = m_folder.Path() / "bin";
  fs::create_directories(bin);
  const fs::path given = bin / "given";
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << given.string()
                                  << "'\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  m_environment.insert("PATH", QString::fromStdString(bin.string()) + ":" + m_environment.value("PATH"));
  const fs::path site = m_folder.Path() / "site";
  ASSERT_FALSE(ShowViewerFile(site).isEmpty()) << "the viewer never finished its load";
  Send("desktop system");
  Send("click Kvv KvvIE");
  const QJsonObject state = Until([](const QJsonObject& now) { return !now["messages"].toArray().isEmpty(); });
  // The address the opener was given, whole: the page served by the program.
  const QString address = QString::fromStdString(Read(given));
  const QUrl page(address);
  EXPECT_EQ(page.scheme(), "http");
  EXPECT_EQ(page.host(), "127.0.0.1");
  EXPECT_EQ(page.path(), "/lit.htm");
  EXPECT_EQ(state["messages"].toArray(),
            QJsonArray{"ﾌﾞﾗｳｻﾞを起動できませんでした。\nﾌﾞﾗｳｻﾞで次のｱﾄﾞﾚｽを開いてください。\n" + address});
  EXPECT_TRUE(fs::is_regular_file(site / "lit.htm")) << "the page is written all the same";
}

}  // namespace
