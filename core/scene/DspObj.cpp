/*
 * Supplies the base behaviour of a display part, which draws and hits nothing and whose update
 * only clears the box, mesh and dirty mark.
 */
#include "core/scene/DspObj.h"

CDspObj& CDspObj::operator=(const CDspObj& other) {
  if (this == &other) return *this;
  m_dirty = other.m_dirty;
  m_box = other.m_box;
  DeleteMesh();
  return *this;
}

void CDspObj::Draw(CRC* /*rc*/) {}

CDspObj* CDspObj::HitTest(CPC* /*pc*/, const CMatrix3D* /*placement*/) { return nullptr; }

void CDspObj::Update(int force) {
  if (force == 0 && m_dirty == 0) return;
  m_box.Reset();
  DeleteMesh();
  // The qualified name bypasses virtual dispatch, so an override of SetDirty does not run here.
  CDspObj::SetDirty(0);
}

void CDspObj::UpdateBox() { m_box.Reset(); }
