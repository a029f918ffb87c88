/*
 * Creates, moves and turns columns from tool events, by pointer or typed values. ColumnTool picks
 * one of three tools; each fills a ToolSteps with lambdas and hands it to RunToolSteps. Those
 * steps call a Build function, which makes an undo record, passes it through Rebuilt and gets null
 * back if the change could not stand. State is shared through the document: m_start, m_angleValue,
 * the begin value and the pending record, which commit keeps and cancel or end takes back. The
 * lambdas refer to locals of the tool function, so the steps may only be used within that one
 * call.
 */
#include "model/tools/columns/ColumnTools.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/SnapGrid.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tools/columns/ColumnRecords.h"
#include "model/tools/common/PointerSteps.h"
#include "model/tools/common/ToolSteps.h"
#include "model/tools/common/ToolSupport.h"

namespace {

constexpr char kCreateHeading[] = "柱の作成";
constexpr char kCreateFailed[] = "柱を作成できない場所です";
// The pointer turns a column in steps of 5 degrees.
constexpr double kRotateStep = std::numbers::pi / 36.0;
constexpr double kRadiansPerDegree = 0.017453292519943295;

// The angle comes in radians and is shown in degrees. Only the values text uses it, so the other
// kinds can leave it at its default. A kind without a case of its own shows the begin text.
void ColumnStatus(CModelDoc* doc, int kind, double angle = 0.0) {
  switch (kind) {
    case kToolTextValues:
      SetToolText(doc, kCreateHeading, kind, FormatText("角度=%.3f ", ShownValue(ToDegrees(angle))));
      break;
    case kToolTextFailed:
      SetToolText(doc, kCreateHeading, kind, kCreateFailed);
      break;
    case kToolTextEmpty:
    case kToolTextUndone:
    case kToolTextRedone:
      SetToolText(doc, kCreateHeading, kind);
      break;
    default:
      SetToolText(doc, kCreateHeading, kToolTextBegin);
      break;
  }
}

// Drops the height. The point is read whether or not it is set, so a caller that can have an unset
// point must test it itself.
CVector2D PlanPoint(const COptVector3D& p) { return {p.point.x, p.point.y}; }

// The direction of the first live wall whose centre line holds the point, else `otherwise`.
double WallAngleAt(const CModelDoc* doc, const CVector2D& point, double otherwise) {
  const CWall* wall = doc->FindWallAtPoint(point);
  return wall != nullptr ? wall->GetAngle() : otherwise;
}

// Whether the column stands where a part placed on a floor stands: it would
// stand inside that sofa or table. Footprints that only touch (within a
// millimetre) leave the part beside it.
bool StandsInPart(const CModelDoc* doc, const CColumn* column) {
  // Each overlap must be deeper than this on both axes. With the column's side ending at x = 1000,
  // a part starting at 999.5 is beside it (999.5 < 999 fails), while one starting at 998 overlaps
  // in x.
  constexpr double kTouch = 1.0;
  const CBox3D side = column->GetSideBox();
  if (!side.IsValid()) return false;
  std::vector<CAttach*> attachments;
  for (int i = 0; i < doc->m_parts.GetSize(); ++i) {
    const CParts* part = doc->m_parts[i];
    if (part == nullptr || !part->IsAlive()) continue;
    attachments.clear();
    doc->CollectAttachmentsOfPart(part, attachments);
    for (const CAttach* attach : attachments) {
      const CTreeElm* carrier = attach->GetCarrier();
      // Only live placements carried by a floor panel count; the same part placed on another kind
      // of carrier does not block the column.
      if (!attach->IsAlive() || carrier == nullptr || carrier->m_type != kTypeFlrPnl) continue;
      CBox3D placed;
      // The part's own box is taken through this placement, so one part placed several times is
      // tested at each of its places. The comparison uses the x and y ranges alone: height plays
      // no role.
      placed.Extend(part->m_box, &attach->m_placement);
      if (placed.IsValid() && placed.min.x < side.max.x - kTouch && side.min.x < placed.max.x - kTouch &&
          placed.min.y < side.max.y - kTouch && side.min.y < placed.max.y - kTouch) {
        return true;
      }
    }
  }
  return false;
}

// Rebuilds the structure around a changed column; an invalid structure, or
// a column that would stand inside a placed part, undoes the record again.
template <typename Rec>
std::unique_ptr<Rec> Rebuilt(CModelDoc* doc, std::unique_ptr<Rec> rec, CColumn* column) {
  // The record must already hold its change, as the rebuild works from the column as it now is.
  // Elements taken away and added go into the record's own lists, which its undo needs.
  const int valid = doc->RebuildStructure({column}, rec->m_removed, rec->m_added);
  doc->FinishRebuild(1);
  if (valid && !StandsInPart(doc, column)) return rec;
  // The undo must come before the return: the record is owned here and is destroyed on leaving,
  // after which nothing could put the old state back.
  rec->Undo(doc);
  return nullptr;
}

// The cast is unchecked and relies on the selection being asked for by the column type. Null
// passes through, and the tools test for it.
CColumn* SelectedColumn(CModelDoc* doc) { return static_cast<CColumn*>(doc->m_state.GetSelected(kTypeClm)); }

}  // namespace

