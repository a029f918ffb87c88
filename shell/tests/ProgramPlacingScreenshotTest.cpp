// Parts and columns placed through the real program's windows: a part
// pasted onto a floor from the scene tree, where the designer gives no
// point, stands clear of the parts already there; a column is not put
// inside a part.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRectF>
#include <QString>
#include <cmath>
#include <filesystem>
#include <vector>

#include "shell/tests/ModellingProgram.h"

namespace {

class ProgramPlacingScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  static QByteArray U(const char* text) { return QByteArray(text); }
  // The plan footprints of the placed parts of that name.
  static std::vector<QRectF> Footprints(const QJsonObject& state, const char* name) {
    std::vector<QRectF> found;
    for (const QJsonValue part : Window(state)["placed"].toArray()) {
      if (part["name"].toString() != QString::fromUtf8(name)) continue;
      const QJsonArray f = part["footprint"].toArray();
      found.emplace_back(QPointF(f[0].toDouble(), f[1].toDouble()), QPointF(f[2].toDouble(), f[3].toDouble()));
    }
    return found;
  }
  // Two footprints overlap by more than a millimetre.
  static bool Overlap(const QRectF& a, const QRectF& b) { return a.adjusted(1, 1, -1, -1).intersects(b); }
};

// A low table dropped at the middle of the typed room, copied in the
// tree and pasted onto the room's floor node: the copy stands on the floor,
// inside the room and clear of the table at the middle, where a paste
// without a point is first placed.
TEST_F(ProgramPlacingScreenshotTest, APartPastedFromTheTreeStandsClearOfTheTableAtTheMiddle) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw6");
  QJsonObject state = Send(U("drag 1 テーブル/ローテーブル 2 1800 1350"));
  ASSERT_EQ(Footprints(state, "ローテーブル").size(), 1u) << Dump(state);

  Send("expand");
  Send("popup " + U("ｺﾋﾟｰ"));
  Send("treeclick right " + U("部屋/部屋/床面/ローテーブル"));
  Send("popup " + U("貼り付け"));
  state = Send("treeclick right " + U("部屋/部屋/床面"));
  Send("shot paste-clear");
  Keep("paste-clear.png", "placing/pasted-beside-the-table.png");
  const std::vector<QRectF> tables = Footprints(state, "ローテーブル");
  ASSERT_EQ(tables.size(), 2u) << Dump(state);
  EXPECT_FALSE(Overlap(tables[0], tables[1])) << Dump(state);
  const QRectF room(QPointF(0, 0), QPointF(3600, 2700));
  for (const QRectF& table : tables) EXPECT_TRUE(room.adjusted(-1, -1, 1, 1).contains(table)) << Dump(state);
  EXPECT_FALSE(state["status"].toString().contains(QString::fromUtf8("設置できない"))) << Dump(state);
}

// A column typed in by the north wall of the typed room, then moved by
// typed places: onto the middle of a sofa standing at the middle of the
// room it is refused and stays where it stood; along the wall it moves.
TEST_F(ProgramPlacingScreenshotTest, AColumnIsNotPutInsideASofa) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw6");
  QJsonObject state = Send(U("drag 1 ソファ/3人掛けソファ 2 1800 1350"));
  const std::vector<QRectF> sofas = Footprints(state, "3人掛けソファ");
  ASSERT_EQ(sofas.size(), 1u) << Dump(state);
  Send("page Model 1");
  Send("click Model MdlClm");
  const auto typePlace = [this](const char* x, const char* y) {
    Send(QByteArray("type Model 1 Val0 ") + x);
    Send("key tab");
    Send(QByteArray("keys ") + y);
    return Send("key enter");
  };
  state = typePlace("500", "2200");
  ASSERT_EQ(Window(state)["columns"].toArray().size(), 1) << Dump(state);

  Send("click Model MdlClmSel");
  ASSERT_EQ(Window(ClickView(2, "500 2200"))["selTyp"].toString(), "Clm");
  // The column's 800 mm square round its centre.
  const auto columnAt = [](const QJsonObject& now) {
    const QJsonArray at = Window(now)["columns"][0]["at"].toArray();
    return QRectF(at[0].toDouble() - 400, at[1].toDouble() - 400, 800, 800);
  };
  state = typePlace("1800", "1350");
  Send("shot column-by-the-sofa");
  Keep("column-by-the-sofa.png", "placing/column-kept-out-of-a-sofa.png");
  EXPECT_FALSE(Overlap(columnAt(state), sofas[0])) << Dump(state);
  EXPECT_EQ(columnAt(state).center(), QPointF(500, 2200)) << Dump(state);
  state = typePlace("1100", "2200");
  EXPECT_EQ(columnAt(state).center(), QPointF(1100, 2200)) << Dump(state);
}

