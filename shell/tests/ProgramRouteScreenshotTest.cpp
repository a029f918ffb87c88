// The roads the user guide gives, taken through the real program's windows:
// a room's ceiling raised and seen in an elevation and in the lighting
// window's scene; looking round in the lighting window, a walking viewpoint
// saved there and walked in the viewer.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>

#include "shell/tests/ModellingProgram.h"

namespace {

namespace fs = std::filesystem;

// The ceiling-and-floor page of the Model band.
constexpr char kCeilingPage[] = "4";
// The height the left room's ceiling is raised to and the common one, mm.
constexpr double kRaised = 2800.0;
constexpr double kCommon = 2500.0;
// How far a meshed height may lie from the typed one, mm.
constexpr double kPlace = 1.0;
// A pixel of an elevation changed: its channels differ by more than this in sum.
constexpr int kChanged = 24;
// A lit region's grey level at least, and how far the same region's level
// may stray between two pictures.
constexpr double kLitLevel = 30.0;
constexpr double kSameLevel = 4.0;

class ProgramRouteScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  static QJsonObject WindowAt(const QJsonObject& state, int index) { return state["windows"][index].toObject(); }
  // The share of the points of the view whose pixels differ between two pictures.
  double ChangedShare(const QImage& before, const QImage& after, const QByteArray& view,
                      const std::vector<QByteArray>& points) {
    int changed = 0;
    for (const QByteArray& point : points) {
      const QJsonObject state = Send("where " + view + " " + point);
      const QJsonArray where = state["notes"]["where"].toArray();
      const QColor a = before.pixelColor(where[0].toInt(), where[1].toInt());
      const QColor b = after.pixelColor(where[0].toInt(), where[1].toInt());
      const int sum = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
      if (sum > kChanged) ++changed;
    }
    return static_cast<double>(changed) / static_cast<double>(points.size());
  }
};

// The typed room split in two by a wall at x = 1800; the left room's ceiling
// chosen in the plan, turned into a raised ceiling, given a frame and the
// frame's line raised by a typed height. The front elevation shows the
// raised part over the left room only, and the lighting window's scene
// holds the left room's ceiling at the typed height.
TEST_F(ProgramRouteScreenshotTest, ARoomsCeilingRaisedByATypedHeightShowsInAnElevationAndInTheLightScene) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  ASSERT_EQ(Window(TypeWall("1800", "0", "1800", "2700"))["rooms"].toInt(), 3) << "two rooms and the outside";
  Send("click MltViw MltViw6");
  Send(QByteArray("page Model ") + kCeilingPage);
  const QImage flat = Shot("route-ceiling-flat");

  Send("click Model MdlRomSel");
  QJsonObject state = ClickView(2, "900 1350");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "RomPlt") << Dump(state);
  state = Send("click MdlCel MdlCelUne");
  Send("click Model MdlEdgAdd");
  state = ClickView(2, "600 600");
  Send("click Model MdlRomSel");
  ClickView(2, "600 300");
  Send(QByteArray("type Model ") + kCeilingPage + " Val2 " + QByteArray::number(kRaised));
  state = Send("key enter");
  QJsonArray ceilings = Window(state)["ceilings"].toArray();
  ASSERT_EQ(ceilings.size(), 2) << Dump(state);
  const auto highest = [](const QJsonArray& all) {
    double high = 0.0;
    for (const QJsonValue ceiling : all) high = std::max(high, ceiling["high"].toDouble());
    return high;
  };
  ASSERT_NEAR(highest(ceilings), kRaised, kPlace) << Dump(state);
  const QImage raised = Shot("route-ceiling-raised");
  Keep("route-ceiling-raised.png", "route/ceiling-raised.png");

  // The front elevation (view 4): between the common and the raised height,
  // over the left room the picture changed; over the right room it did not.
  std::vector<QByteArray> left;
  std::vector<QByteArray> right;
  for (const int x : {500, 700, 900, 1100, 1300}) {
    for (const int z : {2600, 2700}) {
      left.push_back(QByteArray::number(x) + " 1350 " + QByteArray::number(z));
      right.push_back(QByteArray::number(x + 1800) + " 1350 " + QByteArray::number(z));
    }
  }
  EXPECT_GE(ChangedShare(flat, raised, "4", left), 0.5) << "the elevation does not show the raised ceiling";
  EXPECT_LE(ChangedShare(flat, raised, "4", right), 0.1) << "the elevation changed over the other room";

  // The lighting window's scene: one room's ceiling at the raised height, the
  // other's at the common one.
  state = OpenLightingWindow(false);
  ASSERT_EQ(state["windows"].toArray().size(), 2) << Dump(state);
  QJsonArray tops = WindowAt(state, 1)["roomTops"].toArray();
  ASSERT_EQ(tops.size(), 2) << Dump(WindowAt(state, 1));
  std::vector<double> heights{tops[0].toDouble(), tops[1].toDouble()};
  std::sort(heights.begin(), heights.end());
  EXPECT_NEAR(heights[0], kCommon, kPlace) << Dump(WindowAt(state, 1));
  EXPECT_NEAR(heights[1], kRaised, kPlace) << Dump(WindowAt(state, 1));
  Send("shot route-ceiling-lighting");
  Keep("route-ceiling-lighting.png", "route/ceiling-lighting.png");
}

