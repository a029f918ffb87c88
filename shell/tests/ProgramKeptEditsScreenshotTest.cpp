// A dressed home edited as a designer edits it, through the real program's
// windows: what the designer gave it is kept through section changes, tree
// drops and pastes, renames, undo and redo, and what a wall edit takes out
// is said.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <cmath>
#include <filesystem>
#include <vector>

#include "shell/tests/ModellingProgram.h"

namespace {

namespace fs = std::filesystem;

// Five named rooms with floors, finishes and furniture round a living room
// with a column, its bedroom closed by a wall at 45 degrees from (7000, 1000)
// to (5000, 3000).
constexpr char kHome[] = "dressed-home-angled-wall.kvm";
constexpr char kWallPage[] = "0";
constexpr char kRoomPage[] = "4";
// The room dialog's name field and its ceiling's and floor's switches of
// the common section, and the answer Yes.
constexpr int kRoomName = 1057;
constexpr int kCeilingCommon = 1125;
constexpr int kFloorCommon = 1126;
constexpr int kYes = 6;

class ProgramKeptEditsScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  static QByteArray U(const char* text) { return QByteArray(text); }
  static QString S(const char* text) { return QString::fromUtf8(text); }
  static QStringList Sorted(QStringList names) {
    names.sort();
    return names;
  }
  // The names of the inner rooms, sorted.
  static QStringList Rooms(const QJsonObject& state) {
    QStringList names;
    for (const QJsonValue floor : Window(state)["floors"].toArray()) names << floor["name"].toString();
    return Sorted(names);
  }
  // The materials of a room's ceiling surfaces.
  static QJsonArray CeilingOf(const QJsonObject& state, const char* room) {
    for (const QJsonValue ceiling : Window(state)["ceilings"].toArray()) {
      if (ceiling["name"].toString() == S(room)) return ceiling["materials"].toArray();
    }
    return {};
  }
  static int Undo(const QJsonObject& state) { return Window(state)["undo"].toInt(); }
  // The height of the placed part of that name at the plan point; NaN when
  // none stands there.
  static double HeightOf(const QJsonObject& state, const char* name, double x, double y) {
    for (const QJsonValue part : Window(state)["placed"].toArray()) {
      const QJsonArray at = part["at"].toArray();
      if (part["name"].toString() == S(name) && std::abs(at[0].toDouble() - x) < 1 &&
          std::abs(at[1].toDouble() - y) < 1) {
        return at[2].toDouble();
      }
    }
    return std::nan("");
  }
  // The room's settings dialog from its node's popup menu, its name typed
  // and OK: the state once the dialog has ended.
  QJsonObject RenameInDialog(const char* room, const char* name) {
    TypeNameInDialog(room, name);
    Send("clickon mdl::CRoomDlg 1");
    return WaitForReport(++m_reports);
  }
  // The same dialog with a name of two spaces, refused by OK, left with
  // Cancel: the state once the dialog has ended, the refusal among its
  // messages.
  QJsonObject BlankNameInDialog(const char* room) {
    TypeNameInDialog(room, "");
    Send("key space");
    Send("key space");
    Send("clickon mdl::CRoomDlg 1");
    Send("clickon mdl::CRoomDlg 2");
    return WaitForReport(++m_reports);
  }
  void TypeNameInDialog(const char* room, const char* name) {
    Send("dialog mdl::CRoomDlg live");
    Send("popup " + U("設定"));
    Send("treeclick right " + U("部屋/") + U(room));
    Send("clickon mdl::CRoomDlg " + QByteArray::number(kRoomName));
    Send("key ctrl+a");
    if (*name != '\0') Send("keys " + U(name));
    Send("shot rename-" + QByteArray::number(++m_renames) + " mdl::CRoomDlg");
  }
  QJsonObject StartOn(const fs::path& home) {
    SaveSettingNumber("Settings", "MainWidth", 18900.0f);
    SaveSettingNumber("Settings", "MainHeight", 14850.0f);
    Start(m_program, QString::fromStdString(home.string()));
    WaitForReport(++m_reports);
    return Send("click MltViw MltViw6");
  }

  int m_renames = 0;
};

