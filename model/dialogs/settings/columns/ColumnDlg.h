#pragma once

#include <string>

#include "model/dialogs/settings/columns/ColumnSizeDlg.h"

class CColumn;
class CModelDoc;

namespace mdl {

// "柱の設定": one column's name, side distances and corner marks. "適用"
// applies at once, as OK does afterwards: the rename, then the settings as
// an undoable change.
class CColumnDlg : public CColumnSizeDlg {
  Q_OBJECT
 public:
  enum ControlId : int {
    kName = 1014,
    kSideA = 1016,
    kSideB = 1017,
    kSideC = 1015,
    kSideD = 1018,
  };
  static const orv::DialogTemplate kDialog;
  static const Ids kIds;

  explicit CColumnDlg(QWidget* parent = nullptr);

  void Load(CModelDoc& doc, CColumn& column);
  // The rename and the settings change; the change's result.
  int ApplyToColumn();

  std::string m_name;

 protected:
  void DoDataExchange(CDataExchange& dx) override;

 private:
  CModelDoc* m_pDoc = nullptr;
  CColumn* m_pColumn = nullptr;  // not owned
};

// The body of OpenPrp for a column: 1 when its settings changed.
int OpenColumnSettings(CModelDoc& doc, CColumn& column);

}  // namespace mdl
