#include "platform/dialogs/testing/Screenshot.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/dialogs/testing/SettleEvents.h"

namespace orv {
namespace {

constexpr int kExposeTimeoutMs = 5000;

// Whether the window system shows the widget's window.
bool Exposed(const QWidget& widget) {
  const QWindow* shown = widget.window()->windowHandle();
  return shown != nullptr && shown->isExposed();
}

}  // namespace

bool SaveScreenshot(QWidget& window, const std::filesystem::path& file) {
  window.show();
  window.raise();
  // The window system's answer to the show: each event that arrives wakes
  // the wait, and the deadline's own wakes it at the end.
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.start(kExposeTimeoutMs);
  while (!Exposed(window) && deadline.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // The paints the show and the changes before it asked for reach the screen.
  SettleEvents();
  // A window raised over another repaints the part it uncovers only when the
  // window system's update timer fires, which settling does not wait for:
  // painting it now, and a round trip after, puts all of it on the screen.
  window.window()->repaint();
  SettleEvents();
  QPixmap shot;
  QScreen* screen = window.screen();
  // Only a window is grabbed from the screen: asking a child widget for its
  // window id would make it a native window of its own, which a window
  // composed by GL can no longer draw.
  if (window.isWindow() && QGuiApplication::platformName() != QStringLiteral("offscreen") && screen) {
    shot = screen->grabWindow(window.winId());
  }
  if (shot.isNull()) {
    shot = window.grab();
  }
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  return !shot.isNull() && shot.save(QString::fromStdString(file.string()), "PNG");
}

}  // namespace orv
