// Beams and raised ceilings made, chosen, moved and set through the real
// program's windows.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <utility>

#include "shell/tests/ModellingProgram.h"

namespace {

// The inner face of the room's far wall (y = 2700, 150 thick) as the
// perspective view 1 shows it, at 1500 above the floor.
constexpr char kFarWallFace[] = "1800 2625 1500";
// The south wall (y = 0) near the ceiling as the front view 4 shows it.
constexpr char kSouthWall[] = "1800 0 2400";
// The beam page and the ceiling-and-floor page of the Model band.
constexpr char kBeamPage[] = "2";
constexpr char kCeilingPage[] = "4";
// The beam dialog's fields of width and height.
constexpr char kBeamWidth[] = "1096";
constexpr char kBeamHeight[] = "1097";
// Element type codes of a flat and a raised cross-section.
constexpr int kFlatSection = 26;
constexpr int kRaisedSection = 28;

class ProgramStructureScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static QJsonArray Beams(const QJsonObject& state) { return Window(state)["beams"].toArray(); }
  static QJsonObject FirstBeam(const QJsonObject& state) { return Beams(state)[0].toObject(); }
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  QJsonObject ClickView1(const QByteArray& at) { return ClickView(1, at); }
  // A beam made on the far wall's face of the typed room and chosen with
  // the selection tool; the state then.
  QJsonObject MakeAndChooseBeam() {
    Send(QByteArray("page Model ") + kBeamPage);
    Send("click Model MdlBemHor");
    ClickView1(kFarWallFace);
    Send("click Model MdlBemHor");
    Send("click Standard Select");
    return ClickView1(kFarWallFace);
  }
  // The ceilings of the inner rooms: the one that follows a section of its
  // own and the one that follows the common section.
  static QJsonObject Ceiling(const QJsonObject& state, bool own) {
    for (const QJsonValue ceiling : Window(state)["ceilings"].toArray()) {
      if (ceiling["own"].toBool() == own) return ceiling.toObject();
    }
    return {};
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

  // Saved and opened again, it stands where it was moved to.
  const QString path = QString::fromStdString((m_folder.Path() / "beam.kvm").string());
  Send("file " + path.toUtf8());
  Send("click mnuFile saveas");
  ASSERT_TRUE(Send("close")["windows"].toArray().isEmpty());
  state = Send("click Standard open");
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  ASSERT_EQ(Beams(state).size(), 1) << Dump(state);
  EXPECT_DOUBLE_EQ(FirstBeam(state)["at"][2].toDouble(), 1800.0) << Dump(state);
  Send(QByteArray("page Model ") + kBeamPage);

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

// Where the beam tools are found: a click in the plan, on the floor or on a
// wall seen from above, and a plain click on an outer face in the front
// view make no beam, and once the button is let go the tool's text shows
// again; a click
// with Shift in the front view takes the wall's inner face, and a beam
// spans the room from it to the wall opposite. Its sizes are then set in
// its dialog, which refuses a height that does not fit with the largest
// that does. The guide's pictures are taken on the way.
TEST_F(ProgramStructureScreenshotTest, NoBeamIsMadeWhereNoneFitsAndOneIsMadeByAShiftClickOnAWallInTheFrontView) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("library off");
  Send("click MltViw MltViw6");
  Send("maximize");
  Send("click Cam CamSnp");
  Send(QByteArray("page Model ") + kBeamPage);
  Send("click Model MdlBemVer");
  // Let go, the click shows the tool's own text again.
  const QString base = QString::fromUtf8("【垂直の梁作成】 ");
  for (const auto& [view, at] : {std::pair{2, "1800 1350"}, {2, "1800 0 2500"}, {4, kSouthWall}}) {
    SCOPED_TRACE(at);
    const QJsonObject state = ClickView(view, at);
    EXPECT_EQ(state["status"].toString(), base) << Dump(state);
    EXPECT_TRUE(Beams(state).isEmpty());
    if (view == 2) Send("shot beam-refused-in-plan");
  }
  Keep("beam-refused-in-plan.png", "beam-refused-in-plan.png");

  QJsonObject state;
  for (const char* action : {"shift+move", "shift+down", "shift+up"}) {
    state = Send(QByteArray("mouse 4 ") + action + " " + kSouthWall);
  }
  ASSERT_EQ(Beams(state).size(), 1) << Dump(state);
  EXPECT_EQ(FirstBeam(state)["kind"].toInt(), 2);
  EXPECT_EQ(state["status"].toString(), QString::fromUtf8("【垂直の梁作成】 "));
  // Hung from the ceiling (2500) across the room.
  EXPECT_DOUBLE_EQ(FirstBeam(state)["at"][1].toDouble(), 75.0) << Dump(state);
  EXPECT_DOUBLE_EQ(FirstBeam(state)["at"][2].toDouble(), 2350.0) << Dump(state);
  GuidePicture("beam");

  // Chosen in the scene tree and set in 梁の設定: a height that does not
  // fit is refused with the largest that does.
  state = Send(QString::fromUtf8("treeclick left 梁/梁-1").toUtf8());
  ASSERT_EQ(Window(state)["selTyp"].toString(), "Bem") << Dump(state);
  const int messages = state["messages"].toArray().size();
  Send("dialog mdl::CBeamDlg live");
  state = Send("click Model MdlBemAtv");
  ASSERT_EQ(state["dialogs"].toArray().last().toString(), "mdl::CBeamDlg") << Dump(state);
  for (const auto& [field, text] : {std::pair{kBeamWidth, "450"}, {kBeamHeight, "500"}}) {
    Send(QByteArray("clickon mdl::CBeamDlg ") + field);
    Send("key ctrl+a");
    Send(QByteArray("keys ") + text);
  }
  state = Send("clickon mdl::CBeamDlg 1");
  ASSERT_EQ(state["messages"].toArray().size(), messages + 1) << Dump(state);
  EXPECT_EQ(LastMessage(state).toStdString(),
            "この大きさでは梁が取り付け面に収まりません。幅、高さ、オフセットを見直してください。\n"
            "ほかの値が今のままなら、この面に収まるのは高さ 300 ㎜まで、幅 3450 ㎜までです。");
  GuidePicture("beam-settings", "mdl::CBeamDlg");
  Send(QByteArray("clickon mdl::CBeamDlg ") + kBeamHeight);
  Send("key ctrl+a");
  Send("keys 300");
  Send("clickon mdl::CBeamDlg 1");
  state = WaitForReport(++m_reports);
  ASSERT_EQ(Beams(state).size(), 1);
  EXPECT_EQ(FirstBeam(state)["w"].toDouble(), 450.0);
  EXPECT_EQ(FirstBeam(state)["h"].toDouble(), 300.0);
}

// The beam's height field, entered as a user enters it (the focus given by
// a click, the keys to whatever has the focus), takes the keys and the
// Enter, which commits the move: a right click on the beam then keeps it
// where it was typed to.
TEST_F(ProgramStructureScreenshotTest, AHeightTypedAndEnteredForABeamStaysThroughARightClick) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  QJsonObject state = MakeAndChooseBeam();
  ASSERT_EQ(Window(state)["selTyp"].toString(), "Bem") << Dump(state);
  ASSERT_DOUBLE_EQ(FirstBeam(state)["at"][2].toDouble(), 1500.0) << Dump(state);
  const int undo = Window(state)["undo"].toInt();

