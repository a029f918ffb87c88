// The document windows as a user meets them in the real program: arranged,
// switched, opened over a maximized one, and closed with the program.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <filesystem>
#include <string>
#include <utility>

#include "player/desktop/tests/ViewerFileFixture.h"
#include "shell/tests/ProgramFixture.h"

namespace {

namespace fs = std::filesystem;

// What a wizard's Finish ends with.
constexpr int kFinishCode = 0x3025;
// The answers of the save question.
constexpr int kAnswerNo = 7;
constexpr int kAnswerCancel = 2;
// The viewer file's picture size.
constexpr int kViewerPicture = 64;

class ProgramWindowsScreenshotTest : public program_test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Windows arranged, resized and closed with GL windows in them, as on a
    // user's desktop.
    DrawViewsInGlWindows();
    m_program.setProcessEnvironment(m_environment);
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start(VESSARO_PROGRAM, {});
    ASSERT_FALSE(WaitForReport(++m_reports).isEmpty());
    Send("dialog mdl::CImgWiz " + QByteArray::number(kFinishCode));
  }
  static QJsonObject Window(const QJsonObject& state, int index) { return state["windows"][index].toObject(); }
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  void Keep(const char* saved, const char* kept) {
    const fs::path screenshot = fs::path(ORV_SCREENSHOT_DIR) / "program" / kept;
    fs::create_directories(screenshot.parent_path());
    ASSERT_TRUE(fs::exists(Report() / saved)) << saved;
    fs::copy_file(Report() / saved, screenshot, fs::copy_options::overwrite_existing);
  }
  // A wall from (0, 0) to (x, 0) in the active modelling window.
  void DrawWall(const char* x) {
    Send("click Model MdlWalDrw");
    Send("type Model 0 Val0 0");
    for (const char* value : {"0", x, "0"}) {
      Send("key tab");
      Send(QByteArray("keys ") + value);
    }
    Send("key enter");
  }
};

TEST_F(ProgramWindowsScreenshotTest, ArrangedAndFailedWindowsKeepAUsableSizeAndNewOnesComeToTheFront) {
  Send("click Standard new");
  QJsonObject state = Send("click Standard new");
  ASSERT_EQ(state["windows"].toArray().size(), 2);
  EXPECT_TRUE(Window(state, 1)["front"].toBool()) << "the new window in front";
  const QJsonArray area = state["area"].toArray();

  state = Send(QString::fromUtf8("click mnuWindow 重ねて表示").toUtf8());
  Send("shot cascaded");
  Keep("cascaded.png", "windows_cascaded.png");
  for (int k = 0; k < 2; ++k) {
    const QJsonArray frame = Window(state, k)["frame"].toArray();
    // Each window as large as a new one, not shrunk to its title bar.
    EXPECT_GE(frame[2].toInt(), area[2].toInt() / 2) << k << Dump(state);
    EXPECT_GE(frame[3].toInt(), area[3].toInt() / 2) << k << Dump(state);
  }
  EXPECT_GT(Window(state, 1)["frame"][1].toInt(), Window(state, 0)["frame"][1].toInt()) << "one below the other";

  for (const char* tiling : {"上下に並べて表示", "左右に並べて表示"}) {
    state = Send(QByteArray("click mnuWindow ") + tiling);
    for (int k = 0; k < 2; ++k) {
      const QJsonArray frame = Window(state, k)["frame"].toArray();
      EXPECT_GE(frame[2].toInt() * frame[3].toInt(), area[2].toInt() * area[3].toInt() / 3) << tiling << k;
    }
  }

  // A file that cannot be read leaves the maximized window as it was.
  Send("maximize");
  Send("file " + QByteArray::fromStdString((m_folder.Path() / "missing.kvm").string()));
  state = Send("click Standard open");
  ASSERT_EQ(state["windows"].toArray().size(), 2);
  EXPECT_TRUE(Window(state, 1)["maximized"].toBool()) << Dump(state);
  EXPECT_TRUE(Window(state, 1)["active"].toBool()) << Dump(state);
  EXPECT_TRUE(Window(state, 1)["front"].toBool()) << Dump(state);
}

