#pragma once

#include <memory>

#include <QSize>

#include "platform/dialogs/Dialog.h"

class CMaterial;
class CModelDoc;

namespace mdl {

// "面の加工の初期値": the kind of new surface-processing shapes (recess,
// protrusion, penetration), a penetration's two switches, the relief depth
// and the default material of processed faces. "適用" only re-reads the
// fields; OK stores.
class CHolDefDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kDepthSlider = 1105,
    kDepth = 1052,
    kRecess = 1007,
    kProtrude = 1008,
    kPenetrate = 1009,
    kFitToBack = 1053,
    kRemoveEdges = 1054,
    kMaterial = 1104,
  };
  static const orv::DialogTemplate kDialog;

  explicit CHolDefDlg(QWidget* parent = nullptr);
  ~CHolDefDlg() override;

  // The document's surface-processing defaults and a copy of its "作図" material.
  void Load(const CModelDoc& doc);
  void Store(CModelDoc& doc) const;

  int m_fitToBack = 0;
  int m_removeEdges = 0;
  double m_depth = 0;
  int m_radio = -1;  // 0 recess, 1 protrude, 2 penetrate
  int m_kind = 0;    // 1, 2 or 3
  std::unique_ptr<CMaterial> m_material;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;

 private:
  // The radio of the kind; the two switches only for a penetration.
  void ApplyKind(int kind);

  QSize m_sampleSize;
};

// The body of OpenDef for the surface-processing defaults; 1.
int OpenHoleDefaults(CModelDoc& doc);

}  // namespace mdl
