/*
 * Checks the tables that turn an attribute's levels into mesh and luminance factors, and that
 * setting the sun flag leaves the other flags alone.
 */
#include "light/mesh/PgnAttrFactors.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/scene/mesh/PgnAttr.h"

namespace {

CPgnAttr Attr(uint8_t flags, int8_t lumLevel, int8_t meshLevel) {
  CPgnAttr attr;
  attr.flags = flags;
  // The signed level is kept in an unsigned byte, so -5 is stored as 251 and must be read back as
  // signed.
  attr.second = static_cast<uint8_t>(lumLevel);
  attr.level = meshLevel;
  return attr;
}

}  // namespace

TEST(PgnAttrFactorsTest, MeshAndLuminanceFactorsFollowTheirLevelsOnlyWhenSwitchedOn) {
  struct Case {
    int8_t level;
    float mesh, lum;
  };
  // Levels run from -5 to 5. The 9 lies outside and gets the factors of level 0.
  const Case cases[] = {{-5, 1000.0f, 0.0003f}, {-4, 10.0f, 0.001f}, {-3, 7.5f, 0.0031f}, {-2, 5.0f, 0.01f},
                        {-1, 2.5f, 0.0316f},    {0, 1.0f, 0.1f},     {1, 0.8f, 0.316f},   {2, 0.6f, 1.0f},
                        {3, 0.4f, 3.16f},       {4, 0.2f, 10.0f},    {5, 0.1f, 31.6f},    {9, 1.0f, 0.1f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(lgt::GetMeshFactor(Attr(CPgnAttr::kMeshDivision, 0, c.level)), c.mesh) << int{c.level};
    EXPECT_FLOAT_EQ(lgt::GetLumFactor(Attr(lgt::kSelfLuminous, c.level, 0)), c.lum) << int{c.level};
    EXPECT_FLOAT_EQ(lgt::GetMeshFactor(Attr(lgt::kSelfLuminous, c.level, c.level)), 1.0f) << "switched off";
    EXPECT_FLOAT_EQ(lgt::GetLumFactor(Attr(CPgnAttr::kMeshDivision, c.level, c.level)), 0.0f) << "switched off";
  }

  CPgnAttr attr = Attr(CPgnAttr::kTwoSided, 0, 0);
  // The two-sided bit must survive both setting and clearing.
  lgt::SetSunFlag(attr, 1);
  EXPECT_EQ(attr.flags, CPgnAttr::kTwoSided | lgt::kSunOpening);
  lgt::SetSunFlag(attr, 0);
  EXPECT_EQ(attr.flags, CPgnAttr::kTwoSided);
}
