#pragma once

#include <QCursor>
#include <QPoint>

#include "platform/gl/GlWindow.h"

class QMouseEvent;
class QWidget;

namespace orv {

// The buttons and keys of a Qt mouse event as the system's MK_ flags.
unsigned MouseFlags(const QMouseEvent& event);
// The event's position in pixels of the widget's GL surface.
QPoint SurfacePoint(const QWidget& widget, const QMouseEvent& event);
// The surface size of a widget in pixels, its device pixel ratio applied.
QSize SurfaceSize(const QWidget& widget);
// Hands a Qt mouse event to the handler as the window message it stands for:
// moves, presses and releases of the left and right buttons, and the left
// button's double click.
void DeliverMouseEvent(GlWindowHandler& handler, const QWidget& widget, const QMouseEvent& event);

// The cursor that shows a shape.
QCursor CursorFor(CursorShape shape);

}  // namespace orv
