// The details a designer meets on the way while editing a plan through the
// real program's windows: the toolbar's fields through a refusal, an undo
// and a second document, the tools of a page left, a beam chosen by its face,
// a section line held back by its neighbour, the camera dialog's limits, a
// new window over a maximized one and the scene tree widened.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "shell/tests/ModellingProgram.h"

namespace {

constexpr char kColumnPage[] = "1";
constexpr char kBeamPage[] = "2";
constexpr char kCeilingPage[] = "4";
// The inner face of the room's far wall (y = 2700, 150 thick) as the
// perspective view 1 shows it, at 1500 above the floor.
constexpr char kFarWallFace[] = "1800 2625 1500";
// The camera dialog's view-angle field.
constexpr char kAngleField[] = "261";

class ProgramEditingDetailsScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  // The texts of the wall page's four fields, "" for an empty one.
  static QStringList WallFields(const QJsonObject& state) {
    QStringList texts;
    for (const char* field : {"Val0", "Val1", "Val2", "Val3"}) {
      texts << state["texts"].toObject()[QString("Model/") + field].toString();
    }
    return texts;
  }
  QJsonObject TypeInto(const char* page, const char* field, const char* keys) {
    Send(QByteArray("type Model ") + page + " " + field);
    return Send(QByteArray("keys ") + keys);
  }
};

TEST_F(ProgramEditingDetailsScreenshotTest, TheFieldsToolsAndViewsKeepWhatTheDesignerGaveThem) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  ASSERT_EQ(Walls(TypeRoom()), 4);
  Send("click MltViw MltViw6");

  // The south wall chosen: its ends in the fields. A refused end leaves the
  // other fields as typed when the view next reports its values, as it does
  // when another field is clicked.
  Send("click Model MdlWalSel");
  QJsonObject state = ClickView(2, "1800 0");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "Wal") << Dump(state);
  ASSERT_EQ(WallFields(state), QStringList({"0", "0", "3600", "0"}));
  TypeInto("0", "Val3", "99999999");
  state = Send("type Model 0 Val2");
  EXPECT_EQ(WallFields(state), QStringList({"0", "0", "3600", "99999999"})) << Dump(state);

  // Moved by its typed end, then undone and redone: the fields follow.
  TypeInto("0", "Val3", "-300");
  state = Send("key enter");
  const int undo = Window(state)["undo"].toInt();
  state = Send("click Standard Undo");
  EXPECT_EQ(Window(state)["undo"].toInt(), undo - 1);
  EXPECT_EQ(WallFields(state), QStringList({"0", "0", "3600", "0"})) << Dump(state);
  state = Send("click Standard Redo");
  EXPECT_EQ(WallFields(state), QStringList({"0", "0", "3600", "-300"})) << Dump(state);
  Send("click Standard Undo");

  // A new document over the maximized window opens maximized, filling the
  // area, and its fields show nothing of the first document's wall.
  Send("maximize");
  state = Send("click Standard new");
  ASSERT_EQ(state["windows"].toArray().size(), 2);
  const QJsonObject second = state["windows"][1].toObject();
  EXPECT_TRUE(second["maximized"].toBool()) << Dump(state);
  EXPECT_GE(second["frame"][2].toInt(), state["area"][2].toInt()) << Dump(state);
  EXPECT_GE(second["frame"][3].toInt(), state["area"][3].toInt()) << Dump(state);
  EXPECT_EQ(WallFields(state), QStringList({"", "", "", ""})) << Dump(state);
  Send("shot details_second_window");
  ASSERT_EQ(Send("close")["windows"].toArray().size(), 1);

  // The column tool ends with its page: a click in the 3-D view on the 梁
  // page makes no column.
  Send(QByteArray("page Model ") + kColumnPage);
  Send("click Model MdlClm");
  state = Send(QByteArray("page Model ") + kBeamPage);
  EXPECT_EQ(Window(state)["curCmd"].toString(), "") << Dump(state);
  state = ClickView(1, "1800 1350 0");
  EXPECT_TRUE(Window(state)["columns"].toArray().isEmpty()) << Dump(state);

  // A beam on the far wall, chosen with 梁の選択 by its face in the plan:
  // the beam itself, whose settings open.
  Send("click Model MdlBemHor");
  ClickView(1, kFarWallFace);
  state = Send("click Model MdlBemHor");
  ASSERT_EQ(Window(state)["beams"].toArray().size(), 1) << Dump(state);
  const QJsonObject beam = Window(state)["beams"][0].toObject();
  const double across = beam["at"][1].toDouble() - beam["w"].toDouble() / 2;
  Send("click Model MdlBemSel");
  state = ClickView(2, "1800 " + QByteArray::number(across));
  EXPECT_EQ(Window(state)["selTyp"].toString(), "Bem") << Dump(state);
  EXPECT_TRUE(Enabled(state, "Model", "MdlBemAtv"));
  Send("shot details_beam_chosen");
  Keep("details_beam_chosen.png", "beam_chosen_in_plan.png");

  // The room's ceiling stepped, a line added across it and moved by a typed
  // place beyond the preset line at 5000: the status bar says why not.
  Send(QByteArray("page Model ") + kCeilingPage);
  Send("click Model MdlRomSel");
  ASSERT_EQ(Window(ClickView(2, "1800 1350"))["selTyp"].toString(), "RomPlt");
  Send("click MdlCel MdlCelZig");
  Send("click Model MdlEdgAdd");
  ClickView(2, "1800 1350");
  Send("click Model MdlRomSel");
  ClickView(2, "1800 1350");
  state = TypeInto(kCeilingPage, "Val0", "6000");
  EXPECT_EQ(state["status"].toString(),
            QString::fromUtf8("【断面の編集線の移動】 隣の編集線を越えて移動することはできません"))
      << Dump(state);

  // The camera dialog of the perspective view refuses an angle it cannot draw.
  Send("click Standard Select");
  ClickView(1, "1800 1350 0");
  const int messages = state["messages"].toArray().size();
  Send("dialog vw::CCamDlg live");
  Send("click Cam CamPrp");
  Send(QByteArray("clickon vw::CCamDlg ") + kAngleField);
  Send("key ctrl+a");
  Send("keys 0");
  state = Send("clickon vw::CCamDlg 1");
  ASSERT_EQ(state["messages"].toArray().size(), messages + 1) << Dump(state);
  EXPECT_EQ(LastMessage(state), QString::fromUtf8("「画角」には 5 から 135 までの数値を入力してください。"));
  Send(QByteArray("clickon vw::CCamDlg ") + kAngleField);
  Send("key ctrl+a");
  Send("keys 60");
  Send("clickon vw::CCamDlg 1");
  WaitForReport(++m_reports);

  // The scene tree pane widens by its splitter.
  const int opened = Send("report")["treePane"][2].toInt();
  state = Send("splitter 150");
  EXPECT_NEAR(state["treePane"][2].toInt(), opened + 150, 2) << Dump(state);
  Send("expand");
  Send("shot details_tree_widened");
  Keep("details_tree_widened.png", "tree_pane_widened.png");
}

}  // namespace
