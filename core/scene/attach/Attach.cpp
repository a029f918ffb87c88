#include "core/scene/attach/Attach.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/attach/AttachHolder.h"
#include "core/scene/element/TreeInfo.h"
#include "core/scene/mesh/DspObj.h"

namespace {

// A hole outline needs at least a triangle.
constexpr int kMinHoleLoopPoints = 3;
// Where the search for the outline point nearest a line starts.
constexpr double kFarDistance = 1.0e10;

bool IsFramedType(int type) {
  return type == kTypePrt || type == kTypeRctHol || type == kTypeCirHol || type == kTypePlyHol;
}

// The frame of a surface: Z along its normal, X along `x` when given, at p.
// A normal without direction leaves the axes of the identity.
CMatrix3D SurfaceFrame(const CVector3D& normal, const CVector3D* x, const CVector3D& p) {
  CMatrix3D frame;
  if (x != nullptr) {
    frame.SetZXAxes(normal, *x);
  } else {
    frame.SetZAxis(normal);
  }
  frame.SetOrigin(p);
  return frame;
}

// The X direction of what a floor or ceiling carries: X of the level
// surface's frame, tilted into the surface when it slopes. The frame of the
// normal alone takes X across the slope, a quarter turn away from the level
// one, so that a part would turn as soon as its floor tilted.
std::optional<CVector3D> LevelHeading(const CTreeElm* carrier, const CVector3D& normal) {
  if (carrier == nullptr || (carrier->m_type != kTypeFlrPnl && carrier->m_type != kTypeCelPnl)) return std::nullopt;
  const CVector3D n = normal.GetUnit();
  if (std::fabs(n.z) < kTolerance) return std::nullopt;
  CMatrix3D level;
  level.SetZAxis(CVector3D(0.0, 0.0, n.z > 0.0 ? 1.0 : -1.0));
  const CVector3D x = level.GetAxis(0);
  CVector3D tilted = x - n * x.Dot(n);
  if (tilted.Normalize() < kTolerance) return std::nullopt;
  return tilted;
}

bool IsSurfacePanel(const CTreeElm* carrier) {
  return carrier != nullptr && carrier->m_type >= kTypeWalPnl && carrier->m_type <= kTypeCelPnl;
}

// The normal that an element on a surface panel stands on: a part that hangs
// from a ceiling, or reaches up to one from a floor, stands plumb on that
// ceiling or floor however it slopes; on a wall or column face, or on a
// surface that faces away from that direction, it stands on the surface's
// own normal, as the panel placed it when it was dropped there. Every route
// that places it (the tools, their undo, the rebuilds) goes through here, so
// none turns it another way than the others.
CVector3D StandingNormal(const CAttachElm* elm, const CTreeElm* carrier, const CVector3D& normal) {
  CVector3D plumb;
  if (elm == nullptr || !IsSurfacePanel(carrier) || elm->GetLinkDirection(&plumb) == 0) return normal;
  return plumb.Dot(normal) > kTolerance ? plumb : normal;
}

CMatrix3D RotationZ(double angle) {
  CMatrix3D rotation;
  rotation.RotateZ(angle);
  return rotation;
}

CMatrix3D Inverted(const CMatrix3D& m) {
  CMatrix3D inverse;
  return m.Inverse(inverse);
}

void AppendOnce(std::vector<CTreeElm*>& elements, CTreeElm* element) {
  if (element != nullptr && std::find(elements.begin(), elements.end(), element) == elements.end()) {
    elements.push_back(element);
  }
}

}  // namespace

CAttach::CAttach() {
  m_category = kCategoryAtc;
  m_type = kTypePnlAtc;
  m_alive = kElementAlive;
}

CAttachRef::CAttachRef(CAttach* attach) {
  if (attach == nullptr) return;
  if (attach->m_refCell == nullptr) attach->m_refCell = std::make_shared<CAttach*>(attach);
  m_cell = attach->m_refCell;
}

CAttach::~CAttach() {
  if (m_refCell != nullptr) *m_refCell = nullptr;
  if (m_pCarrierHolder != nullptr) m_pCarrierHolder->Remove(this);
  ClearLinks();
}

void CAttach::SetElement(CAttachElm* elm, CTreeElm* carrier) {
  m_pElm = elm;
  if (elm != nullptr) {
    m_kind = static_cast<int8_t>(elm->GetAttachKind());
    GetTreeInfo()->SetName(elm->GetTreeInfo()->GetName());
  }
  SetCarrier(carrier);
}

