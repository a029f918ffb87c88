// A material given to a surface shape through the real program's windows:
// dropped on a raised panel in the 3-D view, or on the panel's node in the
// scene tree, it finishes the panel's faces, not the floor behind it.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include "shell/tests/ModellingProgram.h"

namespace {

// The switch of the surface-processing defaults that raises a shape.
constexpr int kProtrude = 1008;

class ProgramShapeFinishScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  static QByteArray U(const char* text) { return QByteArray(text); }
  static QString S(const char* text) { return QString::fromUtf8(text); }
  // The materials the faces of the shape wear; empty when it is not placed.
  static QJsonArray ShapeFaces(const QJsonObject& state, const char* shape) {
    for (const QJsonValue part : Window(state)["placed"].toArray()) {
      if (part["name"].toString() == S(shape)) return part["faceMaterials"].toArray();
    }
    return {};
  }
  static QJsonArray FloorMaterials(const QJsonObject& state) {
    return Window(state)["floors"][0]["materials"].toArray();
  }
  static int Undo(const QJsonObject& state) { return Window(state)["undo"].toInt(); }
  // A raised rectangle between two points of the chosen surface, drawn in a view.
  QJsonObject DrawRectangle(int view, const QByteArray& from, const QByteArray& to) {
    Send("click Model MdlDrwRct");
    ClickView(view, from);
    return ClickView(view, to);
  }
};

// Raised rectangles drawn on the typed room's floor and on the outside of
// its south wall: a material dropped on the floor one's node in the tree,
// and one let go over the wall one in the perspective view, finish the
// shape's faces, each one step that undo takes back; the floor and the
// walls behind keep their own materials.
TEST_F(ProgramShapeFinishScreenshotTest, AMaterialDroppedOnARaisedPanelFinishesItsFacesNotThePanelBehind) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("dialog mdl::CHolDefDlg 1 " + QByteArray::number(kProtrude));
  Send("page Model 3");
  Send("click Model MdlDrwDef");
  ChooseFloor();
  QJsonObject state = DrawRectangle(2, "900 700", "2100 1500");
  const QJsonArray drawn = ShapeFaces(state, "加工面-1");
  ASSERT_FALSE(drawn.isEmpty()) << Dump(state);
  const QJsonArray floor = FloorMaterials(state);
  ASSERT_FALSE(floor.isEmpty()) << Dump(state);
  const int before = Undo(state);

  Send("expand");
  state = Send("droptree 2 " + U("/木材/オーク 部屋/部屋/床面/加工面-1"));
  EXPECT_EQ(ShapeFaces(state, "加工面-1"), QJsonArray({S("オーク")})) << Dump(state);
  EXPECT_EQ(FloorMaterials(state), floor) << Dump(state);
  EXPECT_EQ(Undo(state), before + 1) << Dump(state);

  // The outside of the south wall faces the perspective view's camera.
  Send("click Model MdlDrwSel");
  state = ClickView(1, "1800 -75 1200");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "WalPln") << Dump(state);
  state = DrawRectangle(1, "1200 -75 800", "2400 -75 1600");
  ASSERT_FALSE(ShapeFaces(state, "加工面-2").isEmpty()) << Dump(state);
  const QJsonObject walls = Window(state)["faceMaterials"].toObject();
  const int drawnWall = Undo(state);

  Send("click Standard Select");
  state = Send("drag 2 " + U("/石・タイル/テラコッタ") + " 1 1800 -175 1200");
  const QImage picture = Shot("raised-panel-finished");
  Keep("raised-panel-finished.png", "placing/raised-panel-finished.png");
  const QColor front = ColourAt(picture, "1800 -175 1200", "1");
  EXPECT_GT(front.red() - front.blue(), 30) << front.name().toStdString();
  EXPECT_EQ(ShapeFaces(state, "加工面-2"), QJsonArray({S("テラコッタ")})) << Dump(state);
  EXPECT_EQ(Window(state)["faceMaterials"].toObject(), walls) << Dump(state);
  EXPECT_EQ(Undo(state), drawnWall + 1) << Dump(state);
  state = Send("click Standard Undo");
  EXPECT_NE(ShapeFaces(state, "加工面-2"), QJsonArray({S("テラコッタ")})) << Dump(state);
  state = Send("click Standard Redo");
  EXPECT_EQ(ShapeFaces(state, "加工面-2"), QJsonArray({S("テラコッタ")})) << Dump(state);
}

}  // namespace
