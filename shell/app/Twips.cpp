/*
 * Converts between twips and pixels at the logical resolution of a screen.
 */
#include "shell/app/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

constexpr double kDefaultDpi = 96.0;

}  // namespace

double ScreenDpi(const QWidget* widget) {
  const QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInch() : kDefaultDpi;
}

// Rounds to the nearest pixel, so the way back can differ: 375 twips at 120 dpi are 31.25, thus 31
// pixels, which PixelsToTwips turns into 372.
int TwipsToPixels(double twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch)); }

double PixelsToTwips(int pixels, double dpi) { return pixels * kTwipsPerInch / dpi; }
