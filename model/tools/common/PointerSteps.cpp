/*
 * Shared steps for tools that work with a start point, an end point and a pending record. Moving
 * shows a start point, a click fixes it and a drag builds from it; committing keeps the pending
 * record, while cancelling or ending drops it. The functions differ mainly in which of the points,
 * the cursor and the started flag they clear.
 */
#include "model/tools/common/PointerSteps.h"

#include "core/scene/attach/Attach.h"
#include "model/document/undo/PendingRec.h"
#include "model/document/undo/UndoRec.h"

void ResetPointTool(CModelDoc* doc, CPC* pc, uint8_t planeSource) {
  CModelState& state = doc->m_state;
  state.m_start = kNoPoint;
  state.m_end = kNoPoint;
  state.m_valueChanged = 1;
  doc->m_gui.m_started = 0;
  BeginTool(doc, pc, planeSource);
}

// Returns 0 and raises no change flags when the point is the one already shown.
int ShowStartPoint(CModelDoc* doc, const COptVector3D& p) {
  CModelState& state = doc->m_state;
  if (SamePoint(p, state.m_start)) return 0;
  state.m_start = p;
  state.m_valueChanged = 1;
  state.m_entryChanged = 1;
  return 1;
}

int TrackStartPoint(CModelDoc* doc, CPC* pc) {
  doc->m_state.m_end = kNoPoint;
  // Cancelled before the snap, so that the pointer is snapped with the pending change already
  // taken back.
  CancelPendingRec(doc);
  return ShowStartPoint(doc, SnapInput(doc, pc, 0));
}

int ClickStartPoint(CModelDoc* doc, CPC* pc) {
  CModelState& state = doc->m_state;
  const COptVector3D p = SnapInput(doc, pc, 0);
  // A click off the work plane starts nothing.
  if (!p.IsSet()) return 0;
  state.m_start = p;
  // Start and end coincide until a drag moves the end.
  state.m_end = p;
  state.m_valueChanged = 1;
  doc->m_gui.m_started = 1;
  return 1;
}

void ForgetStart(CModelDoc* doc) {
  doc->m_gui.m_started = 0;
  doc->m_state.m_start = kNoPoint;
}

int CommitOnePoint(CModelDoc* doc) {
  // The start is cleared whether or not the commit succeeds; the result is that of the commit
  // alone.
  ForgetStart(doc);
  return CommitPendingRec(doc);
}

int EndOnePoint(CModelDoc* doc) {
  ForgetStart(doc);
  CancelPendingRec(doc);
  return 1;
}

int CommitPointTool(CModelDoc* doc) {
  ForgetStart(doc);
  doc->m_state.m_end = kNoPoint;
  return CommitPendingRec(doc);
}

int EndPointTool(CModelDoc* doc) {
  ForgetStart(doc);
  doc->m_state.m_end = kNoPoint;
  CancelPendingRec(doc);
  return 1;
}

// The steps outlive this call, so the lambdas hold doc, pc and build by value; references to the
// parameters would dangle.
void TwoCornerSteps(ToolSteps& steps, CModelDoc* doc, CPC* pc, std::function<std::unique_ptr<CUndoRec>()> build) {
  steps.moveDragsAfterStart = true;
  steps.clickCommitsAfterStart = true;
  steps.move = [doc, pc] { return TrackStartPoint(doc, pc); };
  steps.click = [doc, pc] { return ClickStartPoint(doc, pc); };
  steps.drag = [doc, pc, build] { return DragEndPoint(doc, pc, 0, build); };
  steps.typed = [doc, build] {
    const CModelState& state = doc->m_state;
    return RebuildTyped(doc, state.m_start.IsSet() && state.m_end.IsSet(), build);
  };
  steps.commit = [doc] { return CommitPointTool(doc); };
  // Returns 0, unlike CancelInput itself, which returns 1.
  steps.cancel = [doc] {
    CancelInput(doc);
    return 0;
  };
  // The start and end points are kept here, unlike in EndPointTool.
  steps.end = [doc] {
    doc->m_gui.m_started = 0;
    CancelPendingRec(doc);
    return 1;
  };
}

int CancelInput(CModelDoc* doc) {
  CancelPendingRec(doc);
  doc->m_state.m_cursor = kNoPoint;
  return 1;
}

void BeginDrag(CModelDoc* doc) {
  CModelGUI& gui = doc->m_gui;
  gui.m_beginPos = gui.m_pointerPos;
  // Clears the last point and value, so that nothing of an earlier drag carries over into this
  // one.
  gui.m_lastPoint = kNoPoint;
  gui.m_lastValue = kNoValue;
}

int CancelTurn(CModelDoc* doc) {
  CancelPendingRec(doc);
  return 1;
}

int EndTurn(CModelDoc* doc) {
  CancelPendingRec(doc);
  ReleasePickedHandle(doc);
  doc->m_state.m_selectionChanged = 1;
  return 1;
}

void EndDrag(CModelDoc* doc) {
  EndTurn(doc);
  doc->m_state.m_cursor = kNoPoint;
}

int EndPlacementTool(CModelDoc* doc, CAttach* attach) {
  EndDrag(doc);
  // Written after the pending record is cancelled, so the placement must not be null or one that
  // the cancelling frees.
  attach->m_outline = 0;
  return 1;
}
