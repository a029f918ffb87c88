// Parts and columns placed through the real program's windows: a part
// pasted onto a floor from the scene tree, where the designer gives no
// point, stands clear of the parts already there; a column is not put
// inside a part.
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

}  // namespace