// A room with a floor lamp, calculated: choosing 見回し keeps the lighting
// window's picture, and a viewpoint saved after it is one the viewer walks.
// The picture compared needs the lamp's light on the wall behind it, not
// light passed on: direct light only.
TEST_F(ProgramRouteScreenshotTest, LookingRoundInTheLightingWindowKeepsThePictureAndSavesAWalkingViewpoint) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw6");
  // Let go where the plan, not fitted to the room, shows it: a lamp let go
  // beyond the view's edge is not placed, and the room would stay unlit.
  QJsonObject state = Send(QString::fromUtf8("drag 1 /照明/フロアライト 2 2700 2100").toUtf8());
  ASSERT_EQ(Window(state)["placed"].toArray().size(), 1) << "the lamp is not placed: " << Dump(state);
  state = OpenLightingWindow(false);
  ASSERT_EQ(state["windows"].toArray().size(), 2) << Dump(state);
  state = CalculateDirectLightOnly();
  ASSERT_FALSE(WindowAt(state, 1)["calc"].toBool()) << Dump(state);

  // The north wall behind the lamp, where the lamp's light falls, as the
  // lighting view shows it.
  Send("probe 2200,2625,1600 2700,2625,1600 3200,2625,1600 2450,2625,2200 2950,2625,2200");
  state = Send("shot route-look-before");
  const std::optional<double> before =
      MeanGrey(QImage(QString::fromStdString((Report() / "route-look-before.png").string())), state, 1);
  ASSERT_TRUE(before) << Dump(state);
  ASSERT_GE(*before, kLitLevel) << "the calculated wall is dark";
  Keep("route-look-before.png", "route/look-before.png");

  state = Send("click Cam CamRotWlk");
  EXPECT_TRUE(state["checked"].toObject()["Cam"].toObject()["CamRotWlk"].toBool()) << Dump(state);
  state = Send("shot route-look-round");
  Keep("route-look-round.png", "route/look-round.png");
  const std::optional<double> after =
      MeanGrey(QImage(QString::fromStdString((Report() / "route-look-round.png").string())), state, 1);
  ASSERT_TRUE(after) << "the wall left the view: " << Dump(state);
  EXPECT_NEAR(*after, *before, kSameLevel) << "the lighting view's picture changed on 見回し";

  // The viewpoint saved now is a walking one: the viewer opens on it with
  // its walk tool.
  Send("click Cam CamSav");
  const fs::path viewer = m_folder.Path() / "room.kvv";
  Send("file " + QByteArray::fromStdString(viewer.string()));
  Send("click Light LgtCnv");
  ASSERT_TRUE(fs::exists(viewer));
  state = Until([](const QJsonObject& now) {
    return now["windows"].toArray().size() == 3 && WindowAt(now, 2)["loaded"].toBool();
  });
  ASSERT_TRUE(WindowAt(state, 2)["loaded"].toBool()) << Dump(state);
  state = Send("kvvcamera 1");
  EXPECT_TRUE(state["tools"].toObject()["Kvv"].toObject()["KvvWlk"].toBool()) << Dump(state);
  Send("shot route-look-viewer");
  Keep("route-look-viewer.png", "route/look-viewer.png");
}

