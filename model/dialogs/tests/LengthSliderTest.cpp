#include "model/dialogs/sliders/LengthSlider.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace mdl {
namespace {

struct Scale {
  const char* name;
  double (*toValue)(int);
  int (*toPos)(double);
  int maxPos;
};

const std::vector<Scale> kScales = {
    {"length", SliderPosToValue, ValueToSliderPos, kLengthSliderMax},
    {"column", ColumnPosToValue, ColumnValueToPos, kLengthSliderMax},
    {"offset", OffsetPosToValue, OffsetValueToPos, kOffsetSliderMax},
    {"depth", DepthPosToValue, DepthValueToPos, kDepthSliderMax},
    {"angle grid", AngleGridPosToValue, AngleGridValueToPos, kAngleGridSliderMax},
    {"length grid", LengthGridPosToValue, LengthGridValueToPos, kLengthSliderMax},
    {"handle", HandlePosToValue, HandleValueToPos, kHandleSliderMax},
};

// Every step of every scale maps back to its own position, and the steps rise.
TEST(LengthSliderTest, EveryStepMapsBackToItsPosition) {
  for (const Scale& scale : kScales) {
    for (int pos = 0; pos <= scale.maxPos; ++pos) {
      EXPECT_EQ(scale.toPos(scale.toValue(pos)), pos) << scale.name << " position " << pos;
      if (pos > 0) {
        EXPECT_GT(scale.toValue(pos), scale.toValue(pos - 1)) << scale.name << " position " << pos;
      }
    }
  }
}

struct ValueCase {
  int (*toPos)(double);
  double value;
  int pos;
};

TEST(LengthSliderTest, ValuesGoToTheirStep) {
  const ValueCase cases[] = {
      // Length: switch points halfway between steps; negatives at 0.
      {ValueToSliderPos, 12.4, 0},
      {ValueToSliderPos, 12.5, 1},
      {ValueToSliderPos, 124, 18},
      {ValueToSliderPos, 125, 19},
      {ValueToSliderPos, 975, 36},
      {ValueToSliderPos, 300, 22},
      {ValueToSliderPos, 120, 18},
      {ValueToSliderPos, -300, 0},
      {ValueToSliderPos, 1e9, 36},
      // Column distances.
      {ColumnValueToPos, 800, 24},
      {ColumnValueToPos, 1249, 28},
      {ColumnValueToPos, 1250, 29},
      {ColumnValueToPos, 1500, 29},
      {ColumnValueToPos, 4500, 35},
      {ColumnValueToPos, 4750, 36},
      {ColumnValueToPos, 54, 0},
      // Offsets go towards zero.
      {OffsetValueToPos, -49, 10},
      {OffsetValueToPos, -50, 9},
      {OffsetValueToPos, 75, 11},
      {OffsetValueToPos, -75, 9},
      {OffsetValueToPos, 500, 20},
      {OffsetValueToPos, 10000, 20},
      {OffsetValueToPos, -10000, 0},
      // Depth.
      {DepthValueToPos, 100, 2},
      {DepthValueToPos, 1234, 20},
      {DepthValueToPos, -60, 0},
      {DepthValueToPos, 99, 1},
      // Angle grid: unbounded below and above.
      {AngleGridValueToPos, 14, 0},
      {AngleGridValueToPos, 15, 1},
      {AngleGridValueToPos, 90, 16},
      {AngleGridValueToPos, 7, -1},
      {AngleGridValueToPos, 4, -2},
      {AngleGridValueToPos, 95, 17},
      // Length grid.
      {LengthGridValueToPos, 124, 0},
      {LengthGridValueToPos, 125, 1},
      {LengthGridValueToPos, 175, 2},
      {LengthGridValueToPos, 1000, 18},
      {LengthGridValueToPos, 1249, 18},
      {LengthGridValueToPos, 1250, 19},
      {LengthGridValueToPos, 9750, 36},
      // Handle size.
      {HandleValueToPos, 100, 2},
      {HandleValueToPos, 74, 0},
      {HandleValueToPos, 10, -2},
  };
  for (const ValueCase& c : cases) EXPECT_EQ(c.toPos(c.value), c.pos) << "value " << c.value;
}

TEST(LengthSliderTest, PositionsGiveTheirValues) {
  EXPECT_EQ(SliderPosToValue(0), 10);
  EXPECT_EQ(SliderPosToValue(20), 200);
  EXPECT_EQ(SliderPosToValue(10), 60);
  EXPECT_EQ(SliderPosToValue(22), 300);
  EXPECT_EQ(SliderPosToValue(36), 1000);
  EXPECT_EQ(ColumnPosToValue(24), 800);
  EXPECT_EQ(ColumnPosToValue(36), 5000);
  EXPECT_EQ(OffsetPosToValue(0), -500);
  EXPECT_EQ(DepthPosToValue(20), 1000);
  EXPECT_EQ(AngleGridPosToValue(16), 90);
  EXPECT_EQ(LengthGridPosToValue(19), 1500);
  EXPECT_EQ(LengthGridPosToValue(36), 10000);
  EXPECT_EQ(HandlePosToValue(0), 50);
}

// Values no field lets through still give a position, never an overflow.
TEST(LengthSliderTest, ExtremeValuesStayDefined) {
  const double huge = std::numeric_limits<double>::max();
  for (const Scale& scale : kScales) {
    for (double value : {huge, -huge, std::numeric_limits<double>::quiet_NaN()}) scale.toPos(value);
  }
  EXPECT_EQ(OffsetValueToPos(-huge), 0);
  EXPECT_LT(AngleGridValueToPos(-huge), 0);
  EXPECT_GT(AngleGridValueToPos(huge), 16);
}

}  // namespace
}  // namespace mdl
