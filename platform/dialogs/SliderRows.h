#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/SliderScale.h"
#include "platform/dialogs/controls/ScrollControls.h"

// A dialog's slider rows built from its table: each row a slider on its
// scale, the member that the slider stands for and, where the row has one,
// the field that shows and takes the member. The dialog calls these at its
// own moments: InitSliders when it starts, ShowSliders when its members
// changed, TakeSlider from OnHScroll, ExchangeFields from DoDataExchange.
namespace orv {

// The row has no field of its own.
inline constexpr int kNoField = IDC_STATIC;

template <class Dialog>
struct SliderRow {
  using Member = std::variant<double Dialog::*, float Dialog::*, int32_t Dialog::*>;

  int slider;
  const SliderScale* scale;
  Member member;
  int ticks = 1;  // 0: the ticks the template gives
  int field = kNoField;
  // The field's range.
  double min = 0.0;
  double max = 0.0;
};

template <class Dialog>
using SliderRows = std::span<const SliderRow<Dialog>>;

// Sets each slider's range from its scale, and its tick marks.
template <class Dialog>
void InitSliders(Dialog& dialog, SliderRows<Dialog> rows) {
  for (const SliderRow<Dialog>& row : rows) {
    auto* slider = dialog.template Item<CSliderCtrl>(row.slider);
    slider->SetRange(0, row.scale->steps);
    if (row.ticks > 0) slider->SetTicFreq(row.ticks);
  }
}

// Moves each slider to the step of its member's value.
template <class Dialog>
void ShowSliders(Dialog& dialog, SliderRows<Dialog> rows) {
  for (const SliderRow<Dialog>& row : rows) {
    const double value = std::visit([&](auto member) { return static_cast<double>(dialog.*member); }, row.member);
    dialog.template Item<CSliderCtrl>(row.slider)->SetPos(row.scale->ToPos(value));
  }
}

// The member of the row whose slider moved takes the value of its step;
// false when `id` is no row's slider.
template <class Dialog>
bool TakeSlider(Dialog& dialog, SliderRows<Dialog> rows, int id, int pos) {
  for (const SliderRow<Dialog>& row : rows) {
    if (row.slider != id) continue;
    const double value = row.scale->ToValue(pos);
    std::visit(
        [&](auto member) { dialog.*member = static_cast<std::remove_reference_t<decltype(dialog.*member)>>(value); },
        row.member);
    return true;
  }
  return false;
}

// The rows' fields within their ranges, in the table's order.
template <class Dialog>
void ExchangeFields(CDataExchange& dx, Dialog& dialog, SliderRows<Dialog> rows) {
  for (const SliderRow<Dialog>& row : rows) {
    if (row.field == kNoField) continue;
    std::visit(
        [&](auto member) {
          using Value = std::remove_reference_t<decltype(dialog.*member)>;
          dx.Text(row.field, dialog.*member, static_cast<Value>(row.min), static_cast<Value>(row.max));
        },
        row.member);
  }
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
