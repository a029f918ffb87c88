/*
 * Turns pointer, click and typed events into surface-processing shapes on the panel behind the
 * selected plane. Rectangles and ellipses share one template, whose callback builds a record from
 * the two corners in the model state. The polygon grows over several events, and doc->m_polygon
 * carries its shape and placement from one to the next; the through tool builds and commits in a
 * single call. A new shape is attached to the panel while a unique_ptr still holds it, and only
 * then moves into its record, so a refused placement frees the shape on return. Outlines are in
 * plane coordinates, attaching points in world coordinates.
 */
#include "model/tools/surface/SurfaceTools.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/structure/holes/Hol.h"
#include "model/tools/common/PointerSteps.h"
#include "model/tools/common/ToolSteps.h"
#include "model/tools/common/ToolSupport.h"
#include "model/tools/surface/HolRecords.h"

namespace {

// Smallest width and height that BuildShapeRecord accepts, in plane units.
constexpr double kMinSide = 0.001;

// The texts of one shape tool.
struct ShapeTexts {
  const char* operation;
  const char* failed;
};
constexpr ShapeTexts kRectTexts = {"矩形の作成", "矩形を作成できない場所です"};
constexpr ShapeTexts kCircleTexts = {"円形の作成", "円形を作成できない場所です"};
constexpr ShapeTexts kPolyTexts = {"多角形の作成", "多角形を作成できない場所です"};
constexpr char kThroughOperation[] = "壁面の貫通";

// A code outside the three named cases shows the begin text. The segment counts only for the
// values text; without one, as for the polygon, the values are an empty string.
void ShapeStatus(CModelDoc* doc, const ShapeTexts& texts, int kind, const CLine2D* segment = nullptr) {
  switch (kind) {
    case kToolTextValues: {
      std::string values;
      if (segment != nullptr) {
        const CVector2D side = segment->end - segment->start;
        // The corners can be dragged in either direction, so the sides are shown unsigned: from
        // (300, 0) to (100, 50) the side is (-200, 50), shown as 200 and 50.
        values = FormatText("幅=%.3f : 高さ=%.3f ", ShownValue(std::fabs(side.x)), ShownValue(std::fabs(side.y)));
      }
      SetToolText(doc, texts.operation, kind, values);
      break;
    }
    case kToolTextFailed:
      SetToolText(doc, texts.operation, kind, texts.failed);
      break;
    case kToolTextEmpty:
      SetToolText(doc, texts.operation, kind);
      break;
    default:
      SetToolText(doc, texts.operation, kToolTextBegin);
      break;
  }
}

// Drops z and does not ask whether the point is set.
CVector2D PlanePoint(const COptVector3D& p) { return {p.point.x, p.point.y}; }

// Attaches the shape to the panel at the world point; null (and nothing
// left on the panel) when the panel refuses it.
CAttach* AttachShape(CContainer* panel, CHol* shape, const CVector3D& point) {
  CAttach* attach = panel->AttachAt(shape, point, 0);
  // A placement that comes back but is not alive counts as refused too. It is deleted here because
  // no record will own it, while the shape stays with the caller.
  if (attach != nullptr && attach->CElement::IsAlive()) return attach;
  delete attach;
  return nullptr;
}

// A rectangle or ellipse between two opposite corners in plane coordinates.
template <typename Shape, typename Rec>
std::unique_ptr<CUndoRec> BuildShapeRecord(CModelDoc* doc, CPln* plane, const CLine2D& corners,
                                           const ShapeTexts& texts) {
  const CVector2D side = corners.end - corners.start;
  // Either side being too short is enough: a drag from (0, 0) to (500, 0) has no height and gives
  // no record. This return leaves the status text alone, unlike the refusal by the panel below.
  if (std::fabs(side.x) < kMinSide || std::fabs(side.y) < kMinSide) return nullptr;
  CContainer* panel = plane->GetSurface();
  if (panel == nullptr) return nullptr;
  auto shape = std::make_unique<Shape>(panel);
  shape->m_pDoc = doc;
  shape->m_drawing = 1;
  shape->SetRect(nullptr, corners);
  // The placement goes at the middle of the diagonal: corners (0, 0) and (400, 200) give (200,
  // 100) in the plane, turned into world coordinates for the panel.
  CAttach* attach = AttachShape(panel, shape.get(), plane->ToWorld(corners.GetPoint(0.5)));
  if (attach == nullptr) {
    ShapeStatus(doc, texts, kToolTextFailed);
    return nullptr;
  }
  attach->UpdatePanels(1);
  doc->UpdateRooms(0);
  // The record owns the shape from here on, and the local pointer is empty after the move.
  auto rec = std::make_unique<Rec>(attach, std::move(shape));
  ShapeStatus(doc, texts, kToolTextValues, &corners);
  return rec;
}

// The rectangle and ellipse tools share their steps.
template <typename Shape, typename Rec>
int CornerShapeTool(CModelDoc* doc, CPC* pc, int event, const ShapeTexts& texts) {
  CModelState& state = doc->m_state;
  CPln* plane = state.GetSelectionPlane();
  if (plane == nullptr || plane->GetSurface() == nullptr) return 0;
  ToolSteps steps;
  // The callbacks capture locals by reference. That holds because the steps are local too and run
  // before this function returns, so they must not be stored for a later event.
  TwoCornerSteps(steps, doc, pc, [&]() -> std::unique_ptr<CUndoRec> {
    if (!state.m_start.IsSet()) return nullptr;
    // Both corners are read from the state at each call, so a rebuilt shape follows their current
    // values.
    const CLine2D corners(PlanePoint(state.m_start), PlanePoint(state.m_end));
    return BuildShapeRecord<Shape, Rec>(doc, plane, corners, texts);
  });
  steps.status = [doc, &texts](int code) { ShapeStatus(doc, texts, code); };
  steps.begin = [&] {
    ResetPointTool(doc, pc, CPC::kPlaneOfSelection);
    return 0;
  };
  return RunToolSteps(doc, event, steps);
}

// The panel's outline in the plane's coordinates.
CLoop2D OutlineInPlane(CContainer* panel, const CPln* plane) {
  // The plane's inverse takes the panel's outline out of world coordinates. A panel without an
  // outline gives an empty loop instead of a null to test for.
  const CLoop3D* outline = panel->GetOutline();
  return outline != nullptr ? CLoop2D(*outline, &plane->m_inverse) : CLoop2D();
}

bool InsidePanel(CContainer* panel, const CPln* plane, const COptVector3D& p) {
  // The test for a set point comes first, so an unset one is outside without its coordinates being
  // read.
  return p.IsSet() && OutlineInPlane(panel, plane).IsInside(PlanePoint(p), true);
}

// A polygon's first point must lie on the panel; one outside it is refused
// with the failure text, so that a click that makes nothing says why.
bool FirstPointOnPanel(CModelDoc* doc, CContainer* panel, const CPln* plane, const COptVector3D& p) {
  if (InsidePanel(panel, plane, p)) return true;
  ShapeStatus(doc, kPolyTexts, kToolTextFailed);
  return false;
}

// One step of the polygon: its first point (a new shape on the panel), a
// further point, or the closing point.
std::unique_ptr<CPlyHolRec> BuildPolygonStep(CModelDoc* doc, CPln* plane, const CVector2D& point, bool closing) {
  CContainer* panel = plane->GetSurface();
  if (panel == nullptr) return nullptr;
  CModelDoc::CPolygonDraft& drawn = doc->m_polygon;
  std::unique_ptr<CPlyHolRec> rec;
  // The draft decides the branch: with a shape in it the point belongs to that polygon, without
  // one a new polygon begins.
  if (drawn.shape != nullptr) {
    if (closing) {
      // AddPoint is not called for the closing point, which falls on the first one; only the
      // record carries it.
      rec = std::make_unique<CPlyHolRec>(CPlyHolRec::kClosing, drawn.attach, drawn.shape, point);
    } else {
      if (drawn.shape->AddPoint(drawn.attach, point) == 0) {
        ShapeStatus(doc, kPolyTexts, kToolTextFailed);
        return nullptr;
      }
      rec = std::make_unique<CPlyHolRec>(CPlyHolRec::kAdded, drawn.attach, drawn.shape, point);
    }
  } else {
    auto shape = std::make_unique<CPlyHol>(panel);
    shape->m_pDoc = doc;
    shape->m_drawing = 1;
    shape->m_outline.points = {point};
    shape->Rebuild(nullptr, 0);
    CAttach* attach = AttachShape(panel, shape.get(), plane->ToWorld(point));
    if (attach == nullptr) {
      ShapeStatus(doc, kPolyTexts, kToolTextFailed);
      return nullptr;
    }
    // The draft keeps plain pointers while the record takes ownership. It has to be filled before
    // the move in the next statement, which leaves the local pointer empty.
    drawn = {nullptr, shape.get(), attach};
    rec = std::make_unique<CPlyHolRec>(attach, std::move(shape), point);
  }
  doc->UpdateRooms(0);
  ShapeStatus(doc, kPolyTexts, kToolTextValues);
  return rec;
}

bool IsClosingStep(const CUndoRec* rec) {
  // A null record and a record of another class both give a null cast and so answer false; callers
  // may pass the pending record untested.
  const auto* step = dynamic_cast<const CPlyHolRec*>(rec);
  return step != nullptr && step->m_kind == CPlyHolRec::kClosing;
}

// Commits the pending step: a closing step finishes the polygon, any other
// lets the next point follow from the point.
int CommitPolygonStep(CModelDoc* doc, const COptVector3D& point) {
  CModelState& state = doc->m_state;
  CUndoRec* pending = GetPendingRec();
  if (pending == nullptr) return 0;
  // The kind is read before the commit, because the pointer is not to be relied on once the
  // pending record has been handed over.
  const bool closing = IsClosingStep(pending);
  CommitPendingRec(doc);
  if (closing) {
    doc->m_gui.m_started = 0;
    state.m_start = kNoPoint;
    state.m_end = kNoPoint;
    // With the draft empty, the next click starts a new polygon instead of adding to the closed
    // one.
    doc->m_polygon = {};
  } else {
    state.m_start = point;
    state.m_end = kNoPoint;
    state.m_valueChanged = 1;
    doc->m_gui.m_started = 1;
  }
  return 1;
}

// Ends the polygon after the point under the pointer was taken back.
void EndPolygon(CModelDoc* doc) {
  // The pending step goes first, so that FinishPolygon sees only the points already committed.
  CancelPendingRec(doc);
  FinishPolygon(doc);
}

}  // namespace

