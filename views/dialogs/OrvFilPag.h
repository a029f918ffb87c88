#pragma once

#include "platform/dialogs/PropertySheet.h"

namespace vw {

// "その他": three switches of the settings record. The illuminance output
// switch stays hidden, so its value passes through unchanged.
class COrvFilPag : public CPropertyPage {
  Q_OBJECT
 public:
  enum ControlId : int {
    kIlluminanceOutput = 262,
    kAutoUpdatePattern = 1113,
    kFixWalkHeight = 284,
  };
  static const orv::DialogTemplate kDialog;

  COrvFilPag();

  int m_illuminanceOutput = 0;
  int m_autoUpdatePattern = 0;
  int m_fixWalkHeight = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  bool OnApply() override;
};

}  // namespace vw