// Item by item, what the designer gives the home is kept and what an edit
// takes out is said: a section change leaves the tree showing the live
// surfaces, so a material dropped on a ceiling node and a sofa pasted from
// the tree reach the model and the saved file; a rename in the room dialog
// is saved when the window closes, a name of blanks keeps the old one, and a
// rename drops the steps to redo; the angled wall moved off its corners
// names the bedroom it drops and counts its parts, which undo brings back;
// a wall drawn across the living room leaves its name to one half.
TEST_F(ProgramKeptEditsScreenshotTest, ADressedHomeKeepsWhatTheDesignerGaveItAndIsToldWhatAnEditTakesOut) {
  const fs::path home = m_folder.Path() / "home.kvm";
  fs::copy_file(fs::path(ORV_TEST_DATA) / kHome, home);
  QJsonObject state = StartOn(home);
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  const QStringList dressed = Sorted({S("居間"), S("和室"), S("寝室"), S("書斎"), S("玄関")});
  ASSERT_EQ(Rooms(state), dressed) << Dump(state);
  ASSERT_EQ(CeilingOf(state, "和室"), QJsonArray({S("白木")})) << Dump(state);

  // The common floor, chosen on the ceiling-and-floor page and picked in the
  // plan, raised by a typed height and lowered back: two steps.
  Send(QByteArray("page Model ") + kRoomPage);
  Send("click Model MdlRomFlr");
  Send("click Model MdlRomSel");
  const int before = Undo(state);
  for (const char* height : {"300", "0"}) {
    state = ClickView(2, "1500 -1500");
    ASSERT_EQ(Window(state)["selTyp"].toString(), "EvnSlp") << Dump(state);
    Send(QByteArray("type Model ") + kRoomPage + " Val2 " + height);
    state = Send("key enter");
    EXPECT_TRUE(state["status"].toString().contains(S("最小の高さ=") + QString("%1.000").arg(S(height), 6)))
        << Dump(state);
  }
  ASSERT_EQ(Undo(state), before + 2) << Dump(state);

  // A material dropped on the tatami room's ceiling node reaches its ceiling.
  Send("click Standard UnSelect");
  state = Send("droptree 2 " + U("/木材/オーク 部屋/和室/天井面"));
  EXPECT_EQ(Undo(state), before + 3) << Dump(state);
  EXPECT_EQ(CeilingOf(state, "和室"), QJsonArray({S("オーク")})) << Dump(state);

  // The sofa copied in the tree and pasted on the study's floor node.
  const int sofas = Placed(state, "3人掛けソファ");
  ASSERT_EQ(sofas, 1) << Dump(state);
  Send("popup " + U("ｺﾋﾟｰ"));
  Send("treeclick right " + U("部屋/居間/床面/3人掛けソファ"));
  Send("popup " + U("貼り付け"));
  state = Send("treeclick right " + U("部屋/書斎/床面"));
  EXPECT_EQ(Placed(state, "3人掛けソファ"), 2) << Dump(state);
  EXPECT_FALSE(state["status"].toString().contains(S("設置できない"))) << Dump(state);
  Send("shot finishes");
  Keep("finishes.png", "kept-edits/tree-drops-after-a-section-change.png");

  // Saved, then the tatami room renamed in its dialog: a name of blanks is
  // refused by a message that names the field and keeps the old name, as
  // is one typed into its tree node's label after F2; a new one is a change
  // that closing asks to save.
  state = Send("click Standard save");
  ASSERT_FALSE(Window(state)["modified"].toBool()) << Dump(state);
  state = BlankNameInDialog("和室");
  EXPECT_EQ(LastMessage(state), S("「部屋の名前」には空白以外の文字を入力してください。")) << Dump(state);
  Send("treeclick left " + U("部屋/和室"));
  Send("userkey f2");
  Send("key space");
  Send("key space");
  state = Send("key enter");
  EXPECT_EQ(Rooms(state), dressed) << Dump(state);
  EXPECT_FALSE(Window(state)["modified"].toBool());
  state = RenameInDialog("和室", "茶室");
  Keep("rename-2.png", "kept-edits/room-renamed-in-its-dialog.png");
  EXPECT_EQ(Rooms(state), Sorted({S("居間"), S("茶室"), S("寝室"), S("書斎"), S("玄関")})) << Dump(state);
  EXPECT_TRUE(Window(state)["modified"].toBool());
  const int messages = state["messages"].toArray().size();
  Send("answer " + QByteArray::number(kYes));
  state = Send("close");
  ASSERT_EQ(state["messages"].toArray().size(), messages + 1) << Dump(state);
  EXPECT_TRUE(LastMessage(state).endsWith(S("への変更を保存しますか？"))) << Dump(state);

  // Opened again: the name, the ceiling's material and the pasted sofa.
  Send("file " + QByteArray::fromStdString(home.string()));
  Send("click Standard open");
  state = Send("click MltViw MltViw6");
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  EXPECT_EQ(Rooms(state), Sorted({S("居間"), S("茶室"), S("寝室"), S("書斎"), S("玄関")})) << Dump(state);
  EXPECT_EQ(CeilingOf(state, "茶室"), QJsonArray({S("オーク")})) << Dump(state);
  EXPECT_EQ(Placed(state, "3人掛けソファ"), 2) << Dump(state);

  // The angled wall chosen in the plan and its ends typed: off its corners,
  // its bedroom no longer closes. The status bar names it with its bed and
  // lamp, and undo brings them back.
  Send(QByteArray("page Model ") + kWallPage);
  Send("click Standard Select");
  state = ClickView(2, "6000 2000");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "Wal") << Dump(state);
  Send(QByteArray("type Model ") + kWallPage + " Val1 1500");
  Send(QByteArray("type Model ") + kWallPage + " Val2 5500");
  state = Send("key enter");
  EXPECT_FALSE(Rooms(state).contains(S("寝室"))) << Dump(state);
  EXPECT_TRUE(state["status"].toString().endsWith(
      S("壁が閉じなくなった部屋を外しました: 寝室 (部品 2 個)。元に戻すと戻ります。")))
      << Dump(state);
  EXPECT_EQ(Placed(state, "シングルベッド"), 0);
  Send("shot bedroom-dropped");
  Keep("bedroom-dropped.png", "kept-edits/bedroom-dropped-by-the-angled-wall.png");
  state = Send("click Standard Undo");
  EXPECT_TRUE(Rooms(state).contains(S("寝室"))) << Dump(state);
  EXPECT_EQ(Placed(state, "シングルベッド"), 1) << Dump(state);
  EXPECT_EQ(Placed(state, "ダウンライト"), 1) << Dump(state);
  ASSERT_TRUE(Enabled(state, "Standard", "Redo"));

  // A rename now makes no step: the wall move is no longer redone over it.
  state = RenameInDialog("玄関", "ホール");
  EXPECT_FALSE(Enabled(state, "Standard", "Redo")) << Dump(state);
  state = Send("click Standard Redo");
  EXPECT_TRUE(Rooms(state).contains(S("ホール"))) << Dump(state);
  EXPECT_TRUE(Rooms(state).contains(S("寝室"))) << Dump(state);

  // A wall drawn across the living room: one half keeps its name.
  Send("click Model MdlWalDrw");
  state = TypeWall("0", "-3000", "0", "3000");
  EXPECT_EQ(Rooms(state), Sorted({S("居間"), S("部屋"), S("茶室"), S("寝室"), S("書斎"), S("ホール")})) << Dump(state);
  Send("click Standard Select");
  Send("shot living-room-cut");
  Keep("living-room-cut.png", "kept-edits/living-room-cut-in-two.png");
}

