#pragma once

#include "core/geometry/primitives/Vector.h"

class CRC;

// The viewer of the frame being drawn, taken from GL's matrices, so that flat
// panels whose back or edge faces it are left out: with back faces culled GL
// would draw nothing of them, but it would still take in and light every
// vertex. Inactive (nothing is left out) outside a frame, with culling off or
// turned to front faces, and under matrices that mirror or tilt the view.
class CViewFacing {
 public:
  // Reads the matrices and the context's culling mode.
  void Begin(const CRC& rc);
  void End() { m_active = false; }
  bool IsActive() const { return m_active; }

  // True when a flat polygon of this unit normal through this point shows the
  // viewer its back, or lies edge on.
  bool IsHidden(const CVector3D& normal, const CVector3D& point) const;

 private:
  bool m_active = false;
  bool m_perspective = false;
  // Towards the viewer of a parallel view (unit length), or the eye of a perspective one.
  CVector3D m_viewer;
};
