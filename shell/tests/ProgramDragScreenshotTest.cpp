// A placed part dragged in the plan of the real program: the views draw
// each step over the pictures they keep, show the part where the pointer
// takes it and, during the drag and after the drop, what a fresh drawing of
// the views shows.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QPoint>
#include <QRect>
#include <QString>

#include "shell/tests/ModellingProgram.h"

namespace {

class ProgramDragScreenshotTest : public program_test::ModellingProgramTest {
 protected:
  // The main window's pixel where a point of the plan (view 2) shows.
  QPoint Where(double x, double y) {
    const QJsonObject state = Send("where 2 " + QByteArray::number(x) + " " + QByteArray::number(y));
    const QJsonArray where = state["notes"]["where"].toArray();
    return {where[0].toInt(), where[1].toInt()};
  }
  static bool IsHighlight(const QColor& colour) {
    return colour.red() > 200 && colour.green() > 200 && colour.blue() < 100;
  }
  // The middle of the highlighted pixels within the rectangle; (-1, -1)
  // without any.
  static QPoint HighlightAt(const QImage& picture, const QRect& within) {
    long x = 0;
    long y = 0;
    long count = 0;
    for (int row = within.top(); row <= within.bottom(); ++row) {
      for (int column = within.left(); column <= within.right(); ++column) {
        if (!IsHighlight(picture.pixelColor(column, row))) continue;
        x += column;
        y += row;
        ++count;
      }
    }
    if (count == 0) return {-1, -1};
    return {static_cast<int>(x / count), static_cast<int>(y / count)};
  }
  // The pixels of the document area (the status bar's clock aside) that
  // differ between the two pictures.
  static int Differing(const QImage& a, const QImage& b, const QRect& area) {
    if (a.size() != b.size()) return area.width() * area.height();
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return differing;
  }
  static QRect Area(const QJsonObject& state) {
    const QJsonArray area = state["area"].toArray();
    return {area[0].toInt(), area[1].toInt(), area[2].toInt(), area[3].toInt()};
  }
};

TEST_F(ProgramDragScreenshotTest, APartDraggedInThePlanFollowsThePointerAndLooksAsDrawnAfresh) {
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  ASSERT_EQ(Walls(TypeRoom()), 4);
  Send("click MltViw MltViw6");
  QJsonObject state = Send(QString::fromUtf8("drag 1 テーブル/ダイニングテーブル 2 1200 1350").toUtf8());
  ASSERT_EQ(Window(state)["placed"].toArray().size(), 1);
  const QRect area = Area(state);
  // The room's floor in the plan, inside the floor's own outline (which the
  // chosen table's highlight shows too), where the table's highlight is
  // looked for.
  const QRect room = QRect(Where(200, 2500), Where(3400, 200)).normalized();
  const QPoint from = Where(1200, 1350);
  const QPoint to = Where(2400, 1350);

  Send("click Standard Select");
  Send("mouse 2 move 1200 1350");
  state = Send("mouse 2 down 1200 1350");
  ASSERT_EQ(Window(state)["selTyp"].toString(), QString("PnlAtc"));
  const int regionFrames = Window(state)["regionFrames"].toInt();
  const QPoint pressed = HighlightAt(Shot("part_pressed"), room);
  EXPECT_LE((pressed - from).manhattanLength(), 4) << pressed.x() << "," << pressed.y();
  // Steps of the drag with the button held, the last one 1200 mm to the
  // right of the press.
  for (const char* step : {"1400 1350", "1800 1400"}) Send(QByteArray("mouse 2 move ") + step);
  state = Send("mouse 2 move 2400 1350");
  // The steps drew regions over the kept pictures.
  EXPECT_GT(Window(state)["regionFrames"].toInt(), regionFrames);
  const QImage dragging = Shot("part_dragging");
  // The table's highlight is where the pointer took it, and no longer where
  // it stood.
  const QPoint shown = HighlightAt(dragging, room);
  EXPECT_LE((shown - to).manhattanLength(), 4) << shown.x() << "," << shown.y();
  // The views drawn afresh show what the steps drew.
  Send("repaint");
  EXPECT_EQ(Differing(dragging, Shot("part_dragging_redrawn"), area), 0)
      << "the dragged part's views against a fresh drawing";

  state = Send("mouse 2 up 2400 1350");
  EXPECT_NEAR(Window(state)["placed"][0]["at"][0].toDouble(), 2400.0, 1.0);
  const QImage dropped = Shot("part_dropped");
  Send("repaint");
  EXPECT_EQ(Differing(dropped, Shot("part_dropped_redrawn"), area), 0)
      << "the dropped part's views against a fresh drawing";
  Keep("part_dragging.png", "placed_part_dragging.png");
  Keep("part_dropped.png", "placed_part_dropped.png");
}

}  // namespace