  state = Send(QByteArray("type Model ") + kBeamPage + " Val1");
  EXPECT_EQ(state["focus"].toString(), "Val1") << "the field keeps the focus it was given";
  Send("keys 1800");
  state = Send("key enter");
  EXPECT_EQ(Window(state)["undo"].toInt(), undo + 1) << "Enter committed the move";

  Send("popup none");
  Send("mouse 1 move 1800 2625 1800");
  Send("mouse 1 rdown 1800 2625 1800");
  state = Send("mouse 1 rup 1800 2625 1800");
  ASSERT_EQ(Beams(state).size(), 1);
  EXPECT_DOUBLE_EQ(FirstBeam(state)["at"][2].toDouble(), 1800.0) << Dump(state);
  EXPECT_EQ(Window(state)["undo"].toInt(), undo + 1);
  Send("shot beam-typed-right-clicked");
  Keep("beam-typed-right-clicked.png", "beam-typed-right-clicked.png");
}

// A beam on the far wall's face stays when a wall typed across the room
// cuts that face in two, and comes back whole with undo and redo; saved and
// opened again, the next beam made is 梁-2, not a second 梁-1.
TEST_F(ProgramStructureScreenshotTest, ABeamStaysWhenAWallDividesItsRoomAndTheNextBeamAfterOpeningTakesTheNextNumber) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send(QByteArray("page Model ") + kBeamPage);
  Send("click Model MdlBemVer");
  QJsonObject state = ClickView1("900 2625 1500");
  Send("click Model MdlBemVer");
  ASSERT_EQ(Beams(state).size(), 1) << Dump(state);
  const QJsonObject made = FirstBeam(state);
  ASSERT_EQ(made["name"].toString(), QString::fromUtf8("梁-1"));

  Send("page Model 0");
  Send("click Model MdlWalDrw");
  state = TypeWall("2700", "0", "2700", "2700");
  ASSERT_EQ(Window(state)["rooms"].toInt(), 3) << Dump(state);
  ASSERT_EQ(Beams(state).size(), 1) << "the beam stays on its face's part " << Dump(state);
  EXPECT_EQ(FirstBeam(state), made);
  Send("shot beam-after-dividing-wall");
  Keep("beam-after-dividing-wall.png", "beam-after-dividing-wall.png");
  Send("click Model MdlWalDrw");
  for (const char* step : {"Undo", "Redo"}) {
    state = Send(QByteArray("click Standard ") + step);
    ASSERT_EQ(Beams(state).size(), 1) << step << " " << Dump(state);
    EXPECT_EQ(FirstBeam(state), made) << step;
    // The scene tree still lists it.
    state = Send(QString::fromUtf8("treeclick left 梁/梁-1").toUtf8());
    EXPECT_EQ(Window(state)["selTyp"].toString(), "Bem") << step << " " << Dump(state);
  }

  const QString path = QString::fromStdString((m_folder.Path() / "beam.kvm").string());
  Send("file " + path.toUtf8());
  Send("click mnuFile saveas");
  Send("close");
  state = Send("click Standard open");
  ASSERT_EQ(Window(state)["caption"].toString(), path) << Dump(state);
  Send(QByteArray("page Model ") + kBeamPage);
  Send("click Model MdlBemVer");
  state = ClickView1("3150 2625 1500");
  ASSERT_EQ(Beams(state).size(), 2) << Dump(state);
  QStringList names;
  for (const QJsonValue beam : Beams(state)) names << beam["name"].toString();
  names.sort();
  EXPECT_EQ(names, QStringList({QString::fromUtf8("梁-1"), QString::fromUtf8("梁-2")}));
}