void CAttach::SetCarrier(CTreeElm* carrier) {
  m_pCarrier = carrier;
  m_pCarrierHolder = CAttachHolder::Of(carrier);
  m_pCarrierDspObj = CDspObj::Of(carrier);
}

int CAttach::Place(const CVector3D& normal, const CVector3D& position, const std::vector<CVector3D>* directions) {
  if (directions != nullptr && directions->size() >= 2) {
    return SetMatrixZX(normal, (*directions)[1] - (*directions)[0], position);
  }
  return SetMatrix(normal, position);
}

bool CAttach::MatrixAt(const CVector3D& normal, const CVector3D& position, CMatrix3D& placement) const {
  if (m_pElm == nullptr) return false;
  const CVector3D standing = StandingNormal(m_pElm, m_pCarrier, normal);
  const std::optional<CVector3D> heading = LevelHeading(m_pCarrier, standing);
  const CMatrix3D surface = SurfaceFrame(standing, heading ? &*heading : nullptr, position);
  if (m_pElm->m_type == kTypeBem) {
    placement = surface;
    return true;
  }
  if (m_pElm->m_type == kTypeLmp) {
    placement = RotationZ(m_angle) * surface;
    return true;
  }
  return IsFramedType(m_pElm->m_type) && FramedMatrix(surface, placement);
}

int CAttach::SetMatrix(const CVector3D& normal, const CVector3D& position) {
  CMatrix3D placement;
  if (!MatrixAt(normal, position, placement)) return 0;
  m_placement = placement;
  m_position = position;
  return 1;
}

int CAttach::SetMatrixZX(const CVector3D& normal, const CVector3D& xDirection, const CVector3D& position) {
  if (m_pElm == nullptr) return 0;
  const CVector3D x = xDirection.GetUnit();
  const CMatrix3D surface = SurfaceFrame(StandingNormal(m_pElm, m_pCarrier, normal), &x, position);
  if (m_pElm->m_type == kTypeBem) {
    m_placement = surface;
  } else if (!FramedMatrix(surface, m_placement)) {
    return 0;
  }
  m_position = position;
  return 1;
}

bool CAttach::FramedMatrix(const CMatrix3D& surface, CMatrix3D& placement) const {
  CMatrix3D frame;
  if (!GetAttachFrame(m_scale, frame)) return false;
  placement = Inverted(frame) * RotationZ(m_angle) * surface;
  placement.SetAxisScale(m_scale);
  return true;
}

bool CAttach::GetAttachFrame(double scale, CMatrix3D& frame) const {
  frame.SetIdentity();
  if (m_pElm != nullptr && m_pElm->m_type == kTypeLmp) return true;
  CVector3D origin;
  CVector3D axis;
  if (m_pElm == nullptr || m_pElm->GetAttachFrame(origin, axis) == 0) return false;
  frame.SetZAxis(axis);
  frame.SetOrigin(origin * scale);
  return true;
}

int CAttach::SetScale(double scale) {
  if (m_kind != kAttachKindLamp || m_pElm == nullptr || m_pElm->m_type != kTypePrt) return 0;
  CMatrix3D oldFrame;
  CMatrix3D newFrame;
  if (!GetAttachFrame(m_scale, oldFrame) || !GetAttachFrame(scale, newFrame)) return 0;
  CMatrix3D unscaled = m_placement;
  unscaled.SetAxisScale(1.0);
  CMatrix3D placement = Inverted(newFrame) * oldFrame * unscaled;
  placement.SetAxisScale(scale);
  m_placement = placement;
  m_scale = scale;
  return 1;
}

void CAttach::SetPosition(const CVector3D& position) {
  m_position = position;
  m_placement.SetOrigin(position);
}

int CAttach::GetOutline(CLoop3D& outline, const CMatrix3D* extra) const {
  if (m_pElm == nullptr) return 0;
  return m_pElm->GetAttachOutline(outline, m_placement, extra);
}

void CAttach::UpdatePanels(int force) {
  if (m_kind == kAttachKindLamp) return;
  for (const auto& link : m_links) {
    if (link->m_cut != 0 && link->GetTargetDspObj() != nullptr) link->GetTargetDspObj()->Update(force);
  }
}

