#pragma once

#include "platform/dialogs/Dialog.h"

class CRoomDef;

namespace mdl {

// What the ceiling-and-floor defaults and settings dialogs share: the
// cornice (group "天井") and skirting (group "床") switches with their
// thickness and height on length sliders. The switches do not grey the rows.
class CMoldingDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kCorniceOn = 1062,
    kCorniceThicknessSlider = 1083,
    kCorniceThickness = 1066,
    kCorniceHeightSlider = 1084,
    kCorniceHeight = 1067,
    kSkirtingOn = 1063,
    kSkirtingThicknessSlider = 1110,
    kSkirtingThickness = 1064,
    kSkirtingHeightSlider = 1081,
    kSkirtingHeight = 1065,
  };

  using CDialog::CDialog;

  void SetSettings(const CRoomDef& def);
  // The six settings into the record; its other fields stay.
  void GetSettings(CRoomDef& def) const;

  int m_skirtingOn = 0;
  int m_corniceOn = 0;
  double m_skirtingThickness = 0;
  double m_skirtingHeight = 0;
  double m_corniceThickness = 0;
  double m_corniceHeight = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;
  // Takes the fields and moves the sliders; false when one was refused.
  bool ApplyFields();

 private:
  void SetSliders();
};

// The two groups at the top of a ceiling-and-floor dialog; the rows of the
// groups are left of x = 201. The group boxes' identifiers name them for the
// dialogs that add to them.
void AddMoldingControls(orv::DialogTemplate& t, int top);
inline constexpr int kMoldingGroupHeight = 62;

}  // namespace mdl
