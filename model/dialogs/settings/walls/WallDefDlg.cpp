/*
 * Edits the default wall thickness and the inner and outer wall materials on copies.
 * OpenWallDefaults fills the dialog with Load, and after OK it calls Store and then reports the
 * two materials as changed. The thickness lives in m_thickness, which the slider and the typed
 * field both drive through kThicknessRows. Load or OnInitDialog must have filled m_inner and
 * m_outer before a material button is clicked or Store runs.
 */
#include "model/dialogs/settings/walls/WallDefDlg.h"

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "model/dialogs/material/MaterialButton.h"
#include "model/dialogs/settings/walls/ThicknessRow.h"
#include "model/document/doc/ModelDoc.h"
#include "model/props/PrpDrivers.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/Buttons.h"

using namespace orv;

namespace mdl {

namespace {

using C = CWallDefDlg;
// Shared with the wall settings dialog: the template supplies the same limits, 1 to 100000 ㎜, and
// binds them to this class's control ids and m_thickness.
const auto kThicknessRows = ThicknessRows<C>();

DialogTemplate MakeTemplate() {
  DialogTemplate t{.id = 132, .caption = "壁の初期値", .width = 237, .height = 84};
  AddThicknessRow(t, C::kThicknessSlider, C::kThickness, 7);
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kLabel, IDC_STATIC, "内壁の質感", 10, 30, 50, 8},
                                          {ControlKind::kSampleButton, C::kInnerMaterial, "", 10, 40, 46, 38},
                                          {ControlKind::kLabel, IDC_STATIC, "外壁の質感", 70, 30, 50, 8},
                                          {ControlKind::kSampleButton, C::kOuterMaterial, "", 70, 40, 46, 38},
                                          {ControlKind::kDefaultButton, IDOK, "OK", 182, 7, 50, 14},
                                          {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 182, 25, 50, 14},
                                          {ControlKind::kButton, IDAPPLY, "適用", 182, 43, 50, 14},
                                      });
  return t;
}

}  // namespace

const DialogTemplate CWallDefDlg::kDialog = MakeTemplate();

CWallDefDlg::CWallDefDlg(QWidget* parent) : CDialog(kDialog, parent) {
  OnClicked(IDAPPLY, [this] {
    // A typed thickness reaches the slider here, while a slider move reaches the field in
    // OnHScroll.
    if (UpdateData(true)) ShowSliders<CWallDefDlg>(*this, kThicknessRows);
  });
  OnClicked(kInnerMaterial,
            [this] { EditMaterialOnButton(*Item<CSampleButton>(kInnerMaterial), *m_inner, m_sampleSize); });
  OnClicked(kOuterMaterial,
            [this] { EditMaterialOnButton(*Item<CSampleButton>(kOuterMaterial), *m_outer, m_sampleSize); });
}

// The unique_ptr members need the complete CMaterial type here; the header has just a forward
// declaration.
CWallDefDlg::~CWallDefDlg() = default;

void CWallDefDlg::Load(const CModelDoc& doc) {
  m_thickness = doc.m_wallDef.m_thickness;
  // Working on copies means that edits made through the buttons are dropped with the dialog on
  // Cancel.
  m_inner = CopyOfMaterial(doc.GetDefaultMaterial(CModelDoc::kMtlInnerWall));
  m_outer = CopyOfMaterial(doc.GetDefaultMaterial(CModelDoc::kMtlOuterWall));
}

void CWallDefDlg::Store(CModelDoc& doc) const {
  doc.m_wallDef.m_thickness = m_thickness;
  StoreMaterial(doc.GetDefaultMaterial(CModelDoc::kMtlInnerWall), *m_inner);
  StoreMaterial(doc.GetDefaultMaterial(CModelDoc::kMtlOuterWall), *m_outer);
}

bool CWallDefDlg::OnInitDialog() {
  InitSliders<CWallDefDlg>(*this, kThicknessRows);
  ShowSliders<CWallDefDlg>(*this, kThicknessRows);
  // Both buttons show their samples at the inner button's size.
  m_sampleSize = Item<CSampleButton>(kInnerMaterial)->SampleSize();
  // A dialog opened without Load still gets a material for each button, since the calls below
  // dereference both pointers.
  if (!m_inner) m_inner = CopyOfMaterial(nullptr);
  if (!m_outer) m_outer = CopyOfMaterial(nullptr);
  ShowMaterialSample(*Item<CSampleButton>(kInnerMaterial), *m_inner, m_sampleSize);
  ShowMaterialSample(*Item<CSampleButton>(kOuterMaterial), *m_outer, m_sampleSize);
  return CDialog::OnInitDialog();
}

void CWallDefDlg::DoDataExchange(CDataExchange& dx) { ExchangeFields<CWallDefDlg>(dx, *this, kThicknessRows); }

void CWallDefDlg::OnHScroll(int /*code*/, int pos, int id) {
  if (TakeSlider<CWallDefDlg>(*this, kThicknessRows, id, pos)) UpdateData(false);
}

int OpenWallDefaults(CModelDoc& doc) {
  CWallDefDlg dialog;
  dialog.Load(doc);
  if (dialog.DoModal() == IDOK) {
    dialog.Store(doc);
    // Comes after Store, so the materials already hold their new contents when they are reported.
    MarkDefaultsChanged(
        &doc, {doc.GetDefaultMaterial(CModelDoc::kMtlInnerWall), doc.GetDefaultMaterial(CModelDoc::kMtlOuterWall)});
  }
  return 1;
}

}  // namespace mdl
