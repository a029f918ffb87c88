// The real program, started as a user starts it, under a screen of its own.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/os/Registry.h"
#include "testing/TempFolder.h"
#include "testing/TempRegistry.h"
#include "views/library/tests/LibraryFixture.h"
#include "views/module/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// A runtime folder of a short path, so that the program's socket fits its
// address (a test's own temporary folder is named after the test).
class ShortFolder {
 public:
  ShortFolder() {
    char name[] = "/tmp/vr-XXXXXX";
    m_path = ::mkdtemp(name);
  }
  ~ShortFolder() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  ShortFolder(const ShortFolder&) = delete;
  ShortFolder& operator=(const ShortFolder&) = delete;
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

// How long the program may take to come up or answer under the sanitizers.
constexpr int kStartMs = 120000;

// The program with a registry, a runtime folder and a report folder of the
// test's own, its splash wait skipped.
class ProgramScreenshotTest : public testing::Test {
 protected:
  void SetUp() override {
    orv::RegistryKey::Create(kVessaroKey)->SetString(kInstallDirectoryValue, ORV_LIBRARY_DIR);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VESSARO_CONFIG_DIR", QString::fromStdString(m_registry.Folder().string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(m_runtime.Path().string()));
    environment.insert("VESSARO_SPLASH_WAIT", "0");
    environment.insert("VESSARO_TEST_REPORT", QString::fromStdString(Report().string()));
    m_environment = environment;
  }
  void TearDown() override {
    if (m_program.state() != QProcess::NotRunning) {
      m_program.terminate();
      if (!m_program.waitForFinished(kStartMs)) m_program.kill();
    }
  }

  fs::path Report() const { return m_folder.Path() / "report"; }

