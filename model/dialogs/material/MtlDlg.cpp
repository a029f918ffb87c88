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

constexpr float kMaxEmission = 10000.0f;
constexpr int kFirstRowTop = 60;
constexpr int kGlossLabelX = 25;

// One property row at its top y: switch, slider, field and unit, where the
// view controls' build of this dialog has them.
constexpr RowCell kPropertyCells[] = {
    {ControlKind::kCheckBox, 18, 1, 46, 10},
    {ControlKind::kSlider, 66, 0, 59, 13},
    {ControlKind::kEdit, 126, 0, 29, 13, kRightAlign},
    {ControlKind::kLabel, 158, 3, 30, 8},
};

using C = CMtlDlg;
const auto kPropertyRows = MaterialPropertyRows<CMtlDlg>(kMaxEmission);

DialogTemplate MakeTemplate() {
  DialogTemplate t{.id = 224, .caption = "質感の設定", .width = 217, .height = 140, .fontName = "ＭＳ ゴシック"};
  t.controls = {
      {ControlKind::kPicture, C::kPreview, "", 5, 5, 57, 50, kFrame | kCentre},
      {ControlKind::kLabel, IDC_STATIC, "名前：", 68, 7, 38, 8},
      {ControlKind::kEdit, C::kName, "", 108, 5, 47, 13},
      {ControlKind::kLabel, IDC_STATIC, "色：", 68, 25, 38, 8},
      {ControlKind::kColorButton, C::kColor, "", 108, 23, 47, 13},
      {ControlKind::kLabel, IDC_STATIC, "ﾃﾝﾌﾟﾚｰﾄ：", 68, 43, 38, 8},
      {ControlKind::kComboBox, C::kTemplate, "", 108, 41, 47, 68},
  };
  AddMaterialPropertyRows<CMtlDlg>(t, kPropertyCells, kFirstRowTop, kGlossLabelX);
  t.controls.insert(t.controls.end(),
                    {
                        {ControlKind::kDefaultButton, IDOK, "OK", 165, 5, 45, 14},
                        {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 165, 23, 45, 14},
                        {ControlKind::kButton, C::kSaveToList, "ﾘｽﾄに保存", 165, 41, 45, 14},
                        {ControlKind::kButton, C::kUpdate, "更新", 165, 60, 45, 14, kHidden | kDisabled},
                    });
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
  int templatePos = m_fields.templateIndex + 1;  // the list has "ﾕｰｻﾞｰ定義" first
  dx.Index(kTemplate, templatePos);
  m_fields.templateIndex = templatePos - 1;
  ExchangeFields<MaterialFields>(dx, m_fields, kPropertyRows);
}

void CMtlDlg::OnHScroll(int /*code*/, int pos, int id) {
  if (!TakeSlider<MaterialFields>(m_fields, kPropertyRows, id, pos)) return;
  UpdateData(false);
  UpdatePreview();
}

void CMtlDlg::ReadBack() {
  if (UpdateData(true)) Refresh();
}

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
