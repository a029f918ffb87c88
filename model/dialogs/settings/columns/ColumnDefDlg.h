#pragma once

#include <memory>

#include <QSize>

#include "model/dialogs/settings/columns/ColumnSizeDlg.h"

class CMaterial;
class CModelDoc;

namespace mdl {

// "柱の初期値": the settings of new columns and the default column material.
// "適用" only re-reads the fields; OK stores.
class CColumnDefDlg : public CColumnSizeDlg {
  Q_OBJECT
 public:
  enum ControlId : int {
    kSideA = 1030,
    kSideB = 1029,
    kSideC = 1027,
    kSideD = 1028,
    kMaterial = 1086,
  };
  static const orv::DialogTemplate kDialog;
  static const Ids kIds;

  explicit CColumnDefDlg(QWidget* parent = nullptr);
  ~CColumnDefDlg() override;

  // The column defaults and a copy of the "柱" material.
  void Load(const CModelDoc& doc);
  // Both back into the document; its material keeps no sample picture.
  void Store(CModelDoc& doc) const;

  std::unique_ptr<CMaterial> m_material;

 protected:
  bool OnInitDialog() override;

 private:
  QSize m_sampleSize;
};

// The body of OpenDef for the column defaults; 1.
int OpenColumnDefaults(CModelDoc& doc);

}  // namespace mdl
