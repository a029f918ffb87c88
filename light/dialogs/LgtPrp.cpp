/*
 * Edits the settings of a lighting calculation in a sheet of three pages that work on copies.
 * OpenLgtPrp loads the pages from the document with Fill, runs the sheet modally and calls
 * ReadBack after OK, so the document stays as it was until then. The calculation page holds the
 * working copy of the finer settings, which the quality slider, the detail dialog and the date and
 * direction page all write, the last writer winning. The end condition page keeps a second set of
 * fields for its controls and turns them into solver values in OnApply. The calculation page and
 * the direction page point at each other, and the sheet sets both links.
 */
#include "light/dialogs/LgtPrp.h"

#include <cmath>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/surface/Material.h"
#include "light/calc/QualityPreset.h"
#include "light/dialogs/Compass.h"
#include "light/dialogs/DaylightPreview.h"
#include "light/dialogs/LightScales.h"
#include "light/doc/LightDoc.h"
#include "light/scene/SceneCopy.h"
#include "light/solver/driver/LgtClc.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/SliderRows.h"
#include "platform/dialogs/controls/DateTimeCtrl.h"
#include "platform/dialogs/controls/ScrollControls.h"

using namespace orv;

namespace lgt {
namespace {

constexpr char kCaption[] = "照明計算の設定";
constexpr int kMaxCount = 100000;
// The solver stores the energy still left, the page shows the energy already spread: a threshold
// of 10 appears as 100 - 10 = 90 percent.
constexpr float kFullPercent = 100.0f;
constexpr float kMaxMinutes = 100000.0f;
constexpr int kTimeTicks = 5;
constexpr int kCountTicks = 2;
// The three end conditions' fields as their radios name them.
constexpr char kEnergyName[] = "ｴﾈﾙｷﾞｰ指定";
constexpr char kTimeName[] = "時間指定";
constexpr char kCountName[] = "回数指定";

// The switches are int32_t fields compared with 0, so a condition is stored as exactly 1 or 0.
int Flag(bool on) { return on ? 1 : 0; }

// The compass's place on the page, in dialog units.
constexpr int kCompassX = 137;
constexpr int kCompassY = 18;
constexpr int kCompassWidth = 66;
// The compass ends at 18 + 76 = 94, which leaves it clear of the angle edit that the page's
// template puts at 100.
constexpr int kCompassHeight = 76;

}  // namespace

const DialogTemplate CLgtClcPag::kDialog{
    .id = 1006,
    .caption = "計算条件",
    .width = 220,
    .height = 130,
    .controls = {
        {ControlKind::kGroupBox, IDC_STATIC, "画質", 7, 7, 206, 36},
        {ControlKind::kLabel, IDC_STATIC, "低画質", 13, 22, 30, 8},
        {ControlKind::kSlider, CLgtClcPag::kQuality, "", 45, 18, 125, 16, kAutoTicks},
        {ControlKind::kLabel, IDC_STATIC, "高画質", 175, 22, 30, 8},
        {ControlKind::kCheckBox, CLgtClcPag::kDaylight, "昼光を使用する", 13, 52, 120, 10},
        {ControlKind::kCheckBox, CLgtClcPag::kDimming, "調光機能を使用する", 13, 68, 120, 10},
        {ControlKind::kCheckBox, CLgtClcPag::kProgress, "計算過程を表示する", 13, 84, 120, 10},
        {ControlKind::kButton, CLgtClcPag::kDetails, "詳細設定", 153, 108, 60, 14},
    }};

// Each check box is read into its field at the click, so the fields of this page are current
// whenever RunDetails or ReadBack uses them.
CLgtClcPag::CLgtClcPag() : CPropertyPage(kDialog) {
  OnClicked(kDaylight, [this] {
    UpdateData(true);
    SetModified();
    // One box stands for both sources: a click sets sun and sky alike and replaces a choice of
    // just one of them made in the details.
    m_skyOn = m_sunOn = m_daylight = m_useDaylight;
  });
  for (const int id : {kDimming, kProgress}) {
    OnClicked(id, [this] {
      UpdateData(true);
      SetModified();
    });
  }
  OnClicked(kDetails, [this] { RunDetails(); });
}

// DoDataExchange does not carry the quality slider, so it is set here. The range comes before the
// position, because a slider holds its position to the range it has at that moment. Quality -3
// sits at position 0, quality 0 at 3.
bool CLgtClcPag::OnInitDialog() {
  auto* slider = Item<CSliderCtrl>(kQuality);
  slider->SetRange(0, kQualitySteps);
  slider->SetPos(m_quality + kQualityOffset);
  CPropertyPage::OnInitDialog();
  return true;
}

void CLgtClcPag::DoDataExchange(CDataExchange& dx) {
  dx.Check(kDaylight, m_useDaylight);
  dx.Check(kDimming, m_useDimming);
  dx.Check(kProgress, m_showProgress);
}

void CLgtClcPag::OnHScroll(int code, int pos, int id) {
  // Only the thumb's release takes the quality.
  if (id != kQuality || code != TB_ENDTRACK) return;
  // A release at position 5 gives quality 5 - 3 = 2. The presets below then replace all seven
  // values derived from the quality, including those the user had set by hand in the details. Only
  // the two patch sizes depend on the scene's extent as well, so m_sceneExtent must be filled
  // before.
  m_quality = pos - kQualityOffset;
  m_uniformSpacing = GetPatchSize(m_sceneExtent, m_quality);
  m_minSpacing = GetMinPatchSize(m_sceneExtent, m_quality);
  m_subdivThreshold = GetSubdivThreshold(m_quality);
  m_subdivByBrightness = GetSubdivByBrightness(m_quality);
  m_directPrecision = GetDirectPrecision(m_quality);
  m_indirectPrecision = GetIndirectPrecision(m_quality);
  m_skyPrecision = GetSkyPrecision(m_quality);
  SetModified();
}

// Lends the working copy to the detail dialog and takes it back on OK. A setting added to the
// dialog needs a line in both halves: without the first the dialog shows an old value, without the
// second the edit is lost. The quality slider keeps its place even when the details no longer
// match its preset.
void CLgtClcPag::RunDetails() {
  CLgtClcDtlDlg& d = m_detail;
  d.m_daylight = m_daylight;
  d.m_subdivByBrightness = m_subdivByBrightness;
  d.m_minSpacing = m_minSpacing;
  d.m_uniformSpacing = m_uniformSpacing;
  d.m_skyOn = m_skyOn;
  // The dialog gets the illuminance to three decimals, 1234.5679 as 1234.568. OK brings the
  // rounded number back even when the user did not touch it.
  d.m_skyIlluminance = static_cast<float>(RoundThousandth(m_skyIlluminance));
  d.m_sunOn = m_sunOn;
  d.m_sunIlluminance = static_cast<float>(RoundThousandth(m_sunIlluminance));
  d.m_subdivThreshold = m_subdivThreshold;
  d.m_directPrecision = m_directPrecision;
  d.m_indirectPrecision = m_indirectPrecision;
  d.m_skyPrecision = m_skyPrecision;
  d.m_sunColor = m_sunColor;
  d.m_skyColor = m_skyColor;
  d.m_clearness = m_clearness;
  // Date and north angle go in but are not taken back: the direction page remains their owner. The
  // link is null for a page used without the sheet.
  if (m_dirPage != nullptr) {
    d.m_dateTime = m_dirPage->m_dateTime;
    d.m_northAngle = m_dirPage->m_northAngle;
  }
  // Any other ending leaves the working copy as it was, since up to here only the dialog's own
  // fields were written.
  if (d.DoModal() != IDOK) return;
  m_daylight = d.m_daylight;
  m_subdivByBrightness = d.m_subdivByBrightness;
  m_minSpacing = d.m_minSpacing;
  m_uniformSpacing = d.m_uniformSpacing;
  m_skyOn = d.m_skyOn;
  m_skyIlluminance = d.m_skyIlluminance;
  m_sunOn = d.m_sunOn;
  m_sunIlluminance = d.m_sunIlluminance;
  m_subdivThreshold = d.m_subdivThreshold;
  m_directPrecision = d.m_directPrecision;
  m_indirectPrecision = d.m_indirectPrecision;
  m_skyPrecision = d.m_skyPrecision;
  m_sunColor = d.m_sunColor;
  m_skyColor = d.m_skyColor;
  m_clearness = d.m_clearness;
  // The check box is ticked when at least one of the two sources is on, so sun off with sky on
  // still counts as daylight.
  m_useDaylight = Flag(m_sunOn != 0 || m_skyOn != 0);
  SetModified();
  UpdateData(false);
}

// The order of the radios is the meaning of m_choice: energy 0, time 1, count 2, direct light 3,
// selected faces 4. StopModeToChoice and ChoiceToStopMode rely on the same numbers, so a radio
// moved or inserted here must be changed there and in the constructor too.
const DialogTemplate CLgtCndPag::kDialog{
    .id = 1007,
    .caption = "終了条件",
    .width = 220,
    .height = 130,
    .controls = {
        {ControlKind::kRadioButton, CLgtCndPag::kEnergyRadio, FieldLabel(kEnergyName), 13, 14, 62, 10, kGroup},
        {ControlKind::kRadioButton, CLgtCndPag::kTimeRadio, FieldLabel(kTimeName), 13, 36, 62, 10},
        {ControlKind::kRadioButton, CLgtCndPag::kCountRadio, FieldLabel(kCountName), 13, 58, 62, 10},
        {ControlKind::kRadioButton, CLgtCndPag::kDirectRadio, "直接光だけの計算", 13, 82, 120, 10},
        {ControlKind::kRadioButton, CLgtCndPag::kSelectedRadio, "選択面の計算", 13, 100, 120, 10},
        {ControlKind::kSlider, CLgtCndPag::kEnergySlider, "", 77, 10, 90, 16, kAutoTicks},
        {ControlKind::kEdit, CLgtCndPag::kEnergyEdit, "", 170, 12, 30, 12},
        {ControlKind::kLabel, CLgtCndPag::kEnergyUnit, "％", 203, 14, 12, 8},
        {ControlKind::kSlider, CLgtCndPag::kTimeSlider, "", 77, 32, 90, 16, kAutoTicks},
        {ControlKind::kEdit, CLgtCndPag::kTimeEdit, "", 170, 34, 30, 12},
        {ControlKind::kLabel, CLgtCndPag::kTimeUnit, "分", 203, 36, 12, 8},
        {ControlKind::kSlider, CLgtCndPag::kCountSlider, "", 77, 54, 90, 16, kAutoTicks},
        {ControlKind::kEdit, CLgtCndPag::kCountEdit, "", 170, 56, 30, 12},
        {ControlKind::kLabel, CLgtCndPag::kCountUnit, "回", 203, 58, 12, 8},
    }};

namespace {

// The energy slider keeps the ticks of its template.
const SliderRow<CLgtCndPag> kConditionRows[] = {
    {CLgtCndPag::kEnergySlider, &kEnergyScale, &CLgtCndPag::m_energyPercent, 0},
    {CLgtCndPag::kTimeSlider, &kMinutesScale, &CLgtCndPag::m_minutes, kTimeTicks},
    {CLgtCndPag::kCountSlider, &kCountScale, &CLgtCndPag::m_iterationCount, kCountTicks},
};

}  // namespace

// The radios' ids do not run in the order of the choices (the count radio is 1028, the direct one
// 1026), so the list spells the order out and its index becomes the choice. The edits merely mark
// the page as changed; their text is read in OnApply.
CLgtCndPag::CLgtCndPag() : CPropertyPage(kDialog) {
  const int radios[] = {kEnergyRadio, kTimeRadio, kCountRadio, kDirectRadio, kSelectedRadio};
  for (int i = 0; i < static_cast<int>(std::size(radios)); ++i) OnClicked(radios[i], [this, i] { Choose(i); });
  for (const int id : {kEnergyEdit, kTimeEdit, kCountEdit}) OnChanged(id, [this] { SetModified(); });
}

// Derives the controls' fields from the solver values that Fill stored. This must precede the
// sliders and the base call, which work from those fields. If the page is never initialised or
// applied, the solver values stay as Fill left them and ReadBack returns them unchanged.
bool CLgtCndPag::OnInitDialog() {
  m_choice = StopModeToChoice(m_stopMode);
  m_iterationCount = m_iterationLimit;
  m_minutes = m_timeLimit;
  m_energyPercent = kFullPercent - m_energyThreshold;
  InitSliders<CLgtCndPag>(*this, kConditionRows);
  Refresh();
  CPropertyPage::OnInitDialog();
  return true;
}

// The ranges hold for all three values, whichever end condition is chosen. They are wider than the
// sliders: the time slider ends at 60 minutes and the count slider at 100, while the edits take up
// to 100000.
void CLgtCndPag::DoDataExchange(CDataExchange& dx) {
  dx.Radio(kEnergyRadio, m_choice);
  dx.Text(kCountEdit, m_iterationCount, 1, kMaxCount, kCountName);
  dx.Text(kEnergyEdit, m_energyPercent, 0.0f, kFullPercent, kEnergyName);
  dx.Text(kTimeEdit, m_minutes, 0.0f, kMaxMinutes, kTimeName);
}

// The scroll code is ignored, unlike on the quality slider, so the number follows the thumb while
// it is being dragged. Energy position 9, for example, gives 90 percent.
void CLgtCndPag::OnHScroll(int /*code*/, int pos, int id) {
  if (!TakeSlider<CLgtCndPag>(*this, kConditionRows, id, pos)) return;
  SetModified();
  UpdateData(false);
}

// Reads and checks the edits first; if that fails, the solver values keep their last state and the
// page reports the failure. Refresh then moves the sliders to the typed numbers, and writing the
// fields back shows them in the edits' own format.
bool CLgtCndPag::OnApply() {
  if (!UpdateData(true)) return false;
  Refresh();
  UpdateData(false);
  m_stopMode = ChoiceToStopMode(m_choice);
  m_iterationLimit = m_iterationCount;
  m_timeLimit = m_minutes;
  // The inverse of the step in OnInitDialog: 90 percent becomes a threshold of 10.
  m_energyThreshold = kFullPercent - m_energyPercent;
  return CPropertyPage::OnApply();
}

// Takes the choice from the clicked radio's index without reading the page, so a half-typed number
// in an edit does not get checked in the middle of a switch.
void CLgtCndPag::Choose(int choice) {
  m_choice = choice;
  Refresh();
  SetModified();
}

// Rows 0 to 2 carry the same numbers as the first three choices, so the chosen row alone is
// enabled. Choices 3 and 4 have no value of their own and match no row, which disables all nine
// controls.
void CLgtCndPag::Refresh() {
  const int rows[3][3] = {{kEnergySlider, kEnergyEdit, kEnergyUnit},
                          {kTimeSlider, kTimeEdit, kTimeUnit},
                          {kCountSlider, kCountEdit, kCountUnit}};
  for (int row = 0; row < 3; ++row) {
    for (const int id : rows[row]) EnableItem(id, m_choice == row);
  }
  ShowSliders<CLgtCndPag>(*this, kConditionRows);
}

const DialogTemplate CLgtDirPag::kDialog{.id = 1010,
                                         .caption = "日時と方角",
                                         .width = 220,
                                         .height = 130,
                                         .controls = {
                                             {ControlKind::kLabel, IDC_STATIC, "日付：", 13, 14, 28, 8},
                                             {ControlKind::kDatePicker, CLgtDirPag::kDate, "", 42, 12, 76, 12},
                                             {ControlKind::kLabel, IDC_STATIC, "時刻：", 13, 34, 28, 8},
                                             {ControlKind::kTimePicker, CLgtDirPag::kTime, "", 42, 32, 76, 12},
                                             {ControlKind::kGroupBox, IDC_STATIC, "北の方角", 127, 5, 86, 118},
                                             {ControlKind::kLabel, IDC_STATIC, "角度：", 135, 102, 25, 8},
                                             {ControlKind::kEdit, CLgtDirPag::kAngle, "", 162, 100, 40, 12},
                                         }};

// Each picker names itself as the source and the other one as the target.
CLgtDirPag::CLgtDirPag() : CPropertyPage(kDialog) {
  OnChanged(kDate, [this] { PickerChanged(kDate, kTime); });
  OnChanged(kTime, [this] { PickerChanged(kTime, kDate); });
  OnChanged(kAngle, [this] { AngleTyped(); });
}

// The template has no entry for the compass, so it is made here, after the base has built the
// template's controls. The page is its Qt parent and deletes it. It has to be registered under
// kCompass before OnInitDialog and AngleTyped look it up by that id.
void CLgtDirPag::CreateControls() {
  CPropertyPage::CreateControls();
  auto* compass = new CCompassCtrl(this);
  compass->setGeometry(MapDialogRect(kCompassX, kCompassY, kCompassWidth, kCompassHeight));
  AddControl(kCompass, compass);
  connect(compass, &CCompassCtrl::Dragged, this, [this](double angle) { AngleDragged(angle); });
}

bool CLgtDirPag::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SetItemText(kAngle, FormatNorth(m_northAngle));
  Item<CCompassCtrl>(kCompass)->SetNorth(m_northAngle);
  // Both pickers get the complete date and time, though each shows one half, because PickerChanged
  // reads the complete value from whichever was used.
  Item<CDateTimeCtrl>(kDate)->SetTime(m_dateTime);
  Item<CDateTimeCtrl>(kTime)->SetTime(m_dateTime);
  return true;
}

