/*
 * Connects the shared column controls to one column. Load copies its name and settings into the
 * dialog, and ApplyToColumn hands them to ApplyColumnSettings, both for "適用" while the dialog is
 * open and for OK after it has closed.
 */
#include "model/dialogs/settings/columns/ColumnDlg.h"

#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/columns/Column.h"
#include "model/props/PrpDrivers.h"
#include "platform/dialogs/DataExchange.h"

using namespace orv;

namespace mdl {
namespace {

constexpr int kNameRow = 20;  // dialog units above the column controls

DialogTemplate MakeTemplate() {
  // The height grows by the same kNameRow that moves the shared controls down to make room for the
  // name.
  DialogTemplate t{.id = 133, .caption = "柱の設定", .width = 275, .height = 108 + kNameRow};
  t.controls = {
      {ControlKind::kLabel, IDC_STATIC, "名前：", 7, 9, 24, 8},
      {ControlKind::kEdit, CColumnDlg::kName, "", 32, 7, 168, 12},
  };
  AddColumnControls(t, CColumnDlg::kIds, kNameRow);
  return t;
}

}  // namespace

const CColumnSizeDlg::Ids CColumnDlg::kIds{
    .fields = {kSideA, kSideB, kSideC, kSideD},
    .checks = {1019, 1013, 1020, 1021},
    .pictures = {1036, 1037, 1039, 1038},
};

const DialogTemplate CColumnDlg::kDialog = MakeTemplate();

CColumnDlg::CColumnDlg(QWidget* parent) : CColumnSizeDlg(kDialog, kIds, parent) {
  OnClicked(IDAPPLY, [this] {
    // A refused field stops before the column is touched, and a result of 0 asks for no redraw.
    if (ApplyFields() && ApplyToColumn()) m_pDoc->m_state.m_redraw = 1;
  });
}

void CColumnDlg::Load(CModelDoc& doc, CColumn& column) {
  // The pointers are kept for ApplyToColumn, so Load must come first and both objects must outlive
  // the dialog.
  m_pDoc = &doc;
  m_pColumn = &column;
  m_name = column.GetTreeInfo()->GetName();
  SetSettings(column.m_def);
}

int CColumnDlg::ApplyToColumn() {
  CColumnDef def;
  GetSettings(def);
  return ApplyColumnSettings(m_pDoc, m_pColumn, m_name, def);
}

void CColumnDlg::DoDataExchange(CDataExchange& dx) {
  dx.Name(kName, m_name, "名前");
  CColumnSizeDlg::DoDataExchange(dx);
}

int OpenColumnSettings(CModelDoc& doc, CColumn& column) {
  CColumnDlg dialog;
  dialog.Load(doc, column);
  // A cancel gives 0 even after "適用", whose handler has set m_redraw itself.
  if (dialog.DoModal() != IDOK) return 0;
  return dialog.ApplyToColumn();
}

}  // namespace mdl