int DrawRectTool(CModelDoc* doc, CPC* pc, int event) {
  return CornerShapeTool<CRctHol, CRctHolRec>(doc, pc, event, kRectTexts);
}

int DrawCircleTool(CModelDoc* doc, CPC* pc, int event) {
  return CornerShapeTool<CCirHol, CCirHolRec>(doc, pc, event, kCircleTexts);
}

int DrawPolyTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  CModelGUI& gui = doc->m_gui;
  CPln* plane = state.GetSelectionPlane();
  CContainer* panel = plane != nullptr ? plane->GetSurface() : nullptr;
  if (panel == nullptr) return 0;
  // Read once per event, so a shape that a step creates during this call is not seen here; the
  // drag and typed steps work on one from an earlier event.
  CPlyHol* shape = doc->m_polygon.shape;
  const auto step = [&](const COptVector3D& p, bool closing) {
    return RebuildPending(doc, [&] { return BuildPolygonStep(doc, plane, PlanePoint(p), closing); });
  };
  // The polygon ends with the point under the pointer taken back.
  const auto end = [&] {
    ForgetStart(doc);
    state.m_end = kNoPoint;
    EndPolygon(doc);
  };
  ToolSteps steps;
  steps.moveDragsAfterStart = true;
  steps.status = [doc](int code) { ShapeStatus(doc, kPolyTexts, code); };
  steps.begin = [&] {
    // A shape left in the draft would make the first click go on with the old polygon.
    doc->m_polygon = {};
    ResetPointTool(doc, pc, CPC::kPlaneOfSelection);
    return 1;
  };
  steps.move = [&] { return TrackStartPoint(doc, pc); };
  // Every click takes a point: the first one starts the shape on the panel.
  steps.click = [&] {
    const COptVector3D p = SnapInput(doc, pc, gui.m_started);
    if (!gui.m_started) {
      if (!FirstPointOnPanel(doc, panel, plane, p)) return 0;
      step(p, false);
    } else if (!p.IsSet()) {
      return 0;
    }
    // After the first point a click builds nothing itself: it commits the step that a drag or a
    // typed point left pending, and answers 0 when there is none.
    return CommitPolygonStep(doc, p);
  };
  steps.drag = [&] {
    COptVector3D p = SnapInput(doc, pc, 1);
    if (!p.IsSet() || shape == nullptr) return 0;
    // An added point that is pending already stands in the outline, but a closing one does not, so
    // it is counted separately. With three committed points both cases give 4: 4 + 0 or 3 + 1.
    const int count = shape->m_outline.GetSize() + (IsClosingStep(GetPendingRec()) ? 1 : 0);
    const bool closing = shape->SnapToFirst(p, count, state.m_snapDistance) != 0;
    // An unmoved point needs no rebuild. A closing one goes on regardless, so a pointer resting on
    // the first point still gets its closing step.
    if (!closing && SamePoint(p, state.m_end)) return 0;
    // Set before the step is built, so a refused point is remembered as well and is not tried
    // again while the pointer stays there.
    state.m_end = p;
    state.m_start = p;
    state.m_cursor = p;
    if (!step(p, closing)) return 0;
    gui.m_started = 1;
    state.m_valueChanged = 1;
    return 1;
  };
  steps.typed = [&] {
    const COptVector3D start = state.m_start;
    if (!gui.m_started) {
      // A typed first point is only checked here; its shape is made when the entry is committed.
      if (!FirstPointOnPanel(doc, panel, plane, start)) return 0;
      state.m_entryChanged = 1;
      return 1;
    }
    if (!start.IsSet() || shape == nullptr) return 0;
    // A typed point is not snapped to the first one as a dragged point is; the shape's own test
    // decides whether it closes the polygon.
    if (!step(start, shape->IsClosing(start) != 0)) return 0;
    state.m_entryChanged = 1;
    gui.m_started = 1;
    return 1;
  };
  steps.commitStop = [&] {
    end();
    return 1;
  };
  steps.commit = [&] {
    const COptVector3D start = state.m_start;
    state.m_end = start;
    // Makes the first point that typing only checked. Later points are already pending when the
    // commit comes.
    if (!gui.m_started && start.IsSet()) step(start, false);
    return CommitPolygonStep(doc, start);
  };
  steps.cancel = [&] {
    EndPolygon(doc);
    state.m_cursor = kNoPoint;
    return 1;
  };
  steps.end = [&] {
    end();
    doc->m_polygon = {};
    return 1;
  };
  return RunToolSteps(doc, event, steps);
}

