#include "platform/dialogs/testing/Screenshot.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace orv {
namespace {

constexpr int kExposeTimeoutMs = 5000;
constexpr int kPollMs = 10;
constexpr int kPaintRounds = 10;

}  // namespace

bool SaveScreenshot(QWidget& window, const std::filesystem::path& file) {
  window.show();
  window.raise();
  QElapsedTimer waited;
  waited.start();
  const QWindow* shown = window.window()->windowHandle();
  while (!(shown && shown->isExposed()) && waited.elapsed() < kExposeTimeoutMs) {
    shown = window.window()->windowHandle();
    QGuiApplication::processEvents();
    QThread::msleep(kPollMs);
  }
  // Let the first paint reach the screen.
  for (int i = 0; i < kPaintRounds; ++i) {
    QGuiApplication::processEvents();
    QThread::msleep(kPollMs);
  }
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
