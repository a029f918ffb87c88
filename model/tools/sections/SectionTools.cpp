#include "model/tools/sections/SectionTools.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/geometry/primitives/SnapGrid.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/sections/sections/SlpFrm.h"
#include "model/elements/sections/sections/UneSlp.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/rooms/SectionCounterpart.h"
#include "model/tools/common/PointerSteps.h"
#include "model/tools/common/ToolSteps.h"
#include "model/tools/common/ToolSupport.h"
#include "model/tools/sections/SectionRecords.h"

namespace {

constexpr char kLineHeading[] = "断面の編集線の追加";
constexpr char kLineFailed[] = "断面の編集線を追加できない場所です";
constexpr char kLineThrough[] = "天井と床が交わる高さには追加できません";
constexpr char kFrameHeading[] = "断面の編集枠の追加";
constexpr char kFrameFailed[] = "断面の編集枠を追加できない場所です";
constexpr char kMoveHeading[] = "断面の編集線の移動";
constexpr char kMovePast[] = "隣の編集線を越えて移動することはできません";
constexpr char kMoveThrough[] = "天井と床が交わる高さには移動できません";
constexpr char kChangeHeading[] = "断面の変更";
constexpr char kChangeFailed[] = "天井の断面以外では設定できないﾀｲﾌﾟの断面です";
// The pointer turns a section in steps of 5 degrees.
constexpr double kAngleStep = 0.08726646259971647;
constexpr double kRadiansPerDegree = 0.017453292519943295;
// A new ceiling section stands at this height, others at 0.
constexpr double kCeilingHeight = 2500.0;
// Length of the world step whose screen image scales pointer drags, mm.
constexpr double kDragStep = 1000.0;

// Shape presets of new sections.
enum Preset {
  kPresetFlat = 0,
  kPresetStepped = 1,
  kPresetRaised = 2,
  kPresetVault = 3,  // ceilings only
  kPresetStairs = 4,
  kPresetArch = 5,  // ceilings only
};

bool IsSection(int type) { return type == kTypeEvnSlp || type == kTypeZigSlp || type == kTypeUneSlp; }

void ToolText(CModelDoc* doc, const char* heading, const char* failed, int kind) {
  SetToolText(doc, heading, kind, kind == kToolTextFailed ? failed : "");
}

// The surface height under a point of the section's own frame.
double HeightAt(CSlp* section, double x, double y) {
  const CVector3D world = section->m_placement.Transform(CVector3D(x, y, 0.0));
  return section->GetZ(CVector2D(world.x, world.y));
}

// The point under the pointer on the section in its own frame, snapped to
// the grid (a line's position only, a frame's x and y), with the surface
// height put in: (position, height) for a line, (x, y, height) for a frame.
COptVector3D SectionPoint(CModelDoc* doc, CSlp* section, CPC* pc, bool frame) {
  if (!section->HitFace(pc)) return kNoPoint;
  CVector3D local = section->m_inverse.Transform(pc->hitPoint);
  const CSnapGrid grid(doc->m_state.m_gridSpacing);
  grid.Snap(local.x);
  grid.Snap(local.y);
  const double height = HeightAt(section, local.x, local.y);
  const CVector3D point = frame ? CVector3D(local.x, local.y, height) : CVector3D(local.x, height, 0.0);
  doc->m_state.m_cursor = COptVector3D(point, COptVector3D::kSet);
  return doc->m_state.m_cursor;
}

// The millimetres the pointer travelled from where the drag began along a
// world direction at the picked point, as the view shows that direction.
double DragAlong(const CModelDoc* doc, const CPC* pc, const CVector3D& direction) {
  if (pc->camera == nullptr) return 0.0;
  const CVector3D at = doc->m_state.m_pickPoint;
  const CVector3D a = pc->camera->WorldToScreen(at);
  const CVector3D b = pc->camera->WorldToScreen(at + direction.GetUnit(kDragStep));
  const CVector2D step(b.x - a.x, b.y - a.y);
  const double len2 = step.LengthSq();
  if (len2 < kTolerance) return 0.0;
  const CVector2D moved = doc->m_gui.m_pointerPos - doc->m_gui.m_beginPos;
  return moved.Dot(step) / len2 * kDragStep;
}

// The world direction in which a line's position grows.
CVector3D AcrossLine(const CSlpEdg* line) {
  const CMatrix3D& placement = line->m_pOwner->m_placement;
  const CVector3D local = line->IsX() ? CVector3D(1.0, 0.0, 0.0) : CVector3D(0.0, 1.0, 0.0);
  return placement.Transform(local) - placement.Transform(CVector3D());
}

// The selected edit line and its live section, or null.
CSlpEdg* SelectedLine(CModelDoc* doc) {
  const CModelState& state = doc->m_state;
  if (state.m_selection.size() < 2 || state.m_selection[1]->m_type != kTypeSlpEdg) return nullptr;
  auto* line = static_cast<CSlpEdg*>(state.m_selection[1]);
  if (line->m_pOwner == nullptr || !line->m_pOwner->IsAlive()) return nullptr;
  return line;
}

// The live target section.
CSlp* LiveTarget(CModelDoc* doc) {
  CSlp* section = GetTargetSection(doc);
  return section != nullptr && section->IsAlive() ? section : nullptr;
}

// Applies a record that changed a section: the rooms cut their surfaces again.
template <typename Rec>
std::unique_ptr<Rec> Remeshed(CModelDoc* doc, const CSlp* section, std::unique_ptr<Rec> rec) {
  rec->m_told = RemeshRooms(doc, {section}, rec->m_removed, rec->m_added);
  return rec;
}

// Commits a section change by commit (1 when committed). The section's or
// the tool's text shown since the change was built replaced told, what the
// change said of the parts it took out: said again after what the commit
// writes, so that the designer is told. A copy: the commit may free the
// record that held it.
template <typename Commit>
int CommitTelling(CModelDoc* doc, std::string told, Commit commit) {
  const int committed = commit();
  if (committed != 0 && !told.empty()) doc->m_state.AppendStatusText(told);
  return committed;
}

// The same for the pending section change.
template <typename Commit>
int CommitTelling(CModelDoc* doc, Commit commit) {
  const auto* pending = dynamic_cast<const CSlpRec*>(GetPendingRec());
  return CommitTelling(doc, pending != nullptr ? pending->m_told : std::string(), commit);
}

// The add tools of stepped (lines) and raised (frames) sections.
int AddTool(CModelDoc* doc, CPC* pc, int event, CSlp* section, bool frame) {
  CModelState& state = doc->m_state;
  const char* heading = frame ? kFrameHeading : kLineHeading;
  const char* failed = frame ? kFrameFailed : kLineFailed;
  const auto build = [doc, section, frame](const CVector3D& point, bool typed) -> std::unique_ptr<CUndoRec> {
    if (frame) return BuildEditFrameRecord(doc, section, point);
    const double height = point.y;
    return BuildEditLineRecord(doc, section, point.x, typed ? &height : nullptr);
  };
  const auto drag = [&] {
    const COptVector3D p = SectionPoint(doc, section, pc, frame);
    if (!p.IsSet() || SamePoint(p, state.m_start)) return 0;
    state.m_start = p;
    if (!RebuildPending(doc, [&] { return build(p.point, false); })) return 0;
    state.m_valueChanged = 1;
    return 1;
  };
  ToolSteps steps;
  steps.moveDragsAfterStart = true;
  steps.status = [=](int code) { ToolText(doc, heading, failed, code); };
  steps.begin = [&] {
    state.m_start = kNoPoint;
    doc->m_gui.m_started = 0;
    CancelPendingRec(doc);
    state.m_valueChanged = 1;
    // The section's own plane takes the points: a picked edit line is let go.
    if (state.m_selSubKind == kSubKindSlpEdg) {
      state.m_selSubKind = 0;
      state.m_selection.resize(1);
    }
    return 1;
  };
  steps.move = [&] {
    CancelPendingRec(doc);
    const COptVector3D p = SectionPoint(doc, section, pc, frame);
    return p.IsSet() ? ShowStartPoint(doc, p) : 0;
  };
  // A click where the pointer already rests adds there too.
  steps.click = [&] {
    doc->m_gui.m_started = 1;
    state.m_start = kNoPoint;
    return drag();
  };
  steps.drag = drag;
  steps.typed = [&] {
    const COptVector3D start = state.m_start;
    return RebuildTyped(doc, start.IsSet(), [&] { return build(start.point, true); });
  };
  steps.commit = [doc] { return CommitTelling(doc, [doc] { return CommitOnePoint(doc); }); };
  steps.cancel = [doc] { return CancelInput(doc); };
  steps.end = [doc] { return EndOnePoint(doc); };
  return RunToolSteps(doc, event, steps);
}

// A new section of the preset for the role; null for a preset that the role
// may not take.
std::unique_ptr<CSlp> MakeSection(CModelDoc* doc, int which, int preset) {
  const double height = which == CModelDoc::kSlpCeiling ? kCeilingHeight : 0.0;
  std::unique_ptr<CSlp> section;
  switch (preset) {
    case kPresetFlat:
      return std::make_unique<CEvnSlp>(&doc->m_basPln, height, which);
    case kPresetStepped:
    case kPresetStairs:
      section = std::make_unique<CZigSlp>(&doc->m_basPln, height, which);
      break;
    case kPresetRaised:
      section = std::make_unique<CUneSlp>(&doc->m_basPln, height, which);
      break;
    case kPresetVault:
    case kPresetArch:
      if (which != CModelDoc::kSlpCeiling) return nullptr;
      section = std::make_unique<CZigSlp>(&doc->m_basPln, height, which);
      break;
    default:
      return nullptr;
  }
  section->ApplyPreset(preset);
  return section;
}

}  // namespace

