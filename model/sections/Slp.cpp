/*
 * Sets up cross-sections and keeps each one's placement matrix in step with its inverse.
 */
#include "model/sections/Slp.h"

namespace {

constexpr double kNoHeight = 1e10;

}  // namespace

CSlp::CSlp() {
  m_category = kCategorySlp;
  SetAngle(0.0);
}

void CSlp::Draw(CRC* /*rc*/) {}

int CSlp::HitTest(CPC* /*pc*/) { return 0; }

int CSlp::GetKind() const {
  switch (m_type) {
    case kTypeEvnSlp:
      return 0;
    case kTypeZigSlp:
      return 1;
    case kTypeUneSlp:
      return 2;
    default:
      return -1;
  }
}

// Shifts m_center to the origin, turns, then shifts back, so the centre stays where it is. Both
// matrices are computed only here, so a later change to m_center needs another call.
void CSlp::SetAngle(double angle) {
  m_angle = angle;
  CMatrix3D toOrigin;
  toOrigin.Translate(-m_center.x, -m_center.y, 0.0);
  CMatrix3D turn;
  turn.RotateZ(angle);
  CMatrix3D back;
  back.Translate(m_center.x, m_center.y, 0.0);
  m_placement = toOrigin * turn * back;
  m_placement.Inverse(m_inverse);
}

double CSlp::GetMinHeight() const { return kNoHeight; }

// Low above high marks an empty range, which leaves other heights unchanged when merged by minimum
// and maximum.
void CSlp::GetHeightRange(double& low, double& high) const {
  low = kNoHeight;
  high = -kNoHeight;
}

void CSlp::BeginUpdate() {}

void CSlp::EndUpdate() {}

CEvnSlp::CEvnSlp() {
  m_type = kTypeEvnSlp;
  SetAlive(true);
}

CEvnSlp::CEvnSlp(CBasPln* owner, double height, int kind) : CEvnSlp() {
  m_pOwner = owner;
  m_height = height;
  m_upperHeight = height;
  m_subKind = static_cast<uint8_t>(kind);
}
