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
  while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < kExposeTimeoutMs) {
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
  if (QGuiApplication::platformName() != QStringLiteral("offscreen") && screen) {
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
