#pragma once

#include <memory>
#include <vector>

#include "model/elements/faces/panels/PanelBase.h"
#include "model/elements/faces/panels/PanelHolder.h"

class CBeam;
class CRomPlt;

// A floor surface (type 13), ceiling surface (14) or beam face (12): a panel
// lying on its own outline, with holes where islands of its room cut it. A
// room's plate holds its floor or ceiling surfaces; a beam its four faces.
class CRomPnl : public CPanelBase {
 public:
  // The plate kind of a ceiling (the room's CRomPlt::kCeiling).
  static constexpr int kCeilingKind = 0;

  // A surface of the room plate: a ceiling surface for kind 0, a floor
  // surface otherwise; material from the document's defaults. Null plates
  // make placeholders for the reader.
  CRomPnl(CPanelHolder* plate, int kind);
  // A face of the beam: no material, dead until the beam sets it up.
  explicit CRomPnl(CPanelHolder* beam);
  ~CRomPnl() override = default;

  bool IsCeiling() const { return m_type == kTypeCelPnl; }
  bool IsFloor() const { return m_type == kTypeFlrPnl; }
  // The outline (first loop) and the holes (further loops) of a cut.
  void SetLoops(std::vector<std::unique_ptr<CLoop3D>> loops);

  // Rebuilt when live with an outline and dirty or forced; the mesh is white.
  void Update(int force) override;
  CAttach* AttachAt(CAttachElm* elm, const CVector3D& point, int flag) override;
  // A beam face re-places what it carries after the beam moved: the same
  // position on its plane. 0 for other surfaces.
  int UpdateAttachPositions() override;
  // The floor's ceiling and the ceiling's floor of the same room whose
  // outline, seen on the plan, holds the point; null for a beam face.
  CContainer* GetFacingPanel(const CVector3D& point) override;
  CPln* GetRomPln() override { return GetPlane(0); }
  void RemoveFromOwner() override;
  // 1 for a ceiling surface that carries attachments.
  int HasDaylightOpenings() const;

  CHolderPtr<CRomPlt> m_pPlate;  // floor and ceiling surfaces; not owned
  CHolderPtr<CBeam> m_pBeam;     // beam faces; not owned
  std::vector<std::unique_ptr<CLoop3D>> m_holes;

 protected:
  CPln* GetSharedPlane() override;
  void PlaceAttachment(CAttach* attach, const CVector3D& point) override;
  void RefitPlane() override;
  void AddHoleLoops(CLoop3DAry& loops) const override;
  bool IsInHole(CPC* pc) const override;
  void DrawHoleOutlines(CRC* rc) const override;
};
