// A plan drawn in the real program through its windows, saved and reopened.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <utility>

#include "core/scene/render/camera/Camera.h"
#include "shell/tests/ModellingProgram.h"

namespace {

namespace fs = std::filesystem;

// The library's terracotta (0.70, 0.38, 0.24) in 8-bit levels.
constexpr int kTerracottaRed = 179;
constexpr double kTerracottaGreenShare = 0.38 / 0.70;
constexpr double kTerracottaBlueShare = 0.24 / 0.70;
// How far a lit pixel's shares may stray from the colour's, and its levels
// from the colour's own.
constexpr double kShareTolerance = 0.06;
constexpr int kShadeTolerance = 3;
// The library pane takes the right of the main window; the model window
// lies left of this share of its width.
constexpr double kModelShare = 0.8;

// The red level of the brightest pixel of terracotta's hue left of the
// library pane (its sample spheres shine), 0 when there is none.
int BrightestTerracotta(const fs::path& picture) {
  const QImage image(QString::fromStdString(picture.string()));
  int brightest = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < static_cast<int>(image.width() * kModelShare); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() < kShadeTolerance * 10) continue;
      const double green = static_cast<double>(c.green()) / c.red();
      const double blue = static_cast<double>(c.blue()) / c.red();
      if (std::fabs(green - kTerracottaGreenShare) > kShareTolerance ||
          std::fabs(blue - kTerracottaBlueShare) > kShareTolerance) {
        continue;
      }
      brightest = std::max(brightest, c.red());
    }
  }
  return brightest;
}

// What a dialog's OK ends with.
constexpr int kOk = 1;

class ProgramModellingScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  // The faces counted by material.
  static int FaceCount(const QJsonObject& materials) {
    int count = 0;
    for (const QJsonValue faces : materials) count += faces.toInt();
    return count;
  }
};

