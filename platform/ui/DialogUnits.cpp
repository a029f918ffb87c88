/*
 * Converts dialog units to pixels with integer arithmetic, from base units measured on a font.
 */
#include "platform/ui/DialogUnits.h"

#include <cstdlib>

namespace orv {
namespace {

constexpr int kLettersHalf = 26;
constexpr int kUnitsPerBaseX = 4;
constexpr int kUnitsPerBaseY = 8;

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
  // Widened before multiplying, so that the product cannot overflow an int.
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogBaseUnits BaseUnitsFromFont(int widthOf52Letters, int lineHeight) {
  // Halves the doubled average to round it up: a width of 338 gives 13, then 14 / 2 = 7.
  return {(widthOf52Letters / kLettersHalf + 1) / 2, lineHeight};
}

int DialogUnitsToPixelsX(int units, DialogBaseUnits base) { return MulDiv(units, base.x, kUnitsPerBaseX); }

int DialogUnitsToPixelsY(int units, DialogBaseUnits base) { return MulDiv(units, base.y, kUnitsPerBaseY); }

}  // namespace orv
