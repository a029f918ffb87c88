/*
 * Turns a floor or ceiling part so that its back meets a near panel edge. WallFacing and
 * TurnToNearestWall measure the part's box forward and back from its reference point, and the
 * panel's CalcAttachPlace makes the new point and angle from both.
 */
#include "model/tools/parts/WallTurn.h"

#include "core/geometry/primitives/Box.h"
#include "core/scene/parts/Parts.h"
#include "model/elements/faces/panels/PanelBase.h"

CVector2D WallFacing(CParts* part) {
  if (part == nullptr || part->m_carrierKind == CParts::kCarrierWall) return {};
  const CBox3D box = part->GetBox();
  if (!box.IsValid()) return {};
  // With the box reaching y = 300 and the reference at y = 100, this gives (0, 200).
  return {0.0, box.max.y - part->m_reference.y};
}

bool TurnToNearestWall(const CContainer* panel, CParts* part, CVector3D& point, double& angle) {
  const auto* base = dynamic_cast<const CPanelBase*>(panel);
  const CVector2D facing = WallFacing(part);
  // A null part has no facing either, so this return also keeps the lines below from reading
  // through it.
  if (base == nullptr || facing.GetLength() <= 0.0) return false;
  // The part's depth behind its reference point: that side meets the edge.
  const double back = part->m_reference.y - part->GetBox().min.y;
  CVector3D placed = point;
  double turn = 0.0;
  if (base->CalcAttachPlace(facing, back, placed, turn) == 0) return false;
  point = placed;
  angle = turn;
  return true;
}
