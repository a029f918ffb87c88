/*
 * Paints the tool panel's pictures at run time, so none has to be loaded from a bitmap.
 * DrawPanelPicture turns a picture number into a size, a glyph and an up, down or active state.
 * Button then fills the face and draws the frame and the glyph with one painter, in that order,
 * because a pressed frame leaves the painter shifted for the glyph. The logo takes its own path
 * and gets no frame. Nothing is kept between calls: each one draws a new image.
 */
#include "player/desktop/dialogs/PanelPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace kvv {
namespace {

constexpr QSize kButtonSize(36, 40);
constexpr QSize kArrowSize(17, 40);
constexpr QSize kLogoSize(93, 40);
const QColor kFace(192, 192, 192);
const QColor kLight(255, 255, 255);
const QColor kShadow(128, 128, 128);
const QColor kGlyph(32, 32, 96);
// The face of the button whose mode is the one in use.
const QColor kActiveFace(224, 224, 160);

// The drawings are placed from the centre of the button, so a glyph itself knows no button size.
enum class Glyph { kWalk, kOrbit, kZoom, kEyeHigh, kEyeLow, kBack, kForward };

// A raised frame when up, a sunken one with the inside shifted by a pixel
// when down.
void DrawFrame(QPainter& painter, QSize size, bool down) {
  // Half-pixel offsets put the one-pixel lines on pixel centres, so antialiasing does not smear
  // them over two rows. A 36 x 40 button gets a frame from (0.5, 0.5) to (35.5, 39.5).
  const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  painter.setPen(down ? kShadow : kLight);
  painter.drawLine(r.topLeft(), r.topRight());
  painter.drawLine(r.topLeft(), r.bottomLeft());
  painter.setPen(down ? kLight : kShadow);
  painter.drawLine(r.bottomLeft(), r.bottomRight());
  painter.drawLine(r.topRight(), r.bottomRight());
  // The shift stays on the painter after the return and moves the glyph drawn next. It has to
  // follow the lines, or the frame would move too.
  if (down) painter.translate(1, 1);
}

// Sets its own pen and brush, since DrawFrame leaves the pen in a frame colour.
void DrawGlyph(QPainter& p, Glyph glyph, QSizeF size) {
  const double cx = size.width() / 2.0;
  const double cy = size.height() / 2.0;
  p.setPen(QPen(kGlyph, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  switch (glyph) {
    case Glyph::kWalk:  // a walking figure
      p.setBrush(kGlyph);
      p.drawEllipse(QPointF(cx, cy - 11), 3, 3);
      p.setBrush(Qt::NoBrush);
      p.drawLine(QPointF(cx, cy - 7), QPointF(cx - 1, cy + 3));
      p.drawLine(QPointF(cx - 1, cy + 3), QPointF(cx - 6, cy + 12));
      p.drawLine(QPointF(cx - 1, cy + 3), QPointF(cx + 5, cy + 12));
      p.drawLine(QPointF(cx - 7, cy - 2), QPointF(cx + 6, cy - 4));
      break;
    case Glyph::kOrbit: {  // a circling arrow round a dot
      // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
      // runs from 30 to 330 degrees and leaves a gap on the right, with the arrowhead at its upper
      // end.
      p.drawArc(QRectF(cx - 11, cy - 8, 22, 16), 30 * 16, 300 * 16);
      QPolygonF head;
      head << QPointF(cx + 11, cy - 7) << QPointF(cx + 11, cy - 1) << QPointF(cx + 5, cy - 4);
      p.setBrush(kGlyph);
      p.drawPolygon(head);
      p.drawEllipse(QPointF(cx, cy), 2, 2);
      break;
    }
    case Glyph::kZoom:  // a magnifying glass
      p.drawEllipse(QPointF(cx - 3, cy - 3), 7, 7);
      p.setPen(QPen(kGlyph, 3.0, Qt::SolidLine, Qt::RoundCap));
      // The handle starts on the rim: the lens centre is at cx - 3 and a radius of 7 reaches about
      // 5 along each axis on the diagonal, which gives cx + 2.
      p.drawLine(QPointF(cx + 2, cy + 2), QPointF(cx + 9, cy + 9));
      break;
    case Glyph::kEyeHigh:
    case Glyph::kEyeLow: {  // an eye with an arrow up or down
      // y grows downwards. On a 40-pixel button the high eye sits at 26 with its arrow from 14 up
      // to 6; the low eye sits at 14 with its arrow from 26 down to 34.
      const double eyeY = glyph == Glyph::kEyeHigh ? cy + 6 : cy - 6;
      QPainterPath eye;
      eye.moveTo(cx - 10, eyeY);
      // A quadratic curve reaches only half way to its control point, so the lids rise and fall 4
      // pixels, not 8.
      eye.quadTo(cx, eyeY - 8, cx + 10, eyeY);
      eye.quadTo(cx, eyeY + 8, cx - 10, eyeY);
      p.drawPath(eye);
      p.setBrush(kGlyph);
      p.drawEllipse(QPointF(cx, eyeY), 2.5, 2.5);
      const double tip = glyph == Glyph::kEyeHigh ? cy - 14 : cy + 14;
      const double base = glyph == Glyph::kEyeHigh ? cy - 6 : cy + 6;
      QPolygonF arrow;
      arrow << QPointF(cx, tip) << QPointF(cx - 5, base) << QPointF(cx + 5, base);
      p.drawPolygon(arrow);
      break;
    }
    case Glyph::kBack:
    case Glyph::kForward: {
      // The sign mirrors one arrow about the centre: the forward tip is at cx + 4, the back tip at
      // cx - 4.
      const double dir = glyph == Glyph::kForward ? 1.0 : -1.0;
      QPolygonF arrow;
      arrow << QPointF(cx + 4 * dir, cy) << QPointF(cx - 3 * dir, cy - 6) << QPointF(cx - 3 * dir, cy + 6);
      p.setBrush(kGlyph);
      p.drawPolygon(arrow);
      break;
    }
  }
}

QImage Button(QSize size, Glyph glyph, bool down, bool active = false) {
  QImage image(size, QImage::Format_RGB32);
  // A new QImage has undefined pixels, so the fill must come before any drawing.
  image.fill(active ? kActiveFace : kFace);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawFrame(painter, size, down);
  DrawGlyph(painter, glyph, size);
  return image;
}

QImage Logo() {
  QImage image(kLogoSize, QImage::Format_RGB32);
  image.fill(kFace);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // A house under a roof with a lit window, then the name.
  p.setPen(QPen(kGlyph, 1.5));
  p.setBrush(QColor(240, 240, 240));
  p.drawRect(QRectF(6, 18, 20, 16));
  QPolygonF roof;
  // The peak at x 16 is the middle of the wall, which spans 6 to 26, and the eaves stand out 3
  // pixels on both sides. Drawn after the wall, the roof covers its top edge.
  roof << QPointF(3, 19) << QPointF(16, 7) << QPointF(29, 19);
  p.setBrush(QColor(176, 64, 48));
  p.drawPolygon(roof);
  p.setBrush(QColor(255, 220, 96));
  p.drawRect(QRectF(12, 23, 8, 7));
  QFont font = p.font();
  // A size in pixels keeps the lettering the same on screens of different resolution.
  font.setPixelSize(13);
  font.setBold(true);
  p.setFont(font);
  p.setPen(kGlyph);
  p.drawText(QRectF(32, 0, 60, 40), Qt::AlignVCenter | Qt::AlignLeft, "Vessaro");
  return image;
}

}  // namespace

// The mode buttons (walk, orbit, zoom) have a third picture for the mode in use, and their down
// picture has the active face too. The eye and arrow buttons have only up and down.
QImage DrawPanelPicture(int id) {
  switch (id) {
    case kEyeLowDown:
      return Button(kButtonSize, Glyph::kEyeLow, true);
    case kEyeHighUp:
      return Button(kButtonSize, Glyph::kEyeHigh, false);
    case kEyeHighDown:
      return Button(kButtonSize, Glyph::kEyeHigh, true);
    case kEyeLowUp:
      return Button(kButtonSize, Glyph::kEyeLow, false);
    case kWalkUp:
      return Button(kButtonSize, Glyph::kWalk, false);
    case kWalkActiveUp:
      return Button(kButtonSize, Glyph::kWalk, false, true);
    case kWalkDown:
      return Button(kButtonSize, Glyph::kWalk, true, true);
    case kOrbitUp:
      return Button(kButtonSize, Glyph::kOrbit, false);
    case kOrbitActiveUp:
      return Button(kButtonSize, Glyph::kOrbit, false, true);
    case kOrbitDown:
      return Button(kButtonSize, Glyph::kOrbit, true, true);
    case kZoomUp:
      return Button(kButtonSize, Glyph::kZoom, false);
    case kZoomActiveUp:
      return Button(kButtonSize, Glyph::kZoom, false, true);
    case kZoomDown:
      return Button(kButtonSize, Glyph::kZoom, true, true);
    case kBackUp:
      return Button(kArrowSize, Glyph::kBack, false);
    case kBackDown:
      return Button(kArrowSize, Glyph::kBack, true);
    case kForwardUp:
      return Button(kArrowSize, Glyph::kForward, false);
    case kForwardDown:
      return Button(kArrowSize, Glyph::kForward, true);
    case kLogoPicture:
      return Logo();
    default:
      return {};
  }
}

}  // namespace kvv
