/*
 * Checks how the slider scales convert between positions and values. ToValue turns a position into
 * a value and ToPos finds the position for a value. One test makes the round trip over each whole
 * scale, two pin chosen pairs in either direction, and the last feeds in numbers far outside the
 * range. The scales differ in step width, in rounding and in whether they stop at their ends.
 */
#include "model/dialogs/sliders/LengthSlider.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace mdl {
namespace {

struct Scale {
  const char* name;
  const orv::SliderScale& scale;
};

const std::vector<Scale> kScales = {
    {"length", kLengthScale}, {"column", kColumnScale},        {"offset", kOffsetScale},
    {"depth", kDepthScale},   {"angle grid", kAngleGridScale}, {"length grid", kLengthGridScale},
    {"handle", kHandleScale},
};

// Every step of every scale maps back to its own position, and the steps rise.
TEST(LengthSliderTest, EveryStepMapsBackToItsPosition) {
  for (const Scale& scale : kScales) {
    // The position equal to steps is a valid one, the last, so the loop includes it.
    for (int pos = 0; pos <= scale.scale.steps; ++pos) {
      EXPECT_EQ(scale.scale.ToPos(scale.scale.ToValue(pos)), pos) << scale.name << " position " << pos;
      if (pos > 0) {
        EXPECT_GT(scale.scale.ToValue(pos), scale.scale.ToValue(pos - 1)) << scale.name << " position " << pos;
      }
    }
  }
}

struct ValueCase {
  const orv::SliderScale& scale;
  double value;
  int pos;
};

TEST(LengthSliderTest, ValuesGoToTheirStep) {
  // On the length scale 10 and 15 are neighbours, so position 1 begins at 12.5. Offsets, 50 apart
  // around position 10, are cut towards zero instead: 75 is 1.5 steps and lands on 11, -75 on 9.
  // Depth and angle grid round down, so a depth of 99 is still 1, and an angle of 7, 0.6 of a step
  // below 10, gives -1.
  const ValueCase cases[] = {
      // Length: switch points halfway between steps; negatives at 0.
      {kLengthScale, 12.4, 0},
      {kLengthScale, 12.5, 1},
      {kLengthScale, 124, 18},
      {kLengthScale, 125, 19},
      {kLengthScale, 975, 36},
      {kLengthScale, 300, 22},
      {kLengthScale, 120, 18},
      {kLengthScale, -300, 0},
      {kLengthScale, 1e9, 36},
      // Column distances.
      {kColumnScale, 800, 24},
      {kColumnScale, 1249, 28},
      {kColumnScale, 1250, 29},
      {kColumnScale, 1500, 29},
      {kColumnScale, 4500, 35},
      {kColumnScale, 4750, 36},
      {kColumnScale, 54, 0},
      // Offsets go towards zero.
      {kOffsetScale, -49, 10},
      {kOffsetScale, -50, 9},
      {kOffsetScale, 75, 11},
      {kOffsetScale, -75, 9},
      {kOffsetScale, 500, 20},
      {kOffsetScale, 10000, 20},
      {kOffsetScale, -10000, 0},
      // Depth.
      {kDepthScale, 100, 2},
      {kDepthScale, 1234, 20},
      {kDepthScale, -60, 0},
      {kDepthScale, 99, 1},
      // Angle grid: unbounded below and above.
      {kAngleGridScale, 14, 0},
      {kAngleGridScale, 15, 1},
      {kAngleGridScale, 90, 16},
      {kAngleGridScale, 7, -1},
      {kAngleGridScale, 4, -2},
      {kAngleGridScale, 95, 17},
      // Length grid.
      {kLengthGridScale, 124, 0},
      {kLengthGridScale, 125, 1},
      {kLengthGridScale, 175, 2},
      {kLengthGridScale, 1000, 18},
      {kLengthGridScale, 1249, 18},
      {kLengthGridScale, 1250, 19},
      {kLengthGridScale, 9750, 36},
      // Handle size.
      {kHandleScale, 100, 2},
      {kHandleScale, 74, 0},
      {kHandleScale, 10, -2},
  };
  for (const ValueCase& c : cases) EXPECT_EQ(c.scale.ToPos(c.value), c.pos) << "value " << c.value;
}

TEST(LengthSliderTest, PositionsGiveTheirValues) {
  // The round trip would also pass on a scale shifted as a whole, so the values themselves are
  // pinned here.
  EXPECT_EQ(kLengthScale.ToValue(0), 10);
  EXPECT_EQ(kLengthScale.ToValue(20), 200);
  EXPECT_EQ(kLengthScale.ToValue(10), 60);
  EXPECT_EQ(kLengthScale.ToValue(22), 300);
  EXPECT_EQ(kLengthScale.ToValue(36), 1000);
  EXPECT_EQ(kColumnScale.ToValue(24), 800);
  EXPECT_EQ(kColumnScale.ToValue(36), 5000);
  EXPECT_EQ(kOffsetScale.ToValue(0), -500);
  EXPECT_EQ(kDepthScale.ToValue(20), 1000);
  EXPECT_EQ(kAngleGridScale.ToValue(16), 90);
  EXPECT_EQ(kLengthGridScale.ToValue(19), 1500);
  EXPECT_EQ(kLengthGridScale.ToValue(36), 10000);
  EXPECT_EQ(kHandleScale.ToValue(0), 50);
}

// Values no field lets through still give a position, never an overflow.
TEST(LengthSliderTest, ExtremeValuesStayDefined) {
  const double huge = std::numeric_limits<double>::max();
  for (const Scale& scale : kScales) {
    // Converting a NaN or a double beyond int's range straight to int is undefined in C++, so
    // ToPos has to deal with them first.
    for (double value : {huge, -huge, std::numeric_limits<double>::quiet_NaN()}) scale.scale.ToPos(value);
  }
  EXPECT_EQ(kOffsetScale.ToPos(-huge), 0);
  // The angle grid has no end stops, so just the side is checked; 16 is the position of 90.
  EXPECT_LT(kAngleGridScale.ToPos(-huge), 0);
  EXPECT_GT(kAngleGridScale.ToPos(huge), 16);
}

}  // namespace
}  // namespace mdl