CSlp* GetTargetSection(CModelDoc* doc, CRomPlt** plate) {
  const CModelState& state = doc->m_state;
  if (plate != nullptr) *plate = nullptr;
  if (state.m_selection.empty()) return nullptr;
  CElement* first = state.m_selection.front();
  if (state.m_selType == kTypeRomPlt) {
    auto* selected = static_cast<CRomPlt*>(first);
    if (plate != nullptr) *plate = selected;
    return selected->GetSlope(0);
  }
  if (state.m_selType == kTypeBasPln) return doc->m_groundSlp.get();
  if (IsSection(state.m_selType)) return static_cast<CSlp*>(first);
  return nullptr;
}

std::unique_ptr<CSlpEdgAddRec> BuildEditLineRecord(CModelDoc* doc, CSlp* section, double position,
                                                   const double* height) {
  auto* stepped = dynamic_cast<CZigSlp*>(section);
  // A typed height may not take a ceiling down to the floor or a floor up to
  // the ceiling.
  const CSlp* other = GetCounterpart(*section, doc);
  if (stepped != nullptr && height != nullptr && other != nullptr && !other->IsClear(*height)) {
    ToolText(doc, kLineHeading, kLineThrough, kToolTextFailed);
    return nullptr;
  }
  CSlpEdg* line = nullptr;
  if (stepped != nullptr) {
    line = height != nullptr ? stepped->AddLine(position, *height) : stepped->AddLineAt(position);
  }
  if (line == nullptr) {
    ToolText(doc, kLineHeading, kLineFailed, kToolTextFailed);
    return nullptr;
  }
  return Remeshed(doc, section, std::make_unique<CSlpEdgAddRec>(section, line, position));
}

