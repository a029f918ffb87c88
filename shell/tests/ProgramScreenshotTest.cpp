// The real program, started as a user starts it, under a screen of its own.
#include <gtest/gtest.h>

#include "shell/tests/ProgramFixture.h"
#include "views/library/tests/LibraryFixture.h"

namespace {

using program_test::kStartMs;
namespace fs = std::filesystem;

using ProgramScreenshotTest = program_test::ProgramTest;

// A band or tool missing from the report also reads as false, so an EXPECT_TRUE proves that the
// tool is there and on, an EXPECT_FALSE only that it isn't reported as on.
bool Tool(const QJsonObject& state, const char* band, const char* tool) { return state["tools"][band][tool].toBool(); }

// One program runs through the whole test and its message list only grows: 1 entry after the
// start, 2 after the second start, 3 after the import. The steps depend on that order, since each
// checks its own index.
TEST_F(ProgramScreenshotTest, StartsOpensTheFileItIsGivenAndTakesFilesFromASecondStart) {
  // Nothing here creates house.kvm, so the load has to fail.
  const QString house = QString::fromStdString((m_folder.Path() / "house.kvm").string());
  Start(m_program, house);
  // The counter goes up before the wait, so this asks for the report after the last one counted;
  // the second start below carries on the same count.
  const QJsonObject first = WaitForReport(++m_reports);
  // Stops here because an empty report would satisfy the checks for false and zero below.
  ASSERT_FALSE(first.isEmpty());

  EXPECT_EQ(first["caption"].toString(), "Vessaro Version 1.0");
  EXPECT_EQ(first["placement"]["left"].toDouble(), 0);
  EXPECT_EQ(first["placement"]["top"].toDouble(), 0);
  // Anything from 11985 to 12015 passes.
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
  EXPECT_TRUE(Tool(first, "mnuFile", "EdtNew"));
  EXPECT_FALSE(Tool(first, "Cam", "CamRotObt"));
  // The window of the file that failed to load was activated before it went.
  EXPECT_TRUE(Tool(first, "mnuMain", "Model"));
  EXPECT_TRUE(Tool(first, "mnuFile", "exit"));
  EXPECT_TRUE(Tool(first, "mnuHelp", "miHContents"));
  // The padding in front is part of the expected text.
  EXPECT_EQ(first["combos"]["ValMsr"]["text"].toString(), "   0mm");
  EXPECT_EQ(first["combos"]["EdtSmtAgl"]["text"].toString(), " 45°");
  // The file does not exist: the modelling window says so and goes.
  EXPECT_EQ(first["messages"].toArray(), QJsonArray({house + QString::fromUtf8(" は読み込めませんでした。")}));
  EXPECT_EQ(first["childCount"].toInt(), 0);
  EXPECT_TRUE(first["dialogs"].toArray().isEmpty());

  const fs::path screenshot = fs::path(ORV_SCREENSHOT_DIR) / "vessaro_main.png";
  fs::create_directories(screenshot.parent_path());
  Send("shot main");
  // Overwrites, because a picture kept from an earlier run would otherwise make the copy throw.
  fs::copy_file(Report() / "main.png", screenshot, fs::copy_options::overwrite_existing);

  QProcess second;
  const QString notes = QString::fromStdString((m_folder.Path() / "notes.txt").string());
  Start(second, notes);
  // The second process must end by itself, and normally; the first one stays up and reports the
  // file handed over.
  ASSERT_TRUE(second.waitForFinished(kStartMs));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  const QJsonObject handed = WaitForReport(++m_reports);
  ASSERT_EQ(handed["messages"].toArray().size(), 2);
  EXPECT_EQ(handed["messages"][1].toString(), QString::fromUtf8("無効なﾌｧｲﾙが指定されました。"));

  // Parts imported from a file no importer reads: the command fails.
  Send("file " + QByteArray::fromStdString((m_folder.Path() / "photo.jpg").string()));
  // The click takes the file name sent just before it, so the two must stay in this order.
  const QJsonObject imported = Send("click mnuFile EdtNew");
  ASSERT_EQ(imported["messages"].toArray().size(), 3);
  EXPECT_EQ(imported["messages"][2].toString(), QString::fromUtf8("ｴﾗｰが発生しました。"));
  EXPECT_EQ(imported["childCount"].toInt(), 0);
}

// The library pane on each tab over a small library, its pictures kept for
// a look.
TEST_F(ProgramScreenshotTest, TheLibraryPaneShowsEachListOfTheLibrary) {
  using namespace library_fixture;
  const fs::path library = m_folder.Path() / "library";
  for (const char* folder : {"Parts/Chairs", "Material", "Texture", "Lamp"}) fs::create_directories(library / folder);
  fs::copy(fs::path(ORV_LIBRARY_DIR) / "DEFAULT", library / "DEFAULT");
  // The order file shows the folder upper-cased; the disk keeps its name.
  WriteText(library / "Parts" / "Parts.kvf", "ChildFolder:1:U:Chairs\r\n");
  WritePart(library / "Parts" / "Chairs" / "Armchair.kve");
  WritePart(library / "Parts" / "Desk.kve");
  WritePart(library / "Parts" / "Stool.kve", false);
  // The titles run against the alphabet (Oak, Brick) while the file names run with it (a, b), so
  // the list check below would notice sorting by title.
  WriteMaterial(library / "Material" / "a.kvc", "Oak");
  WriteMaterial(library / "Material" / "b.kvc", "Brick");
  WriteTexture(library / "Texture" / "t.kvt", "Tiles");
  WriteLamp(library / "Lamp" / "d.kvl", "Downlight");
  // Set before the program starts, so that it finds this library from the outset.
  orv::RegistryKey::Create(kVessaroKey)->SetString(kInstallDirectoryValue, library.string());
  m_program.setProcessEnvironment(m_environment);
  m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Started without arguments: no document is named, unlike in the test above.
  m_program.start(VESSARO_PROGRAM, {});
  const QJsonObject state = WaitForReport(++m_reports);
  ASSERT_FALSE(state.isEmpty());
  // Has to come before the loop below, which collects library1.png to library4.png; the lists
  // themselves are read from the start report.
  Send("library pictures");
  const QJsonArray lists = state["library"].toArray();
  ASSERT_EQ(lists.size(), 4);
  // Armchair is absent because it lies inside the folder, which is listed as one entry ahead of
  // the parts.
  EXPECT_EQ(lists[0].toArray(), QJsonArray({"CHAIRS", "Desk", "Stool"}));
  EXPECT_EQ(lists[1].toArray(), QJsonArray({"Oak", "Brick"}));
  EXPECT_EQ(lists[2].toArray(), QJsonArray({"Tiles"}));
  EXPECT_EQ(lists[3].toArray(), QJsonArray({"Downlight"}));
  // Tabs count from 1 but the lists from 0: tab 1 belongs to lists[0], and its picture is kept as
  // vessaro_library1.png.
  for (int tab = 1; tab <= 4; ++tab) {
    const std::string name = "library" + std::to_string(tab) + ".png";
    ASSERT_TRUE(fs::exists(Report() / name)) << name;
    const fs::path screenshot = fs::path(ORV_SCREENSHOT_DIR) / ("vessaro_" + name);
    fs::create_directories(screenshot.parent_path());
    fs::copy_file(Report() / name, screenshot, fs::copy_options::overwrite_existing);
  }
  // A click on that folder opens it on what it holds.
  const QJsonObject opened = Send("folder 1 CHAIRS");
  EXPECT_EQ(opened["library"][0].toArray(), QJsonArray({"Armchair"}));
  // Only the end is compared, as the front depends on the test's folder; the path carries the
  // shown name CHAIRS, not the disk's Chairs.
  EXPECT_TRUE(opened["status"].toString().endsWith(QString::fromUtf8("/Parts/CHAIRS")))
      << opened["status"].toString().toStdString();
  Send("shot chairs");
  fs::copy_file(Report() / "chairs.png", fs::path(ORV_SCREENSHOT_DIR) / "vessaro_library_chairs.png",
                fs::copy_options::overwrite_existing);
}

}  // namespace