// A room's floor and ceiling switched in its settings dialog from the
// common sections to flat ones of its own: the parts standing on the floor,
// hanging from the ceiling and set in its outer wall go down and up with
// them, and undo brings them back. The common floor is raised first by a
// typed height, so that the switch lowers the living room's floor; its
// window, set in the outer wall from outside, rises with the floor too.
TEST_F(ProgramKeptEditsScreenshotTest, PartsFollowTheFloorAndCeilingThatTheRoomDialogMoves) {
  const fs::path home = m_folder.Path() / "home.kvm";
  fs::copy_file(fs::path(ORV_TEST_DATA) / kHome, home);
  QJsonObject state = StartOn(home);
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  // The living room's sofa and table, its pendant lamp and its south window.
  const auto heights = [](const QJsonObject& state) {
    return std::vector<double>{HeightOf(state, "3人掛けソファ", 500, -2000),
                               HeightOf(state, "ダイニングテーブル", 500, 500),
                               HeightOf(state, "ペンダントライト", 500, 500), HeightOf(state, "腰窓", 1000, -3075)};
  };
  const std::vector<double> first = heights(state);
  ASSERT_EQ(first[0], 0) << Dump(state);
  ASSERT_EQ(first[3], 1200) << Dump(state);

  Send(QByteArray("page Model ") + kRoomPage);
  Send("click Model MdlRomFlr");
  Send("click Model MdlRomSel");
  state = ClickView(2, "1500 -1500");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "EvnSlp") << Dump(state);
  Send(QByteArray("type Model ") + kRoomPage + " Val2 300");
  state = Send("key enter");
  const std::vector<double> raised{300, 300, first[2], 1500};
  EXPECT_EQ(heights(state), raised) << Dump(state);

  // Both switches cleared and OK: the floor at 0, the ceiling at 2500.
  Send("click Standard UnSelect");
  Send("dialog mdl::CRoomDlg live");
  Send("popup " + U("設定"));
  Send("treeclick right " + U("部屋/居間"));
  Send("clickon mdl::CRoomDlg " + QByteArray::number(kFloorCommon));
  Send("clickon mdl::CRoomDlg " + QByteArray::number(kCeilingCommon));
  Send("clickon mdl::CRoomDlg 1");
  state = WaitForReport(++m_reports);
  EXPECT_EQ(state["status"].toString(), S("【部屋の設定変更】")) << Dump(state);
  EXPECT_EQ(heights(state), std::vector<double>({0, 0, 2500, 1200})) << Dump(state);
  Send("shot switched");
  Keep("switched.png", "kept-edits/living-room-on-floor-and-ceiling-of-its-own.png");
  state = Send("click Standard Undo");
  EXPECT_EQ(heights(state), raised) << Dump(state);
}

}  // namespace
