#include "model/dialogs/material/MtlDlg.h"

#include <array>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "model/dialogs/material/MaterialTemplates.h"
#include "model/dialogs/sliders/LengthSlider.h"
#include "platform/CommonDialogs.h"
#include "platform/dialogs/Buttons.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/ListControls.h"
#include "platform/dialogs/ScrollControls.h"
#include "platform/dialogs/StaticControls.h"

using namespace orv;

namespace mdl {
namespace {

constexpr int kSliderMax = 10;
constexpr float kStep = 10.0f;  // percent, or lm/m², per slider position
constexpr float kMaxPercent = 100.0f;
constexpr float kMaxEmission = 10000.0f;
constexpr float kPercentToFactor = 0.01f;
constexpr float kFactorToPercent = 100.0f;

// One property row at its top y: switch, slider, field and unit.
std::array<ControlTemplate, 4> Row(int check, const char* text, int slider, int field, int y, const char* unit) {
  return {{{ControlKind::kCheckBox, check, text, 5, y + 1, 50, 10},
           {ControlKind::kSlider, slider, "", 57, y, 58, 13},
           {ControlKind::kEdit, field, "", 117, y, 30, 13, kRightAlign},
           {ControlKind::kLabel, IDC_STATIC, unit, 150, y + 3, 26, 8}}};
}

DialogTemplate MakeTemplate() {
  using C = CMtlDlg;
  DialogTemplate t{.id = 224, .caption = "質感の設定", .width = 222, .height = 140, .fontName = "ＭＳ ゴシック"};
  t.controls = {
      {ControlKind::kPicture, C::kPreview, "", 5, 5, 57, 50, kFrame | kCentre},
      {ControlKind::kLabel, IDC_STATIC, "名前：", 65, 7, 36, 8},
      {ControlKind::kEdit, C::kName, "", 102, 5, 57, 13},
      {ControlKind::kLabel, IDC_STATIC, "色：", 65, 25, 36, 8},
      {ControlKind::kColorButton, C::kColor, "", 102, 23, 57, 13},
      {ControlKind::kLabel, IDC_STATIC, "ﾃﾝﾌﾟﾚｰﾄ：", 65, 43, 36, 8},
      {ControlKind::kComboBox, C::kTemplate, "", 102, 41, 57, 68},
  };
  const auto add = [&t](const std::array<ControlTemplate, 4>& row) {
    t.controls.insert(t.controls.end(), row.begin(), row.end());
  };
  add(Row(C::kReflectanceOn, "反射率 ：", C::kReflectanceSlider, C::kReflectance, 60, "%"));
  add(Row(C::kHighlightOn, "ﾊｲﾗｲﾄ  ：", C::kHighlightSlider, C::kHighlight, 75, "%"));
  add(Row(C::kGlossOn, "光沢   ：", C::kGlossSlider, C::kGloss, 90, "%"));
  // The gloss switch follows the highlight switch: hidden, a label in its place.
  t.controls[t.controls.size() - 4].style = kHidden;
  t.controls.push_back({ControlKind::kLabel, IDC_STATIC, "光沢   ：", 17, 92, 38, 8});
  add(Row(C::kTransparencyOn, "透明度 ：", C::kTransparencySlider, C::kTransparency, 105, "%"));
  add(Row(C::kEmissionOn, "発光   ：", C::kEmissionSlider, C::kEmission, 120, "lm/㎡"));
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kDefaultButton, IDOK, "OK", 165, 5, 50, 14},
                                          {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 165, 23, 50, 14},
                                          {ControlKind::kButton, C::kSaveToList, "ﾘｽﾄに保存", 165, 41, 50, 14},
                                          {ControlKind::kButton, C::kUpdate, "更新", 165, 60, 50, 14, kHidden | kDisabled},
                                      });
  return t;
}

// Slider position of a percentage: 20 % gives 2, 25 % gives 3, 24.9 % gives 2.
int PercentToPos(float percent) { return TruncateToInt((percent + 0.001f) * 0.1f + 0.5f); }
// Of an emission: a tenth.
int EmissionToPos(float emission) { return TruncateToInt(emission * 0.1f); }

}  // namespace

const DialogTemplate CMtlDlg::kDialog = MakeTemplate();

