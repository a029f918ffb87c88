/*
 * Draws single or continuous walls from a start point to the pointer or to typed ends. Every new
 * end goes to BuildWallRecord, which asks FindWallJoin whether the segment continues a live wall,
 * then either lengthens that wall or creates a new one, and rebuilds the structure. The result
 * stands in the document as the pending record until it is committed, replaced or cancelled. The
 * state's start and end points link the steps: drag and typed build from them, and a continuous
 * commit moves the start on to the last end.
 */
#include "model/tools/walls/WallTools.h"

#include <utility>

#include "core/geometry/primitives/Tolerance.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tools/common/PointerSteps.h"
#include "model/tools/common/RecordSupport.h"
#include "model/tools/common/ToolSteps.h"
#include "model/tools/common/ToolSupport.h"
#include "model/tools/walls/WallRecords.h"

namespace {

constexpr char kWallHeading[] = "壁の作成";
constexpr char kContinuousHeading[] = "連続の壁の作成";
constexpr char kExtended[] = "(連結しました)";
constexpr char kWallFailed[] = "壁を作成できない場所です";

// Drops the height and does not look at whether the points are set; that is up to the caller.
CLine2D PlanSegment(const COptVector3D& a, const COptVector3D& b) {
  return {CVector2D(a.point.x, a.point.y), CVector2D(b.point.x, b.point.y)};
}

// The wall of the segment and its record, rebuilt; the record is undone
// again when the structure it makes is invalid.
template <typename Rec>
std::unique_ptr<Rec> ApplyWallRecord(CModelDoc* doc, std::unique_ptr<Rec> rec, const std::vector<CElement*>& changed) {
  const int valid = doc->RebuildStructure(changed, rec->m_removed, rec->m_added);
  doc->FinishRebuild(1);
  if (valid) return rec;
  // Undo withdraws or moves back the walls, and the record is then freed on return, together with
  // new walls that have died.
  rec->Undo(doc);
  return nullptr;
}

}  // namespace

void WallStatus(CModelDoc* doc, int code, const CLine2D* segment, int isNew) {
  const char* heading = doc->m_gui.m_continuous ? kContinuousHeading : kWallHeading;
  switch (code) {
    case kToolTextValues: {
      std::string values;
      if (segment != nullptr) {
        values = LengthAngleText(*segment);
        // The note about joining is added when the segment lengthened an existing wall.
        if (!isNew) values += kExtended;
      }
      SetToolText(doc, heading, code, values);
      break;
    }
    case kToolTextEmpty:
      SetToolText(doc, heading, code);
      break;
    case kToolTextUndone:
    case kToolTextRedone:
      // Undo and redo texts carry the single wall heading even in continuous mode.
      SetToolText(doc, kWallHeading, code);
      break;
    case kToolTextFailed:
      SetToolText(doc, heading, code, kWallFailed);
      break;
    default:
      SetToolText(doc, heading, kToolTextBegin);
      break;
  }
}

// Returns 0 when the segment stands alone, -1 when it is refused, and otherwise the wall's index
// plus one, so that index 0 can be told from no join. The first live wall whose Merge gives 1 or 2
// decides, and later walls are not tried. Unless a join is found, merged is the segment itself.
int FindWallJoin(CModelDoc* doc, const CLine2D& segment, CLine2D& merged) {
  merged = segment;
  if (segment.GetLength() < kTolerance) return -1;
  for (size_t i = 0; i < doc->m_walls.size(); ++i) {
    const CWall* wall = doc->m_walls[i];
    if (!wall->IsAlive()) continue;
    CLine2D out;
    const int result = wall->m_line.Merge(segment, out);
    if (result == 1) {
      merged = out;
      return static_cast<int>(i) + 1;
    }
    if (result == 2) return -1;
  }
  return 0;
}

