#pragma once

#include <memory>

#include <QSize>

#include "platform/dialogs/Dialog.h"

class CMaterial;
class CModelDoc;

namespace mdl {

// "壁の初期値": the thickness of new walls and the two default wall materials
// of a document. "適用" only re-reads the fields; OK stores.
class CWallDefDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kThicknessSlider = 1079,
    kThickness = 1078,
    kInnerMaterial = 1080,
    kOuterMaterial = 1009,
  };
  static const orv::DialogTemplate kDialog;

  explicit CWallDefDlg(QWidget* parent = nullptr);
  ~CWallDefDlg() override;

  // The wall defaults' thickness and copies of the "内壁" and "外壁" materials.
  void Load(const CModelDoc& doc);
  // The thickness and both materials back into the document; the document's
  // materials keep no sample picture.
  void Store(CModelDoc& doc) const;

  double m_thickness = 0;
  std::unique_ptr<CMaterial> m_inner;
  std::unique_ptr<CMaterial> m_outer;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;

 private:
  QSize m_sampleSize;
};

// The body of OpenDef for the wall defaults; 1.
int OpenWallDefaults(CModelDoc& doc);

}  // namespace mdl
