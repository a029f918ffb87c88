/*
 * Moves, turns and resizes a selected projection as the host sends event phases. MultiTxt picks
 * the handler from the handle bits in m_selSub, or from the rotate switch when the mouse mode is
 * off. The handlers turn the pointer into a point on a plane, a hit on the part's face or the pick
 * context itself, and wrap the result in a CPrjDragCmd that replaces the pending one. The drag's
 * start and last point sit in m_gui, so begin has to run before the moves; commit, cancel or end
 * then settles the pending command.
 */
#include <cmath>
#include <memory>

#include "core/scene/element/ElementType.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "edit/app/EditApp.h"
#include "edit/app/ExportGuard.h"
#include "edit/doc/EditMng.h"
#include "edit/prj/PrjDragCmd.h"
#include "edit/tool/ToolEvent.h"
#include "edit/tool/ToolPick.h"
#include "edit/undo/PendingCmd.h"

namespace {

using edt::kEventBegin;
using edt::kEventCancel;
using edt::kEventCommit;
using edt::kEventEnd;
using edt::kEventMove;
using edt::kEventTyped;

constexpr uint8_t kPrjPickModeDragging = 2;
constexpr int kDepthAxis = 3;

// The cast is unchecked: the pending command at commit has to be a CPrjDragCmd, which is what the
// handlers below make.
bool PrjChanges(const CEditCmd& cmd) { return static_cast<const CPrjDragCmd&>(cmd).Changes(); }

int EndPrjDrag(CEditMng* doc, int phase) {
  edt::CancelPending(doc);
  doc->m_state.m_dropPoint.kind = COptVector3D::kUnset;
  if (phase == kEventEnd) doc->m_state.m_selChanged = 1;
  return 1;
}

// The selection is marked changed before the commit, so the mark stands even when PrjChanges finds
// nothing to keep.
int CommitPrjDrag(CEditMng* doc) {
  doc->m_state.m_selChanged = 1;
  return edt::CommitPending(doc, PrjChanges);
}

// The point of the move's drag plane under the pointer: the plane of the
// picked handle, or for the depth axis the plane through it that faces the
// viewer most. False on a miss.
bool MoveDragPoint(const CPC& pc, int handle, CVector3D* point) {
  CVector3D normal = pc.hitNormal;
  if ((handle & edt::kPrjHandleNumber) == kDepthAxis && pc.camera != nullptr) {
    const CVector3D first = pc.camera->GetAxis(0);
    const CVector3D second = pc.camera->GetAxis(1);
    // Takes the camera axis nearer to a right angle with the depth normal. Its cross product with
    // that normal is square to the depth axis, so the resulting plane contains the axis. With the
    // normal (0,0,1) and camera axes (1,0,0) and (0,0.6,0.8), the first wins and the plane's
    // normal is (0,-1,0).
    const CVector3D w = std::fabs(first.Dot(normal)) < std::fabs(second.Dot(normal)) ? first : second;
    normal = w.Cross(normal);
  }
  return edt::CutDragPlane(pc, pc.hitPoint, normal, point);
}

// The part's own face under the pointer, front faces only.
bool SurfaceUnder(CEditMng* doc, const CPC& pc, CVector3D* point, CVector3D* normal) {
  // A separate context keeps the caller's hit data and pick mode untouched while the part is
  // tested again at the same pointer position.
  CPC fresh;
  fresh.camera = pc.camera;
  fresh.point = pc.point;
  fresh.faceFlags = CPC::kFrontFaces;
  fresh.pickMode = CPC::kPickOwnShapes;
  if (doc->GetParts() == nullptr || pc.camera == nullptr || doc->GetParts()->HitTest(&fresh, nullptr) == nullptr) {
    return false;
  }
  *point = fresh.hitPoint;
  *normal = fresh.hitNormal;
  return true;
}

int MovePrj(CEditMng* doc, CProjection* prj, CPC* pc, int phase) {
  CEditState& state = doc->m_state;
  CEditGUI& gui = doc->m_gui;
  const int handle = state.m_selSub;
  // An axis bit wins over the surface bit: a handle with both is moved on the drag plane.
  const bool onSurface = (handle & edt::kPrjHandleSurface) != 0 && (handle & edt::kPrjHandleAxis) == 0;
  const auto move = [&](const CVector3D& point) {
    // A drag that missed its plane at the start, or a typed move begun without a pick context, is
    // measured from the projection's origin.
    const CVector3D start = gui.m_dragPoint.IsSet() ? gui.m_dragPoint.point : prj->GetMatrix().GetOrigin();
    return edt::ReplacePending(doc, [&] { return CPrjDragCmd::MakeMove(doc, prj, handle, start, point); });
  };
  switch (phase) {
    case kEventBegin: {
      gui.m_startCursor = gui.m_cursor;
      gui.m_dropPoint.kind = COptVector3D::kUnset;
      edt::CancelPending(doc);
      doc->UpdateStatus();
      CVector3D point;
      // Cleared before the pick, so a miss cannot leave the start of an earlier drag behind.
      gui.m_dragPoint.kind = COptVector3D::kUnset;
      if (pc != nullptr) {
        pc->pickMode = kPrjPickModeDragging;
        if (MoveDragPoint(*pc, handle, &point)) gui.m_dragPoint.Set(point);
      }
      return 1;
    }
    case kEventMove: {
      if (pc == nullptr) return 0;
      if (onSurface) {
        if (gui.m_cursor.IsEqual(gui.m_startCursor)) return 0;
        CVector3D point;
        CVector3D normal;
        const bool hit = SurfaceUnder(doc, *pc, &point, &normal);
        // The hit is taken before the pending command is replaced. On a miss the factory returns
        // null, so no new move is made, yet the result is still 1.
        edt::ReplacePending(doc, [&]() -> std::unique_ptr<CEditCmd> {
          if (!hit) return nullptr;
          return CPrjDragCmd::MakeSurfaceMove(doc, prj, point, normal);
        });
        return 1;
      }
      CVector3D point;
      // A miss leaves the pending move as it is: nothing to redraw.
      if (!MoveDragPoint(*pc, handle, &point)) return 0;
      state.m_position.Set(point);
      if (gui.m_dropPoint.IsEqual(state.m_position)) return 0;
      gui.m_dropPoint = state.m_position;
      move(point);
      return 1;
    }
    case kEventTyped:
      edt::CancelPending(doc);
      if (state.m_position.IsSet() && move(state.m_position.point)) state.m_valueEnter = 1;
      return 1;
    case kEventCommit:
      return CommitPrjDrag(doc);
    case kEventCancel:
    case kEventEnd:
      return EndPrjDrag(doc, phase);
    default:
      return 0;
  }
}

int TurnPrj(CEditMng* doc, CProjection* prj, CPC* pc, int phase) {
  CEditState& state = doc->m_state;
  CEditGUI& gui = doc->m_gui;
  const int handle = state.m_selSub;
  switch (phase) {
    case kEventBegin:
      gui.m_startCursor = gui.m_cursor;
      gui.m_dropPoint.kind = COptVector3D::kUnset;
      state.m_dropPoint.kind = COptVector3D::kUnset;
      edt::CancelPending(doc);
      doc->UpdateStatus();
      return 1;
    case kEventMove: {
      if (pc == nullptr) return 0;
      const CMatrix3D& m = prj->GetMatrix();
      // The pointer is cut with the plane through the projection's origin that has the ring's
      // normal. The number bits alone choose the ring, while MakeTurn gets the whole handle.
      const CVector3D normal = CPrjDragCmd::RingNormal(m, handle & edt::kPrjHandleNumber);
      CVector3D point;
      // A miss leaves the pending turn as it is: nothing to redraw.
      if (!edt::CutDragPlane(*pc, m.GetOrigin(), normal, &point)) return 0;
      const COptVector3D reached(point, COptVector3D::kSet);
      if (gui.m_dropPoint.IsEqual(reached)) return 0;
      gui.m_dropPoint = reached;
      edt::ReplacePending(doc, [&] { return CPrjDragCmd::MakeTurn(doc, prj, handle, point); });
      return 1;
    }
    case kEventCommit:
      return CommitPrjDrag(doc);
    case kEventCancel:
    case kEventEnd:
      return EndPrjDrag(doc, phase);
    default:
      return 0;
  }
}

int ResizePrj(CEditMng* doc, CProjection* prj, CPC* pc, int phase) {
  CEditState& state = doc->m_state;
  CEditGUI& gui = doc->m_gui;
  switch (phase) {
    case kEventBegin:
      gui.m_startCursor = gui.m_cursor;
      // Starts equal to the cursor, so the first move does nothing until the pointer has really
      // moved.
      gui.m_lastCursor = gui.m_cursor;
      gui.m_dropPoint.kind = COptVector3D::kUnset;
      state.m_dropPoint.kind = COptVector3D::kUnset;
      edt::CancelPending(doc);
      doc->UpdateStatus();
      return 1;
    case kEventMove: {
      if (pc == nullptr || gui.m_cursor.IsEqual(gui.m_lastCursor)) return 0;
      gui.m_lastCursor = gui.m_cursor;
      const int handle = state.m_selSub;
      edt::ReplacePending(doc, [&] { return CPrjDragCmd::MakeResize(doc, prj, handle, *pc); });
      return 1;
    }
    case kEventCommit:
      return CommitPrjDrag(doc);
    case kEventCancel:
    case kEventEnd:
      return EndPrjDrag(doc, phase);
    default:
      return 0;
  }
}

}  // namespace

int COrvEditApp::MultiTxt(void* doc, CPC* pc, int phase) {
  return edt::Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    CElement* selected = found != nullptr ? found->m_state.GetSelected(kTypePrj) : nullptr;
    if (selected == nullptr) return 0;
    auto* prj = static_cast<CProjection*>(selected);
    const int handle = found->m_state.m_selSub;
    if (found->m_gui.m_mouseMode == 0) {
      // Typed values: a position moves, angles are not typed.
      return found->m_gui.m_rotate == 0 ? MovePrj(found, prj, pc, phase) : TurnPrj(found, prj, pc, phase);
    }
    // The order of these tests matters for handles with several bits: axis goes before ring, ring
    // before surface and surface before size. A handle with none of them turns.
    if (handle == 0 || (handle & edt::kPrjHandleAxis) != 0) return MovePrj(found, prj, pc, phase);
    if ((handle & edt::kPrjHandleRing) != 0) return TurnPrj(found, prj, pc, phase);
    if ((handle & edt::kPrjHandleSurface) != 0) return MovePrj(found, prj, pc, phase);
    if ((handle & edt::kPrjHandleSize) != 0) return ResizePrj(found, prj, pc, phase);
    return TurnPrj(found, prj, pc, phase);
  });
}
