#pragma once

#include <memory>

#include "core/geometry/primitives/OptValue.h"
#include "model/document/undo/PendingRec.h"

class CElement;
class CModelDoc;
class CPC;
class CUndoRec;

// The event codes the host sends to every mouse tool.
enum ToolEvent : int {
  kToolBegin = 1,
  kToolMove = 2,
  kToolClick = 3,
  kToolDrag = 4,   // a move while the tool has a start point
  kToolTyped = 5,  // typed values were written into the state record
  kToolCommitStop = 7,
  kToolCommit = 8,
  kToolCancel = 9,
  kToolEnd = 99,
};

// Plane sources of the pick context that the tools choose at their begin.
inline constexpr uint8_t kPlaneMain = 1;

// Empties the pre-selection, and asks for a redraw when there was one.
void ClearPointerPick(CModelDoc* doc);
// Takes the work plane of the tool (kPlaneMain or CPC::kPlaneOfSelection)
// with snapping to reference lines, and forgets a pending record left by an
// earlier tool: it is undone, so that no change stays applied without a
// record.
void BeginTool(CModelDoc* doc, CPC* pc, uint8_t planeSource);

// The tool input point: the pending record's new elements are hidden while
// the pointer snaps, so that it does not snap to what is being built. The
// point is kept as the state record's cursor point.
COptVector3D SnapInput(CModelDoc* doc, CPC* pc, int polar);
// The input point of a drag that began at origin (plan coordinates): the
// snapped input point, unless a line within the snap distance pulled it to
// the other side of the origin from where the pointer went; then the grid
// point under the pointer, so that the drag goes the pointer's way.
COptVector3D SnapDragInput(CModelDoc* doc, CPC* pc, const CVector2D& origin);

// Undoes the pending record, which stays pending, before a new one is built.
void UndoPending(CModelDoc* doc);
// Makes the record pending; a null record applies the previous pending
// record again. 1 when a record was given.
int SetPending(CModelDoc* doc, std::unique_ptr<CUndoRec> rec);
// Undoes the pending record and makes the new one pending (the change of one
// pointer move or typed value); 1 when a record was built.
template <typename Build>
int RebuildPending(CModelDoc* doc, Build build) {
  UndoPending(doc);
  return SetPending(doc, build());
}

// Commits the pending record of type Rec when it changes something, else
// drops it (as well as a pending record of another type); 1 when committed.
template <typename Rec, typename Changed>
int CommitChanged(CModelDoc* doc, Changed changed) {
  auto* pending = dynamic_cast<Rec*>(GetPendingRec());
  if (pending == nullptr || !changed(*pending)) {
    CancelPendingRec(doc);
    return 0;
  }
  return CommitPendingRec(doc);
}

// Ends the drag by a picked handle or measuring dimension.
void ReleasePickedHandle(CModelDoc* doc);

// The element is still part of the model, a target that a command may
// change: alive, and a panel also held by a live room or beam. A command
// given anything else (a node of the host's tree that outlived its element)
// changes nothing and makes no undo step.
bool IsInModel(const CElement* element);

// Two points as the tools compare them: both unset, or both set and within 0.001.
bool SamePoint(const COptVector3D& a, const COptVector3D& b);
// A set point in the main plane.
COptVector3D SetPoint(const CVector2D& p);
inline constexpr COptVector3D kNoPoint{COptVector3D::kUnset};