// The window menu ends with the open windows, the active one checked; the
// one chosen becomes the active one. Arranging the windows keeps it active,
// in front, named in the main title, its commands enabled.
TEST_F(ProgramWindowsScreenshotTest, TheWindowMenuListsTheOpenWindowsAndArrangingKeepsTheActiveOne) {
  const QString program = "Vessaro Version 1.0";
  for (int k = 0; k < 3; ++k) Send("click Standard new");
  QJsonObject state = Send("menu mnuWindow");
  QStringList captions;
  for (int k = 0; k < 3; ++k) captions << Window(state, k)["caption"].toString();
  ASSERT_EQ(captions, (QStringList{"ﾓﾃﾞﾘﾝｸﾞ1", "ﾓﾃﾞﾘﾝｸﾞ2", "ﾓﾃﾞﾘﾝｸﾞ3"}));
  EXPECT_EQ(state["caption"].toString(), program + " - [ﾓﾃﾞﾘﾝｸﾞ3]");
  const auto entries = [](const QJsonObject& now) {
    QStringList shown;
    for (const QJsonValue entry : now["notes"]["menu"].toArray()) {
      shown << entry["text"].toString() + (entry["checked"].toBool() ? " *" : "");
    }
    return shown;
  };
  const QStringList arrange{"上下に並べて表示(H)", "左右に並べて表示(V)", "重ねて表示(M)", "ｱｲｺﾝの整列(I)"};
  EXPECT_EQ(entries(state), (arrange + QStringList{"1 ﾓﾃﾞﾘﾝｸﾞ1", "2 ﾓﾃﾞﾘﾝｸﾞ2", "3 ﾓﾃﾞﾘﾝｸﾞ3 *"}));

  Send("menu mnuWindow 1 ﾓﾃﾞﾘﾝｸﾞ1");
  state = Send("menu mnuWindow");
  EXPECT_TRUE(Window(state, 0)["active"].toBool() && Window(state, 0)["front"].toBool()) << Dump(state);
  EXPECT_EQ(entries(state), (arrange + QStringList{"1 ﾓﾃﾞﾘﾝｸﾞ1 *", "2 ﾓﾃﾞﾘﾝｸﾞ2", "3 ﾓﾃﾞﾘﾝｸﾞ3"}));
  EXPECT_EQ(state["caption"].toString(), program + " - [ﾓﾃﾞﾘﾝｸﾞ1]");

  // Over a maximized window the chosen one comes maximized; a wall drawn in
  // it gives it an undo step.
  Send("maximize");
  state = Send("menu mnuWindow 2 ﾓﾃﾞﾘﾝｸﾞ2");
  EXPECT_TRUE(Window(state, 1)["active"].toBool() && Window(state, 1)["maximized"].toBool()) << Dump(state);
  DrawWall("3000");
  state = Send("click MltViw MltViw1");
  const QJsonObject tools = state["tools"].toObject();
  ASSERT_TRUE(tools["Standard"]["Undo"].toBool()) << Dump(state);
  for (const char* arrangement : {"重ねて表示", "上下に並べて表示", "左右に並べて表示"}) {
    SCOPED_TRACE(arrangement);
    Send("maximize");
    state = Send(QByteArray("click mnuWindow ") + arrangement);
    EXPECT_TRUE(Window(state, 1)["active"].toBool()) << Dump(state);
    EXPECT_TRUE(Window(state, 1)["front"].toBool()) << Dump(state);
    EXPECT_FALSE(Window(state, 1)["maximized"].toBool());
    EXPECT_EQ(state["caption"].toString(), program + " - [ﾓﾃﾞﾘﾝｸﾞ2]");
    EXPECT_EQ(state["tools"].toObject()["Standard"], tools["Standard"]);
    EXPECT_EQ(state["tools"].toObject()["Model"], tools["Model"]);
  }
  Send("shot windows_tiled_active");
  Keep("windows_tiled_active.png", "windows_tiled_active.png");
}

TEST_F(ProgramWindowsScreenshotTest, TheDocumentAreaStaysWhereItIsWhenWindowsOfOtherKindsTakeTurns) {
  const QJsonArray area = Send("click Standard new")["area"].toArray();
  QJsonObject state = Send(QString::fromUtf8("open 1 /テーブル/ダイニングテーブル").toUtf8());
  ASSERT_EQ(state["windows"].toArray().size(), 2) << Dump(state);
  EXPECT_EQ(state["area"].toArray(), area) << "parts editor";
  // A viewer's band has no value fields.
  const fs::path room = m_folder.Path() / "lit.kvv";
  ASSERT_EQ(viewer_fixture::LitFloorFile(room, kViewerPicture, kViewerPicture).written, 1);
  Send("file " + QByteArray::fromStdString(room.string()));
  state = Send("click Standard open");
  ASSERT_EQ(state["windows"].toArray().size(), 3) << Dump(state);
  EXPECT_TRUE(state["bands"].toObject()["Kvv"].toBool());
  EXPECT_EQ(state["area"].toArray(), area) << "viewer";
  EXPECT_EQ(Send("activate 0")["area"].toArray(), area) << "modelling again";
}