TEST_F(ProgramModellingScreenshotTest, APlanIsTypedDrawnLaidOutUndoneSavedAndOpenedAgain) {
  QJsonObject state = StartWithNewModel();
  ASSERT_EQ(state["windows"].toArray().size(), 1) << "the work-plane wizard finished";
  EXPECT_EQ(Window(state)["caption"].toString(), QString::fromUtf8("ﾓﾃﾞﾘﾝｸﾞ1"));
  EXPECT_EQ(state["dialogs"].toArray(), QJsonArray({"mdl::CImgWiz"}));
  EXPECT_TRUE(Enabled(state, "Standard", "save"));
  EXPECT_FALSE(Enabled(state, "Standard", "Undo"));

  state = Send("click Model MdlWalDrw");
  EXPECT_EQ(Window(state)["curCmd"].toString(), "MdlWalDrw");
  state = TypeWall("0", "0", "3600", "0");
  ASSERT_EQ(Walls(state), 1) << "typed with Tab and Enter";
  EXPECT_TRUE(Enabled(state, "Standard", "Undo"));
  TypeWall("3600", "0", "3600", "2700");
  TypeWall("3600", "2700", "0", "2700");
  state = TypeWall("0", "2700", "0", "0");
  EXPECT_EQ(Walls(state), 4);
  EXPECT_EQ(Window(state)["walls"][3].toArray(), QJsonArray({0, 2700, 0, 0}));

  for (int layout = 1; layout <= 6; ++layout) {
    const QByteArray name = "MltViw" + QByteArray::number(layout);
    state = Send("click MltViw " + name);
    const QJsonObject window = Window(state);
    EXPECT_EQ(window["layout"].toString(), name);
    const int shown[] = {1, 2, 2, 3, 3, 4};
    int count = 0;
    for (const QJsonValue view : window["views"].toArray()) count += view["shown"].toBool() ? 1 : 0;
    EXPECT_EQ(count, shown[layout - 1]) << name.constData();
    EXPECT_TRUE(window["views"][0]["shown"].toBool()) << name.constData();
  }
  // Four views: view 2 top left, view 1 top right, 3 and 4 below.
  const QJsonArray views = Window(state)["views"].toArray();
  EXPECT_LT(views[1]["cell"][0].toInt(), views[0]["cell"][0].toInt());
  EXPECT_EQ(views[1]["cell"][1].toInt(), views[0]["cell"][1].toInt());
  EXPECT_GT(views[2]["cell"][1].toInt(), views[0]["cell"][1].toInt());
  EXPECT_EQ(views[3]["cell"][0].toInt(), views[0]["cell"][0].toInt());
  EXPECT_EQ(views[1]["mode"].toInt(), 3) << "the top view";
  // One wall parts the room in two, one stands free in the left room.
  state = DrawWall("1800 0", "1800 2700");
  EXPECT_EQ(Walls(state), 5) << "drawn with the mouse";
  state = DrawWall("400 1400", "1400 1400");
  EXPECT_EQ(Walls(state), 6);
  const int rooms = Window(state)["rooms"].toInt();
  EXPECT_EQ(rooms, 3) << "two rooms and the outside";

  Send("shot four_views");
  Keep("four_views.png", "modelling_four_views.png");
  // The scene tree beside the plan of two rooms.
  Send("expand");
  Send("shot tree");
  Keep("tree.png", "tree_beside_two_rooms.png");

  state = Send("click Standard Undo");
  EXPECT_EQ(Walls(state), 5);
  EXPECT_TRUE(Enabled(state, "Standard", "Redo"));
  state = Send("click Standard Redo");
  EXPECT_EQ(Walls(state), 6);
  EXPECT_FALSE(Enabled(state, "Standard", "Redo"));

  // The settings of the free wall, from the popup menu of view 1.
  Send("click MltViw MltViw1");
  Send("click Model MdlWalDrw");
  Send("popup " + QString::fromUtf8("設定").toUtf8());
  Send("mouse 1 rdown 900 1400");
  state = Send("mouse 1 rup 900 1400");
  ASSERT_EQ(state["dialogs"].toArray().size(), 2);
  const QString settings = state["dialogs"][1].toString();
  EXPECT_TRUE(settings.contains("Wal")) << settings.toStdString();
  Keep(("dialog_" + settings + ".png").toUtf8().constData(), "modelling_wall_settings.png");

  // The dialogs the program installs at its start open from its tools.
  state = Send("click Cam CamPrp");
  ASSERT_EQ(state["dialogs"].toArray().size(), 3) << "the camera dialog";
  state = Send("click mnuFile MdlSavStg");
  ASSERT_EQ(state["dialogs"].toArray().size(), 4) << "the stage dialog";

  const QString path = QString::fromStdString((m_folder.Path() / "plan.kvm").string());
  Send("file " + path.toUtf8());
  state = Send("click mnuFile saveas");
  EXPECT_EQ(Window(state)["caption"].toString(), path);
  EXPECT_FALSE(Window(state)["modified"].toBool());
  const int messages = state["messages"].toArray().size();
  state = Send("close");
  EXPECT_TRUE(state["windows"].toArray().isEmpty());
  EXPECT_EQ(state["messages"].toArray().size(), messages) << "no question for a saved plan";
  EXPECT_FALSE(Enabled(state, "Standard", "save"));

  state = Send("click Standard open");
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  EXPECT_EQ(Window(state)["caption"].toString(), path);
  EXPECT_EQ(Walls(state), 6);
  EXPECT_EQ(Window(state)["rooms"].toInt(), rooms);
}

