#pragma once

#include <memory>
#include <string>

#include "platform/dialogs/Dialog.h"

class CLamp;

namespace vw {

// "光源の設定": edits a lamp (name, light colour from fifteen presets or the
// colour dialog, point or line source, uniform, spot or distribution-file
// emission, brightness) with a preview of its light pattern, and can save it
// as a lamp file into a library folder ("ﾘｽﾄに保存").
class CLmpDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kPreview = 233,
    kName = 230,
    kColorList = 235,
    kColor = 236,
    kKind = 239,
    kLengthLabel = 255,
    kLength = 234,
    kLengthUnit = 254,
    kMethod = 237,
    kWebFile = 241,
    kWebFileName = 244,
    kBrightnessLabel = 247,
    kBrightnessSlider = 243,
    kBrightness = 231,
    kBrightnessUnit = 248,
    kSpreadLabel = 245,
    kSpreadSlider = 240,
    kSpread = 238,
    kSpreadUnit = 249,
    kCutLabel = 246,
    kCutSlider = 228,
    kCut = 229,
    kCutUnit = 250,
    kSaveToList = 242,
    kUpdate = 216,
  };
  static const orv::DialogTemplate kDialog;

  // `saveToList` enables "ﾘｽﾄに保存". With both values 0 the dialog starts
  // on a new lamp: a point-source spot of 100 cd, half intensity at 20 degrees.
  explicit CLmpDlg(int saveToList = 0, int second = 0, QWidget* parent = nullptr);
  ~CLmpDlg() override;

  // Loads a lamp into a working copy of its own (distribution included,
  // thumbnail left out); a spot whose cone is the whole hemisphere (method 3)
  // becomes a plain spot.
  void SetData(const CLamp& lamp);
  // Writes the dialog into a lamp, which keeps its own thumbnail and takes
  // the distribution over (none unless the method is the distribution
  // file). Always 1.
  int GetData(CLamp& lamp);

  // 1 once "ﾘｽﾄに保存" wrote the lamp; the caller reads it afterwards.
  int m_savedToList = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;
  void OnOK() override;

 private:
  void Refresh();
  void RenderPreview();
  // The working lamp takes spread and cut from the fields, as exponent and
  // half-angle.
  void TakeAngles();
  // Spread and cut to a tenth, then exponent, brightness and half-angle into
  // the working lamp.
  void TakeFields();
  void ChoosePreset();
  void ChooseColorOfLamp();
  void ChooseKind();
  void ChooseMethod();
  // The name, brightness and length as typed so far, so that a choice in a
  // list, which rewrites the fields, keeps them.
  void KeepTypedFields();
  // "配光ﾌｧｲﾙ": a light-distribution file read into the working lamp; it
  // names the lamp unless the user typed a name. A file that cannot be read
  // is named in a message that says why, and changes nothing.
  void ChooseWebFile();
  void SaveToList();

  int m_saveToList;
  std::string m_name;
  // The name the dialog itself last showed: the lamp's or a distribution
  // file's; a name in the field that differs from it was typed by the user.
  std::string m_givenName;
  float m_brightness = 0.0f;  // cd
  double m_spread = 10.0;     // degrees, three times the half-intensity angle
  float m_length = 0.0f;      // mm
  double m_cut = 0.0;         // degrees, the whole cone
  std::string m_fileName;     // of the distribution
  std::unique_ptr<CLamp> m_work;
};

}  // namespace vw
