/*
 * Checks the values behind the material dialog without opening it. FromMaterial loads a material
 * into the fields, turning fractions into percent, ApplyTemplate overwrites them with a preset,
 * and ToMaterial writes them back as fractions. The emission is the exception and passes through
 * unscaled in both directions.
 */
#include "model/dialogs/material/MaterialFields.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "model/dialogs/material/MaterialTemplates.h"

namespace mdl {
namespace {

// Every template: its name and the switches and values it sets, written out.
TEST(MaterialFieldsTest, EachTemplateSetsItsSwitchesAndValues) {
  const MaterialTemplate cases[] = {
      {"内壁", 1, 50, 0, 0, 0, 0, 0, 0},  {"床", 1, 30, 1, 25, 0, 0, 0, 0},    {"天井", 1, 75, 0, 0, 0, 0, 0, 0},
      {"外壁", 1, 50, 0, 0, 0, 0, 0, 0},  {"ｶﾞﾗｽ", 0, 0, 1, 100, 1, 50, 0, 0}, {"ﾌﾟﾗｽﾁｯｸ", 0, 0, 1, 75, 0, 0, 0, 0},
      {"金属", 0, 0, 1, 100, 0, 0, 0, 0}, {"紙", 1, 80, 0, 0, 0, 0, 0, 0},     {"発光体", 0, 0, 0, 0, 0, 0, 1, 100},
  };
  // This has to stop the test on a mismatch, since the loop indexes both tables with the same
  // number.
  ASSERT_EQ(std::size(cases), kMaterialTemplates.size());
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const MaterialTemplate& c = cases[i];
    EXPECT_EQ(std::string(kMaterialTemplates[static_cast<size_t>(i)].name), c.name);
    MaterialFields fields;
    // The fields start with values that differ from the templates, so a value that ApplyTemplate
    // fails to write shows up. The first template, for example, must bring the gloss from 5 and
    // the emission from 7 down to 0.
    fields.glossOn = 1;
    fields.gloss = 5.0f;
    fields.emission = 7.0f;
    fields.ApplyTemplate(i);
    EXPECT_EQ(fields.templateIndex, i) << c.name;
    EXPECT_EQ(fields.reflectanceOn, c.reflectanceOn) << c.name;
    EXPECT_EQ(fields.reflectance, c.reflectance) << c.name;
    EXPECT_EQ(fields.highlightOn, c.highlightOn) << c.name;
    EXPECT_EQ(fields.highlight, c.highlight) << c.name;
    EXPECT_EQ(fields.gloss, c.highlight) << c.name << ": the gloss takes the highlight value";
    EXPECT_EQ(fields.glossOn, 1) << c.name << ": the gloss switch stays";
    EXPECT_EQ(fields.transparencyOn, c.transparencyOn) << c.name;
    EXPECT_EQ(fields.transparency, c.transparency) << c.name;
    EXPECT_EQ(fields.emissionOn, c.emissionOn) << c.name;
    EXPECT_EQ(fields.emission, c.emission) << c.name;
  }
}

TEST(MaterialFieldsTest, FieldsGoBackIntoAMaterialInPercentAndLeaveTheRestAlone) {
  CMaterial material;
  material.SetName("壁1");
  material.m_template = 3;
  material.m_highlightOn = 1;
  material.m_highlight = 0.25f;
  material.m_emission = 40.0f;
  material.m_color = CColor(0.2f, 0.4f, 0.6f);
  material.m_reflectionOn = 1;
  material.m_reflection = 0.4f;
  MaterialFields fields;
  fields.FromMaterial(material);
  EXPECT_EQ(fields.name, "壁1");
  EXPECT_EQ(fields.templateIndex, 3);
  EXPECT_FLOAT_EQ(fields.highlight, 25.0f);
  EXPECT_EQ(fields.emission, 40.0f);

  fields.name = "床2";
  fields.transparencyOn = 1;
  fields.transparency = 50.0f;
  // The target is a fresh material with a reflection of 0.7, while the source has 0.4 and its
  // switch on. If ToMaterial copied the reflection as well, both checks on it below would fail.
  CMaterial out;
  out.m_reflection = 0.7f;
  fields.ToMaterial(out);
  EXPECT_EQ(out.GetName(), "床2");
  EXPECT_EQ(out.m_template, 3);
  EXPECT_EQ(out.m_highlightOn, 1);
  EXPECT_FLOAT_EQ(out.m_highlight, 0.25f);
  EXPECT_EQ(out.m_transparencyOn, 1);
  // 50 percent comes back as 0.5, whereas the emission of 40 stays 40.
  EXPECT_FLOAT_EQ(out.m_transparency, 0.5f);
  EXPECT_EQ(out.m_emission, 40.0f);
  EXPECT_EQ(out.m_color, material.m_color);
  EXPECT_EQ(out.m_reflectionOn, 0) << "the reflection is not a field";
  EXPECT_EQ(out.m_reflection, 0.7f);

  // A damaged template number reads as user-defined.
  material.m_template = -7;
  // The fields still hold template 3 from the first load, so the -1 below must come from this call
  // and not from a starting value.
  fields.FromMaterial(material);
  EXPECT_EQ(fields.templateIndex, -1);
}

}  // namespace
}  // namespace mdl
