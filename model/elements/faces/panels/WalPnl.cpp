/*
 * Gives a panel of a wall or column side its material and finish, and answers questions about its
 * neighbours through the plate it belongs to. The plate must outlive the panel, as owner, count
 * and lookups all go through it. A search across the wall passes from this plate to the opposite
 * one, and edge alignment builds on that search.
 */
#include "model/elements/faces/panels/WalPnl.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/element/StructElm.h"
#include "model/context/ModelContext.h"
#include "model/elements/faces/panels/SidePlt.h"
#include "model/elements/reference/planes/Pln.h"

CWalPnl::CWalPnl(CSidePlt* plate, const CLine2D& segment, const CVector2D& interval)
    : m_pPlate(plate), m_interval(interval) {
  m_category = kCategoryPltPnl;
  m_type = kTypeWalPnl;
  GetTreeInfo()->SetName(kSidePanelName);
  m_segment = segment;
  m_pMaterial = plate->GetPanelMaterial();
}

void CWalPnl::TakeFinishOf(const CWalPnl& old) {
  // Kept before CopyFinish overwrites it, so that the new panel's own material can be put back
  // below.
  CMaterial* material = m_pMaterial;
  CopyFinish(old);
  // A default wall material is the room's to choose: the room that claims
  // the panel gives it the inner or the outer one.
  const CModelContext* context = CurrentModelContext();
  if (old.m_pMaterial == DefaultMaterialOf(context, CModelContext::kMtlInnerWall) ||
      old.m_pMaterial == DefaultMaterialOf(context, CModelContext::kMtlOuterWall)) {
    m_pMaterial = material;
  }
}

CTreeElm* CWalPnl::GetOwner(int kind) {
  if (kind == kOwnerWall) return m_pPlate->GetWall();
  if (kind == kOwnerColumn) return m_pPlate->GetColumn();
  return nullptr;
}

void CWalPnl::RemoveFromOwner() { m_pPlate->RemovePanel(this); }

CWalPnl* CWalPnl::FindPanelAt(const CVector3D& point) const {
  if (m_pPlate->GetWall() == nullptr) return nullptr;
  // Drops the offset from the line, so a point on the other face still matches by its position
  // along the wall.
  const CVector2D onLine = m_pPlate->m_line.GetFoot({point.x, point.y});
  for (const auto& panel : m_pPlate->GetPanels()) {
    if (panel->IsAlive() && panel->m_segment.IsNear(onLine)) return panel.get();
  }
  return nullptr;
}

CContainer* CWalPnl::GetFacingPanel(const CVector3D& point) {
  const CSidePlt* opposite = m_pPlate->GetOpposite();
  if (opposite == nullptr) return nullptr;
  const CWalPnl* first = opposite->GetFirstLive();
  // Any panel of that side would serve, since FindPanelAt searches its whole plate.
  return first != nullptr ? first->FindPanelAt(point) : nullptr;
}

int CWalPnl::GetPanelCount() const { return m_pPlate->GetLiveCount(); }

int CWalPnl::AlignToPanelEdge(double& x) {
  const CPln* plane = GetPlane(0);
  if (plane == nullptr) return 0;
  const bool left = std::fabs(x - plane->m_xmin) <= kTolerance;
  const bool right = std::fabs(x - plane->m_xmax) <= kTolerance;
  if (!left && !right) return 0;
  const auto* back = dynamic_cast<const CLinPnl*>(GetFacingPanel(plane->ToWorld({x, 0.0})));
  if (back == nullptr) return 0;
  const double a = plane->ToPlane(CVector3D(back->m_segment.start)).x;
  const double b = plane->ToPlane(CVector3D(back->m_segment.end)).x;
  // The back segment may run the opposite way, so its ends are ordered here: with a plane from 0
  // to 1925 and back ends at 4000 and -75, x = 1925 becomes 4000 and x = 0 becomes -75.
  const double end = left ? std::min(a, b) : std::max(a, b);
  if (std::fabs(end - x) < kTolerance) return 0;
  x = end;
  return 1;
}
