#pragma once

class QWidget;

// Positions and sizes of the program's windows are in twips: 1440 to the inch
// at the screen's resolution.
inline constexpr double kTwipsPerInch = 1440.0;

// The logical dots per inch of the screen that shows the widget (the primary
// screen for none, 96 without one).
double ScreenDpi(const QWidget* widget = nullptr);

int TwipsToPixels(double twips, double dpi);
double PixelsToTwips(int pixels, double dpi);
