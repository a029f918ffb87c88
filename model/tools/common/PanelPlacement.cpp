#include "model/tools/common/PanelPlacement.h"

#include "core/geometry/Loop.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/element/Container.h"
#include "core/scene/parts/Parts.h"
#include "model/doc/ModelDoc.h"
#include "model/panels/LinPnl.h"
#include "model/panels/PnlAtc.h"
#include "model/planes/Pln.h"

bool PlaceOnPanel(CModelDoc* doc, CAttach* attach) {
  auto* carrier = dynamic_cast<CContainer*>(attach->GetCarrier());
  const CLoop3D* outline = carrier != nullptr ? carrier->GetOutline() : nullptr;
  if (outline == nullptr || attach->m_pElm == nullptr) return false;
  CVector3D normal = outline->normal;
  if (auto* part = dynamic_cast<CParts*>(attach->m_pElm)) part->GetLinkDirection(&normal);
  // A beam face turns what it carries by its own first edge.
  const bool onBeam = carrier->m_type == kTypeBemPnl;
  attach->Place(normal, attach->GetPosition(), onBeam ? &outline->points : nullptr);
  attach->m_pElm->SetupAttach(attach, 0);
  attach->UpdatePanels(1);
  doc->UpdateRooms(0);
  return attach->CheckLinks() != 0;
}

void SetPanelPoint(CAttach* attach, const CVector3D& point) {
  attach->SetPosition(point);
  auto* carrier = dynamic_cast<CContainer*>(attach->GetCarrier());
  if (carrier == nullptr) return;
  if (auto* side = dynamic_cast<CLinPnl*>(carrier)) {
    attach->m_offset = side->GetAttachPos(point);
    if (auto* onSide = dynamic_cast<CPnlAtc*>(attach)) {
      onSide->m_endPos = CPnlAtc::EndPosition(attach->m_offset, side->m_segment.GetLength() / 2.0);
    }
  } else if (carrier->m_type == kTypeBemPnl) {
    if (const CPln* plane = carrier->GetPlane(0)) attach->m_offset = plane->ToPlane(point);
  }
}
