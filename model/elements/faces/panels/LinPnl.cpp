#include "model/elements/faces/panels/LinPnl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/AtcLink.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/parts/Parts.h"
#include "model/context/ModelContext.h"
#include "model/elements/faces/panels/PnlAtc.h"
#include "model/elements/reference/planes/SurfacePln.h"
#include "model/elements/sections/sections/Slp.h"

namespace {

// The outline runs along the floor profile and back along the ceiling's.
bool SameOutline(const CLoop3D& outline, const std::vector<CVector3D>& floor, const std::vector<CVector3D>& ceiling) {
  const std::vector<CVector3D>& points = outline.points;
  return points.size() == floor.size() + ceiling.size() && std::equal(floor.begin(), floor.end(), points.begin()) &&
         std::equal(ceiling.rbegin(), ceiling.rend(), points.begin() + static_cast<std::ptrdiff_t>(floor.size()));
}

}  // namespace

CLinPnl::CLinPnl() {}

CPln* CLinPnl::GetSharedPlane() {
  CModelContext* doc = GetDoc();
  if (doc == nullptr || m_pOutline == nullptr || m_pOutline->GetSize() == 0) return nullptr;
  CWalPln& plane = doc->GetSharedWallPlane();
  plane.Fit(this);
  return &plane;
}

void CLinPnl::RefitPlane() {
  if (auto* plane = dynamic_cast<CWalPln*>(m_pPlane.get()); plane != nullptr && m_pOutline->GetSize() > 0) {
    plane->Fit(this);
  }
}

int CLinPnl::BuildOutline() {
  const CSlp* floor = nullptr;
  const CSlp* ceiling = nullptr;
  if (const CPanelHolder* room = m_pRoom.Get()) {
    floor = room->GetFloorSection();
    ceiling = room->GetCeilingSection();
  } else if (const CModelContext* doc = GetDoc()) {
    floor = doc->GetFloorSection();
    ceiling = doc->GetCeilingSection();
  }
  return BuildOutline(floor, ceiling);
}

int CLinPnl::BuildOutline(const CSlp* floor, const CSlp* ceiling) {
  if (floor == nullptr || ceiling == nullptr) return 0;
  // Every rebuild of the structure builds the outline of every face, and
  // most find it as it was: the profiles go to scratch kept between calls,
  // and a new outline is made only where it differs.
  thread_local std::vector<CVector3D> floorPoints;
  thread_local std::vector<CVector3D> ceilingPoints;
  floorPoints.clear();
  ceilingPoints.clear();
  if (floor->GetProfile(m_segment, floorPoints) < 2 || ceiling->GetProfile(m_segment, ceilingPoints) < 2) return 0;
  const int floorCount = static_cast<int>(floorPoints.size());
  if (m_pOutline != nullptr && m_floorCount == floorCount && SameOutline(*m_pOutline, floorPoints, ceilingPoints)) {
    return 1;
  }
  auto outline = std::make_unique<CLoop3D>();
  outline->points = floorPoints;
  outline->points.insert(outline->points.end(), ceilingPoints.rbegin(), ceilingPoints.rend());
  ReplaceOutline(std::move(outline), floorCount);
  return 1;
}

CAttach* CLinPnl::AttachAt(CAttachElm* elm, const CVector3D& point, int /*flag*/) {
  if (elm == nullptr) return nullptr;
  elm->SetAttach(nullptr);
  // A floor part stretched to the room's height stands between a floor and
  // the ceiling above it, which a wall or column side does not offer; any
  // other floor part may be set on the side, turned to face out of it.
  auto* part = dynamic_cast<CParts*>(elm);
  if (part != nullptr && part->m_carrierKind == CParts::kCarrierFloor &&
      (part->m_placeFlags & CParts::kPlaceRoomHeight) != 0) {
    return nullptr;
  }
  if (m_pOutline == nullptr) return nullptr;
  const CVector2D plan(point.x, point.y);
  const double half = m_segment.GetLength() / 2.0;
  if (!m_segment.IsNearLine(plan)) return nullptr;
  const CVector2D pos = GetAttachPos(point);
  if (std::fabs(pos.x) > half) return nullptr;

  elm->SetAlive(true);
  auto attach = std::make_unique<CPnlAtc>();
  CPnlAtc* made = attach.get();
  made->SetElement(elm, this);
  made->m_offset = pos;
  made->m_endPos = CPnlAtc::EndPosition(pos, half);
  made->m_position = point;
  PlaceAttachment(made, point);
  Add(std::move(attach));
  SettleAttachment(made);
  return made;
}

