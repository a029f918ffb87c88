#include "model/tools/axes/AxisTools.h"

#include <set>
#include <utility>

#include "core/scene/render/pick/PickContext.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/measuring/axes/LineElements.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tools/axes/AxisRecords.h"
#include "model/tools/common/PointerSteps.h"
#include "model/tools/common/ToolSteps.h"
#include "model/tools/common/ToolSupport.h"

namespace {

constexpr char kRoomsFailed[] = "【この基準線の位置は部屋が構成できない位置です】";

// The add tools' heading and failure text by the line's type.
struct AxisTexts {
  const char* operation;
  const char* failed;
};

AxisTexts TextsOf(int type) {
  switch (type) {
    case kTypeAxsX:
      return {"縦の基準線の追加", "縦の基準線を追加できない場所です"};
    case kTypeAxsY:
      return {"横の基準線の追加", "横の基準線を追加できない場所です"};
    default:
      return {"斜めの基準線の追加", "斜めの基準線を追加できない場所です"};
  }
}

void AxisStatus(CModelDoc* doc, int type, int kind, const CLine2D* segment = nullptr) {
  const AxisTexts texts = TextsOf(type);
  switch (kind) {
    case kToolTextValues:
      SetToolText(doc, texts.operation, kind, segment != nullptr ? LengthAngleText(*segment) : std::string());
      break;
    case kToolTextFailed:
      SetToolText(doc, texts.operation, kind, texts.failed);
      break;
    case kToolTextEmpty:
    case kToolTextUndone:
    case kToolTextRedone:
      SetToolText(doc, texts.operation, kind);
      break;
    default:
      SetToolText(doc, texts.operation, kToolTextBegin);
      break;
  }
}

// The coordinate of a plane point that a line of the type keeps.
double PositionOf(const CVector3D& point, int type) { return type == kTypeAxsX ? point.x : point.y; }

COptDouble PositionOf(const COptVector3D& point, int type) {
  COptDouble value;
  value.Set(PositionOf(point.point, type), point.IsSet() ? COptDouble::kSet : COptDouble::kUnset);
  return value;
}

CVector2D PlanPoint(const COptVector3D& p) { return {p.point.x, p.point.y}; }

// The live faces of a side and the rooms whose loops run along them.
void AddFaces(const CSidePlt& side, std::set<CContainer*>& faces, std::set<CRoom*>& rooms) {
  for (const auto& panel : side.GetPanels()) {
    if (!panel->IsAlive()) continue;
    faces.insert(panel.get());
    if (panel->m_pRoom != nullptr) rooms.insert(panel->m_pRoom);
  }
}

// The display of what a line's move reached is built again: the walls and
// columns standing on the line with their faces, the floor and ceiling
// surfaces and mouldings of the rooms along those faces, and the beams the
// faces carry. The rest of the plan keeps its meshes (the move changed none
// of it, and the rebuild already rebuilt what it marked dirty) and only
// takes the colours of its cleared change marks, as a forced update of the
// whole plan would leave them.
void UpdateMovedDisplay(CModelDoc* doc, const std::vector<CElement*>& bound) {
  std::set<CContainer*> faces;
  std::set<CRoom*> rooms;
  for (CElement* element : bound) {
    if (element->m_type == kTypeWal) {
      auto* wall = static_cast<CWall*>(element);
      if (!wall->IsAlive()) continue;
      wall->Update(1);
      for (int side : {CWall::kRightSide, CWall::kLeftSide}) AddFaces(wall->GetPlate(side), faces, rooms);
      for (CTrmPnl* end : {&wall->m_startFace, &wall->m_endFace}) {
        if (!end->IsAlive()) continue;
        faces.insert(end);
        if (end->m_pRoom != nullptr) rooms.insert(end->m_pRoom);
      }
    } else if (element->m_type == kTypeClm) {
      auto* column = static_cast<CColumn*>(element);
      if (!column->IsAlive()) continue;
      column->Update(1);
      for (const CClmPlt& side : column->m_plates) AddFaces(side, faces, rooms);
    }
  }
  for (CRoom* room : rooms) {
    if (!room->IsAlive()) continue;
    for (CContainer* surface : room->m_floor.m_surfaces) faces.insert(surface);
    for (CContainer* surface : room->m_ceiling.m_surfaces) faces.insert(surface);
  }
  for (CContainer* face : faces) face->Update(1);
  // Faces whose mesh was rebuilt marked their rooms' mouldings dirty.
  for (CRoom* room : rooms) room->Update(0);
  for (CBeam* beam : doc->m_beams) {
    if (beam->IsAlive() && faces.contains(beam->m_pCarrier)) beam->Update(1);
  }
  doc->UpdateDisplay(0);
}

// The position lies strictly between the line's neighbours of its type.
bool InLineRange(CAxs* line, double position) {
  double low = 0.0;
  double high = 0.0;
  if (line->m_type == kTypeAxsX) {
    line->m_pOwner->GetAxisRangeX(line, low, high);
  } else {
    line->m_pOwner->GetAxisRangeY(line, low, high);
  }
  return position > low && position < high;
}

// The record's bound points and line go to its new position and the plan is
// rebuilt around them. When the rooms cannot be formed there the record is
// undone and the status says so: false.
bool ApplyMove(CModelDoc* doc, CAxsMovRec& rec) {
  rec.MoveTo(rec.m_newPos);
  const int valid = doc->ApplyLineMove(rec.m_line->m_pOwner, rec.m_elements, rec.m_removed, rec.m_added, 0);
  UpdateMovedDisplay(doc, rec.m_elements);
  CModelState& state = doc->m_state;
  if (!valid) {
    rec.Undo(doc);
    state.SetStatusText(kRoomsFailed);
    return false;
  }
  doc->UpdateActive(0);
  state.m_typedValue.Set(rec.m_newPos);
  return true;
}

// The selected line of the type, or null.
CAxs* SelectedLine(CModelDoc* doc, int type) { return static_cast<CAxs*>(doc->m_state.GetSelected(type)); }

}  // namespace

