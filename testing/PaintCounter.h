#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

// Counts the paint events that reach a widget while it lives: a call that
// must draw before it returns shows a count above zero without the event
// loop having run.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};
