#include "light/dialogs/LgtDspDlg.h"

#include "light/dialogs/LightScales.h"
#include "light/doc/LightDoc.h"
#include "light/solver/LgtClc.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/ScrollControls.h"

using namespace orv;

namespace lgt {
namespace {

constexpr double kExposureScale = 10000.0;  // brightness = this / exposure
constexpr double kPercent = 100.0;
constexpr float kMaxAmbient = 1000.0f;
constexpr double kMinBrightness = 0.1;
constexpr double kMaxBrightness = 1000000.0;
constexpr double kMinGamma = 0.1;
constexpr double kMaxGamma = 10.0;
constexpr int kTicks = 2;

bool SameChannels(const CColor& a, const CColor& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace

const DialogTemplate CLgtDspDlg::kDialog{
    .id = 132,
    .caption = "表示の設定",
    .width = 300,
    .height = 212,
    .controls = {
        {ControlKind::kLabel, IDC_STATIC, "明るさ", 10, 12, 40, 8},
        {ControlKind::kLabel, IDC_STATIC, "暗", 52, 12, 10, 8},
        {ControlKind::kSlider, CLgtDspDlg::kBrightnessSlider, "", 62, 8, 100, 16, kAutoTicks},
        {ControlKind::kLabel, IDC_STATIC, "明", 164, 12, 10, 8},
        {ControlKind::kEdit, CLgtDspDlg::kBrightnessEdit, "", 178, 10, 44, 12},
        {ControlKind::kLabel, IDC_STATIC, "ｺﾝﾄﾗｽﾄ", 10, 32, 40, 8},
        {ControlKind::kLabel, IDC_STATIC, "弱", 52, 32, 10, 8},
        {ControlKind::kSlider, CLgtDspDlg::kContrastSlider, "", 62, 28, 100, 16, kAutoTicks},
        {ControlKind::kLabel, IDC_STATIC, "強", 164, 32, 10, 8},
        {ControlKind::kEdit, CLgtDspDlg::kContrastEdit, "", 178, 30, 44, 12},
        {ControlKind::kLabel, IDC_STATIC, "ｶﾞﾝﾏ補正", 10, 52, 40, 8},
        {ControlKind::kLabel, IDC_STATIC, "濃", 52, 52, 10, 8},
        {ControlKind::kSlider, CLgtDspDlg::kGammaSlider, "", 62, 48, 100, 16, kAutoTicks},
        {ControlKind::kLabel, IDC_STATIC, "淡", 164, 52, 10, 8},
        {ControlKind::kEdit, CLgtDspDlg::kGammaEdit, "", 178, 50, 44, 12},
        {ControlKind::kCheckBox, CLgtDspDlg::kAmbientOn, "周囲光", 10, 72, 40, 10},
        {ControlKind::kLabel, CLgtDspDlg::kAmbientDark, "暗", 52, 72, 10, 8},
        {ControlKind::kSlider, CLgtDspDlg::kAmbientSlider, "", 62, 68, 100, 16, kAutoTicks},
        {ControlKind::kLabel, CLgtDspDlg::kAmbientBright, "明", 164, 72, 10, 8},
        {ControlKind::kEdit, CLgtDspDlg::kAmbientEdit, "", 178, 70, 44, 12},
        {ControlKind::kGroupBox, IDC_STATIC, "色のﾊﾞﾗﾝｽ", 7, 90, 286, 94},
        {ControlKind::kRadioButton, CLgtDspDlg::kAll, "全体 ( すべての色 )", 14, 102, 130, 10, kGroup},
        {ControlKind::kRadioButton, CLgtDspDlg::kHighlight, "ﾊｲﾗｲﾄ ( 明るい色)", 150, 102, 130, 10},
        {ControlKind::kRadioButton, CLgtDspDlg::kMidtone, "中間色 ( 中間の色 )", 14, 114, 130, 10},
        {ControlKind::kRadioButton, CLgtDspDlg::kShadow, "ｼｬﾄﾞｳ ( 暗い色 )", 150, 114, 130, 10},
        {ControlKind::kLabel, IDC_STATIC, "赤の強さ：", 14, 132, 44, 8},
        {ControlKind::kLabel, IDC_STATIC, "0", 60, 132, 8, 8},
        {ControlKind::kSlider, CLgtDspDlg::kRedSlider, "", 68, 128, 100, 15, kAutoTicks},
        {ControlKind::kLabel, IDC_STATIC, "100", 170, 132, 14, 8},
        {ControlKind::kEdit, CLgtDspDlg::kRedEdit, "", 188, 130, 40, 12},
        {ControlKind::kLabel, IDC_STATIC, "緑の強さ：", 14, 150, 44, 8},
        {ControlKind::kLabel, IDC_STATIC, "0", 60, 150, 8, 8},
        {ControlKind::kSlider, CLgtDspDlg::kGreenSlider, "", 68, 146, 100, 15, kAutoTicks},
        {ControlKind::kLabel, IDC_STATIC, "100", 170, 150, 14, 8},
        {ControlKind::kEdit, CLgtDspDlg::kGreenEdit, "", 188, 148, 40, 12},
        {ControlKind::kLabel, IDC_STATIC, "青の強さ：", 14, 168, 44, 8},
        {ControlKind::kLabel, IDC_STATIC, "0", 60, 168, 8, 8},
        {ControlKind::kSlider, CLgtDspDlg::kBlueSlider, "", 68, 164, 100, 15, kAutoTicks},
        {ControlKind::kLabel, IDC_STATIC, "100", 170, 168, 14, 8},
        {ControlKind::kEdit, CLgtDspDlg::kBlueEdit, "", 188, 166, 40, 12},
        {ControlKind::kButton, CLgtDspDlg::kReset, "ﾘｾｯﾄ(&R)", 7, 192, 50, 14},
        {ControlKind::kDefaultButton, IDOK, "OK", 131, 192, 50, 14},
        {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 187, 192, 50, 14},
        {ControlKind::kButton, CLgtDspDlg::kApply, "適用(&A)", 243, 192, 50, 14},
    }};

CLgtDspDlg::CLgtDspDlg(CLightDoc& doc, QWidget* parent) : CDialog(kDialog, parent), m_doc(doc), m_calc(*doc.clc) {
  for (const int id : {kAll, kHighlight, kMidtone, kShadow}) {
    OnClicked(id, [this] {
      UpdateData(true);
      LoadRows();
      SetSliders();
      UpdateData(false);
    });
  }
  OnClicked(kReset, [this] { Reset(); });
  OnClicked(kApply, [this] { Apply(); });
  OnClicked(kAmbientOn, [this] {
    UpdateData(true);
    EnableAmbient();
    UpdateData(false);
  });
}

void CLgtDspDlg::Fill() {
  const CLgtDsp& display = m_calc.display;
  m_brightness = RoundTenth(kExposureScale / display.exposure);
  m_gamma = display.gamma;
  m_contrast = display.contrast * kPercent;
  m_ambientScale = m_calc.ambientScale;
  m_ambientOn = m_calc.ambientOn;
  m_balance = {display.highlight, display.midtone, display.shadow};
}

void CLgtDspDlg::WriteBack() const {
  CLgtDsp& display = m_calc.display;
  display.exposure = kExposureScale / m_brightness;
  display.gamma = m_gamma;
  display.contrast = m_contrast / kPercent;
  m_calc.ambientScale = m_ambientScale;
  m_calc.ambientOn = static_cast<uint8_t>(m_ambientOn);
  display.highlight = m_balance[CLgtDsp::kHighlight];
  display.midtone = m_balance[CLgtDsp::kMidtone];
  display.shadow = m_balance[CLgtDsp::kShadow];
}

bool CLgtDspDlg::OnInitDialog() {
  for (const int id : {kBrightnessSlider, kContrastSlider, kAmbientSlider, kRedSlider, kGreenSlider, kBlueSlider}) {
    Item<CSliderCtrl>(id)->SetRange(0, kDisplaySteps);
    Item<CSliderCtrl>(id)->SetTicFreq(kTicks);
  }
  Item<CSliderCtrl>(kGammaSlider)->SetRange(0, kGammaSteps);
  Item<CSliderCtrl>(kGammaSlider)->SetTicFreq(kTicks);
  m_part = 0;
  LoadRows();
  SetSliders();
  CDialog::OnInitDialog();
  EnableAmbient();
  return true;
}

void CLgtDspDlg::DoDataExchange(CDataExchange& dx) {
  dx.Text(kAmbientEdit, m_ambientScale, 0.0f, kMaxAmbient);
  dx.Check(kAmbientOn, m_ambientOn);
  dx.Text(kBrightnessEdit, m_brightness, kMinBrightness, kMaxBrightness);
  dx.Text(kContrastEdit, m_contrast, 0.0, kPercent);
  dx.Text(kGammaEdit, m_gamma, kMinGamma, kMaxGamma);
  dx.Text(kRedEdit, m_red, 0.0, kPercent);
  dx.Text(kGreenEdit, m_green, 0.0, kPercent);
  dx.Text(kBlueEdit, m_blue, 0.0, kPercent);
  dx.Radio(kAll, m_part);
}

void CLgtDspDlg::OnOK() {
  if (!UpdateData(true)) return;
  StoreRows();
  EndDialog(IDOK);
}

void CLgtDspDlg::OnHScroll(int /*code*/, int pos, int id) {
  switch (id) {
    case kBrightnessSlider:
      m_brightness = kBrightnessScale.ToValue(pos);
      break;
    case kGammaSlider:
      m_gamma = kGammaScale.ToValue(pos);
      break;
    case kContrastSlider:
      m_contrast = kPercentScale.ToValue(pos);
      break;
    case kRedSlider:
      m_red = kPercentScale.ToValue(pos);
      break;
    case kGreenSlider:
      m_green = kPercentScale.ToValue(pos);
      break;
    case kBlueSlider:
      m_blue = kPercentScale.ToValue(pos);
      break;
    case kAmbientSlider:
      m_ambientScale = static_cast<float>(kAmbientScale.ToValue(pos));
      break;
    default:
      return;
  }
  StoreRows();
  UpdateData(false);
}

void CLgtDspDlg::LoadRows() {
  CColor shown;
  if (m_part == 0) {
    const bool same = SameChannels(m_balance[0], m_balance[1]) && SameChannels(m_balance[0], m_balance[2]);
    shown = same ? m_balance[0] : CColor();
  } else {
    shown = m_balance.at(static_cast<size_t>(m_part - 1));
  }
  m_red = RoundTenth(shown.r * kPercent);
  m_green = RoundTenth(shown.g * kPercent);
  m_blue = RoundTenth(shown.b * kPercent);
}

void CLgtDspDlg::StoreRows() {
  for (size_t i = 0; i < m_balance.size(); ++i) {
    if (m_part != 0 && static_cast<size_t>(m_part - 1) != i) continue;
    m_balance[i].r = static_cast<float>(m_red / kPercent);
    m_balance[i].g = static_cast<float>(m_green / kPercent);
    m_balance[i].b = static_cast<float>(m_blue / kPercent);
  }
}

void CLgtDspDlg::SetSliders() {
  Item<CSliderCtrl>(kBrightnessSlider)->SetPos(BrightnessToPos(m_brightness));
  Item<CSliderCtrl>(kGammaSlider)->SetPos(kGammaScale.ToPos(m_gamma));
  Item<CSliderCtrl>(kContrastSlider)->SetPos(kPercentScale.ToPos(m_contrast));
  Item<CSliderCtrl>(kRedSlider)->SetPos(kPercentScale.ToPos(m_red));
  Item<CSliderCtrl>(kGreenSlider)->SetPos(kPercentScale.ToPos(m_green));
  Item<CSliderCtrl>(kBlueSlider)->SetPos(kPercentScale.ToPos(m_blue));
  Item<CSliderCtrl>(kAmbientSlider)->SetPos(kAmbientScale.ToPos(m_ambientScale));
}

void CLgtDspDlg::EnableAmbient() {
  for (const int id : {kAmbientEdit, kAmbientSlider, kAmbientDark, kAmbientBright}) EnableItem(id, m_ambientOn != 0);
}

void CLgtDspDlg::Apply() {
  if (!UpdateData(true)) return;
  StoreRows();
  WriteBack();
  SetSliders();
  m_calc.InitAmbient(0);
  m_doc.state.redrawRequest = 1;
  m_doc.state.modified = 1;
}

void CLgtDspDlg::Reset() {
  for (CColor& balance : m_balance) balance = CColor(0.0f, 0.0f, 0.0f);
  LoadRows();
  SetSliders();
  UpdateData(false);
}

int OpenDisplay(CLightDoc& doc) {
  if (doc.clc == nullptr) return 0;
  CLgtDspDlg dialog(doc);
  dialog.Fill();
  if (dialog.DoModal() != IDOK) return 0;
  dialog.WriteBack();
  return 1;
}

}  // namespace lgt
