#pragma once

#include <array>
#include <initializer_list>

#include "model/dialogs/sliders/LengthSlider.h"
#include "platform/dialogs/SliderRows.h"

namespace mdl {

// The thickness row of both wall dialogs at its top y: label, slider, field
// and unit, and the slider and field standing for the dialog's m_thickness.
inline constexpr orv::RowCell kThicknessCells[] = {
    {orv::ControlKind::kLabel, 7, 3, 24, 8},
    {orv::ControlKind::kSlider, 32, 0, 90, 15, orv::kAutoTicks},
    {orv::ControlKind::kEdit, 125, 1, 40, 12, orv::kRightAlign},
    {orv::ControlKind::kLabel, 168, 3, 10, 8},
};

inline constexpr int kThicknessTicks = 3;
inline constexpr double kMinThickness = 1;
inline constexpr double kMaxThickness = 100000;
inline constexpr char kThicknessName[] = "厚さ";

template <class Dialog>
constexpr std::array<orv::SliderRow<Dialog>, 1> ThicknessRows() {
  return {{{Dialog::kThicknessSlider, &kLengthScale, &Dialog::m_thickness, kThicknessTicks, Dialog::kThickness,
            kMinThickness, kMaxThickness, nullptr, orv::kNoField, orv::kNoField, orv::kNoField, kThicknessName}}};
}

inline void AddThicknessRow(orv::DialogTemplate& t, int slider, int field, int y) {
  orv::AddRow(t, kThicknessCells, y,
              {{orv::IDC_STATIC, orv::FieldLabel(kThicknessName)}, {slider}, {field}, {orv::IDC_STATIC, "㎜"}});
}

}  // namespace mdl
