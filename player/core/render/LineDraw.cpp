/*
 * Draws the lines, loops and triangles of placement handles through OpenGL client arrays. The
 * public draw functions reduce their shape to a point list for DrawPoints, which applies the
 * optional matrix and restores the previous one. Triangles can first be resized from the camera by
 * ScaleTriangle.
 */
#include "player/core/render/LineDraw.h"

#include <GL/gl.h>

#include <vector>

#include "core/scene/render/camera/Camera.h"
#include "player/core/render/RenderContext.h"

namespace kvv {

namespace {

// A handle is this share of the view's width at the scale distance.
constexpr double kScaleDistance = 5000.0;
constexpr double kHandleShare = 0.025;
constexpr double kBaseShare = 1.0 / 3.0;

// Draws the points as one primitive from a float array, inside the matrix.
void DrawPoints(GLenum mode, const std::vector<CVector3D>& points, const CMatrix3D* matrix) {
  std::vector<GLfloat> xyz;
  for (const CVector3D& p : points) {
    xyz.insert(xyz.end(), {static_cast<GLfloat>(p.x), static_cast<GLfloat>(p.y), static_cast<GLfloat>(p.z)});
  }
  if (matrix != nullptr) {
    glPushMatrix();
    glMultMatrixd(matrix->m.data());
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, xyz.data());
  glDrawArrays(mode, 0, static_cast<GLsizei>(points.size()));
  glDisableClientState(GL_VERTEX_ARRAY);
  if (matrix != nullptr) glPopMatrix();
}

}  // namespace

void DrawLine(const CLine3D& segment, CKvvRC& /*rc*/, const CMatrix3D* matrix) {
  DrawPoints(GL_LINES, {segment.start, segment.end}, matrix);
}

void DrawLoop(const CLoop3D& loop, CKvvRC& /*rc*/, const CMatrix3D* matrix) {
  // GL_LINE_LOOP joins the last point to the first, so the loop need not repeat its start.
  DrawPoints(GL_LINE_LOOP, loop.points, matrix);
}

double HandleSize(const CCamera& camera) {
  return camera.GetScale(kScaleDistance) * kHandleShare * camera.m_halfWidth * 2.0;
}

Triangle ScaleTriangle(const CCamera& camera, const Triangle& t) {
  const double h = HandleSize(camera);
  const CVector3D baseCentre = t[0] + ((t[1] + t[2]) * 0.5 - t[0]).GetUnit(h);
  // With h = 3, tip (0,0,0) and base (4,2,0), (4,-2,0), the base centre moves to (3,0,0) and the
  // corners to (3,1,0), (3,-1,0). Their order is kept, so the normal doesn't flip.
  const CVector3D side = (t[1] - t[2]).GetUnit(h * kBaseShare);
  return {t[0], baseCentre + side, baseCentre - side};
}

void DrawTriangle(const Triangle& triangle, CKvvRC& rc, bool scaled, const CMatrix3D* matrix) {
  const Triangle t = scaled ? ScaleTriangle(rc.camera, triangle) : triangle;
  // Taken before the matrix is applied; GL transforms it together with the vertices.
  const CVector3D n = (t[1] - t[0]).Cross(t[2] - t[0]).GetUnit();
  glNormal3d(n.x, n.y, n.z);
  DrawPoints(GL_TRIANGLES, {t[0], t[1], t[2]}, matrix);
}

}  // namespace kvv
