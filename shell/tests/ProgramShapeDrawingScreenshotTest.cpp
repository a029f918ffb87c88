// A surface shape drawn through the real program's windows: while the
// polygon tool draws on the typed room's floor, its corners are marked where
// they were clicked, the last one in yellow.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPoint>

#include "shell/tests/ModellingProgram.h"

namespace {

// Half the side of the square of pixels searched around a point.
constexpr int kMarkerReach = 12;

class ProgramShapeDrawingScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static bool IsYellow(const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() < 80; }
  // The yellow pixels of a picture of the main window around a point of the plan.
  int YellowAround(const QImage& picture, const QByteArray& point) {
    const QJsonObject state = Send("where 2 " + point);
    const QJsonArray where = state["notes"]["where"].toArray();
    const QPoint centre(where[0].toInt(), where[1].toInt());
    int count = 0;
    for (int y = -kMarkerReach; y <= kMarkerReach; ++y) {
      for (int x = -kMarkerReach; x <= kMarkerReach; ++x) {
        const QPoint at = centre + QPoint(x, y);
        if (picture.valid(at) && IsYellow(picture.pixelColor(at))) ++count;
      }
    }
    return count;
  }
};

TEST_F(ProgramShapeDrawingScreenshotTest, APolygonBeingDrawnMarksItsLastCornerWhereItWasClicked) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  ChooseFloor();
  // The plan closes in on the chosen floor.
  Send("click Cam CamSnp");
  Send("click Model MdlDrwPly");
  ClickView(2, "900 700");
  ClickView(2, "2100 700");
  ClickView(2, "2100 1500");
  const QImage picture = Shot("polygon-being-drawn");
  Keep("polygon-being-drawn.png", "placing/polygon-being-drawn.png");
  EXPECT_GT(YellowAround(picture, "2100 1500"), 0);
  EXPECT_EQ(YellowAround(picture, "900 700"), 0);
}

}  // namespace
