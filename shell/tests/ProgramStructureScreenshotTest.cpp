// Beams and raised ceilings made, chosen, moved and set through the real
// program's windows.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "shell/tests/ModellingProgram.h"

namespace {

// The inner face of the room's far wall (y = 2700, 150 thick) as the
// perspective view 1 shows it, at 1500 above the floor.
constexpr char kFarWallFace[] = "1800 2625 1500";
// The beam page of the Model band.
constexpr char kBeamPage[] = "2";

class ProgramStructureScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static QJsonArray Beams(const QJsonObject& state) { return Window(state)["beams"].toArray(); }
  static QJsonObject FirstBeam(const QJsonObject& state) { return Beams(state)[0].toObject(); }
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  // A click of the left button at a point of view 1.
  QJsonObject ClickView1(const QByteArray& at) {
    Send("mouse 1 move " + at);
    Send("mouse 1 down " + at);
    return Send("mouse 1 up " + at);
  }
};

TEST_F(ProgramStructureScreenshotTest, ABeamMadeOnAWallFaceIsChosenMovedByItsTypedHeightAndOpensItsSettings) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  ASSERT_EQ(Window(TypeRoom())["rooms"].toInt(), 2);
  Send(QByteArray("page Model ") + kBeamPage);
  Send("click Model MdlBemHor");
  ClickView1(kFarWallFace);
  QJsonObject state = Send("click Model MdlBemHor");
  ASSERT_EQ(Beams(state).size(), 1) << Dump(state);
  EXPECT_EQ(FirstBeam(state)["kind"].toInt(), 1);
  const double madeAt = FirstBeam(state)["at"][2].toDouble();

  // Chosen with the selection tool, it is the beam itself, whose height
  // field moves it.
  Send("click Standard Select");
  state = ClickView1(QByteArray("1800 2625 ") + QByteArray::number(madeAt));
  EXPECT_EQ(Window(state)["selTyp"].toString(), "Bem") << Dump(state);
  Send("shot beam-chosen");
  Keep("beam-chosen.png", "beam-chosen.png");

  Send(QByteArray("type Model ") + kBeamPage + " Val1 1800");
  state = Send("key enter");
  ASSERT_EQ(Beams(state).size(), 1);
  EXPECT_DOUBLE_EQ(FirstBeam(state)["at"][2].toDouble(), 1800.0) << Dump(state);
  EXPECT_TRUE(Enabled(state, "Standard", "Undo"));

  // Its settings open from the popup menu.
  const int dialogs = state["dialogs"].toArray().size();
  Send("dialog mdl::CBeamDlg 1");
  Send("popup " + QString::fromUtf8("設定").toUtf8());
  Send("mouse 1 rdown 1800 2625 1800");
  state = Send("mouse 1 rup 1800 2625 1800");
  ASSERT_EQ(state["dialogs"].toArray().size(), dialogs + 1) << Dump(state);
  EXPECT_EQ(state["dialogs"][dialogs].toString(), "mdl::CBeamDlg");
  Send("shot beam-set");
  Keep("beam-set.png", "beam-set.png");
}

}  // namespace
