#pragma once

#include "platform/dialogs/PropertySheet.h"

// The tree control's one property page, which a host shows for the control's
// Properties verb: "General", with nothing to set (no signals or slots of
// its own, so no meta-object of its own either).
class CETreePropPage : public CPropertyPage {
 public:
  static constexpr char kClassId[] = "{FD11FC75-3566-11D2-8013-00C04F7A9C5D}";
  static constexpr char kProgId[] = "ORVVIEW.TreePropPage.1";
  static const orv::DialogTemplate kDialog;

  CETreePropPage();
};
