#pragma once

#include <array>
#include <iterator>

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

// Where both material dialogs place a property row's switch, slider, field
// and unit, from the row's top: dialog units.
inline constexpr orv::RowCell kMaterialRowCells[] = {
    {orv::ControlKind::kCheckBox, 18, 1, 46, 10},
    {orv::ControlKind::kSlider, 66, 0, 59, 13},
    {orv::ControlKind::kEdit, 126, 0, 29, 13, orv::kRightAlign},
    {orv::ControlKind::kLabel, 158, 3, 30, 8},
};

// The controls that both material dialogs have at the same places: the
// preview, the name, colour and template fields with their labels, the five
// property rows and the buttons. The gloss switch follows the highlight
// switch: it is hidden, and a label of its text stands in its place.
template <class Dialog>
void AddMaterialControls(orv::DialogTemplate& t) {
  using D = Dialog;
  using orv::ControlKind;
  constexpr int kFirstRowTop = 60;
  constexpr int kRowHeight = 15;
  constexpr int kGlossLabelX = 25;
  constexpr char kGloss[] = "光沢   ：";
  t.controls.insert(t.controls.end(),
                    {
                        {ControlKind::kPicture, D::kPreview, "", 5, 5, 57, 50, orv::kFrame | orv::kCentre},
                        {ControlKind::kLabel, orv::IDC_STATIC, "名前：", 68, 7, 38, 8},
                        {ControlKind::kEdit, D::kName, "", 108, 5, 47, 13},
                        {ControlKind::kLabel, orv::IDC_STATIC, "色：", 68, 25, 38, 8},
                        {ControlKind::kColorButton, D::kColor, "", 108, 23, 47, 13},
                        {ControlKind::kLabel, orv::IDC_STATIC, "ﾃﾝﾌﾟﾚｰﾄ：", 68, 43, 38, 8},
                        {ControlKind::kComboBox, D::kTemplate, "", 108, 41, 55, 68},
                    });
  const auto add = [&](int row, int check, const char* text, int slider, int field, const char* unit) {
    orv::AddRow(t, kMaterialRowCells, kFirstRowTop + kRowHeight * row,
                {{check, text}, {slider}, {field}, {orv::IDC_STATIC, unit}});
  };
  add(0, D::kReflectanceOn, "反射率 ：", D::kReflectanceSlider, D::kReflectance, "%");
  add(1, D::kHighlightOn, "ﾊｲﾗｲﾄ  ：", D::kHighlightSlider, D::kHighlight, "%");
  add(2, D::kGlossOn, kGloss, D::kGlossSlider, D::kGloss, "%");
  t.controls[t.controls.size() - std::size(kMaterialRowCells)].style = orv::kHidden;
  t.controls.push_back(
      {ControlKind::kLabel, orv::IDC_STATIC, kGloss, kGlossLabelX, kFirstRowTop + 2 * kRowHeight + 2, 38, 8});
  add(3, D::kTransparencyOn, "透明度 ：", D::kTransparencySlider, D::kTransparency, "%");
  add(4, D::kEmissionOn, "発光   ：", D::kEmissionSlider, D::kEmission, "lm/㎡");
  t.controls.insert(t.controls.end(),
                    {
                        {ControlKind::kDefaultButton, orv::IDOK, "OK", 165, 5, 45, 14},
                        {ControlKind::kButton, orv::IDCANCEL, "ｷｬﾝｾﾙ", 165, 23, 45, 14},
                        {ControlKind::kButton, D::kSaveToList, "ﾘｽﾄに保存", 165, 41, 45, 14},
                        {ControlKind::kButton, D::kUpdate, "更新", 165, 60, 45, 14, orv::kHidden | orv::kDisabled},
                    });
}

}  // namespace mdl
