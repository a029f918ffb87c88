/*
 * Holds the reference lines of a work plane: their geometry, drawing, picking, snapping and
 * archive record. The vertical and horizontal kinds are governed by m_value, from which Update
 * spans m_line over the owning plane, while the free kind keeps the segment it was given. Update
 * also rebuilds the two end handles, which drawing and picking read, so it has to run after a
 * change of the line, its value or the plane's extents. The grid spacing comes through the owner,
 * the snap switches through the owner's document.
 */
#include "model/elements/reference/planes/Axs.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/geometry/primitives/SnapGrid.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/context/ModelContext.h"
#include "model/elements/reference/planes/Pln.h"
#include "platform/io/Archive.h"

namespace {

constexpr int kDrawFlat = kDrawFilled | kDrawNoCulling;

// Rounds v to the grid of the document's spacing, halves away from zero.
double ToGrid(double v, double spacing) {
  CSnapGrid(spacing).Snap(v);
  return v;
}

}  // namespace

CAxs::CAxs() { m_category = kCategoryAxs; }

CModelContext* CAxs::GetDoc() const { return m_pOwner != nullptr ? m_pOwner->m_pDoc : nullptr; }

void CAxs::UpdateHandles() {
  const CVector2D d = m_line.GetDirection(kHandleLength);
  CVector2D n = m_line.GetDirection(kHandleLength / 3);
  n.RotateQuarter(1);
  // Each tip sits on a line end and points outwards. For a line from (0, 0) to (1000, 0) the start
  // handle has its base at x = 300 and the end handle at x = 700, both reaching 100 to either
  // side. The signs of n are swapped at the end so that both triangles turn the same way round.
  m_startHandle.corners = {m_line.start, m_line.start + d - n, m_line.start + d + n};
  m_endHandle.corners = {m_line.end, m_line.end - d + n, m_line.end - d - n};
}

void CAxs::Update() { UpdateHandles(); }

// Lines that do not override this, such as the measuring line, never catch a point, and out stays
// untouched.
int CAxs::Snap(const CVector2D& /*p*/, double /*tolerance*/, CVector2D& /*out*/) const { return 0; }

CVector2D CAxs::GetHandlePoint(int code) const {
  if (code == kTypeAxsH0) return m_line.start;
  if (code == kTypeAxsH1) return m_line.end;
  return m_line.GetPoint(0.5);
}

CLine2D CAxs::MovePart(int code, const CVector2D& point) const {
  CLine2D moved = m_line;
  // The midpoint lands on the point: with a line from (0, 0) to (1000, 0) and the point (600,
  // 200), both ends shift by (100, 200).
  if (code == kTypeAxsLin) moved.Move(point - m_line.GetPoint(0.5));
  if (code == kTypeAxsH0) moved.start = point;
  if (code == kTypeAxsH1) moved.end = point;
  return moved;
}

// The vertices are in plane coordinates and no matrix is pushed here. The caller must have the
// plane's matrix in place, and the lines of one call must share that plane.
void CAxs::DrawPlain(CRC* rc, const std::vector<CAxs*>& lines) {
  const auto drawn = [](const CAxs* line) { return line->IsAlive() && line->m_pOwner != nullptr; };
  // Without a line to draw the GL state stays as it is.
  if (std::none_of(lines.begin(), lines.end(), drawn)) return;
  glLineWidth(2.0f);
  rc->SetDrawMode(kDrawFlat);
  glBegin(GL_LINES);
  glColor3f(1.0f, 1.0f, 1.0f);
  for (const CAxs* line : lines) {
    if (!drawn(line)) continue;
    // The body runs between the inner ends of the two handles.
    const CVector2D from = line->m_line.start - line->m_startHandle.GetTipOffset(rc);
    const CVector2D to = line->m_line.end - line->m_endHandle.GetTipOffset(rc);
    glVertex3d(from.x, from.y, 0.0);
    glVertex3d(to.x, to.y, 0.0);
  }
  glEnd();
  for (const CAxs* line : lines) {
    if (!drawn(line)) continue;
    line->m_startHandle.Draw(rc, true);
    line->m_endHandle.Draw(rc, true);
  }
  glLineWidth(1.0f);
}

void CAxs::DrawLine(CRC* rc) {
  if ((rc->highlightMode & kHighlightAny) == 0) {
    DrawPlain(rc, {this});
    return;
  }
  // The body runs between the inner ends of the two handles.
  const CVector2D from = m_line.start - m_startHandle.GetTipOffset(rc);
  const CVector2D to = m_line.end - m_endHandle.GetTipOffset(rc);
  // Unlike the plain way above, the highlighted way pushes the plane's matrix itself.
  m_pOwner->m_matrix.PushGL();
  glColor3fv(rc->GetDrawColor(0));
  glLineWidth((rc->highlightMode & kHighlightSelected) ? 3.0f : 2.0f);
  const CModelContext* doc = GetDoc();
  const int code = doc != nullptr ? doc->GetAxisHitCode() : 0;
  rc->SetDrawMode(kDrawFlat);
  // With a part of the line picked, only that part shows.
  if (code != kTypeAxsH0 && code != kTypeAxsH1) {
    glBegin(GL_LINES);
    glVertex3d(from.x, from.y, 0.0);
    glVertex3d(to.x, to.y, 0.0);
    glEnd();
  }
  // Each handle is left out when the body or the other handle is the picked part; with code 0 the
  // body and both handles show.
  if (code != kTypeAxsLin && code != kTypeAxsH1) m_startHandle.Draw(rc, true);
  if (code != kTypeAxsLin && code != kTypeAxsH0) m_endHandle.Draw(rc, true);
  CMatrix3D::PopGL();
  glLineWidth(1.0f);
}

