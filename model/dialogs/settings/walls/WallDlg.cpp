#include "model/dialogs/settings/walls/WallDlg.h"

#include "model/dialogs/sliders/LengthSlider.h"
#include "model/doc/ModelDoc.h"
#include "model/props/PrpDrivers.h"
#include "model/walls/Wall.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/ScrollControls.h"

using namespace orv;

namespace mdl {

const DialogTemplate CWallDlg::kDialog{.id = 131,
                                       .caption = "壁の設定",
                                       .width = 237,
                                       .height = 62,
                                       .controls = {
                                           {ControlKind::kLabel, IDC_STATIC, "名前：", 7, 10, 24, 8},
                                           {ControlKind::kEdit, kName, "", 32, 8, 133, 12},
                                           {ControlKind::kLabel, IDC_STATIC, "厚さ：", 7, 30, 24, 8},
                                           {ControlKind::kSlider, kThicknessSlider, "", 32, 27, 90, 15, kAutoTicks},
                                           {ControlKind::kEdit, kThickness, "", 125, 28, 40, 12, kRightAlign},
                                           {ControlKind::kLabel, IDC_STATIC, "㎜", 168, 30, 10, 8},
                                           {ControlKind::kDefaultButton, IDOK, "OK", 182, 7, 50, 14},
                                           {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 182, 25, 50, 14},
                                           {ControlKind::kButton, IDAPPLY, "適用", 182, 43, 50, 14},
                                       }};

CWallDlg::CWallDlg(QWidget* parent) : CDialog(kDialog, parent) {
  OnClicked(IDAPPLY, [this] {
    if (!UpdateData(true)) return;
    Item<CSliderCtrl>(kThicknessSlider)->SetPos(kLengthScale.ToPos(m_thickness));
    if (ApplyToWall()) m_pDoc->m_state.m_redraw = 1;
  });
}

void CWallDlg::Load(CModelDoc& doc, CWall& wall) {
  m_pDoc = &doc;
  m_pWall = &wall;
  m_thickness = wall.GetThickness();
  m_name = wall.GetTreeInfo()->GetName();
}

void CWallDlg::GetSettings(CWallDef& def) const { def.m_thickness = m_thickness; }

int CWallDlg::ApplyToWall() {
  CWallDef def;
  GetSettings(def);
  return ApplyWallSettings(m_pDoc, m_pWall, m_name, def);
}

bool CWallDlg::OnInitDialog() {
  auto* slider = Item<CSliderCtrl>(kThicknessSlider);
  slider->SetRange(0, kLengthSliderMax);
  slider->SetTicFreq(3);
  slider->SetPos(kLengthScale.ToPos(m_thickness));
  return CDialog::OnInitDialog();
}

void CWallDlg::DoDataExchange(CDataExchange& dx) {
  dx.Text(kName, m_name);
  dx.Text(kThickness, m_thickness, 1, 100000);
}

void CWallDlg::OnHScroll(int /*code*/, int pos, int id) {
  if (id != kThicknessSlider) return;
  m_thickness = kLengthScale.ToValue(pos);
  UpdateData(false);
}

int OpenWallSettings(CModelDoc& doc, CWall& wall) {
  CWallDlg dialog;
  dialog.Load(doc, wall);
  if (dialog.DoModal() != IDOK) return 0;
  return dialog.ApplyToWall();
}

}  // namespace mdl
