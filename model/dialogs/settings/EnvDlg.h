#pragma once

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/SliderRows.h"

class CModelState;

namespace mdl {

// "入力設定の詳細": the input settings of one model document (grid spacings,
// polar input with its angle and length grids, handle size, snap distance
// and the four snap switches), each length with its slider. "適用" only
// re-reads the fields and moves the sliders; the document changes on OK.
class CEnvDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kGridSlider = 218,
    kGrid = 214,
    kDispGridSlider = 219,
    kDispGrid = 215,
    kPolar = 1072,
    kAngleGridLabel = 1074,
    kAngleGridSlider = 220,
    kAngleGrid = 216,
    kAngleGridUnit = 1076,
    kLengthGridLabel = 1075,
    kLengthGridSlider = 221,
    kLengthGrid = 217,
    kLengthGridUnit = 1077,
    kHandleSlider = 224,
    kHandle = 225,
    kSnapSlider = 222,
    kSnap = 223,
    kSnapAxisY = 1073,
    kSnapAxisX = 1004,
    kSnapAxisFree = 1005,
    kSnapWall = 1006,
  };
  static const orv::DialogTemplate kDialog;

  explicit CEnvDlg(QWidget* parent = nullptr);

  void SetData(const CModelState& state);
  // Always 1.
  int GetData(CModelState& state) const;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;

 private:
  // The slider rows: slider, scale and member.
  static orv::SliderRows<CEnvDlg> Sliders();
  void Refresh();

  double m_grid = 0;
  double m_dispGrid = 0;
  double m_angleGrid = 0;  // degrees
  double m_lengthGrid = 0;
  double m_snapDistance = 0;
  double m_handleSize = 0;
  int m_snapAxisY = 0;
  int m_snapAxisX = 0;
  int m_snapAxisFree = 0;
  int m_snapWall = 0;
  int m_polar = 0;
};

}  // namespace mdl
