// 全体表示 in the real program's 3-D views: after a zoom of the modelling
// window's 3-D view, and while looking round (見回し) in the lighting window,
// it shows the whole room again.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QPoint>
#include <QRect>

#include "shell/tests/ModellingProgram.h"

namespace {

// The typed room's corners, floor and ceiling.
constexpr const char* kCorners[] = {"0 0 0",    "3600 0 0",    "3600 2700 0",    "0 2700 0",
                                    "0 0 2400", "3600 0 2400", "3600 2700 2400", "0 2700 2400"};
// The room's middle, where the zoom is dragged (the fitted view's target).
constexpr char kMiddle[] = "1800 1350 1200";

class ProgramFitScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  static std::string Dump(const QJsonValue& value) { return QJsonDocument(value.toObject()).toJson().constData(); }
  static QRect Place(const QJsonValue& view) {
    const QJsonArray place = view["place"].toArray();
    return {place[0].toInt(), place[1].toInt(), place[2].toInt(), place[3].toInt()};
  }
  // How many of the room's corners the modelling window's 3-D view (its
  // view 1, alone in the window) shows.
  int CornersInModelView() {
    int shown = 0;
    for (const char* corner : kCorners) {
      const QJsonObject state = Send(QByteArray("where 1 ") + corner);
      const QJsonArray where = state["notes"]["where"].toArray();
      shown += Place(Window(state)["views"][0]).contains(QPoint(where[0].toInt(), where[1].toInt())) ? 1 : 0;
    }
    return shown;
  }
  // How many of them the lighting window's active view shows.
  int CornersInLightView() {
    QByteArray probe = "probe";
    for (const char* corner : kCorners) probe += " " + QByteArray(corner).replace(' ', ',');
    const QJsonObject state = Send(probe);
    int shown = 0;
    for (const QJsonValue place : state["probes"][1].toArray()) shown += place.isArray() ? 1 : 0;
    return shown;
  }
};

TEST_F(ProgramFitScreenshotTest, FittingAfterAZoomAndWhileLookingRoundShowsTheWholeRoom) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  TypeRoom();
  Send("click MltViw MltViw1");
  Send("click CamPrj ViwMod2");
  Send("click Cam CamSnp");
  ASSERT_EQ(CornersInModelView(), 8) << "fitted before the zoom";

  // Zoomed in by a drag upwards over the room's middle: corners leave the view.
  Send("click Cam CamZomIn");
  Send(QByteArray("mouse 1 move ") + kMiddle);
  Send(QByteArray("mouse 1 down ") + kMiddle);
  for (int step = 1; step <= 4; ++step)
    Send(QByteArray("mouse 1 move ") + kMiddle + " 0 " + QByteArray::number(-40 * step));
  Send(QByteArray("mouse 1 up ") + kMiddle + " 0 -160");
  ASSERT_LT(CornersInModelView(), 8) << "the zoom did not close in";
  Send("click Cam CamSnp");
  Send("shot fit-after-zoom");
  Keep("fit-after-zoom.png", "fit/after-zoom.png");
  EXPECT_EQ(CornersInModelView(), 8) << "全体表示 after the zoom";

  // The lighting window, looking round: 全体表示 shows the room from outside,
  // not from its middle.
  Send("click MltViw MltViw6");
  QJsonObject state = OpenLightingWindow(false);
  ASSERT_EQ(state["windows"].toArray().size(), 2) << Dump(state);
  Send("click Cam CamRotWlk");
  Send("click Cam CamSnp");
  Send("shot fit-looking-round");
  Keep("fit-looking-round.png", "fit/looking-round.png");
  EXPECT_EQ(CornersInLightView(), 8) << "全体表示 while looking round";
}

}  // namespace
