#include <GL/gl.h>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/TreeInfo.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"

void CParts::Draw(CRC* rc) {
  if (!IsAlive()) return;
  // Inside a stretched parent the part keeps its own size; otherwise it
  // stretches to the fitted length of the attachment it is drawn for.
  const CStretchMap* outer = rc->stretchMap;
  rc->stretchMap = outer != nullptr ? nullptr : FitStretchBox();
  rc->SetTexture(nullptr);
  // Each attachment sets the display state to its element's: the part's
  // own shapes are drawn in the state the part was drawn in.
  const uint8_t state = rc->displayState;
  ForEachAttach(rc);
  rc->displayState = state;
  DrawOwnShapes(rc);
  rc->displayState = kDisplayShown;
  if (CPolygon* mesh = GetMesh(); mesh != nullptr) mesh->Draw(rc, nullptr);
  rc->stretchMap = outer;
  SetAttach(nullptr);
  // No flush here: a flush waits for the rasteriser, and the frame flushes once where it ends.
}

void CParts::DrawOwnShapes(CRC* rc) {
  for (int i = 0; i < m_shapes.GetSize(); ++i) {
    if (CPolygon* shape = m_shapes[i]; shape != nullptr) shape->Draw(rc, nullptr);
  }
  for (int i = 0; i < m_groups.GetSize(); ++i) {
    if (CShapeGrp* group = m_groups[i]; group != nullptr) group->Draw(rc);
  }
}

CDspObj* CParts::HitTest(CPC* pc, const CMatrix3D* placement) {
  if (!IsAlive() || !IsHit(pc, placement)) return nullptr;
  CDspObj* result = HitOwnShapes(pc, placement);
  if ((pc->pickMode & CPC::kPickOwnShapes) != 0) return result;
  return HitAttaches(pc, placement, result);
}

CDspObj* CParts::HitOwnShapes(CPC* pc, const CMatrix3D* placement) {
  CDspObj* result = nullptr;
  for (int i = 0; i < m_shapes.GetSize(); ++i) {
    CPolygon* shape = m_shapes[i];
    if (shape != nullptr && shape->HitTest(pc, placement) != 0) result = this;
  }
  for (int i = 0; i < m_groups.GetSize(); ++i) {
    CShapeGrp* group = m_groups[i];
    if (group == nullptr) continue;
    if (CDspObj* hit = group->HitTest(pc, placement); hit != nullptr) result = hit;
  }
  return result;
}

// Each attached element under its placement, and under the part's when one
// is given; a later hit is a nearer one. A placement still being made is not
// there to pick.
CDspObj* CParts::HitAttaches(CPC* pc, const CMatrix3D* placement, CDspObj* result) {
  for (const CAttach* attach : GetAttaches()) {
    if (!attach->IsAlive() || attach->m_outline != 0 || attach->m_pending != 0 || attach->m_pElm->IsHidden()) continue;
    const CMatrix3D matrix = placement != nullptr ? attach->m_placement * *placement : attach->m_placement;
    if (attach->m_pElm->HitTest(pc, &matrix) != nullptr) result = attach->m_pElm;
  }
  return result;
}
