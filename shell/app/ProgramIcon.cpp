/*
 * Paints the same small house picture at four pixel sizes and gathers the pictures in one icon.
 */
#include "shell/app/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <initializer_list>

namespace {

QPixmap DrawIcon(int size) {
  QPixmap picture(size, size);
  // A new pixmap's contents are undefined, so the background has to be cleared before painting.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // The shapes are laid out on a 32 by 32 grid: at size 48 the factor is 1.5 and the roof's top
  // (16, 4) lands on (24, 6).
  painter.scale(size / 32.0, size / 32.0);
  QPainterPath roof;
  roof.moveTo(3, 15);
  roof.lineTo(16, 4);
  roof.lineTo(29, 15);
  roof.closeSubpath();
  painter.fillPath(roof, QColor(178, 64, 48));
  painter.fillRect(QRectF(6, 14, 20, 15), QColor(236, 228, 210));
  painter.setPen(QPen(QColor(70, 70, 90), 1.0));
  painter.drawRect(QRectF(6, 14, 20, 15));
  painter.fillRect(QRectF(9, 17, 7, 6), QColor(255, 214, 110));
  painter.fillRect(QRectF(19, 19, 5, 10), QColor(74, 111, 165));
  return picture;
}

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 64}) icon.addPixmap(DrawIcon(size));
  return icon;
}
