#pragma once

#include <array>
#include <memory>

#include <QSize>

#include "model/dialogs/settings/rooms/MoldingDlg.h"

class CMaterial;
class CModelDoc;

namespace mdl {

// "天井と床の初期値": the skirting and cornice settings that new rooms copy,
// with the document's ceiling, cornice, floor and skirting materials. "適用"
// only re-reads the fields; OK stores.
class CRoomDefDlg : public CMoldingDlg {
  Q_OBJECT
 public:
  enum ControlId : int {
    kCeilingMaterial = 1085,
    kCorniceMaterial = 1086,
    kFloorMaterial = 1111,
    kSkirtingMaterial = 1082,
  };
  static const orv::DialogTemplate kDialog;

  explicit CRoomDefDlg(QWidget* parent = nullptr);
  ~CRoomDefDlg() override;

  // The room defaults and copies of the four materials.
  void SetData(const CModelDoc& doc);
  // Both back; the document's materials keep no sample picture.
  void GetData(CModelDoc& doc) const;

  // Floor, skirting, ceiling, cornice.
  std::array<std::unique_ptr<CMaterial>, 4> m_materials;

 protected:
  bool OnInitDialog() override;

 private:
  QSize m_sampleSize;
};

// The body of OpenDef for the ceiling and floor defaults; 1.
int OpenRoomDefaults(CModelDoc& doc);

}  // namespace mdl
