#pragma once

#include <string>

#include "model/dialogs/settings/rooms/MoldingDlg.h"

class CModelDoc;
class CRoom;

namespace mdl {

// "天井と床の設定": one room's name, skirting and cornice, whether its ceiling
// and its floor use the document's common section, and its floor area.
// "適用" applies at once, as OK does afterwards.
class CRoomDlg : public CMoldingDlg {
  Q_OBJECT
 public:
  enum ControlId : int {
    kName = 1057,
    kCeilingCommon = 1125,
    kFloorCommon = 1126,
    kFloorArea = 1012,
  };
  static const orv::DialogTemplate kDialog;

  explicit CRoomDlg(QWidget* parent = nullptr);

  void SetData(CModelDoc& doc, CRoom& room);
  // The six settings and, as changed bytes, whether each common-section
  // switch differs from the room's section as it stands.
  void GetData(CRoomDef& def) const;
  // The rename and the settings change; the change's result.
  int ApplyToRoom();

  std::string m_name;
  double m_floorArea = 0;  // m²
  int m_floorCommon = 0;
  int m_ceilingCommon = 0;

 protected:
  void DoDataExchange(CDataExchange& dx) override;

 private:
  // Whether the room's plates use the common sections now.
  void ReadSections();

  CModelDoc* m_pDoc = nullptr;
  CRoom* m_pRoom = nullptr;  // not owned
  int m_floorWasCommon = 0;
  int m_ceilingWasCommon = 0;
};

// The body of OpenPrp for a room: 1 when its settings changed.
int OpenRoomSettings(CModelDoc& doc, CRoom& room);

}  // namespace mdl
