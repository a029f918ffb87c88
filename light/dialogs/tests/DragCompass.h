#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace drag_compass {

// Presses the left button on the compass at `from`, moves to `to` and lets go.
inline void DragCompass(QWidget& compass, const QPoint& from, const QPoint& to) {
  const auto send = [&compass](QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), compass.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&compass, &event);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Points straight up, right, down and left of the compass's centre.
inline QPoint Above(const QWidget& w) { return {w.width() / 2, 1}; }
inline QPoint RightOf(const QWidget& w) { return {w.width() - 2, w.height() / 2}; }
inline QPoint Below(const QWidget& w) { return {w.width() / 2, w.height() - 2}; }
inline QPoint LeftOf(const QWidget& w) { return {1, w.height() / 2}; }
inline QPoint Centre(const QWidget& w) { return {w.width() / 2, w.height() / 2}; }

}  // namespace drag_compass