// A room with a floor lamp, calculated: a dark fabric dropped from the
// library on the lit wall behind the lamp darkens that wall in the lighting
// window at once, without calculating again; undo brings its light back.
TEST_F(ProgramRouteScreenshotTest, AMaterialDroppedOnALitWallShowsAtOnceInTheLightingWindow) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw6");
  QJsonObject state = Send(QString::fromUtf8("drag 1 /照明/フロアライト 2 2700 2100").toUtf8());
  ASSERT_EQ(Window(state)["placed"].toArray().size(), 1) << "the lamp is not placed: " << Dump(state);
  state = OpenLightingWindow(false);
  ASSERT_EQ(state["windows"].toArray().size(), 2) << Dump(state);
  state = CalculateDirectLightOnly();
  ASSERT_FALSE(WindowAt(state, 1)["calc"].toBool()) << Dump(state);

  // The north wall behind the lamp, in a grid, as the lighting view shows it.
  QByteArray grid = "probe";
  for (int x = 2000; x <= 3400; x += 100) {
    for (int z = 1500; z <= 2450; z += 50) grid += " " + QByteArray::number(x) + ",2625," + QByteArray::number(z);
  }
  Send(grid);
  const auto picture = [&](const char* name) {
    const QJsonObject shot = Send(QByteArray("shot ") + name);
    QImage image(QString::fromStdString((Report() / (std::string(name) + ".png")).string()));
    std::vector<QColor> colours;
    for (const QJsonValue place : shot["probes"][1].toArray()) {
      const QPoint at(static_cast<int>(place[0].toDouble()), static_cast<int>(place[1].toDouble()));
      if (image.valid(at)) colours.push_back(image.pixelColor(at));
    }
    return colours;
  };
  const auto grey = [](const QColor& c) { return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(); };
  // Of the wall's points lit but not blown out before, the share whose colour moved.
  const auto movedShare = [&](const std::vector<QColor>& before, const std::vector<QColor>& after) {
    int lit = 0;
    int moved = 0;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
      if (grey(before[i]) < kLitLevel || grey(before[i]) > 250.0) continue;
      ++lit;
      const int sum = std::abs(before[i].red() - after[i].red()) + std::abs(before[i].green() - after[i].green()) +
                      std::abs(before[i].blue() - after[i].blue());
      if (sum > kChanged) ++moved;
    }
    return lit > 0 ? static_cast<double>(moved) / lit : -1.0;
  };
  const std::vector<QColor> lit = picture("route-drop-before");
  Keep("route-drop-before.png", "route/drop-before.png");
  ASSERT_GE(movedShare(lit, std::vector<QColor>(lit.size(), Qt::black)), 0.0) << "no point of the wall is lit";

  state = Send(QString::fromUtf8("drag 2 /布・革/紺ファブリック 1 2700 2625 1600").toUtf8());
  const std::vector<QColor> dropped = picture("route-drop-fabric");
  Keep("route-drop-fabric.png", "route/drop-fabric.png");
  EXPECT_GE(movedShare(lit, dropped), 0.8) << "the wall still shows the light of its old material";

  Send("click Standard Undo");
  const std::vector<QColor> undone = picture("route-drop-undone");
  Keep("route-drop-undone.png", "route/drop-undone.png");
  EXPECT_LE(movedShare(lit, undone), 0.05) << "undo did not bring the wall's light back";
}

