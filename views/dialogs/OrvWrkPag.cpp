#include "views/dialogs/OrvWrkPag.h"

#include "model/dialogs/sliders/LengthSlider.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "views/dialogs/SliderScales.h"

using namespace orv;

namespace vw {
namespace {

constexpr int kPageWidth = 252;
constexpr int kPageHeight = 186;
constexpr int kGridTicks = 3;
constexpr int kTicks = 2;

// One size of the page: its field, slider and scale.
struct Row {
  int field;
  int slider;
  double COrvWrkPag::*member;
  double min;
  double max;
  int ticks;
  const SliderScale* scale;
};

using P = COrvWrkPag;
constexpr Row kRows[] = {
    {P::kDrawRange, P::kDrawRangeSlider, &P::m_drawRange, 1000, 1000000, kTicks, &kDrawRangeScale},
    {P::kAxisSpacing, P::kAxisSpacingSlider, &P::m_axisSpacing, 0, 1000000, kTicks, &kAxisSpacingScale},
    {P::kHandleSize, P::kHandleSizeSlider, &P::m_handleSize, 1, 10000, kTicks, &mdl::kHandleScale},
    {P::kGrid, P::kGridSlider, &P::m_grid, 1, 1000000, kGridTicks, &mdl::kLengthScale},
    {P::kDispGrid, P::kDispGridSlider, &P::m_dispGrid, 1, 1000000, kGridTicks, &mdl::kLengthScale},
    {P::kAngleGrid, P::kAngleGridSlider, &P::m_angleGrid, 1, 90, kTicks, &mdl::kAngleGridScale},
    {P::kLengthGrid, P::kLengthGridSlider, &P::m_lengthGrid, 1, 1000000, kGridTicks, &mdl::kLengthGridScale},
};

// A label, slider, field and unit at the row's top y.
void AddRow(DialogTemplate& t, int y, const char* label, int field, int slider, const char* unit) {
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kLabel, IDC_STATIC, label, 14, y + 3, 76, 8},
                                          {ControlKind::kSlider, slider, "", 92, y, 92, 15, kAutoTicks},
                                          {ControlKind::kEdit, field, "", 186, y + 1, 42, 12, kRightAlign},
                                          {ControlKind::kLabel, IDC_STATIC, unit, 231, y + 3, 12, 8},
                                      });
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
  for (const Row& row : kRows) {
    OnChanged(row.field, [this] { SetModified(); });
  }
}

bool COrvWrkPag::OnInitDialog() {
  for (const Row& row : kRows) {
    Item<CSliderCtrl>(row.slider)->SetRange(0, row.scale->steps);
    Item<CSliderCtrl>(row.slider)->SetTicFreq(row.ticks);
  }
  CPropertyPage::OnInitDialog();
  SetSliders();
  return true;
}

void COrvWrkPag::DoDataExchange(CDataExchange& dx) {
  for (const Row& row : kRows) {
    dx.Text(row.field, this->*row.member, row.min, row.max);
  }
}

void COrvWrkPag::OnHScroll(int /*code*/, int /*pos*/, int id) {
  for (const Row& row : kRows) {
    if (row.slider == id) {
      this->*row.member = row.scale->ToValue(Item<CSliderCtrl>(id)->GetPos());
      UpdateData(false);
      SetModified();
      return;
    }
  }
}

bool COrvWrkPag::OnApply() {
  if (!UpdateData(true)) return false;
  SetSliders();
  return CPropertyPage::OnApply();
}

void COrvWrkPag::SetSliders() {
  for (const Row& row : kRows) {
    Item<CSliderCtrl>(row.slider)->SetPos(row.scale->ToPos(this->*row.member));
  }
}

}  // namespace vw
