/*
 * Finds the element behind a panel by testing the panel's class, taking the holder pointer that
 * class keeps, and asking the holder through its interface.
 */
#include "model/elements/faces/panels/PanelHolder.h"

#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/RomPnl.h"

namespace {

// A placeholder surface made with a null plate has no holder, so null passes through here instead
// of being dereferenced.
CTreeElm* ElementOf(CPanelHolder* holder) { return holder != nullptr ? holder->GetHolderElement() : nullptr; }

}  // namespace

CTreeElm* PanelHolder(const CContainer& panel) {
  if (const auto* side = dynamic_cast<const CLinPnl*>(&panel)) return ElementOf(side->m_pRoom.Get());
  if (const auto* surface = dynamic_cast<const CRomPnl*>(&panel)) {
    // Each constructor sets only one of the two pointers, so a null beam means the plate decides;
    // Get() avoids the typed conversion, which needs the holder's complete class.
    if (surface->m_pBeam.Get() != nullptr) return ElementOf(surface->m_pBeam.Get());
    return ElementOf(surface->m_pPlate.Get());
  }
  return nullptr;
}
