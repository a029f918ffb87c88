#pragma once

#include <array>
#include <cstdint>

#include "core/geometry/pictures/Color.h"
#include "platform/dialogs/Dialog.h"

class CLgtClc;
class CLightDoc;

namespace lgt {

// "表示の設定": how computed light becomes displayed colour: brightness,
// contrast, gamma, the ambient term and the colour balance of highlights,
// midtones and shadows. "適用(&A)" applies at once; OK applies and closes.
class CLgtDspDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kApply = 3,
    kReset = 4,
    kAmbientOn = 1059,
    kAmbientDark = 1060,
    kAmbientBright = 1061,
    kBrightnessEdit = 1078,
    kBrightnessSlider = 1079,
    kContrastSlider = 1080,
    kContrastEdit = 1081,
    kAmbientSlider = 1082,
    kAmbientEdit = 1083,
    kGammaSlider = 1084,
    kGammaEdit = 1085,
    kBlueSlider = 1088,
    kBlueEdit = 1089,
    kAll = 1090,
    kHighlight = 1091,
    kMidtone = 1092,
    kShadow = 1093,
    kRedSlider = 1094,
    kGreenSlider = 1095,
    kRedEdit = 1096,
    kGreenEdit = 1097,
  };
  static const orv::DialogTemplate kDialog;

  CLgtDspDlg(CLightDoc& doc, QWidget* parent = nullptr);

  // The fields from the calculation's display mapping, and back.
  void Fill();
  void WriteBack() const;

  double m_brightness = 0.0;
  double m_contrast = 0.0;  // percent
  double m_gamma = 0.0;
  int32_t m_ambientOn = 0;
  float m_ambientScale = 0.0f;
  double m_red = 0.0;  // percent
  double m_green = 0.0;
  double m_blue = 0.0;
  int32_t m_part = 0;  // 0 all, 1 highlight, 2 midtone, 3 shadow
  std::array<CColor, 3> m_balance{};

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnOK() override;
  void OnHScroll(int code, int pos, int id) override;

 private:
  void LoadRows();
  // The controls are read: typed colour rows now hold what the user gave.
  bool ReadControls();
  void StoreRows();
  void SetSliders();
  void EnableAmbient();
  void Apply();
  void Reset();

  CLightDoc& m_doc;
  CLgtClc& m_calc;
  // The rows show 0 for the whole because its three parts differ: storing
  // them untouched would wipe the parts' own balances.
  bool m_rowsMixed = false;
  // The user typed into a colour row since the rows were last shown: what
  // was typed is a colour given, zeros included.
  bool m_rowsTyped = false;
};

// Runs the dialog on a prepared document; 1 on OK with the values written
// into the display mapping, 0 otherwise (what Apply wrote stays).
int OpenDisplay(CLightDoc& doc);

}  // namespace lgt
