#include <GL/gl.h>

#include <algorithm>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/Attach.h"
#include "model/elements/structure/holes/Hol.h"

namespace {

// The kind of a point snapped onto the polygon's first point.
constexpr uint8_t kSnappedToFirst = 0x83;
// A polygon closes on its first point once it has this many points.
constexpr int kClosingCount = 4;

}  // namespace

CPlyHol::CPlyHol(CContainer* carrier) : CHol(kShapePolygon, carrier) {}

int CPlyHol::Rebuild(CAttach* attach, int flag) {
  const CVector2D centre = BuildLoops(m_outline.points, &m_endFlags);
  return Place(attach, flag, centre);
}

void CPlyHol::Update(int /*force*/) { BuildFrames(m_endFlags); }

int CPlyHol::AddPoint(CAttach* attach, const CVector2D& point) {
  std::vector<CVector2D>& points = m_outline.points;
  if (std::any_of(points.begin(), points.end(), [&point](const CVector2D& p) { return p.IsEqual(point); })) return 0;
  points.push_back(point);
  if (Rebuild(attach, 0) != 0) return 1;
  points.pop_back();
  Rebuild(attach, 0);
  return 0;
}

int CPlyHol::RemoveLastPoint(CAttach* attach) {
  std::vector<CVector2D>& points = m_outline.points;
  if (points.empty()) return 0;
  const CVector2D last = points.back();
  points.pop_back();
  if (Rebuild(attach, 0) != 0) return 1;
  points.push_back(last);
  Rebuild(attach, 0);
  return 0;
}

int CPlyHol::SnapToFirst(COptVector3D& point, int count, double tolerance) const {
  if (!point.IsSet() || m_outline.points.empty() || count < kClosingCount) return 0;
  const CVector2D& first = m_outline.points.front();
  if ((CVector2D(point.point.x, point.point.y) - first).GetLength() > tolerance) return 0;
  point.Set(first, kSnappedToFirst);
  return 1;
}

int CPlyHol::IsClosing(const COptVector3D& point) const {
  if (!point.IsSet() || m_outline.GetSize() < kClosingCount) return 0;
  return CVector2D(point.point.x, point.point.y).IsEqual(m_outline.points.front()) ? 1 : 0;
}

void CPlyHol::DrawShapeOutline(CRC* rc, const CAttach* drawnFor) {
  CHol::DrawShapeOutline(rc, drawnFor);
  if (m_outline.points.empty()) return;
  // The markers stand on the carrier's plane, outside the part's placement;
  // the matrix stack keeps its depth for the caller.
  if (drawnFor != nullptr) CMatrix3D::PopGL();
  const CMatrix3D plane = GetCarrierMatrix();
  for (const CVector2D& p : m_outline.points) p.DrawMark(rc, &plane);
  glColor3f(1.0f, 1.0f, 0.0f);
  m_outline.points.back().DrawMark(rc, &plane);
  glColor3f(1.0f, 1.0f, 1.0f);
  if (drawnFor != nullptr) drawnFor->m_placement.PushGL();
}
