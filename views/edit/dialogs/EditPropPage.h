#pragma once

#include "platform/dialogs/PropertySheet.h"

// The edit control's one property page, which a host shows for the control's
// Properties verb: "General", with nothing to set (no signals or slots of
// its own, so no meta-object of its own either).
class CEditPropPage : public CPropertyPage {
 public:
  static constexpr char kClassId[] = "{5E0A6D1D-7B3F-4C59-9A2E-3D8F41B6C027}";
  static constexpr char kProgId[] = "ORVVIEW.EditPropPage.1";
  static const orv::DialogTemplate kDialog;

  CEditPropPage();
};
