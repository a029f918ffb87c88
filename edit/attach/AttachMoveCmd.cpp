/*
 * Builds and replays the commands that move, turn and tilt an attachment, and forms the header
 * texts and angles shown with them. A Make function stores the old placement, changes the
 * attachment at once, takes the new placement and refreshes the state, so its result is already
 * carried out. Undo and Redo copy a stored placement back. Corner turn and tilt start from the
 * attachment as they find it, so an earlier preview has to be undone before the next is made.
 */
#include "edit/attach/AttachMoveCmd.h"

#include <array>
#include <cmath>
#include <string>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/SnapGrid.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "edit/doc/EditMng.h"
#include "edit/draw/EditAttach.h"
#include "edit/tool/ToolPick.h"
#include "platform/io/FormatText.h"

namespace {

enum MoveStep { kMoveMade, kMoveUndo, kMoveRedo };

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kTurnStep = 5.0 * kRadiansPerDegree;
constexpr char kInfoPartMove[] = "【設置部品の移動】 名前=%s ";
constexpr char kInfoLampMove[] = "【設置光源の移動】 名前=%s ";
constexpr char kInfoPartTurn[] = "【設置部品の回転】 名前=%s ";
constexpr char kInfoLampTurn[] = "【設置光源の回転】 名前=%s ";
constexpr std::array<const char*, 2> kInfoMoveDone = {"【設置の移動の取り消し】", "【設置の移動のやり直し】"};
constexpr std::array<const char*, 2> kInfoTurnDone = {"【設置の回転の取り消し】", "【設置の回転のやり直し】"};

std::string NameOf(const CAttach& attach) {
  const CTreeInfo* info = attach.m_pElm != nullptr ? attach.m_pElm->GetTreeInfo() : nullptr;
  return info != nullptr ? info->GetName() : std::string();
}

// A null element fails the cast as well, so it gets the lamp texts.
bool PlacesPart(const CAttach& attach) { return dynamic_cast<const CParts*>(attach.m_pElm) != nullptr; }

// The result of GetAttachOutline is dropped here, so a caller that indexes the points has to check
// their count first.
CLoop3D OutlineOf(const CAttach& attach) {
  CLoop3D outline;
  edt::GetAttachOutline(attach, outline);
  return outline;
}

}  // namespace

namespace edt {

std::string AttachMoveHeader(const CAttach& attach) {
  return FormatText(PlacesPart(attach) ? kInfoPartMove : kInfoLampMove, NameOf(attach).c_str());
}

std::string AttachTurnHeader(const CAttach& attach) {
  return FormatText(PlacesPart(attach) ? kInfoPartTurn : kInfoLampTurn, NameOf(attach).c_str());
}

CVector3D AttachAngles(const CAttach& attach) {
  // Azimuth and elevation of the outline's normal plus the turn, in degrees. A normal of (0,0,1)
  // with no turn gives (0, 90, 0).
  const CVector3D n = OutlineOf(attach).normal;
  return {std::atan2(n.y, n.x) / kRadiansPerDegree, std::atan2(n.z, std::hypot(n.x, n.y)) / kRadiansPerDegree,
          attach.m_angle / kRadiansPerDegree};
}

}  // namespace edt

CAttachMoveCmd::CAttachMoveCmd(Kind kind, CAttach* attach) : m_kind(kind), m_attach(attach) {
  m_old = {attach->m_position, attach->m_angle, attach->m_placement};
  m_new = m_old;
}

void CAttachMoveCmd::TakeNew() { m_new = {m_attach->m_position, m_attach->m_angle, m_attach->m_placement}; }

// The angle is not compared: a different m_angle with the same position and matrix is no change.
bool CAttachMoveCmd::Changes() const {
  return !m_old.position.IsEqual(m_new.position) || !m_old.matrix.IsEqual(m_new.matrix);
}

std::unique_ptr<CAttachMoveCmd> CAttachMoveCmd::MakeMove(CEditMng* doc, CAttach* attach, const CVector3D& point) {
  // Made before the attachment is touched, since the constructor saves the old placement.
  auto cmd = std::make_unique<CAttachMoveCmd>(kMove, attach);
  const CVector3D normal = OutlineOf(*attach).normal;
  attach->m_position = point;
  attach->Place(normal, point);
  cmd->TakeNew();
  doc->UpdateStatus();
  doc->m_state.SetInfo(edt::AttachMoveHeader(*attach));
  return cmd;
}

