/*
 * Supplies the defaults a surface panel falls back on, and a walk that shows or hides the panel
 * together with what it carries.
 */
#include "core/scene/attach/Container.h"

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"

CContainer::CContainer() { m_category = kCategoryPnl; }

CLoop3D* CContainer::GetLoop() { return nullptr; }

CLoop3D* CContainer::GetOutline() { return nullptr; }

CContainer* CContainer::GetFacingPanel(const CVector3D& /*point*/) { return nullptr; }

CPln* CContainer::GetPlane(int /*ownOnly*/) { return nullptr; }

CPln* CContainer::GetWalPln() { return nullptr; }

CPln* CContainer::GetRomPln() { return nullptr; }

CVector2D CContainer::ToPanel2D(const CVector3D& /*point*/) const { return {}; }

void CContainer::SetDisplayTree(CElement* excepted, std::vector<CTreeElm*>* changed) {
  const uint8_t state = excepted != nullptr ? kDisplayHidden : kDisplayShown;
  GetTreeInfo()->SetDisplay(state);
  if (changed != nullptr) changed->push_back(this);
  for (CAttach* attach : GetAttaches()) {
    // The list also holds attachments that only cut this panel; their elements keep their display
    // state.
    if (!attach->IsAlive() || attach->GetCarrier() != this) continue;
    CAttachElm* element = attach->m_pElm;
    // The excepted element is not entered, so its own state and whatever it carries stay
    // untouched.
    if (element != nullptr && element != excepted) element->SetDisplayTree(excepted, changed);
  }
}
