#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Vector.h"
#include "edit/doc/EditCmd.h"
#include "platform/dialogs/PropertySheet.h"

class CEditMng;
class CProjection;

namespace edt {

class CPrjPrp;

// Makes the undoable change of the projection into the new one, applied.
using ProjectionChangeMaker =
    std::function<std::unique_ptr<CEditCmd>(CProjection& old, std::unique_ptr<CProjection> fresh)>;

// The parameters of every kind, kept apart so that switching the kind and
// back keeps what was typed; lengths in mm, angles in degrees.
struct PrjParams {
  double width = 0.0;
  double height = 0.0;
  double depth = 0.0;
  int planeBackSide = 1;
  double cubeDistance = 0.0;
  double cylinderDistance = 0.0;
  double sphereDistance = 0.0;
  double decisionAngle = 30.0;
  double cylinderAngle = 180.0;
  double horizontalAngle = 90.0;
  double verticalAngle = 90.0;
};

// The type page: four push-like radios, one per kind.
class CPrjTypPag : public CPropertyPage {
  Q_OBJECT
 public:
  explicit CPrjTypPag(CPrjPrp& sheet);
  int m_choice = -1;  // kind - 1; -1 for a fixed projection

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  bool OnApply() override;

 private:
  CPrjPrp& m_sheet;
};

// The parameter page: the rows of the current kind's sizes and angles and
// its projection distance.
class CPrjPrmPag : public CPropertyPage {
  Q_OBJECT
 public:
  explicit CPrjPrmPag(CPrjPrp& sheet);

  // The shown fields, loaded from m_params by the layout of the kind.
  double m_length1 = 0.0;
  double m_length2 = 0.0;
  double m_length3 = 0.0;
  int m_backSide = 0;
  double m_angle1 = 0.0;
  double m_angle2 = 0.0;
  double m_angle3 = 0.0;
  double m_distance = 0.0;
  PrjParams m_params;
  // The kind whose values the shown fields hold: the type page may change
  // the sheet's kind after this page was last laid out.
  int m_shownKind = 0;

  // Loads the shown fields from the stored set for the kind, and back.
  void Load(int kind);
  void Store(int kind);

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  void DoDataExchange(CDataExchange& dx) override;
  bool OnApply() override;
  void OnHScroll(int code, int pos, int id) override;
  bool OnDeltaPos(int id, int pos, int delta) override;

 private:
  void Layout();

  CPrjPrp& m_sheet;
};

// The position page: the projection's centre relative to the box centre.
class CPrjPosPag : public CPropertyPage {
  Q_OBJECT
 public:
  explicit CPrjPosPag(CPrjPrp& sheet);
  double m_x = 0.0;
  double m_y = 0.0;
  double m_z = 0.0;
  CVector3D m_offset;
  CVector3D m_centre;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  bool OnApply() override;
  bool OnDeltaPos(int id, int pos, int delta) override;

 private:
  CPrjPrp& m_sheet;
};

// The angle page: direction of the projection axis and the turn about it.
class CPrjAglPag : public CPropertyPage {
  Q_OBJECT
 public:
  explicit CPrjAglPag(CPrjPrp& sheet);
  double m_horizontal = 0.0;
  double m_vertical = 0.0;
  double m_rotation = 0.0;

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  void DoDataExchange(CDataExchange& dx) override;
  bool OnApply() override;
  void OnHScroll(int code, int pos, int id) override;

 private:
  CPrjPrp& m_sheet;
};

// The projection sheet "投影の設定 ( %s )": kind, parameters, position and
// angles of one texture projection of the edited part. Apply and OK build a
// new projection from the pages and make it one undoable change; each Apply
// takes the previous one back first.
class CPrjPrp : public CPropertySheet {
  Q_OBJECT
 public:
  CPrjPrp(CEditMng& doc, CProjection& projection, ProjectionChangeMaker makeChange);
  ~CPrjPrp() override;

  // The projection the pages describe; null for kind -1.
  std::unique_ptr<CProjection> BuildProjection() const;
  // A page has applied its values; the change is made once every page
  // shown so far has.
  void PageApplied(int bit);
  void PageCreated(int bit) { m_createdPages |= bit; }
  std::unique_ptr<CEditCmd> TakePending() { return std::move(m_pending); }

  CEditMng& m_doc;
  CProjection& m_projection;
  int m_kind = 0;
  CBox3D m_box;
  CPrjTypPag m_typePage;
  CPrjPrmPag m_paramPage;
  CPrjPosPag m_positionPage;
  CPrjAglPag m_anglePage;

 private:
  void Fill();
  ProjectionChangeMaker m_makeChange;
  std::unique_ptr<CEditCmd> m_pending;
  int m_createdPages = 0;
  int m_appliedPages = 0;
};

// Runs the sheet on the projection: on OK with a change the change is done as
// one undoable step and the answer is 1; otherwise what Apply changed is
// taken back and the answer is 0.
int OpenPrjPrp(CEditMng& doc, CProjection& projection, const ProjectionChangeMaker& makeChange);

}  // namespace edt
