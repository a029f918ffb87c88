// Settings dialogs opened from the popup menu of the real program and ended
// as a user ends them: OK clicked with the mouse, or Enter in a field.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "shell/tests/ModellingProgram.h"

namespace {

// The inner face of the room's far wall as the perspective view 1 shows it.
constexpr char kFarWallFace[] = "1800 2625 1500";
constexpr char kBeamPage[] = "2";
// The beam dialog's fields of width and height.
constexpr char kBeamWidth[] = "1096";
constexpr char kBeamHeight[] = "1097";

class ProgramSettingsScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static QJsonArray Beams(const QJsonObject& state) { return Window(state)["beams"].toArray(); }
  static QJsonObject FirstBeam(const QJsonObject& state) { return Beams(state)[0].toObject(); }
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  // A beam made on the far wall's face of the typed room and chosen.
  QJsonObject MakeAndChooseBeam() {
    Send(QByteArray("page Model ") + kBeamPage);
    Send("click Model MdlBemHor");
    ClickView(1, kFarWallFace);
    Send("click Model MdlBemHor");
    Send("click Standard Select");
    return ClickView(1, kFarWallFace);
  }
  // The dialog of the chosen element opened from the popup menu of view 1
  // and left open for the commands that follow.
  QJsonObject OpenSettings(const QByteArray& dialog, const QByteArray& at) {
    Send("dialog " + dialog + " live");
    Send("popup " + QString::fromUtf8("設定").toUtf8());
    Send("mouse 1 move " + at);
    Send("mouse 1 rdown " + at);
    return Send("mouse 1 rup " + at);
  }
  // A field of the shown dialog clicked and its text typed over.
  void TypeInto(const QByteArray& dialog, const QByteArray& field, const QByteArray& text) {
    Send("clickon " + dialog + " " + field);
    Send("key ctrl+a");
    Send("keys " + text);
  }
  // The report that follows the end of the live dialog's work.
  QJsonObject AfterDialog() { return WaitForReport(++m_reports); }
};

// Sizes typed into the beam's dialog and OK clicked with the mouse: sizes
// its wall face cannot hold are refused with a message in the open dialog
// that gives the largest that fit, and the fields keep them; sizes that fit are kept, shown again when the
// dialog opens next.
TEST_F(ProgramSettingsScreenshotTest, BeamSizesThatDoNotFitAreRefusedInTheOpenDialogAndSizesThatFitAreKept) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  QJsonObject state = MakeAndChooseBeam();
  ASSERT_EQ(Window(state)["selTyp"].toString(), "Bem") << Dump(state);
  const int undo = Window(state)["undo"].toInt();
  const int messages = state["messages"].toArray().size();

  state = OpenSettings("mdl::CBeamDlg", kFarWallFace);
  ASSERT_EQ(state["dialogs"].toArray().last().toString(), "mdl::CBeamDlg") << Dump(state);
  TypeInto("mdl::CBeamDlg", kBeamWidth, "450");
  TypeInto("mdl::CBeamDlg", kBeamHeight, "5000");
  state = Send("clickon mdl::CBeamDlg 1");
  ASSERT_EQ(state["messages"].toArray().size(), messages + 1) << Dump(state);
  // The largest sizes that fit are given for the beam as it stands, 300 by
  // 300 at 1500 on the far wall, between side walls 2550 long.
  EXPECT_EQ(LastMessage(state).toStdString(),
            "この大きさでは梁が取り付け面に収まりません。幅、高さ、オフセットを見直してください。\n"
            "ほかの値が今のままなら、この面に収まるのは高さ 2000 ㎜まで、幅 2550 ㎜までです。");
  Send("shot beam-refused mdl::CBeamDlg");
  EXPECT_EQ(FirstBeam(state)["h"].toDouble(), 300.0) << "the beam keeps its sizes";

  TypeInto("mdl::CBeamDlg", kBeamHeight, "600");
  Send("clickon mdl::CBeamDlg 1");
  state = AfterDialog();
  EXPECT_EQ(state["status"].toString(), QString::fromUtf8("【梁の設定変更】"));
  EXPECT_EQ(Window(state)["undo"].toInt(), undo + 1);
  ASSERT_EQ(Beams(state).size(), 1);
  EXPECT_EQ(FirstBeam(state)["w"].toDouble(), 450.0);
  EXPECT_EQ(FirstBeam(state)["h"].toDouble(), 600.0);
  Send("shot beam-set");

  // Opened again, the dialog shows the kept sizes.
  state = OpenSettings("mdl::CBeamDlg", kFarWallFace);
  Send("shot beam-reopened mdl::CBeamDlg");
  Send("clickon mdl::CBeamDlg 2");
  AfterDialog();
  Keep("beam-refused.png", "beam-settings-refused.png");
  Keep("beam-set.png", "beam-settings-set.png");
  Keep("beam-reopened.png", "beam-settings-reopened.png");
}

}  // namespace