int DrawThroughTool(CModelDoc* doc) {
  CPln* plane = doc->m_state.GetSelectionPlane();
  CContainer* panel = plane != nullptr ? plane->GetSurface() : nullptr;
  if (panel == nullptr) {
    SetToolText(doc, kThroughOperation, kToolTextFailed, "壁面が選択されていません");
    return 0;
  }
  // The outline is tested here because its centre is read through the pointer below.
  if (panel->m_type != kTypeWalPnl || panel->GetOutline() == nullptr) {
    SetToolText(doc, kThroughOperation, kToolTextFailed, "壁面のが選択されていません");
    return 0;
  }
  auto shape = std::make_unique<CPlyHol>(panel);
  shape->m_def.m_kind = CHolDef::kPenetrate;
  shape->Setup(panel);
  shape->m_pDoc = doc;
  // The hole takes the panel's whole outline, so no point has to be entered.
  shape->m_outline = OutlineInPlane(panel, plane);
  shape->Rebuild(nullptr, 0);
  CAttach* attach = AttachShape(panel, shape.get(), panel->GetOutline()->GetCenter());
  if (attach == nullptr) {
    SetToolText(doc, kThroughOperation, kToolTextFailed, "壁面の貫通ができない場所です");
    return 0;
  }
  attach->UpdatePanels(1);
  doc->UpdateRooms(0);
  // Committed directly, without a pending step, since this tool has no drag to follow; the
  // refusals above return before any record exists.
  doc->Commit(std::make_unique<CThrRec>(attach, std::move(shape)));
  SetToolText(doc, kThroughOperation, kToolTextBegin);
  return 1;
}
