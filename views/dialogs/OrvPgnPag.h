#pragma once

#include "platform/dialogs/PropertySheet.h"

namespace vw {

// "ﾎﾟﾘｺﾞﾝ変換": how imported drawings become polygons (orientation,
// connection with face orientation and smoothing, collection, circle
// divisions, connection range) and the drawing's unit. The switches enable
// the rows that depend on them.
class COrvPgnPag : public CPropertyPage {
  Q_OBJECT
 public:
  enum ControlId : int {
    kReverse = 1112,
    kConnect = 1113,
    kOrient = 1030,
    kSmooth = 1032,
    kSmoothAngle = 1114,
    kSmoothAngleSlider = 1124,
    kSmoothAngleUnit = 1034,
    kCollect = 1033,
    kCollectSize = 1115,
    kCollectSizeSlider = 1118,
    kCollectSizeUnit = 1035,
    kCircleDivisions = 1116,
    kCircleDivisionsSlider = 1119,
    kConnectRange = 1019,
    kConnectRangeSlider = 1120,
    kUnit = 1031,
  };
  static const orv::DialogTemplate kDialog;
  // Millimetres per drawing unit of the unit list's entries.
  static constexpr int kUnitCount = 6;
  static const float kUnits[kUnitCount];

  COrvPgnPag();

  int m_orient = 0;
  double m_smoothAngle = 0;  // degrees
  int m_connect = 0;
  int m_circleDivisions = 0;
  int m_collect = 0;
  double m_connectRange = 0;  // mm
  double m_collectSize = 0;   // mm
  int m_reverse = 0;
  int m_smooth = 0;
  int m_unitIndex = -1;  // none chosen
  float m_unit = 0;      // mm per drawing unit

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;
  bool OnApply() override;
  // Takes the drawing unit from the chosen entry.
  void OnOK() override;

 private:
  void Flip(int& member);
  void SetSliders();
  void EnableRows();
};

}  // namespace vw
