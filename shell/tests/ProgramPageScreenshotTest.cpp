// The suite installed for a user who has none, as `make run` installs it,
// then a viewer file opened and its web page written with the viewer
// window's page command.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <fstream>
#include <iterator>

#include "player/desktop/page/InstalledPageFiles.h"
#include "player/desktop/page/PageWriter.h"
#include "player/desktop/tests/ViewerFileFixture.h"
#include "shell/tests/ProgramFixture.h"

namespace {

namespace fs = std::filesystem;

// Reports asked for while the viewer reads its file on its timer.
constexpr int kLoadReports = 60;
constexpr int kViewSize = 400;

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

  static QJsonObject Viewer(const QJsonObject& state) {
    for (const QJsonValue window : state["windows"].toArray()) {
      if (window["kind"].toString() == "viewer") return window.toObject();
    }
    return {};
  }
};

TEST_F(ProgramPageScreenshotTest, AfterAFreshInstallThePageCommandWritesThePageWithThePlayersFilesBesideIt) {
#ifndef ORV_WEB_BUILD
  GTEST_SKIP() << "no browser build of the viewer in this tree";
#endif
  Install();
  const fs::path site = m_folder.Path() / "site";
  fs::create_directories(site);
  const fs::path room = site / "lit.kvv";
  ASSERT_EQ(viewer_fixture::LitFloorFile(room, kViewSize, kViewSize).written, 1);

  Start(m_program, {});
  ASSERT_FALSE(WaitForReport(++m_reports).isEmpty());
  Send("file " + QByteArray::fromStdString(room.string()));
  QJsonObject state = Send("click Standard open");
  for (int k = 0; k < kLoadReports && !Viewer(state)["loaded"].toBool(); ++k) state = Send("report");
  ASSERT_TRUE(Viewer(state)["loaded"].toBool()) << "the viewer never finished its load";
  state = Send("page Kvv 1");
  EXPECT_TRUE(state["tools"].toObject()["Kvv"].toObject()["KvvIE"].toBool()) << "no page template is set";

  state = Send("click Kvv KvvIE");
  Send("shot page_written");
  EXPECT_TRUE(state["messages"].toArray().isEmpty()) << QJsonDocument(state["messages"].toArray()).toJson().constData();
  const fs::path page = site / "lit.htm";
  EXPECT_EQ(state["opened"].toArray(), QJsonArray{QString::fromStdString(page.string())});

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

  const fs::path screenshot = fs::path(ORV_SCREENSHOT_DIR) / "program" / "page_written.png";
  fs::create_directories(screenshot.parent_path());
  fs::copy_file(Report() / "page_written.png", screenshot, fs::copy_options::overwrite_existing);
}

}  // namespace