// The dressed home's bedroom, x 3000 to 7000 and y 0 to 3000 between the
// wall centre lines, its corner cut by a wall at 45 degrees from (7000,
// 1000) to (5000, 3000); its bed deleted in the tree, a single bed from the
// library dropped in the plan 300 mm from the angled wall, and one 250 mm
// from the straight south wall, each turns away from its wall and stands
// with its back at the wall's face, where before it kept the drop point as
// its middle, reached through the wall and was refused.
TEST_F(ProgramPlacingScreenshotTest, ASingleBedDroppedByTheBedroomsWallsStandsAgainstThem) {
  const std::filesystem::path home = m_folder.Path() / "home.kvm";
  std::filesystem::copy_file(std::filesystem::path(ORV_TEST_DATA) / "dressed-home-angled-wall.kvm", home);
  SaveSettingNumber("Settings", "MainWidth", 18900.0f);
  SaveSettingNumber("Settings", "MainHeight", 14850.0f);
  Start(m_program, QString::fromStdString(home.string()));
  WaitForReport(++m_reports);
  Send("click MltViw MltViw6");
  Send("expand");
  Send("popup " + U("削除"));
  QJsonObject state = Send("treeclick right " + U("部屋/寝室/床面/シングルベッド"));
  ASSERT_TRUE(Footprints(state, "シングルベッド").empty()) << Dump(state);

  // The angled wall's inner face is the line x + y = 8000 - 75 * sqrt(2);
  // the bed, 2150 deep about its middle, stands with its middle 1075 in
  // front of it (the drop point snaps along the wall to the grid).
  const double root2 = std::sqrt(2.0);
  state = Send(U("drag 1 /ベッド/シングルベッド 2 5435 2035"));
  EXPECT_FALSE(state["status"].toString().contains(QString::fromUtf8("設置できない"))) << Dump(state);
  QJsonArray beds;
  for (const QJsonValue part : Window(state)["placed"].toArray()) {
    if (part["name"].toString() == QString::fromUtf8("シングルベッド")) beds.append(part);
  }
  ASSERT_EQ(beds.size(), 1) << Dump(state);
  const QJsonArray at = beds[0].toObject()["at"].toArray();
  EXPECT_NEAR(at[0].toDouble() + at[1].toDouble(), 8000 - 75 * root2 - 1075 * root2, 2.0) << Dump(state);

  state = Send(U("drag 1 /ベッド/シングルベッド 2 4000 325"));
  Send("shot beds-against-the-walls");
  Keep("beds-against-the-walls.png", "placing/beds-against-the-bedroom-walls.png");
  const std::vector<QRectF> placed = Footprints(state, "シングルベッド");
  ASSERT_EQ(placed.size(), 2u) << Dump(state);
  bool atSouthFace = false;
  for (const QRectF& bed : placed) atSouthFace |= std::abs(bed.top() - 75) < 1 && std::abs(bed.height() - 2150) < 1;
  EXPECT_TRUE(atSouthFace) << Dump(state);
}

// A window from the library dropped in the 3-D view on the south wall of
// the room just typed, the wall tool still the current tool: it goes into
// the wall as it does after the select tool is chosen, and the status bar
// tells of it. Dropped in the sky above the room it is refused, and the
// status bar says so rather than showing only the wall tool's heading. The
// wall tool is the current tool again after each drop.
TEST_F(ProgramPlacingScreenshotTest, AWindowDroppedInTheThreeDViewWithTheWallToolOnGoesIntoTheWallOrSaysWhyNot) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  ASSERT_EQ(Walls(TypeRoom()), 4);
  QJsonObject state = Send(U("drag 1 /建具/腰窓 1 1800 0 1200"));
  Send("shot window-dropped-after-typing");
  Keep("window-dropped-after-typing.png", "placing/window-dropped-in-3d-after-typing-walls.png");
  EXPECT_EQ(Placed(state, "腰窓"), 1) << Dump(state);
  EXPECT_TRUE(state["status"].toString().startsWith(QString::fromUtf8("【部品の設置】 名前=腰窓"))) << Dump(state);

  state = Send(U("drag 1 /建具/腰窓 1 1800 0 6000"));
  Send("shot window-dropped-in-the-sky");
  Keep("window-dropped-in-the-sky.png", "placing/window-dropped-in-the-sky-says-why-not.png");
  EXPECT_EQ(Placed(state, "腰窓"), 1) << Dump(state);
  EXPECT_TRUE(state["status"].toString().contains(QString::fromUtf8("部品を設置できない場所です"))) << Dump(state);

  // The wall tool goes on: one more wall typed stands.
  state = TypeWall("0", "-1500", "3600", "-1500");
  EXPECT_EQ(Walls(state), 5) << Dump(state);
}

}  // namespace