CMtlDlg::CMtlDlg(QWidget* parent) : CDialog(kDialog, parent), m_work(std::make_unique<CMaterial>()) {
  for (const int field : {kName, kReflectance, kHighlight, kGloss, kTransparency, kEmission}) {
    OnChanged(field, [this] { ReadBack(); });
  }
  OnClicked(kUpdate, [this] { ReadBack(); });
  const auto toggle = [this](int check, int& flag) {
    OnClicked(check, [this, &flag] {
      flag = !flag;
      UpdateData(false);
      Refresh();
    });
  };
  toggle(kReflectanceOn, m_reflectanceOn);
  toggle(kGlossOn, m_glossOn);
  toggle(kTransparencyOn, m_transparencyOn);
  toggle(kEmissionOn, m_emissionOn);
  // The highlight switch sets the gloss switch along with it.
  OnClicked(kHighlightOn, [this] {
    const int on = !m_highlightOn;
    m_highlightOn = on;
    m_glossOn = on;
    UpdateData(false);
    Refresh();
  });
  OnSelChange(kTemplate, [this] { ChooseTemplate(); });
  OnClicked(kColor, [this] { ChooseColorOfMaterial(); });
}

CMtlDlg::~CMtlDlg() = default;

void CMtlDlg::SetData(const CMaterial& material) {
  m_work = std::make_unique<CMaterial>(material);
  m_work->SetSample(nullptr);
  m_name = material.GetName();
  m_templatePos = material.m_template < 0 ? 0 : material.m_template + 1;
  m_reflectanceOn = material.m_reflectanceOn;
  m_glossOn = material.m_glossOn;
  m_highlightOn = material.m_highlightOn;
  m_transparencyOn = material.m_transparencyOn;
  m_emissionOn = material.m_emissionOn;
  m_color = material.m_color;
  m_reflectance = material.m_reflectance * kFactorToPercent;
  m_gloss = material.m_gloss * kFactorToPercent;
  m_highlight = material.m_highlight * kFactorToPercent;
  m_transparency = material.m_transparency * kFactorToPercent;
  m_emission = material.m_emission;
}

int CMtlDlg::GetData(CMaterial& material) const {
  material.SetName(m_name);
  material.m_template = m_templatePos - 1;
  material.m_reflectanceOn = static_cast<uint8_t>(m_reflectanceOn);
  material.m_glossOn = static_cast<uint8_t>(m_glossOn);
  material.m_highlightOn = static_cast<uint8_t>(m_highlightOn);
  material.m_transparencyOn = static_cast<uint8_t>(m_transparencyOn);
  material.m_emissionOn = static_cast<uint8_t>(m_emissionOn);
  material.m_color = m_color;
  material.m_reflectance = m_reflectance * kPercentToFactor;
  material.m_gloss = m_gloss * kPercentToFactor;
  material.m_highlight = m_highlight * kPercentToFactor;
  material.m_transparency = m_transparency * kPercentToFactor;
  material.m_emission = m_emission;
  return 1;
}

bool CMtlDlg::OnInitDialog() {
  auto* templates = Item<CComboBox>(kTemplate);
  FillMaterialTemplateList(templates);
  for (const int slider : {kReflectanceSlider, kHighlightSlider, kGlossSlider, kTransparencySlider, kEmissionSlider}) {
    Item<CSliderCtrl>(slider)->SetRange(0, kSliderMax);
  }
  EnableItem(kSaveToList, false);
  m_previewSize = Item<CPictureCtrl>(kPreview)->ContentsSize() - QSize(2, 2);
  CDialog::OnInitDialog();
  Refresh();
  return true;
}

void CMtlDlg::DoDataExchange(CDataExchange& dx) {
  dx.Text(kName, m_name);
  dx.Index(kTemplate, m_templatePos);
  dx.Check(kReflectanceOn, m_reflectanceOn);
  dx.Check(kHighlightOn, m_highlightOn);
  dx.Check(kGlossOn, m_glossOn);
  dx.Check(kTransparencyOn, m_transparencyOn);
  dx.Check(kEmissionOn, m_emissionOn);
  dx.Text(kReflectance, m_reflectance, 0.0f, kMaxPercent);
  dx.Text(kHighlight, m_highlight, 0.0f, kMaxPercent);
  dx.Text(kGloss, m_gloss, 0.0f, kMaxPercent);
  dx.Text(kTransparency, m_transparency, 0.0f, kMaxPercent);
  dx.Text(kEmission, m_emission, 0.0f, kMaxEmission);
}

