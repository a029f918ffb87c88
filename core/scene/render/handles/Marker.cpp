/*
 * Draws and picks octagonal point markers, and draws plain points and boxes. Marker drawing and
 * picking share GetMarkerCorners and the camera's handle unit, so the area that responds is the
 * area that shows. An optional matrix places each shape: drawing pushes it on the GL stack, while
 * picking transforms the corners itself. Loop vertices are first brought into the loop's own frame
 * and then drawn as plane markers.
 */
#include "core/scene/render/handles/Marker.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/handles/HandleSize.h"
#include "core/scene/render/pick/PickContext.h"

namespace {

constexpr double kCornerStep = 2.0 * std::numbers::pi / kMarkerCorners;

void DrawOctagon(const std::array<CVector2D, kMarkerCorners>& corners) {
  glBegin(GL_POLYGON);
  for (const CVector2D& c : corners) glVertex2dv(&c.x);
  glEnd();
}

}  // namespace

std::array<CVector2D, kMarkerCorners> GetMarkerCorners(const CVector2D& centre, double radius) {
  std::array<CVector2D, kMarkerCorners> corners;
  for (int k = 0; k < kMarkerCorners; ++k) {
    // The steps are 45 degrees: around (10, 0) with radius 2, k = 0 gives (12, 0) and k = 2 gives
    // (10, 2).
    const double angle = k * kCornerStep;
    corners[k] = {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
  }
  return corners;
}

void CVector2D::DrawMark(CRC* rc, const CMatrix3D* matrix) const {
  if (matrix) matrix->PushGL();
  DrawOctagon(GetMarkerCorners(*this, GetHandleUnit(rc->camera)));
  if (matrix) CMatrix3D::PopGL();
}

void CVector3D::DrawPoint(CRC* rc, const CMatrix3D* matrix) const {
  constexpr float kHighlightPointSize = 5.0f;
  const bool highlight = (rc->highlightMode & kHighlightAny) != 0;
  if (matrix) matrix->PushGL();
  if (highlight) {
    glColor4fv(rc->highlightColor);
    glPointSize(kHighlightPointSize);
  }
  glBegin(GL_POINTS);
  glVertex3dv(&x);
  glEnd();
  // Only the point size is put back; the highlight colour stays current after the call.
  if (highlight) glPointSize(1.0f);
  if (matrix) CMatrix3D::PopGL();
}

void CBox3D::Draw(CRC* rc, const CMatrix3D* matrix) const {
  // The twelve edges: from each corner to the corners one axis bit above it.
  constexpr std::array<std::array<int, 2>, 12> kEdges{
      {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};
  CornerTable corners;
  for (int i = 0; i < kCornerCount; ++i) corners[i] = GetCorner(i);
  if (matrix) matrix->PushGL();
  if ((rc->drawMode & kDrawFilled) != 0) {
    // The first face once more closes the run of faces.
    for (int k = 0; k <= static_cast<int>(Faces.size()); ++k) {
      glBegin(GL_POLYGON);
      // With six faces k runs from 0 to 6, and 6 % 6 selects face 0 again.
      for (int c : Faces[static_cast<size_t>(k) % Faces.size()]) glVertex3dv(&corners[c].x);
      glEnd();
    }
  } else {
    glBegin(GL_LINES);
    for (const auto& edge : kEdges) {
      glVertex3dv(&corners[edge[0]].x);
      glVertex3dv(&corners[edge[1]].x);
    }
    glEnd();
  }
  if (matrix) CMatrix3D::PopGL();
}

int CVector2D::PickMark(CPC* pc, const CMatrix3D* matrix) const {
  CLoop3D octagon;
  for (const CVector2D& c : GetMarkerCorners(*this, GetHandleUnit(*pc->camera))) {
    const CVector3D p(c);
    octagon.points.push_back(matrix ? matrix->Transform(p) : p);
  }
  // The normal depends on the points, so it is computed once all eight are in place and before the
  // hit test.
  octagon.CalcNormal();
  const int hit = octagon.HitTest(pc);
  // The octagon ends with this call, so its address must not stay in the hit record.
  if (hit) pc->hitObject = nullptr;
  return hit;
}

void CLoop3D::DrawVertices(CRC* rc, const CVector3D* point, const CMatrix3D* matrix) const {
  rc->SetDrawMode(kDrawFilled | kDrawNoCulling);
  const std::unique_ptr<CMatrix3D> frame = CreateMatrix();
  // Without a frame there is no plane to draw in, so nothing is marked, though the draw mode has
  // already been set.
  if (!frame) return;
  // Markers are drawn in the loop's plane: each point in frame coordinates,
  // then the frame placed by the outer matrix.
  CMatrix3D toFrame;
  frame->Inverse(toFrame);
  // The order matters: the left matrix applies first, taking frame coordinates to the loop's space
  // before the outer placement.
  const CMatrix3D placement = matrix ? *frame * *matrix : *frame;
  auto mark = [&](const CVector3D& p) {
    CVector2D local;
    // The frame's z is dropped, so a point off the loop's plane is marked at its projection onto
    // it.
    local.Set(toFrame.Transform(p));
    local.DrawMark(rc, &placement);
  };
  // A given point is marked alone and need not be one of the loop's vertices.
  if (point) {
    mark(*point);
    return;
  }
  for (const CVector3D& p : points) mark(p);
}
