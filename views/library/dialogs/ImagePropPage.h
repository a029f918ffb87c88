#pragma once

#include "platform/dialogs/PropertySheet.h"

// The library browser control's one property page, which a host shows for
// the control's Properties verb: "General", with nothing to set.
class CImagePropPage : public CPropertyPage {
  Q_OBJECT
 public:
  static constexpr char kClassId[] = "{FD11FC79-3566-11D2-8013-00C04F7A9C5D}";
  static constexpr char kProgId[] = "ORVVIEW.ImagePropPage.1";
  static const orv::DialogTemplate kDialog;

  CImagePropPage();
};
