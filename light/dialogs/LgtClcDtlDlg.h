#pragma once

#include <cstdint>

#include "core/geometry/pictures/Color.h"
#include "platform/dialogs/Dialog.h"
#include "platform/os/Time.h"

namespace lgt {

// "計算条件の詳細設定": the polygon spacings and subdivision sensitivity,
// the sampling precisions, and the daylight (sun and sky switches, their
// illuminances and colours, the weather) of a calculation, on the caller's
// values. Moving the weather slider recomputes the sun and sky for the
// given date, time and north angle.
class CLgtClcDtlDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kSunIlluminance = 1020,
    kSkyIlluminance = 1021,
    kThreshold = 1022,
    kByBrightness = 1023,
    kMinSpacing = 1024,
    kUniformSpacing = 1025,
    kDirect = 1026,
    kIndirect = 1027,
    kSkyPrecision = 1028,
    kWeather = 1029,
    kSunColor = 1017,
    kSkyColor = 1018,
    kSun = 1038,
    kSky = 1039,
    kDaylight = 1040,
    kSunLabel = 1049,
    kSunUnit = 1050,
    kSkyLabel = 1051,
    kSkyUnit = 1052,
    kSkyPrecisionLabel = 1053,
    kSkyLow = 1054,
    kSkyHigh = 1055,
    kCloudy = 1056,
    kClear = 1057,
    kWeatherLabel = 1058,
  };
  static const orv::DialogTemplate kDialog;

  explicit CLgtClcDtlDlg(QWidget* parent = nullptr);

  int32_t m_daylight = 0;
  int32_t m_subdivByBrightness = 0;
  float m_minSpacing = 0.0f;      // mm
  float m_uniformSpacing = 0.0f;  // mm
  int32_t m_skyOn = 0;
  float m_skyIlluminance = 0.0f;  // lx
  int32_t m_sunOn = 0;
  float m_sunIlluminance = 0.0f;  // lx
  float m_subdivThreshold = 0.5f;
  int32_t m_directPrecision = 5;
  int32_t m_indirectPrecision = 5;
  int32_t m_skyPrecision = 5;
  CColor m_sunColor{0.0f, 0.0f, 0.0f};
  CColor m_skyColor{0.0f, 0.0f, 0.0f};
  float m_clearness = 1.0f;
  CTime m_dateTime;
  double m_northAngle = 0.0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnOK() override;
  void OnHScroll(int code, int pos, int id) override;

 private:
  void Enable();
  void ShowColors();
  void ChooseColorOf(CColor& color);
  // A check box flipped its field: the others follow and the controls show them.
  void Refresh();
};

}  // namespace lgt
