#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "model/document/doc/ModelDoc.h"
#include "model/document/undo/PendingRec.h"
#include "model/tools/common/ToolSteps.h"
#include "model/tools/common/ToolSupport.h"

class CAttach;
class CPC;
class CUndoRec;

// Steps that the mouse tools share (ToolSteps.h runs them by event).

// Steps of the tools drawn from a start point.

// The begin of such a tool: no start or end point, the values shown anew,
// no start yet; the work plane and snapping of the tool (BeginTool).
void ResetPointTool(CModelDoc* doc, CPC* pc, uint8_t planeSource);
// The point becomes the start point that the host shows; 0 when it did not
// change.
int ShowStartPoint(CModelDoc* doc, const COptVector3D& p);
// The pointer moving before the first click: any pending record and end
// point go, and the snapped point becomes the start point (ShowStartPoint).
int TrackStartPoint(CModelDoc* doc, CPC* pc);
// The first click: the snapped point starts the shape, which has no extent
// yet, and the tool is started; 0 and nothing started when the click is off
// the work plane.
int ClickStartPoint(CModelDoc* doc, CPC* pc);
// The drag after the first click: the snapped point, when set and moved,
// becomes the end point and the pending record is built anew; 0 when it did
// not move.
template <typename Build>
int DragEndPoint(CModelDoc* doc, CPC* pc, int polar, Build build) {
  CModelState& state = doc->m_state;
  const COptVector3D p = SnapInput(doc, pc, polar);
  if (!p.IsSet() || SamePoint(p, state.m_end)) return 0;
  state.m_end = p;
  if (RebuildPending(doc, build)) state.m_valueChanged = 1;
  return 1;
}
// The tool has no start point any more.
void ForgetStart(CModelDoc* doc);
// The click of a tool placed by one point: the snapped point, when set,
// places the shape at once (build takes the point), and the tool is started.
template <typename Build>
int ClickPlaces(CModelDoc* doc, CPC* pc, Build build) {
  const COptVector3D p = SnapInput(doc, pc, 0);
  doc->m_gui.m_started = 1;
  if (p.IsSet()) RebuildPending(doc, [&] { return build(p); });
  return 1;
}
// The commit and the end of a tool placed by one point: it has no start
// point afterwards.
int CommitOnePoint(CModelDoc* doc);
int EndOnePoint(CModelDoc* doc);
// The commit of a shape drawn from a start point: the next one starts anew.
int CommitPointTool(CModelDoc* doc);
// The end of such a tool: its points are forgotten with the pending change.
int EndPointTool(CModelDoc* doc);

// The steps of a shape drawn by two corners (the rectangle of walls, the
// rectangle and ellipse on a surface) but for its begin and status text:
// build makes the record of the start and end points. A cancel answers 0,
// and the corners stay shown after the end.
void TwoCornerSteps(ToolSteps& steps, CModelDoc* doc, CPC* pc, std::function<std::unique_ptr<CUndoRec>()> build);

// The typed values rebuild the pending record when they are ready, and the
// host's entry is told when one was built; 1. Values not ready, or refused
// by the build, leave nothing pending: unlike a drag, which keeps its last
// good place, the change a shorter text typed on the way made is taken back,
// so that Enter commits nothing.
template <typename Build>
int RebuildTyped(CModelDoc* doc, bool ready, Build build) {
  UndoPending(doc);
  auto rec = ready ? build() : nullptr;
  if (rec == nullptr) {
    DropPendingRec();
    return 1;
  }
  SetPending(doc, std::move(rec));
  doc->m_state.m_entryChanged = 1;
  return 1;
}

// The cancel of any tool: the pending change is taken back and the cursor
// point no longer shown; 1.
int CancelInput(CModelDoc* doc);

// Steps of the tools that drag or turn the selection.

// The begin of such a tool: the drag starts at the pointer's window position
// with no point or value taken yet.
void BeginDrag(CModelDoc* doc);
// A pointer move to the point: the pending record is built anew when the
// point moved (and is set); 0 when it did not move.
template <typename Build>
int DragToPoint(CModelDoc* doc, const COptVector3D& p, Build build) {
  COptVector3D& last = doc->m_gui.m_lastPoint;
  if (SamePoint(p, last)) return 0;
  last = p;
  if (p.IsSet()) RebuildPending(doc, build);
  return 1;
}
// A pointer move to a position, height or angle value: move(value) runs when
// the value changed (and is set); 0 when it did not change.
template <typename Move>
int StepToValue(CModelDoc* doc, const COptDouble& value, Move move) {
  COptDouble& last = doc->m_gui.m_lastValue;
  if (value.IsEqual(last)) return 0;
  last = value;
  if (value.IsSet()) move(value.value);
  return 1;
}
// The same, the pending record built anew for the value.
template <typename Build>
int DragToValue(CModelDoc* doc, const COptDouble& value, Build build) {
  return StepToValue(doc, value, [&](double) { RebuildPending(doc, build); });
}
// The commit of such a tool: the picked handle is released, the selection
// shown anew, and the pending record of type Rec committed when it changes
// something (CommitChanged); 1 when committed.
template <typename Rec, typename Changed>
int CommitDrag(CModelDoc* doc, Changed changed) {
  ReleasePickedHandle(doc);
  doc->m_state.m_selectionChanged = 1;
  return CommitChanged<Rec>(doc, changed);
}
// The cancel and the end of a tool that turns the selection: the pending
// change is taken back and the cursor point left as it is; at the end the
// picked handle is released and the selection shown anew. 1.
int CancelTurn(CModelDoc* doc);
int EndTurn(CModelDoc* doc);
// The end of a tool that moves the selection: EndTurn, and the cursor point
// no longer shown.
void EndDrag(CModelDoc* doc);
// The end of a tool that moves or turns a placement: EndDrag, and the
// placement no longer drawn as an outline; 1.
int EndPlacementTool(CModelDoc* doc, CAttach* attach);
