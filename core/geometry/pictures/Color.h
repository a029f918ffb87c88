#pragma once

#include <cstddef>

#include "platform/drawing/Gdi.h"

// The colour value of the system: four floats red, green, blue, alpha, each
// nominally 0..1, laid out as GL reads them through a float pointer.
class CColor {
 public:
  constexpr CColor() = default;
  constexpr CColor(float red, float green, float blue) : r(red), g(green), b(blue) {}

  // The components as GL takes them (glColor4fv, glMaterialfv, glClearColor).
  operator const float*() const { return &r; }
  operator float*() { return &r; }

  // Each byte is its component times 255, truncated toward zero, modulo 256.
  COLORREF GetRGB() const;
  // Takes red, green and blue from the bytes; alpha stays.
  void SetRGB(COLORREF color);

  // Alpha is not compared.
  bool operator==(const CColor& c) const { return r == c.r && g == c.g && b == c.b; }
  bool operator!=(const CColor& c) const { return !(*this == c); }

  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  static const CColor Black;
  static const CColor Red;
  static const CColor Green;
  static const CColor Blue;
  static const CColor Yellow;
  static const CColor Magenta;
  static const CColor Cyan;
  static const CColor White;
  static const CColor Gray10;
  static const CColor Gray20;
  static const CColor Gray30;
  static const CColor Gray40;
  static const CColor Gray50;
  static const CColor Gray60;
  static const CColor Gray70;
  static const CColor Gray80;
  static const CColor Gray90;
  static const CColor Orange;
  static const CColor LightRed;
  static const CColor LightGreen;
  static const CColor LightBlue;
  static const CColor LightYellow;
  static const CColor DarkRed;
  static const CColor DarkGreen;
  static const CColor DarkBlue;
  static const CColor Olive;
};

static_assert(sizeof(CColor) == 4 * sizeof(float));
static_assert(offsetof(CColor, r) == 0 && offsetof(CColor, a) == 3 * sizeof(float));
