/*
 * Finds a panel's holder by casting to its concrete class and following the pointer stored there.
 */
#include "model/panels/PanelHolder.h"

#include "model/beams/Beam.h"
#include "model/panels/LinPnl.h"
#include "model/panels/RomPnl.h"
#include "model/rooms/Room.h"

CTreeElm* PanelHolder(const CContainer& panel) {
  if (const auto* side = dynamic_cast<const CLinPnl*>(&panel)) return side->m_pRoom;
  if (const auto* surface = dynamic_cast<const CRomPnl*>(&panel)) {
    // The beam wins over the plate when both are set.
    if (surface->m_pBeam != nullptr) return surface->m_pBeam;
    return surface->m_pPlate != nullptr ? surface->m_pPlate->m_pRoom : nullptr;
  }
  return nullptr;
}
