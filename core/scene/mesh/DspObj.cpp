/*
 * Keeps the box and owned mesh of a display object. Drawing and picking both go by the box, which
 * SetMesh and DeleteMesh leave alone, so UpdateBox has to follow a change of mesh.
 */
#include "core/scene/mesh/DspObj.h"

#include "core/scene/element/Element.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/render/pick/PickContext.h"

CDspObj::CDspObj() = default;

CDspObj::CDspObj(const CDspObj& other) : m_dirty(other.m_dirty), m_box(other.m_box) {}

CDspObj& CDspObj::operator=(const CDspObj& other) {
  // Without this check, assigning an object to itself would drop its mesh.
  if (this == &other) return *this;
  m_dirty = other.m_dirty;
  m_box = other.m_box;
  DeleteMesh();
  return *this;
}

CDspObj::~CDspObj() = default;

CDspObj* CDspObj::Of(CElement* element) { return dynamic_cast<CDspObj*>(element); }

void CDspObj::Draw(CRC* rc) {
  if (m_mesh != nullptr && IsInView(rc)) m_mesh->Draw(rc, nullptr);
}

CDspObj* CDspObj::HitTest(CPC* pc, const CMatrix3D* /*placement*/) { return IsHit(pc) ? this : nullptr; }

void CDspObj::Update(int force) {
  if (force == 0 && m_dirty == 0) return;
  m_box.Reset();
  DeleteMesh();
  // The qualified call clears the byte here without running a derived class's override of
  // SetDirty.
  CDspObj::SetDirty(0);
}

void CDspObj::UpdateBox() { m_box = m_mesh != nullptr ? m_mesh->GetBox() : CBox3D(); }

bool CDspObj::IsInView(const CRC* rc, const CMatrix3D* matrix) const {
  return rc != nullptr && m_box.IsInView(rc, matrix);
}

bool CDspObj::IsHit(const CPC* pc, const CMatrix3D* matrix) const {
  return pc != nullptr && pc->camera != nullptr && m_box.HitTest(pc, matrix);
}

void CDspObj::SetMesh(std::unique_ptr<CPolygon> mesh) { m_mesh = std::move(mesh); }

void CDspObj::DeleteMesh() { m_mesh.reset(); }