// Dead columns do not block a point, so a column can be placed again where one was undone. A
// refusal for a live column at the point sets no status text, whereas a failed rebuild shows the
// failed text.
std::unique_ptr<CClmAddRec> BuildColumnRecord(CModelDoc* doc, const CVector2D& point) {
  for (const CColumn* column : doc->m_columns) {
    if (column->IsAlive() && column->m_center.IsEqual(point)) return nullptr;
  }
  const double angle = WallAngleAt(doc, point, 0.0);
  auto rec = std::make_unique<CClmAddRec>();
  auto* column = new CColumn(point, &angle);
  // The record takes the new column before the rebuild, so that a failed build frees it along with
  // the record once the undo has left it dead.
  rec->m_columns.push_back(column);
  rec = Rebuilt(doc, std::move(rec), column);
  if (rec == nullptr) {
    ColumnStatus(doc, kToolTextFailed);
    return nullptr;
  }
  ColumnStatus(doc, kToolTextValues, angle);
  // Set only on success, so the start point stays at the last place that worked. The drag step
  // compares against it and typed input builds from it.
  doc->m_state.m_start = SetPoint(point);
  doc->UpdateActive(0);
  return rec;
}

std::unique_ptr<CClmMovRec> BuildColumnMoveRecord(CModelDoc* doc, CColumn* column, const CVector2D& point,
                                                  int followWalls) {
  // Without followWalls, or where no wall holds the point, the column keeps the angle it has.
  const double angle = followWalls ? WallAngleAt(doc, point, column->m_angle) : column->m_angle;
  auto rec = std::make_unique<CClmMovRec>();
  rec->Add(column, point, angle);
  rec = Rebuilt(doc, std::move(rec), column);
  if (rec == nullptr) {
    // Rebuilt has already undone the move here, so the text is set from the column in its old
    // place.
    SetColumnText(doc, column, 0);
    return nullptr;
  }
  doc->m_state.m_start = SetPoint(point);
  doc->UpdateActive(0);
  return rec;
}

std::unique_ptr<CClmRotRec> BuildColumnTurnRecord(CModelDoc* doc, CColumn* column, double degrees) {
  // Declared ahead of the record because it must live through the whole of Rebuilt, including the
  // undo of a turn that fails.
  const CClmTurning turning(column);
  // The typed angle is the column's new angle, not an amount to add: 90 gives about 1.5708 radians
  // whatever the column had before.
  auto rec = Rebuilt(doc, std::make_unique<CClmRotRec>(column, degrees * kRadiansPerDegree), column);
  if (rec == nullptr) {
    SetColumnText(doc, column, 0);
    return nullptr;
  }
  doc->UpdateActive(0);
  doc->m_state.m_angleValue.Set(degrees);
  return rec;
}

