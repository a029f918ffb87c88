#include <utility>

#include "core/scene/render/pick/PickContext.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tools/common/PointerSteps.h"
#include "model/tools/common/ToolSteps.h"
#include "model/tools/common/ToolSupport.h"
#include "model/tools/walls/WallRecords.h"
#include "model/tools/walls/WallTools.h"

std::unique_ptr<CWallLineRec> BuildWallLineRecord(CModelDoc* doc, CWall* wall, const CLine2D& line) {
  auto rec = std::make_unique<CWallLineRec>();
  rec->m_lines.Add(*doc, wall, line);
  const int valid = doc->RebuildStructure({wall}, rec->m_removed, rec->m_added);
  doc->FinishRebuild(1);
  CModelState& state = doc->m_state;
  if (!valid) {
    rec->Undo(doc);
    SetWallText(doc, wall, 1);
    return nullptr;
  }
  state.m_start = SetPoint(line.start);
  state.m_end = SetPoint(line.end);
  doc->UpdateActive(0);
  return rec;
}

std::unique_ptr<CWallLineRec> BuildWallMoveRecord(CModelDoc* doc, CWall* wall, const CVector2D& point, int handle) {
  CLine2D line = wall->m_line;
  switch (handle) {
    case CWall::kHitStart:
      line.start = point;
      break;
    case CWall::kHitEnd:
      line.end = point;
      break;
    default:
      line.Move(point - line.GetPoint(0.5));
      break;
  }
  return BuildWallLineRecord(doc, wall, line);
}

int WallMoveTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  auto* wall = static_cast<CWall*>(state.GetSelected(kTypeWal));
  if (wall == nullptr) return 0;
  const int handle = state.m_pickedHandle ? CWall::kHitBody : state.m_selSubKind;
  const auto showLine = [&state, wall] {
    state.m_start = SetPoint(wall->m_line.start);
    state.m_end = SetPoint(wall->m_line.end);
  };
  ToolSteps steps;
  steps.begin = [&] {
    BeginDrag(doc);
    showLine();
    BeginTool(doc, pc, kPlaneMain);
    doc->UpdateActive(0);
    return 0;
  };
  steps.move = [&] {
    const COptVector3D p = SnapInput(doc, pc, 0);
    const CVector2D point(p.point.x, p.point.y);
    return DragToPoint(doc, p, [&] { return BuildWallMoveRecord(doc, wall, point, handle); });
  };
  steps.typed = [&] {
    // Taken before the pending move is undone: the undo shows the wall's old
    // place in the measure again.
    const COptVector3D start = state.m_start;
    const COptVector3D end = state.m_end;
    const COptDouble measure = state.m_lengthValue;
    const int rebuilt = RebuildTyped(doc, true, [&]() -> std::unique_ptr<CWallLineRec> {
      if (doc->m_gui.m_measureEntry) {
        // The typed distance from the measuring line places the midpoint.
        const COptVector3D to = doc->m_basPln.GetMovePoint(measure, nullptr);
        if (!to.IsSet()) return nullptr;
        CLine2D line = wall->m_line;
        line.Move(CVector2D(to.point.x, to.point.y) - line.GetPoint(0.5));
        return BuildWallLineRecord(doc, wall, line);
      }
      // The typed ends.
      if (!start.IsSet() || !end.IsSet()) return nullptr;
      return BuildWallLineRecord(doc, wall,
                                 CLine2D(CVector2D(start.point.x, start.point.y), CVector2D(end.point.x, end.point.y)));
    });
    // Typed ends that build no line keep what was typed: the undo of the move
    // on the way and a refused line's undo show the wall's place, which
    // would put the wall's coordinates under the fields not typed again.
    if (!doc->m_gui.m_measureEntry && GetPendingRec() == nullptr) {
      state.m_start = start;
      state.m_end = end;
    }
    return rebuilt;
  };
  steps.commit = [&] {
    if (!CommitDrag<CWallLineRec>(doc, [](const CWallLineRec& rec) { return !rec.m_lines.IsUnchanged(); })) return 0;
    showLine();
    return 1;
  };
  steps.cancel = [doc] { return CancelInput(doc); };
  steps.end = [&] {
    EndDrag(doc);
    showLine();
    return 1;
  };
  return RunToolSteps(doc, event, steps);
}
