/*
 * Gives the mouse tools their shared handling of input points and of the pending undo record. A
 * pointer move snaps first, with that record's elements hidden meanwhile, and then undoes the
 * record and puts a rebuilt one in its place. The snapped point is also left in the document's
 * state as the cursor, so the last snap to run decides what is kept there.
 */
#include "model/tools/common/ToolSupport.h"

#include <utility>

#include "core/scene/attach/Container.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/Snap.h"
#include "model/document/undo/PendingRec.h"
#include "model/document/undo/UndoRec.h"
#include "model/elements/faces/panels/PanelHolder.h"

bool IsInModel(const CElement* element) {
  if (element == nullptr || !element->IsAlive()) return false;
  const auto* panel = dynamic_cast<const CContainer*>(element);
  // What is no container has no holder to ask about, so being alive is enough.
  if (panel == nullptr) return true;
  const CTreeElm* holder = PanelHolder(*panel);
  return holder == nullptr || holder->IsAlive();
}

void ClearPointerPick(CModelDoc* doc) {
  CModelState& state = doc->m_state;
  if (state.m_preType == 0 && state.m_preselection.empty()) return;
  state.ClearPreselection();
  state.m_redraw = 1;
}

void BeginTool(CModelDoc* doc, CPC* pc, uint8_t planeSource) {
  pc->planeSource = planeSource;
  pc->refSnap = 1;
  CancelPendingRec(doc);
}

COptVector3D SnapInput(CModelDoc* doc, CPC* pc, int polar) {
  CUndoRec* pending = GetPendingRec();
  if (pending != nullptr) pending->Hide(1);
  const COptVector3D point = GetSnapPoint(doc, pc, polar);
  if (pending != nullptr) pending->Hide(0);
  doc->m_state.m_cursor = point;
  return point;
}

COptVector3D SnapDragInput(CModelDoc* doc, CPC* pc, const CVector2D& origin) {
  const uint8_t refSnap = pc->refSnap;
  const auto gridOnly = [&] {
    pc->refSnap = 0;
    const COptVector3D point = SnapInput(doc, pc, 0);
    pc->refSnap = refSnap;
    return point;
  };
  if (refSnap == 0) return SnapInput(doc, pc, 0);
  const COptVector3D grid = gridOnly();
  const COptVector3D snapped = SnapInput(doc, pc, 0);
  if (!grid.IsSet() || !snapped.IsSet()) return snapped;
  const CVector2D way(grid.point.x - origin.x, grid.point.y - origin.y);
  const CVector2D went(snapped.point.x - origin.x, snapped.point.y - origin.y);
  // A negative product means the snap went against the pointer: from origin (0,0), grid point
  // (30,0) and snapped point (-20,0) give -600. The grid point is then computed again instead of
  // reusing grid, because SnapInput also stores the cursor and the call for snapped has
  // overwritten it.
  return way.Dot(went) < 0.0 ? gridOnly() : snapped;
}

void UndoPending(CModelDoc* doc) {
  if (CUndoRec* pending = GetPendingRec()) pending->Undo(doc);
}

int SetPending(CModelDoc* doc, std::unique_ptr<CUndoRec> rec) { return ReplacePendingRec(doc, std::move(rec)); }

void ReleasePickedHandle(CModelDoc* doc) {
  doc->m_state.m_pickedHandle = 0;
  doc->m_state.m_pMsrDim = nullptr;
}

bool SamePoint(const COptVector3D& a, const COptVector3D& b) {
  if (!a.IsSet() || !b.IsSet()) return a.IsSet() == b.IsSet();
  return a.point.IsEqual(b.point);
}

COptVector3D SetPoint(const CVector2D& p) { return COptVector3D(CVector3D(p), COptVector3D::kSet); }