// In the four views of a modelling, a lighting and a parts-editor window, a
// click into the bottom-left view makes it the active view: 表示 -> 投影方法
// -> 下面図 then turns that view and leaves view 1 (top right) as it was.
TEST_F(ProgramModellingScreenshotTest, TheClickedViewIsTheOneTheProjectionTurns) {
  // The click lands on the GL window of the view, as on a user's desktop.
  DrawViewsInGlWindows();
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  ASSERT_EQ(Walls(TypeRoom()), 4);
  Send("click Standard Select");
  const auto activeWindow = [](const QJsonObject& state) {
    for (const QJsonValue window : state["windows"].toArray()) {
      if (window["active"].toBool()) return window.toObject();
    }
    return QJsonObject();
  };
  // Each window, opened in turn, with a point of its bottom-left (left) view.
  const std::pair<const char*, QByteArray> windows[] = {
      {"modelling", "0 1350 1200"}, {"lighting", "0 1350 1200"}, {"parts editor", "0 0 300"}};
  for (const auto& [kind, point] : windows) {
    SCOPED_TRACE(kind);
    if (std::string_view(kind) == "lighting") {
      ASSERT_EQ(OpenLightingWindow(false)["windows"].toArray().size(), 2);
    } else if (std::string_view(kind) == "parts editor") {
      ASSERT_EQ(Send(QString::fromUtf8("open 1 /テーブル/ダイニングテーブル").toUtf8())["windows"].toArray().size(), 3);
    }
    Send("click MltViw MltViw6");
    QJsonObject window = activeWindow(ClickView(3, point));
    const QJsonArray views = window["views"].toArray();
    ASSERT_EQ(views.size(), 4);
    EXPECT_TRUE(views[2]["active"].toBool()) << QJsonDocument(views).toJson().constData();
    window = activeWindow(Send(QString::fromUtf8("menu CamPrj 下面図(D)").toUtf8()));
    EXPECT_EQ(window["views"][2]["mode"].toInt(), kViewBottom);
    EXPECT_EQ(window["views"][0]["mode"].toInt(), kViewPerspective) << "view 1 as it was";
    if (std::string_view(kind) == "modelling") {
      Send("shot clicked_view_turned");
      Keep("clicked_view_turned.png", "clicked_view_turned.png");
    }
  }
}

TEST_F(ProgramModellingScreenshotTest, APartAndAMaterialDraggedFromTheLibraryAreEachOneUndoStep) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  ASSERT_EQ(Walls(TypeRoom()), 4);
  // Four views: view 1 in perspective, view 2 the plan from above.
  QJsonObject state = Send("click MltViw MltViw6");
  ASSERT_EQ(Window(state)["views"][0]["mode"].toInt(), kViewPerspective);
  ASSERT_EQ(Window(state)["views"][1]["mode"].toInt(), kViewTop);
  const int undo = Window(state)["undo"].toInt();

  // A table dropped in the middle of the room's plan stands where it was let go.
  state = Send(QString::fromUtf8("drag 1 テーブル/ダイニングテーブル 2 1800 1350").toUtf8());
  const QJsonArray placed = Window(state)["placed"].toArray();
  ASSERT_EQ(placed.size(), 1);
  const QJsonObject part = placed[0].toObject();
  EXPECT_EQ(part["name"].toString(), QString::fromUtf8("ダイニングテーブル"));
  EXPECT_EQ(part["at"].toArray(), QJsonArray({1800, 1350, 0}));
  EXPECT_EQ(Window(state)["undo"].toInt(), undo + 1);
  EXPECT_TRUE(Enabled(state, "Standard", "Undo"));
  Send("shot part_placed");
  Keep("part_placed.png", "library_part_dropped.png");

  // A low table let go over the front wall in the perspective view goes on
  // that wall, standing out of it: only a floor part stretched to the
  // room's height is refused by a wall.
  state = Send(QString::fromUtf8("drag 1 /テーブル/ローテーブル 1 1800 0 1200").toUtf8());
  ASSERT_EQ(Window(state)["placed"].toArray().size(), 2) << LastMessage(state).toStdString();
  for (const QJsonValue placedPart : Window(state)["placed"].toArray()) {
    if (placedPart["name"].toString() != QString::fromUtf8("ローテーブル")) continue;
    EXPECT_NEAR(placedPart["at"][1].toDouble(), 0.0, 100.0) << "on the front wall";
  }
  EXPECT_EQ(Window(state)["undo"].toInt(), undo + 2);
  Send("shot part_on_wall");
  Keep("part_on_wall.png", "library_part_on_wall.png");
  state = Send("click Standard Undo");
  EXPECT_EQ(Window(state)["placed"].toArray().size(), 1);

  state = Send("click Standard Undo");
  EXPECT_TRUE(Window(state)["placed"].toArray().isEmpty());
  EXPECT_EQ(Window(state)["undo"].toInt(), undo);
  state = Send("click Standard Redo");
  EXPECT_EQ(Window(state)["placed"].toArray().size(), 1);
  EXPECT_EQ(Window(state)["undo"].toInt(), undo + 1);

  // A material let go over the middle of the front wall, half way up, in
  // the perspective view dresses the one face seen there.
  const QJsonObject before = Window(state)["faceMaterials"].toObject();
  const QString terracotta = QString::fromUtf8("テラコッタ");
  ASSERT_FALSE(before.contains(terracotta));
  state = Send((QString::fromUtf8("drag 2 石・タイル/") + terracotta + " 1 1800 0 1200").toUtf8());
  const QJsonObject after = Window(state)["faceMaterials"].toObject();
  EXPECT_EQ(after[terracotta].toInt(), 1) << QJsonDocument(after).toJson().constData();
  EXPECT_EQ(FaceCount(after), FaceCount(before));
  EXPECT_EQ(Window(state)["undo"].toInt(), undo + 2);
  Send("shot material_applied");
  Keep("material_applied.png", "library_material_dropped.png");
  // The wall faces away from the camera's side of the strongest light, yet
  // its colour shows no brighter than the material's own.
  const int brightest = BrightestTerracotta(Report() / "material_applied.png");
  EXPECT_GT(brightest, 0) << "no terracotta face in the picture";
  EXPECT_LE(brightest, kTerracottaRed + kShadeTolerance);
  state = Send("click Standard Undo");
  EXPECT_EQ(Window(state)["faceMaterials"].toObject(), before);
}

