#pragma once

#include "model/dialogs/ImgPanePag.h"

namespace mdl {

// Gives the picture's scale by an outline drawn on it and its real area in
// square metres or tatami.
class CImgAraPag : public CImgPanePag {
  Q_OBJECT
 public:
  explicit CImgAraPag(CImgWiz& wizard);

  int m_unit = 0;  // the combo: 0 ㎡, 1 畳
  double m_area = 0.0;
  int m_saveDefaults = 0;
  int m_finalUnit = 0;  // the unit at Finish

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  int OnWizardBack() override;
  bool OnWizardFinish() override;

 private:
  void ShowTatamiNote();
};

}  // namespace mdl
