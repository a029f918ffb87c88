/*
 * Edits the detailed conditions of a calculation in one modal dialog, on public fields that hold
 * the starting values when it opens and the result after IDOK. Check boxes and edit fields travel
 * through DoDataExchange, the sliders are placed in OnInitDialog and read in OnOK, and the two
 * colours are pushed to their buttons by ShowColors. The daylight, sun and sky boxes are tied
 * together by the click handlers, which change the flags and then call Refresh. Moving the weather
 * slider or picking a colour changes the fields at once, so after a cancel they may hold
 * unfinished edits.
 */
#include "light/dialogs/LgtClcDtlDlg.h"

#include <cmath>

#include "light/dialogs/DaylightPreview.h"
#include "light/dialogs/LightScales.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/Buttons.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/ui/CommonDialogs.h"

using namespace orv;

namespace lgt {
namespace {

// DoDataExchange passes these limits with the fields; the spacings start at 1 mm, so a spacing of
// 0 is outside the range, while an illuminance of 0 is inside it.
constexpr float kMinSpacingLimit = 1.0f;
constexpr float kMaxSpacingLimit = 100000.0f;
constexpr float kMaxSkyIlluminance = 100000.0f;
constexpr float kMaxSunIlluminance = 900000.0f;
constexpr float kByteScale = 255.0f;

// Each channel to 8 bits and back; the fourth stays.
void Quantise(CColor& color) {
  // The pointers reach into the caller's colour, so it is changed in place. Truncation, not
  // rounding, picks the step: 0.5 * 255 = 127.5 becomes 127, and the channel ends as 127 / 255,
  // about 0.498.
  for (float* c : {&color.r, &color.g, &color.b}) *c = std::trunc(*c * kByteScale) / kByteScale;
}

}  // namespace

// The daylight check box lies on the top edge of the uncaptioned group box and serves as its
// title. Labels that Enable greys need an id of their own; the others share IDC_STATIC.
const DialogTemplate CLgtClcDtlDlg::kDialog{
    .id = 1009,
    .caption = "計算条件の詳細設定",
    .width = 300,
    .height = 178,
    .controls = {
        {ControlKind::kGroupBox, IDC_STATIC, "陰影の精度", 7, 7, 140, 80},
        {ControlKind::kCheckBox, CLgtClcDtlDlg::kByBrightness, "表示輝度による再分割判定", 13, 19, 128, 10},
        {ControlKind::kLabel, IDC_STATIC, "最小ﾎﾟﾘｺﾞﾝの間隔：", 13, 35, 72, 8},
        {ControlKind::kEdit, CLgtClcDtlDlg::kMinSpacing, "", 87, 33, 40, 12},
        {ControlKind::kLabel, IDC_STATIC, "㎜", 130, 35, 12, 8},
        {ControlKind::kLabel, IDC_STATIC, "均等なﾎﾟﾘｺﾞﾝの間隔：", 13, 51, 72, 8},
        {ControlKind::kEdit, CLgtClcDtlDlg::kUniformSpacing, "", 87, 49, 40, 12},
        {ControlKind::kLabel, IDC_STATIC, "㎜", 130, 51, 12, 8},
        {ControlKind::kLabel, IDC_STATIC, "再分割の感度：", 13, 69, 55, 8},
        {ControlKind::kLabel, IDC_STATIC, "低", 68, 69, 10, 8},
        {ControlKind::kSlider, CLgtClcDtlDlg::kThreshold, "", 78, 67, 52, 12, kAutoTicks},
        {ControlKind::kLabel, IDC_STATIC, "高", 131, 69, 10, 8},
        {ControlKind::kGroupBox, IDC_STATIC, "光源の精度", 7, 92, 140, 60},
        {ControlKind::kLabel, IDC_STATIC, "直接光の精度：", 13, 105, 55, 8},
        {ControlKind::kLabel, IDC_STATIC, "低", 68, 105, 10, 8},
        {ControlKind::kSlider, CLgtClcDtlDlg::kDirect, "", 78, 103, 52, 12, kAutoTicks},
        {ControlKind::kLabel, IDC_STATIC, "高", 131, 105, 10, 8},
        {ControlKind::kLabel, IDC_STATIC, "間接光の精度：", 13, 120, 55, 8},
        {ControlKind::kLabel, IDC_STATIC, "低", 68, 120, 10, 8},
        {ControlKind::kSlider, CLgtClcDtlDlg::kIndirect, "", 78, 118, 52, 12, kAutoTicks},
        {ControlKind::kLabel, IDC_STATIC, "高", 131, 120, 10, 8},
        {ControlKind::kLabel, CLgtClcDtlDlg::kSkyPrecisionLabel, "天空光の精度：", 13, 135, 55, 8},
        {ControlKind::kLabel, CLgtClcDtlDlg::kSkyLow, "低", 68, 135, 10, 8},
        {ControlKind::kSlider, CLgtClcDtlDlg::kSkyPrecision, "", 78, 133, 52, 12, kAutoTicks},
        {ControlKind::kLabel, CLgtClcDtlDlg::kSkyHigh, "高", 131, 135, 10, 8},
        {ControlKind::kGroupBox, IDC_STATIC, "", 153, 7, 140, 145},
        {ControlKind::kCheckBox, CLgtClcDtlDlg::kDaylight, "昼光", 159, 7, 34, 10},
        {ControlKind::kCheckBox, CLgtClcDtlDlg::kSun, "太陽光", 160, 21, 60, 10},
        {ControlKind::kLabel, CLgtClcDtlDlg::kSunLabel, "照度：", 170, 37, 25, 8},
        {ControlKind::kEdit, CLgtClcDtlDlg::kSunIlluminance, "", 196, 35, 50, 12},
        {ControlKind::kLabel, CLgtClcDtlDlg::kSunUnit, "lx", 249, 37, 10, 8},
        {ControlKind::kColorButton, CLgtClcDtlDlg::kSunColor, "", 263, 34, 24, 14},
        {ControlKind::kCheckBox, CLgtClcDtlDlg::kSky, "天空光", 160, 60, 60, 10},
        {ControlKind::kLabel, CLgtClcDtlDlg::kSkyLabel, "照度：", 170, 76, 25, 8},
        {ControlKind::kEdit, CLgtClcDtlDlg::kSkyIlluminance, "", 196, 74, 50, 12},
        {ControlKind::kLabel, CLgtClcDtlDlg::kSkyUnit, "lx", 249, 76, 10, 8},
        {ControlKind::kColorButton, CLgtClcDtlDlg::kSkyColor, "", 263, 73, 24, 14},
        {ControlKind::kLabel, CLgtClcDtlDlg::kWeatherLabel, "天候：", 160, 110, 25, 8},
        {ControlKind::kLabel, CLgtClcDtlDlg::kCloudy, "曇", 186, 110, 10, 8},
        {ControlKind::kSlider, CLgtClcDtlDlg::kWeather, "", 197, 108, 70, 12, kAutoTicks},
        {ControlKind::kLabel, CLgtClcDtlDlg::kClear, "晴", 269, 110, 10, 8},
        {ControlKind::kDefaultButton, IDOK, "OK", 187, 158, 50, 14},
        {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 243, 158, 50, 14},
    }};

CLgtClcDtlDlg::CLgtClcDtlDlg(QWidget* parent) : CDialog(kDialog, parent) {
  OnClicked(kDaylight, [this] {
    // The main switch sets both sources to its own new value, so switching daylight back on also
    // turns on a source that was off before.
    m_daylight = m_daylight == 0 ? 1 : 0;
    m_skyOn = m_sunOn = m_daylight;
    Refresh();
  });
  OnClicked(kSky, [this] {
    m_skyOn = m_skyOn == 0 ? 1 : 0;
    // Daylight stays on while at least one source is on. With the sun already off, clearing the
    // sky gives m_daylight 0, and Enable then greys both source boxes, so only the daylight box
    // can bring them back.
    m_daylight = m_sunOn != 0 || m_skyOn != 0 ? 1 : 0;
    Refresh();
  });
  OnClicked(kSun, [this] {
    m_sunOn = m_sunOn == 0 ? 1 : 0;
    m_daylight = m_sunOn != 0 || m_skyOn != 0 ? 1 : 0;
    Refresh();
  });
  OnClicked(kSunColor, [this] { ChooseColorOf(m_sunColor); });
  OnClicked(kSkyColor, [this] { ChooseColorOf(m_skyColor); });
}

// Sets up what DoDataExchange does not cover: the sliders, the enabled state and the colour
// buttons. The range goes in before the position so that the position is taken against the right
// limits.
bool CLgtClcDtlDlg::OnInitDialog() {
  const auto slider = [this](int id, int max, int pos) {
    auto* s = Item<CSliderCtrl>(id);
    s->SetRange(0, max);
    s->SetPos(pos);
  };
  slider(kThreshold, kDetailSteps, kThresholdScale.ToPos(m_subdivThreshold));
  // Precisions count from 1 and slider positions from 0: the default 5 sits at position 4, and
  // OnOK adds the 1 again.
  slider(kDirect, kDetailSteps, m_directPrecision - 1);
  slider(kIndirect, kDetailSteps, m_indirectPrecision - 1);
  slider(kSkyPrecision, kDetailSteps, m_skyPrecision - 1);
  slider(kWeather, kClearnessSteps, kClearnessScale.ToPos(m_clearness));
  Enable();
  ShowColors();
  CDialog::OnInitDialog();
  return true;
}

void CLgtClcDtlDlg::DoDataExchange(CDataExchange& dx) {
  dx.Check(kDaylight, m_daylight);
  dx.Check(kByBrightness, m_subdivByBrightness);
  dx.Text(kMinSpacing, m_minSpacing, kMinSpacingLimit, kMaxSpacingLimit, "最小ﾎﾟﾘｺﾞﾝの間隔");
  dx.Text(kUniformSpacing, m_uniformSpacing, kMinSpacingLimit, kMaxSpacingLimit, "均等なﾎﾟﾘｺﾞﾝの間隔");
  dx.Check(kSky, m_skyOn);
  dx.Text(kSkyIlluminance, m_skyIlluminance, 0.0f, kMaxSkyIlluminance, "天空光の照度");
  dx.Check(kSun, m_sunOn);
  dx.Text(kSunIlluminance, m_sunIlluminance, 0.0f, kMaxSunIlluminance, "太陽光の照度");
}

void CLgtClcDtlDlg::OnOK() {
  // The sliders are taken first: a refused field keeps the dialog open with them taken.
  m_subdivThreshold = static_cast<float>(kThresholdScale.ToValue(Item<CSliderCtrl>(kThreshold)->GetPos()));
  m_directPrecision = Item<CSliderCtrl>(kDirect)->GetPos() + 1;
  m_indirectPrecision = Item<CSliderCtrl>(kIndirect)->GetPos() + 1;
  m_skyPrecision = Item<CSliderCtrl>(kSkyPrecision)->GetPos() + 1;
  // The value comes from a whole slider position, so a clearness that lay between two steps
  // returns as a step's value even if the slider was not touched. The illuminances and colours are
  // not recomputed here.
  m_clearness = static_cast<float>(kClearnessScale.ToValue(Item<CSliderCtrl>(kWeather)->GetPos()));
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

// Only the weather slider acts while it moves; the others wait for OnOK. A move replaces both
// illuminances and both colours, including ones entered or picked by hand.
void CLgtClcDtlDlg::OnHScroll(int /*code*/, int pos, int id) {
  if (id != kWeather) return;
  m_clearness = static_cast<float>(kClearnessScale.ToValue(pos));
  const DaylightPreview daylight = PreviewDaylight(m_dateTime, m_northAngle, m_clearness);
  m_sunColor = CColor(daylight.sunColor.r, daylight.sunColor.g, daylight.sunColor.b);
  m_skyColor = CColor(daylight.skyColor.r, daylight.skyColor.g, daylight.skyColor.b);
  // The preview colours are taken over as three channels and Quantise leaves the fourth alone, so
  // it is set here.
  m_sunColor.a = m_skyColor.a = 1.0f;
  Quantise(m_sunColor);
  Quantise(m_skyColor);
  ShowColors();
  m_sunIlluminance = static_cast<float>(RoundThousandth(daylight.sunIlluminance));
  m_skyIlluminance = static_cast<float>(RoundThousandth(daylight.skyIlluminance));
  // Has to follow the two assignments above, since it copies the fields to the controls.
  UpdateData(false);
}

// Three groups follow three flags. The click handlers keep m_daylight at 1 while a source is on,
// but the starting values must agree as well: m_daylight 0 with m_sunOn 1 would leave the sun's
// fields usable under a greyed sun box. The sky precision slider follows the sky flag although it
// stands in the light source group.
void CLgtClcDtlDlg::Enable() {
  for (const int id : {kSun, kSky, kWeather, kWeatherLabel, kCloudy, kClear}) EnableItem(id, m_daylight != 0);
  for (const int id : {kSunIlluminance, kSunColor, kSunLabel, kSunUnit}) EnableItem(id, m_sunOn != 0);
  for (const int id :
       {kSkyIlluminance, kSkyColor, kSkyPrecision, kSkyLabel, kSkyUnit, kSkyPrecisionLabel, kSkyLow, kSkyHigh}) {
    EnableItem(id, m_skyOn != 0);
  }
}

// UpdateData does not carry the colours, so code that changes m_sunColor or m_skyColor must call
// this for the buttons to show it.
void CLgtClcDtlDlg::ShowColors() {
  Item<CColorButton>(kSunColor)->SetColor(m_sunColor.GetRGB());
  Item<CColorButton>(kSkyColor)->SetColor(m_skyColor.GetRGB());
}

// The picker works on a copy, so cancelling it leaves the field as it was. The illuminance is not
// adjusted to the new colour.
void CLgtClcDtlDlg::ChooseColorOf(CColor& color) {
  COLORREF chosen = color.GetRGB();
  if (!ChooseColor(chosen, true)) return;
  color.SetRGB(chosen);
  ShowColors();
}

// Both steps read the flags, so a handler must have settled all three before calling this.
void CLgtClcDtlDlg::Refresh() {
  UpdateData(false);
  Enable();
}

}  // namespace lgt
