#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry/Box.h"
#include "core/geometry/Line.h"
#include "core/geometry/Vector.h"
#include "core/scene/attach/AttachElm.h"
#include "model/beams/BeamDef.h"

class CAttach;
class CContainer;
class CParts;

// A beam (梁) placed on a wall-surface panel: horizontal along the wall
// (kind 1) or perpendicular to it (kind 2).
class CBeam : public CAttachElm {
 public:
  static constexpr int32_t kHorizontal = 1;
  static constexpr int32_t kPerpendicular = 2;

  // An empty beam for the reader: no document.
  CBeam();
  CBeam(const CBeam&) = delete;
  CBeam& operator=(const CBeam&) = delete;
  // Takes the beam off its document's list.
  ~CBeam() override;

  void SetAttach(CAttach* attach) override { m_pAttach = attach; }
  int GetAttachKind() override { return kAttachKindBeam; }

  // The point of the beam to measure from a measuring line; 0 when it has none.
  int GetMeasurePoint(const CLine2D& line, CVector2D& point) const;
  // Appends its existing faces.
  void GetFaces(std::vector<CContainer*>& faces) const;
  // The box of its existing faces; empty while none is built.
  CBox3D GetFaceBox() const;
  // Appends the placed attachments on its faces whose part is `part`.
  void CollectAttachments(const CParts* part, std::vector<CAttach*>& attachments) const;
  // Drops the highlight marks of its faces.
  void ClearHighlight();

  CBeamDef m_def;
  CAttach* m_pAttach = nullptr;      // its placement on the carrier
  CContainer* m_pCarrier = nullptr;  // the wall-surface panel it stands on
  int32_t m_kind = 0;                // 0 until placed or read
  CVector2D m_pos;                   // footprint centre on the carrier's work plane
};
