/*
 * Translates between Qt and the window handler's terms: mouse events become button and move calls
 * with MK_ flags, and cursor shapes become Qt cursors. DeliverMouseEvent is the way in for mouse
 * events; it scales the position to device pixels, the same unit SurfaceSize reports, so points
 * and sizes can be compared. Shapes without a stock Qt cursor are drawn into a small pixmap with
 * an outline.
 */
#include "platform/dialogs/glwindow/GlWindowEvents.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>
#include <cmath>

namespace orv {
namespace {

constexpr int kCursorSize = 32;
constexpr int kCursorCentre = kCursorSize / 2;
constexpr qreal kOutlineWidth = 4.0;
constexpr qreal kStrokeWidth = 2.0;

// Draws a figure twice, wide in white and narrow in black, so the cursor
// shows on dark and light pictures alike.
template <typename Draw>
QCursor DrawnCursor(Draw draw, int hotX, int hotY) {
  QPixmap pixmap(kCursorSize, kCursorSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  // The wide pass must come first: the black stroke then covers its middle and leaves (4 - 2) / 2
  // = 1 pixel of white on each side.
  painter.setPen(QPen(Qt::white, kOutlineWidth, Qt::SolidLine, Qt::RoundCap));
  draw(painter);
  painter.setPen(QPen(Qt::black, kStrokeWidth, Qt::SolidLine, Qt::RoundCap));
  draw(painter);
  // The painter has to let go of the pixmap before the cursor is made from it.
  painter.end();
  return QCursor(pixmap, hotX, hotY);
}

// A magnifying glass.
QCursor ZoomCursor() {
  constexpr int kLens = 9;
  return DrawnCursor(
      [](QPainter& p) {
        p.drawEllipse(QPoint(12, 12), kLens, kLens);
        // The handle starts just outside the rim: (19, 19) lies about 9.9 from the centre (12,
        // 12), against a radius of 9.
        p.drawLine(QPoint(19, 19), QPoint(28, 28));
        p.drawLine(QPoint(12, 8), QPoint(12, 16));
        p.drawLine(QPoint(8, 12), QPoint(16, 12));
      },
      12, 12);
}

// A circular arrow around the hot spot.
QCursor TurnCursor() {
  constexpr int kRadius = 10;
  return DrawnCursor(
      [](QPainter& p) {
        const QRect ring(kCursorCentre - kRadius, kCursorCentre - kRadius, 2 * kRadius, 2 * kRadius);
        constexpr int kSixteenthsPerDegree = 16;
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
        // runs from 30 to 330 degrees and leaves a gap of 60 on the right.
        p.drawArc(ring, 30 * kSixteenthsPerDegree, 300 * kSixteenthsPerDegree);
        // The arrowhead sits where the arc starts, at 30 degrees: about (24.7, 11). The sine is
        // subtracted because y grows downwards.
        const QPointF tip(kCursorCentre + kRadius * std::cos(M_PI / 6), kCursorCentre - kRadius * std::sin(M_PI / 6));
        p.drawLine(tip, tip + QPointF(-6, -2));
        p.drawLine(tip, tip + QPointF(1, -6));
      },
      kCursorCentre, kCursorCentre);
}

}  // namespace

unsigned MouseFlags(const QMouseEvent& event) {
  unsigned flags = 0;
  // The buttons held after the event: a press includes its own button, a release no longer does.
  const Qt::MouseButtons buttons = event.buttons();
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  const Qt::KeyboardModifiers keys = event.modifiers();
  if (keys & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (keys & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

QPoint SurfacePoint(const QWidget& widget, const QMouseEvent& event) {
  const qreal ratio = widget.devicePixelRatioF();
  const QPointF position = event.position();
  // Qt positions are in logical pixels. At a ratio of 1.25, x = 10 gives 12.5 and rounds to 13.
  return {qRound(position.x() * ratio), qRound(position.y() * ratio)};
}

QSize SurfaceSize(const QWidget& widget) {
  const qreal ratio = widget.devicePixelRatioF();
  return {qRound(widget.width() * ratio), qRound(widget.height() * ratio)};
}

void DeliverMouseEvent(GlWindowHandler& handler, const QWidget& widget, const QMouseEvent& event) {
  const QPoint point = SurfacePoint(widget, event);
  const unsigned flags = MouseFlags(event);
  switch (event.type()) {
    case QEvent::MouseButtonPress:
      // button() is the one that caused the event. The middle button has no call of its own and
      // shows up just as a flag in the others.
      if (event.button() == Qt::LeftButton) handler.OnLButtonDown(flags, point.x(), point.y());
      if (event.button() == Qt::RightButton) handler.OnRButtonDown(flags, point.x(), point.y());
      break;
    case QEvent::MouseButtonRelease:
      if (event.button() == Qt::LeftButton) handler.OnLButtonUp(flags, point.x(), point.y());
      if (event.button() == Qt::RightButton) handler.OnRButtonUp(flags, point.x(), point.y());
      break;
    case QEvent::MouseButtonDblClick:
      // Qt sends this in place of the second press, so a double click gives down, up, double
      // click, up.
      if (event.button() == Qt::LeftButton) handler.OnLButtonDblClk(flags, point.x(), point.y());
      break;
    case QEvent::MouseMove:
      handler.OnMouseMove(flags, point.x(), point.y());
      break;
    default:
      break;
  }
}

QCursor CursorFor(CursorShape shape) {
  switch (shape) {
    case CursorShape::zoom: {
      // Made on first use and then kept, because a QPixmap needs the running application object
      // and cannot be built during static initialisation.
      static const QCursor zoom = ZoomCursor();
      return zoom;
    }
    case CursorShape::turn: {
      static const QCursor turn = TurnCursor();
      return turn;
    }
    case CursorShape::pan:
      return Qt::SizeAllCursor;
    case CursorShape::grab:
      return Qt::OpenHandCursor;
    case CursorShape::sizeLeftRight:
      return Qt::SizeHorCursor;
    case CursorShape::sizeUpDown:
      return Qt::SizeVerCursor;
    case CursorShape::drawArea:
    case CursorShape::drawLine:
      return Qt::CrossCursor;
    case CursorShape::arrow:
      break;
  }
  // Reached by the arrow and by any value without a case above.
  return Qt::ArrowCursor;
}

}  // namespace orv
