#include "model/document/doc/ViewFacing.h"

#include <GL/gl.h>

#include <array>

#include "core/scene/render/context/RenderContext.h"

namespace {

using GlMatrix = std::array<GLdouble, 16>;  // column by column

// A polygon this close to edge on (the cosine between its normal and the
// line to the viewer) covers no pixel.
constexpr double kEdgeOn = 1e-9;

GLdouble At(const GlMatrix& m, int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }

CVector3D Row(const GlMatrix& m, int row) { return {At(m, row, 0), At(m, row, 1), At(m, row, 2)}; }

// GL's projections leave window x and y turned as the eye sees them: no
// mirror, no shear between x and y.
bool KeepsOrientation(const GlMatrix& p) {
  return At(p, 0, 0) > 0.0 && At(p, 1, 1) > 0.0 && At(p, 0, 1) == 0.0 && At(p, 1, 0) == 0.0;
}

bool IsParallel(const GlMatrix& p) {
  return At(p, 3, 0) == 0.0 && At(p, 3, 1) == 0.0 && At(p, 3, 2) == 0.0 && At(p, 3, 3) == 1.0 && At(p, 0, 2) == 0.0 &&
         At(p, 1, 2) == 0.0;
}

bool IsPerspective(const GlMatrix& p) {
  return At(p, 3, 0) == 0.0 && At(p, 3, 1) == 0.0 && At(p, 3, 2) == -1.0 && At(p, 3, 3) == 0.0;
}

}  // namespace

void CViewFacing::Begin(const CRC& rc) {
  m_active = false;
  if ((rc.drawMode & (kDrawFilled | kDrawNoCulling | kDrawCullFront)) != kDrawFilled) return;
  GlMatrix model{};
  GlMatrix projection{};
  glGetDoublev(GL_MODELVIEW_MATRIX, model.data());
  glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
  if (glIsEnabled(GL_CULL_FACE) == GL_FALSE || !KeepsOrientation(projection)) return;
  if (At(model, 3, 0) != 0.0 || At(model, 3, 1) != 0.0 || At(model, 3, 2) != 0.0 || At(model, 3, 3) != 1.0) return;
  // The rows of the model matrix's turn; the viewer in world space is found
  // through its inverse, whose columns are crosses of the rows over det.
  const CVector3D r0 = Row(model, 0);
  const CVector3D r1 = Row(model, 1);
  const CVector3D r2 = Row(model, 2);
  const double det = r0.Dot(r1.Cross(r2));
  if (!(det > 0.0)) return;
  if (IsParallel(projection)) {
    // The eye's +z, towards the viewer.
    m_viewer = r0.Cross(r1);
    const double length = m_viewer.Length();
    if (!(length > 0.0)) return;
    m_viewer = m_viewer * (1.0 / length);
    m_perspective = false;
  } else if (IsPerspective(projection)) {
    // The eye's origin: the inverse applied to minus the translation.
    const CVector3D t(At(model, 0, 3), At(model, 1, 3), At(model, 2, 3));
    m_viewer = (r1.Cross(r2) * t.x + r2.Cross(r0) * t.y + r0.Cross(r1) * t.z) * (-1.0 / det);
    m_perspective = true;
  } else {
    return;
  }
  m_active = true;
}

bool CViewFacing::IsHidden(const CVector3D& normal, const CVector3D& point) const {
  if (!m_active) return false;
  if (!m_perspective) return normal.Dot(m_viewer) <= kEdgeOn;
  const CVector3D toViewer = m_viewer - point;
  const double distance = toViewer.Length();
  return distance > 0.0 && normal.Dot(toViewer) <= kEdgeOn * distance;
}
