#pragma once

#include <cstdint>

#include "core/geometry/pictures/Color.h"
#include "light/dialogs/LgtClcDtlDlg.h"
#include "platform/dialogs/PropertySheet.h"
#include "platform/os/Time.h"

class CLightDoc;

namespace lgt {

class CCompassCtrl;
class CLgtDirPag;

// "計算条件": quality, daylight, dimming and progress switches, and the
// working copy of the finer settings that "詳細設定" edits.
class CLgtClcPag : public CPropertyPage {
  Q_OBJECT
 public:
  enum ControlId : int {
    kQuality = 1020,
    kDimming = 1027,
    kDetails = 1028,
    kDaylight = 1029,
    kProgress = 1030,
  };
  static const orv::DialogTemplate kDialog;

  CLgtClcPag();

  int32_t m_quality = 0;
  int32_t m_useDimming = 0;
  int32_t m_useDaylight = 0;
  int32_t m_showProgress = 0;
  CLgtClcDtlDlg m_detail;
  float m_sceneExtent = 0.0f;  // mm, the input of the quality presets
  CLgtDirPag* m_dirPage = nullptr;
  // The working copy of the finer settings.
  float m_uniformSpacing = 0.0f;
  float m_minSpacing = 0.0f;
  float m_subdivThreshold = 0.0f;
  int32_t m_subdivByBrightness = 0;
  int32_t m_directPrecision = 0;
  int32_t m_indirectPrecision = 0;
  int32_t m_skyPrecision = 0;
  int32_t m_daylight = 0;
  int32_t m_sunOn = 0;
  int32_t m_skyOn = 0;
  float m_sunIlluminance = 0.0f;
  float m_skyIlluminance = 0.0f;
  CColor m_sunColor;
  CColor m_skyColor;
  float m_clearness = 1.0f;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;

 private:
  void RunDetails();
};

// "終了条件": which rule ends the calculation and its energy, time or count.
class CLgtCndPag : public CPropertyPage {
  Q_OBJECT
 public:
  enum ControlId : int {
    kEnergyRadio = 1024,
    kTimeRadio = 1025,
    kDirectRadio = 1026,
    kSelectedRadio = 1027,
    kCountRadio = 1028,
    kEnergyEdit = 1029,
    kTimeEdit = 1006,
    kCountEdit = 1007,
    kEnergySlider = 1082,
    kTimeSlider = 1083,
    kCountSlider = 1084,
    kEnergyUnit = 1062,
    kTimeUnit = 1063,
    kCountUnit = 1064,
  };
  static const orv::DialogTemplate kDialog;

  CLgtCndPag();

  int32_t m_choice = 0;
  int32_t m_iterationCount = 0;
  float m_energyPercent = 0.0f;
  float m_minutes = 0.0f;
  int32_t m_stopMode = 0;
  // The solver's values the page was loaded from, and gives back.
  int32_t m_iterationLimit = 0;
  float m_energyThreshold = 0.0f;
  float m_timeLimit = 0.0f;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;
  bool OnApply() override;

 private:
  void Choose(int choice);
  // Enables the chosen row and sets the three sliders from the values.
  void Refresh();
};

// "日時と方角": the date and time of the calculation and the north angle,
// dragged on the compass or typed; each change recomputes the sun and sky of
// the calculation page.
class CLgtDirPag : public CPropertyPage {
  Q_OBJECT
 public:
  enum ControlId : int {
    kDate = 1000,
    kTime = 1001,
    kAngle = 1016,
    kCompass = 1030,
  };
  static const orv::DialogTemplate kDialog;

  CLgtDirPag();

  CLgtClcPag* m_clcPage = nullptr;
  CTime m_dateTime;
  double m_northAngle = 0.0;  // degrees

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;

 private:
  void PickerChanged(int from, int to);
  void AngleTyped();
  void AngleDragged(double angle);
  void RecomputeDaylight();
};

// "照明計算の設定" on an existing document: the three pages above.
class CLgtPrp : public CPropertySheet {
  Q_OBJECT
 public:
  CLgtPrp();
  ~CLgtPrp() override;

  // The pages from the document, and back into it after OK.
  void Fill(const CLightDoc& doc);
  void ReadBack(CLightDoc& doc) const;

  CLgtClcPag m_clcPage;
  CLgtCndPag m_cndPage;
  CLgtDirPag m_dirPage;
};

// Runs the sheet on a prepared document (one with a calculation); 1 when it
// ended with OK and wrote the document back.
int OpenLgtPrp(CLightDoc& doc);

}  // namespace lgt
