// Saving in the real program: the files a save leaves beside the document,
// and a model saved as a stage.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "shell/tests/ModellingProgram.h"

namespace {

namespace fs = std::filesystem;

// What a dialog's OK ends with, and the message box answers.
constexpr int kOk = 1;
constexpr int kYes = 6;
constexpr int kNo = 7;
// The ids of the stage dialog's browse buttons: stage file, lighting file.
constexpr int kBrowseStage = 1144;
constexpr int kBrowseLighting = 1146;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// The id of a process that has ended.
qint64 EndedProcess() {
  QProcess process;
  process.start("true", {});
  if (!process.waitForStarted()) return 0;
  const qint64 pid = process.processId();
  process.waitForFinished();
  return pid;
}

class ProgramSavingScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  // The program started on a copy of the test's house, in a folder of its own.
  QJsonObject StartOnHouse() {
    m_house = m_folder.Path() / "house.kvm";
    fs::copy_file(fs::path(ORV_TEST_DATA) / "house.kvm", m_house);
    Start(m_program, QString::fromStdString(m_house.string()));
    return WaitForReport(++m_reports);
  }
  // The number of the document window whose caption is `caption`; -1 for none.
  static int WindowOf(const QJsonObject& state, const QString& caption) {
    const QJsonArray windows = state["windows"].toArray();
    for (int k = 0; k < windows.size(); ++k) {
      if (windows[k]["caption"].toString() == caption) return k;
    }
    return -1;
  }

  fs::path m_house;
};

TEST_F(ProgramSavingScreenshotTest, ASaveRemovesTheFilesOfKilledSavesAndKeepsThoseOfRunningOnes) {
  QJsonObject state = StartOnHouse();
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  // Two saves of the house were killed half way; another process that still
  // runs (this test) is saving it now.
  const qint64 ended = EndedProcess();
  ASSERT_GT(ended, 0);
  const std::string killed = "house.kvm.tmp" + std::to_string(ended) + "_0";
  const std::string killedAgain = "house.kvm.tmp" + std::to_string(ended) + "_1";
  const std::string running = "house.kvm.tmp" + std::to_string(QCoreApplication::applicationPid()) + "_0";
  for (const std::string& name : {killed, killedAgain, running}) {
    std::ofstream(m_folder.Path() / name) << "half a house";
  }
  const std::set<std::string> before = Names(m_folder.Path());

  state = Send("click Standard save");
  EXPECT_TRUE(state["messages"].toArray().isEmpty()) << "saved without a word of error";
  Send("shot house_saved");
  Keep("house_saved.png", "saving_house_saved.png");
  std::set<std::string> expected = before;
  expected.erase(killed);
  expected.erase(killedAgain);
  EXPECT_EQ(Names(m_folder.Path()), expected);

  // Saved and opened again: the house is whole.
  const int walls = Walls(state);
  Send("close");
  Send("file " + QByteArray::fromStdString(m_house.string()));
  state = Send("click Standard open");
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  EXPECT_EQ(Walls(state), walls);
}

