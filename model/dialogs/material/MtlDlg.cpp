/*
 * Runs the material dialog around one set of values, m_fields. Typed text enters through
 * DoDataExchange, slider moves through OnHScroll, and clicks change the values directly; each path
 * then brings the preview back in line. m_work serves only to render that preview: ToAppearance
 * overwrites its look before each sample, while GetData writes from m_fields. SetData belongs
 * before the dialog opens, because OnInitDialog shows what m_fields holds by then.
 */
#include "model/dialogs/material/MtlDlg.h"

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "model/dialogs/material/MaterialRows.h"
#include "model/dialogs/material/MaterialTemplates.h"
#include "model/dialogs/sliders/MaterialScale.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/SliderRows.h"
#include "platform/dialogs/controls/Buttons.h"
#include "platform/dialogs/controls/ListControls.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/dialogs/controls/StaticControls.h"
#include "platform/ui/CommonDialogs.h"

using namespace orv;

namespace mdl {
namespace {

// Upper limit of the emission row, in lm/m²; the other four rows stop at 100 percent.
constexpr float kMaxEmission = 10000.0f;

const auto kPropertyRows = MaterialPropertyRows<CMtlDlg>(kMaxEmission);

DialogTemplate MakeTemplate() {
  DialogTemplate t{.id = 224, .caption = "質感の設定", .width = 217, .height = 140, .fontName = "ＭＳ ゴシック"};
  AddMaterialControls<CMtlDlg>(t);
  return t;
}

}  // namespace

const DialogTemplate CMtlDlg::kDialog = MakeTemplate();

CMtlDlg::CMtlDlg(QWidget* parent) : CDialog(kDialog, parent), m_work(std::make_unique<CMaterial>()) {
  for (const int field : {kName, kReflectance, kHighlight, kGloss, kTransparency, kEmission}) {
    OnChanged(field, [this] { ReadBack(); });
  }
  OnClicked(kUpdate, [this] { ReadBack(); });
  const auto toggle = [this](int check, int& flag) {
    // The handler keeps a reference to the member of m_fields itself, so it stays valid as long as
    // the dialog does.
    OnClicked(check, [this, &flag] {
      flag = !flag;
      UpdateData(false);
      Refresh();
    });
  };
  toggle(kReflectanceOn, m_fields.reflectanceOn);
  toggle(kGlossOn, m_fields.glossOn);
  toggle(kTransparencyOn, m_fields.transparencyOn);
  toggle(kEmissionOn, m_fields.emissionOn);
  // The highlight switch sets the gloss switch along with it.
  OnClicked(kHighlightOn, [this] {
    // Both switches take the new highlight state, whatever the gloss was: highlight 0 with gloss 1
    // becomes 1 and 1, and the next click gives 0 and 0.
    const int on = !m_fields.highlightOn;
    m_fields.highlightOn = on;
    m_fields.glossOn = on;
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
  m_fields.FromMaterial(material);
}

int CMtlDlg::GetData(CMaterial& material) const {
  m_fields.ToMaterial(material);
  return 1;
}

bool CMtlDlg::OnInitDialog() {
  // The list entries, the slider set-up and m_previewSize must all be in place before Refresh,
  // which selects a list position, moves the sliders and renders at that size.
  auto* templates = Item<CComboBox>(kTemplate);
  FillMaterialTemplateList(templates);
  InitSliders<MaterialFields>(*this, kPropertyRows);
  EnableItem(kSaveToList, false);
  m_previewSize = Item<CPictureCtrl>(kPreview)->ContentsSize() - QSize(2, 2);
  CDialog::OnInitDialog();
  Refresh();
  return true;
}

void CMtlDlg::DoDataExchange(CDataExchange& dx) {
  dx.Text(kName, m_fields.name);
  // Works in both directions: template index 3 is shown as position 4, and position 0 is read back
  // as -1.
  int templatePos = m_fields.templateIndex + 1;  // the list has "ﾕｰｻﾞｰ定義" first
  dx.Index(kTemplate, templatePos);
  m_fields.templateIndex = templatePos - 1;
  ExchangeFields<MaterialFields>(dx, m_fields, kPropertyRows);
}

void CMtlDlg::OnHScroll(int /*code*/, int pos, int id) {
  if (!TakeSlider<MaterialFields>(m_fields, kPropertyRows, id, pos)) return;
  // A full Refresh would also set the sliders, including the one being dragged.
  UpdateData(false);
  UpdatePreview();
}

void CMtlDlg::ReadBack() {
  if (UpdateData(true)) Refresh();
}

// Code that changes m_fields itself runs UpdateData(false) first; ReadBack leaves that out, since
// its values have just come from the controls.
void CMtlDlg::Refresh() {
  Item<CComboBox>(kTemplate)->SetCurSel(m_fields.templateIndex + 1);
  EnableRows<MaterialFields>(*this, m_fields, kPropertyRows);
  ShowSliders<MaterialFields>(*this, m_fields, kPropertyRows);
  Item<CColorButton>(kColor)->SetColor(m_fields.color.GetRGB());
  UpdatePreview();
}

void CMtlDlg::UpdatePreview() {
  m_fields.ToAppearance(*m_work);
  auto* frame = Item<CPictureCtrl>(kPreview);
  const CBMP* sample = m_work->CreateSample(m_previewSize.width(), m_previewSize.height());
  if (sample == nullptr || !sample->HasPixels()) {
    frame->SetPicture({});
    return;
  }
  frame->SetPicture(ImageFromDib(*sample->m_pInfoHeader, sample->m_pBits.data()));
}

void CMtlDlg::ChooseTemplate() {
  const int pos = Item<CComboBox>(kTemplate)->GetCurSel();
  if (pos < 0) return;
  // Position 2 applies template 1, "床", with reflectance 30 and highlight 25. Position 0 only
  // drops the template index and keeps the current values.
  if (pos > 0) {
    m_fields.ApplyTemplate(pos - 1);
  } else {
    m_fields.templateIndex = -1;
  }
  UpdateData(false);
  Refresh();
}

void CMtlDlg::ChooseColorOfMaterial() {
  COLORREF chosen = m_fields.color.GetRGB();
  if (!ChooseColor(chosen, true)) return;
  m_fields.color.SetRGB(chosen);
  Item<CColorButton>(kColor)->SetColor(chosen);
  UpdatePreview();
}

}  // namespace mdl
