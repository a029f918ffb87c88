/*
 * Keeps a link's target pointers in step and owns its mesh.
 */
#include "core/scene/attach/AtcLink.h"

#include "core/scene/attach/AttachHolder.h"
#include "core/scene/element/TreeElm.h"
#include "core/scene/mesh/DspObj.h"
#include "core/scene/mesh/Polygon.h"

CAtcLink::CAtcLink() = default;

// Destroying m_mesh needs the complete CPolygon, which the header only declares.
CAtcLink::~CAtcLink() = default;

void CAtcLink::SetTarget(CTreeElm* target) {
  m_pTarget = target;
  m_pTargetHolder = CAttachHolder::Of(target);
  m_pTargetDspObj = CDspObj::Of(target);
}

void CAtcLink::SetMesh(std::unique_ptr<CPolygon> mesh) { m_mesh = std::move(mesh); }

void CAtcLink::DeleteMesh() { m_mesh.reset(); }
