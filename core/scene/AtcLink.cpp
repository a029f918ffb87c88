/*
 * Keeps a link's target together with the holder and display part looked up from it, which
 * SetTarget renews in one step so that the three agree, and manages the link's mesh.
 */
#include "core/scene/AtcLink.h"

#include "core/scene/AttachHolder.h"
#include "core/scene/DspObj.h"
#include "core/scene/Polygon.h"
#include "core/scene/TreeElm.h"

CAtcLink::CAtcLink() = default;

CAtcLink::~CAtcLink() = default;

void CAtcLink::SetTarget(CTreeElm* target) {
  m_pTarget = target;
  m_pTargetHolder = CAttachHolder::Of(target);
  m_pTargetDspObj = CDspObj::Of(target);
}

void CAtcLink::SetMesh(std::unique_ptr<CPolygon> mesh) { m_mesh = std::move(mesh); }

void CAtcLink::DeleteMesh() { m_mesh.reset(); }
