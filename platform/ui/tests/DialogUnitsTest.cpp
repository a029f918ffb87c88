/*
 * Checks the way from a font's measures to the base units, and from dialog units to pixels.
 */
#include "platform/ui/DialogUnits.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(DialogUnitsTest, BaseUnitsRoundTheAverageLetterWidth) {
  // 52 letters 312 pixels wide: 6 per letter; 325 wide: 6.25, rounded to 6; 338: 6.5, to 7.
  EXPECT_EQ(BaseUnitsFromFont(312, 12).x, 6);
  EXPECT_EQ(BaseUnitsFromFont(325, 12).x, 6);
  EXPECT_EQ(BaseUnitsFromFont(338, 12).x, 7);
  EXPECT_EQ(BaseUnitsFromFont(312, 13).y, 13);
}

TEST(DialogUnitsTest, UnitsScaleByAQuarterAndAnEighthOfTheBase) {
  // With this base both axes give 1.5 pixels a unit, and halves round away from zero: 115 gives
  // 172.5, so 173, and -5 gives -7.5, so -8.
  const DialogBaseUnits base{6, 12};
  const struct {
    int units;
    int x;
    int y;
  } cases[] = {{0, 0, 0}, {4, 6, 6}, {115, 173, 173}, {61, 92, 92}, {1, 2, 2}, {-5, -8, -8}};
  for (const auto& c : cases) {
    EXPECT_EQ(DialogUnitsToPixelsX(c.units, base), c.x) << c.units;
    EXPECT_EQ(DialogUnitsToPixelsY(c.units, base), c.y) << c.units;
  }
}

}  // namespace
}  // namespace orv
