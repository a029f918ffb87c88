// The keys a designer reaches for through the real program's windows:
// Ctrl+V in the plan and in the 3-D view pastes a copied part where the
// pointer is on the chosen surface, and Delete on a node of the scene tree
// deletes a placed part, a lamp or a wall; undo brings each back.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <cmath>

#include "shell/tests/ModellingProgram.h"

namespace {

class ProgramKeysScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  static QByteArray U(const char* text) { return QByteArray(text); }
  static int Undo(const QJsonObject& state) { return Window(state)["undo"].toInt(); }
};

// A low table copied in the tree, the floor chosen in the plan and Ctrl+V
// pressed with the pointer over the floor: a second table stands there, one
// step of undo. (Every view is the same control: the plan stands for them.)
TEST_F(ProgramKeysScreenshotTest, CtrlVPastesTheCopiedPartWhereThePointerIsOnTheChosenFloor) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw6");
  QJsonObject state = Send(U("drag 1 テーブル/ローテーブル 2 1800 1350"));
  ASSERT_EQ(Placed(state, "ローテーブル"), 1) << Dump(state);
  Send("expand");
  Send("popup " + U("ｺﾋﾟｰ"));
  Send("treeclick right " + U("部屋/部屋/床面/ローテーブル"));

  // The floor chosen with the surface page's select tool, which chooses the
  // work plane of the surface clicked.
  Send("page Model 3");
  Send("click Model MdlDrwSel");
  const int before = Undo(state);
  state = ClickView(2, "700 600");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "RomPln") << Dump(state);
  state = Send("userkey ctrl+v");
  ASSERT_EQ(Placed(state, "ローテーブル"), 2) << Dump(state);
  EXPECT_EQ(Undo(state), before + 1) << Dump(state);
  bool atPointer = false;
  for (const QJsonValue part : Window(state)["placed"].toArray()) {
    const QJsonArray at = part["at"].toArray();
    atPointer |= std::abs(at[0].toDouble() - 700) < 300 && std::abs(at[1].toDouble() - 600) < 300;
  }
  EXPECT_TRUE(atPointer) << Dump(state);

  Send("shot pasted-by-keys");
  Keep("pasted-by-keys.png", "placing/pasted-by-ctrl-v.png");
  state = Send("click Standard Undo");
  EXPECT_EQ(Placed(state, "ローテーブル"), 1) << Dump(state);
}

// Delete pressed on the node of a placed table, of a ceiling lamp and of a
// wall deletes each, one step of undo that brings it back.
TEST_F(ProgramKeysScreenshotTest, DeleteOnATreeNodeDeletesThePartTheLampOrTheWall) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw6");
  Send(U("drag 1 テーブル/ローテーブル 2 1800 1350"));
  QJsonObject state = Send(U("drag 1 /照明/フロアライト 2 900 700"));
  ASSERT_EQ(Placed(state, "ローテーブル"), 1) << Dump(state);
  ASSERT_EQ(Placed(state, "フロアライト"), 1) << Dump(state);
  Send("expand");

  const int before = Undo(state);
  Send("treeclick left " + U("部屋/部屋/床面/ローテーブル"));
  state = Send("userkey delete");
  EXPECT_EQ(Placed(state, "ローテーブル"), 0) << Dump(state);
  EXPECT_EQ(Undo(state), before + 1) << Dump(state);

  Send("treeclick left " + U("部屋/部屋/床面/フロアライト"));
  state = Send("userkey delete");
  EXPECT_EQ(Placed(state, "フロアライト"), 0) << Dump(state);

  const int rooms = Window(state)["rooms"].toInt();
  Send("treeclick left " + U("壁/壁-1"));
  state = Send("userkey delete");
  Send("shot deleted-by-keys");
  EXPECT_EQ(Window(state)["rooms"].toInt(), rooms - 1) << Dump(state);

  for (int step = 0; step < 3; ++step) state = Send("click Standard Undo");
  EXPECT_EQ(Window(state)["rooms"].toInt(), rooms) << Dump(state);
  EXPECT_EQ(Placed(state, "フロアライト"), 1) << Dump(state);
  EXPECT_EQ(Placed(state, "ローテーブル"), 1) << Dump(state);
}

}  // namespace
