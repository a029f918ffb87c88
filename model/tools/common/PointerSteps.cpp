#include "model/tools/common/PointerSteps.h"

#include "core/scene/attach/Attach.h"
#include "model/doc/ModelDoc.h"
#include "model/tools/common/ToolSupport.h"
#include "model/undo/PendingRec.h"

void ResetPointTool(CModelDoc* doc, CPC* pc, uint8_t planeSource) {
  CModelState& state = doc->m_state;
  state.m_start = kNoPoint;
  state.m_end = kNoPoint;
  state.m_valueChanged = 1;
  doc->m_gui.m_started = 0;
  BeginTool(doc, pc, planeSource);
}

int TrackStartPoint(CModelDoc* doc, CPC* pc) {
  CModelState& state = doc->m_state;
  state.m_end = kNoPoint;
  CancelPendingRec(doc);
  const COptVector3D p = SnapInput(doc, pc, 0);
  if (SamePoint(p, state.m_start)) return 0;
  state.m_start = p;
  state.m_valueChanged = 1;
  state.m_entryChanged = 1;
  return 1;
}

int ClickStartPoint(CModelDoc* doc, CPC* pc) {
  CModelState& state = doc->m_state;
  const COptVector3D p = SnapInput(doc, pc, 0);
  state.m_start = p;
  state.m_end = p;
  state.m_valueChanged = 1;
  doc->m_gui.m_started = 1;
  return 1;
}

int CommitPointTool(CModelDoc* doc) {
  doc->m_gui.m_started = 0;
  doc->m_state.m_start = kNoPoint;
  doc->m_state.m_end = kNoPoint;
  return CommitPendingRec(doc);
}

void EndPointTool(CModelDoc* doc) {
  doc->m_gui.m_started = 0;
  doc->m_state.m_start = kNoPoint;
  doc->m_state.m_end = kNoPoint;
  CancelPendingRec(doc);
}

void CancelInput(CModelDoc* doc) {
  CancelPendingRec(doc);
  doc->m_state.m_cursor = kNoPoint;
}

void EndPlacementTool(CModelDoc* doc, CAttach* attach) {
  CancelInput(doc);
  ReleasePickedHandle(doc);
  doc->m_state.m_selectionChanged = 1;
  attach->m_outline = 0;
}