int CLinPnl::UpdateAttachPositions() {
  if (!IsAlive()) return 0;
  const CVector2D mid = m_segment.GetPoint(0.5);
  const CVector2D dir = m_segment.GetDirection();
  // A copy: re-placing a part may change the list.
  const std::vector<CAttach*> attaches = GetAttaches();
  for (CAttach* attach : attaches) {
    if (attach->GetCarrier() != this || !attach->IsAlive()) continue;
    // A face that only grew or shrank along its line (another wall moved
    // at its end) keeps what it carries where it stands; a face that moved
    // carries it along at the same distance from its midpoint.
    // Where it stands is kept as it is, not taken back from the distance:
    // each rebuild would move it by a rounding otherwise.
    const CVector2D at(attach->m_position.x, attach->m_position.y);
    const bool stays = KeepsPlacesOnItsLine() && m_segment.IsNearLine(at);
    if (stays) attach->m_offset.x = (at - mid).Dot(dir);
    const CVector2D plan = stays ? at : mid + dir * attach->m_offset.x;
    const CVector3D point(plan.x, plan.y, attach->m_offset.y);
    attach->SetPosition(point);
    if (m_pOutline != nullptr) attach->SetMatrix(m_pOutline->normal, point);
    attach->m_pElm->SetupAttach(attach, 0);
  }
  return 1;
}

void CLinPnl::LiftAttachment(CAttach* attach, double rise) {
  if (attach == nullptr || attach->GetCarrier() != this || m_pOutline == nullptr) return;
  attach->m_offset.y += rise;
  CVector3D point = attach->m_position;
  point.z = attach->m_offset.y;
  attach->SetPosition(point);
  PlaceAttachment(attach, point);
  SettleAttachment(attach);
  // The hole it cuts moves on every panel it reaches through.
  m_dirty = 1;
  for (const auto& link : attach->GetLinks()) {
    if (auto* panel = dynamic_cast<CPanelBase*>(link->GetTarget())) panel->m_dirty = 1;
  }
}

CVector2D CLinPnl::GetAttachPos(const CVector3D& point) const {
  const CVector2D plan(point.x, point.y);
  if (!m_segment.IsNearLine(plan)) return {};
  const CVector2D mid = m_segment.GetPoint(0.5);
  return {(plan - mid).Dot(m_segment.GetDirection()), point.z};
}

int CLinPnl::HasDaylightOpenings() const {
  return GetSize() > 0 && m_pRoom.Get() != nullptr && m_pRoom.Get()->IsOuter() ? 1 : 0;
}

void CLinPnl::OnMeshBuilt() {
  if (m_pRoom.Get() != nullptr) m_pRoom.Get()->OnPanelMeshBuilt();
}

void CLinPnl::TakeRoomDefault(bool outerRoom, CMaterial* outer, CMaterial* inner) {
  if (inner == nullptr) return;
  if (!outerRoom) {
    if (m_pMaterial == outer) m_hadOuterDefault = 1;
    if (m_pMaterial == outer || m_pMaterial == inner) m_pMaterial = inner;
  } else if (m_hadOuterDefault != 0 && m_pMaterial == inner && outer != nullptr) {
    m_pMaterial = outer;
  }
}

bool CLinPnl::WearsDesignedFinish() const {
  if (m_pTexture != nullptr || m_pPlane != nullptr || !m_attr.IsEqual(CPgnAttr())) return true;
  const CModelContext* context = CurrentModelContext();
  for (const auto which : {CModelContext::kMtlInnerWall, CModelContext::kMtlOuterWall, CModelContext::kMtlColumn,
                           CModelContext::kMtlSection}) {
    if (m_pMaterial == DefaultMaterialOf(context, which)) return false;
  }
  return m_pMaterial != nullptr;
}
