#include "model/tools/parts/PartAttachTool.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Quad.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/tools/common/PanelPlacement.h"
#include "model/tools/common/ToolSteps.h"
#include "model/tools/common/ToolSupport.h"
#include "model/tools/parts/PartFreeSpot.h"
#include "model/tools/parts/PartRecords.h"
#include "model/tools/parts/WallTurn.h"

namespace {

constexpr char kOperation[] = "部品の設置";
constexpr char kFailed[] = "部品を設置できない場所です";
constexpr int kPasteQuery = 5;
constexpr int kTriangleCorners = 3;
// Off a straight angle by less than this (radians), an angle reads as it.
constexpr double kAngleTolerance = 1e-9;
// A part placed at the middle of a part's face turns in these steps (10°).
constexpr double kTurnStep = 0.17453292519943295;

// 1 when the last placement built is alive, 2 when the panel refused it.
int g_placed = 0;

int Whole(double v) { return static_cast<int>(ShownValue(v)); }

// The part's turn in the plan (radians). A part on a wall turns with the
// wall: the direction of the wall's line, 0 up to half a turn, whichever
// face it is on (its own turn about the face would give 0 for every window
// of every wall). On a floor or a ceiling its turn about the surface.
double PlanAngle(const CAttach& attach, const CParts* part) {
  if (part == nullptr || part->m_carrierKind != CParts::kCarrierWall) return attach.m_angle;
  const CVector3D width = attach.m_placement.GetAxis(0);
  double angle = std::atan2(width.y, width.x);
  if (angle < 0.0) angle += std::numbers::pi;
  // Rounded off the line's end: a wall along x reads 0, not 180.
  if (angle >= std::numbers::pi - kAngleTolerance) angle = 0.0;
  return angle;
}

void AttachStatus(CModelDoc* doc, int kind, const CAttach* attach = nullptr) {
  if (kind == kToolTextValues && attach != nullptr) {
    auto* part = dynamic_cast<CParts*>(attach->m_pElm);
    const CBox3D box = part != nullptr ? part->GetBox() : CBox3D();
    const CVector3D size = box.IsValid() ? box.max - box.min : CVector3D();
    const CVector3D& p = attach->GetPosition();
    const std::string name = attach->m_pElm != nullptr ? attach->m_pElm->GetTreeInfo()->GetName() : std::string();
    SetToolText(doc, kOperation, kind,
                FormatText("名前=%s : 幅=%d : 奥行=%d : 高さ=%d : X=%d : Y=%d : Z=%d : 角度=%d", name.c_str(),
                           static_cast<int>(size.x + 0.5), static_cast<int>(size.y + 0.5),
                           static_cast<int>(size.z + 0.5), Whole(p.x), Whole(p.y), Whole(p.z),
                           Whole(ToDegrees(PlanAngle(*attach, part)))));
    return;
  }
  if (kind == kToolTextFailed) {
    SetToolText(doc, kOperation, kind, kFailed);
    return;
  }
  SetToolText(doc, kOperation, kind);
}

bool TakesParts(int type) {
  return type == kTypeWalPnl || type == kTypeBemPnl || type == kTypeFlrPnl || type == kTypeCelPnl;
}

// Attaches the part to the panel at the world point, turned away from the
// panel's nearest edge and set back from it when the part stands that near;
// the attachment may be dead where the panel refuses the part, null when it
// made none.
CAttach* AttachToPanel(CModelDoc* doc, CContainer* panel, CParts* part, const CVector3D& point) {
  double angle = 0.0;
  CVector3D at = point;
  TurnToNearestWall(panel, part, at, angle);
  CAttach* attach = panel->AttachAt(part, at, 0);
  if (attach == nullptr) return nullptr;
  if (angle != 0.0) {
    attach->m_angle = angle;
    attach->SetAlive(PlaceHolds(doc, attach));
  }
  attach->UpdatePanels(1);
  doc->UpdateRooms(0);
  return attach;
}

// AttachToPanel at the pointer: the placement is also refused (left dead)
// where the surface's outline reaches into its footprint.
CAttach* AttachAtPointer(CModelDoc* doc, CContainer* panel, CParts* part, const CVector3D& point) {
  CAttach* attach = AttachToPanel(doc, panel, part, point);
  if (attach == nullptr || !attach->CElement::IsAlive() || KeepsOutlineOut(*attach, *panel)) return attach;
  attach->SetAlive(false);
  attach->UpdatePanels(1);
  doc->UpdateRooms(0);
  return attach;
}

// A point of the outline's inside for a part given no point: the outline's
// centre, or where that lies outside (an L-shaped ceiling's corners average
// to a point in the room its arms hold) the middle of the widest inside
// stretch of the line through the centre along the outline's own x axis.
CVector3D PointInside(const CLoop3D& outline) {
  const CVector3D centre = outline.GetCenter();
  const std::unique_ptr<CMatrix3D> frame = outline.CreateMatrix();
  if (frame == nullptr) return centre;
  CMatrix3D toOwn;
  frame->Inverse(toOwn);
  const CLoop2D flat(outline, &toOwn);
  const CVector3D own = toOwn.Transform(centre);
  if (flat.IsInside({own.x, own.y}, false)) return centre;
  std::vector<double> crossings;
  for (int i = 0; i < flat.GetSize(); ++i) {
    const CVector2D& a = flat.points[i];
    const CVector2D& b = flat.points[(i + 1) % flat.GetSize()];
    // Half-open in y: a line through a corner crosses its two edges once.
    if ((a.y > own.y) != (b.y > own.y)) crossings.push_back(a.x + (own.y - a.y) * (b.x - a.x) / (b.y - a.y));
  }
  std::sort(crossings.begin(), crossings.end());
  double widest = 0.0;
  CVector3D inside = centre;
  for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
    if (crossings[i + 1] - crossings[i] <= widest) continue;
    widest = crossings[i + 1] - crossings[i];
    inside = frame->Transform(CVector3D((crossings[i] + crossings[i + 1]) / 2.0, own.y, own.z));
  }
  return inside;
}

