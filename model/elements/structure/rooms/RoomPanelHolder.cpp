// The room and its floor and ceiling plates as the holders of their panels.
#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/AttachHolder.h"
#include "core/scene/attach/Container.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/structure/rooms/Room.h"

static_assert(CRomPlt::kCeiling == CRomPnl::kCeilingKind, "a ceiling surface is made for the ceiling plate");

CTreeElm* CRomPlt::GetHolderElement() { return m_pRoom; }

void CRomPlt::RemovePanel(const CContainer* panel) { RemovePtr(m_surfaces, panel); }

// A floor panel looks among the ceiling's surfaces, a panel of another type among the floor's. The
// point's height is dropped, and the first live surface whose outline holds it in plan is
// returned.
CContainer* CRomPlt::FindFacingPanel(const CContainer& panel, const CVector3D& point) {
  if (m_pRoom == nullptr) return nullptr;
  const CRomPlt& other = panel.m_type == kTypeFlrPnl ? m_pRoom->m_ceiling : m_pRoom->m_floor;
  const CVector2D plan(point.x, point.y);
  for (CContainer* surface : other.m_surfaces) {
    const CLoop3D* outline = surface->GetOutline();
    // A recut keeps the dead surfaces in the list ahead of the new ones, so a replaced one could
    // match first without this test.
    if (surface->IsAlive() && outline != nullptr && CLoop2D(*outline).IsInside(plan, true)) return surface;
  }
  return nullptr;
}

CTreeElm* CRoom::GetHolderElement() { return this; }

void CRoom::GetHeldPanels(std::vector<CContainer*>& panels) const { GetPanelAry(panels); }

const CSlp* CRoom::GetFloorSection() const { return m_floor.GetSlope(0); }

const CSlp* CRoom::GetCeilingSection() const { return m_ceiling.GetSlope(0); }

// UpdateMolding passes over a room without this mark unless forced, and clears it.
void CRoom::OnPanelMeshBuilt() { m_dirty = 1; }
