/*
 * Edits one wall's name and thickness and applies them straight to the wall. Load keeps pointers
 * to the document and the wall, so both must outlive the dialog and Load must come before
 * ApplyToWall. The apply button and OK share that method: the button calls it from inside the
 * dialog, and OpenWallSettings calls it after the dialog has closed with OK.
 */
#include "model/dialogs/settings/walls/WallDlg.h"

#include "model/dialogs/settings/walls/ThicknessRow.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/props/PrpDrivers.h"
#include "platform/dialogs/DataExchange.h"

using namespace orv;

namespace mdl {

namespace {

using C = CWallDlg;
const auto kThicknessRows = ThicknessRows<C>();

DialogTemplate MakeTemplate() {
  DialogTemplate t{.id = 131, .caption = "壁の設定", .width = 237, .height = 62};
  t.controls = {
      {ControlKind::kLabel, IDC_STATIC, "名前：", 7, 10, 24, 8},
      {ControlKind::kEdit, C::kName, "", 32, 8, 133, 12},
  };
  AddThicknessRow(t, C::kThicknessSlider, C::kThickness, 27);
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kDefaultButton, IDOK, "OK", 182, 7, 50, 14},
                                          {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 182, 25, 50, 14},
                                          {ControlKind::kButton, IDAPPLY, "適用", 182, 43, 50, 14},
                                      });
  return t;
}

}  // namespace

const DialogTemplate CWallDlg::kDialog = MakeTemplate();

CWallDlg::CWallDlg(QWidget* parent) : CDialog(kDialog, parent) {
  OnClicked(IDAPPLY, [this] {
    // If the fields cannot be read, neither the slider nor the wall is touched.
    if (!UpdateData(true)) return;
    ShowSliders<CWallDlg>(*this, kThicknessRows);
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
  // Starts from a default CWallDef, not from the wall's values, and GetSettings fills in the
  // thickness alone.
  CWallDef def;
  GetSettings(def);
  return ApplyWallSettings(m_pDoc, m_pWall, m_name, def);
}

bool CWallDlg::OnInitDialog() {
  InitSliders<CWallDlg>(*this, kThicknessRows);
  ShowSliders<CWallDlg>(*this, kThicknessRows);
  return CDialog::OnInitDialog();
}

void CWallDlg::DoDataExchange(CDataExchange& dx) {
  dx.Name(kName, m_name, "名前");
  ExchangeFields<CWallDlg>(dx, *this, kThicknessRows);
}

void CWallDlg::OnHScroll(int /*code*/, int pos, int id) {
  if (TakeSlider<CWallDlg>(*this, kThicknessRows, id, pos)) UpdateData(false);
}

int OpenWallSettings(CModelDoc& doc, CWall& wall) {
  CWallDlg dialog;
  dialog.Load(doc, wall);
  // Cancel gives 0 and does not take back what the apply button did earlier.
  if (dialog.DoModal() != IDOK) return 0;
  return dialog.ApplyToWall();
}

}  // namespace mdl