std::unique_ptr<CAxsAddRec> BuildAxisAddRecord(CModelDoc* doc, CPln* plane, int type, double position) {
  CAxs* line = type == kTypeAxsX ? plane->AddAxisX(position) : plane->AddAxisY(position);
  if (line == nullptr) {
    AxisStatus(doc, type, kToolTextFailed);
    return nullptr;
  }
  AxisStatus(doc, type, kToolTextValues);
  return std::make_unique<CAxsAddRec>(line);
}

std::unique_ptr<CAxsAddRec> BuildAxisAddFreeRecord(CModelDoc* doc, CPln* plane, const CLine2D& segment) {
  CAxs* line = plane->AddAxisFree(segment);
  if (line == nullptr) {
    AxisStatus(doc, kTypeAxsFre, kToolTextFailed);
    return nullptr;
  }
  AxisStatus(doc, kTypeAxsFre, kToolTextValues, &segment);
  return std::make_unique<CAxsAddRec>(line);
}

std::unique_ptr<CAxsMovRec> BuildAxisMoveRecord(CModelDoc* doc, CAxs* line, double position) {
  if (!InLineRange(line, position)) return nullptr;
  auto rec = std::make_unique<CAxsMovRec>();
  rec->m_line = line;
  rec->m_oldPos = line->m_value;
  rec->m_newPos = position;
  CollectOnLine(*line->m_pOwner, doc, line, rec->m_elements, rec->m_points);
  if (!ApplyMove(doc, *rec)) return nullptr;
  return rec;
}

int ContinueAxisMove(CModelDoc* doc, CAxsMovRec& pending, double position) {
  if (!pending.ReplacedOnlyRooms()) return -1;
  if (!InLineRange(pending.m_line, position)) return 0;
  CAxsMovRec step;
  step.m_line = pending.m_line;
  step.m_oldPos = pending.m_newPos;
  step.m_newPos = position;
  step.m_elements = pending.m_elements;
  step.m_points = pending.m_points;
  if (!ApplyMove(doc, step)) return -1;
  if (!step.ReplacedOnlyRooms()) {
    step.Undo(doc);
    return -1;
  }
  pending.Continue(step);
  return 1;
}

std::unique_ptr<CAxsMovFreRec> BuildAxisMoveFreeRecord(CModelDoc* doc, CAxs* line, const CLine2D& segment, int handle) {
  auto rec = std::make_unique<CAxsMovFreRec>();
  rec->m_line = line;
  rec->m_handle = handle;
  rec->m_oldLine = line->GetLine();
  rec->m_newLine = segment;
  rec->Place(doc, segment);
  doc->UpdateActive(0);
  return rec;
}

