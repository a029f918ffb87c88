#include "model/dialogs/settings/surfaces/HolDefDlg.h"

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "model/dialogs/material/MaterialButton.h"
#include "model/dialogs/sliders/LengthSlider.h"
#include "model/doc/ModelDoc.h"
#include "model/props/PrpDrivers.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/Buttons.h"
#include "platform/dialogs/controls/ScrollControls.h"

using namespace orv;

namespace mdl {

const DialogTemplate CHolDefDlg::kDialog{.id = 136,
                                         .caption = "面の加工の初期値",
                                         .width = 232,
                                         .height = 116,
                                         .controls = {
                                             {ControlKind::kLabel, IDC_STATIC, "凹凸の寸法：", 7, 10, 44, 8},
                                             {ControlKind::kSlider, kDepthSlider, "", 52, 7, 72, 15, kAutoTicks},
                                             {ControlKind::kEdit, kDepth, "", 126, 8, 34, 12, kRightAlign},
                                             {ControlKind::kLabel, IDC_STATIC, "㎜", 163, 10, 10, 8},
                                             {ControlKind::kRadioButton, kRecess, "へこませる", 10, 30, 60, 10, kGroup},
                                             {ControlKind::kRadioButton, kProtrude, "出っ張らせる", 10, 43, 60, 10},
                                             {ControlKind::kRadioButton, kPenetrate, "貫通させる", 10, 56, 60, 10},
                                             {ControlKind::kGroupBox, IDC_STATIC, "", 18, 66, 92, 34},
                                             {ControlKind::kCheckBox, kFitToBack, "裏の壁面に合せる", 24, 73, 82, 10},
                                             {ControlKind::kCheckBox, kRemoveEdges, "縁の面を取り除く", 24, 86, 82, 10},
                                             {ControlKind::kLabel, IDC_STATIC, "加工面の質感：", 118, 30, 54, 8},
                                             {ControlKind::kSampleButton, kMaterial, "", 122, 42, 46, 38},
                                             {ControlKind::kDefaultButton, IDOK, "OK", 177, 7, 50, 14},
                                             {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 177, 25, 50, 14},
                                             {ControlKind::kButton, IDAPPLY, "適用", 177, 43, 50, 14},
                                         }};

CHolDefDlg::CHolDefDlg(QWidget* parent) : CDialog(kDialog, parent) {
  OnClicked(kRecess, [this] { ApplyKind(1); });
  OnClicked(kProtrude, [this] { ApplyKind(2); });
  OnClicked(kPenetrate, [this] { ApplyKind(3); });
  OnClicked(IDAPPLY, [this] {
    if (UpdateData(true)) Item<CSliderCtrl>(kDepthSlider)->SetPos(kDepthScale.ToPos(m_depth));
  });
  OnClicked(kMaterial, [this] { EditMaterialOnButton(*Item<CSampleButton>(kMaterial), *m_material, m_sampleSize); });
}

CHolDefDlg::~CHolDefDlg() = default;

void CHolDefDlg::Load(const CModelDoc& doc) {
  const CHolDef& def = doc.m_holDef;
  m_kind = def.m_kind;
  m_fitToBack = def.m_fitToBack;
  m_removeEdges = def.m_removeEdges;
  m_depth = def.m_depth;
  m_radio = m_kind - 1;
  m_material = CopyOfMaterial(doc.GetDefaultMaterial(CModelDoc::kMtlDrawing));
}

void CHolDefDlg::Store(CModelDoc& doc) const {
  CHolDef& def = doc.m_holDef;
  def.m_kind = static_cast<int8_t>(m_kind);
  def.m_fitToBack = static_cast<uint8_t>(m_fitToBack);
  def.m_removeEdges = static_cast<uint8_t>(m_removeEdges);
  def.m_depth = m_depth;
  StoreMaterial(doc.GetDefaultMaterial(CModelDoc::kMtlDrawing), *m_material);
}

bool CHolDefDlg::OnInitDialog() {
  if (!m_material) m_material = CopyOfMaterial(nullptr);
  auto* slider = Item<CSliderCtrl>(kDepthSlider);
  slider->SetRange(0, kDepthSliderMax);
  slider->SetTicFreq(2);
  slider->SetPos(kDepthScale.ToPos(m_depth));
  m_sampleSize = Item<CSampleButton>(kMaterial)->SampleSize();
  ShowMaterialSample(*Item<CSampleButton>(kMaterial), *m_material, m_sampleSize);
  CDialog::OnInitDialog();
  ApplyKind(m_kind);
  return true;
}

void CHolDefDlg::DoDataExchange(CDataExchange& dx) {
  dx.Check(kFitToBack, m_fitToBack);
  dx.Check(kRemoveEdges, m_removeEdges);
  dx.Text(kDepth, m_depth, 0, 100000);
  dx.Radio(kRecess, m_radio);
}

void CHolDefDlg::OnHScroll(int /*code*/, int pos, int id) {
  if (id != kDepthSlider) return;
  m_depth = kDepthScale.ToValue(pos);
  UpdateData(false);
}

void CHolDefDlg::ApplyKind(int kind) {
  // Only the radios follow: what was typed or ticked elsewhere stays.
  if (kind >= CHolDef::kRecess && kind <= CHolDef::kPenetrate) {
    m_radio = kind - 1;
    CheckRadioButton(kRecess, kPenetrate, kRecess + m_radio);
  }
  EnableItem(kFitToBack, kind == CHolDef::kPenetrate);
  EnableItem(kRemoveEdges, kind == CHolDef::kPenetrate);
  m_kind = kind;
}

int OpenHoleDefaults(CModelDoc& doc) {
  CHolDefDlg dialog;
  dialog.Load(doc);
  if (dialog.DoModal() == IDOK) {
    dialog.Store(doc);
    MarkDefaultsChanged(&doc, {doc.GetDefaultMaterial(CModelDoc::kMtlDrawing)});
  }
  return 1;
}

}  // namespace mdl
