#include "views/dialogs/MtlDlg.h"

#include <array>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "model/dialogs/material/MaterialTemplates.h"
#include "platform/CommonDialogs.h"
#include "platform/dialogs/Buttons.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/ListControls.h"
#include "platform/dialogs/ScrollControls.h"
#include "platform/dialogs/StaticControls.h"
#include "views/dialogs/ListSave.h"
#include "views/dialogs/PreviewPicture.h"
#include "views/dialogs/SliderScales.h"
#include "views/module/OrvViewApp.h"

using namespace orv;

namespace vw {
namespace {

constexpr float kMaxPercent = 100.0f;
constexpr float kMaxEmission = 100000.0f;
constexpr float kPercentToFactor = 0.01f;
constexpr float kFactorToPercent = 100.0f;
// The sample that a material file carries.
constexpr int kListSampleWidth = 73;
constexpr int kListSampleHeight = 60;

// One property row: check, slider, field and unit, at the row's top y.
std::array<ControlTemplate, 4> Row(int check, const char* text, int slider, int field, int y, const char* unit,
                                   int unitId = IDC_STATIC) {
  return {{{ControlKind::kCheckBox, check, text, 18, y + 1, 46, 10},
           {ControlKind::kSlider, slider, "", 66, y, 59, 13},
           {ControlKind::kEdit, field, "", 126, y, 29, 13, kRightAlign},
           {ControlKind::kLabel, unitId, unit, 158, y + 3, 30, 8}}};
}

DialogTemplate MakeTemplate() {
  using C = CMtlDlg;
  DialogTemplate t{.id = 224, .caption = "質感の設定", .width = 217, .height = 155, .fontName = "ＭＳ ゴシック"};
  t.controls = {
      {ControlKind::kPicture, C::kPreview, "", 5, 5, 57, 50, kFrame | kCentre},
      {ControlKind::kLabel, IDC_STATIC, "名前：", 68, 7, 38, 8},
      {ControlKind::kEdit, C::kName, "", 108, 5, 47, 13},
      {ControlKind::kLabel, IDC_STATIC, "色：", 68, 25, 38, 8},
      {ControlKind::kColorButton, C::kColor, "", 108, 23, 47, 13},
      {ControlKind::kLabel, IDC_STATIC, "ﾃﾝﾌﾟﾚｰﾄ：", 68, 43, 38, 8},
      {ControlKind::kComboBox, C::kTemplate, "", 108, 41, 47, 68},
  };
  const auto add = [&t](const std::array<ControlTemplate, 4>& row) {
    t.controls.insert(t.controls.end(), row.begin(), row.end());
  };
  add(Row(C::kReflectanceOn, "反射率 ：", C::kReflectanceSlider, C::kReflectance, 60, "%"));
  add(Row(C::kHighlightOn, "ﾊｲﾗｲﾄ  ：", C::kHighlightSlider, C::kHighlight, 75, "%"));
  add(Row(C::kGlossOn, "光沢   ：", C::kGlossSlider, C::kGloss, 90, "%"));
  t.controls[t.controls.size() - 4].style = kHidden;
  // The gloss switch follows the highlight switch; a label stands in its place.
  t.controls.push_back({ControlKind::kLabel, IDC_STATIC, "光沢   ：", 25, 92, 38, 8});
  add(Row(C::kTransparencyOn, "透明度 ：", C::kTransparencySlider, C::kTransparency, 105, "%"));
  add(Row(C::kEmissionOn, "発光   ：", C::kEmissionSlider, C::kEmission, 120, "lm/㎡"));
  add(Row(C::kReflectionOn, "ﾘﾌﾚｸｼｮﾝ：", C::kReflectionSlider, C::kReflection, 136, "%", C::kReflectionUnit));
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kDefaultButton, IDOK, "OK", 165, 5, 45, 14},
                                          {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 165, 23, 45, 14},
                                          {ControlKind::kButton, C::kSaveToList, "ﾘｽﾄに保存", 165, 41, 45, 14},
                                          {ControlKind::kButton, C::kUpdate, "更新", 165, 60, 45, 14, kHidden | kDisabled},
                                          {ControlKind::kButton, C::kShortEnd, "", 165, 80, 45, 62, kHidden},
                                      });
  return t;
}

constexpr std::array<int, 6> kSliders = {CMtlDlg::kReflectanceSlider, CMtlDlg::kHighlightSlider,
                                         CMtlDlg::kGlossSlider,       CMtlDlg::kTransparencySlider,
                                         CMtlDlg::kEmissionSlider,    CMtlDlg::kReflectionSlider};

}  // namespace

const DialogTemplate CMtlDlg::kDialog = MakeTemplate();

