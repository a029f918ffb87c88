/*
 * Turns the page to suit the picture before measuring it, then paints the picture scaled to that
 * page.
 */
#include "shell/print/PrintFit.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

QSizeF FitToPage(const QSizeF& picture, const QSizeF& page) {
  const double aspect = picture.width() / picture.height();
  // A 1600 by 900 picture on a 1000 by 1000 page is drawn 1000 by 562.5.
  if (aspect >= page.width() / page.height()) return {page.width(), page.width() / aspect};
  return {aspect * page.height(), page.height()};
}

bool PrintFitPicture(QPrinter& printer, const QImage& picture) {
  // This also keeps a zero height out of FitToPage's division.
  if (picture.isNull()) return false;
  printer.setPageOrientation(picture.height() < picture.width() ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRect page = painter.viewport();
  const QSizeF drawn = FitToPage(QSizeF(picture.size()), QSizeF(page.size()));
  painter.drawImage(QRectF(QPointF(0, 0), drawn), picture);
  return painter.end();
}