void CLgtDirPag::DoDataExchange(CDataExchange& dx) { ExchangeNorth(dx, *this, kAngle, m_northAngle); }

// The picker that changed supplies the whole moment, and the other one must be brought in line.
// Otherwise the next change of the time would bring back the date that the time picker still held,
// and the other way round.
void CLgtDirPag::PickerChanged(int from, int to) {
  m_dateTime = Item<CDateTimeCtrl>(from)->GetTime();
  Item<CDateTimeCtrl>(to)->SetTime(m_dateTime);
  RecomputeDaylight();
  SetModified();
}

// Text that does not parse yet, as while typing, leaves the compass and the daylight alone. The
// edit is not rewritten here, so the user's caret and digits are not disturbed.
void CLgtDirPag::AngleTyped() {
  if (!ParseNorth(GetItemText(kAngle), m_northAngle)) return;
  Item<CCompassCtrl>(kCompass)->SetNorth(m_northAngle);
  RecomputeDaylight();
  SetModified();
}

// The counterpart of AngleTyped: the compass already shows the angle, so the edit is the control
// to update.
void CLgtDirPag::AngleDragged(double angle) {
  m_northAngle = angle;
  SetItemText(kAngle, FormatNorth(m_northAngle));
  RecomputeDaylight();
  SetModified();
}