CMtlDlg::CMtlDlg(int saveToList, int /*unused*/, QWidget* parent)
    : CDialog(kDialog, parent), m_saveToList(saveToList), m_work(std::make_unique<CMaterial>()) {
  for (const int field : {kName, kReflectance, kHighlight, kGloss, kTransparency, kEmission, kReflection}) {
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
  toggle(kTransparencyOn, m_transparencyOn);
  toggle(kEmissionOn, m_emissionOn);
  toggle(kGlossOn, m_glossOn);
  toggle(kReflectionOn, m_reflectionOn);
  // The highlight switch carries the gloss switch with it.
  OnClicked(kHighlightOn, [this] {
    m_highlightOn = m_glossOn = !m_highlightOn;
    UpdateData(false);
    Refresh();
  });
  OnSelChange(kTemplate, [this] { ChooseTemplate(); });
  OnClicked(kColor, [this] { ChooseColorOfMaterial(); });
  OnClicked(kSaveToList, [this] { SaveToList(); });
}

CMtlDlg::~CMtlDlg() = default;

void CMtlDlg::SetData(const CMaterial& material) {
  m_name = material.GetName();
  m_templateIndex = material.m_template;
  m_reflectanceOn = material.m_reflectanceOn;
  m_glossOn = material.m_glossOn;
  m_highlightOn = material.m_highlightOn;
  m_transparencyOn = material.m_transparencyOn;
  m_emissionOn = material.m_emissionOn;
  m_reflectionOn = material.m_reflectionOn;
  m_color = material.m_color;
  m_reflectance = material.m_reflectance * kFactorToPercent;
  m_gloss = material.m_gloss * kFactorToPercent;
  m_highlight = material.m_highlight * kFactorToPercent;
  m_transparency = material.m_transparency * kFactorToPercent;
  m_emission = material.m_emission;
  m_reflection = material.m_reflection * kFactorToPercent;
  m_work = std::make_unique<CMaterial>(material);
  m_work->SetSample(nullptr);
}

int CMtlDlg::GetData(CMaterial& material) const {
  material.SetName(m_name);
  material.m_number = m_work->m_number;
  material.m_template = m_templateIndex;
  material.m_reflectanceOn = static_cast<uint8_t>(m_reflectanceOn);
  material.m_glossOn = static_cast<uint8_t>(m_glossOn);
  material.m_highlightOn = static_cast<uint8_t>(m_highlightOn);
  material.m_transparencyOn = static_cast<uint8_t>(m_transparencyOn);
  material.m_emissionOn = static_cast<uint8_t>(m_emissionOn);
  material.m_reflectionOn = static_cast<uint8_t>(m_reflectionOn);
  material.m_color = m_color;
  material.m_reflectance = m_reflectance * kPercentToFactor;
  material.m_gloss = m_gloss * kPercentToFactor;
  material.m_highlight = m_highlight * kPercentToFactor;
  material.m_transparency = m_transparency * kPercentToFactor;
  material.m_emission = m_emission;
  material.m_reflection = m_reflection * kPercentToFactor;
  return 1;
}

bool CMtlDlg::OnInitDialog() {
  EnableItem(kSaveToList, m_saveToList != 0);
  auto* templates = Item<CComboBox>(kTemplate);
  mdl::FillMaterialTemplateList(templates);
  for (const int slider : kSliders) {
    Item<CSliderCtrl>(slider)->SetRange(0, kMaterialSteps);
  }
  Item<CColorButton>(kColor)->SetColor(m_color.GetRGB());
  CDialog::OnInitDialog();
  Refresh();
  // The reflection row stays out of sight: the dialog ends above it.
  for (const int id : {kReflectionOn, kReflectionSlider, kReflection, kReflectionUnit}) {
    ShowItem(id, false);
  }
  setFixedSize(width(), GetDlgItem(kShortEnd)->geometry().bottom() + 1);
  return true;
}

void CMtlDlg::DoDataExchange(CDataExchange& dx) {
  dx.Text(kName, m_name);
  dx.Check(kReflectanceOn, m_reflectanceOn);
  dx.Text(kReflectance, m_reflectance, 0.0f, kMaxPercent);
  dx.Check(kHighlightOn, m_highlightOn);
  dx.Text(kHighlight, m_highlight, 0.0f, kMaxPercent);
  dx.Check(kGlossOn, m_glossOn);
  dx.Text(kGloss, m_gloss, 0.0f, kMaxPercent);
  dx.Check(kTransparencyOn, m_transparencyOn);
  dx.Text(kTransparency, m_transparency, 0.0f, kMaxPercent);
  dx.Check(kEmissionOn, m_emissionOn);
  dx.Text(kEmission, m_emission, 0.0f, kMaxEmission);
  dx.Check(kReflectionOn, m_reflectionOn);
  dx.Text(kReflection, m_reflection, 0.0f, kMaxPercent);
}

void CMtlDlg::OnHScroll(int /*code*/, int /*pos*/, int id) {
  const auto* slider = Item<CSliderCtrl>(id);
  if (!slider) {
    return;
  }
  const float value = MaterialPosToValue(slider->GetPos());
  switch (id) {
    case kReflectanceSlider: m_reflectance = value; break;
    case kHighlightSlider: m_highlight = value; break;
    case kGlossSlider: m_gloss = value; break;
    case kTransparencySlider: m_transparency = value; break;
    case kEmissionSlider: m_emission = value; break;
    case kReflectionSlider: m_reflection = value; break;
    default: return;
  }
  UpdateData(false);
  Refresh();
}

void CMtlDlg::ReadBack() {
  if (UpdateData(true)) {
    Refresh();
  }
}

void CMtlDlg::Refresh() {
  Item<CComboBox>(kTemplate)->SetCurSel(m_templateIndex < 0 ? 0 : m_templateIndex + 1);
  const std::array<std::pair<int, int>, 6> rows = {{{kReflectanceOn, m_reflectanceOn},
                                                    {kGlossOn, m_glossOn},
                                                    {kHighlightOn, m_highlightOn},
                                                    {kTransparencyOn, m_transparencyOn},
                                                    {kEmissionOn, m_emissionOn},
                                                    {kReflectionOn, m_reflectionOn}}};
  // Each switch enables the slider and field of its row.
  const std::array<std::pair<int, int>, 6> controls = {{{kReflectanceSlider, kReflectance},
                                                        {kGlossSlider, kGloss},
                                                        {kHighlightSlider, kHighlight},
                                                        {kTransparencySlider, kTransparency},
                                                        {kEmissionSlider, kEmission},
                                                        {kReflectionSlider, kReflection}}};
  for (size_t i = 0; i < rows.size(); ++i) {
    EnableItem(controls[i].first, rows[i].second != 0);
    EnableItem(controls[i].second, rows[i].second != 0);
  }
  Item<CSliderCtrl>(kReflectanceSlider)->SetPos(PercentToPos(m_reflectance));
  Item<CSliderCtrl>(kGlossSlider)->SetPos(PercentToPos(m_gloss));
  Item<CSliderCtrl>(kHighlightSlider)->SetPos(PercentToPos(m_highlight));
  Item<CSliderCtrl>(kTransparencySlider)->SetPos(PercentToPos(m_transparency));
  Item<CSliderCtrl>(kEmissionSlider)->SetPos(EmissionToPos(m_emission));
  Item<CSliderCtrl>(kReflectionSlider)->SetPos(PercentToPos(m_reflection));
  TakeValues();
  auto* preview = Item<CPictureCtrl>(kPreview);
  const QSize size = PreviewSize(*preview);
  ShowPreview(*preview, m_work->CreateSample(size.width(), size.height()));
}

void CMtlDlg::TakeValues() {
  m_work->m_reflectanceOn = static_cast<uint8_t>(m_reflectanceOn);
  m_work->m_glossOn = static_cast<uint8_t>(m_glossOn);
  m_work->m_highlightOn = static_cast<uint8_t>(m_highlightOn);
  m_work->m_transparencyOn = static_cast<uint8_t>(m_transparencyOn);
  m_work->m_emissionOn = static_cast<uint8_t>(m_emissionOn);
  m_work->m_reflectance = m_reflectance * kPercentToFactor;
  m_work->m_gloss = m_gloss * kPercentToFactor;
  m_work->m_highlight = m_highlight * kPercentToFactor;
  m_work->m_transparency = m_transparency * kPercentToFactor;
  m_work->m_emission = m_emission;
  m_work->m_color = m_color;
}

void CMtlDlg::ChooseTemplate() {
  const int entry = Item<CComboBox>(kTemplate)->GetCurSel();
  if (entry <= 0) {
    m_templateIndex = -1;
    return;
  }
  m_templateIndex = entry - 1;
  const mdl::MaterialTemplate& chosen = mdl::kMaterialTemplates.at(static_cast<size_t>(m_templateIndex));
  m_reflectanceOn = chosen.reflectanceOn;
  m_reflectance = chosen.reflectance;
  m_highlightOn = chosen.highlightOn;
  m_highlight = chosen.highlight;
  m_gloss = chosen.highlight;
  m_transparencyOn = chosen.transparencyOn;
  m_transparency = chosen.transparency;
  m_emissionOn = chosen.emissionOn;
  m_emission = chosen.emission;
  UpdateData(false);
  Refresh();
}

void CMtlDlg::ChooseColorOfMaterial() {
  COLORREF color = m_color.GetRGB();
  if (!ChooseColor(color, true)) {
    return;
  }
  m_color.SetRGB(color);
  Refresh();
  Item<CColorButton>(kColor)->SetColor(m_color.GetRGB());
}

void CMtlDlg::SaveToList() {
  if (!UpdateData(true)) {
    return;
  }
  const auto path = ChooseListPath(theApp.m_folders.material, m_name, ".kvc");
  if (!path) {
    return;
  }
  TakeValues();
  m_work->SetName(m_name);
  std::unique_ptr<CBMP> preview = m_work->ReleaseSample();
  m_work->CreateSample(kListSampleWidth, kListSampleHeight);
  const bool saved = SaveListFile(*path, [this](const std::string& file) { return m_work->Save(file, 1); });
  m_work->SetSample(std::move(preview));
  if (saved) {
    m_savedToList = 1;
  }
}

}  // namespace vw
