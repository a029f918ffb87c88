#pragma once

#include <memory>

#include <QSize>

#include "model/dialogs/settings/beams/BeamSizeDlg.h"

class CMaterial;
class CModelDoc;

namespace mdl {

// "梁の初期値": the sizes and offsets of new beams and the default beam
// material. "適用" only re-reads and checks the fields; OK stores.
class CBeamDefDlg : public CBeamSizeDlg {
  Q_OBJECT
 public:
  enum ControlId : int {
    kWidthSlider = 1087,
    kHeightSlider = 1080,
    kOffsetASlider = 1081,
    kOffsetBSlider = 1082,
    kWidth = 1045,
    kHeight = 1046,
    kOffsetA = 1047,
    kOffsetB = 1048,
    kMaterial = 1090,
    kHorizontalPicture = 1088,
    kPerpendicularPicture = 1089,
  };
  static const orv::DialogTemplate kDialog;
  static const Ids kIds;

  explicit CBeamDefDlg(QWidget* parent = nullptr);
  ~CBeamDefDlg() override;

  // The beam defaults and a copy of the "梁" material.
  void Load(const CModelDoc& doc);
  void Store(CModelDoc& doc) const;

  std::unique_ptr<CMaterial> m_material;

 protected:
  bool OnInitDialog() override;

 private:
  QSize m_sampleSize;
};

// The body of OpenDef for the beam defaults; 1.
int OpenBeamDefaults(CModelDoc& doc);

}  // namespace mdl