void CMtlDlg::OnHScroll(int /*code*/, int pos, int id) {
  const float value = pos * kStep;
  switch (id) {
    case kReflectanceSlider: m_reflectance = value; break;
    case kHighlightSlider: m_highlight = value; break;
    case kGlossSlider: m_gloss = value; break;
    case kTransparencySlider: m_transparency = value; break;
    case kEmissionSlider: m_emission = value; break;
    default: return;
  }
  UpdateData(false);
  UpdatePreview();
}

void CMtlDlg::ReadBack() {
  if (UpdateData(true)) Refresh();
}

void CMtlDlg::Refresh() {
  Item<CComboBox>(kTemplate)->SetCurSel(m_templatePos);
  const struct {
    int slider;
    int field;
    int on;
  } rows[] = {{kReflectanceSlider, kReflectance, m_reflectanceOn},
              {kGlossSlider, kGloss, m_glossOn},
              {kHighlightSlider, kHighlight, m_highlightOn},
              {kTransparencySlider, kTransparency, m_transparencyOn},
              {kEmissionSlider, kEmission, m_emissionOn}};
  for (const auto& row : rows) {
    EnableItem(row.slider, row.on != 0);
    EnableItem(row.field, row.on != 0);
  }
  Item<CSliderCtrl>(kReflectanceSlider)->SetPos(PercentToPos(m_reflectance));
  Item<CSliderCtrl>(kGlossSlider)->SetPos(PercentToPos(m_gloss));
  Item<CSliderCtrl>(kHighlightSlider)->SetPos(PercentToPos(m_highlight));
  Item<CSliderCtrl>(kTransparencySlider)->SetPos(PercentToPos(m_transparency));
  Item<CSliderCtrl>(kEmissionSlider)->SetPos(EmissionToPos(m_emission));
  Item<CColorButton>(kColor)->SetColor(m_color.GetRGB());
  UpdatePreview();
}

void CMtlDlg::UpdatePreview() {
  CMaterial& work = *m_work;
  work.m_reflectanceOn = static_cast<uint8_t>(m_reflectanceOn);
  work.m_glossOn = static_cast<uint8_t>(m_glossOn);
  work.m_highlightOn = static_cast<uint8_t>(m_highlightOn);
  work.m_transparencyOn = static_cast<uint8_t>(m_transparencyOn);
  work.m_emissionOn = static_cast<uint8_t>(m_emissionOn);
  work.m_reflectance = m_reflectance * kPercentToFactor;
  work.m_gloss = m_gloss * kPercentToFactor;
  work.m_highlight = m_highlight * kPercentToFactor;
  work.m_transparency = m_transparency * kPercentToFactor;
  work.m_emission = m_emission;
  work.m_color = m_color;
  auto* frame = Item<CPictureCtrl>(kPreview);
  const CBMP* sample = work.CreateSample(m_previewSize.width(), m_previewSize.height());
  if (sample == nullptr || !sample->HasPixels()) {
    frame->SetPicture({});
    return;
  }
  frame->SetPicture(ImageFromDib(*sample->m_pInfoHeader, sample->m_pBits.data()));
}

void CMtlDlg::ChooseTemplate() {
  const int pos = Item<CComboBox>(kTemplate)->GetCurSel();
  if (pos < 0) return;
  m_templatePos = pos;
  if (pos > 0) {
    const MaterialTemplate& entry = kMaterialTemplates[static_cast<size_t>(pos - 1)];
    m_reflectanceOn = entry.reflectanceOn;
    m_reflectance = entry.reflectance;
    m_highlightOn = entry.highlightOn;
    m_highlight = entry.highlight;
    m_gloss = entry.highlight;
    m_transparencyOn = entry.transparencyOn;
    m_transparency = entry.transparency;
    m_emissionOn = entry.emissionOn;
    m_emission = entry.emission;
  }
  UpdateData(false);
  Refresh();
}

void CMtlDlg::ChooseColorOfMaterial() {
  COLORREF chosen = m_color.GetRGB();
  if (!ChooseColor(chosen, true)) return;
  m_color.SetRGB(chosen);
  Item<CColorButton>(kColor)->SetColor(chosen);
  UpdatePreview();
}

}  // namespace mdl