TEST_F(ProgramStructureScreenshotTest, TheCeilingOfOneRoomIsRaisedByATypedHeightAndByADragInAnElevation) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  ASSERT_EQ(Window(TypeWall("1800", "0", "1800", "2700"))["rooms"].toInt(), 3) << "two rooms and the outside";
  Send("click MltViw MltViw6");
  Send(QByteArray("page Model ") + kCeilingPage);

  // The left room's ceiling, chosen in the top view (view 2), takes a raised
  // section of its own; the right room keeps the common flat one.
  Send("click Model MdlRomSel");
  QJsonObject state = ClickView(2, "900 1350");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "RomPlt") << Dump(state);
  state = Send("click MdlCel MdlCelUne");
  EXPECT_EQ(Ceiling(state, true)["type"].toInt(), kRaisedSection) << Dump(state);
  EXPECT_EQ(Ceiling(state, true)["frames"].toInt(), 1);
  EXPECT_EQ(Ceiling(state, false)["type"].toInt(), kFlatSection);

  // A second frame inside the first, one of its lines chosen and its
  // height typed: the middle of the left room's ceiling rises.
  Send("click Model MdlEdgAdd");
  state = ClickView(2, "600 600");
  EXPECT_EQ(Ceiling(state, true)["frames"].toInt(), 2) << Dump(state);
  Send("click Model MdlRomSel");
  ClickView(2, "600 300");
  Send(QByteArray("type Model ") + kCeilingPage + " Val2 2800");
  state = Send("key enter");
  EXPECT_DOUBLE_EQ(Ceiling(state, true)["high"].toDouble(), 2800.0) << Dump(state);
  EXPECT_DOUBLE_EQ(Ceiling(state, false)["high"].toDouble(), 2500.0) << "the other room's ceiling stays";
  const double lowBefore = Ceiling(state, true)["low"].toDouble();
  Send("shot ceiling-typed");
  Keep("ceiling-typed.png", "ceiling-typed.png");

  // The outer frame dragged up in the front view (view 4).
  Send("click Model MdlRomSel");
  Send("mouse 4 move 300 600 2800");
  Send("mouse 4 down 300 600 2800");
  for (const char* z : {"2900", "3000", "3100"}) Send(QByteArray("mouse 4 move 300 600 ") + z);
  state = Send("mouse 4 up 300 600 3100");
  EXPECT_GT(Ceiling(state, true)["low"].toDouble(), lowBefore) << Dump(state);
  EXPECT_DOUBLE_EQ(Ceiling(state, false)["high"].toDouble(), 2500.0);
  Send("shot ceiling-dragged");
  Keep("ceiling-dragged.png", "ceiling-dragged.png");
}

