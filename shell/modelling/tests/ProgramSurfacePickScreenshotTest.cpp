// Surfaces chosen with the surface page's select tool by a click in the
// perspective view, through the real program's windows: the surface that
// shows under the pointer, the nearest along the pointer's ray, is chosen.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

#include "shell/tests/ModellingProgram.h"

namespace {

// The perspective view of the four (MltViw6).
constexpr int kPerspectiveView = 1;
// Points of the typed room (walls 150 thick on 3600 x 2700, their inner
// faces 75 in): the floor's middle, and 1500 up the inner faces of the far
// wall and of the right wall.
constexpr char kFloorMiddle[] = "1800 1350 0";
constexpr char kFarWallFace[] = "1800 2625 1500";
constexpr char kRightWallFace[] = "3525 1350 1500";
// The near wall's outer face, seen from the front, lies at y = -75.
constexpr double kNearWallOuterY = -75.0;
// How far from the clicked point the hit may lie: the pointer lands on a
// whole pixel, some 30 mm of the room at this distance.
constexpr double kPixelSlack = 60.0;

class ProgramSurfacePickScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static std::string Dump(const QJsonObject& state) { return QJsonDocument(state).toJson().constData(); }
  static double PickCoordinate(const QJsonObject& state, int axis) {
    return Window(state)["pickPoint"][axis].toDouble();
  }
  QJsonObject Choose(const char* at) { return ClickView(kPerspectiveView, at); }
  QColor ShownAt(const QImage& picture, const char* at) {
    return ColourAt(picture, at, QByteArray::number(kPerspectiveView));
  }
  // The perspective view turned about its target, as a drag of the orbit
  // tool downwards turns it: the eye rises and looks down into the room.
  // The clicks before made the view the active one, which the pointer drives.
  void LookDownIntoTheRoom() {
    Send("click Cam CamRotObt");
    Send("pointer down 150 100");
    Send("pointer move 150 200");
    Send("pointer up 150 200");
  }
};

TEST_F(ProgramSurfacePickScreenshotTest, AClickInThreeDChoosesTheSurfaceThatShowsUnderThePointer) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw6");
  Send("page Model 3");
  Send("click Model MdlDrwSel");

  // The view a new model opens with looks from the front and far off: the
  // near wall hides the whole floor, and where the floor's middle lies
  // behind it the near wall's outer face is chosen.
  QJsonObject state = Choose(kFloorMiddle);
  EXPECT_EQ(Window(state)["selTyp"].toString(), "WalPln") << Dump(state);
  EXPECT_NEAR(PickCoordinate(state, 1), kNearWallOuterY, 1e-6);
  QImage picture = Shot("front");
  Keep("front.png", "surface_pick_near_wall.png");
  EXPECT_FALSE(IsWood(ShownAt(picture, kFloorMiddle))) << "the wall shows there, not the floor";
  // Above the near wall the far wall's inner face shows, and is chosen.
  state = Choose(kFarWallFace);
  EXPECT_EQ(Window(state)["selTyp"].toString(), "WalPln");
  EXPECT_NEAR(PickCoordinate(state, 1), 2625.0, 1e-6);
  EXPECT_NEAR(PickCoordinate(state, 2), 1500.0, kPixelSlack);

  // Looking down into the room the floor shows at its middle, and a click
  // there chooses the floor; one on the right wall's inner face that wall.
  LookDownIntoTheRoom();
  Send("click Model MdlDrwSel");
  state = Choose(kRightWallFace);
  EXPECT_EQ(Window(state)["selTyp"].toString(), "WalPln") << Dump(state);
  EXPECT_NEAR(PickCoordinate(state, 0), 3525.0, 1e-6);
  state = Choose(kFloorMiddle);
  EXPECT_EQ(Window(state)["selTyp"].toString(), "RomPln") << Dump(state);
  EXPECT_NEAR(PickCoordinate(state, 0), 1800.0, kPixelSlack);
  EXPECT_NEAR(PickCoordinate(state, 1), 1350.0, kPixelSlack);
  EXPECT_NEAR(PickCoordinate(state, 2), 0.0, 1e-6);
  picture = Shot("above");
  Keep("above.png", "surface_pick_floor.png");
  EXPECT_TRUE(IsWood(ShownAt(picture, kFloorMiddle))) << "the floor shows there";
}

}  // namespace
