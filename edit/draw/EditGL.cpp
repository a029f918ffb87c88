/*
 * Draws lines and single polygons in OpenGL immediate mode and prepares pointer drags. Each shape
 * opens and closes its own glBegin/glEnd pair, so these calls must not be placed inside another
 * pair.
 */
#include "edit/draw/EditGL.h"

#include <GL/gl.h>

#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"

namespace edt {

namespace {

// The drag direction is measured over this many model units.
constexpr double kDragProbe = 100.0;

void Vertex(const CVector3D& p) { glVertex3d(p.x, p.y, p.z); }

}  // namespace

void SetColor(const CColor& color) { glColor3fv(color); }

void DrawLineLoop(std::span<const CVector3D> points) {
  glBegin(GL_LINE_LOOP);
  for (const CVector3D& p : points) Vertex(p);
  glEnd();
}

void DrawLine(const CVector3D& a, const CVector3D& b) {
  glBegin(GL_LINES);
  Vertex(a);
  Vertex(b);
  glEnd();
}

void DrawPolygon(std::span<const CVector3D> points, const CVector3D& normal) {
  glBegin(GL_POLYGON);
  glNormal3d(normal.x, normal.y, normal.z);
  for (const CVector3D& p : points) Vertex(p);
  glEnd();
}

LineWidth::LineWidth(float width) { glLineWidth(width); }

LineWidth::~LineWidth() { glLineWidth(1.0f); }

void SetDragFactor(CPC* pc, const CVector3D& point, const CVector3D& direction) {
  if (pc->camera == nullptr) return;
  const CVector3D a = pc->camera->WorldToScreen(point);
  const CVector3D b = pc->camera->WorldToScreen(point + direction.GetUnit(kDragProbe));
  CVector2D factor(b.x - a.x, b.y - a.y);
  // If 100 units cover 50 pixels, the factor is scaled by 100/2500 to length 2, and its dot
  // product with a 50-pixel move gives 100 units. A direction seen end-on has length 0 and gets a
  // zero factor instead of a division by zero.
  const double length = factor.GetLength();
  pc->dragFactor = length > 0.0 ? factor * (kDragProbe / (length * length)) : CVector2D();
}

}  // namespace edt