// A room given a raised ceiling of its own, then divided by a wall typed
// across it: both halves keep a raised ceiling, each the part of it over
// its floor.
TEST_F(ProgramStructureScreenshotTest, BothHalvesOfARoomDividedByAWallKeepItsRaisedCeiling) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw6");
  Send(QByteArray("page Model ") + kCeilingPage);
  Send("click Model MdlRomSel");
  QJsonObject state = ClickView(2, "1800 1350");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "RomPlt") << Dump(state);
  state = Send("click MdlCel MdlCelUne");
  ASSERT_EQ(Ceiling(state, true)["type"].toInt(), kRaisedSection) << Dump(state);

  Send("page Model 0");
  Send("click Model MdlWalDrw");
  state = TypeWall("1800", "0", "1800", "2700");
  ASSERT_EQ(Window(state)["rooms"].toInt(), 3) << "two rooms and the outside " << Dump(state);
  const QJsonArray ceilings = Window(state)["ceilings"].toArray();
  ASSERT_EQ(ceilings.size(), 2) << Dump(state);
  for (const QJsonValue ceiling : ceilings) {
    EXPECT_TRUE(ceiling["own"].toBool()) << Dump(state);
    EXPECT_EQ(ceiling["type"].toInt(), kRaisedSection) << Dump(state);
  }
  Send("shot ceiling-divided");
  Keep("ceiling-divided.png", "ceiling-divided.png");
}

// A raised ceiling's edit line picked in the top view shows in the
// selection's colour, and the section's other lines plainly beside it: the
// user sees which line a drag or a typed height moves.
TEST_F(ProgramStructureScreenshotTest, APickedEditLineOfARaisedCeilingShowsInTheSelectionColour) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw6");
  Send(QByteArray("page Model ") + kCeilingPage);
  Send("click Model MdlRomSel");
  ClickView(2, "1800 1350");
  Send("click MdlCel MdlCelUne");
  Send("click Model MdlEdgAdd");
  QJsonObject state = ClickView(2, "600 600");
  ASSERT_EQ(Ceiling(state, true)["frames"].toInt(), 2) << Dump(state);

  // The frame's right line (x 600) picked.
  Send("click Model MdlRomSel");
  state = ClickView(2, "600 300");
  ASSERT_EQ(Window(state)["selTyp"].toString(), "RomPlt") << Dump(state);
  ASSERT_EQ(Window(state)["selPrt"].toString(), "SlpEdg") << Dump(state);
  Send("mouse 2 move 2400 2000");
  const QImage picture = Shot("edit-line-picked");
  Keep("edit-line-picked.png", "edit-line-picked.png");
  const auto yellow = [](const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() < 80; };
  const QColor picked = ColourAt(picture, "600 150");
  const QColor other = ColourAt(picture, "300 600");
  EXPECT_TRUE(yellow(picked)) << picked.name().toStdString();
  EXPECT_FALSE(yellow(other)) << other.name().toStdString();
  EXPECT_GT(other.red() + other.green() + other.blue(), 600)
      << "the frame's other lines show white " << other.name().toStdString();
}

