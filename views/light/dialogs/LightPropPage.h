#pragma once

#include "platform/dialogs/PropertySheet.h"

// The light control's one property page, which a host shows for the control's
// Properties verb: "General", with nothing to set (no signals or slots of
// its own, so no meta-object of its own either).
class CLightPropPage : public CPropertyPage {
 public:
  static constexpr char kClassId[] = "{3B7E52A1-9C46-4E0B-8F15-6D2A90C4E7B3}";
  static constexpr char kProgId[] = "ORVVIEW.LightPropPage.1";
  static const orv::DialogTemplate kDialog;

  CLightPropPage();
};