// Seen from below, a ceiling lamp dragged over a place where it cannot go,
// or over the middle of the next room's ceiling, and let go in the middle
// of a room's ceiling hangs there: every ceiling's middle is the same point
// in its own plane, yet each is a place of its own.
TEST_F(ProgramModellingScreenshotTest, ACeilingLampLetGoInTheMiddleOfARoomHangsThere) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  ASSERT_EQ(Window(TypeWall("1800", "0", "1800", "2700"))["rooms"].toInt(), 3) << "two rooms and the outside";
  Send("click Standard Select");
  Send("click CamPrj ViwMod4");
  // The lamp's way: over the points before the last, let go at the last,
  // the middle of the right room's ceiling.
  const char* ways[] = {"2700 1350 2500 over -1500 1350 2500", "2700 1350 2500 over 900 1350 2500"};
  QJsonObject state;
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(ways[k]);
    state = Send(QString::fromUtf8("drag 1 /照明/ダウンライト 1 ").toUtf8() + ways[k]);
    const QJsonArray placed = Window(state)["placed"].toArray();
    ASSERT_EQ(placed.size(), k + 1) << LastMessage(state).toStdString();
    const QJsonArray at = placed[k]["at"].toArray();
    EXPECT_NEAR(at[0].toDouble(), 2700.0, 1.0);
    EXPECT_NEAR(at[1].toDouble(), 1350.0, 1.0);
    EXPECT_NEAR(at[2].toDouble(), 2500.0, 1.0) << "on the ceiling";
  }
  // The whole home in the view: the lamps show under the ceiling.
  Send("click Cam CamSnp");
  Send("shot ceiling_lamps");
  Keep("ceiling_lamps.png", "ceiling_lamps_in_the_middle.png");
}

