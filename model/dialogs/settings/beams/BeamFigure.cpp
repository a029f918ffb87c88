#include "model/dialogs/settings/beams/BeamFigure.h"

#include <QPainter>

namespace mdl {
namespace {

const QColor kWall(225, 225, 225);
const QColor kBeam(175, 175, 175);

// The ceiling along the top and the wall down the left, the beam's section
// hanging from the ceiling, and the letters beside it.
QImage BeamFigure(QSize size, bool horizontal) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const int w = size.width();
  const int h = size.height();
  const int wall = w / 6;
  const int ceiling = h / 7;
  painter.fillRect(0, 0, w, ceiling, kWall);
  painter.fillRect(0, 0, wall, h, kWall);
  painter.setPen(Qt::black);
  painter.drawLine(wall, ceiling, w, ceiling);
  painter.drawLine(wall, ceiling, wall, h);
  // A horizontal beam runs along the wall: its section stands against it.
  // A perpendicular beam leaves the wall: it is seen along its length.
  const QRect beam = horizontal ? QRect(wall, ceiling, w / 3, h / 3) : QRect(wall, ceiling, w * 3 / 5, h / 4);
  painter.fillRect(beam, kBeam);
  painter.drawRect(beam);
  const QRect below(beam.left(), beam.bottom() + 2, beam.width(), h / 6);
  const QRect beside(beam.right() + 2, beam.top(), w / 6, beam.height());
  painter.drawText(below, Qt::AlignHCenter | Qt::AlignTop, horizontal ? "W" : "A   W   B");
  painter.drawText(beside, Qt::AlignVCenter | Qt::AlignLeft, "H");
  if (horizontal) {
    painter.drawText(QRect(beam.left(), beam.bottom() + h / 6, beam.width(), h / 6), Qt::AlignHCenter, "A B");
  }
  return image;
}

}  // namespace

QImage HorizontalBeamFigure(QSize size) { return BeamFigure(size, true); }

QImage PerpendicularBeamFigure(QSize size) { return BeamFigure(size, false); }

}  // namespace mdl