// The cursor in the world.
CVector3D CursorPoint(const CModelState& state) {
  const CVector3D& p = state.m_cursor.point;
  return state.m_pSnapPlane != nullptr ? state.m_pSnapPlane->Transform(p) : p;
}

// The face of a placed part under the pointer, in the world: taken from the
// pre-selection (the placement and the shape its pick hit) while the pending
// placement and the copy it shows still stand, since cancelling it deletes
// that copy's shapes.
struct PartFace {
  CAttach* placement = nullptr;
  CQuad3D quad;
  int corners = 0;
  CVector3D point;  // where the pointer met it
};

// The placed part's face under the pointer: a face of its own shapes, or of
// a part placed on it. Null when the pre-selection is no placed part hit by
// one of its shapes, or the shape belongs to neither.
std::optional<PartFace> FaceUnderPointer(const CModelState& state) {
  if (state.m_preType != kTypePnlAtc || state.m_preselection.size() < 2) return std::nullopt;
  auto* placement = dynamic_cast<CAttach*>(state.m_preselection[0]);
  auto* shape = dynamic_cast<CPolygon*>(state.m_preselection[1]);
  auto* shown = placement != nullptr ? dynamic_cast<CParts*>(placement->m_pElm) : nullptr;
  if (shown == nullptr || shape == nullptr) return std::nullopt;
  // The shape's part is the placed part (or the copy it shows) or a part on
  // it: the face lies in that part's frame.
  CMatrix3D frame = placement->m_placement;
  if (CElement* owner = shape->GetOwner(); owner != shown) {
    const CAttach* child = nullptr;
    for (const CAttach* attach : shown->GetAttaches()) {
      if (attach->CElement::IsAlive() && attach->m_pElm == owner) child = attach;
    }
    if (child == nullptr) return std::nullopt;
    frame = child->m_placement * placement->m_placement;
  }
  const int face = state.m_preSubKind;
  if (face < 0 || face >= static_cast<int>(shape->m_corners.size())) return std::nullopt;
  int start = 0;
  for (int i = 0; i < face; ++i) start += std::max<int>(shape->m_corners[static_cast<size_t>(i)], 0);
  PartFace found;
  found.placement = placement;
  found.corners = std::min<int>(shape->m_corners[static_cast<size_t>(face)], CQuad3D::kCornerCount);
  found.point = state.m_prePoint;
  std::array<CVector3F, CQuad3D::kCornerCount> normals;
  shape->GetFace(found.quad, face, &start, &frame, normals);
  if (found.corners < kTriangleCorners) return std::nullopt;
  return found;
}