std::unique_ptr<CAttachMoveCmd> CAttachMoveCmd::MakeCornerTurn(CEditMng* doc, CAttach* attach, int corner,
                                                               const CVector3D& point, double startAngle) {
  const CLoop3D outline = OutlineOf(*attach);
  if (corner < 0 || corner >= static_cast<int>(outline.points.size())) return nullptr;
  const CVector3D& at = attach->m_position;
  double angle = startAngle +
                 edt::SignedAngle(outline.points[static_cast<size_t>(corner)] - at, point - at, outline.normal);
  // Start and sweep are snapped together: 3 degrees plus a sweep of 44 is 47, which goes to 45 on
  // the 5 degree grid.
  CSnapGrid(kTurnStep).Snap(angle);
  auto cmd = std::make_unique<CAttachMoveCmd>(kTurn, attach);
  attach->m_angle = angle;
  attach->Place(outline.normal, at);
  cmd->TakeNew();
  doc->m_state.m_angles.Set(edt::AttachAngles(*attach));
  doc->UpdateStatus();
  doc->m_state.SetInfo(edt::AttachTurnHeader(*attach));
  return cmd;
}

std::unique_ptr<CAttachMoveCmd> CAttachMoveCmd::MakeTilt(CEditMng* doc, CAttach* attach, int edge, double angle) {
  const CLoop3D outline = OutlineOf(*attach);
  const auto n = static_cast<int>(outline.points.size());
  if (n < 2 || edge < 1) return nullptr;
  // Edges count from 1 and wrap: with four points, edge 4 runs from point 3 back to point 0.
  const CVector3D& from = outline.points[static_cast<size_t>((edge - 1) % n)];
  const CVector3D& to = outline.points[static_cast<size_t>(edge % n)];
  auto cmd = std::make_unique<CAttachMoveCmd>(kTurn, attach);
  // Only the matrix turns; m_position and m_angle stay, which is why the whole matrix is stored
  // for undo.
  attach->m_placement = attach->m_placement * edt::TurnAbout(from, to - from, angle);
  cmd->TakeNew();
  doc->m_state.m_angles.Set(edt::AttachAngles(*attach));
  doc->UpdateStatus();
  doc->m_state.SetInfo(edt::AttachTurnHeader(*attach));
  return cmd;
}

std::unique_ptr<CAttachMoveCmd> CAttachMoveCmd::MakeTypedTurn(CEditMng* doc, CAttach* attach, const CVector3D& angles) {
  auto cmd = std::make_unique<CAttachMoveCmd>(kTurn, attach);
  const double a = angles.x * kRadiansPerDegree;
  const double e = angles.y * kRadiansPerDegree;
  // Place is given no angle, so m_angle has to be set before it is called.
  attach->m_angle = angles.z * kRadiansPerDegree;
  CVector3D normal;
  normal.SetPolar(a, e);
  attach->Place(normal, attach->m_position);
  cmd->TakeNew();
  // Shows the angles as typed; derived ones would be folded by atan2, so 200 would come back as
  // -160.
  doc->m_state.m_angles.Set(angles);
  doc->UpdateStatus();
  doc->m_state.SetInfo(edt::AttachTurnHeader(*attach));
  return cmd;
}

void CAttachMoveCmd::Apply(CEditMng* doc, const Placement& placement, int step) {
  m_attach->m_position = placement.position;
  m_attach->m_angle = placement.angle;
  m_attach->m_placement = placement.matrix;
  // A command that is not done is put back silently, without a new status or text.
  if (!IsDone()) return;
  doc->UpdateStatus();
  const auto& texts = m_kind == kMove ? kInfoMoveDone : kInfoTurnDone;
  doc->m_state.SetInfo(texts[step == kMoveUndo ? 0 : 1]);
}

int CAttachMoveCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  Apply(doc, m_old, kMoveUndo);
  return 1;
}

int CAttachMoveCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  Apply(doc, m_new, kMoveRedo);
  return 1;
}
