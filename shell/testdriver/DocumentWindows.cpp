/*
 * Looks up views and viewer controls by object name among a frame's descendants: "ModelView" with
 * 2 finds "ModelView2".
 */
#include "shell/testdriver/DocumentWindows.h"

#include <QString>
#include <QWidget>

QWidget* FrameView(const QWidget& frame, const char* prefix, int view) {
  return frame.findChild<QWidget*>(QString("%1%2").arg(prefix).arg(view));
}

QObject* ViewerControl(const QWidget& frame) { return frame.findChild<QObject*>(kViewerControl); }
