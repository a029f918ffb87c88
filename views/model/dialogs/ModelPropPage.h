#pragma once

#include "platform/dialogs/PropertySheet.h"

// The model control's one property page, which a host shows for the control's
// Properties verb: "General", with nothing to set (no signals or slots of
// its own, so no meta-object of its own either).
class CModelPropPage : public CPropertyPage {
 public:
  static constexpr char kClassId[] = "{C88F4EAC-30AA-459D-B1F8-EB2C763226E7}";
  static constexpr char kProgId[] = "ORVVIEW.ModelPropPage.1";
  static const orv::DialogTemplate kDialog;

  CModelPropPage();
};
