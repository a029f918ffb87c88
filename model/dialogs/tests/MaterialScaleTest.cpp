/*
 * Checks the two ten-step scales of the material sliders, which round differently.
 */
#include "model/dialogs/sliders/MaterialScale.h"

#include <gtest/gtest.h>

#include <limits>

namespace mdl {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(MaterialScaleTest, MaterialPercentAndEmission) {
  struct Case {
    double value;
    int pos;
  };
  // Percent rounds to the nearest step with halves going up, so 25 gives 3 and 24.9 gives 2. NaN
  // lands on 0.
  for (const Case& c : {Case{20, 2}, Case{25, 3}, Case{24.9, 2}, Case{100, 10}, Case{0, 0}, Case{1e30, 10},
                        Case{-50, 0}, Case{kNaN, 0}}) {
    EXPECT_EQ(kPercentScale.ToPos(c.value), c.pos) << c.value;
  }
  // The emission is cut down instead: 99 stays at 9 and 5 at 0.
  for (const Case& c : {Case{500, 10}, Case{99, 9}, Case{100, 10}, Case{5, 0}}) {
    EXPECT_EQ(kEmissionScale.ToPos(c.value), c.pos) << c.value;
  }
  EXPECT_FLOAT_EQ(static_cast<float>(kPercentScale.ToValue(2)), 20.0f);
}

}  // namespace
}  // namespace mdl
