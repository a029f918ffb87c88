#pragma once

#include <cstdint>

#include "platform/dialogs/Dialog.h"

class CElement;
class CLgtAtc;
class CLgtPanel;
class CLightDoc;

namespace lgt {

// "ﾋﾞｭｰｱｰ用の形状設定": how an element behaves in the viewer: its
// walk-through mode, vertex precision and identification number.
class CKvvShpDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kWalkOff = 1065,
    kPrecisionSlider = 1077,
    kUsePrecision = 1080,
    kPrecisionLow = 1081,
    kPrecisionHigh = 1082,
    kIdLabel = 1083,
    kIdentify = 1084,
    kPolygonTest = 1085,
    kIdNumber = 1088,
    kIdSpin = 1109,
  };
  static constexpr int32_t kMaxId = 1073741823;
  static constexpr int32_t kPolygonTestBit = 1 << 30;
  static const orv::DialogTemplate kDialog;

  explicit CKvvShpDlg(QWidget* parent = nullptr);

  // The fields from the element's four viewer bytes, and back after OK.
  void LoadFrom(const CLgtAtc& element);
  void SaveTo(CLgtAtc& element) const;

  int32_t m_walkIndex = 0;
  int32_t m_usePrecision = 0;
  int32_t m_precision = 0;  // 0 off, 1..5
  int32_t m_identifyOn = 0;
  int32_t m_idNumber = 0;
  int32_t m_polygonTest = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnOK() override;

 private:
  void EnableIdentify();
};

// "面の設定": whether the calculation divides a room panel's mesh with a
// fineness of its own, and how fine (-5 coarse .. 5 fine).
class CSrfPrpDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kDivision = 1008,
    kSlider = 241,
    kCoarse = 1031,
    kFine = 1032,
  };
  static constexpr int kSliderMax = 10;
  static const orv::DialogTemplate kDialog;

  explicit CSrfPrpDlg(QWidget* parent = nullptr);

  int m_division = 0;
  int m_pos = 0;  // the level + 5
  int m_changed = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;
  void OnOK() override;
};

// The surface dialog for a room panel, the viewer shape dialog for an
// attached element; 1 on OK with the element written back.
int OpenShapePrp(CLightDoc& doc, CElement& element);

}  // namespace lgt
