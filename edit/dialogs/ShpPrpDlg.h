#pragma once

#include <vector>

#include "core/scene/mesh/PgnAttr.h"
#include "edit/app/EditDialogs.h"
#include "platform/dialogs/Dialog.h"

class CPolygon;
class CShapeGrp;

namespace edt {

// The attribute record's levels as the dialog reads and writes them: the
// second byte is the light level, the level the mesh level, both -5..5.
int LightLevel(const CPgnAttr& attr);
int MeshLevel(const CPgnAttr& attr);
// Set within -5..5: a value outside stores the nearer end.
void SetLightLevel(CPgnAttr& attr, int level);
void SetMeshLevel(CPgnAttr& attr, int level);
// The fourth byte, -1 for none (255).
int Identification(const CPgnAttr& attr);

// The shape settings dialog "形状の設定": the attribute record of one shape,
// or of all shapes of a group, with the checks on which they differ shown
// mixed until the user sets them.
class CShpPrpDlg : public CDialog {
  Q_OBJECT
 public:
  explicit CShpPrpDlg(QWidget* parent = nullptr);

  // The fields from one shape, or from the group's shapes (in the order of
  // the group's tree).
  void Fill(const CPolygon& shape);
  void Fill(const std::vector<CPolygon*>& shapes);
  // The fields from the state the engine worked out, and back after OK.
  void Fill(const CShapeSettings& settings);
  void Store(CShapeSettings& settings) const;
  // After OK: the new record of a single shape (from the default record).
  CPgnAttr Result() const;
  // After OK: each shape's own record with the checks that are not mixed
  // and the levels of the sliders moved written into it.
  CPgnAttr Result(const CPgnAttr& own) const;

  int m_autoTexture = 0;  // 0, 1, or 2 mixed
  int m_noShadowOnOthers = 0;
  int m_twoSided = 0;
  int m_luminaire = 0;
  int m_lightPos = 5;  // light level + 5
  int m_meshAdjust = 0;
  int m_meshPos = 5;  // mesh level + 5
  int m_notPlaceable = 0;
  int m_noShadowOnThis = 0;
  int m_polygonCount = 0;
  int m_changed = 0;
  int m_lightMoved = 0;
  int m_meshMoved = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnOK() override;
  void OnHScroll(int code, int pos, int id) override;

 private:
  // The sliders and their labels follow their checks.
  void OnCheck(int id);
};

// Runs the dialog for one shape: true on OK, with the new record.
bool RunShpPrpDlg(const CPolygon& shape, CPgnAttr& result);
// Runs it for the shapes of a group: true on OK after a change, with the new
// record of each shape of the group's tree, in CollectPolygons order.
bool RunShpPrpDlg(const CShapeGrp& group, std::vector<CPgnAttr>& results);
// Runs it on the engine's starting state: true on OK, with the state left.
bool RunShpPrpDlg(CShapeSettings& settings);

}  // namespace edt
