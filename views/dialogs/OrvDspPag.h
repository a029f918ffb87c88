#pragma once

#include "platform/dialogs/PropertySheet.h"

namespace vw {

// "3次元表示": how the 3-D views choose their pixel format, kept in the
// registry value "OpenGL" rather than in the settings record. OK and Apply
// write it at once; views made afterwards use it.
class COrvDspPag : public CPropertyPage {
  Q_OBJECT
 public:
  enum ControlId : int {
    kHardware = 1001,
    kSoftware = 1002,
    kChangeMethod = 1003,
    kHardwareNote = 1004,
    kChangeMethodNote = 1005,
    kSoftwareNote = 1006,
    kRestartNote = 1007,
  };
  static const orv::DialogTemplate kDialog;

  COrvDspPag();

  int m_renderer = 0;  // 0 hardware, 1 software
  int m_changeMethod = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  bool OnApply() override;

 private:
  void EnableMethod();
};

}  // namespace vw