int AxisAddTool(CModelDoc* doc, CPC* pc, int event, int type) {
  CModelState& state = doc->m_state;
  CModelGUI& gui = doc->m_gui;
  CPln* plane = state.GetSelectedSurfacePlane();
  if (plane == nullptr) return 0;
  COptDouble& last = gui.m_lastValue;
  const auto addAt = [&](double position) {
    return RebuildPending(doc, [&] { return BuildAxisAddRecord(doc, plane, type, position); });
  };
  // A line of one axis has one coordinate: the tool keeps it as the typed
  // value, not as start and end points.
  const auto forgetValue = [&] {
    gui.m_started = 0;
    state.m_typedValue = kNoValue;
  };
  const auto drag = [&] {
    const COptDouble value = PositionOf(SnapInput(doc, pc, 0), type);
    state.m_typedValue = value;
    if (!value.IsSet() || value.IsEqual(last)) return 0;
    if (!addAt(value.value)) return 0;
    state.m_typedValue.Set(dynamic_cast<CAxsAddRec&>(*GetPendingRec()).m_line->m_value);
    state.m_valueChanged = 1;
    return 1;
  };
  ToolSteps steps;
  steps.moveDragsAfterStart = true;
  steps.status = [doc, type](int code) { AxisStatus(doc, type, code); };
  steps.begin = [&] {
    forgetValue();
    last = kNoValue;
    BeginTool(doc, pc, CPC::kPlaneOfSelection);
    state.m_valueChanged = 1;
    return 0;
  };
  steps.move = [&] {
    CancelPendingRec(doc);
    state.m_typedValue = PositionOf(SnapInput(doc, pc, 0), type);
    if (state.m_typedValue.IsEqual(last)) return 0;
    last = state.m_typedValue;
    state.m_valueChanged = 1;
    state.m_entryChanged = 1;
    return 1;
  };
  // A click adds the line where the pointer rests, even where it already showed.
  steps.click = [&] {
    last = kNoValue;
    gui.m_started = 1;
    return drag();
  };
  steps.drag = drag;
  // A typed place the plane refuses, or no number, leaves no line to enter:
  // the line of a shorter text typed on the way is not kept in its stead.
  steps.typed = [&] {
    if (state.m_typedValue.IsSet() && addAt(state.m_typedValue.value)) {
      state.m_entryChanged = 1;
    } else {
      CancelPendingRec(doc);
    }
    return 1;
  };
  steps.commit = [&] {
    forgetValue();
    return CommitPendingRec(doc);
  };
  steps.cancel = [doc] { return CancelInput(doc); };
  steps.end = [&] {
    forgetValue();
    CancelPendingRec(doc);
    return 1;
  };
  return RunToolSteps(doc, event, steps);
}

int AxisAddFreeTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  CPln* plane = state.GetSelectedSurfacePlane();
  if (plane == nullptr) return 0;
  const auto build = [&] {
    return BuildAxisAddFreeRecord(doc, plane, CLine2D(PlanPoint(state.m_start), PlanPoint(state.m_end)));
  };
  ToolSteps steps;
  steps.moveDragsAfterStart = true;
  steps.clickCommitsAfterStart = true;
  steps.status = [doc](int code) { AxisStatus(doc, kTypeAxsFre, code); };
  steps.begin = [&] {
    ResetPointTool(doc, pc, CPC::kPlaneOfSelection);
    return 1;
  };
  // Unlike TrackStartPoint, a typed end point stays.
  steps.move = [&] {
    CancelPendingRec(doc);
    return ShowStartPoint(doc, SnapInput(doc, pc, 0));
  };
  steps.click = [&] { return ClickStartPoint(doc, pc); };
  steps.drag = [&] { return DragEndPoint(doc, pc, 1, build); };
  steps.typed = [&] { return RebuildTyped(doc, state.m_start.IsSet() && state.m_end.IsSet(), build); };
  steps.commit = [doc] { return CommitPointTool(doc); };
  steps.cancel = [doc] { return CancelInput(doc); };
  steps.end = [doc] { return EndPointTool(doc); };
  return RunToolSteps(doc, event, steps);
}

