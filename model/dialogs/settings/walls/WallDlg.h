#pragma once

#include <string>

#include "platform/dialogs/Dialog.h"

class CModelDoc;
class CWall;
class CWallDef;

namespace mdl {

// "壁の設定": one wall's name and thickness. "適用" applies at once, as OK
// does afterwards: the rename, then the thickness as an undoable change.
class CWallDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kName = 1009,
    kThicknessSlider = 1081,
    kThickness = 1082,
  };
  static const orv::DialogTemplate kDialog;

  explicit CWallDlg(QWidget* parent = nullptr);

  // The wall, its name and thickness.
  void Load(CModelDoc& doc, CWall& wall);
  // Writes the thickness into the settings; nothing else.
  void GetSettings(CWallDef& def) const;
  // The rename and the settings change; the change's result.
  int ApplyToWall();

  std::string m_name;
  double m_thickness = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;

 private:
  CModelDoc* m_pDoc = nullptr;
  CWall* m_pWall = nullptr;  // not owned
};

// The body of OpenPrp for a wall: 1 when its settings changed.
int OpenWallSettings(CModelDoc& doc, CWall& wall);

}  // namespace mdl
