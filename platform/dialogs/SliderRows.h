#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/SliderScale.h"
#include "platform/dialogs/controls/ScrollControls.h"

// A dialog's slider rows built from its table: each row a slider on its
// scale, the member that the slider stands for and, where the row has them,
// the field that shows and takes the member, the switch that makes the row
// usable and the labels at the slider's two ends. The members belong to the
// dialog or to a record of values it holds (`Values`). The dialog calls these
// at its own moments: InitSliders when it starts, ShowSliders when its
// members changed, TakeSlider from OnHScroll (or ReadSliders when it takes
// the positions only on OK), ExchangeFields from DoDataExchange and
// EnableRows when a switch changed.
namespace orv {

// The row has no control of this kind.
inline constexpr int kNoField = IDC_STATIC;

template <class Values>
struct SliderRow {
  using Member = std::variant<double Values::*, float Values::*, int32_t Values::*>;

  int slider;
  const SliderScale* scale;
  Member member;
  int ticks = 1;  // 0: the ticks the template gives
  int field = kNoField;
  // The field's range.
  double min = 0.0;
  double max = 0.0;
  // The switch: while its member is 0 the slider, the field and the end
  // labels are disabled. Its check box, where given, is exchanged with the
  // field.
  int32_t Values::*on = nullptr;
  int check = kNoField;
  int low = kNoField;
  int high = kNoField;
  // The name that the field's messages give it (its label's text); null:
  // unnamed.
  const char* name = nullptr;
};

template <class Values>
using SliderRows = std::span<const SliderRow<Values>>;

// Sets each slider's range from its scale, and its tick marks.
template <class Values>
void InitSliders(const CDialog& dialog, SliderRows<Values> rows) {
  for (const SliderRow<Values>& row : rows) {
    auto* slider = dialog.Item<CSliderCtrl>(row.slider);
    slider->SetRange(0, row.scale->steps);
    if (row.ticks > 0) slider->SetTicFreq(row.ticks);
  }
}

namespace slider_rows {

template <class Values>
double ValueOf(const Values& values, const typename SliderRow<Values>::Member& member) {
  return std::visit([&](auto m) { return static_cast<double>(values.*m); }, member);
}

template <class Values>
void SetValue(Values& values, const typename SliderRow<Values>::Member& member, double value) {
  std::visit([&](auto m) { values.*m = static_cast<std::remove_reference_t<decltype(values.*m)>>(value); }, member);
}

}  // namespace slider_rows

// Moves each slider to the step of its member's value.
template <class Values>
void ShowSliders(const CDialog& dialog, const Values& values, SliderRows<Values> rows) {
  for (const SliderRow<Values>& row : rows) {
    dialog.Item<CSliderCtrl>(row.slider)->SetPos(row.scale->ToPos(slider_rows::ValueOf(values, row.member)));
  }
}
template <class Dialog>
void ShowSliders(const Dialog& dialog, SliderRows<Dialog> rows) {
  ShowSliders<Dialog>(dialog, dialog, rows);
}

// The member of the row whose slider moved takes the value of its step;
// false when `id` is no row's slider.
template <class Values>
bool TakeSlider(Values& values, SliderRows<Values> rows, int id, int pos) {
  for (const SliderRow<Values>& row : rows) {
    if (row.slider != id) continue;
    slider_rows::SetValue(values, row.member, row.scale->ToValue(pos));
    return true;
  }
  return false;
}

// Each member takes the value of its slider's step as it stands.
template <class Values>
void ReadSliders(const CDialog& dialog, Values& values, SliderRows<Values> rows) {
  for (const SliderRow<Values>& row : rows) {
    slider_rows::SetValue(values, row.member, row.scale->ToValue(dialog.Item<CSliderCtrl>(row.slider)->GetPos()));
  }
}
template <class Dialog>
void ReadSliders(Dialog& dialog, SliderRows<Dialog> rows) {
  ReadSliders<Dialog>(dialog, dialog, rows);
}

// The rows' switches and fields (within their ranges), in the table's order.
template <class Values>
void ExchangeFields(CDataExchange& dx, Values& values, SliderRows<Values> rows) {
  for (const SliderRow<Values>& row : rows) {
    if (row.check != kNoField && row.on != nullptr) dx.Check(row.check, values.*row.on);
    if (row.field == kNoField) continue;
    std::visit(
        [&](auto member) {
          using Value = std::remove_reference_t<decltype(values.*member)>;
          const std::string_view name = row.name != nullptr ? row.name : "";
          dx.Text(row.field, values.*member, static_cast<Value>(row.min), static_cast<Value>(row.max), name);
        },
        row.member);
  }
}

// Each row with a switch: its slider, field and end labels usable while the
// switch's member is not 0.
template <class Values>
void EnableRows(CDialog& dialog, const Values& values, SliderRows<Values> rows) {
  for (const SliderRow<Values>& row : rows) {
    if (row.on == nullptr) continue;
    const bool on = values.*row.on != 0;
    for (const int id : {row.slider, row.field, row.low, row.high}) {
      if (id != kNoField) dialog.EnableItem(id, on);
    }
  }
}
template <class Dialog>
void EnableRows(Dialog& dialog, SliderRows<Dialog> rows) {
  EnableRows<Dialog>(dialog, dialog, rows);
}

// Where one kind of row puts a control, from the row's top: dialog units.
struct RowCell {
  ControlKind kind;
  int x;
  int dy;
  int width;
  int height;
  unsigned style = 0;
};

// The identifier and text of the control in one cell of a row.
struct RowItem {
  int id = IDC_STATIC;
  std::string text{};
};

// Appends a row's controls to a template: one control a cell, at the row's
// top y, in the cells' order (the tab order).
void AddRow(DialogTemplate& dialog, std::span<const RowCell> cells, int y, std::initializer_list<RowItem> items);

}  // namespace orv