// The middle of the face's corners.
CVector3D FaceCentre(const PartFace& face) {
  CVector3D sum;
  for (int i = 0; i < face.corners; ++i) sum += face.quad.corners[static_cast<size_t>(i)];
  return sum / static_cast<double>(face.corners);
}

// The part onto the face of the placed part under the pointer: the placement
// shows a private copy of that part, which carries the new placement, so
// that the part's other placements stay as they were. A point within the
// snap distance of the face's middle goes to the middle, the part turned
// along the face's first edge in steps of 10 degrees. Null where the part
// would carry itself.
std::unique_ptr<CPrtAtcRec> AttachOntoPart(CModelDoc* doc, CParts* part, const PartFace& face) {
  const CModelState& state = doc->m_state;
  CAttach* carrierAttach = face.placement;
  auto* carrier = dynamic_cast<CParts*>(carrierAttach->m_pElm);
  if (carrier == nullptr || carrier == part || carrier->IsEqual(*part) != 0) return nullptr;
  auto made = std::make_unique<CParts>(*carrier);
  made->SetAlive(true);
  made->m_pDoc = doc;
  made->SetAttach(carrierAttach);
  CParts* copy = doc->m_parts.Append(std::move(made));
  carrierAttach->m_pElm = copy;

  CVector3D world = face.point;
  const CVector3D centre = FaceCentre(face);
  const bool centred = (world - centre).Length() < state.m_snapDistance;
  if (centred) world = centre;
  // Into the frame of the copy that takes the placement, also for a face of
  // one of its child parts: the child's frame would misplace it on the copy.
  CMatrix3D toFrame;
  carrierAttach->m_placement.Inverse(toFrame);
  const CVector3D point = toFrame.Transform(world);
  CVector3D normal = state.m_snapDir.Rotated(toFrame);
  if (normal.Length() < kTolerance) normal = CVector3D::AxisZ;
  part->SetAlive(true);
  auto attach = std::make_unique<CAttach>();
  CAttach* placed = attach.get();
  placed->SetElement(part, copy);
  placed->m_pending = 1;
  placed->m_position = point;
  if (centred) {
    const CVector3D along = (face.quad.corners[1] - face.quad.corners[0]).Rotated(toFrame);
    placed->m_angle = std::round(std::atan2(along.y, along.x) / kTurnStep) * kTurnStep;
  }
  placed->SetMatrix(normal, point);
  copy->CAttachHolder::Add(std::move(attach));
  part->SetAttach(placed);
  copy->UpdateBox();

  auto rec = std::make_unique<CPrtAtcRec>(placed, part);
  rec->m_pCarrierPart = carrier;
  rec->m_pCarrierCopy = copy;
  rec->m_pCarrierAttach = carrierAttach;
  return rec;
}

// The placement of the part over what the pointer pre-selected: a placed
// part's face or a surface.
std::unique_ptr<CPrtAtcRec> MakePartAttach(CModelDoc* doc, CParts* part, const std::optional<PartFace>& face) {
  const CModelState& state = doc->m_state;
  if (state.m_preType == kTypePnlAtc && !state.m_preselection.empty()) {
    std::unique_ptr<CPrtAtcRec> rec = face.has_value() ? AttachOntoPart(doc, part, *face) : nullptr;
    if (rec == nullptr) {
      AttachStatus(doc, kToolTextFailed);
      return nullptr;
    }
    g_placed = 1;
    AttachStatus(doc, kToolTextValues, rec->GetAttach());
    return rec;
  }
  CContainer* panel = nullptr;
  if (TakesParts(state.m_preType) && !state.m_preselection.empty()) {
    panel = dynamic_cast<CContainer*>(state.m_preselection.front());
  }
  CAttach* attach = nullptr;
  if (panel != nullptr && state.m_cursor.IsSet()) attach = AttachAtPointer(doc, panel, part, CursorPoint(state));
  if (attach == nullptr) {
    AttachStatus(doc, kToolTextFailed);
    return nullptr;
  }
  const bool alive = attach->CElement::IsAlive();
  g_placed = alive ? 1 : 2;
  if (alive) {
    AttachStatus(doc, kToolTextValues, attach);
  } else {
    AttachStatus(doc, kToolTextFailed);
  }
  attach->m_pending = 1;
  return std::make_unique<CPrtAtcRec>(attach, part);
}

}  // namespace