void CAxs::Draw(CRC* rc) {
  if (!IsAlive() || m_pOwner == nullptr) return;
  DrawLine(rc);
}

int CAxs::HitLine(const CVector2D& point, CPC* pc) {
  if (!IsAlive()) return 0;
  // The handles lie over the ends of the body, so they are asked first; otherwise the body would
  // take their hits.
  if (m_startHandle.IsInside(point, pc)) return kTypeAxsH0;
  if (m_endHandle.IsInside(point, pc)) return kTypeAxsH1;
  // Within the grid spacing, and never closer than a few pixels on the
  // screen, so that a line stays easy to pick in a plan seen from afar.
  double tolerance = m_pOwner != nullptr ? m_pOwner->GetGridSpacing() : 0.0;
  if (m_pOwner != nullptr && pc != nullptr && pc->camera != nullptr) {
    tolerance = std::max(tolerance, kPickNearPixels * m_pOwner->PixelLength(*pc->camera, point));
  }
  if (m_line.IsNear(point, tolerance)) return kTypeAxsLin;
  return 0;
}

int CAxs::HitTest(const CVector2D& point, CPC* pc) { return HitLine(point, pc); }

void CAxs::Write(CArchive& ar) const {
  ar << m_line.start.x << m_line.start.y << m_line.end.x << m_line.end.y << m_value;
}

// The order must match Write. The handles are not rebuilt here and follow the new segment only at
// the next Update.
void CAxs::Read(CArchive& ar) {
  CLine2D line;
  double value = 0.0;
  ar >> line.start.x >> line.start.y >> line.end.x >> line.end.y >> value;
  m_line = line;
  m_value = value;
}

CAxsX::CAxsX() {
  m_type = kTypeAxsX;
  SetAlive(true);
}

void CAxsX::Update() {
  // The start is at the lower bound and the end at the upper one, which the range check in Snap
  // relies on. A value of 2000 on a plane with y from -5000 to 5000 gives (2000, -5000) to (2000,
  // 5000).
  if (m_pOwner != nullptr) m_line.Set({m_value, m_pOwner->m_ymin}, {m_value, m_pOwner->m_ymax});
  UpdateHandles();
}

int CAxsX::IsSnapOn() const {
  const CModelContext* doc = GetDoc();
  return doc != nullptr ? doc->GetInputSettings().snapAxisX : 0;
}

int CAxsX::Snap(const CVector2D& p, double tolerance, CVector2D& out) const {
  if (std::fabs(p.x - m_value) > tolerance || p.y < m_line.start.y || p.y > m_line.end.y) return 0;
  // Only the coordinate along the line is rounded; the other is the line's exact value. On a line
  // at x = 250 with a grid of 100, the point (260, 1234) becomes (250, 1200).
  out.Set(m_value, ToGrid(p.y, m_pOwner != nullptr ? m_pOwner->GetGridSpacing() : 0.0));
  return 1;
}

// The ends of the segment do not matter: a point beyond them still counts as on the line.
int CAxsX::IsOnAxis(const CVector2D& p) const { return std::fabs(p.x - m_value) < kTolerance ? 1 : 0; }

CAxsY::CAxsY() {
  m_type = kTypeAxsY;
  SetAlive(true);
}

void CAxsY::Update() {
  if (m_pOwner != nullptr) m_line.Set({m_pOwner->m_xmin, m_value}, {m_pOwner->m_xmax, m_value});
  UpdateHandles();
}

int CAxsY::IsSnapOn() const {
  const CModelContext* doc = GetDoc();
  return doc != nullptr ? doc->GetInputSettings().snapAxisY : 0;
}

int CAxsY::Snap(const CVector2D& p, double tolerance, CVector2D& out) const {
  if (std::fabs(p.y - m_value) > tolerance || p.x < m_line.start.x || p.x > m_line.end.x) return 0;
  out.Set(ToGrid(p.x, m_pOwner != nullptr ? m_pOwner->GetGridSpacing() : 0.0), m_value);
  return 1;
}

int CAxsY::IsOnAxis(const CVector2D& p) const { return std::fabs(p.y - m_value) < kTolerance ? 1 : 0; }

CAxsFre::CAxsFre() {
  m_type = kTypeAxsFre;
  SetAlive(true);
}

void CAxsFre::Update() {
  // The segment is not spanned over the plane, so a free line keeps its length when the extents
  // change.
  if (IsAlive()) UpdateHandles();
}

int CAxsFre::IsSnapOn() const {
  const CModelContext* doc = GetDoc();
  return doc != nullptr ? doc->GetInputSettings().snapAxisFree : 0;
}

int CAxsFre::Snap(const CVector2D& p, double tolerance, CVector2D& out) const {
  for (const CVector2D& candidate : {m_line.start, m_line.end, m_line.GetPoint(0.5)}) {
    // The comparison is strict, so a tolerance of 0 catches nothing. The point found is taken as
    // it is, without rounding to the grid.
    if ((candidate - p).GetLength() < tolerance) {
      out = candidate;
      return 1;
    }
  }
  return 0;
}

int CAxsFre::IsOnAxis(const CVector2D& p) const {
  // An element touching the line anywhere but at its ends or midpoint does not count as standing
  // on it.
  return p.IsEqual(m_line.start) || p.IsEqual(m_line.end) || p.IsEqual(m_line.GetPoint(0.5)) ? 1 : 0;
}
