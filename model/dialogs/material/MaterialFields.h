#pragma once

#include <string>

#include "core/geometry/pictures/Color.h"

class CMaterial;

namespace mdl {

// The fields of the material dialogs: name, template, colour and five
// optical properties with their switches, in percent (the emission in
// lm/m²) as the fields show them. Both dialogs exchange them with a
// material and apply templates through these members.
struct MaterialFields {
  // Loads the fields from a material.
  void FromMaterial(const CMaterial& material);
  // Writes the switches, values and colour: what the preview shows.
  void ToAppearance(CMaterial& material) const;
  // Writes the name, the template and the appearance; everything else of
  // the material stays.
  void ToMaterial(CMaterial& material) const;
  // Takes the values of template `index` of kMaterialTemplates; the
  // highlight value goes to the gloss value too, the gloss switch stays.
  void ApplyTemplate(int index);

  std::string name;
  CColor color = CColor::White;
  int templateIndex = -1;  // -1: "ﾕｰｻﾞｰ定義"
  int reflectanceOn = 0;
  int glossOn = 0;
  int highlightOn = 0;
  int transparencyOn = 0;
  int emissionOn = 0;
  float reflectance = 0.0f;
  float gloss = 0.0f;
  float highlight = 0.0f;
  float transparency = 0.0f;
  float emission = 0.0f;
};

}  // namespace mdl