std::unique_ptr<CSlpFrmAddRec> BuildEditFrameRecord(CModelDoc* doc, CSlp* section, const CVector3D& point) {
  auto* raised = dynamic_cast<CUneSlp*>(section);
  CVector3D at = point;
  const CSnapGrid grid(doc->m_state.m_gridSpacing);
  grid.Snap(at.x);
  grid.Snap(at.y);
  CSlpFrm* frame = raised != nullptr ? raised->AddFrame(at) : nullptr;
  if (frame == nullptr) {
    ToolText(doc, kFrameHeading, kFrameFailed, kToolTextFailed);
    return nullptr;
  }
  return Remeshed(doc, section, std::make_unique<CSlpFrmAddRec>(section, frame, at));
}

std::unique_ptr<CSlpEdgMovRec> BuildEditLineMoveRecord(CModelDoc* doc, CSlpEdg* line, double position, double height,
                                                       const char** refusal) {
  const auto refuse = [refusal](const char* why) {
    if (refusal != nullptr) *refusal = why;
    return nullptr;
  };
  CSlp* section = line->m_pOwner;
  const CSlp* other = GetCounterpart(*section, doc);
  if (other != nullptr && !other->IsClear(height)) return refuse(kMoveThrough);
  auto rec = std::make_unique<CSlpEdgMovRec>();
  rec->m_line = line;
  rec->m_oldPos = line->m_pos;
  rec->m_oldHeight = line->m_height;
  rec->m_newPos = position;
  rec->m_newHeight = height;
  // The line stays between its neighbours (a frame's between the frames
  // inside and outside it).
  if (!rec->Place(position, height)) return refuse(kMovePast);
  rec = Remeshed(doc, section, std::move(rec));
  doc->UpdateActive(0);
  return rec;
}

