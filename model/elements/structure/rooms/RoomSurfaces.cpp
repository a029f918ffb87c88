// What a room builds on its loops: the floor and ceiling surfaces cut from
// its sections, and the skirting and cornice along its faces.
#include <algorithm>
#include <utility>

#include "core/scene/mesh/Polygon.h"
#include "model/context/ModelContext.h"
#include "model/elements/faces/panels/PanelHandOver.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/structure/moldings/MldLine.h"
#include "model/elements/structure/rooms/Room.h"

namespace {

// Turns the section into the world for the life of the scope.
class PlacedSection {
 public:
  explicit PlacedSection(CSlp* section) : m_section(section) {
    if (m_section != nullptr) m_section->PlaceVertices();
  }
  PlacedSection(const PlacedSection&) = delete;
  PlacedSection& operator=(const PlacedSection&) = delete;
  ~PlacedSection() {
    if (m_section != nullptr) m_section->RestoreVertices();
  }

 private:
  CSlp* m_section;
};

}  // namespace

void CRoom::BuildSurfaces(std::vector<CTreeElm*>* made, CRomPlt* only) {
  if (only == nullptr || only == &m_ceiling) m_ceiling.DeleteSurfaces();
  if (only == nullptr || only == &m_floor) m_floor.DeleteSurfaces();
  if (IsOuter()) return;
  const std::vector<CLoop2D> loops = GetPlanLoops();
  for (CRomPlt* plate : {&m_ceiling, &m_floor}) {
    if (only != nullptr && plate != only) continue;
    CSlp* section = plate->GetSlope(0);
    if (section == nullptr) continue;
    const PlacedSection placed(section);
    if (std::unique_ptr<CCutGrpAry> cut = section->CutOutline(loops, plate->IsFloor() ? 0 : 1)) {
      plate->AddSurfaces(*cut, made);
    }
  }
}

int CRoom::UpdateSlopeMesh(std::vector<CTreeElm*>& changed, const std::vector<const CSlp*>* sections) {
  if (!IsAlive() || GetState() != kStateChanged) return 0;
  for (const auto& loop : m_loops) loop->UpdatePoints();
  if (IsOuter()) return 1;
  const auto follows = [sections](const CRomPlt& plate) {
    return sections == nullptr || std::find(sections->begin(), sections->end(), plate.GetSlope(0)) != sections->end();
  };
  const bool ceiling = follows(m_ceiling);
  const bool floor = follows(m_floor);
  if (!ceiling && !floor) return 1;
  // The old surfaces stay with their plates, dead, for the caller's record;
  // the new ones take the finishes of those they replace.
  std::vector<const CPanelBase*> replacedCeilings;
  std::vector<const CPanelBase*> replacedFloors;
  for (CRomPlt* plate : {&m_ceiling, &m_floor}) {
    if (!follows(*plate)) continue;
    for (CContainer* surface : plate->m_surfaces) {
      if (surface->IsAlive()) {
        surface->SetAlive(false);
        changed.push_back(surface);
        (plate->IsFloor() ? replacedFloors : replacedCeilings).push_back(static_cast<CPanelBase*>(surface));
      }
    }
  }
  for (CRomPlt* plate : {&m_ceiling, &m_floor}) {
    if (!follows(*plate)) continue;
    std::vector<CContainer*> old = std::exchange(plate->m_surfaces, {});
    BuildSurfaces(&changed, plate);
    plate->TakeRecutFinishes(plate->IsFloor() ? replacedFloors : replacedCeilings);
    plate->m_surfaces.insert(plate->m_surfaces.begin(), old.begin(), old.end());
  }
  m_dirty = 1;
  return 1;
}

void CRomPlt::TakeFinishes(const std::vector<const CPanelBase*>& replaced) {
  if (replaced.empty()) return;
  for (CContainer* surface : m_surfaces) {
    auto* made = static_cast<CPanelBase*>(surface);
    if (const CPanelBase* old = FindReplacedSurface(*made, replaced)) made->CopyFinish(*old);
  }
}

void CRomPlt::TakeRecutFinishes(const std::vector<const CPanelBase*>& replaced) {
  if (replaced.empty() || m_surfaces.empty()) return;
  // Before any takes a finish, each new surface wears the home's own: a
  // replaced surface wearing another wears one the user gave.
  const auto& home = *static_cast<const CPanelBase*>(m_surfaces.front());
  std::vector<const CPanelBase*> given;
  for (const CPanelBase* old : replaced) {
    if (!home.WearsSameFinish(*old)) given.push_back(old);
  }
  TakeFinishes(replaced);
  std::vector<const CPanelBase*> made;
  for (CContainer* surface : m_surfaces) made.push_back(static_cast<CPanelBase*>(surface));
  const auto wearers = [&](const CPanelBase& finish) {
    return std::count_if(made.begin(), made.end(), [&](const CPanelBase* m) { return m->WearsSameFinish(finish); });
  };
  // A surface may change its finish when it wears one the user did not
  // give, or one another new surface wears too: no finish leaves with it.
  const auto mayChange = [&](const CPanelBase& surface) {
    const bool givenHere =
        std::any_of(given.begin(), given.end(), [&](const CPanelBase* old) { return surface.WearsSameFinish(*old); });
    return !givenHere || wearers(surface) > 1;
  };
  for (const CPanelBase* old : given) {
    if (wearers(*old) > 0) continue;
    // The new surfaces that cover its place, the one covering most first.
    std::vector<const CPanelBase*> covering = made;
    while (const CPanelBase* most = FindReplacedSurface(*old, covering)) {
      const size_t at = std::find(made.begin(), made.end(), most) - made.begin();
      if (mayChange(*most)) {
        static_cast<CPanelBase*>(m_surfaces[at])->CopyFinish(*old);
        break;
      }
      std::erase(covering, most);
    }
  }
}

int CRoom::UpdateMolding(int force, int turn) {
  if (!IsAlive() || IsOuter() || (!m_dirty && !force)) return 0;
  m_floor.UpdateMolding(turn);
  m_ceiling.UpdateMolding(turn);
  m_dirty = 0;
  return 1;
}

void CRomPlt::UpdateMolding(int turn) {
  m_pMolding.reset();
  if (m_pRoom == nullptr || m_pRoom->IsOuter()) return;
  const CRoomDef& def = m_pRoom->m_def;
  if (IsFloor() ? !def.m_skirtingOn : !def.m_corniceOn) return;
  const PlacedSection placed(turn ? GetSlope(0) : nullptr);
  // The cornice hangs down from the ceiling line.
  const double thickness = IsFloor() ? def.m_skirtingThickness : def.m_corniceThickness;
  const double height = IsFloor() ? def.m_skirtingHeight : -def.m_corniceHeight;
  CMldLineAry lines;
  for (int l = 0; l < m_pRoom->GetLoopCount(); ++l) {
    CMldLine* line = lines.Add(m_pRoom->GetLoop(l)->GetMoldingLine(IsFloor() ? 1 : 0));
    line->Sweep(thickness, height);
  }
  m_pMolding = lines.BuildPolygon();
  if (m_pMolding == nullptr || m_pRoom->m_pDoc == nullptr) return;
  m_pMolding->m_pMaterial =
      DefaultMaterialOf(m_pRoom->m_pDoc, IsFloor() ? CModelContext::kMtlSkirting : CModelContext::kMtlCornice);
}
