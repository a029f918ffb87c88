#include "model/dialogs/settings/walls/WallDefDlg.h"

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

const DialogTemplate CWallDefDlg::kDialog{.id = 132,
                                          .caption = "壁の初期値",
                                          .width = 237,
                                          .height = 84,
                                          .controls = {
                                              {ControlKind::kLabel, IDC_STATIC, "厚さ：", 7, 10, 24, 8},
                                              {ControlKind::kSlider, kThicknessSlider, "", 32, 7, 90, 15, kAutoTicks},
                                              {ControlKind::kEdit, kThickness, "", 125, 8, 40, 12, kRightAlign},
                                              {ControlKind::kLabel, IDC_STATIC, "㎜", 168, 10, 10, 8},
                                              {ControlKind::kLabel, IDC_STATIC, "内壁の質感", 10, 30, 50, 8},
                                              {ControlKind::kSampleButton, kInnerMaterial, "", 10, 40, 46, 38},
                                              {ControlKind::kLabel, IDC_STATIC, "外壁の質感", 70, 30, 50, 8},
                                              {ControlKind::kSampleButton, kOuterMaterial, "", 70, 40, 46, 38},
                                              {ControlKind::kDefaultButton, IDOK, "OK", 182, 7, 50, 14},
                                              {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 182, 25, 50, 14},
                                              {ControlKind::kButton, IDAPPLY, "適用", 182, 43, 50, 14},
                                          }};

CWallDefDlg::CWallDefDlg(QWidget* parent) : CDialog(kDialog, parent) {
  OnClicked(IDAPPLY, [this] {
    if (UpdateData(true)) Item<CSliderCtrl>(kThicknessSlider)->SetPos(kLengthScale.ToPos(m_thickness));
  });
  OnClicked(kInnerMaterial,
            [this] { EditMaterialOnButton(*Item<CSampleButton>(kInnerMaterial), *m_inner, m_sampleSize); });
  OnClicked(kOuterMaterial,
            [this] { EditMaterialOnButton(*Item<CSampleButton>(kOuterMaterial), *m_outer, m_sampleSize); });
}

CWallDefDlg::~CWallDefDlg() = default;

void CWallDefDlg::Load(const CModelDoc& doc) {
  m_thickness = doc.m_wallDef.m_thickness;
  m_inner = CopyOfMaterial(doc.GetDefaultMaterial(CModelDoc::kMtlInnerWall));
  m_outer = CopyOfMaterial(doc.GetDefaultMaterial(CModelDoc::kMtlOuterWall));
}

void CWallDefDlg::Store(CModelDoc& doc) const {
  doc.m_wallDef.m_thickness = m_thickness;
  StoreMaterial(doc.GetDefaultMaterial(CModelDoc::kMtlInnerWall), *m_inner);
  StoreMaterial(doc.GetDefaultMaterial(CModelDoc::kMtlOuterWall), *m_outer);
}

bool CWallDefDlg::OnInitDialog() {
  auto* slider = Item<CSliderCtrl>(kThicknessSlider);
  slider->SetRange(0, kLengthSliderMax);
  slider->SetTicFreq(3);
  slider->SetPos(kLengthScale.ToPos(m_thickness));
  // Both buttons show their samples at the inner button's size.
  m_sampleSize = Item<CSampleButton>(kInnerMaterial)->SampleSize();
  if (!m_inner) m_inner = CopyOfMaterial(nullptr);
  if (!m_outer) m_outer = CopyOfMaterial(nullptr);
  ShowMaterialSample(*Item<CSampleButton>(kInnerMaterial), *m_inner, m_sampleSize);
  ShowMaterialSample(*Item<CSampleButton>(kOuterMaterial), *m_outer, m_sampleSize);
  return CDialog::OnInitDialog();
}

void CWallDefDlg::DoDataExchange(CDataExchange& dx) { dx.Text(kThickness, m_thickness, 1, 100000); }

void CWallDefDlg::OnHScroll(int /*code*/, int pos, int id) {
  if (id != kThicknessSlider) return;
  m_thickness = kLengthScale.ToValue(pos);
  UpdateData(false);
}

int OpenWallDefaults(CModelDoc& doc) {
  CWallDefDlg dialog;
  dialog.Load(doc);
  if (dialog.DoModal() == IDOK) {
    dialog.Store(doc);
    MarkDefaultsChanged(
        &doc, {doc.GetDefaultMaterial(CModelDoc::kMtlInnerWall), doc.GetDefaultMaterial(CModelDoc::kMtlOuterWall)});
  }
  return 1;
}

}  // namespace mdl
