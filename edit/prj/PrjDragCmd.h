#pragma once

#include <memory>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "edit/doc/EditCmd.h"

class CPC;
class CPolygon;
class CProjection;

// A texture projection moved, turned or resized by its handles; the layers
// that use it recompute their texture coordinates after every change.
class CPrjDragCmd : public CEditCmd {
 public:
  enum Kind { kPlacement, kSize };

  // Moved from the start point to the drag point: along the handle's axis
  // (handle code 0x100 with the axis number) or freely.
  static std::unique_ptr<CPrjDragCmd> MakeMove(CEditMng* doc, CProjection* prj, int handle, const CVector3D& start,
                                               const CVector3D& point);
  // Placed on the part's surface at a hit point and normal.
  static std::unique_ptr<CPrjDragCmd> MakeSurfaceMove(CEditMng* doc, CProjection* prj, const CVector3D& point,
                                                      const CVector3D& normal);
  // Turned about the ring's normal so that the handle's reference axis
  // points at the drag point, in steps of 5 degrees.
  static std::unique_ptr<CPrjDragCmd> MakeTurn(CEditMng* doc, CProjection* prj, int handle, const CVector3D& point);
  // Resized by the pointer's way across the picked side; null when the
  // step is too small, the ray misses, or the projection refuses the size.
  static std::unique_ptr<CPrjDragCmd> MakeResize(CEditMng* doc, CProjection* prj, int handle, const CPC& pc);

  CPrjDragCmd(Kind kind, CEditMng* doc, CProjection* prj);
  bool Changes() const;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

  // The ring's normal for the ring number: Z, X or Y of the matrix.
  static CVector3D RingNormal(const CMatrix3D& m, int ring);

 private:
  void TakeNew();
  void Apply(CEditMng* doc, const CMatrix3D& matrix, double width, double height, double depth);
  void UpdateLayers();

  Kind m_kind;
  CProjection* m_prj;
  std::vector<CPolygon*> m_pgns;  // shapes with a layer on the projection
  CMatrix3D m_oldMatrix;
  CMatrix3D m_newMatrix;
  double m_oldWidth = 0.0;
  double m_oldHeight = 0.0;
  double m_newWidth = 0.0;
  double m_newHeight = 0.0;
  // A planar projection's depth, which its size setter makes follow the
  // size: kept so that undo gives back a depth typed in its sheet.
  double m_oldDepth = 0.0;
  double m_newDepth = 0.0;
};

namespace edt {

// Handle code bits of a projection's handles; the low four bits number the
// axis, ring or side.
inline constexpr int kPrjHandleAxis = 0x100;
inline constexpr int kPrjHandleRing = 0x200;
inline constexpr int kPrjHandleSurface = 0x400;
inline constexpr int kPrjHandleSize = 0x800;
inline constexpr int kPrjHandleNumber = 0xF;

}  // namespace edt
