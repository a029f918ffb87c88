#pragma once

#include <array>

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/SliderRows.h"

namespace mdl {

// What the beam defaults and beam settings dialogs share: width W and height
// H on length sliders, offsets A and B on offset sliders, and the offset
// check that keeps the beam's wider side at least 1 mm. "適用" re-reads the
// fields, checks the offsets and moves the sliders.
class CBeamSizeDlg : public CDialog {
  Q_OBJECT
 public:
  // Sliders and fields of W, H, A and B.
  struct Ids {
    int sliders[4];
    int fields[4];
  };

  CBeamSizeDlg(orv::DialogTemplate dialogTemplate, const Ids& ids, QWidget* parent);

  double m_width = 0;
  double m_height = 0;
  double m_offsetA = 0;
  double m_offsetB = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;
  // Takes the fields, then checks the offsets.
  void OnOK() override;
  // Takes the fields, checks the offsets, writes them back and moves the
  // sliders; false when a field was refused.
  bool ApplyFields();
  // The side the offsets must leave at least 1 mm wide: the smaller of W and H.
  virtual double OffsetSide() const;

 private:
  void CheckOffsets();

  // W, H, A and B: each a slider and a field.
  std::array<orv::SliderRow<CBeamSizeDlg>, 4> m_rows;
};

// The rows of the four lengths from the top of a beam dialog: labels, sliders,
// fields and units.
void AddBeamSizeControls(orv::DialogTemplate& t, const CBeamSizeDlg::Ids& ids, int top);

}  // namespace mdl
