/*
 * Carries a material's values between CMaterial and the numbers that are edited. Four factors
 * become percentages on the way in and factors again on the way out, while color and emission pass
 * unscaled. ApplyTemplate changes only these fields, so a material gets a template's values once
 * ToAppearance or ToMaterial is called.
 */
#include "model/dialogs/material/MaterialFields.h"

#include <cstddef>
#include <cstdint>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "model/dialogs/material/MaterialTemplates.h"

namespace mdl {
namespace {

constexpr float kPercentToFactor = 0.01f;
constexpr float kFactorToPercent = 100.0f;

}  // namespace

void MaterialFields::FromMaterial(const CMaterial& material) {
  name = material.GetName();
  // Negative template numbers are folded into one value, so -5 and -1 both come out as -1.
  templateIndex = material.m_template < 0 ? -1 : material.m_template;
  reflectanceOn = material.m_reflectanceOn;
  glossOn = material.m_glossOn;
  highlightOn = material.m_highlightOn;
  transparencyOn = material.m_transparencyOn;
  emissionOn = material.m_emissionOn;
  color = material.m_color;
  // A stored 0.25 is held here as 25, and ToAppearance brings it back as 25 * 0.01 = 0.25.
  reflectance = material.m_reflectance * kFactorToPercent;
  gloss = material.m_gloss * kFactorToPercent;
  highlight = material.m_highlight * kFactorToPercent;
  transparency = material.m_transparency * kFactorToPercent;
  emission = material.m_emission;
}

// The name and the template number are left alone, so a material can take the look by itself;
// ToMaterial adds those two.
void MaterialFields::ToAppearance(CMaterial& material) const {
  material.m_reflectanceOn = static_cast<uint8_t>(reflectanceOn);
  material.m_glossOn = static_cast<uint8_t>(glossOn);
  material.m_highlightOn = static_cast<uint8_t>(highlightOn);
  material.m_transparencyOn = static_cast<uint8_t>(transparencyOn);
  material.m_emissionOn = static_cast<uint8_t>(emissionOn);
  material.m_color = color;
  material.m_reflectance = reflectance * kPercentToFactor;
  material.m_gloss = gloss * kPercentToFactor;
  material.m_highlight = highlight * kPercentToFactor;
  material.m_transparency = transparency * kPercentToFactor;
  material.m_emission = emission;
}

void MaterialFields::ToMaterial(CMaterial& material) const {
  material.SetName(name);
  material.m_template = templateIndex;
  ToAppearance(material);
}

void MaterialFields::ApplyTemplate(int index) {
  // at() throws for an index outside the table, and -1 cast to size_t lies far beyond its end. The
  // lookup comes before the first assignment, so a refused index leaves the fields as they were.
  const MaterialTemplate& entry = kMaterialTemplates.at(static_cast<size_t>(index));
  templateIndex = index;
  reflectanceOn = entry.reflectanceOn;
  // The table's figures are taken over without a factor, so they have to be percentages like the
  // fields.
  reflectance = entry.reflectance;
  highlightOn = entry.highlightOn;
  highlight = entry.highlight;
  gloss = entry.highlight;
  transparencyOn = entry.transparencyOn;
  transparency = entry.transparency;
  emissionOn = entry.emissionOn;
  emission = entry.emission;
}

}  // namespace mdl