// A ceiling lamp let go on a room's 天井面 in the scene tree hangs in that
// room, also in an L-shaped room round a smaller one, where the middle of
// its ceiling's corners lies in the smaller room.
TEST_F(ProgramModellingScreenshotTest, ACeilingLampDroppedOnACeilingInTheTreeHangsInThatRoom) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  Send("click Model MdlWalDrw");
  TypeWall("0", "0", "6000", "0");
  TypeWall("6000", "0", "6000", "4000");
  TypeWall("6000", "4000", "0", "4000");
  TypeWall("0", "4000", "0", "0");
  TypeWall("1500", "1500", "1500", "4000");
  ASSERT_EQ(Window(TypeWall("1500", "1500", "6000", "1500"))["rooms"].toInt(), 3) << "two rooms and the outside";
  Send("click Standard Select");
  // Both rooms are named 部屋: each named anew, then given a lamp on its ceiling.
  QJsonObject state;
  for (const char* name : {"A", "B"}) {
    Send(QString::fromUtf8("rename 部屋/部屋 ").toUtf8() + name);
    state = Send(QString::fromUtf8("droptree 1 /照明/ダウンライト 部屋/").toUtf8() + name +
                 QString::fromUtf8("/天井面").toUtf8());
  }
  const QJsonArray placed = Window(state)["placed"].toArray();
  ASSERT_EQ(placed.size(), 2) << LastMessage(state).toStdString();
  int inTheL = 0;
  int inTheSmaller = 0;
  for (const QJsonValue lamp : placed) {
    const double x = lamp["at"][0].toDouble();
    const double y = lamp["at"][1].toDouble();
    EXPECT_NEAR(lamp["at"][2].toDouble(), 2500.0, 1.0) << "on the ceiling";
    // The walls are 150 thick.
    inTheL += x > 75 && y > 75 && x < 5925 && y < 3925 && (x < 1425 || y < 1425) ? 1 : 0;
    inTheSmaller += x > 1575 && y > 1575 && x < 5925 && y < 3925 ? 1 : 0;
  }
  EXPECT_EQ(inTheL, 1) << QJsonDocument(placed).toJson().constData();
  EXPECT_EQ(inTheSmaller, 1) << QJsonDocument(placed).toJson().constData();
  // Seen from below, the whole home: a lamp in each room.
  Send("click Standard UnSelect");
  Send("click CamPrj ViwMod4");
  Send("click Cam CamSnp");
  Send("shot tree_ceiling_lamps");
  Keep("tree_ceiling_lamps.png", "ceiling_lamps_dropped_in_the_tree.png");
}

// A stool let go over a placed table in the plan, near the middle of its
// top, stands in the middle of the top; undo takes it off and redo puts it
// back. The room's 天井断面 and 床断面 in the scene tree choose its ceiling
// and floor plates.
TEST_F(ProgramModellingScreenshotTest, APartDroppedOnAPlacedTableStandsOnItsTopAndTheTreeListsTheRoomsSections) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  ASSERT_EQ(Walls(TypeRoom()), 4);
  Send("click MltViw MltViw6");
  QJsonObject state = Send(QString::fromUtf8("drag 1 テーブル/ダイニングテーブル 2 1800 1350").toUtf8());
  ASSERT_EQ(Window(state)["placed"].toArray().size(), 1);
  const int undo = Window(state)["undo"].toInt();

  state = Send(QString::fromUtf8("drag 1 /椅子/スツール 2 1900 1400").toUtf8());
  const QJsonArray placed = Window(state)["placed"].toArray();
  ASSERT_EQ(placed.size(), 1) << "the stool stands on the table, not on the floor";
  const QJsonArray on = placed[0]["on"].toArray();
  ASSERT_EQ(on.size(), 1) << QJsonDocument(placed).toJson().constData();
  EXPECT_EQ(on[0]["name"].toString(), QString::fromUtf8("スツール"));
  EXPECT_NEAR(on[0]["at"][0].toDouble(), 1800.0, 1.0) << "the middle of the top";
  EXPECT_NEAR(on[0]["at"][1].toDouble(), 1350.0, 1.0);
  EXPECT_GT(on[0]["at"][2].toDouble(), 500.0) << "on the top, above the floor";
  EXPECT_EQ(Window(state)["undo"].toInt(), undo + 1);
  Send("shot part_on_part");
  Keep("part_on_part.png", "library_part_on_a_placed_part.png");
  state = Send("click Standard Undo");
  EXPECT_FALSE(Window(state)["placed"][0].toObject().contains("on"));
  state = Send("click Standard Redo");
  EXPECT_EQ(Window(state)["placed"][0]["on"].toArray().size(), 1);

  for (const char* plate : {"天井断面", "床断面"}) {
    state = Send((QString::fromUtf8("treeclick left 部屋/部屋/") + QString::fromUtf8(plate)).toUtf8());
    EXPECT_EQ(Window(state)["selTyp"].toString(), "RomPlt") << plate;
    Send("click Standard UnSelect");
  }
}

