/*
 * Keeps arrow heads at a view-dependent size, whatever size their corners are stored at. The
 * rescaling takes only the tip and two directions from the stored triangle; scaled drawing, hit
 * testing with a pick context and the tip offset all take their length from GetHandleLength, so
 * they agree for the same camera. Drawing and testing work on temporary arrays and leave the
 * stored corners unchanged. Corner 0 must be the tip and corners 1 and 2 the base.
 */
#include "core/scene/render/handles/ArrowHead.h"

#include <GL/gl.h>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Triangle.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/handles/HandleSize.h"
#include "core/scene/render/pick/PickContext.h"

namespace {

// The base of an arrow head is a third of its length to either side.
constexpr double kHalfBaseFraction = 1.0 / 3.0;
constexpr double kHalf = 0.5;

constexpr int kTip = 0;
constexpr int kBaseLeft = 1;
constexpr int kBaseRight = 2;

const double kPlaneNormal[] = {0.0, 0.0, 1.0};

void DrawPolygon2(const std::array<CVector2D, 3>& corners) {
  glBegin(GL_POLYGON);
  glNormal3dv(kPlaneNormal);
  // GL reads two doubles from the address of x, so y must follow x directly in memory.
  for (const CVector2D& c : corners) glVertex2dv(&c.x);
  glEnd();
}

void DrawPolygon3(const std::array<CVector3D, 3>& corners, const CVector3D& normal) {
  glBegin(GL_POLYGON);
  glNormal3dv(&normal.x);
  for (const CVector3D& c : corners) glVertex3dv(&c.x);
  glEnd();
}

}  // namespace

std::array<CVector2D, 3> RescaleArrowHead(const std::array<CVector2D, 3>& corners, double length) {
  const CVector2D& tip = corners[kTip];
  const CVector2D middle = (corners[kBaseLeft] + corners[kBaseRight]) * kHalf;
  const CVector2D along = (tip - middle).GetNormalized(length);
  // Taken from the right base corner to the left one, so the result keeps the stored corner order
  // and with it the winding.
  const CVector2D across = (corners[kBaseLeft] - corners[kBaseRight]).GetNormalized(length * kHalfBaseFraction);
  return {tip, tip - along + across, tip - along - across};
}

std::array<CVector3D, 3> RescaleArrowHead(const std::array<CVector3D, 3>& corners, double length) {
  const CVector3D& tip = corners[kTip];
  const CVector3D middle = (corners[kBaseLeft] + corners[kBaseRight]) * kHalf;
  const CVector3D along = (tip - middle).GetUnit(length);
  const CVector3D across = (corners[kBaseLeft] - corners[kBaseRight]).GetUnit(length * kHalfBaseFraction);
  return {tip, tip - along + across, tip - along - across};
}

CTriangle3D::CTriangle3D(const CTriangle2D& triangle, const CMatrix3D& matrix) {
  for (int i = 0; i < kCornerCount; ++i) corners[i] = matrix.Transform(CVector3D(triangle.corners[i]));
  CalcNormal();
}

void CTriangle3D::Draw(CRC* rc, bool scaled, const CMatrix3D* matrix) const {
  if (matrix) matrix->PushGL();
  // The stored normal still fits the rescaled corners, since they lie in the same plane in the
  // same order.
  DrawPolygon3(scaled ? RescaleArrowHead(corners, GetHandleLength(rc->camera)) : corners, normal);
  if (matrix) CMatrix3D::PopGL();
}

CTriangle2D::CTriangle2D(const CTriangle3D& triangle) {
  // Only x and y survive, so a triangle standing upright collapses to a line.
  for (int i = 0; i < kCornerCount; ++i) corners[i].Set(triangle.corners[i]);
}

bool CTriangle2D::IsInside(const CVector2D& p, const CPC* pc) const {
  const auto placed = pc ? RescaleArrowHead(corners, GetHandleLength(*pc->camera)) : corners;
  for (int i = 0; i < kCornerCount; ++i) {
    const CVector2D r = placed[i] - p;
    const CVector2D next = placed[(i + 1) % kCornerCount] - p;
    // Holds for counter-clockwise corners only; a point on an edge gives zero and counts as
    // inside. For tip (100, 50), next corner (-900, 350) and p = (101, 50), the cross product is
    // -1 * 300 = -300, so p is outside.
    if (r.Cross(next) < 0.0) return false;
  }
  return true;
}

void CTriangle2D::Draw(CRC* rc, bool scaled, const CMatrix3D* matrix) const {
  if (matrix) matrix->PushGL();
  DrawPolygon2(scaled ? RescaleArrowHead(corners, GetHandleLength(rc->camera)) : corners);
  if (matrix) CMatrix3D::PopGL();
}

// Subtracting this from the tip gives the base middle of the head as drawn scaled, which is where
// a line joining it should end.
CVector2D CTriangle2D::GetTipOffset(const CRC* rc) const {
  const CVector2D middle = (corners[kBaseLeft] + corners[kBaseRight]) * kHalf;
  return (corners[kTip] - middle).GetNormalized(GetHandleLength(rc->camera));
}