int AxisMoveTool(CModelDoc* doc, CPC* pc, int event, int type) {
  CModelState& state = doc->m_state;
  CAxs* line = SelectedLine(doc, type);
  if (line == nullptr) return 0;
  // A drag goes on from the pending move where that leaves the plan as a
  // move from the start would (ContinueAxisMove); else the pending move is
  // undone and one from the start built.
  const auto moveTo = [&](double position) {
    auto* pending = dynamic_cast<CAxsMovRec*>(GetPendingRec());
    const int continued = pending != nullptr && pending->m_line == line ? ContinueAxisMove(doc, *pending, position)
                                                                        : -1;
    if (continued >= 0) return continued;
    return RebuildPending(doc, [&] { return BuildAxisMoveRecord(doc, line, position); });
  };
  ToolSteps steps;
  steps.begin = [&] {
    state.m_typedValue.Set(line->m_value);
    BeginDrag(doc);
    BeginTool(doc, pc, CPC::kPlaneOfSelection);
    doc->UpdateActive(0);
    return 0;
  };
  steps.move = [&] { return StepToValue(doc, PositionOf(SnapInput(doc, pc, 0), type), moveTo); };
  // A typed place a neighbour or the rooms refuse, or no number, leaves the
  // line where it was: the move of a shorter text typed on the way is taken
  // back, so that Enter commits nothing.
  steps.typed = [&] {
    COptDouble value = state.m_typedValue;
    if (doc->m_gui.m_measureEntry) {
      value = PositionOf(line->m_pOwner->GetMovePoint(state.m_lengthValue, nullptr), type);
    }
    if (value.IsSet() && moveTo(value.value)) {
      state.m_entryChanged = 1;
    } else {
      CancelPendingRec(doc);
    }
    return 1;
  };
  steps.commit = [&] {
    if (!CommitDrag<CAxsMovRec>(doc, [](const CAxsMovRec& rec) { return rec.m_newPos != rec.m_oldPos; })) return 0;
    state.m_typedValue.Set(line->m_value);
    return 1;
  };
  steps.end = [&] {
    EndDrag(doc);
    state.m_typedValue.Set(line->m_value);
    return 1;
  };
  return RunToolSteps(doc, event, steps);
}

int AxisMoveFreeTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  CAxs* line = SelectedLine(doc, kTypeAxsFre);
  if (line == nullptr) return 0;
  const int handle = state.m_pickedHandle ? kTypeAxsLin : state.m_selSubKind;
  const auto showLine = [&state, line] {
    state.m_start = SetPoint(line->GetLine().start);
    state.m_end = SetPoint(line->GetLine().end);
  };
  ToolSteps steps;
  steps.begin = [&] {
    BeginDrag(doc);
    showLine();
    BeginTool(doc, pc, CPC::kPlaneOfSelection);
    doc->UpdateActive(0);
    return 0;
  };
  steps.move = [&] {
    const COptVector3D p = SnapInput(doc, pc, 0);
    return DragToPoint(
        doc, p, [&] { return BuildAxisMoveFreeRecord(doc, line, line->MovePart(handle, PlanPoint(p)), handle); });
  };
  // The typed values are taken before the pending move is undone, which
  // shows the line's old place in the measure again.
  steps.typed = [&] {
    const COptVector3D start = state.m_start;
    const COptVector3D end = state.m_end;
    const COptDouble measure = state.m_lengthValue;
    return RebuildTyped(doc, true, [&]() -> std::unique_ptr<CAxsMovFreRec> {
      if (doc->m_gui.m_measureEntry) {
        const COptVector3D to = line->m_pOwner->GetMovePoint(measure, nullptr);
        if (!to.IsSet()) return nullptr;
        return BuildAxisMoveFreeRecord(doc, line, line->MovePart(kTypeAxsLin, PlanPoint(to)), kTypeAxsLin);
      }
      if (!start.IsSet() || !end.IsSet()) return nullptr;
      return BuildAxisMoveFreeRecord(doc, line, CLine2D(PlanPoint(start), PlanPoint(end)), kTypeAxsLin);
    });
  };
  steps.commit = [&] {
    const auto moved = [](const CAxsMovFreRec& rec) { return !rec.m_newLine.IsEqual(rec.m_oldLine); };
    if (!CommitDrag<CAxsMovFreRec>(doc, moved)) return 0;
    showLine();
    return 1;
  };
  steps.end = [&] {
    EndDrag(doc);
    showLine();
    return 1;
  };
  return RunToolSteps(doc, event, steps);
}