TEST_F(ProgramSavingScreenshotTest, AStageGetsANewNameAndNothingIsWrittenOverWithoutAsking) {
  QJsonObject state = StartOnHouse();
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  const QString house = QString::fromStdString(m_house.string());
  const std::string houseBytes = Contents(m_house);
  const fs::path lighting = m_folder.Path() / "room.kvr";
  fs::copy_file(fs::path(ORV_TEST_DATA) / "room.kvr", lighting);
  const QByteArray lightingPath = QByteArray::fromStdString(lighting.string());
  Send("file " + lightingPath);
  state = Send("click Standard open");
  ASSERT_EQ(state["windows"].toArray().size(), 2) << "the lighting window";
  const int model = WindowOf(state, house);
  ASSERT_GE(model, 0);
  Send("activate " + QByteArray::number(model));

  // The model's own file, chosen as the stage: the program asks, and No
  // writes nothing.
  Send("files " + QByteArray::fromStdString(m_house.string()) + "|" + lightingPath);
  Send("answer " + QByteArray::number(kNo));
  Send("dialog vw::CStgDlg " + QByteArray::number(kOk) + " " + QByteArray::number(kBrowseStage) + " " +
       QByteArray::number(kBrowseLighting) + " " + QByteArray::number(kOk));
  state = Send("click mnuFile MdlSavStg");
  EXPECT_EQ(state["messages"].toArray(),
            QJsonArray({house + QString::fromUtf8(" は既に存在します。\n上書きしますか？")}));
  EXPECT_TRUE(Contents(m_house) == houseBytes) << "the model is written over after No";

  // As proposed: a stage of a new name beside the model, said in the status bar.
  Send("dialog vw::CStgDlg " + QByteArray::number(kOk) + " " + QByteArray::number(kBrowseLighting) + " " +
       QByteArray::number(kOk));
  state = Send("click mnuFile MdlSavStg");
  Keep("dialog_vw::CStgDlg.png", "saving_stage_dialog.png");
  const fs::path stage = m_folder.Path() / "house_ｽﾃｰｼﾞ.kvm";
  EXPECT_TRUE(fs::exists(stage));
  EXPECT_TRUE(Contents(m_house) == houseBytes) << "the open model is written over";
  EXPECT_EQ(state["messages"].toArray().size(), 1) << "no question for a new file";
  EXPECT_EQ(state["status"].toString(),
            QString::fromUtf8("【ｽﾃｰｼﾞ保存終了】 ") + QString::fromStdString(stage.string()));
  Send("shot stage_saved");
  Keep("stage_saved.png", "saving_stage_saved.png");
}

// A lighting file that no window shows yet: the program opens it in a window
// of its own and writes the stage with that window's picture.
TEST_F(ProgramSavingScreenshotTest, AStageOpensItsLightingFileWhenNoWindowShowsIt) {
  QJsonObject state = StartOnHouse();
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  const fs::path lighting = m_folder.Path() / "room.kvr";
  fs::copy_file(fs::path(ORV_TEST_DATA) / "room.kvr", lighting);
  Send("file " + QByteArray::fromStdString(lighting.string()));
  Send("dialog vw::CStgDlg " + QByteArray::number(kOk) + " " + QByteArray::number(kBrowseLighting) + " " +
       QByteArray::number(kOk));
  state = Send("click mnuFile MdlSavStg");
  EXPECT_TRUE(state["messages"].toArray().isEmpty()) << LastMessage(state).toStdString();
  EXPECT_EQ(state["windows"].toArray().size(), 2) << "no lighting window";
  EXPECT_TRUE(fs::exists(m_folder.Path() / "house_ｽﾃｰｼﾞ.kvm"));
  Send("shot stage_opened_lighting");
  Keep("stage_opened_lighting.png", "saving_stage_opened_lighting.png");
}

// A lighting file that cannot be read: the window the program opens on it
// stays empty, and no stage is written with that empty document.
TEST_F(ProgramSavingScreenshotTest, ADamagedLightingFileMakesNoStage) {
  ASSERT_EQ(StartOnHouse()["windows"].toArray().size(), 1);
  const fs::path lighting = m_folder.Path() / "damaged.kvr";
  std::ofstream(lighting) << "not a lighting document";
  Send("file " + QByteArray::fromStdString(lighting.string()));
  Send("dialog vw::CStgDlg " + QByteArray::number(kOk) + " " + QByteArray::number(kBrowseLighting) + " " +
       QByteArray::number(kOk));
  const QJsonObject state = Send("click mnuFile MdlSavStg");
  EXPECT_EQ(LastMessage(state),
            QString::fromStdString(lighting.string()) + QString::fromUtf8(" は読み込めませんでした。"));
  EXPECT_FALSE(fs::exists(m_folder.Path() / "house_ｽﾃｰｼﾞ.kvm")) << "a stage of an empty lighting document";
}

