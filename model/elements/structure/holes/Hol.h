#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/OptValue.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/SurfaceShape.h"
#include "model/elements/structure/holes/HolDef.h"

class CAttach;
class CContainer;
class CMaterial;
class CModelContext;

// A surface-processing shape (加工面): a rectangle, ellipse or polygon drawn
// on a surface panel that recesses the surface, makes it protrude or
// penetrates it. It is a part attached to its carrier like any other: the
// carrier cuts the outline (loop 0) out of its mesh, and the shape's display
// polygons (its shapes: the plate first, then the frames) fill the cut. A
// penetration of a wall side panel carries a back outline (loop 1) for the
// face across the wall.
class CHol : public CParts {
 public:
  // Shape kinds: the type codes "RctHol", "CirHol", "PlyHol".
  static constexpr int32_t kShapeRect = kTypeRctHol;
  static constexpr int32_t kShapeEllipse = kTypeCirHol;
  static constexpr int32_t kShapePolygon = kTypePlyHol;

  // Attach kinds by the processing kind.
  static constexpr int kAttachRecess = 3;
  static constexpr int kAttachProtrude = 2;
  static constexpr int kAttachPenetrate = 4;

  // Names of the groups that committing makes.
  static constexpr const char* kPlateName = kShapePlateName;
  static constexpr const char* kFrameName = kShapeFrameName;

  CHol(const CHol&) = delete;
  CHol& operator=(const CHol&) = delete;
  ~CHol() override = default;

  // Binds the shape to the carrier and prepares its loops and fill meshes
  // from the settings' kind: the placement surface, the method and whether
  // it goes through a wall.
  void Setup(CContainer* carrier);
  // Recomputes the loops from the 2-D shape, the display polygons and, with
  // an attachment, places it (with the flag of SetupAttach); 0 when the
  // attachment is refused at its new place.
  virtual int Rebuild(CAttach* attach, int flag) = 0;

  // 3 recess, 2 protrusion, 4 penetration, 0 for any other kind.
  int GetAttachKind() override;
  // The part, then while a tool draws it its outline in white.
  void Draw(CRC* rc) override;

  // Regroups the display polygons under a top group of the shape's name:
  // a child per polygon ("ﾌﾟﾚｰﾄ" for the plate, "ﾌﾚｰﾑ" for frames), each with
  // the part's own copy of its material and the processing mark. A recess or
  // protrusion is marked closed, not an opening.
  void CreateParts();
  // Takes the next processing number of the document and "加工面-n".
  void SetDefName();

  // The processing material: the document's drawing material.
  CMaterial* GetProcessingMaterial() const;
  // The frame that takes a 2-D point of the carrier's plane into the part's
  // own frame: identity on floors, ceilings and beam faces; on walls the
  // plane's y becomes the part's z.
  CMatrix3D GetLocalFrame() const;
  // The carrier's work-plane matrix (plane to world); identity without one.
  CMatrix3D GetCarrierMatrix() const;

  CHolDef m_def;
  int32_t m_shapeKind;
  int32_t m_drawing = 0;  // 1 while a tool draws or edits the shape
  int32_t m_through = 0;  // a penetration of a wall side panel, with a back outline
  CContainer* m_pCarrier = nullptr;

 protected:
  // A shape of the kind on the carrier, with the current document's defaults.
  CHol(int32_t shapeKind, CContainer* carrier);

  // The outline a tool sees while it draws the shape: loop 0. drawnFor is
  // the attachment whose placement is on the matrix stack, or null.
  virtual void DrawShapeOutline(CRC* rc, const CAttach* drawnFor);
  // Takes new corners and rebuilds, as SetRect of the rectangle and the
  // ellipse answers.
  int SetCorners(CLine2D& current, CAttach* attach, const CLine2D& corners);

  // Loop 0 from the 2-D outline about its centre, counter-clockwise, and for
  // a through penetration loop 1 the other way round, its points first
  // fitted to the back wall when asked (endFlags then record which moved).
  // Returns the centre. endFlags is null for shapes without end fitting.
  CVector2D BuildLoops(const std::vector<CVector2D>& outline, std::vector<uint8_t>* endFlags);
  // The plate and one frame quad per outline edge; an edge whose both ends
  // were fitted to the back wall gets no frame when asked to remove edges.
  void BuildFrames(const std::vector<uint8_t>& endFlags);
  // The display polygons are rebuilt, then with an attachment it is placed
  // at the centre and set up; 0 when its links do not hold there.
  int Place(CAttach* attach, int flag, const CVector2D& centre);
  // A polygon of the processing material owned by the part.
  std::unique_ptr<CPolygon> NewShape() const;
  // The offset of the plate and frames: -depth for a recess, +depth for a
  // protrusion, for a penetration -depth (-minimum when the depth is too small).
  double GetOffset(double minimum) const;
};

// A rectangle given by two opposite corners on the carrier's plane.
class CRctHol : public CHol {
 public:
  explicit CRctHol(CContainer* carrier);

  int Rebuild(CAttach* attach, int flag) override;
  void Update(int force) override;
  // Takes new corners and rebuilds; 0 (the corners unchanged) when they are
  // the current ones, a side is shorter than 0.001, or the attachment is
  // refused at the new shape.
  int SetRect(CAttach* attach, const CLine2D& corners) { return SetCorners(m_corners, attach, corners); }

  CLine2D m_corners;
  std::vector<uint8_t> m_endFlags;  // per outline point: fitted to the back wall
};

// An ellipse inside the rectangle of two opposite corners.
class CCirHol : public CHol {
 public:
  // The ring's points and their angle step (15 degrees).
  static constexpr int kRingPoints = 24;
  static constexpr double kRingStep = 0.2617993877991494;

  explicit CCirHol(CContainer* carrier);

  int Rebuild(CAttach* attach, int flag) override;
  // The plate and one frame polygon of 24 faces around the ring, and the
  // fill meshes: the cut-out rectangle outside the ring.
  void Update(int force) override;
  int SetRect(CAttach* attach, const CLine2D& corners) { return SetCorners(m_corners, attach, corners); }
  // The 24 ring points in the part's frame, around its origin.
  std::vector<CVector3D> GetRing() const;

  CLine2D m_corners;

 protected:
  void DrawShapeOutline(CRC* rc, const CAttach* drawnFor) override;
};

// A polygon of points on the carrier's plane in drawing order.
class CPlyHol : public CHol {
 public:
  explicit CPlyHol(CContainer* carrier);

  int Rebuild(CAttach* attach, int flag) override;
  void Update(int force) override;
  // Appends the point and rebuilds; 0 (nothing changed) when it repeats a
  // point or the attachment is refused.
  int AddPoint(CAttach* attach, const CVector2D& point);
  // Takes the last point off and rebuilds; 0 (nothing changed) when the
  // attachment is refused without it.
  int RemoveLastPoint(CAttach* attach);
  // Moves a set point within the tolerance of the first point onto it (kind
  // 0x83) once the count is 4 or more; 1 when it did.
  int SnapToFirst(COptVector3D& point, int count, double tolerance) const;
  // The set point closes the outline: it is the first point and there are
  // at least four points.
  int IsClosing(const COptVector3D& point) const;

  CLoop2D m_outline;
  std::vector<uint8_t> m_endFlags;

 protected:
  // Loop 0, then the points as markers on the carrier's plane, the last one
  // again in yellow.
  void DrawShapeOutline(CRC* rc, const CAttach* drawnFor) override;
};
