#pragma once

#include "model/dialogs/ImgPanePag.h"

namespace mdl {

// Gives the picture's scale by a line drawn on it and its real length.
class CImgMsrPag : public CImgPanePag {
  Q_OBJECT
 public:
  explicit CImgMsrPag(CImgWiz& wizard);

  double m_length = 1000.0;  // mm
  int m_saveDefaults = 0;

 protected:
  void DoDataExchange(CDataExchange& dx) override;
  int OnWizardBack() override;
  bool OnWizardFinish() override;
};

}  // namespace mdl