// A model saved as a picture: its first view drawn again, in tiles, at the
// settings' picture size (A4 at 100 dpi) into a JPEG beside the model.
TEST_F(ProgramSavingScreenshotTest, APictureOfTheModelHasTheSettingsSizeAndShowsTheHouse) {
  ASSERT_EQ(StartOnHouse()["windows"].toArray().size(), 1);
  const fs::path picture = m_folder.Path() / "house.jpg";
  Send("file " + QByteArray::fromStdString(picture.string()));
  const QJsonObject state = Send("click mnuFile saveas");
  EXPECT_TRUE(state["messages"].toArray().isEmpty()) << LastMessage(state).toStdString();
  const QImage image(QString::fromStdString(picture.string()));
  ASSERT_FALSE(image.isNull()) << "no picture written";
  EXPECT_EQ(image.size(), QSize(1169, 827));
  image.save(QString::fromStdString((fs::path(ORV_SCREENSHOT_DIR) / "program" / "saving_house_picture.png").string()));
  // Every tile drawn: the sky at both top corners, the grey floor along the
  // whole bottom edge.
  const auto near = [](QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 48;
  };
  const QRgb sky = image.pixel(0, 0);
  EXPECT_NE(qBlue(sky), 0) << "no background drawn";
  EXPECT_TRUE(near(image.pixel(image.width() - 1, 0), sky));
  int floorPixels = 0;
  int samples = 0;
  for (int x = 0; x < image.width(); x += 8, ++samples) {
    const QRgb pixel = image.pixel(x, image.height() - 4);
    if (!near(pixel, sky) && !near(pixel, qRgb(0, 0, 0))) ++floorPixels;
  }
  EXPECT_GT(floorPixels, samples * 9 / 10) << "parts of the floor are missing";
}

// A chair placed and saved, then undone: the document differs from its file
// again, so closing asks, and Yes saves it without the chair. On the way the
// room's rename box left with its name as it was keeps the redo steps, and
// the closed window's text leaves the status bar.
TEST_F(ProgramSavingScreenshotTest, AnUndoAfterASaveIsAskedForOnClosingAndSaved) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw6");
  QJsonObject state = Send(QString::fromUtf8("drag 1 /椅子/ダイニングチェア 2 1800 1350").toUtf8());
  ASSERT_EQ(Window(state)["placed"].toArray().size(), 1) << "the chair is not placed";
  const fs::path saved = m_folder.Path() / "chair.kvm";
  Send("file " + QByteArray::fromStdString(saved.string()));
  state = Send("click Standard save");
  ASSERT_FALSE(Window(state)["modified"].toBool());

  state = Send("click Standard Undo");
  EXPECT_TRUE(Window(state)["placed"].toArray().isEmpty());
  EXPECT_TRUE(Window(state)["modified"].toBool()) << "the document no longer holds what was saved";
  Send("expand");
  Send(QString::fromUtf8("rename 部屋/部屋 部屋").toUtf8());
  state = Send("click Standard Redo");
  EXPECT_EQ(Window(state)["placed"].toArray().size(), 1) << "the redo step is still there";
  state = Send("click Standard Undo");
  ASSERT_TRUE(Window(state)["placed"].toArray().isEmpty());
  ASSERT_FALSE(state["status"].toString().isEmpty());

  const int messages = state["messages"].toArray().size();
  Send("answer " + QByteArray::number(kYes));
  state = Send("close");
  ASSERT_EQ(state["messages"].toArray().size(), messages + 1) << "closing did not ask";
  EXPECT_EQ(LastMessage(state),
            QString::fromStdString(saved.string()) + QString::fromUtf8(" への変更を保存しますか？"));
  EXPECT_TRUE(state["windows"].toArray().isEmpty());
  EXPECT_EQ(state["status"].toString(), "") << "the closed document's text stays";

  state = Send("click Standard open");
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  EXPECT_TRUE(Window(state)["placed"].toArray().isEmpty()) << "the file keeps the undone chair";
}

}  // namespace
