/*
 * Edits one material as plain numbers and switches and shows the result on a rendered sample.
 * m_fields holds the shown properties, m_reflectionOn and m_reflection hold the hidden row, and
 * m_work is a scratch material used for drawing the preview and for saving to a list. A change
 * from a control lands in these members first; Refresh then brings sliders, enabling and preview
 * into line with them. SetData belongs before the dialog opens, because OnInitDialog sets up the
 * controls from the members, and GetData copies the members out afterwards.
 */
#include "views/dialogs/MtlDlg.h"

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
#include "views/dialogs/PreviewPicture.h"
#include "views/library/ListSave.h"
#include "views/module/OrvViewApp.h"

using namespace orv;
using mdl::kEmissionScale;
using mdl::kPercentScale;

namespace vw {
namespace {

using C = CMtlDlg;
using F = mdl::MaterialFields;

constexpr float kMaxPercent = 100.0f;
constexpr float kMaxEmission = 100000.0f;
constexpr int kReflectionTop = 136;  // the reflection row, kept out of sight
constexpr float kPercentToFactor = 0.01f;
constexpr float kFactorToPercent = 100.0f;
// The sample that a material file carries.
constexpr int kListSampleWidth = 73;
constexpr int kListSampleHeight = 60;

DialogTemplate MakeTemplate() {
  DialogTemplate t{.id = 224, .caption = "質感の設定", .width = 217, .height = 155, .fontName = "ＭＳ ゴシック"};
  mdl::AddMaterialControls<CMtlDlg>(t);
  AddRow(t, mdl::kMaterialRowCells, kReflectionTop,
         {{C::kReflectionOn, "ﾘﾌﾚｸｼｮﾝ："}, {C::kReflectionSlider}, {C::kReflection}, {C::kReflectionUnit, "%"}});
  // The hidden button runs from 80 to 80 + 62 = 142 in template units. OnInitDialog cuts the
  // dialog at that lower edge, so moving or resizing it changes the dialog's height.
  t.controls.push_back({ControlKind::kButton, C::kShortEnd, "", 165, 80, 45, 62, kHidden});
  return t;
}

const auto kPropertyRows = mdl::MaterialPropertyRows<CMtlDlg>(kMaxEmission);

}  // namespace

const DialogTemplate CMtlDlg::kDialog = MakeTemplate();

SliderRows<CMtlDlg> CMtlDlg::ReflectionRows() {
  // The table is static so that the returned rows can still refer to it after the call.
  static const SliderRow<CMtlDlg> rows[] = {
      {kReflectionSlider, &kPercentScale, &CMtlDlg::m_reflection, 0, kReflection, 0, kMaxPercent,
       &CMtlDlg::m_reflectionOn, kReflectionOn, kNoField, kNoField, "ﾘﾌﾚｸｼｮﾝ"},
  };
  return rows;
}

CMtlDlg::CMtlDlg(int saveToList, int /*unused*/, QWidget* parent)
    : CDialog(kDialog, parent), m_saveToList(saveToList), m_work(std::make_unique<CMaterial>()) {
  for (const int field : {kName, kReflectance, kHighlight, kGloss, kTransparency, kEmission, kReflection}) {
    OnChanged(field, [this] { ReadBack(); });
  }
  OnClicked(kUpdate, [this] { ReadBack(); });
  // The handler flips the member rather than reading the check box, and UpdateData(false) then
  // makes the box agree with it. It keeps a reference to the flag, so pass it a member that lives
  // as long as the dialog, not a local.
  const auto toggle = [this](int check, int& flag) {
    OnClicked(check, [this, &flag] {
      flag = !flag;
      UpdateData(false);
      Refresh();
    });
  };
  toggle(kReflectanceOn, m_fields.reflectanceOn);
  toggle(kTransparencyOn, m_fields.transparencyOn);
  toggle(kEmissionOn, m_fields.emissionOn);
  toggle(kGlossOn, m_fields.glossOn);
  toggle(kReflectionOn, m_reflectionOn);
  // The highlight switch carries the gloss switch with it.
  OnClicked(kHighlightOn, [this] {
    // Both switches take the opposite of the old highlight value, whatever gloss was: highlight 1
    // with gloss 0 gives 0 and 0, highlight 0 with gloss 1 gives 1 and 1.
    m_fields.highlightOn = m_fields.glossOn = !m_fields.highlightOn;
    UpdateData(false);
    Refresh();
  });
  OnSelChange(kTemplate, [this] { ChooseTemplate(); });
  OnClicked(kColor, [this] { ChooseColorOfMaterial(); });
  OnClicked(kSaveToList, [this] { SaveToList(); });
}

CMtlDlg::~CMtlDlg() = default;

void CMtlDlg::SetData(const CMaterial& material) {
  m_fields.FromMaterial(material);
  m_reflectionOn = material.m_reflectionOn;
  // The material holds a factor and the dialog a percentage: 0.25 becomes 25 here, and GetData
  // turns 25 back into 0.25.
  m_reflection = material.m_reflection * kFactorToPercent;
  m_work = std::make_unique<CMaterial>(material);
  m_work->SetSample(nullptr);
}

int CMtlDlg::GetData(CMaterial& material) const {
  m_fields.ToMaterial(material);
  // The number has no control in the dialog. It comes from the copy SetData made, so the target
  // ends up with the loaded material's number, not its own.
  material.m_number = m_work->m_number;
  material.m_reflectionOn = static_cast<uint8_t>(m_reflectionOn);
  material.m_reflection = m_reflection * kPercentToFactor;
  return 1;
}

bool CMtlDlg::OnInitDialog() {
  EnableItem(kSaveToList, m_saveToList != 0);
  auto* templates = Item<CComboBox>(kTemplate);
  // The template list and the slider ranges have to be ready before Refresh, which selects an
  // entry and moves the sliders.
  mdl::FillMaterialTemplateList(templates);
  InitSliders<F>(*this, kPropertyRows);
  InitSliders<CMtlDlg>(*this, ReflectionRows());
  Item<CColorButton>(kColor)->SetColor(m_fields.color.GetRGB());
  CDialog::OnInitDialog();
  Refresh();
  // The reflection row stays out of sight: the dialog ends above it.
  for (const int id : {kReflectionOn, kReflectionSlider, kReflection, kReflectionUnit}) {
    ShowItem(id, false);
  }
  // Qt's bottom() is top + height - 1, so one is added to reach the real edge: top 160 and height
  // 124 give 283, and the dialog becomes 284 high. The fixed size also keeps the user from
  // resizing it.
  setFixedSize(width(), GetDlgItem(kShortEnd)->geometry().bottom() + 1);
  return true;
}

void CMtlDlg::DoDataExchange(CDataExchange& dx) {
  dx.Text(kName, m_fields.name);
  ExchangeFields<F>(dx, m_fields, kPropertyRows);
  ExchangeFields<CMtlDlg>(dx, *this, ReflectionRows());
}

void CMtlDlg::OnHScroll(int /*code*/, int pos, int id) {
  // The reflection rows are asked when the property rows do not take the id. If neither table
  // takes it, nothing is redrawn.
  if (!TakeSlider<F>(m_fields, kPropertyRows, id, pos) && !TakeSlider<CMtlDlg>(*this, ReflectionRows(), id, pos)) {
    return;
  }
  UpdateData(false);
  Refresh();
}

void CMtlDlg::ReadBack() {
  if (UpdateData(true)) {
    Refresh();
  }
}

// Brings the controls and the preview into line with the members. It does not call UpdateData, so
// a caller that changed a member shown as text or as a switch has to call UpdateData(false)
// itself.
void CMtlDlg::Refresh() {
  // List entry 0 stands for no template, so the index is shifted by one: -1 selects entry 0, and
  // template 2 selects entry 3.
  Item<CComboBox>(kTemplate)->SetCurSel(m_fields.templateIndex + 1);
  EnableRows<F>(*this, m_fields, kPropertyRows);
  EnableRows<CMtlDlg>(*this, ReflectionRows());
  ShowSliders<F>(*this, m_fields, kPropertyRows);
  ShowSliders<CMtlDlg>(*this, ReflectionRows());
  m_fields.ToAppearance(*m_work);
  auto* preview = Item<CPictureCtrl>(kPreview);
  const QSize size = PreviewSize(*preview);
  ShowPreview(*preview, m_work->CreateSample(size.width(), size.height()));
}

void CMtlDlg::ChooseTemplate() {
  const int entry = Item<CComboBox>(kTemplate)->GetCurSel();
  // Entry 0, or no selection at all, just forgets the template; the property values stay as they
  // are. Otherwise the shift is undone, so entry 3 applies template 2.
  if (entry <= 0) {
    m_fields.templateIndex = -1;
    return;
  }
  m_fields.ApplyTemplate(entry - 1);
  UpdateData(false);
  Refresh();
}

void CMtlDlg::ChooseColorOfMaterial() {
  COLORREF color = m_fields.color.GetRGB();
  if (!ChooseColor(color, true)) {
    return;
  }
  m_fields.color.SetRGB(color);
  Refresh();
  // Refresh does not touch the colour button, so it is updated here.
  Item<CColorButton>(kColor)->SetColor(m_fields.color.GetRGB());
}

void CMtlDlg::SaveToList() {
  if (!UpdateData(true)) {
    return;
  }
  const auto path = ChooseListPath(theApp.m_folders.material, m_fields.name, ".kvc");
  if (!path) {
    return;
  }
  m_fields.ToAppearance(*m_work);
  m_work->SetName(m_fields.name);
  // The preview's sample is set aside while a 73 by 60 one takes its place for the file. It goes
  // back after the save, whether or not that succeeded, so m_work again holds the picture made for
  // the preview.
  std::unique_ptr<CBMP> preview = m_work->ReleaseSample();
  m_work->CreateSample(kListSampleWidth, kListSampleHeight);
  const bool saved = SaveListFile(*path, [this](const std::string& file) { return m_work->Save(file, 1); });
  m_work->SetSample(std::move(preview));
  if (saved) {
    m_savedToList = 1;
  }
}

}  // namespace vw
