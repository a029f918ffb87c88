#pragma once

#include <array>

#include "model/dialogs/material/MaterialFields.h"
#include "model/dialogs/sliders/MaterialScale.h"
#include "platform/dialogs/SliderRows.h"

namespace mdl {

inline constexpr float kMaxMaterialPercent = 100.0f;

// The five property rows of a material dialog, in the order of the dialog:
// each value's switch, slider and field, by the identifiers that both
// dialogs give them. Only the emission's largest value differs.
template <class Dialog>
std::array<orv::SliderRow<MaterialFields>, 5> MaterialPropertyRows(float maxEmission) {
  using D = Dialog;
  using F = MaterialFields;
  constexpr float kMax = kMaxMaterialPercent;
  return {{
      {D::kReflectanceSlider, &kPercentScale, &F::reflectance, 0, D::kReflectance, 0, kMax, &F::reflectanceOn,
       D::kReflectanceOn},
      {D::kHighlightSlider, &kPercentScale, &F::highlight, 0, D::kHighlight, 0, kMax, &F::highlightOn, D::kHighlightOn},
      {D::kGlossSlider, &kPercentScale, &F::gloss, 0, D::kGloss, 0, kMax, &F::glossOn, D::kGlossOn},
      {D::kTransparencySlider, &kPercentScale, &F::transparency, 0, D::kTransparency, 0, kMax, &F::transparencyOn,
       D::kTransparencyOn},
      {D::kEmissionSlider, &kEmissionScale, &F::emission, 0, D::kEmission, 0, maxEmission, &F::emissionOn,
       D::kEmissionOn},
  }};
}

}  // namespace mdl