std::unique_ptr<CSlpHgtRec> BuildSectionHeightRecord(CModelDoc* doc, CSlp* section, double height) {
  const CSlp* other = GetCounterpart(*section, doc);
  const double reach = section->GetWhich() == CModelDoc::kSlpCeiling ? height : height + section->GetDepth();
  if (other != nullptr && !other->IsClear(reach)) return nullptr;
  auto rec = std::make_unique<CSlpHgtRec>();
  rec->m_section = section;
  rec->m_oldHeight = section->GetMinHeight();
  rec->m_oldStoredHeight = section->m_height;
  rec->m_newHeight = height;
  section->SetHeight(height);
  rec = Remeshed(doc, section, std::move(rec));
  doc->UpdateActive(0);
  return rec;
}

std::unique_ptr<CSlpAglRec> BuildSectionAngleRecord(CModelDoc* doc, CSlp* section, double angle) {
  auto rec = std::make_unique<CSlpAglRec>();
  rec->m_section = section;
  rec->m_oldAngle = section->GetAngle();
  rec->m_newAngle = angle;
  section->SetAngle(angle);
  rec = Remeshed(doc, section, std::move(rec));
  doc->UpdateActive(0);
  return rec;
}

int SlopeEdgeAddTool(CModelDoc* doc, CPC* pc, int event) {
  CSlp* section = GetTargetSection(doc);
  if (section == nullptr) return 0;
  if (section->m_type == kTypeZigSlp) return AddTool(doc, pc, event, section, false);
  if (section->m_type == kTypeUneSlp) return AddTool(doc, pc, event, section, true);
  return 0;
}

int SlopeEdgeMoveTool(CModelDoc* doc, CPC* pc, int event) {
  const CModelState& state = doc->m_state;
  const CModelGUI& gui = doc->m_gui;
  if (state.m_selSubKind == kSubKindSlpLin) return SectionHeightTool(doc, pc, event);
  if ((state.m_selSubKind != kSubKindHandle || state.m_pickedHandle || gui.m_measureEntry) && !gui.m_angleEntry) {
    return EditLineMoveTool(doc, pc, event);
  }
  return SectionAngleTool(doc, pc, event);
}

int EditLineMoveTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  CModelGUI& gui = doc->m_gui;
  CSlpEdg* line = SelectedLine(doc);
  if (line == nullptr) return 0;
  CSlp* section = line->m_pOwner;
  const bool free = state.m_pickedHandle != 0 || gui.m_measureEntry != 0;
  const bool byPosition = state.m_sectionMode == 1;
  ToolSteps steps;
  steps.begin = [&] {
    state.m_start = COptVector3D(CVector3D(line->m_pos, line->m_height, 0.0), COptVector3D::kSet);
    BeginDrag(doc);
    gui.m_beginValue.Set(byPosition ? line->m_pos : line->m_height);
    CancelPendingRec(doc);
    doc->UpdateActive(0);
    return 0;
  };
  steps.move = [&] {
    COptDouble value;
    if (free) {
      pc->planeSource = kPlaneMain;
      const COptVector3D p = SnapInput(doc, pc, 0);
      const CVector3D local = section->m_inverse.Transform(p.point);
      value.Set(line->IsX() ? local.x : local.y, p.IsSet() ? COptDouble::kSet : COptDouble::kUnset);
    } else {
      double v = gui.m_beginValue.value + DragAlong(doc, pc, byPosition ? AcrossLine(line) : CVector3D(0.0, 0.0, 1.0));
      CSnapGrid(state.m_gridSpacing).Snap(v);
      value.Set(v);
    }
    if (!value.IsSet()) return 0;
    const bool along = free || byPosition;
    const char* refusal = nullptr;
    const int moved = DragToValue(doc, value, [&] {
      return BuildEditLineMoveRecord(doc, line, along ? value.value : line->m_pos, along ? line->m_height : value.value,
                                     &refusal);
    });
    // Said after the last good place is shown again, which writes the line's own text.
    if (refusal != nullptr) SetToolText(doc, kMoveHeading, kToolTextFailed, refusal);
    return moved;
  };
  steps.typed = [&] {
    COptVector3D to = kNoPoint;
    if (free) {
      if (state.m_start.IsSet()) {
        const CVector3D local = section->m_inverse.Transform(state.m_start.point);
        to = COptVector3D(CVector3D(line->IsX() ? local.x : local.y, line->m_height, 0.0), COptVector3D::kSet);
      }
    } else {
      to = state.m_start;
    }
    const char* refusal = nullptr;
    const int built = RebuildTyped(
        doc, to.IsSet(), [&] { return BuildEditLineMoveRecord(doc, line, to.point.x, to.point.y, &refusal); });
    if (refusal != nullptr) SetToolText(doc, kMoveHeading, kToolTextFailed, refusal);
    return built;
  };
  steps.commit = [doc] {
    return CommitTelling(doc, [doc] {
      return CommitDrag<CSlpEdgMovRec>(doc, [](const CSlpEdgMovRec& rec) {
        return rec.m_oldPos != rec.m_newPos || rec.m_oldHeight != rec.m_newHeight;
      });
    });
  };
  steps.end = [doc] {
    CancelPendingRec(doc);
    ReleasePickedHandle(doc);
    return 1;
  };
  return RunToolSteps(doc, event, steps);
}

int SectionHeightTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  CModelGUI& gui = doc->m_gui;
  CSlp* section = LiveTarget(doc);
  if (section == nullptr) return 0;
  ToolSteps steps;
  steps.begin = [&] {
    state.m_start = COptVector3D(CVector3D(0.0, section->GetMinHeight(), 0.0), COptVector3D::kSet);
    gui.m_beginValue.Set(section->GetMinHeight());
    BeginDrag(doc);
    CancelPendingRec(doc);
    doc->UpdateActive(0);
    return 0;
  };
  steps.move = [&] {
    double height = gui.m_beginValue.value + DragAlong(doc, pc, CVector3D(0.0, 0.0, 1.0));
    CSnapGrid(state.m_gridSpacing).Snap(height);
    return DragToValue(doc, COptDouble(height), [&] { return BuildSectionHeightRecord(doc, section, height); });
  };
  steps.typed = [&] {
    const COptVector3D start = state.m_start;
    return RebuildTyped(doc, start.IsSet(), [&] { return BuildSectionHeightRecord(doc, section, start.point.y); });
  };
  // Answers 0 even when it commits, like the section's angle tool.
  steps.commit = [doc] {
    doc->m_state.m_selectionChanged = 1;
    CommitTelling(doc, [doc] {
      return CommitChanged<CSlpHgtRec>(doc, [](const CSlpHgtRec& rec) { return rec.m_oldHeight != rec.m_newHeight; });
    });
    return 0;
  };
  steps.end = [doc] {
    CancelPendingRec(doc);
    doc->m_state.m_selectionChanged = 1;
    return 1;
  };
  return RunToolSteps(doc, event, steps);
}

int SectionAngleTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  CModelGUI& gui = doc->m_gui;
  CSlp* section = LiveTarget(doc);
  if (section == nullptr) return 0;
  // The turn from the picked handle to the pointer about the section's
  // centre, in the section's frame as it was before the pending turn.
  const auto turnTo = [&](const CVector3D& point) -> std::unique_ptr<CSlpAglRec> {
    const CVector3D center = section->m_inverse.Transform(CVector3D(section->m_center));
    CVector3D a = section->m_inverse.Transform(state.m_pickPoint) - center;
    CVector3D b = section->m_inverse.Transform(point) - center;
    a.z = 0.0;
    b.z = 0.0;
    if (a.Length() < kTolerance || b.Length() < kTolerance) return nullptr;
    a = a.GetUnit();
    b = b.GetUnit();
    double angle = std::acos(std::clamp(a.Dot(b), -1.0, 1.0));
    if (a.Cross(b).z <= 0.0) angle = -angle;
    angle += gui.m_beginValue.value;
    CSnapGrid(kAngleStep).Snap(angle);
    return BuildSectionAngleRecord(doc, section, angle);
  };
  ToolSteps steps;
  steps.begin = [&] {
    gui.m_beginValue.Set(section->GetAngle());
    BeginDrag(doc);
    state.m_cursor = kNoPoint;
    CancelPendingRec(doc);
    pc->planeSource = kPlaneMain;
    return 0;
  };
  steps.move = [&] {
    const COptVector3D p = SnapInput(doc, pc, 0);
    return DragToPoint(doc, p, [&] { return turnTo(p.point); });
  };
  steps.typed = [&] {
    const COptDouble degrees = state.m_angleValue;
    return RebuildTyped(doc, degrees.IsSet(),
                        [&] { return BuildSectionAngleRecord(doc, section, degrees.value * kRadiansPerDegree); });
  };
  // Answers 0 even when it commits, like the section's height tool.
  steps.commit = [doc] {
    CommitTelling(doc, [doc] {
      return CommitDrag<CSlpAglRec>(doc, [](const CSlpAglRec& rec) { return rec.m_oldAngle != rec.m_newAngle; });
    });
    return 0;
  };
  steps.cancel = [doc] { return CancelTurn(doc); };
  steps.end = [doc] { return EndTurn(doc); };
  return RunToolSteps(doc, event, steps);
}

int SlopeChangeTool(CModelDoc* doc, int preset) {
  CModelState& state = doc->m_state;
  SetToolText(doc, kChangeHeading, kToolTextBegin);
  CRomPlt* plate = nullptr;
  CSlp* target = GetTargetSection(doc, &plate);
  if (target == nullptr) return 0;
  const int which = target->GetWhich();
  if (which == 0) return 0;
  std::unique_ptr<CSlp> section = MakeSection(doc, which, preset);
  if (section == nullptr) {
    if (preset == kPresetVault || preset == kPresetArch) {
      SetToolText(doc, kChangeHeading, kToolTextFailed, kChangeFailed);
    }
    return 0;
  }
  CSlp* old = plate != nullptr ? plate->m_pSlp.get() : target;
  auto rec = std::make_unique<CSlpChgRec>(plate, old, std::move(section));
  rec->Swap(doc);
  const std::string told = RemeshRooms(doc, {rec->m_newSection}, rec->m_removed, rec->m_added);
  // The recut's text replaced the heading: the heading again, then what the
  // commit says, then what the recut left out.
  SetToolText(doc, kChangeHeading, kToolTextBegin);
  CommitTelling(doc, told, [&] {
    doc->Commit(std::move(rec));
    return 1;
  });
  state.m_info = 1;
  return 1;
}