// Replaces the calculation page's sun and sky with those of the current date, angle and clearness,
// including values entered by hand in the details. The sun and sky switches are left alone. No
// control needs a refresh, because these values appear in the detail dialog, which RunDetails
// fills each time.
void CLgtDirPag::RecomputeDaylight() {
  if (m_clcPage == nullptr) return;
  const DaylightPreview daylight = PreviewDaylight(m_dateTime, m_northAngle, m_clcPage->m_clearness);
  m_clcPage->m_sunColor = daylight.sunColor;
  m_clcPage->m_sunIlluminance = daylight.sunIlluminance;
  m_clcPage->m_skyColor = daylight.skyColor;
  m_clcPage->m_skyIlluminance = daylight.skyIlluminance;
}

// The pages are members of the sheet, so the links between them stay valid as long as the sheet
// lives.
CLgtPrp::CLgtPrp() : CPropertySheet(kCaption) {
  setObjectName("lgt::CLgtPrp");
  m_clcPage.m_dirPage = &m_dirPage;
  m_dirPage.m_clcPage = &m_clcPage;
  AddPage(&m_clcPage);
  AddPage(&m_cndPage);
  AddPage(&m_dirPage);
}

CLgtPrp::~CLgtPrp() = default;

// Needs a document with a calculation, which OpenLgtPrp checks. The sun lamp and the sky material
// may each be absent; their intensity then reads 0 with a default colour, and ReadBack skips the
// absent one.
void CLgtPrp::Fill(const CLightDoc& doc) {
  const CLgtClc& calc = *doc.clc;
  const CMaterial* sky = SkyMaterial(doc);
  const CLightSetup& setup = doc.state.setup;
  CLgtClcPag& p = m_clcPage;
  p.m_quality = setup.quality;
  p.m_useDaylight = setup.useDaylight;
  p.m_useDimming = setup.useDimming;
  m_dirPage.m_dateTime = CTime(setup.dateTime);
  m_dirPage.m_northAngle = setup.northAngle;
  p.m_sceneExtent = static_cast<float>(doc.state.sceneBox.GetMaxSize());
  p.m_uniformSpacing = calc.uniformSpacing;
  p.m_minSpacing = calc.minSpacing;
  p.m_subdivThreshold = calc.subdivThreshold;
  p.m_subdivByBrightness = calc.subdivByBrightness;
  p.m_directPrecision = calc.directPrecision;
  p.m_indirectPrecision = calc.indirectPrecision;
  p.m_skyPrecision = calc.skyPrecision;
  // Derived from the calculation's two switches, while m_useDaylight above comes from the stored
  // setup.
  p.m_daylight = Flag(calc.sunOn != 0 || calc.skyOn != 0);
  p.m_sunOn = calc.sunOn;
  p.m_skyOn = calc.skyOn;
  p.m_sunIlluminance = doc.sunLamp != nullptr ? doc.sunLamp->m_intensity : 0.0f;
  p.m_sunColor = doc.sunLamp != nullptr ? doc.sunLamp->m_color : CColor();
  p.m_skyIlluminance = sky != nullptr ? sky->m_emission : 0.0f;
  p.m_skyColor = sky != nullptr ? sky->m_color : CColor();
  p.m_clearness = static_cast<float>(calc.clearness);
  m_cndPage.m_stopMode = calc.stopMode;
  m_cndPage.m_iterationLimit = calc.iterationLimit;
  m_cndPage.m_energyThreshold = calc.energyThreshold;
  m_cndPage.m_timeLimit = calc.timeLimit;
  p.m_showProgress = calc.showProgress;
}

