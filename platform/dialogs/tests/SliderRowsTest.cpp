/*
 * Checks the helpers that build and run rows of sliders from tables. RowCell tables give the
 * layout that AddRow turns into controls, while SliderRow tables tie a slider and its scale to a
 * member, with an optional field and switch. InitSliders prepares the ranges before ShowSliders
 * moves members to sliders; TakeSlider stores one reported move and ReadSliders reads positions
 * back. The members may sit in the dialog itself or in a record that it holds, which is then
 * passed separately.
 */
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

// Position and size of a cell, with y counted from the top of its row: the edit cell's 1 in a row
// at 10 gives 11.
constexpr RowCell kCells[] = {
    {ControlKind::kLabel, 10, 3, 40, 8},
    {ControlKind::kSlider, 52, 0, 100, 15, kAutoTicks},
    {ControlKind::kEdit, 154, 1, 40, 12},
};

// The items of a row pair with the cells in order. The three rows give 3 + 2 + 2 controls, so
// indexes 3 and 4 are the label and slider of the second row.
DialogTemplate MakeTemplate() {
  DialogTemplate t{.id = 900, .caption = "rows", .width = 200, .height = 80};
  AddRow(t, kCells, 10, {{IDC_STATIC, "長さ"}, {kLengthSlider}, {kLengthField}});
  AddRow(t, kCells, 30, {{IDC_STATIC, "割合"}, {kShareSlider}});
  AddRow(t, kCells, 50, {{IDC_STATIC, "数"}, {kCountSlider}});
  return t;
}

// The three members differ in type on purpose, since a slider move must be converted to double,
// float or int32_t through the same kind of row.
class CRowsDlg : public CDialog {
 public:
  CRowsDlg() : CDialog(MakeTemplate()) {}
  double length = 0.0;
  float share = 0.0f;
  int32_t count = 0;
};

// The first row also names a text field with its range; the other two have a slider alone.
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
  // The scale computes value * 0.1 + 0.5 and drops the fraction: 44 gives 4.9, so step 4. The
  // result is held to 0 to 10, which 1e30 exceeds by far, and -5 ends at 0.
  dialog.length = 44.0;
  dialog.share = 1e30f;
  dialog.count = -5;
  ShowSliders<CRowsDlg>(dialog, kRows);
  EXPECT_EQ(dialog.Item<CSliderCtrl>(kLengthSlider)->GetPos(), 4);
  EXPECT_EQ(dialog.Item<CSliderCtrl>(kShareSlider)->GetPos(), 10);
  EXPECT_EQ(dialog.Item<CSliderCtrl>(kCountSlider)->GetPos(), 0);

  EXPECT_TRUE(TakeSlider<CRowsDlg>(dialog, kRows, kShareSlider, 7));
  // Step 7 at 10 per step is 70.
  EXPECT_EQ(dialog.share, 70.0f);
  EXPECT_TRUE(TakeSlider<CRowsDlg>(dialog, kRows, kCountSlider, 3));
  EXPECT_EQ(dialog.count, 30);
  EXPECT_FALSE(TakeSlider<CRowsDlg>(dialog, kRows, kLengthField, 9));
  // Still 44 and not 40, so showing a value on the nearest step does not round the member either.
  EXPECT_EQ(dialog.length, 44.0) << "a control that is no row's slider changes nothing";
  dialog.DestroyWindow();
}

// A record that a dialog holds: a level on a slider that a switch turns on.
struct Levels {
  int32_t on = 0;
  float level = 0.0f;
};

constexpr int kSwitch = 1010;
constexpr int kLow = 1011;
constexpr int kLevelSlider = 1012;
constexpr int kHigh = 1013;
constexpr int kLevelField = 1014;

// The switch, the text field and the two end labels belong to the same row, so one entry is enough
// to exchange and enable them together. The level's lower limit keeps its default.
const SliderRow<Levels> kLevelRows[] = {
    {.slider = kLevelSlider,
     .scale = &kTens,
     .member = &Levels::level,
     .field = kLevelField,
     .max = 100,
     .on = &Levels::on,
     .check = kSwitch,
     .low = kLow,
     .high = kHigh},
};

class CLevelsDlg : public CDialog {
 public:
  CLevelsDlg()
      : CDialog(DialogTemplate{.id = 901,
                               .width = 200,
                               .height = 40,
                               .controls = {
                                   {ControlKind::kCheckBox, kSwitch, "切替", 5, 5, 40, 10},
                                   {ControlKind::kLabel, kLow, "低", 50, 5, 10, 8},
                                   {ControlKind::kSlider, kLevelSlider, "", 62, 2, 60, 15},
                                   {ControlKind::kLabel, kHigh, "高", 124, 5, 10, 8},
                                   {ControlKind::kEdit, kLevelField, "", 140, 3, 30, 12},
                               }}) {}
  Levels levels;

 protected:
  // The row table supplies the ids and members, carrying the switch to and from on and the number
  // field to and from level.
  void DoDataExchange(CDataExchange& dx) override { ExchangeFields<Levels>(dx, levels, kLevelRows); }
};

TEST(SliderRowsTest, ASwitchedRowOfAHeldRecordFollowsItsSwitchAndReadsItsStep) {
  CLevelsDlg dialog;
  dialog.Create();
  InitSliders<Levels>(dialog, kLevelRows);
  dialog.levels.level = 30.0f;
  ShowSliders<Levels>(dialog, dialog.levels, kLevelRows);
  EXPECT_EQ(dialog.Item<CSliderCtrl>(kLevelSlider)->GetPos(), 3);
  // With on at 0 this disables the slider, its field and both end labels. It is called again
  // further down, once on has changed.
  EnableRows<Levels>(dialog, dialog.levels, kLevelRows);
  for (const int id : {kLevelSlider, kLevelField, kLow, kHigh}) EXPECT_FALSE(dialog.GetDlgItem(id)->isEnabled()) << id;
  EXPECT_TRUE(dialog.GetDlgItem(kSwitch)->isEnabled()) << "the switch itself stays usable";

  dialog.levels.on = 1;
  dialog.UpdateData(false);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kSwitch), 1);
  EnableRows<Levels>(dialog, dialog.levels, kLevelRows);
  for (const int id : {kLevelSlider, kLevelField, kLow, kHigh}) EXPECT_TRUE(dialog.GetDlgItem(id)->isEnabled()) << id;

  // A slider read on OK rather than as it moves.
  dialog.Item<CSliderCtrl>(kLevelSlider)->SetPos(8);
  // Step 8 becomes 80 in the record; the text field follows only with the UpdateData(false) after
  // it.
  ReadSliders<Levels>(dialog, dialog.levels, kLevelRows);
  EXPECT_EQ(dialog.levels.level, 80.0f);
  dialog.UpdateData(false);
  EXPECT_EQ(dialog.GetItemText(kLevelField), "80");
  dialog.CheckDlgButton(kSwitch, 0);
  // Switching the row off clears on but keeps the level, so the number is still there when the row
  // is switched on again.
  ASSERT_TRUE(dialog.UpdateData(true));
  EXPECT_EQ(dialog.levels.on, 0);
  EXPECT_EQ(dialog.levels.level, 80.0f);
  dialog.DestroyWindow();
}

}  // namespace
