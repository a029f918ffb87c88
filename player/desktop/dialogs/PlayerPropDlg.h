#pragma once

#include <string>

#include "platform/dialogs/Dialog.h"
#include "player/desktop/app/PlayerApp.h"
#include "player/desktop/dialogs/StaticLink.h"

namespace kvv {

// "VessaroViewerのﾌﾟﾛﾊﾟﾃｨ": the viewer's version and the five values a viewer
// walks by. OK gives them to the viewer, "既定値にする" stores them as every
// viewer's defaults, "ﾘｾｯﾄ(&R)" puts the factory values into the dialog.
class CPlayerPropDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kResetButton = 3,
    kDefaultButton = 4,
    kAccelerator = 209,
    kMoveSlider = 226,
    kFovText = 228,
    kHighText = 229,
    kLowText = 230,
    kLink = 232,
    kRotateSlider = 238,
    kFovSlider = 239,
    kHighSlider = 240,
    kLowSlider = 241,
  };
  static const orv::DialogTemplate kDialog;

  // The values of the viewer the dialog edits; set before DoModal.
  explicit CPlayerPropDlg(ViewerSettings* viewer, QWidget* parent = nullptr);

  CStaticLink& Link() { return m_link; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;
  void OnOK() override;

 private:
  void OnReset();
  void OnDefault();
  void SetPositions();

  std::string m_fovText;
  std::string m_highText;
  std::string m_lowText;
  int m_fovPos = 0;
  int m_highPos = 0;
  int m_lowPos = 0;
  int m_movePos = 0;
  int m_rotatePos = 0;
  int m_accelerator = 1;
  CStaticLink m_link;
  ViewerSettings* m_viewer = nullptr;
  ViewerSettings m_values;
};

// The address the property dialog's link opens: the user guide installed with
// the program, or nothing when it is not installed.
std::string MakerAddress();

}  // namespace kvv