// A column typed into the room and a beam made across from its south face
// to the south wall; the column then dragged in the plan along that face's
// line: the beam goes with it, and undo and redo take both back and forth.
TEST_F(ProgramStructureScreenshotTest, ABeamOnAColumnGoesWithTheColumnDraggedInThePlan) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("page Model 1");
  Send("click Model MdlClm");
  Send("type Model 1 Val0 1800");
  Send("key tab");
  Send("keys 1200");
  QJsonObject state = Send("key enter");
  ASSERT_EQ(Window(state)["columns"].toArray().size(), 1) << Dump(state);

  // The column's south face, 400 from its centre, near its top: view 1
  // looks over the south wall at it.
  Send(QByteArray("page Model ") + kBeamPage);
  Send("click Model MdlBemVer");
  ClickView1("1800 800 2450");
  state = Send("click Model MdlBemVer");
  ASSERT_EQ(Beams(state).size(), 1) << Dump(state);
  const double beamAt = FirstBeam(state)["at"][0].toDouble();
  ASSERT_EQ(FirstBeam(state)["at"][1].toDouble(), 800.0) << Dump(state);

  // The four views: view 2 is the plan.
  Send("click MltViw MltViw6");
  Send("page Model 1");
  Send("click Model MdlClmSel");
  ASSERT_EQ(Window(ClickView(2, "1800 1200"))["selTyp"].toString(), "Clm");
  Send("mouse 2 move 1800 1200");
  Send("mouse 2 down 1800 1200");
  for (const char* step : {"1700 1200", "1600 1200", "1500 1200"}) Send(QByteArray("mouse 2 move ") + step);
  state = Send("mouse 2 up 1500 1200");
  Send("shot beam-on-dragged-column");
  Keep("beam-on-dragged-column.png", "beam-on-dragged-column.png");
  // The drag takes the column along its south face's line to where the
  // pointer let go, west as the pointer went: the new model's reference line
  // at x 2000, within snapping reach of the pointer but east of where the
  // drag began, does not pull it back. The beam moves by as much.
  const auto columnAt = [](const QJsonObject& now) { return Window(now)["columns"][0]["at"].toArray(); };
  const auto beamX = [](const QJsonObject& now) { return FirstBeam(now)["at"][0].toDouble(); };
  const double moved = columnAt(state)[0].toDouble() - 1800;
  ASSERT_EQ(moved, -300.0) << Dump(state);
  ASSERT_EQ(columnAt(state)[1].toDouble(), 1200.0) << Dump(state);
  ASSERT_EQ(Beams(state).size(), 1) << Dump(state);
  EXPECT_DOUBLE_EQ(beamX(state), beamAt + moved) << Dump(state);

  state = Send("click Standard Undo");
  EXPECT_EQ(columnAt(state)[0].toDouble(), 1800.0) << Dump(state);
  EXPECT_DOUBLE_EQ(beamX(state), beamAt) << Dump(state);
  state = Send("click Standard Redo");
  EXPECT_EQ(columnAt(state)[0].toDouble(), 1800 + moved) << Dump(state);
  EXPECT_DOUBLE_EQ(beamX(state), beamAt + moved) << Dump(state);
}

}  // namespace
