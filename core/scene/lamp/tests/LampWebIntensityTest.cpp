#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "core/scene/lamp/LampWeb.h"

namespace {

constexpr float kPiF = std::numbers::pi_v<float>;

// Three rows (azimuth 0, pi, 2 pi) of three samples (polar 0, pi/2, pi).
CLampWeb FullTable() {
  CLampWeb web;
  web.m_kind = 4;
  web.m_azimuthCount = 3;
  web.m_polarCount = 3;
  web.m_azimuthStep = kPiF;
  web.m_polarStep = kPiF / 2;
  web.m_table = {10, 20, 30, 40, 50, 60, 10, 20, 30};
  return web;
}

TEST(LampWebIntensityTest, FullTableByAzimuthFromMinusXAndPolarFromZ) {
  const CLampWeb web = FullTable();
  const struct {
    CVector3F direction;
    float intensity;
  } cases[] = {
      {{0, 0, 1}, 10},   // the axis: azimuth 0, first sample
      {{0, 0, -1}, 30},  // straight down: the last sample of row 0
      {{-1, 0, 0}, 20},  // azimuth 0
      {{1, 0, 0}, 50},   // azimuth pi
      {{0, 1, 0}, 35},   // azimuth pi/2: halfway between rows 0 and 1
      {{0, -1, 0}, 35},  // azimuth 3 pi/2: halfway between rows 1 and 2
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(web.GetIntensity(c.direction), c.intensity, 1e-4)
        << c.direction.x << " " << c.direction.y << " " << c.direction.z;
  }
  const float s = std::sqrt(0.5f);
  EXPECT_NEAR(web.GetIntensity({-s, 0, s}), 15, 1e-4);  // polar pi/4 in row 0
}

TEST(LampWebIntensityTest, SymmetricTableUsesOneRow) {
  CLampWeb web;
  web.m_kind = CLampWeb::kKindSymmetric;
  web.m_azimuthCount = 1;
  web.m_polarCount = 3;
  web.m_polarStep = kPiF / 2;
  web.m_table = {100, 50, 0};
  EXPECT_NEAR(web.GetIntensity({0, 0, 1}), 100, 1e-4);
  EXPECT_NEAR(web.GetIntensity({1, 0, 0}), 50, 1e-4);
  EXPECT_NEAR(web.GetIntensity({0, -1, 0}), 50, 1e-4);
  EXPECT_NEAR(web.GetIntensity({0, 0, -1}), 0, 1e-4);
}

TEST(LampWebIntensityTest, NoTableOrOneThatDoesNotMatchItsCountsGivesZero) {
  EXPECT_EQ(CLampWeb().GetIntensity({0, 0, 1}), 0.0f);
  CLampWeb shortTable = FullTable();
  shortTable.m_table.resize(8);
  EXPECT_EQ(shortTable.GetIntensity({0, 0, -1}), 0.0f);
  CLampWeb noStep = FullTable();
  noStep.m_polarStep = 0;
  EXPECT_EQ(noStep.GetIntensity({0, 0, -1}), 0.0f);
  // Steps too small for the counts: reads stay within the table.
  CLampWeb smallSteps = FullTable();
  smallSteps.m_azimuthStep = 0.01f;
  smallSteps.m_polarStep = 0.01f;
  EXPECT_TRUE(std::isfinite(smallSteps.GetIntensity({0.6f, -0.8f, -0.0f})));
}

}  // namespace
