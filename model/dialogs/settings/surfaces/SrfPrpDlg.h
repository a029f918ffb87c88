#pragma once

#include "platform/dialogs/Dialog.h"

class CContainer;
class CModelDoc;
class CPgnAttr;

namespace mdl {

// "面の設定": whether the light calculation divides one panel's mesh with a
// fineness of its own, and how fine (-5 coarse .. 5 fine).
class CSrfPrpDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kDivision = 1008,
    kSlider = 241,
    kCoarse = 1031,
    kFine = 1032,
  };
  static constexpr int kSliderMax = 10;
  static const orv::DialogTemplate kDialog;

  explicit CSrfPrpDlg(QWidget* parent = nullptr);

  void LoadFrom(CModelDoc* doc, const CContainer* panel, const CPgnAttr& attr);
  // Sets or clears the division bit and sets the level from the slider.
  void SaveTo(CPgnAttr& attr) const;

  int m_division = 0;
  int m_changed = 0;
  int m_sliderTouched = 0;
  int m_pos = 0;  // the level + 5

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;
  void OnOK() override;

 private:
  CModelDoc* m_pDoc = nullptr;
  const CContainer* m_pPanel = nullptr;
};

// The body of OpenPrp for a panel, or the surface of a work plane: the
// dialog's result through the undoable surface change; 0 on Cancel and for
// an element that is not a panel of the model.
int OpenSurfacePrp(CModelDoc& doc, CContainer* panel);

}  // namespace mdl
