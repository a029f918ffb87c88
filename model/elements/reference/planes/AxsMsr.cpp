/*
 * Lays out the measuring line of a plane and turns its measurement into drags and typed moves.
 * SetAxis places the line and clears the old measurement; the measured point, foot and dimension
 * are then filled in from outside. HitDimension finds the dimension under the pointer and leaves
 * the drag scale in the pick context. GetSnapPoint and GetMovePoint both start at the foot and go
 * along the offset to the new place of the measured point.
 */
#include "model/elements/reference/planes/AxsMsr.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/geometry/primitives/Plane.h"
#include "core/geometry/primitives/SnapGrid.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/render/pick/PrimitivePick.h"
#include "model/context/ModelContext.h"
#include "model/elements/reference/planes/Pln.h"

CAxsMsr::CAxsMsr() { m_type = kTypeAxsMsr; }

void CAxsMsr::Update() {
  if (IsAlive()) UpdateHandles();
}

void CAxsMsr::Draw(CRC* rc) {
  if (!IsAlive() || m_pOwner == nullptr) return;
  DrawLine(rc);
  if (m_hasMeasure && m_dimension.IsAlive()) m_dimension.Draw(rc);
}

int CAxsMsr::SetAxis(CModelContext* doc, const CLine2D& segment) {
  // Switched off first, so that a call that fails leaves no line showing.
  SetAlive(false);
  m_hasMeasure = 0;
  if (doc == nullptr || m_pOwner == nullptr) return 0;
  doc->ClearMeasuredLength();
  m_line = segment;
  // Stretched or cut to the plane's rectangle along its own line.
  const CPln& plane = *m_pOwner;
  const std::array<CVector2D, 4> corners = {
      CVector2D(plane.m_xmin, plane.m_ymin), CVector2D(plane.m_xmax, plane.m_ymin),
      CVector2D(plane.m_xmax, plane.m_ymax), CVector2D(plane.m_xmin, plane.m_ymax)};
  // The bounds start the wrong way round, so with no edge crossed the difference is negative and
  // the segment stays as given.
  double low = 1e10;
  double high = -1e10;
  for (size_t i = 0; i < corners.size(); ++i) {
    const CLine2D edge(corners[i], corners[(i + 1) % corners.size()]);
    double t = 0.0;
    double u = 0.0;
    // Only u is limited, to the edge itself; t may run past the segment, which is what stretches
    // it. A segment from (0, 0) to (100, 0) on a plane with x from -500 to 500 and y from -400 to
    // 400 meets the sides at t = -5 and t = 5 and becomes (-500, 0) to (500, 0).
    if (!segment.GetIntersectParam(&edge, &t, &u) || u < 0.0 || u > 1.0) continue;
    low = std::min(low, t);
    high = std::max(high, t);
  }
  if (high - low >= kTolerance) m_line.Set(segment.GetPoint(low), segment.GetPoint(high));
  SetAlive(true);
  Update();
  doc->UpdateActive(0);
  return 1;
}

CVector2D CAxsMsr::GetOffset() const {
  const CVector2D offset = m_measured - m_foot;
  if (offset.GetLength() >= kTolerance) return offset;
  return m_dimension.m_line.GetVector();
}

COptVector3D CAxsMsr::GetSnapPoint(CModelContext* doc, CPC* pc) {
  COptVector3D none(COptVector3D::kUnset);
  if (doc == nullptr || m_pOwner == nullptr) return none;
  const CMeasureDrag drag = doc->GetMeasureDrag();
  if (drag.dimension != &m_dimension) return none;
  const double a = drag.scale.Dot(drag.pointerShift);
  CVector2D r = drag.direction;
  if (r.GetLength() < kTolerance) r = GetOffset();
  double length = r.GetLength() + a;
  // The whole distance is rounded, not the shift: 1000 dragged by 230 on a grid of 100 gives 1230,
  // then 1200.
  CSnapGrid(m_pOwner->GetGridSpacing()).Snap(length);
  const CVector2D result = m_foot + r.GetNormalized(length);
  const CVector3D world = m_pOwner->ToWorld(result);
  pc->snapPoint = world;
  // This carries the full move of the measured point in world coordinates, not a unit normal. The
  // returned point, by contrast, is in plane coordinates.
  pc->hitNormal = world - m_pOwner->ToWorld(m_measured);
  return COptVector3D(CVector3D(result), COptVector3D::kSet);
}

COptVector3D CAxsMsr::GetMovePoint(const COptDouble& distance, CVector3D* move) const {
  if (!distance.IsSet()) return COptVector3D(COptVector3D::kUnset);
  // The typed distance replaces the old one and is not rounded to the grid. With the foot at (0,
  // 0), the measured point at (0, 800) and 500 typed, the result is (0, 500) and the move (0,
  // -300).
  const CVector2D result = m_foot + GetOffset().GetNormalized(distance.value);
  if (move != nullptr) *move = CVector3D(result - m_measured);
  return COptVector3D(CVector3D(result), COptVector3D::kSet);
}

CMsrElm* CAxsMsr::HitDimension(CPC* pc) {
  if (!IsAlive() || !m_dimension.IsAlive() || pc == nullptr || pc->camera == nullptr || m_pOwner == nullptr) {
    return nullptr;
  }
  // The pointer where the dimension is drawn: on its plane, at its height.
  const CMatrix3D& toWorld = m_pOwner->m_matrix;
  const auto world = [&](const CVector2D& p) { return toWorld.Transform(CVector3D(p.x, p.y, m_dimension.m_height)); };
  CVector3D hit;
  const CLine3D ray = pc->camera->ScreenToWorld(pc->point);
  // Meeting the plane at height 0 instead would shift the hit sideways in a slanted view.
  if (IntersectPickRay(ray, CPlane3D(world({}), m_pOwner->GetNormal()), hit) >= CPlane3D::kNoHit) return nullptr;
  const CVector2D p = m_pOwner->ToPlane(hit);
  const bool onHead = CTriangle2D(m_dimension.m_heads[CMsrElm::kStartHead]).IsInside(p, pc) ||
                      CTriangle2D(m_dimension.m_heads[CMsrElm::kEndHead]).IsInside(p, pc);
  if (!onHead && !m_dimension.m_line.IsNear(p, m_pOwner->GetGridSpacing())) return nullptr;
  // The world length of one pixel along the dimension, for dragging it; a
  // dimension seen end on cannot be dragged.
  const CVector3D a = pc->camera->WorldToScreen(world(m_dimension.m_line.start));
  const CVector3D b = pc->camera->WorldToScreen(world(m_dimension.m_line.end));
  const CVector2D screen(b.x - a.x, b.y - a.y);
  const double screenLength = screen.GetLength();
  if (screenLength < kTolerance) return nullptr;
  // A dimension of 1000 units that covers 200 pixels gives a vector of length 5, so 10 pixels
  // along it stand for 50 units.
  pc->snapDir = screen.GetNormalized(m_dimension.m_line.GetLength() / screenLength);
  return &m_dimension;
}