  void Start(QProcess& process, const QString& file) {
    process.setProcessEnvironment(m_environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(VESSARO_PROGRAM, {file});
  }

  // Reads the program's output up to its report number n; its state then.
  QJsonObject WaitForReport(int n) {
    const QByteArray line = "report " + QByteArray::number(n);
    while (!m_output.contains(line)) {
      if (!m_program.waitForReadyRead(kStartMs)) {
        ADD_FAILURE() << "no " << line.constData() << "; the program said: " << m_output.constData();
        return {};
      }
      m_output += m_program.readAllStandardOutput();
    }
    QFile state(QString::fromStdString((Report() / "state.json").string()));
    if (!state.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(state.readAll()).object();
  }

  TempRegistry m_registry;
  TempFolder m_folder{"program"};
  ShortFolder m_runtime;
  QProcessEnvironment m_environment;
  QProcess m_program;
  QByteArray m_output;
};

bool Tool(const QJsonObject& state, const char* band, const char* tool) { return state["tools"][band][tool].toBool(); }

TEST_F(ProgramScreenshotTest, StartsOpensTheFileItIsGivenAndTakesFilesFromASecondStart) {
  const QString house = QString::fromStdString((m_folder.Path() / "house.kvm").string());
  Start(m_program, house);
  const QJsonObject first = WaitForReport(1);
  ASSERT_FALSE(first.isEmpty());

  EXPECT_EQ(first["caption"].toString(), "Vessaro Version 1.0");
  EXPECT_EQ(first["placement"]["left"].toDouble(), 0);
  EXPECT_EQ(first["placement"]["top"].toDouble(), 0);
  EXPECT_NEAR(first["placement"]["width"].toDouble(), 12000, 15);
  EXPECT_NEAR(first["placement"]["height"].toDouble(), 9600, 15);
  EXPECT_TRUE(first["bands"]["Model"].toBool());
  EXPECT_FALSE(first["bands"]["Edit"].toBool());
  EXPECT_FALSE(first["bands"]["Light"].toBool());
  EXPECT_FALSE(first["bands"]["Kvv"].toBool());
  EXPECT_FALSE(Tool(first, "Standard", "save"));
  EXPECT_FALSE(Tool(first, "Standard", "print"));
  EXPECT_TRUE(Tool(first, "Standard", "new"));
  EXPECT_TRUE(Tool(first, "Standard", "open"));
  EXPECT_TRUE(Tool(first, "mnuFile", "EnvPrp"));
  EXPECT_FALSE(Tool(first, "mnuFile", "EdtNew"));
  EXPECT_FALSE(Tool(first, "Cam", "CamRotObt"));
  EXPECT_FALSE(Tool(first, "mnuMain", "Model"));
  EXPECT_TRUE(Tool(first, "mnuFile", "exit"));
  EXPECT_TRUE(Tool(first, "mnuHelp", "miHContents"));
  EXPECT_EQ(first["combos"]["ValMsr"]["text"].toString(), "   0mm");
  EXPECT_EQ(first["combos"]["EdtSmtAgl"]["text"].toString(), " 45°");
  // The file does not exist: the modelling window says so and goes.
  EXPECT_EQ(first["messages"].toArray(), QJsonArray({house + QString::fromUtf8(" は読み込めませんでした。")}));
  EXPECT_EQ(first["childCount"].toInt(), 0);
  EXPECT_TRUE(first["dialogs"].toArray().isEmpty());

  const fs::path screenshot = fs::path(ORV_SCREENSHOT_DIR) / "vessaro_main.png";
  fs::create_directories(screenshot.parent_path());
  fs::copy_file(Report() / "main.png", screenshot, fs::copy_options::overwrite_existing);

  QProcess second;
  const QString notes = QString::fromStdString((m_folder.Path() / "notes.txt").string());
  Start(second, notes);
  ASSERT_TRUE(second.waitForFinished(kStartMs));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  const QJsonObject handed = WaitForReport(2);
  ASSERT_EQ(handed["messages"].toArray().size(), 2);
  EXPECT_EQ(handed["messages"][1].toString(), QString::fromUtf8("無効なﾌｧｲﾙが指定されました。"));
}

// The library pane on each tab over a small library, its pictures kept for
// a look.
TEST_F(ProgramScreenshotTest, TheLibraryPaneShowsEachListOfTheLibrary) {
  using namespace library_fixture;
  const fs::path library = m_folder.Path() / "library";
  for (const char* folder : {"Parts/Chairs", "Material", "Texture", "Lamp"}) fs::create_directories(library / folder);
  fs::copy(fs::path(ORV_LIBRARY_DIR) / "DEFAULT", library / "DEFAULT");
  WritePart(library / "Parts" / "Desk.kve");
  WritePart(library / "Parts" / "Stool.kve", false);
  WriteMaterial(library / "Material" / "a.kvc", "Oak");
  WriteMaterial(library / "Material" / "b.kvc", "Brick");
  WriteTexture(library / "Texture" / "t.kvt", "Tiles");
  WriteLamp(library / "Lamp" / "d.kvl", "Downlight");
  orv::RegistryKey::Create(kVessaroKey)->SetString(kInstallDirectoryValue, library.string());
  m_program.setProcessEnvironment(m_environment);
  m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  m_program.start(VESSARO_PROGRAM, {});
  const QJsonObject state = WaitForReport(1);
  ASSERT_FALSE(state.isEmpty());
  const QJsonArray lists = state["library"].toArray();
  ASSERT_EQ(lists.size(), 4);
  EXPECT_EQ(lists[0].toArray(), QJsonArray({"Chairs", "Desk", "Stool"}));
  EXPECT_EQ(lists[1].toArray(), QJsonArray({"Oak", "Brick"}));
  EXPECT_EQ(lists[2].toArray(), QJsonArray({"Tiles"}));
  EXPECT_EQ(lists[3].toArray(), QJsonArray({"Downlight"}));
  for (int tab = 1; tab <= 4; ++tab) {
    const std::string name = "library" + std::to_string(tab) + ".png";
    ASSERT_TRUE(fs::exists(Report() / name)) << name;
    const fs::path screenshot = fs::path(ORV_SCREENSHOT_DIR) / ("vessaro_" + name);
    fs::create_directories(screenshot.parent_path());
    fs::copy_file(Report() / name, screenshot, fs::copy_options::overwrite_existing);
  }
}

}  // namespace