std::unique_ptr<CUndoRec> BuildWallRecord(CModelDoc* doc, const CLine2D& segment) {
  CLine2D merged;
  const int join = FindWallJoin(doc, segment, merged);
  // Nothing has been changed yet, so there is nothing to undo.
  if (join < 0) return nullptr;
  std::unique_ptr<CUndoRec> built;
  if (join == 0) {
    auto rec = std::make_unique<CWallNewRec>();
    rec->m_walls.push_back(new CWall(segment));
    // Collected before the call, because the record is moved away in it and must not be read
    // through rec in the same argument list.
    const std::vector<CElement*> changed = AsElements(rec->m_walls);
    built = ApplyWallRecord(doc, std::move(rec), changed);
  } else {
    auto rec = std::make_unique<CWallLineRec>();
    // Takes the one off again that FindWallJoin added: a join of 1 means m_walls[0].
    rec->m_lines.Add(*doc, doc->m_walls[static_cast<size_t>(join - 1)], merged);
    const std::vector<CElement*> changed = AsElements(rec->m_lines.walls);
    built = ApplyWallRecord(doc, std::move(rec), changed);
  }
  CModelState& state = doc->m_state;
  if (built == nullptr) {
    WallStatus(doc, kToolTextFailed, nullptr, 0);
    return nullptr;
  }
  // Text and points show the segment as drawn, not the merged line, so a continuous run goes on
  // from the drawn end even when an older wall was lengthened.
  WallStatus(doc, kToolTextValues, &segment, join == 0);
  state.m_start = SetPoint(segment.start);
  state.m_end = SetPoint(segment.end);
  doc->UpdateActive(0);
  return built;
}

int WallTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  ToolSteps steps;
  steps.moveDragsAfterStart = true;
  steps.clickCommitsAfterStart = true;
  steps.status = [doc](int code) { WallStatus(doc, code, nullptr, 0); };
  steps.begin = [&] {
    ResetPointTool(doc, pc, kPlaneMain);
    state.ClearSelection();
    doc->UpdateActive(0);
    return 1;
  };
  steps.move = [&] { return TrackStartPoint(doc, pc); };
  steps.click = [&] {
    if (!ClickStartPoint(doc, pc)) WallStatus(doc, kToolTextFailed, nullptr, 0);
    return 1;
  };
  // The wall record sets the end point itself, and only when it is built.
  steps.drag = [&] {
    const COptVector3D p = SnapInput(doc, pc, 1);
    if (!p.IsSet()) {
      // Off the work plane there is no wall to show: a click there must not
      // commit the wall to where the pointer last was on the plane.
      CancelPendingRec(doc);
      state.m_end = kNoPoint;
      WallStatus(doc, kToolTextFailed, nullptr, 0);
      return 1;
    }
    // The pointer is still on the same point, so the rebuild is spared.
    if (SamePoint(p, state.m_end)) return 0;
    const CLine2D segment = PlanSegment(state.m_start, p);
    // The value is flagged as changed only when a wall was really built.
    if (RebuildPending(doc, [&] { return BuildWallRecord(doc, segment); })) state.m_valueChanged = 1;
    return 1;
  };
  steps.typed = [&] {
    // Formed even when an end is not set; the condition passed to RebuildTyped tells whether both
    // ends are there.
    const CLine2D segment = PlanSegment(state.m_start, state.m_end);
    return RebuildTyped(doc, state.m_start.IsSet() && state.m_end.IsSet(),
                        [&] { return BuildWallRecord(doc, segment); });
  };
  steps.commitStop = [doc] { return CommitPointTool(doc); };
  steps.commit = [&] {
    if (!doc->m_gui.m_continuous) return CommitPointTool(doc);
    // A click that built no wall (off the work plane) adds no corner: the
    // walls go on from the last one, and the text says why.
    if (GetPendingRec() == nullptr) {
      // With the cursor on the work plane, the text already shown is left standing.
      if (!state.m_cursor.IsSet()) WallStatus(doc, kToolTextFailed, nullptr, 0);
      return 0;
    }
    // The next wall starts where this one ends.
    state.m_start = state.m_end;
    // Cleared so that typed input finds no complete segment until the next end is given. After a
    // wall from (0, 0) to (5, 0) the start is (5, 0) and the end is open.
    state.m_end = kNoPoint;
    return CommitPendingRec(doc);
  };
  steps.cancel = [doc] { return CancelInput(doc); };
  steps.end = [doc] { return EndPointTool(doc); };
  return RunToolSteps(doc, event, steps);
}