std::unique_ptr<CPrtAtcRec> BuildPartAttachRecord(CModelDoc* doc, CParts* part) {
  const std::optional<PartFace> face = FaceUnderPointer(doc->m_state);
  // The pending placement goes with the carrier copy it made: each move over
  // a placed part makes its copy anew, so no copy outlives its pointer move.
  CancelPendingRec(doc);
  return MakePartAttach(doc, part, face);
}

int AttachPartTool(CModelDoc* doc, CParts* part, int event) {
  ToolSteps steps;
  steps.begin = [&] {
    AttachStatus(doc, kToolTextBegin);
    CancelPendingRec(doc);
    g_placed = 0;
    part->UpdateStretchBox();
    return 1;
  };
  steps.drag = [&] { return ReplacePendingRec(doc, BuildPartAttachRecord(doc, part)); };
  // Only a part that was placed is committed: a panel stops outlining it.
  steps.commit = [&] {
    auto* pending = dynamic_cast<CPrtAtcRec*>(GetPendingRec());
    if (pending == nullptr) return 0;
    if (g_placed == 1) {
      const bool onPanel = pending->m_pCarrierCopy == nullptr;
      if (auto* carrier = pending->GetAttach()->GetCarrierHolder(); carrier != nullptr && onPanel) {
        carrier->SetOutline(part, 0);
      }
      CommitPendingRec(doc);
    } else {
      CancelPendingRec(doc);
    }
    return 1;
  };
  // The end without a drop leaves the status text empty.
  steps.end = [doc] {
    AttachStatus(doc, kToolTextEmpty);
    return CancelPendingRec(doc);
  };
  return RunToolSteps(doc, event, steps);
}

int PastePartOnPanel(CModelDoc* doc, CContainer* panel, const HGLOBAL& data, CPC* pc, int mode) {
  if (panel == nullptr || data == nullptr) return 0;
  if (mode == kPasteQuery) return 1;
  auto part = std::make_unique<CParts>();
  SetPartsGlobalData(*part, data);
  const CLoop3D* outline = panel->GetOutline();
  CPln* plane = panel->GetPlane(0);
  COptVector3D point(COptVector3D::kUnset);
  if (pc != nullptr) {
    if (plane != nullptr) {
      // The pointer's own point on the plane: no snapping for a paste.
      const uint8_t refSnap = pc->refSnap;
      pc->refSnap = 0;
      const COptVector3D p = plane->ProjectPoint(doc, pc);
      pc->refSnap = refSnap;
      if (p.IsSet()) point.Set(plane->ToWorld({p.point.x, p.point.y}));
    }
  } else if (outline != nullptr) {
    point.Set(PointInside(*outline));
  }
  CAttach* attach = nullptr;
  if (point.IsSet()) {
    attach = pc != nullptr ? AttachAtPointer(doc, panel, part.get(), point.point)
                           : AttachToPanel(doc, panel, part.get(), point.point);
  }
  // Given no point, the part steps off the parts that stand at the middle;
  // where no spot of the panel holds it clear of them it is refused, not set
  // inside another part.
  if (pc == nullptr && attach != nullptr && attach->CElement::IsAlive() && !MoveClearOfParts(doc, attach)) {
    attach->SetAlive(false);
    attach->UpdatePanels(1);
    doc->UpdateRooms(0);
  }
  if (attach == nullptr || !attach->CElement::IsAlive()) {
    delete attach;
    AttachStatus(doc, kToolTextFailed);
    return 0;
  }
  CParts* pasted = part.get();
  auto rec = std::make_unique<CPrtAtcRec>(attach, pasted, std::move(part));
  CPrtAtcRec* committed = rec.get();
  doc->Commit(std::move(rec));
  AttachStatus(doc, kToolTextValues, committed->GetAttach());
  return 1;
}
