#pragma once

#include <memory>
#include <string>

#include "platform/dialogs/Dialog.h"

class CBMP;
class CTexture;

namespace vw {

// "模様の設定": edits a texture (name, use as reflection, size on the surface,
// angle and a colour correction of its picture) with a preview, and can save
// it as a texture file into a library folder ("ﾘｽﾄに保存").
//
// The dialog works on the edited texture's own picture without copying it:
// the picture must outlive the dialog's use of it. OK with a colour
// correction applies the correction to that picture in place.
class CTxtDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kPreview = 233,
    kName = 230,
    kPixelWidth = 231,
    kPixelHeight = 232,
    kReflection = 283,
    kSizeOn = 234,
    kWidthLabel = 250,
    kWidth = 235,
    kWidthUnit = 252,
    kHeightLabel = 251,
    kHeight = 237,
    kHeightUnit = 253,
    kCorrection = 249,
    kAngleLabel = 281,
    kAngleSlider = 258,
    kAngle = 259,
    kAngleUnit = 282,
    kAlpha = 286,
    kRepeat = 284,
    kFilter = 285,
    kSaveToFile = 238,
    kSaveToList = 236,
    kUpdate = 216,
  };
  static const orv::DialogTemplate kDialog;

  // `saveToList` enables "ﾘｽﾄに保存"; with a texture the dialog is loaded
  // from it.
  explicit CTxtDlg(int saveToList = 0, int second = 0, CTexture* texture = nullptr, QWidget* parent = nullptr);
  ~CTxtDlg() override;

  // Loads a texture; its picture is used where it is, its preview not taken.
  void SetData(CTexture& texture);
  // Writes the dialog into a texture: its values, the colour correction as
  // its gamma, no preview, and the picture (a copy of it for another
  // texture than the one loaded). Always 1.
  int GetData(CTexture& texture);

  // 1 once "ﾘｽﾄに保存" wrote the texture; the caller reads it afterwards.
  int m_savedToList = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;
  void OnOK() override;

 private:
  void Refresh();
  void ReadBack();
  // The preview from the picture, with the slider's colour correction.
  void MakePreview();
  // The working texture takes name, switches, sizes and angle.
  void TakeFields();
  void SaveToList();

  int m_saveToList;
  std::string m_name;
  int m_pixelWidth = 0;
  int m_pixelHeight = 0;
  int m_sizeOn = 0;
  double m_width = 0.0;   // mm
  double m_height = 0.0;  // mm
  double m_angle = 0.0;   // degrees
  int m_reflectionOn = 0;
  int m_alphaOn = 0;
  int m_filterOn = 0;
  int m_repeatOn = 0;
  int m_correction;                  // slider position, 0 "濃" .. 10 "淡"
  std::unique_ptr<CTexture> m_work;  // values only: no pictures of its own but the preview
  CBMP* m_picture = nullptr;         // the edited texture's picture; not owned
};

}  // namespace vw
