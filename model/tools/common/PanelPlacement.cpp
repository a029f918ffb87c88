#include "model/tools/common/PanelPlacement.h"

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/PnlAtc.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/parts/PlaceOnPanel.h"

bool PlaceHolds(CModelDoc* doc, CAttach* attach) { return PlaceOnPanel(doc, attach) != 0 && attach->CheckLinks() != 0; }

void ListLastOnCarrier(CAttach* attach) {
  CAttachHolder* carrier = attach->GetCarrierHolder();
  if (carrier != nullptr && carrier->Remove(attach) != 0) carrier->Add(attach);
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
