// Parts placed through the real program's windows where the designer gives
// no point: a part pasted onto a floor from the scene tree stands clear of
// the parts already there.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRectF>
#include <QString>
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

}  // namespace
