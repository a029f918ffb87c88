// What new users met in the real windows: refusals of typed values that
// said nothing or did not say which field, a hint that named the wrong
// section, and a mirror they could not find.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "shell/tests/ModellingProgram.h"

namespace {

// The inner face of the typed room's far wall as the perspective view 1 shows it.
constexpr char kFarWallFace[] = "1800 2625 1500";
// The light wizard's Next, Cancel, and its date and north angle fields.
constexpr char kWizard[] = "lgt::CLgtClcWiz";
constexpr int kNext = 0x3024;
constexpr int kCancel = 2;
constexpr int kDate = 1000;
constexpr int kNorth = 1016;
// The wall dialog's thickness field and its OK.
constexpr char kWallDialog[] = "mdl::CWallDlg";
constexpr int kThickness = 1082;
constexpr int kOk = 1;

class ProgramFieldWordsScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  QJsonObject Press(const char* dialog, int id) {
    return Send(QByteArray("press ") + dialog + " " + QByteArray::number(id));
  }
  // A field of the shown dialog clicked, all of it chosen and the text typed over it.
  void TypeInto(const char* dialog, int field, const char* text) {
    Send(QByteArray("clickon ") + dialog + " " + QByteArray::number(field));
    Send("key ctrl+a");
    Send(QByteArray("keys ") + text);
  }
  // The status texts of the menu's entries, by their captions.
  QJsonObject Hints(const QByteArray& band) {
    QJsonObject hints;
    const QJsonObject state = Send("menu " + band);
    for (const QJsonValue entry : state["notes"]["menu"].toArray()) {
      hints[entry["text"].toString()] = entry["hint"].toString();
    }
    return hints;
  }
};

// A wall's thickness typed as letters is refused by a message that names the
// field and its range, in the dialog that the popup menu opened.
TEST_F(ProgramFieldWordsScreenshotTest, TheWallDialogNamesTheFieldItRefuses) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw6");
  Send("click Standard Select");
  QJsonObject state = ClickView(2, "1800 2700");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "Wal") << Dump(state);
  Send(QByteArray("dialog ") + kWallDialog + " live");
  Send("popup " + QString::fromUtf8("設定").toUtf8());
  Send("mouse 2 move 1800 2700");
  Send("mouse 2 rdown 1800 2700");
  state = Send("mouse 2 rup 1800 2700");
  ASSERT_EQ(state["dialogs"].toArray().last().toString(), kWallDialog) << Dump(state);
  TypeInto(kWallDialog, kThickness, "abc");
  state = Send(QByteArray("clickon ") + kWallDialog + " " + QByteArray::number(kOk));
  EXPECT_EQ(LastMessage(state), QString::fromUtf8("「厚さ」には 1 から 100000 までの数値を入力してください。"));
  Send(QByteArray("shot wall-refused ") + kWallDialog);
  TypeInto(kWallDialog, kThickness, "200");
  Send(QByteArray("clickon ") + kWallDialog + " " + QByteArray::number(kOk));
  state = WaitForReport(++m_reports);
  EXPECT_EQ(state["status"].toString(), QString::fromUtf8("【壁の設定変更】"));
  Keep("wall-refused.png", "field-words/wall-thickness-refused.png");
}

// The light wizard says why it keeps a day 32 and a north angle of 999.
TEST_F(ProgramFieldWordsScreenshotTest, TheLightWizardRefusesADay32AndANorthAngleOffTheCompassAloud) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("page Model 8");
  Send(QByteArray("dialog ") + kWizard + " live");
  QJsonObject state = Send("click Model MdlLgtWiz");
  ASSERT_EQ(state["dialogs"].toArray().last().toString(), kWizard) << Dump(state);
  Press(kWizard, kNext);
  Press(kWizard, kNext);
  // The day of 2026/03/21: the year clicked, Tab twice to the day, 3 then 2.
  Send(QByteArray("clickon ") + kWizard + " " + QByteArray::number(kDate));
  Send("key tab");
  Send("key tab");
  state = Send("keys 32");
  EXPECT_EQ(LastMessage(state), QString::fromUtf8("「日」には 1 から 31 までの整数を入力してください。"));
  Send(QByteArray("shot wizard-day ") + kWizard);

  Press(kWizard, kNext);
  TypeInto(kWizard, kNorth, "999");
  state = Press(kWizard, kNext);
  EXPECT_EQ(LastMessage(state), QString::fromUtf8("「角度」には 0 から 360 までの数値を入力してください。"));
  Send(QByteArray("shot wizard-north ") + kWizard);
  Press(kWizard, kCancel);
  WaitForReport(++m_reports);
  Keep("wizard-day.png", "field-words/light-wizard-day-refused.png");
  Keep("wizard-north.png", "field-words/light-wizard-north-refused.png");
}

// With the common floor chosen, the section-shape tools' hints speak of the
// floor, not of the ceiling.
TEST_F(ProgramFieldWordsScreenshotTest, TheShapeHintsNameTheFloorWhileTheCommonFloorIsChosen) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("page Model 4");
  Send("click Model MdlRomFlr");
  const QString shape = QString::fromUtf8("断面の形(K)");
  EXPECT_EQ(Hints("mnuMdlRom")[shape].toString(), QString::fromUtf8("床の断面の形を選びます"));
  EXPECT_EQ(Hints("MdlCel")[QString::fromUtf8("平面(P)")].toString(), QString::fromUtf8("平らな床にします"));
  Send("click Model MdlRomCel");
  EXPECT_EQ(Hints("mnuMdlRom")[shape].toString(), QString::fromUtf8("天井の断面の形を選びます"));
}

// The library's mirror is found by its name in a folder of its own and hung
// on a wall's face in the 3-D view, without cutting the wall.
TEST_F(ProgramFieldWordsScreenshotTest, TheLibrarysMirrorHangsOnAWall) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  const QJsonObject state = Send(QString::fromUtf8("drag 1 /鏡/壁掛け鏡 1 ").toUtf8() + kFarWallFace);
  const QJsonArray placed = Window(state)["placed"].toArray();
  ASSERT_EQ(placed.size(), 1) << Dump(state);
  EXPECT_EQ(placed[0]["name"].toString(), QString::fromUtf8("壁掛け鏡"));
  EXPECT_NEAR(placed[0]["at"][1].toDouble(), 2625.0, 1.0) << "on the wall's inner face";
  EXPECT_NEAR(placed[0]["at"][2].toDouble(), 1500.0, 1.0) << "centred where it was dropped";
  Send("shot mirror-hung");
  Keep("mirror-hung.png", "field-words/mirror-hung.png");
}

}  // namespace
