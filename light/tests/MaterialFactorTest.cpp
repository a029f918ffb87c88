/*
 * Checks that a material's factor scales colours and light only while m_factorOn is set, and that
 * a copy keeps the factor while CMaterial::Write leaves it out.
 */
#include "light/scene/MaterialFactor.h"

#include <gtest/gtest.h>

#include "core/scene/surface/Material.h"
#include "testing/ArchiveBytes.h"

namespace material_factor_test {

TEST(MaterialFactorTest, TheFactorScalesColourAndLightOnlyWhileSwitchedOnAndStaysOutOfTheRecord) {
  CMaterial material;
  material.m_factor = 0.5f;
  const CColor grey(0.8f, 0.6f, 0.4f);
  EXPECT_EQ(GetFactorColor(material, grey).r, 0.8f) << "switched off";
  material.m_factorOn = 1;
  // With 0.5, red 0.8 becomes 0.4 and blue 0.4 becomes 0.2; alpha is not scaled.
  const CColor dimmed = GetFactorColor(material, grey);
  EXPECT_FLOAT_EQ(dimmed.r, 0.4f);
  EXPECT_FLOAT_EQ(dimmed.b, 0.2f);
  EXPECT_FLOAT_EQ(dimmed.a, grey.a);
  CVector3F light(2.0f, 4.0f, 6.0f);
  ApplyFactor(material, light);
  EXPECT_EQ(light, CVector3F(1.0f, 2.0f, 3.0f));
  const CMaterial copy(material);
  EXPECT_EQ(copy.m_factor, 0.5f);

  // The record is the same bytes with or without a factor.
  CMaterial plain;
  const auto withFactor = StoreBytes([&](CArchive& ar) { CMaterial::Write(ar, material); });
  // The switch must stay out of the bytes too, so both fields change before the second write.
  material.m_factorOn = 0;
  material.m_factor = 1.0f;
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { CMaterial::Write(ar, material); }), withFactor);
}

}  // namespace material_factor_test