TEST_F(ProgramModellingScreenshotTest, APlacedPartOpensInThePartsEditorFromItsPopupAndClosesWithoutAQuestion) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  ASSERT_EQ(Walls(TypeRoom()), 4);
  Send("click MltViw MltViw6");
  QJsonObject state = Send(QString::fromUtf8("drag 1 テーブル/ダイニングテーブル 2 1800 1350").toUtf8());
  ASSERT_EQ(Window(state)["placed"].toArray().size(), 1);

  // The placed table's settings open a parts-editor window on a copy of it.
  Send("popup " + QString::fromUtf8("設定").toUtf8());
  Send("mouse 2 rdown 1800 1350");
  state = Send("mouse 2 rup 1800 1350");
  const QJsonArray windows = state["windows"].toArray();
  ASSERT_EQ(windows.size(), 2) << QJsonDocument(state).toJson().constData();
  const QJsonObject editor = windows[1].toObject();
  EXPECT_EQ(editor["caption"].toString(), QString::fromUtf8("ダイニングテーブル"));
  EXPECT_TRUE(editor["eblDoc"].toBool());
  EXPECT_TRUE(editor["active"].toBool());
  EXPECT_TRUE(std::as_const(state)["bands"]["Edit"].toBool());
  EXPECT_FALSE(std::as_const(state)["bands"]["Model"].toBool());
  Send("shot placed_part_editor");
  Keep("placed_part_editor.png", "placed_part_editor.png");

  // Nothing was changed: the window closes without a question and the model keeps its table.
  state = Send("close");
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  EXPECT_TRUE(state["messages"].toArray().isEmpty()) << QJsonDocument(state).toJson().constData();
  EXPECT_EQ(Window(state)["placed"].toArray().size(), 1);
}

TEST_F(ProgramModellingScreenshotTest, ARightClickOnAPartingWallInTheTopViewOpensItsSettings) {
  QJsonObject state = StartWithNewModel();
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  Send("click MltViw MltViw6");
  Send("click Model MdlWalDrw");
  const char* corners[] = {"0 0", "3600 0", "3600 2700", "0 2700"};
  for (int i = 0; i < 4; ++i) DrawWall(corners[i], corners[(i + 1) % 4]);
  state = DrawWall("1800 0", "1800 2700");
  ASSERT_EQ(Walls(state), 5);
  ASSERT_EQ(Window(state)["rooms"].toInt(), 3) << "two rooms and the outside";

  // The mouse's points snap to the grid: the wall stands where it was put,
  // which is not where the pointer was.
  const QJsonArray parting = Window(state)["walls"][4].toArray();
  ASSERT_EQ(parting.size(), 4);
  const QByteArray middle = QByteArray::number(parting[0].toDouble()) + " " +
                            QByteArray::number((parting[1].toDouble() + parting[3].toDouble()) / 2);
  const int dialogs = state["dialogs"].toArray().size();
  Send("popup " + QString::fromUtf8("設定").toUtf8());
  Send("mouse 2 rdown " + middle);
  state = Send("mouse 2 rup " + middle);
  ASSERT_EQ(state["dialogs"].toArray().size(), dialogs + 1) << "the parting wall's settings";
  const QString settings = state["dialogs"][dialogs].toString();
  EXPECT_TRUE(settings.contains("Wal")) << settings.toStdString();
}

TEST_F(ProgramModellingScreenshotTest, SavingTheViewpointAddsACameraAndLeavesNoToolPressed) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  ASSERT_EQ(Walls(TypeRoom()), 4);
  QJsonObject state = Send("report");
  ASSERT_EQ(Window(state)["cameras"].toInt(), 0);
  const QString tool = Window(state)["curCmd"].toString();
  for (int saved = 1; saved <= 2; ++saved) {
    state = Send("click Cam CamSav");
    EXPECT_EQ(Window(state)["cameras"].toInt(), saved);
    EXPECT_FALSE(std::as_const(state)["checked"]["Cam"]["CamSav"].toBool());
    EXPECT_EQ(Window(state)["curCmd"].toString(), tool);
  }
  Send("shot viewpoints_saved");
  Keep("viewpoints_saved.png", "viewpoints_saved.png");
}

}  // namespace
