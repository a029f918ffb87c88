#include "core/scene/render/handles/MsrElm.h"

#include <GL/gl.h>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/render/context/RenderContext.h"

namespace {

// Highlighted drawing: bit 2 selected, 4 and 8 the other highlights.
constexpr uint8_t kHighlightBits = 0x0e;
constexpr uint8_t kSelectedBit = 0x02;
constexpr int kHighlightDrawMode = 10;  // filled, culling off
constexpr float kSelectedLineWidth = 3.0f;
constexpr float kHighlightLineWidth = 2.0f;

constexpr double kHalfHeadWidth = 0.5;  // head half-width per arrow size
constexpr int kQuarterTurnRight = -1;   // -90 degrees for CVector2D::RotateQuarter
constexpr int kQuarterTurnLeft = 1;     // +90 degrees

CVector3D At(const CVector2D& p, double height) { return {p.x, p.y, height}; }

void SetCorners(CTriangle3D& head, const CVector2D& a, const CVector2D& b, const CVector2D& c, double height) {
  head.corners = {At(a, height), At(b, height), At(c, height)};
  head.CalcNormal();
}

}  // namespace

CMsrElm::CMsrElm() {
  m_category = kCategoryMsr;
  m_type = kTypeArw2D;
}

void CMsrElm::Set(const CLine2D& reference, const CVector2D& start, const CVector2D& end, double height) {
  m_line.Set(start, end);
  m_height = height;
  if (m_line.GetLength() < kTolerance) {
    m_dir = reference.GetDirection();
    m_dir.RotateQuarter(kQuarterTurnLeft);
  } else {
    m_dir = m_line.GetDirection();
  }
  Update();
}

void CMsrElm::Update() {
  const double length = m_line.GetLength();
  SetAlive(length >= kTolerance || m_dir.GetLength() >= kTolerance);
  if (!IsAlive()) return;

  const CVector2D v = m_dir.GetNormalized(m_arrowSize);
  CVector2D h = v * kHalfHeadWidth;
  h.RotateQuarter(kQuarterTurnRight);
  PlaceHeads(v, h);
}

// A short measurement gets its heads outside the segment, pointing inwards,
// and the line runs end to end; otherwise the heads lie inside, pointing
// outwards, and the line runs between their bases. The corner orders give
// both heads the same normal.
void CMsrElm::PlaceHeads(const CVector2D& v, const CVector2D& h) {
  const CVector2D& s = m_line.start;
  const CVector2D& e = m_line.end;
  if (kInsideHeadsFactor * m_arrowSize > m_line.GetLength()) {
    SetCorners(m_heads[kStartHead], s, s - v - h, s - v + h, m_height);
    SetCorners(m_heads[kEndHead], e, e + v + h, e + v - h, m_height);
    m_drawLine = CLine3D(At(s, m_height), At(e, m_height));
  } else {
    SetCorners(m_heads[kStartHead], s, s + v + h, s + v - h, m_height);
    SetCorners(m_heads[kEndHead], e, e - v - h, e - v + h, m_height);
    m_drawLine = CLine3D(At(s + v, m_height), At(e - v, m_height));
  }
}

void CMsrElm::Draw(CRC* rc, const CMatrix3D* placement) {
  if (!IsAlive()) return;
  if (rc->highlightMode & kHighlightBits) {
    rc->SetDrawMode(kHighlightDrawMode);
    const bool selected = rc->highlightMode & kSelectedBit;
    glLineWidth(selected ? kSelectedLineWidth : kHighlightLineWidth);
    // Drawn for a placed part's highlight, the measurement keeps the colour
    // that highlight chose.
    const bool forPlacement = rc->currentElement != nullptr && rc->currentElement->m_type == kTypePnlAtc;
    if (!selected && !forPlacement) glColor3f(rc->highlightColor.r, rc->highlightColor.g, rc->highlightColor.b);
  }
  if (placement) placement->PushGL();

  // The line runs between the bases of the heads, whose size follows the view.
  const CVector2D offset = CTriangle2D(m_heads[kEndHead]).GetTipOffset(rc);
  m_drawLine = CLine3D(At(m_line.start + offset, m_height), At(m_line.end - offset, m_height));
  glBegin(GL_LINES);
  glVertex3d(m_drawLine.start.x, m_drawLine.start.y, m_drawLine.start.z);
  glVertex3d(m_drawLine.end.x, m_drawLine.end.y, m_drawLine.end.z);
  glEnd();
  for (const CTriangle3D& head : m_heads) head.Draw(rc, true);

  if (placement) CMatrix3D::PopGL();
  glLineWidth(1.0f);
}
