#pragma once

#include "platform/dialogs/Dialog.h"
#include "player/desktop/page/PageSettings.h"

namespace kvv {

// "ﾍﾟｰｼﾞ出力の設定": the template of the pages written for viewer files, the
// viewer functions they switch off and the walk-through values they set.
class CPageSettingsDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kGivenValues = 201,
    kAutomaticValues = 202,
    kViewerDefaults = 203,
    kMenu = 204,
    kFrame = 205,
    kPopup = 206,
    kTemplate = 207,
    kBrowse = 208,
    kReflection = 209,
    kPick = 210,
    kNavigation = 211,
    kFovText = 228,
    kHighEyeText = 229,
    kLowEyeText = 230,
    kCollisionText = 231,
    kFovSlider = 239,
    kHighEyeSlider = 240,
    kLowEyeSlider = 241,
    kCollisionSlider = 242,
    kFovCaption = 1034,
    kHighEyeCaption = 1035,
    kLowEyeCaption = 1036,
    kCollisionCaption = 1037,
    kFirstEndLabel = 1042,
    kLastEndLabel = 1053,
    kReset = 1107,
  };
  static const orv::DialogTemplate kDialog;

  explicit CPageSettingsDlg(QWidget* parent = nullptr);

  PageSettings m_settings;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;

 private:
  void ShowValues();
  void UpdateEnabled();
  void Browse();
  void Reset();
};

// Runs the dialog on the stored settings (read again first); on OK the
// settings take the dialog's values and are stored. True on OK.
bool EditPageSettings(PageSettings& settings);

}  // namespace kvv
