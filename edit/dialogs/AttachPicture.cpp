/*
 * Paints small schematic pictures of a part in a room from a table instead of loading bitmaps.
 * AttachPicture looks up the number in kScenes and passes the scene to DrawScene, which paints the
 * room, works out the part's front rectangle from surface and fixing, and then lays hole, box,
 * markers and sky light over it. Positions are fractions of the picture's width and height, so a
 * picture can have any proportions; only pen widths and the small margins round the part are in
 * pixels. The drawing order decides what covers what.
 */
#include "edit/dialogs/AttachPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>

namespace edt {
namespace {

enum class Surface { floor, ceiling, wall };
enum class Fixing { place, embed, embedBoth, hang, stretch, fitFloor, fitCeiling, fitBoth };
enum class Hole { none, rect, polygon };
enum class Side { none, back, front, right, left };

// What one picture shows.
struct Scene {
  int bitmap;
  Surface surface;
  Fixing fixing;
  Hole hole;
  Side side;
  int sky;  // 0 none, 1 sky light through the opening, -1 blocked
};

// The array size is fixed at 27 and must grow with the table. 168 and 173 have no entry, so they
// give the bare room. Several numbers share the same scene, such as 152 and 155.
constexpr std::array<Scene, 27> kScenes = {{
    {152, Surface::floor, Fixing::place, Hole::none, Side::none, 0},
    {153, Surface::ceiling, Fixing::place, Hole::none, Side::none, 0},
    {154, Surface::wall, Fixing::fitBoth, Hole::none, Side::none, 0},
    {155, Surface::floor, Fixing::place, Hole::none, Side::none, 0},
    {156, Surface::wall, Fixing::fitFloor, Hole::none, Side::none, 0},
    {157, Surface::floor, Fixing::place, Hole::none, Side::left, 0},
    {158, Surface::floor, Fixing::place, Hole::none, Side::right, 0},
    {159, Surface::floor, Fixing::place, Hole::none, Side::front, 0},
    {160, Surface::floor, Fixing::place, Hole::none, Side::back, 0},
    {161, Surface::ceiling, Fixing::hang, Hole::none, Side::none, 0},
    {162, Surface::wall, Fixing::place, Hole::none, Side::none, 0},
    {163, Surface::wall, Fixing::place, Hole::none, Side::none, 0},
    {164, Surface::ceiling, Fixing::place, Hole::none, Side::none, 0},
    {165, Surface::wall, Fixing::fitBoth, Hole::none, Side::none, 0},
    {166, Surface::wall, Fixing::embedBoth, Hole::rect, Side::none, 0},
    {167, Surface::wall, Fixing::embed, Hole::none, Side::none, 0},
    {169, Surface::floor, Fixing::stretch, Hole::none, Side::none, 0},
    {170, Surface::ceiling, Fixing::embed, Hole::none, Side::none, 0},
    {171, Surface::wall, Fixing::fitCeiling, Hole::none, Side::none, 0},
    {172, Surface::wall, Fixing::fitFloor, Hole::none, Side::none, 0},
    {174, Surface::floor, Fixing::embed, Hole::none, Side::none, 0},
    {175, Surface::wall, Fixing::embed, Hole::rect, Side::none, 0},
    {176, Surface::wall, Fixing::embed, Hole::polygon, Side::none, 0},
    {177, Surface::floor, Fixing::stretch, Hole::none, Side::none, 0},
    {178, Surface::floor, Fixing::stretch, Hole::rect, Side::none, 0},
    {179, Surface::ceiling, Fixing::embed, Hole::rect, Side::none, 1},
    {180, Surface::ceiling, Fixing::embed, Hole::rect, Side::none, -1},
}};

const QColor kRoomLine(70, 80, 100);
const QColor kFloor(222, 212, 190);
const QColor kWall(240, 238, 232);
const QColor kCeiling(250, 250, 250);
const QColor kPart(90, 130, 200);
const QColor kPartSide(60, 95, 160);
const QColor kHighlight(220, 70, 60);
const QColor kHoleColour(40, 40, 40);
const QColor kSkyColour(120, 180, 240);

// A room corner in a unit square: the back wall, the floor below it and the
// ceiling above, seen slightly from above and to the left.
struct Room {
  QPolygonF backWall;
  QPolygonF floor;
  QPolygonF ceiling;
};

// For a picture of 100 x 100 the back wall spans x 20 to 92 and y 18 to 72; the floor's near edge
// runs from x 8 to 82 at y 95. Floor and ceiling reuse the wall's corners, so the faces meet
// without gaps.
Room MakeRoom(double w, double h) {
  const double left = 0.08 * w;
  const double right = 0.92 * w;
  const double wallTop = 0.18 * h;
  const double wallBottom = 0.72 * h;
  Room room;
  // Corners run clockwise from the top left. DrawScene takes the wall's top from corner 0 and its
  // bottom from corner 2, so this order must stay.
  room.backWall << QPointF(left + 0.12 * w, wallTop) << QPointF(right, wallTop) << QPointF(right, wallBottom)
                << QPointF(left + 0.12 * w, wallBottom);
  room.floor << QPointF(left + 0.12 * w, wallBottom) << QPointF(right, wallBottom) << QPointF(right - 0.1 * w, 0.95 * h)
             << QPointF(left, 0.95 * h);
  room.ceiling << QPointF(left, 0.03 * h) << QPointF(right - 0.1 * w, 0.03 * h) << QPointF(right, wallTop)
               << QPointF(left + 0.12 * w, wallTop);
  return room;
}

// A box drawn as its front face and its top and right faces in oblique view.
void DrawBox(QPainter& painter, const QRectF& front, double depth, Side side) {
  // The back face is the front one moved right and up by the depth; y grows downwards, hence the
  // minus.
  const QPointF lift(depth, -depth);
  QPolygonF top;
  top << front.topLeft() << front.topRight() << front.topRight() + lift << front.topLeft() + lift;
  QPolygonF right;
  right << front.topRight() << front.topRight() + lift << front.bottomRight() + lift << front.bottomRight();
  painter.setPen(QPen(kRoomLine, 1));
  painter.setBrush(kPart.lighter(130));
  painter.drawPolygon(top);
  painter.setBrush(kPartSide);
  painter.drawPolygon(right);
  painter.setBrush(kPart);
  painter.drawRect(front);
  // The side that meets the wall.
  painter.setPen(QPen(kHighlight, 2));
  // Each side is marked by an edge that is visible in this view. The box's lower back edge is
  // hidden, so the back is marked along the upper one.
  switch (side) {
    case Side::front:
      painter.drawLine(front.bottomLeft(), front.bottomRight());
      break;
    case Side::back:
      painter.drawLine(front.topLeft() + lift, front.topRight() + lift);
      break;
    case Side::right:
      painter.drawLine(front.bottomRight(), front.bottomRight() + lift);
      break;
    case Side::left:
      painter.drawLine(front.bottomLeft(), front.topLeft());
      break;
    case Side::none:
      break;
  }
}

void DrawHole(QPainter& painter, const QRectF& around, Hole hole) {
  if (hole == Hole::none) return;
  painter.setPen(QPen(kHoleColour, 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  if (hole == Hole::rect) {
    painter.drawRect(around);
    return;
  }
  // The polygon is a diamond through the middles of the rectangle's four sides.
  QPolygonF outline;
  outline << QPointF(around.center().x(), around.top()) << QPointF(around.right(), around.center().y())
          << QPointF(around.center().x(), around.bottom()) << QPointF(around.left(), around.center().y());
  painter.drawPolygon(outline);
}

void DrawScene(QPainter& painter, const Scene& scene, double w, double h) {
  const Room room = MakeRoom(w, h);
  painter.setPen(QPen(kRoomLine, 1));
  painter.setBrush(kCeiling);
  painter.drawPolygon(room.ceiling);
  painter.setBrush(kWall);
  painter.drawPolygon(room.backWall);
  painter.setBrush(kFloor);
  painter.drawPolygon(room.floor);

  const double wallTop = room.backWall[0].y();
  const double wallBottom = room.backWall[2].y();
  const double unit = std::min(w, h);
  const double depth = 0.08 * unit;
  QRectF part;
  switch (scene.surface) {
    case Surface::floor: {
      // With h = 100 a standing part is 25 high and a stretched one 72 + 10 - 18 = 64. Both end at
      // y 84, because the top is derived from the bottom; embedding then moves the part down by 8.
      const double height = scene.fixing == Fixing::stretch ? wallBottom + 0.1 * h - wallTop : 0.25 * h;
      part = QRectF(0.38 * w, wallBottom + 0.12 * h - height, 0.26 * w, height);
      if (scene.fixing == Fixing::embed) part.translate(0, 0.08 * h);
      break;
    }
    case Surface::ceiling: {
      const double drop = scene.fixing == Fixing::hang ? 0.2 * h : 0.0;
      // With h = 100 the part starts at y 18 when fixed to the ceiling, at 38 when hanging and at
      // 12 when embedded, where it reaches above the ceiling line.
      part = QRectF(0.38 * w, wallTop + drop - (scene.fixing == Fixing::embed ? 0.06 * h : 0.0), 0.26 * w, 0.12 * h);
      if (scene.fixing == Fixing::hang) {
        painter.setPen(QPen(kRoomLine, 1));
        // The two cords run from the ceiling line to the part's top, so they need the rectangle
        // just set.
        painter.drawLine(QPointF(part.left() + 0.05 * w, wallTop), QPointF(part.left() + 0.05 * w, part.top()));
        painter.drawLine(QPointF(part.right() - 0.05 * w, wallTop), QPointF(part.right() - 0.05 * w, part.top()));
      }
      break;
    }
    case Surface::wall: {
      double top = wallTop + 0.14 * h;
      double bottom = wallTop + 0.36 * h;
      // Fitting moves only the edge concerned to the wall's end, and fitBoth passes both tests.
      // With h = 100, fitFloor gives y 32 to 72 and fitBoth 18 to 72.
      if (scene.fixing == Fixing::fitFloor || scene.fixing == Fixing::fitBoth) bottom = wallBottom;
      if (scene.fixing == Fixing::fitCeiling || scene.fixing == Fixing::fitBoth) top = wallTop;
      part = QRectF(0.42 * w, top, 0.22 * w, bottom - top);
      break;
    }
  }
  // Drawn before the box, which paints over whatever part of the outline it covers.
  DrawHole(painter, part.adjusted(-3, -3, 3, 3), scene.hole);
  const bool sunk = scene.fixing == Fixing::embed || scene.fixing == Fixing::embedBoth;
  // A sunk part shows only 0.4 of its depth, so it seems to stand out less from the surface.
  DrawBox(painter, part, sunk ? depth * 0.4 : depth, scene.side);
  if (sunk) {
    painter.setPen(QPen(kHighlight, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(part.adjusted(-2, -2, 2, 2));
  }
  if (scene.fixing == Fixing::embedBoth) {
    // A second frame at the full depth stands for the far side. The brush is still empty from the
    // block above, since embedBoth counts as sunk.
    painter.setPen(QPen(kHighlight, 1, Qt::DotLine));
    painter.drawRect(part.translated(depth, -depth).adjusted(-2, -2, 2, 2));
  }
  if (scene.sky != 0) {
    painter.setPen(QPen(scene.sky > 0 ? kSkyColour : kRoomLine, 2));
    for (int k = 0; k < 3; ++k) {
      // Three rays at a quarter, half and three quarters of the part's width, from the picture's
      // upper edge down to the part.
      const double x = part.left() + (k + 1) * part.width() / 4;
      painter.drawLine(QPointF(x, 0.0), QPointF(x, part.top()));
    }
    if (scene.sky < 0) {
      painter.setPen(QPen(kHighlight, 2));
      // The bar that blocks the light crosses the rays a tenth of the height above the part.
      painter.drawLine(part.topLeft() - QPointF(0, 0.1 * h), part.topRight() - QPointF(0, 0.1 * h));
    }
  }
}

}  // namespace

QImage AttachPicture(int bitmap, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  Scene scene{0, Surface::floor, Fixing::place, Hole::none, Side::none, 0};
  bool found = false;
  // The loop runs on after a match, so with a repeated number the last entry would win; the table
  // holds each number once.
  for (const Scene& candidate : kScenes) {
    if (candidate.bitmap != bitmap) continue;
    scene = candidate;
    found = true;
  }
  if (found) {
    DrawScene(painter, scene, size.width(), size.height());
  } else {
    // A new painter has no brush, so only the outlines of wall and floor appear on the white
    // ground.
    const Room room = MakeRoom(size.width(), size.height());
    painter.setPen(QPen(kRoomLine, 1));
    painter.drawPolygon(room.backWall);
    painter.drawPolygon(room.floor);
  }
  return image;
}

}  // namespace edt
