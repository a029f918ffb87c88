/*
 * Edits how pictures are output: their size, anti-aliasing and JPEG quality. The check boxes and
 * pixel fields go through the data exchange, while the lists and the slider are read by their own
 * handlers straight into the members. Refresh goes the other way, correcting members that fit no
 * list entry and then setting enabling, selections and slider. It ends in DeriveSize, which works
 * out the pixel size and writes the exchanged fields to the controls.
 */
#include "views/dialogs/OrvImgPag.h"

#include <algorithm>

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/ListControls.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "views/dialogs/SliderScales.h"
#include "views/module/SettingsStore.h"

using namespace orv;

namespace vw {
namespace {

using P = COrvImgPag;

constexpr int kMinPixels = 1;
constexpr int kMaxPixels = 10000;
constexpr int kMinSamples = 2;
constexpr int kMaxSamples = 9;
constexpr int kQualityTicks = 2;

struct Entry {
  const char* text;
  int value;
};
// The values travel as item data, so the code does not depend on an entry's position, except that
// Refresh falls back to the first one.
constexpr Entry kPapers[] = {{"A4", 1}, {"A3", 2}, {"B5", 3}, {"B4", 4}};
constexpr Entry kResolutions[] = {{"100dpi", 100}, {"150dpi", 150}, {"200dpi", 200}, {"300dpi", 300}, {"600dpi", 600}};
// Here the position does count: entry i means i + kMinSamples samples per axis, so "2 x 2" has to
// stay first and the list may not skip a number.
constexpr const char* kSampleCounts[] = {"2 x 2", "3 x 3", "4 x 4", "5 x 5"};

DialogTemplate MakeTemplate() {
  return {.id = 1538,
          .caption = "画像出力",
          .width = 252,
          .height = 186,
          .controls = {
              {ControlKind::kGroupBox, IDC_STATIC, "画像ｻｲｽﾞ", 7, 7, 238, 86},
              {ControlKind::kCheckBox, P::kSizeByPaper, "用紙と解像度", 14, 20, 80, 10},
              {ControlKind::kLabel, P::kPaperLabel, "用紙：", 24, 37, 40, 8},
              {ControlKind::kComboBox, P::kPaper, "", 66, 35, 48, 70},
              {ControlKind::kLabel, P::kResolutionLabel, "解像度：", 24, 55, 40, 8},
              {ControlKind::kComboBox, P::kResolution, "", 66, 53, 48, 80},
              {ControlKind::kGroupBox, P::kPixelGroup, "画素数", 126, 20, 112, 66},
              {ControlKind::kLabel, P::kWidthLabel, "横：", 134, 37, 18, 8},
              {ControlKind::kEdit, P::kWidth, "", 154, 35, 44, 12, kRightAlign},
              {ControlKind::kLabel, P::kWidthUnit, "pixel", 202, 37, 30, 8},
              {ControlKind::kLabel, P::kHeightLabel, "縦：", 134, 55, 18, 8},
              {ControlKind::kEdit, P::kHeight, "", 154, 53, 44, 12, kRightAlign},
              {ControlKind::kLabel, P::kHeightUnit, "pixel", 202, 55, 30, 8},
              {ControlKind::kGroupBox, IDC_STATIC, "ｱﾝﾁｴｲﾘｱｽ", 7, 99, 238, 34},
              {ControlKind::kCheckBox, P::kAntiAlias, "ｱﾝﾁｴｲﾘｱｽ", 14, 113, 70, 10},
              {ControlKind::kLabel, P::kSamplesLabel, "ｻﾝﾌﾟﾙ数：", 100, 114, 44, 8},
              {ControlKind::kComboBox, P::kSamples, "", 146, 112, 52, 70},
              {ControlKind::kGroupBox, IDC_STATIC, "JPEGの画質", 7, 139, 238, 38},
              {ControlKind::kLabel, IDC_STATIC, "低", 16, 155, 12, 8},
              {ControlKind::kSlider, P::kQualitySlider, "", 30, 152, 176, 15, kAutoTicks},
              {ControlKind::kLabel, IDC_STATIC, "高", 210, 155, 12, 8},
              {ControlKind::kLabel, P::kSlowNote, "画素数やｻﾝﾌﾟﾙ数が大きくなると画像出力に時間がかかります。", 7, 178,
               238, 8, kHidden},
          }};
}

// The first entry of a list whose value is `value`, looking at `count`
// entries; -1 when none.
int EntryOf(const CComboBox& list, int count, int value) {
  // The smaller of the two counts keeps the search within entries the list really has.
  for (int i = 0; i < std::min(count, list.GetCount()); ++i) {
    if (static_cast<int>(list.GetItemData(i)) == value) return i;
  }
  return -1;
}

}  // namespace

const DialogTemplate COrvImgPag::kDialog = MakeTemplate();

COrvImgPag::COrvImgPag() : CPropertyPage(kDialog) {
  OnSelChange(kPaper, [this] { OnPaperOrResolution(); });
  OnSelChange(kResolution, [this] { OnPaperOrResolution(); });
  OnSelChange(kSamples, [this] {
    SetModified();
    // Entry 2, "4 x 4", gives 2 + 2 = 4. No other control depends on the count, so no Refresh
    // follows.
    m_samples = Item<CComboBox>(kSamples)->GetCurSel() + kMinSamples;
  });
  OnClicked(kSizeByPaper, [this] { Flip(m_sizeByPaper); });
  OnClicked(kAntiAlias, [this] { Flip(m_antiAlias); });
  OnChanged(kWidth, [this] { OnPixelsTyped(); });
  OnChanged(kHeight, [this] { OnPixelsTyped(); });
}

// The lists must be filled and the slider's range set before Refresh, which looks up entries by
// their item data and moves the slider. Refresh also puts the first values into the fields,
// through DeriveSize and its UpdateData(false).
bool COrvImgPag::OnInitDialog() {
  auto* papers = Item<CComboBox>(kPaper);
  for (const Entry& paper : kPapers) {
    papers->SetItemData(papers->AddString(paper.text), static_cast<uintptr_t>(paper.value));
  }
  auto* resolutions = Item<CComboBox>(kResolution);
  for (const Entry& resolution : kResolutions) {
    resolutions->SetItemData(resolutions->AddString(resolution.text), static_cast<uintptr_t>(resolution.value));
  }
  for (const char* count : kSampleCounts) {
    Item<CComboBox>(kSamples)->AddString(count);
  }
  Item<CSliderCtrl>(kQualitySlider)->SetRange(0, kJpegQualitySteps);
  Item<CSliderCtrl>(kQualitySlider)->SetTicFreq(kQualityTicks);
  Refresh();
  return true;
}

// Paper, resolution, samples and quality are absent here, so UpdateData neither reads nor shows
// them. They change through their handlers and are shown by Refresh.
void COrvImgPag::DoDataExchange(CDataExchange& dx) {
  dx.Check(kAntiAlias, m_antiAlias);
  dx.Text(kHeight, m_height, kMinPixels, kMaxPixels, "縦");
  dx.Check(kSizeByPaper, m_sizeByPaper);
  dx.Text(kWidth, m_width, kMinPixels, kMaxPixels, "横");
}

void COrvImgPag::OnHScroll(int /*code*/, int /*pos*/, int id) {
  if (id != kQualitySlider) return;
  // The cast drops any fraction of the scaled value. Refresh then sets the slider to the position
  // that belongs to the whole number kept.
  m_quality = static_cast<int>(kJpegQualityScale.ToValue(Item<CSliderCtrl>(id)->GetPos()));
  Refresh();
}

bool COrvImgPag::OnApply() {
  if (!UpdateData(true)) return false;
  // The size is worked out again before the base class goes on, so m_width and m_height match the
  // paper settings when the sheet reads them.
  DeriveSize();
  return CPropertyPage::OnApply();
}

void COrvImgPag::Refresh() {
  // The paper lists and the pixel fields exclude each other: with m_sizeByPaper set the size comes
  // from the lists, otherwise from what is typed.
  for (const int id : {kPaperLabel, kPaper, kResolutionLabel, kResolution}) {
    EnableItem(id, m_sizeByPaper != 0);
  }
  for (const int id : {kPixelGroup, kWidthLabel, kWidth, kWidthUnit, kHeightLabel, kHeight, kHeightUnit}) {
    EnableItem(id, m_sizeByPaper == 0);
  }
  EnableItem(kSamplesLabel, m_antiAlias != 0);
  EnableItem(kSamples, m_antiAlias != 0);

  auto* papers = Item<CComboBox>(kPaper);
  int paper = EntryOf(*papers, static_cast<int>(std::size(kPapers)), m_paper);
  // A value off the list, such as the initial 0, is replaced in the member too, so that the record
  // agrees with what the list shows: paper 0 becomes 1, "A4".
  if (paper < 0) {
    paper = 0;
    m_paper = kPapers[0].value;
  }
  papers->SetCurSel(paper);
  auto* resolutions = Item<CComboBox>(kResolution);
  int resolution = EntryOf(*resolutions, resolutions->GetCount(), m_resolution);
  // Resolutions are treated the same way: 120 is not offered, so it becomes 100.
  if (resolution < 0) {
    resolution = 0;
    m_resolution = kResolutions[0].value;
  }
  resolutions->SetCurSel(resolution);
  // Counts beyond the list keep their value and show no entry.
  m_samples = std::clamp(m_samples, kMinSamples, kMaxSamples);
  // The entry is the count less two: 4 samples select entry 2, while 7 would be entry 5, past the
  // four in the list.
  Item<CComboBox>(kSamples)->SetCurSel(m_samples - kMinSamples);
  Item<CSliderCtrl>(kQualitySlider)->SetPos(kJpegQualityScale.ToPos(m_quality));
  DeriveSize();
}

// Serves both lists and reads both, whichever changed. It runs on a selection change, and the item
// data gives the paper code and the dpi directly.
void COrvImgPag::OnPaperOrResolution() {
  SetModified();
  const auto* papers = Item<CComboBox>(kPaper);
  const auto* resolutions = Item<CComboBox>(kResolution);
  m_paper = static_cast<int>(papers->GetItemData(papers->GetCurSel()));
  m_resolution = static_cast<int>(resolutions->GetItemData(resolutions->GetCurSel()));
  DeriveSize();
}

// The data exchange says a refusal once, for the field typed in.
void COrvImgPag::OnPixelsTyped() {
  if (UpdateData(true)) SetModified();
}

// Turns a switch over in its member and then shows it. Refresh has to come after the change, as
// both the enabling and the size depend on the switches.
void COrvImgPag::Flip(int& member) {
  member = !member;
  UpdateData(false);
  SetModified();
  Refresh();
}

// Callers need not test the paper switch, because it is passed along with the sizes. The update
// afterwards brings the result into the width and height fields.
void COrvImgPag::DeriveSize() {
  UpdateImageSize(m_sizeByPaper, m_paper, m_resolution, m_width, m_height);
  UpdateData(false);
}

}  // namespace vw
