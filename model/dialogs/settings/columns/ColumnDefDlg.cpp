/*
 * Edits the document's column defaults on copies: Load fills the dialog's members, the controls
 * and the material button work on those, and Store writes them back after OK. Cancelling therefore
 * leaves the document's defaults as they were.
 */
#include "model/dialogs/settings/columns/ColumnDefDlg.h"

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "model/dialogs/material/MaterialButton.h"
#include "model/document/doc/ModelDoc.h"
#include "model/props/PrpDrivers.h"
#include "platform/dialogs/controls/Buttons.h"

using namespace orv;

namespace mdl {
namespace {

DialogTemplate MakeTemplate() {
  DialogTemplate t{.id = 134, .caption = "柱の初期値", .width = 275, .height = 124};
  AddColumnControls(t, CColumnDefDlg::kIds, 0);
  // The last distance row starts at 64 and its field is 12 high, so the material row at 82 clears
  // it.
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kLabel, IDC_STATIC, "柱の質感：", 120, 86, 38, 8},
                                          {ControlKind::kSampleButton, CColumnDefDlg::kMaterial, "", 160, 82, 40, 32},
                                      });
  return t;
}

}  // namespace

const CColumnSizeDlg::Ids CColumnDefDlg::kIds{
    .fields = {kSideA, kSideB, kSideC, kSideD},
    .checks = {1033, 1034, 1032, 1031},
    .pictures = {1040, 1041, 1043, 1042},
};

const DialogTemplate CColumnDefDlg::kDialog = MakeTemplate();

CColumnDefDlg::CColumnDefDlg(QWidget* parent) : CColumnSizeDlg(kDialog, kIds, parent) {
  OnClicked(IDAPPLY, [this] { ApplyFields(); });
  OnClicked(kMaterial, [this] { EditMaterialOnButton(*Item<CSampleButton>(kMaterial), *m_material, m_sampleSize); });
}

// Defined here because the unique_ptr needs the complete CMaterial, which the header only
// forward-declares.
CColumnDefDlg::~CColumnDefDlg() = default;

void CColumnDefDlg::Load(const CModelDoc& doc) {
  SetSettings(doc.m_columnDef);
  m_material = CopyOfMaterial(doc.GetDefaultMaterial(CModelDoc::kMtlColumn));
}

void CColumnDefDlg::Store(CModelDoc& doc) const {
  GetSettings(doc.m_columnDef);
  StoreMaterial(doc.GetDefaultMaterial(CModelDoc::kMtlColumn), *m_material);
}

bool CColumnDefDlg::OnInitDialog() {
  // Without a Load there is no material yet, and both the sample below and the button's handler
  // dereference it.
  if (!m_material) m_material = CopyOfMaterial(nullptr);
  // Kept in a member because the button's handler passes the same size on later clicks.
  m_sampleSize = Item<CSampleButton>(kMaterial)->SampleSize();
  ShowMaterialSample(*Item<CSampleButton>(kMaterial), *m_material, m_sampleSize);
  return CColumnSizeDlg::OnInitDialog();
}

int OpenColumnDefaults(CModelDoc& doc) {
  CColumnDefDlg dialog;
  dialog.Load(doc);
  if (dialog.DoModal() == IDOK) {
    dialog.Store(doc);
    MarkDefaultsChanged(&doc, {doc.GetDefaultMaterial(CModelDoc::kMtlColumn)});
  }
  // The result is 1 after a cancel as well.
  return 1;
}

}  // namespace mdl