void CLgtPrp::ReadBack(CLightDoc& doc) const {
  CLgtClc& calc = *doc.clc;
  CMaterial* sky = SkyMaterial(doc);
  const CLgtClcPag& p = m_clcPage;
  CLightSetup& setup = doc.state.setup;
  setup.quality = p.m_quality;
  // Taken from the two sources and not from the check box, so the stored flag agrees with sunOn
  // and skyOn below.
  setup.useDaylight = Flag(p.m_skyOn != 0 || p.m_sunOn != 0);
  setup.useDimming = p.m_useDimming;
  setup.dateTime = static_cast<int32_t>(m_dirPage.m_dateTime.GetTime());
  setup.northAngle = m_dirPage.m_northAngle;
  // Has to run before the page's intensity and colours are assigned below; the other way round it
  // could replace what the user set. It needs the sun lamp, while the sky may be null.
  if (doc.sunLamp != nullptr) PlaceDaylight(*doc.sunLamp, sky, m_dirPage.m_dateTime, setup.northAngle, p.m_clearness);
  calc.dimming = p.m_useDimming;
  calc.uniformSpacing = p.m_uniformSpacing;
  calc.minSpacing = p.m_minSpacing;
  calc.subdivThreshold = p.m_subdivThreshold;
  calc.subdivByBrightness = static_cast<uint8_t>(p.m_subdivByBrightness);
  calc.directPrecision = p.m_directPrecision;
  calc.indirectPrecision = p.m_indirectPrecision;
  calc.sunOn = static_cast<uint8_t>(p.m_sunOn);
  calc.skyOn = static_cast<uint8_t>(p.m_skyOn);
  calc.skyPrecision = p.m_skyPrecision;
  calc.clearness = p.m_clearness;
  // The page's sun and sky win over the placed ones.
  if (doc.sunLamp != nullptr) {
    doc.sunLamp->m_intensity = p.m_sunIlluminance;
    doc.sunLamp->m_color = p.m_sunColor;
    // Comes last for the lamp, once its intensity and colour are final.
    doc.sunLamp->Calc();
  }
  if (sky != nullptr) {
    sky->m_emission = p.m_skyIlluminance;
    sky->m_color = p.m_skyColor;
  }
  calc.stopMode = m_cndPage.m_stopMode;
  calc.iterationLimit = m_cndPage.m_iterationLimit;
  calc.energyThreshold = m_cndPage.m_energyThreshold;
  calc.timeLimit = m_cndPage.m_timeLimit;
  calc.showProgress = p.m_showProgress;
}

// The early return protects Fill and ReadBack, which dereference the calculation. Apply reaches
// just the pages' own fields, so a sheet cancelled after Apply still leaves the document
// untouched. OK marks the document as modified even when no value differs.
int OpenLgtPrp(CLightDoc& doc) {
  if (doc.clc == nullptr) return 0;
  CLgtPrp sheet;
  sheet.Fill(doc);
  if (sheet.DoModal() != IDOK) return 0;
  sheet.ReadBack(doc);
  doc.state.modified = 1;
  return 1;
}

}  // namespace lgt
