#pragma once

#include "platform/dialogs/PropertySheet.h"

namespace mdl {

class CImgWiz;

// Chooses how the picture's scale is given: by a line of known length or by
// an outline of known area.
class CImgSizPag : public CPropertyPage {
  Q_OBJECT
 public:
  static constexpr int kByLength = 0;
  static constexpr int kByArea = 1;

  explicit CImgSizPag(CImgWiz& wizard);

  int m_method = kByLength;

 protected:
  bool OnSetActive() override;
  void DoDataExchange(CDataExchange& dx) override;
  int OnWizardNext() override;
};

}  // namespace mdl
