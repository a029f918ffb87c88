/*
 * Stands a placement again on its panel, then updates the element, the panels and the rooms in
 * that order.
 */
#include "model/parts/PlaceOnPanel.h"

#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/attach/Container.h"
#include "model/document/doc/ModelDoc.h"

int PlaceOnPanel(CModelDoc* doc, CAttach* attach) {
  auto* panel = dynamic_cast<CContainer*>(attach->GetCarrier());
  if (panel == nullptr || attach->m_pElm == nullptr || panel->GetOutline() == nullptr) return 0;
  const CLoop3D& outline = *panel->GetOutline();
  const bool beamFace = panel->m_type == kTypeBemPnl;
  // The current position goes back in as the target point; the outline's points are passed only
  // for a beam face.
  attach->Place(outline.normal, attach->m_position, beamFace ? &outline.points : nullptr);
  const int accepted = attach->m_pElm->SetupAttach(attach, 0);
  attach->UpdatePanels(1);
  doc->UpdateRooms(0);
  return accepted;
}