int CAttach::GetRelatedElms(std::vector<CTreeElm*>& elements) const {
  if (m_kind == kAttachKindLamp) return 0;
  AppendOnce(elements, m_pCarrier);
  for (const auto& link : m_links) {
    if (link->m_cut != 0) AppendOnce(elements, link->GetTarget());
  }
  return elements.empty() ? 0 : 1;
}

CAtcLink* CAttach::GetLink(const CTreeElm* target) const {
  if (target == nullptr) return nullptr;
  for (const auto& link : m_links) {
    if (link->GetTarget() == target) return link.get();
  }
  return nullptr;
}

CPolygon* CAttach::GetPanelMesh(const CTreeElm* panel) const {
  const CAtcLink* link = GetLink(panel);
  return link != nullptr ? link->GetMesh() : nullptr;
}

CLoop3D* CAttach::GetLinkLoop(const CTreeElm* panel) const {
  CAtcLink* link = GetLink(panel);
  return link != nullptr ? &link->m_outline : nullptr;
}

CLoop3D* CAttach::GetHoleLoop(const CTreeElm* panel) const {
  // An attachment left on a replaced carrier cuts nothing.
  if (!IsAlive()) return nullptr;
  CAtcLink* link = GetLink(panel);
  if (link == nullptr || link->m_cut == 0 || link->m_outline.GetSize() < kMinHoleLoopPoints) return nullptr;
  return &link->m_outline;
}

bool CAttach::IsAlive() const {
  return CElement::IsAlive() && m_pCarrier != nullptr && m_pCarrier->IsAlive() && m_pElm != nullptr &&
         m_pElm->IsAlive();
}

bool CAttach::IsNotBeam() const { return m_pElm == nullptr || m_pElm->m_type != kTypeBem; }

int CAttach::CheckLinks() {
  int result = 1;
  for (const auto& link : m_links) {
    const CTreeElm* target = link->GetTarget();
    if (target == nullptr || !target->IsAlive()) {
      if (link->m_required != 0) result = 0;
    } else if (link->GetTargetHolder() == nullptr || link->GetTargetHolder()->ContainsPoint(this, link.get()) == 0) {
      result = 0;
    }
  }
  return result;
}

CVector2D CAttach::GetMeasurePoint(const CLine2D& line, const CMatrix3D* matrix, int flag) const {
  const CAtcLink* carrierLink = GetLink(m_pCarrier);
  if (flag != 0 || carrierLink == nullptr || carrierLink->m_outline.GetSize() == 0) {
    const CVector3D p = matrix != nullptr ? matrix->Transform(m_position) : m_position;
    return {p.x, p.y};
  }
  const CLoop2D outline(carrierLink->m_outline, matrix);
  CVector2D point;
  double best = kFarDistance;
  for (int i = 0; i < outline.GetSize(); ++i) {
    const CLine2D edge = outline.GetEdge(i);
    const double da = std::fabs(line.GetDistance(edge.start));
    if (edge.IsNotParallel(line)) {
      const double db = std::fabs(line.GetDistance(edge.end));
      if (da < best - kTolerance) {
        point = edge.start;
        best = da;
      } else if (db < best - kTolerance) {
        point = edge.end;
        best = db;
      }
    } else if (da < best + kTolerance) {
      point = edge.GetPoint(0.5);
      best = da;
    }
  }
  return point;
}

void CAttach::ClearLinks() {
  // Taken off the list first, so that a target's list never sees a link that
  // is half gone.
  std::vector<std::unique_ptr<CAtcLink>> links = std::move(m_links);
  m_links.clear();
  // The carrier lists what it carries whether a link reaches it or not, and
  // its list is the order the file stores: a placement set up again in
  // place (its floor moved, its carrier re-placing what it carries) keeps
  // its turn there, so that undoing the edit gives the saved bytes back.
  for (const auto& link : links) {
    CAttachHolder* holder = link->GetTargetHolder();
    if (holder != nullptr && holder != m_pCarrierHolder) holder->Remove(this);
  }
}

void CAttach::DeleteLinkMeshes() {
  for (const auto& link : m_links) link->DeleteMesh();
}

CAtcLink* CAttach::AddLink(std::unique_ptr<CAtcLink> link) {
  m_links.push_back(std::move(link));
  return m_links.back().get();
}

void CAttach::ForgetHolder(const CAttachHolder* holder) {
  if (holder == nullptr) return;
  if (m_pCarrierHolder == holder) SetCarrier(nullptr);
  for (const auto& link : m_links) {
    if (link->GetTargetHolder() == holder) link->SetTarget(nullptr);
  }
}
