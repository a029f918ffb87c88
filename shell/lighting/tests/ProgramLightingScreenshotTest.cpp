// A room lit in the real program: drawn with a window and a floor light,
// lighting started through the wizard, calculated with a pause on the way,
// the lamp switched off and on in the dimming panel, a viewer file written,
// the lighting file saved and opened again.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRect>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>

#include "shell/app/UserSettings.h"
#include "shell/tests/ProgramFixture.h"

namespace {

namespace fs = std::filesystem;

// What a wizard's Finish ends with.
constexpr int kWizardFinish = 0x3025;
// The switch of a row of the dimming panel.
constexpr char kDimmingSwitch[] = "1003";
// Rows of a window picture left out at its bottom edge.
constexpr int kStatusBarHeight = 40;
// How far the reopened room's brightness may stray from the lit room's (its caption differs).
constexpr double kReopenedTolerance = 0.01;
// The walls above the floor light in the window picture, lit by the lamp
// directly and by its light the ceiling passes on.
constexpr QRect kAboveTheLamp(780, 280, 240, 120);
// The share of that glow's brightness left with the lamp switched off at
// most: the daylight alone lights the walls there.
constexpr double kLampOffShare = 0.6;

class ProgramLightingScreenshotTest : public program_test::ProgramTest {
 protected:
  static QJsonObject Window(const QJsonObject& state, int index) { return state["windows"][index].toObject(); }
  static bool Tool(const QJsonObject& state, const char* name) {
    return state["tools"].toObject()["Light"].toObject()[name].toBool();
  }
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  void Keep(const char* saved, const char* kept) {
    const fs::path screenshot = fs::path(ORV_SCREENSHOT_DIR) / "program" / kept;
    fs::create_directories(screenshot.parent_path());
    ASSERT_TRUE(fs::exists(Report() / saved)) << saved;
    fs::copy_file(Report() / saved, screenshot, fs::copy_options::overwrite_existing);
  }
  QImage Picture(const char* saved) {
    return QImage(QString::fromStdString((Report() / saved).string())).convertToFormat(QImage::Format_RGB32);
  }
  // The summed grey of a window picture above its status bar, where the clock runs.
  static int64_t Brightness(const QImage& picture) {
    int64_t sum = 0;
    for (int y = 0; y < picture.height() - kStatusBarHeight; ++y) {
      for (int x = 0; x < picture.width(); ++x) sum += qGray(picture.pixel(x, y));
    }
    return sum;
  }
  // The mean grey of a part of a picture.
  static double MeanGrey(const QImage& picture, const QRect& part) {
    int64_t sum = 0;
    for (int y = part.top(); y <= part.bottom(); ++y) {
      for (int x = part.left(); x <= part.right(); ++x) sum += qGray(picture.pixel(x, y));
    }
    return static_cast<double>(sum) / (part.width() * part.height());
  }
  static QStringList EndMessages(const QJsonObject& state) {
    return MessagesStarting(state, QString::fromUtf8("照明計算が終了しました。"));
  }
  // Reports until more messages than `shown` have told the end of a calculation.
  QJsonObject UntilEndMessage(qsizetype shown) {
    return Until([shown](const QJsonObject& state) { return EndMessages(state).size() > shown; });
  }
};

TEST_F(ProgramLightingScreenshotTest, ARoomIsLitCalculatedDimmedExportedSavedAndOpenedAgain) {
  SaveSettingNumber("Settings", "MainWidth", 18900.0f);
  SaveSettingNumber("Settings", "MainHeight", 14850.0f);
  // A spring afternoon: the sun stands in the south-west.
  orv::RegistryKey::Create(kVessaroKey)->SetString("Time", "2026:03:21:14:00:00");
  Start(m_program, {});
  ASSERT_FALSE(WaitForReport(++m_reports).isEmpty());
  Send("dialog mdl::CImgWiz " + QByteArray::number(kWizardFinish));
  ASSERT_EQ(Send("click Standard new")["windows"].toArray().size(), 1);
  Send("click Model MdlWalDrw");
  const char* walls[][4] = {
      {"0", "0", "3600", "0"}, {"3600", "0", "3600", "2700"}, {"3600", "2700", "0", "2700"}, {"0", "2700", "0", "0"}};
  for (const auto& wall : walls) {
    Send(QByteArray("type Model 0 Val0 ") + wall[0]);
    for (int k = 1; k < 4; ++k) {
      Send("key tab");
      Send(QByteArray("keys ") + wall[k]);
    }
    Send("key enter");
  }
  Send("click MltViw MltViw6");
  // A window in the front wall, a floor light towards the far right corner.
  Send(QString::fromUtf8("drag 1 建具/腰窓 4 1800 0 1200").toUtf8());
  QJsonObject state = Send(QString::fromUtf8("drag 1 /照明/フロアライト 2 3000 2100").toUtf8());
  const QJsonArray placed = Window(state, 0)["placed"].toArray();
  const auto count = [&placed](const char* name) {
    return std::count_if(placed.begin(), placed.end(),
                         [name](const QJsonValue& part) { return part["name"].toString() == QString::fromUtf8(name); });
  };
  EXPECT_EQ(count("腰窓"), 1) << Dump(state);
  ASSERT_EQ(count("フロアライト"), 1) << Dump(state);

  // The wizard finishes with its settings; the lighting window opens on the converted model.
  Send("dialog lgt::CLgtClcWiz " + QByteArray::number(kWizardFinish));
  Send("page Model 8");
  state = Send("click Model MdlLgtWiz");
  EXPECT_TRUE(state["dialogs"].toArray().contains("lgt::CLgtClcWiz")) << Dump(state);
  ASSERT_EQ(state["windows"].toArray().size(), 2) << Dump(state);
  QJsonObject light = Window(state, 1);
  EXPECT_EQ(light["caption"].toString(), QString::fromUtf8("ﾗｲﾃｨﾝｸﾞ1"));
  EXPECT_TRUE(light["eblDoc"].toBool());
  EXPECT_TRUE(light["active"].toBool());
  EXPECT_GT(light["rooms"].toInt(), 0);
  EXPECT_TRUE(std::as_const(state)["bands"]["Light"].toBool());
  EXPECT_TRUE(Tool(state, "ClcStt"));
  EXPECT_FALSE(Tool(state, "ClcPas"));
  Keep("dialog_lgt::CLgtClcWiz.png", "lighting_wizard.png");

  // Started, paused while it runs: the pause turns off at once, the abort stays.
  Send("start Light ClcStt");
  // Reports at once, so that the calculation is still running when paused.
  state = Until([](const QJsonObject& now) { return Tool(now, "ClcPas"); }, "report");
  EXPECT_TRUE(Window(state, 1)["progress"].toBool()) << Dump(state);
  state = Send("click Light ClcPas");
  light = Window(state, 1);
  EXPECT_TRUE(light["calc"].toBool()) << Dump(state);
  EXPECT_FALSE(Tool(state, "ClcPas"));
  EXPECT_TRUE(Tool(state, "ClcBrk"));
  EXPECT_FALSE(Tool(state, "ClcStt"));
  // The start's own report comes once the calculation has stopped.
  state = WaitForReport(++m_reports);
  EXPECT_FALSE(Window(state, 1)["calc"].toBool()) << Dump(state);
  EXPECT_TRUE(Tool(state, "ClcCnt"));
  EXPECT_FALSE(Tool(state, "ClcPas"));
  EXPECT_FALSE(Tool(state, "ClcBrk"));

  // The pause ends the run: its end says so, and no more.
  const QString finished = QString::fromUtf8("照明計算が終了しました。");
  state = UntilEndMessage(0);
  ASSERT_FALSE(EndMessages(state).isEmpty()) << Dump(state);
  EXPECT_EQ(EndMessages(state).last(), finished) << Dump(state);

  // Continued to the stop rule.
  const qsizetype told = EndMessages(state).size();
  Send("start Light ClcCnt");
  state = WaitForReport(++m_reports);
  light = Window(state, 1);
  EXPECT_FALSE(light["calc"].toBool()) << Dump(state);
  EXPECT_TRUE(light["info"].toString().startsWith(QString::fromUtf8("【計算終了】"))) << Dump(state);
  // Stopped by the default rule, with half the indirect light left.
  state = UntilEndMessage(told);
  ASSERT_GT(EndMessages(state).size(), told) << Dump(state);
  EXPECT_EQ(EndMessages(state).last(), finished) << Dump(state);
  // Continued again under the met rule: nothing is calculated, and the user is told what to change.
  const QString info = light["info"].toString();
  const QString notCalculated = QString::fromUtf8("終了条件に達しているので、計算しませんでした。");
  Send("start Light ClcCnt");
  state = WaitForReport(++m_reports);
  EXPECT_EQ(Window(state, 1)["info"].toString(), info) << Dump(state);
  state = Until([&](const QJsonObject& now) { return !MessagesStarting(now, notCalculated).isEmpty(); });
  ASSERT_FALSE(MessagesStarting(state, notCalculated).isEmpty()) << Dump(state);
  EXPECT_EQ(EndMessages(state).size(), told + 1) << Dump(state);
  // It says how much light is left and what to change.
  EXPECT_TRUE(MessagesStarting(state, notCalculated).last().contains(QString::fromUtf8("残っています。")))
      << Dump(state);
  EXPECT_TRUE(MessagesStarting(state, notCalculated)
                  .last()
                  .contains(QString::fromUtf8("「ｴﾈﾙｷﾞｰ指定」の割合を上げてください。")))
      << Dump(state);
  Send("click Cam CamSnp");
  Send("click Light BrtAdj");
  Send("shot lit_room");
  Keep("lit_room.png", "lighting_lit_room.png");

  // The dimming panel: the room's lamp off and on again.
  state = Send("click Light LgtCtl");
  Send("tab lgt::CEmtCtlDlg 0");
  Send(QByteArray("press lgt::CEmtCtlDlg ") + kDimmingSwitch);
  Send("shot dimming_off");
  Keep("dimming_off.png", "lighting_dimming_off.png");
  Send("shot dimming_panel lgt::CEmtCtlDlg");
  Keep("dimming_panel.png", "lighting_dimming_panel.png");
  Send(QByteArray("press lgt::CEmtCtlDlg ") + kDimmingSwitch);
  Send("shot dimming_on");
  Keep("dimming_on.png", "lighting_dimming_on.png");
  // The lamp lights the walls above it, and the calculation continued passed
  // its light on from the ceiling: off, both go and the glow above it
  // darkens by far; on again the room is as it was.
  const QImage before = Picture("lit_room.png");
  const QImage off = Picture("dimming_off.png");
  const QImage on = Picture("dimming_on.png");
  EXPECT_LT(Brightness(off), Brightness(before));
  EXPECT_LT(MeanGrey(off, kAboveTheLamp), MeanGrey(before, kAboveTheLamp) * kLampOffShare);
  EXPECT_EQ(Brightness(on), Brightness(before));

  // A viewer file: written, then the lighting window opens it in a viewer
  // window, which is closed again.
  const fs::path viewer = m_folder.Path() / "lit.kvv";
  Send("file " + QByteArray::fromStdString(viewer.string()));
  Send("click Light LgtCnv");
  EXPECT_TRUE(fs::exists(viewer));
  state = Until([](const QJsonObject& now) { return now["windows"].toArray().size() == 3; });
  ASSERT_EQ(state["windows"].toArray().size(), 3) << Dump(state);
  EXPECT_EQ(Window(state, 2)["kind"].toString(), "viewer");
  EXPECT_EQ(Window(state, 2)["caption"].toString().toStdString(), viewer.string());
  state = Until([](const QJsonObject& now) { return Window(now, 2)["loaded"].toBool(); });
  Send("shot lit_viewer");
  Keep("lit_viewer.png", "lighting_viewer.png");
  state = Send("close");
  ASSERT_EQ(state["windows"].toArray().size(), 2) << Dump(state);
  Send("activate 1");

  // Saved, closed and opened again under its path.
  const fs::path lit = m_folder.Path() / "lit.kvr";
  Send("file " + QByteArray::fromStdString(lit.string()));
  state = Send("click Standard save");
  EXPECT_EQ(Window(state, 1)["caption"].toString().toStdString(), lit.string());
  ASSERT_TRUE(fs::exists(lit));
  state = Send("close");
  ASSERT_EQ(state["windows"].toArray().size(), 1) << Dump(state);
  state = Send("click Standard open");
  ASSERT_EQ(state["windows"].toArray().size(), 2) << Dump(state);
  light = Window(state, 1);
  EXPECT_EQ(light["caption"].toString().toStdString(), lit.string());
  EXPECT_GT(light["rooms"].toInt(), 0);
  Send("shot reopened");
  Keep("reopened.png", "lighting_reopened.png");
  // The refined light comes back with the file: the room looks as it did when lit.
  const auto litBrightness = static_cast<double>(Brightness(before));
  EXPECT_NEAR(static_cast<double>(Brightness(Picture("reopened.png"))), litBrightness,
              litBrightness * kReopenedTolerance);
}

}  // namespace
