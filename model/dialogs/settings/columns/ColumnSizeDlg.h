#pragma once

#include <array>
#include <string>

#include "platform/dialogs/Dialog.h"

class CColumnDef;

namespace mdl {

// What the column defaults and column settings dialogs share: the four side
// distances A (below), B (right), C (above) and D (left), each with its
// field and a slider around the column's picture (the vertical ones
// reversed, so that longer distances are at the top), and the four corner
// marks with their pictures. "適用" re-reads the fields and moves the sliders.
class CColumnSizeDlg : public CDialog {
  Q_OBJECT
 public:
  enum SliderId : int {
    kSliderA = 1087,
    kSliderB = 1088,
    kSliderC = 1084,
    kSliderD = 1085,
  };
  // Corners in the order of the settings record: lower left, lower right,
  // upper right, upper left.
  struct Ids {
    std::array<int, 4> fields;    // A, B, C, D
    std::array<int, 4> checks;    // by corner
    std::array<int, 4> pictures;  // by corner
  };

  CColumnSizeDlg(orv::DialogTemplate dialogTemplate, const Ids& ids, QWidget* parent);

  void SetSettings(const CColumnDef& def);
  void GetSettings(CColumnDef& def) const;

  std::array<int, 4> m_marks{};
  std::array<double, 4> m_sides{};  // A, B, C, D

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;
  void OnVScroll(int code, int pos, int id) override;
  // Takes the fields and moves the sliders; false when a field was refused.
  bool ApplyFields();

 private:
  // The side of the slider `id` takes the distance of its position.
  void TakeSide(int id, int pos);
  void SetSliders();
  void ShowCorner(int corner);

  Ids m_ids;
};

// The template rows of the column dialogs below a top margin: the sliders
// and pictures, the four fields and the three buttons.
void AddColumnControls(orv::DialogTemplate& t, const CColumnSizeDlg::Ids& ids, int top);

}  // namespace mdl
