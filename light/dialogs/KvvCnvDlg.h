#pragma once

#include <cstdint>

#include "platform/dialogs/Dialog.h"

struct CKvvState;
class CLightDoc;

namespace lgt {

// "ﾋﾞｭｰｱｰ変換の設定": how a light document is written as a viewer file:
// texture quality and largest size, geometry precision, view icons, normals
// and the three optimisations. OK writes the settings record.
class CKvvCnvDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kSizeSlider = 1095,
    kSizeEdit = 1097,
    kPrecisionSlider = 1098,
    kAutoSize = 1099,
    kUsePrecision = 1100,
    kPrecisionEdit = 1101,
    kViewIcon = 1102,
    kQualitySlider = 1103,
    kQualityEdit = 1104,
    kPrecisionLow = 1105,
    kPrecisionHigh = 1106,
    kReset = 1107,
    kShadeOptimize = 1108,
    kNormals = 1109,
    kCoordOptimize = 1110,
    kPartsOptimize = 1111,
  };
  static const orv::DialogTemplate kDialog;

  explicit CKvvCnvDlg(CKvvState& settings, QWidget* parent = nullptr);

  int32_t m_quality = 0;
  int32_t m_maxSize = 0;
  int32_t m_autoSize = 0;
  int32_t m_usePrecision = 0;
  int32_t m_precisionStep = 0;
  int32_t m_viewIcon = 0;
  int32_t m_normals = 0;
  int32_t m_shadeOptimize = 0;
  int32_t m_coordOptimize = 0;
  int32_t m_partsOptimize = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnOK() override;
  void OnHScroll(int code, int pos, int id) override;

 private:
  void Refresh();
  void Reset();

  CKvvState& m_settings;
};

// Runs the dialog on the document's viewer settings; 1 on OK.
int OpenCnvPrp(CLightDoc& doc);

}  // namespace lgt
