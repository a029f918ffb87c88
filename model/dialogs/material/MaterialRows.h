#pragma once

#include <array>
#include <span>

#include "model/dialogs/material/MaterialFields.h"
#include "model/dialogs/sliders/MaterialScale.h"
#include "platform/dialogs/SliderRows.h"

namespace mdl {

inline constexpr float kMaxMaterialPercent = 100.0f;

// The five property rows of a material dialog, in the order of the dialog:
// each value's switch, slider and field, by the identifiers that both
// dialogs give them, named as their labels name them. Only the emission's
// largest value differs.
template <class Dialog>
std::array<orv::SliderRow<MaterialFields>, 5> MaterialPropertyRows(float maxEmission) {
  using D = Dialog;
  using F = MaterialFields;
  constexpr float kMax = kMaxMaterialPercent;
  constexpr int kNone = orv::kNoField;
  return {{
      {D::kReflectanceSlider, &kPercentScale, &F::reflectance, 0, D::kReflectance, 0, kMax, &F::reflectanceOn,
       D::kReflectanceOn, kNone, kNone, "反射率"},
      {D::kHighlightSlider, &kPercentScale, &F::highlight, 0, D::kHighlight, 0, kMax, &F::highlightOn, D::kHighlightOn,
       kNone, kNone, "ﾊｲﾗｲﾄ"},
      {D::kGlossSlider, &kPercentScale, &F::gloss, 0, D::kGloss, 0, kMax, &F::glossOn, D::kGlossOn, kNone, kNone,
       "光沢"},
      {D::kTransparencySlider, &kPercentScale, &F::transparency, 0, D::kTransparency, 0, kMax, &F::transparencyOn,
       D::kTransparencyOn, kNone, kNone, "透明度"},
      {D::kEmissionSlider, &kEmissionScale, &F::emission, 0, D::kEmission, 0, maxEmission, &F::emissionOn,
       D::kEmissionOn, kNone, kNone, "発光"},
  }};
}

// The five property rows into a template, from the top y of the first, in
// the cells of the dialog's own rows. The gloss switch follows the highlight
// switch: it is hidden, and a label of its text at `glossLabelX` stands in
// its place.
template <class Dialog>
void AddMaterialPropertyRows(orv::DialogTemplate& t, std::span<const orv::RowCell> cells, int top, int glossLabelX) {
  using D = Dialog;
  constexpr int kRowHeight = 15;
  constexpr char kGloss[] = "光沢   ：";
  const auto add = [&](int row, int check, const char* text, int slider, int field, const char* unit) {
    orv::AddRow(t, cells, top + kRowHeight * row, {{check, text}, {slider}, {field}, {orv::IDC_STATIC, unit}});
  };
  add(0, D::kReflectanceOn, "反射率 ：", D::kReflectanceSlider, D::kReflectance, "%");
  add(1, D::kHighlightOn, "ﾊｲﾗｲﾄ  ：", D::kHighlightSlider, D::kHighlight, "%");
  add(2, D::kGlossOn, kGloss, D::kGlossSlider, D::kGloss, "%");
  t.controls[t.controls.size() - cells.size()].style = orv::kHidden;
  t.controls.push_back(
      {orv::ControlKind::kLabel, orv::IDC_STATIC, kGloss, glossLabelX, top + 2 * kRowHeight + 2, 38, 8});
  add(3, D::kTransparencyOn, "透明度 ：", D::kTransparencySlider, D::kTransparency, "%");
  add(4, D::kEmissionOn, "発光   ：", D::kEmissionSlider, D::kEmission, "lm/㎡");
}

}  // namespace mdl
