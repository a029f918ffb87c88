#include <utility>

#include "core/scene/render/PickContext.h"
#include "model/doc/ModelDoc.h"
#include "model/state/StatusText.h"
#include "model/tools/common/PointerSteps.h"
#include "model/tools/common/ToolSupport.h"
#include "model/tools/walls/WallRecords.h"
#include "model/tools/walls/WallTools.h"
#include "model/undo/PendingRec.h"
#include "model/walls/Wall.h"

std::unique_ptr<CWallLineRec> BuildWallLineRecord(CModelDoc* doc, CWall* wall, const CLine2D& line) {
  auto rec = std::make_unique<CWallLineRec>();
  rec->m_lines.Add(wall, line);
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
  CModelGUI& gui = doc->m_gui;
  auto* wall = static_cast<CWall*>(state.GetSelected(kTypeWal));
  if (wall == nullptr) return 0;
  const int handle = state.m_pickedHandle ? CWall::kHitBody : state.m_selSubKind;
  COptVector3D& last = gui.m_opt0;  // the last pointer position
  const auto showLine = [&state, wall] {
    state.m_start = SetPoint(wall->m_line.start);
    state.m_end = SetPoint(wall->m_line.end);
  };
  switch (event) {
    case kToolBegin:
      gui.m_point0 = gui.m_point2;
      showLine();
      last = kNoPoint;
      BeginTool(doc, pc, kPlaneMain);
      doc->UpdateActive(0);
      return 0;
    case kToolMove: {
      const COptVector3D p = SnapInput(doc, pc, 0);
      if (SamePoint(p, last)) return 0;
      last = p;
      if (p.IsSet()) {
        const CVector2D point(p.point.x, p.point.y);
        RebuildPending(doc, [&] { return BuildWallMoveRecord(doc, wall, point, handle); });
      }
      return 1;
    }
    case kToolTyped: {
      const auto build = [&]() -> std::unique_ptr<CWallLineRec> {
        if (gui.m_variant1) {
          // Measure mode: the typed distance from the measuring line places the midpoint.
          const COptVector3D to = doc->m_basPln.GetMovePoint(state.m_lengthValue, nullptr);
          if (!to.IsSet()) return nullptr;
          CLine2D line = wall->m_line;
          line.Move(CVector2D(to.point.x, to.point.y) - line.GetPoint(0.5));
          return BuildWallLineRecord(doc, wall, line);
        }
        if (!state.m_start.IsSet() || !state.m_end.IsSet()) return nullptr;
        return BuildWallLineRecord(doc, wall,
                                   CLine2D(CVector2D(state.m_start.point.x, state.m_start.point.y),
                                           CVector2D(state.m_end.point.x, state.m_end.point.y)));
      };
      if (RebuildPending(doc, build)) state.m_entryChanged = 1;
      return 1;
    }
    case kToolCommit: {
      ReleasePickedHandle(doc);
      state.m_selectionChanged = 1;
      auto* pending = dynamic_cast<CWallLineRec*>(GetPendingRec());
      if (pending == nullptr) return 0;
      if (pending->m_lines.IsUnchanged()) {
        CancelPendingRec(doc);
        return 0;
      }
      CommitPendingRec(doc);
      showLine();
      return 1;
    }
    case kToolCancel:
      CancelInput(doc);
      return 1;
    case kToolEnd:
      CancelPendingRec(doc);
      showLine();
      state.m_cursor = kNoPoint;
      ReleasePickedHandle(doc);
      state.m_selectionChanged = 1;
      return 1;
    default:
      return 0;
  }
}
