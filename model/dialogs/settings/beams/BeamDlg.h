#pragma once

#include <string>

#include "model/dialogs/settings/beams/BeamSizeDlg.h"
#include "model/elements/structure/beams/BeamDef.h"

class CBeam;
class CModelDoc;

namespace mdl {

// "梁の設定": one beam's name, sizes and offsets, with the figure of its
// kind only. "適用" and OK apply at once: the rename, then the settings as an
// undoable change. Settings that the beam's panels cannot hold are refused
// with a message, and the dialog stays open with the fields as typed.
class CBeamDlg : public CBeamSizeDlg {
  Q_OBJECT
 public:
  enum ControlId : int {
    kName = 1049,
    kWidthSlider = 1092,
    kHeightSlider = 1093,
    kOffsetASlider = 1094,
    kOffsetBSlider = 1095,
    kWidth = 1096,
    kHeight = 1097,
    kOffsetA = 1098,
    kOffsetB = 1099,
    kHorizontalPicture = 1100,
    kHorizontalLabel = 1101,
    kPerpendicularLabel = 1102,
    kPerpendicularPicture = 1103,
  };
  static const orv::DialogTemplate kDialog;
  static const Ids kIds;

  explicit CBeamDlg(QWidget* parent = nullptr);

  void Load(CModelDoc& doc, CBeam& beam);
  // The rename and the settings change; the change's result.
  int ApplyToBeam();

  std::string m_name;
  // What OK's change made: 1 a record, 0 nothing (equal settings).
  int m_okChanged = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  // Takes the fields and applies them; ends only when the beam took them.
  void OnOK() override;
  // The side that the offsets widen: the height of a horizontal beam (its
  // wall side), the width of a perpendicular one (its top).
  double OffsetSide() const override;

 private:
  bool IsHorizontal() const;
  CBeamDef Def() const;
  // ApplyToBeam, or -1 with a message when the beam's panels refused the
  // settings and the change was undone.
  int ApplyOrRefuse();

  CModelDoc* m_pDoc = nullptr;
  CBeam* m_pBeam = nullptr;  // not owned
};

// The body of OpenPrp for a beam: 1 when its settings changed.
int OpenBeamSettings(CModelDoc& doc, CBeam& beam);

}  // namespace mdl
