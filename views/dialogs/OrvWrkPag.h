#pragma once

#include "platform/dialogs/PropertySheet.h"

namespace vw {

// "作業平面": the seven modelling sizes of the settings record, each as a
// number and as a slider stepping through convenient values. Typing only
// marks the page; the numbers are taken, and checked, when it is applied.
class COrvWrkPag : public CPropertyPage {
  Q_OBJECT
 public:
  enum ControlId : int {
    kDrawRange = 1119,
    kDrawRangeSlider = 1117,
    kAxisSpacing = 216,
    kAxisSpacingSlider = 220,
    kHandleSize = 217,
    kHandleSizeSlider = 221,
    kGrid = 1122,
    kGridSlider = 1120,
    kDispGrid = 1123,
    kDispGridSlider = 1121,
    kAngleGrid = 223,
    kAngleGridSlider = 222,
    kLengthGrid = 225,
    kLengthGridSlider = 224,
  };
  static const orv::DialogTemplate kDialog;

  COrvWrkPag();

  double m_angleGrid = 0;    // degrees
  double m_axisSpacing = 0;  // reference line spacing, mm
  double m_dispGrid = 0;     // mm
  double m_handleSize = 0;   // mm
  double m_lengthGrid = 0;   // mm
  double m_drawRange = 0;    // mm
  double m_grid = 0;         // mm

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;
  bool OnApply() override;

 private:
  void SetSliders();
};

}  // namespace vw
