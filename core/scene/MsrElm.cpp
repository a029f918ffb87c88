#include "core/scene/MsrElm.h"

#include "core/geometry/Tolerance.h"

namespace {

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

// Drawing and picking need the render and pick contexts' primitives, which
// this library does not have yet: nothing is drawn and nothing is hit.
void CMsrElm::Draw(CRC* /*rc*/, const CMatrix3D* /*placement*/) {}

int CMsrElm::HitTest(CPC* /*pc*/) { return 0; }