// Five rooms in a row, 寄木 dropped on every floor; one room chosen in the
// plan with 天井と床の選択 and its section made a raised one (断面の形 ->
// 織り上げ面): every floor keeps its parquet, through undo and redo.
TEST_F(ProgramRouteScreenshotTest, ARaisedSectionOfOneRoomLeavesEveryFloorItsTexture) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  Send("click Model MdlWalDrw");
  TypeWall("0", "0", "7500", "0");
  TypeWall("7500", "0", "7500", "3000");
  TypeWall("7500", "3000", "0", "3000");
  QJsonObject state = TypeWall("0", "3000", "0", "0");
  for (const char* x : {"1500", "3000", "4500", "6000"}) state = TypeWall(x, "0", x, "3000");
  ASSERT_EQ(Window(state)["rooms"].toInt(), 6) << "five rooms and the outside";
  Send("click MltViw MltViw6");
  for (const int x : {750, 2250, 3750, 5250, 6750}) {
    state = Send(QString::fromUtf8("drag 3 /床/寄木 2 %1 1500").arg(x).toUtf8());
  }
  // Every floor of every room wears the parquet.
  const auto parquetFloors = [](const QJsonObject& now) {
    int dressed = 0;
    for (const QJsonValue floor : Window(now)["floors"].toArray()) {
      const QJsonArray textures = floor["textures"].toArray();
      const bool all = !textures.isEmpty() && std::all_of(textures.begin(), textures.end(), [](const QJsonValue& t) {
        return t.toString() == QString::fromUtf8("寄木");
      });
      dressed += all ? 1 : 0;
    }
    return dressed;
  };
  ASSERT_EQ(parquetFloors(state), 5) << Dump(state);
  Send(QByteArray("page Model ") + kCeilingPage);
  // The pictures show the 3-D view alone, looking down on the whole home
  // (fitted once: later the fit would close in on the chosen room).
  bool fitted = false;
  const auto homeShot = [this, &fitted](const QByteArray& name) {
    Send("click MltViw MltViw1");
    Send("click CamPrj ViwMod3");
    if (!std::exchange(fitted, true)) Send("click Cam CamSnp");
    Shot(name);
    Send("click CamPrj ViwMod2");
    Send("click MltViw MltViw6");
  };
  homeShot("route-section-floors-before");
  Keep("route-section-floors-before.png", "route/section-floors-before.png");

  Send("click Model MdlRomSel");
  state = ClickView(2, "3750 1500");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "RomPlt") << Dump(state);
  state = Send("click MdlCel MdlCelUne");
  int raised = 0;
  for (const QJsonValue ceiling : Window(state)["ceilings"].toArray()) raised += ceiling["own"].toBool() ? 1 : 0;
  ASSERT_EQ(raised, 1) << "one room has a section of its own: " << Dump(state);
  EXPECT_EQ(parquetFloors(state), 5) << Dump(state);
  homeShot("route-section-floors-raised");
  Keep("route-section-floors-raised.png", "route/section-floors-raised.png");

  state = Send("click Standard Undo");
  EXPECT_EQ(parquetFloors(state), 5) << "undone: " << Dump(state);
  state = Send("click Standard Redo");
  EXPECT_EQ(parquetFloors(state), 5) << "redone: " << Dump(state);
  homeShot("route-section-floors-redone");
  Keep("route-section-floors-redone.png", "route/section-floors-redone.png");
}

// Every new room is named 部屋; renamed in the scene tree while chosen, it
// shows its new name in the status bar, and its node takes the name.
TEST_F(ProgramRouteScreenshotTest, ARoomRenamedInTheTreeShowsItsNewNameInTheStatusBar) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  QJsonObject state = Send(QString::fromUtf8("rename 部屋/部屋 居間").toUtf8());
  EXPECT_TRUE(state["status"].toString().startsWith(QString::fromUtf8("【部屋】 名前=居間 ")))
      << state["status"].toString().toStdString();
  EXPECT_TRUE(Window(state)["modified"].toBool());
  state = Send(QString::fromUtf8("rename 部屋/居間 和室").toUtf8());
  EXPECT_TRUE(state["status"].toString().startsWith(QString::fromUtf8("【部屋】 名前=和室 ")))
      << state["status"].toString().toStdString();
}

}  // namespace
