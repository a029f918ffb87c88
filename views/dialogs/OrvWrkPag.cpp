/*
 * Runs a settings page whose lengths and angle can each be typed or set with a slider. One row
 * table ties each member to its slider, scale, field and limits, and setup, data exchange and both
 * slider directions go through it. A slider move is stored in its member and then written out to
 * the fields at once, whereas typed numbers reach the members, and from there the sliders, when
 * the page is applied.
 */
#include "views/dialogs/OrvWrkPag.h"

#include "model/dialogs/sliders/LengthSlider.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/SliderRows.h"
#include "views/dialogs/SliderScales.h"

using namespace orv;

namespace vw {
namespace {

constexpr int kPageWidth = 252;
constexpr int kPageHeight = 186;
constexpr int kGridTicks = 3;
constexpr int kTicks = 2;

using P = COrvWrkPag;
// The typed limits may reach past the slider's scale: the drawing range takes 1000 to 1000000
// while its slider covers 5000 to 50000. Inside the scale, 20000 gives position 20000 x 0.0004 - 2
// = 6, and position 6 gives (6 + 2) x 2500 = 20000 again.
const SliderRow<P> kWorkRows[] = {
    {P::kDrawRangeSlider, &kDrawRangeScale, &P::m_drawRange, kTicks, P::kDrawRange, 1000, 1000000, nullptr, kNoField,
     kNoField, kNoField, "作図範囲"},
    {P::kAxisSpacingSlider, &kAxisSpacingScale, &P::m_axisSpacing, kTicks, P::kAxisSpacing, 0, 1000000, nullptr,
     kNoField, kNoField, kNoField, "基準線の間隔"},
    {P::kHandleSizeSlider, &mdl::kHandleScale, &P::m_handleSize, kTicks, P::kHandleSize, 1, 10000, nullptr, kNoField,
     kNoField, kNoField, "ﾊﾝﾄﾞﾙの大きさ"},
    {P::kGridSlider, &mdl::kLengthScale, &P::m_grid, kGridTicks, P::kGrid, 1, 1000000, nullptr, kNoField, kNoField,
     kNoField, "ｸﾞﾘｯﾄﾞ間隔"},
    {P::kDispGridSlider, &mdl::kLengthScale, &P::m_dispGrid, kGridTicks, P::kDispGrid, 1, 1000000, nullptr, kNoField,
     kNoField, kNoField, "表示ｸﾞﾘｯﾄﾞﾞ間隔"},
    {P::kAngleGridSlider, &mdl::kAngleGridScale, &P::m_angleGrid, kTicks, P::kAngleGrid, 1, 90, nullptr, kNoField,
     kNoField, kNoField, "角度のｸﾞﾘｯﾄﾞ"},
    {P::kLengthGridSlider, &mdl::kLengthGridScale, &P::m_lengthGrid, kGridTicks, P::kLengthGrid, 1, 1000000, nullptr,
     kNoField, kNoField, kNoField, "長さのｸﾞﾘｯﾄﾞ"},
};

// A label, slider, field and unit at the row's top y.
constexpr RowCell kWorkRowCells[] = {
    {ControlKind::kLabel, 14, 3, 76, 8},
    {ControlKind::kSlider, 92, 0, 92, 15, kAutoTicks},
    {ControlKind::kEdit, 186, 1, 42, 12, kRightAlign},
    {ControlKind::kLabel, 231, 3, 12, 8},
};

void AddRow(DialogTemplate& t, int y, const char* label, int field, int slider, const char* unit) {
  // The entries must follow the cell order of kWorkRowCells, so the slider comes before the field
  // here although the parameters name the field first.
  orv::AddRow(t, kWorkRowCells, y, {{IDC_STATIC, label}, {slider}, {field}, {IDC_STATIC, unit}});
}

DialogTemplate MakeTemplate() {
  DialogTemplate t{.id = 1006, .caption = "作業平面", .width = kPageWidth, .height = kPageHeight};
  t.controls.push_back({ControlKind::kGroupBox, IDC_STATIC, "作業平面", 7, 7, 238, 72});
  AddRow(t, 19, "作図範囲：", P::kDrawRange, P::kDrawRangeSlider, "㎜");
  AddRow(t, 38, "基準線の間隔：", P::kAxisSpacing, P::kAxisSpacingSlider, "㎜");
  AddRow(t, 57, "ﾊﾝﾄﾞﾙの大きさ：", P::kHandleSize, P::kHandleSizeSlider, "㎜");
  t.controls.push_back({ControlKind::kGroupBox, IDC_STATIC, "ｸﾞﾘｯﾄﾞ", 7, 86, 238, 91});
  AddRow(t, 98, "ｸﾞﾘｯﾄﾞ間隔：", P::kGrid, P::kGridSlider, "㎜");
  AddRow(t, 117, "表示ｸﾞﾘｯﾄﾞﾞ間隔：", P::kDispGrid, P::kDispGridSlider, "㎜");
  AddRow(t, 136, "角度のｸﾞﾘｯﾄﾞ：", P::kAngleGrid, P::kAngleGridSlider, "度");
  AddRow(t, 155, "長さのｸﾞﾘｯﾄﾞ：", P::kLengthGrid, P::kLengthGridSlider, "㎜");
  return t;
}

}  // namespace

const DialogTemplate COrvWrkPag::kDialog = MakeTemplate();

COrvWrkPag::COrvWrkPag() : CPropertyPage(kDialog) {
  for (const SliderRow<P>& row : kWorkRows) {
    OnChanged(row.field, [this] { SetModified(); });
  }
}

bool COrvWrkPag::OnInitDialog() {
  InitSliders<P>(*this, kWorkRows);
  CPropertyPage::OnInitDialog();
  SetSliders();
  return true;
}

void COrvWrkPag::DoDataExchange(CDataExchange& dx) { ExchangeFields<P>(dx, *this, kWorkRows); }

void COrvWrkPag::OnHScroll(int /*code*/, int /*pos*/, int id) {
  // An id that matches no row leaves the members, the fields and the modified mark as they were.
  if (!TakeSlider<P>(*this, kWorkRows, id, Item<CSliderCtrl>(id)->GetPos())) return;
  UpdateData(false);
  SetModified();
}

bool COrvWrkPag::OnApply() {
  // A failed exchange stops the apply before the sliders move; after a good one the members hold
  // the typed numbers that the sliders are then set from.
  if (!UpdateData(true)) return false;
  SetSliders();
  return CPropertyPage::OnApply();
}

void COrvWrkPag::SetSliders() { ShowSliders<P>(*this, kWorkRows); }

}  // namespace vw