std::unique_ptr<CClmRotRec> BuildColumnRotateRecord(CModelDoc* doc, CColumn* column, const CVector3D& point) {
  const CVector3D center(column->m_center);
  const CVector3D picked = doc->m_state.m_pickPoint;
  // Both directions are flattened to height 0, so the angle between them is measured in plan only.
  CVector3D a = CVector3D(picked.x, picked.y, 0.0) - center;
  CVector3D b = CVector3D(point.x, point.y, 0.0) - center;
  // A point on the centre gives no direction, hence no angle: nothing is built.
  if (a.Length() < kTolerance || b.Length() < kTolerance) return nullptr;
  a = a.GetUnit();
  b = b.GetUnit();
  // The arc cosine gives only the size of the turn, 0 to pi; the z of the cross product gives its
  // side, positive for counter-clockwise.
  const double sign = a.Cross(b).z > 0.0 ? 1.0 : -1.0;
  // The clamp keeps rounding from pushing the dot product past 1, where acos gives no number. The
  // turn is added to the angle stored at the tool's begin, not to the column's present one, which
  // may already hold a pending turn and would add up from move to move.
  double angle = sign * std::acos(std::clamp(a.Dot(b), -1.0, 1.0)) + doc->m_gui.m_beginValue.value;
  // The sum is snapped, not the turn: a column that began at 12 degrees and is turned by 30 goes
  // from 42 to 40, so it lands on the 5-degree grid.
  CSnapGrid(kRotateStep).Snap(angle);
  const CClmTurning turning(column);
  auto rec = Rebuilt(doc, std::make_unique<CClmRotRec>(column, angle), column);
  if (rec == nullptr) return nullptr;
  doc->UpdateActive(0);
  doc->m_state.m_angleValue.Set(ToDegrees(angle));
  return rec;
}

int ColumnCreateTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  const auto createAt = [doc](const CVector2D& point) {
    return RebuildPending(doc, [&] { return BuildColumnRecord(doc, point); });
  };
  ToolSteps steps;
  steps.moveDragsAfterStart = true;
  steps.status = [doc](int code) { ColumnStatus(doc, code); };
  steps.begin = [&] {
    state.m_start = kNoPoint;
    state.m_valueChanged = 1;
    doc->m_gui.m_started = 0;
    BeginTool(doc, pc, kPlaneMain);
    state.ClearSelection();
    doc->UpdateActive(0);
    return 1;
  };
  // A column has one point: the tool keeps no end point.
  steps.move = [&] {
    CancelPendingRec(doc);
    return ShowStartPoint(doc, SnapInput(doc, pc, 0));
  };
  // The click places the column at once; a drag moves it on.
  steps.click = [&] {
    return ClickPlaces(doc, pc, [doc](const COptVector3D& p) { return BuildColumnRecord(doc, PlanPoint(p)); });
  };
  steps.drag = [&] {
    const COptVector3D p = SnapInput(doc, pc, 0);
    // After a successful build the start point is where the column stands, so a pointer that snaps
    // to the same point causes no second rebuild.
    if (SamePoint(p, state.m_start)) return 0;
    if (p.IsSet()) createAt(PlanPoint(p));
    return 1;
  };
  steps.typed = [&] {
    // Copied first, since BuildColumnRecord writes m_start itself.
    const COptVector3D start = state.m_start;
    return RebuildTyped(doc, start.IsSet(), [&] { return BuildColumnRecord(doc, PlanPoint(start)); });
  };
  steps.commit = [doc] { return CommitOnePoint(doc); };
  steps.cancel = [doc] { return CancelInput(doc); };
  steps.end = [doc] { return EndOnePoint(doc); };
  return RunToolSteps(doc, event, steps);
}

int ColumnMoveTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  CColumn* column = SelectedColumn(doc);
  if (column == nullptr) return 0;
  // Relative moves follow the measuring dimension picked for dragging, or the
  // typed measure; typed values place the column at the typed point.
  const bool relative = state.m_pickedHandle != 0 || doc->m_gui.m_measureEntry != 0;
  const auto moveTo = [doc, column](const CVector2D& point) { return BuildColumnMoveRecord(doc, column, point, 1); };
  ToolSteps steps;
  steps.begin = [&] {
    BeginDrag(doc);
    state.m_start = SetPoint(column->m_center);
    BeginTool(doc, pc, kPlaneMain);
    doc->UpdateActive(0);
    return 0;
  };
  steps.move = [&] {
    COptVector3D p;
    if (relative && state.m_pMsrDim != nullptr) {
      p = doc->m_basPln.ProjectPoint(doc, pc);
      // The pointer's hit point is not the target here: the x and y of hitNormal serve as an
      // offset from the column's centre.
      if (p.IsSet()) p.point = CVector3D(column->m_center) + CVector3D(pc->hitNormal.x, pc->hitNormal.y, 0.0);
      state.m_cursor = p;
    } else {
      // The drag begins where the column stood before the pending move.
      const auto* pending = dynamic_cast<const CClmMovRec*>(GetPendingRec());
      p = SnapDragInput(doc, pc, pending != nullptr ? pending->m_oldCenters.front() : column->m_center);
    }
    return DragToPoint(doc, p, [&] { return moveTo(PlanPoint(p)); });
  };
  steps.typed = [&] {
    // Taken before the pending move is undone: the undo shows the column's
    // old place in the fields again.
    const COptVector3D start = state.m_start;
    const COptDouble measure = state.m_lengthValue;
    return RebuildTyped(doc, true, [&]() -> std::unique_ptr<CClmMovRec> {
      if (relative) {
        CVector3D move;
        if (!doc->m_basPln.GetMovePoint(measure, &move).IsSet()) return nullptr;
        // The centre is read inside the build, after the pending move is undone, so the measure
        // counts from the old place. With an old centre at x = 1000, a pending one at 1300 and a
        // typed move of 500, the column goes to 1500, not 1800.
        return moveTo(column->m_center + CVector2D(move.x, move.y));
      }
      return start.IsSet() ? moveTo(PlanPoint(start)) : nullptr;
    });
  };
  steps.commit = [&] {
    // Compares centres only, so a drag that ends where it began does not count as a move. Each
    // record built here holds one column, hence front().
    const auto moved = [](const CClmMovRec& rec) {
      return !rec.m_newCenters.front().IsEqual(rec.m_oldCenters.front());
    };
    if (!CommitDrag<CClmMovRec>(doc, moved)) return 0;
    state.m_start = SetPoint(column->m_center);
    return 1;
  };
  steps.cancel = [doc] { return CancelInput(doc); };
  steps.end = [&] {
    // Ending the drag cancels the pending move first; read before that, the centre would be the
    // place just given up.
    EndDrag(doc);
    state.m_start = SetPoint(column->m_center);
    return 1;
  };
  return RunToolSteps(doc, event, steps);
}

int ColumnRotateTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  CColumn* column = SelectedColumn(doc);
  if (column == nullptr) return 0;
  ToolSteps steps;
  steps.begin = [&] {
    // BuildColumnRotateRecord adds the pointer's turn to this value, in radians, so it must be
    // stored before any turn is built.
    doc->m_gui.m_beginValue.Set(column->m_angle);
    BeginDrag(doc);
    state.m_cursor = kNoPoint;
    state.m_start = SetPoint(column->m_center);
    BeginTool(doc, pc, kPlaneMain);
    // The turn follows the pointer itself, not the reference lines.
    pc->refSnap = 0;
    return 0;
  };
  steps.move = [&] {
    const int snapped = doc->m_basPln.SnapPoint(pc, nullptr);
    // A pointer that finds no point on the base plane is passed on as unset, whatever hitPoint
    // holds.
    const COptVector3D p(pc->hitPoint, snapped ? COptVector3D::kSet : COptVector3D::kUnset);
    return DragToPoint(doc, p, [&] { return BuildColumnRotateRecord(doc, column, p.point); });
  };
  steps.typed = [&] {
    const COptDouble degrees = state.m_angleValue;
    return RebuildTyped(doc, degrees.IsSet(), [&] { return BuildColumnTurnRecord(doc, column, degrees.value); });
  };
  steps.commit = [doc] {
    return CommitDrag<CClmRotRec>(doc, [](const CClmRotRec& rec) { return rec.m_newAngle != rec.m_oldAngle; });
  };
  steps.cancel = [doc] { return CancelTurn(doc); };
  steps.end = [doc] { return EndTurn(doc); };
  return RunToolSteps(doc, event, steps);
}

int ColumnTool(CModelDoc* doc, CPC* pc, int event) {
  const CModelState& state = doc->m_state;
  const CModelGUI& gui = doc->m_gui;
  if (!gui.m_moveMode) return ColumnCreateTool(doc, pc, event);
  const bool cornerPicked = state.m_selSubKind == kHitKindPoint;
  // Angle entry goes to the rotate tool in any case. Otherwise only a picked corner with no
  // dimension handle and no values or measure entry turns the column; a corner picked together
  // with a handle still moves it.
  const bool move = (!cornerPicked || state.m_pickedHandle || gui.m_valuesEntry || gui.m_measureEntry) &&
                    !gui.m_angleEntry;
  return move ? ColumnMoveTool(doc, pc, event) : ColumnRotateTool(doc, pc, event);
}
