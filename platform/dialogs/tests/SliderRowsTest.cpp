#include "platform/dialogs/SliderRows.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

constexpr int kLengthSlider = 1001;
constexpr int kLengthField = 1002;
constexpr int kShareSlider = 1003;
constexpr int kCountSlider = 1004;

// 0, 10 .. 100 on positions 0..10, values to the nearest step.
constexpr SliderScale kTens{
    .steps = 10, .runs = {{{.perPos = 10}}}, .stretches = {{{.perValue = 0.1, .bias = 0.5}}}, .hold = true};

constexpr RowCell kCells[] = {
    {ControlKind::kLabel, 10, 3, 40, 8},
    {ControlKind::kSlider, 52, 0, 100, 15, kAutoTicks},
    {ControlKind::kEdit, 154, 1, 40, 12},
};

DialogTemplate MakeTemplate() {
  DialogTemplate t{.id = 900, .caption = "rows", .width = 200, .height = 80};
  AddRow(t, kCells, 10, {{IDC_STATIC, "長さ"}, {kLengthSlider}, {kLengthField}});
  AddRow(t, kCells, 30, {{IDC_STATIC, "割合"}, {kShareSlider}});
  AddRow(t, kCells, 50, {{IDC_STATIC, "数"}, {kCountSlider}});
  return t;
}

class CRowsDlg : public CDialog {
 public:
  CRowsDlg() : CDialog(MakeTemplate()) {}
  double length = 0.0;
  float share = 0.0f;
  int32_t count = 0;
};

const SliderRow<CRowsDlg> kRows[] = {
    {kLengthSlider, &kTens, &CRowsDlg::length, 2, kLengthField, 0, 100},
    {kShareSlider, &kTens, &CRowsDlg::share},
    {kCountSlider, &kTens, &CRowsDlg::count},
};

TEST(SliderRowsTest, RowsPutTheirCellsAtTheRowsTopInCellOrder) {
  const DialogTemplate t = MakeTemplate();
  // A row with fewer items than cells leaves the last cells out.
  ASSERT_EQ(t.controls.size(), 7u);
  const ControlTemplate& field = t.controls[2];
  EXPECT_EQ(field.kind, ControlKind::kEdit);
  EXPECT_EQ(field.id, kLengthField);
  EXPECT_EQ(field.x, 154);
  EXPECT_EQ(field.y, 11);
  EXPECT_EQ(t.controls[3].text, "割合");
  EXPECT_EQ(t.controls[4].y, 30);
  EXPECT_EQ(t.controls[4].style, kAutoTicks);
}

TEST(SliderRowsTest, SlidersShowTheirMembersAndMovesWriteThemInTheirOwnType) {
  CRowsDlg dialog;
  dialog.Create();
  InitSliders<CRowsDlg>(dialog, kRows);
  EXPECT_EQ(dialog.Item<CSliderCtrl>(kCountSlider)->GetRangeMax(), 10);
  dialog.length = 44.0;
  dialog.share = 1e30f;
  dialog.count = -5;
  ShowSliders<CRowsDlg>(dialog, kRows);
  EXPECT_EQ(dialog.Item<CSliderCtrl>(kLengthSlider)->GetPos(), 4);
  EXPECT_EQ(dialog.Item<CSliderCtrl>(kShareSlider)->GetPos(), 10);
  EXPECT_EQ(dialog.Item<CSliderCtrl>(kCountSlider)->GetPos(), 0);

  EXPECT_TRUE(TakeSlider<CRowsDlg>(dialog, kRows, kShareSlider, 7));
  EXPECT_EQ(dialog.share, 70.0f);
  EXPECT_TRUE(TakeSlider<CRowsDlg>(dialog, kRows, kCountSlider, 3));
  EXPECT_EQ(dialog.count, 30);
  EXPECT_FALSE(TakeSlider<CRowsDlg>(dialog, kRows, kLengthField, 9));
  EXPECT_EQ(dialog.length, 44.0) << "a control that is no row's slider changes nothing";
  dialog.DestroyWindow();
}

}  // namespace
