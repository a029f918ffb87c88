#pragma once

#include <cstdint>

#include "platform/dialogs/PropertySheet.h"
#include "platform/os/Time.h"

struct CLightSetup;

namespace lgt {

// "画質のレベル": the quality slider.
class CLgtClcLvlPag : public CPropertyPage {
  Q_OBJECT
 public:
  enum ControlId : int { kQuality = 1020 };
  static const orv::DialogTemplate kDialog;
  CLgtClcLvlPag();

  int32_t m_quality = 0;

 protected:
  bool OnSetActive() override;
  int OnWizardNext() override;
};

// "機能の選択": dimming and daylight.
class CLgtClcSwtPag : public CPropertyPage {
  Q_OBJECT
 public:
  enum ControlId : int { kDimming = 1027, kDaylight = 1029 };
  static const orv::DialogTemplate kDialog;
  CLgtClcSwtPag();

  int32_t m_useDimming = 1;
  int32_t m_useDaylight = 1;

 protected:
  bool OnSetActive() override;
  void DoDataExchange(CDataExchange& dx) override;
  int OnWizardNext() override;
  int OnWizardBack() override;
};

// "日時の設定": the date and time of the calculation.
class CLgtClcTimPag : public CPropertyPage {
  Q_OBJECT
 public:
  enum ControlId : int { kDate = 1000, kTime = 1001 };
  static const orv::DialogTemplate kDialog;
  CLgtClcTimPag();

  CTime m_dateTime;

 protected:
  bool OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;

 private:
  void PickerChanged(int from, int to);
};

// "方角の設定": the north angle, dragged on the compass or typed.
class CLgtClcDirPag : public CPropertyPage {
  Q_OBJECT
 public:
  enum ControlId : int { kAngle = 1016, kCompass = 1030 };
  static const orv::DialogTemplate kDialog;
  CLgtClcDirPag();

  double m_northAngle = 0.0;  // degrees

 protected:
  void CreateControls() override;
  bool OnSetActive() override;
  void DoDataExchange(CDataExchange& dx) override;
  int OnWizardNext() override;
  int OnWizardBack() override;
};

// "ライティングウィンドウの設定": what happens with the lighting window.
class CLgtClcWdwPag : public CPropertyPage {
  Q_OBJECT
 public:
  enum ControlId : int { kOpen = 1039, kOpenAndCalculate = 1040, kNoWindow = 1041 };
  static const orv::DialogTemplate kDialog;
  CLgtClcWdwPag();

  int32_t m_windowMode = 0;
  const CLgtClcSwtPag* m_switchPage = nullptr;

 protected:
  bool OnSetActive() override;
  void DoDataExchange(CDataExchange& dx) override;
  int OnWizardBack() override;
  bool OnWizardFinish() override;
};

// "照明計算の設定" before a light document exists: five pages, the date and
// direction pages skipped when daylight is off.
class CLgtClcWiz : public CPropertySheet {
  Q_OBJECT
 public:
  CLgtClcWiz();
  ~CLgtClcWiz() override;

  void Fill(const CLightSetup& setup);
  void ReadBack(CLightSetup& setup) const;

  CLgtClcLvlPag m_levelPage;
  CLgtClcSwtPag m_switchPage;
  CLgtClcTimPag m_timePage;
  CLgtClcDirPag m_directionPage;
  CLgtClcWdwPag m_windowPage;
};

// Runs the wizard on the caller's set-up: 1 on Finish, the set-up written;
// 0 otherwise, the set-up untouched.
int OpenLgtWiz(CLightSetup& setup);

}  // namespace lgt