// A new window takes its kind's share of the document area each way: the
// parts editor, which shows one part, half of it, the others three quarters.
TEST_F(ProgramWindowsScreenshotTest, ANewWindowTakesItsKindsShareOfTheArea) {
  struct Case {
    const char* command;
    const char* kind;
    bool partsEditor;
    int numerator;
    int denominator;
  };
  const Case cases[] = {{"click Standard new", "modelling", false, 3, 4},
                        {"open 1 /テーブル/ダイニングテーブル", "parts editor", true, 1, 2}};
  // The area's own border.
  constexpr int kSlack = 4;
  QJsonObject state;
  for (const Case& c : cases) {
    state = Send(c.command);
    const QJsonArray windows = state["windows"].toArray();
    ASSERT_FALSE(windows.isEmpty()) << c.kind << Dump(state);
    const QJsonObject window = windows.last().toObject();
    ASSERT_EQ(window.contains("valCmd"), c.partsEditor) << c.kind << Dump(state);
    const QJsonArray area = state["area"].toArray();
    const QJsonArray frame = window["frame"].toArray();
    EXPECT_NEAR(frame[2].toInt(), area[2].toInt() * c.numerator / c.denominator, kSlack) << c.kind << Dump(state);
    EXPECT_NEAR(frame[3].toInt(), area[3].toInt() * c.numerator / c.denominator, kSlack) << c.kind << Dump(state);
  }
  Send("shot windows_kinds_shares");
  Keep("windows_kinds_shares.png", "windows_kinds_shares.png");
}

TEST_F(ProgramWindowsScreenshotTest, ClosingTheProgramClosesEveryWindowOrNone) {
  Send("click Standard new");
  DrawWall("3000");
  Send("click Standard new");
  DrawWall("4000");
  // The first may close without saving; the second is kept open: nothing closes.
  Send("answer " + QByteArray::number(kAnswerNo) + " " + QByteArray::number(kAnswerCancel));
  QJsonObject state = Send("click mnuFile exit");
  EXPECT_EQ(state["windows"].toArray().size(), 2) << Dump(state);
  EXPECT_EQ(state["messages"].toArray().size(), 2) << Dump(state);

  // Both may close without saving: the program ends, and asks each once.
  Send("answer " + QByteArray::number(kAnswerNo) + " " + QByteArray::number(kAnswerNo));
  m_program.write("click mnuFile exit\n");
  ASSERT_TRUE(m_program.waitForFinished(program_test::kStartMs));
  EXPECT_EQ(m_program.exitCode(), 0);
}

// Ctrl+Tab and Ctrl+Shift+Tab go round the open documents, also while the
// toolbar's value field has the keyboard focus, which would take them as Tab.
TEST_F(ProgramWindowsScreenshotTest, CtrlTabSwitchesTheDocumentWindowsFromAnyFocus) {
  for (int k = 0; k < 3; ++k) Send("click Standard new");
  Send("click Model MdlWalDrw");
  QJsonObject state = Send("type Model 0 Val0 100");
  ASSERT_EQ(state["windows"].toArray().size(), 3);
  ASSERT_EQ(state["focus"].toString(), "Val0") << Dump(state);
  const auto active = [](const QJsonObject& now) {
    const QJsonArray windows = now["windows"].toArray();
    for (int k = 0; k < windows.size(); ++k) {
      if (windows[k]["active"].toBool() && windows[k]["front"].toBool()) return k;
    }
    return -1;
  };
  ASSERT_EQ(active(state), 2);
  // Forwards round to the first, backwards again; the same from a view.
  const std::pair<const char*, int> steps[] = {
      {"key ctrl+tab", 0},         {"key ctrl+tab", 1},       {"key ctrl+shift+tab", 0}, {"key ctrl+shift+tab", 2},
      {"mouse 1 down 500 500", 2}, {"mouse 1 up 500 500", 2}, {"key ctrl+tab", 0},       {"key ctrl+shift+tab", 2}};
  for (const auto& [command, window] : steps) {
    state = Send(command);
    EXPECT_EQ(active(state), window) << command << Dump(state);
  }
}

}  // namespace
