#include "core/scene/attach/AttachHolder.h"

#include <algorithm>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/render/pick/PickContext.h"

namespace {

// The element of the attachment is there, alive and shown.
bool IsElementShown(const CAttach* attach) {
  return attach->m_pElm != nullptr && attach->m_pElm->IsAlive() && !attach->m_pElm->IsHidden();
}

}  // namespace

CAttachHolder::~CAttachHolder() {
  // Each attachment is taken off the list and told to forget this list
  // before it is deleted: its destructor must not reach back into an owner
  // that is being destroyed. What the holder carries goes with it; an
  // attachment that only reaches it (a beam's far end, a door cutting the
  // wall's other face) belongs to its own carrier, and to the undo records
  // that keep it, and only lets go of this holder.
  while (!m_attaches.empty()) {
    CAttach* attach = m_attaches.front();
    std::erase(m_attaches, attach);
    const CAttachHolder* carrier = attach->GetCarrierHolder();
    attach->ForgetHolder(this);
    if (carrier == this || carrier == nullptr) delete attach;
  }
}

CAttachHolder* CAttachHolder::Of(CElement* element) { return dynamic_cast<CAttachHolder*>(element); }

int CAttachHolder::Add(CAttach* attach) {
  ++m_revision;
  m_attaches.push_back(attach);
  return 1;
}

int CAttachHolder::Add(std::unique_ptr<CAttach> attach) { return Add(attach.release()); }

void CAttachHolder::RestoreOrder(const std::vector<CAttach*>& order) {
  const auto listed = [this](const CAttach* attach) {
    return std::count(m_attaches.begin(), m_attaches.end(), attach);
  };
  std::vector<CAttach*> wanted;
  for (CAttach* attach : order) {
    if (std::find(wanted.begin(), wanted.end(), attach) != wanted.end()) continue;
    const auto times = listed(attach);
    if (times > 1) return;
    if (times == 1) wanted.push_back(attach);
  }
  auto next = wanted.begin();
  for (CAttach*& slot : m_attaches) {
    if (std::find(wanted.begin(), wanted.end(), slot) != wanted.end()) slot = *next++;
  }
  ++m_revision;
}

CAttach* CAttachHolder::FindByElement(const CAttachElm* elm) const {
  for (CAttach* attach : m_attaches) {
    if (attach->CElement::IsAlive() && attach->m_pElm == elm) return attach;
  }
  return nullptr;
}

void CAttachHolder::ForEachAttach(CRC* rc) const {
  // A copy: drawing may run tools' code that changes the list or deletes an
  // attachment, which takes itself off the list. Once the list changed, an
  // entry is drawn only while it is still listed.
  const std::vector<CAttach*> attaches = m_attaches;
  const uint64_t revision = m_revision;
  for (CAttach* attach : attaches) {
    if (m_revision != revision && std::find(m_attaches.begin(), m_attaches.end(), attach) == m_attaches.end()) continue;
    attach->Draw(rc);
  }
}

void CAttachHolder::SetOutline(CAttachElm* elm, char flag) {
  for (CAttach* attach : m_attaches) {
    if (attach->m_pElm == elm) attach->m_outline = static_cast<uint8_t>(flag);
  }
}

int CAttachHolder::BuildPlateCuts(const std::vector<CTreeElm*>& panels) {
  // A copy: the panels add their cuts to lists, and refused cuts leave them.
  const std::vector<CAttach*> attaches = m_attaches;
  for (CAttach* attach : attaches) {
    if (!attach->IsAlive() || attach->GetCarrierHolder() != this) continue;
    for (CTreeElm* panel : panels) {
      CAttachHolder* plate = panel != nullptr && panel->m_category == kCategoryPltPnl ? Of(panel) : nullptr;
      if (plate == nullptr) continue;
      CAttach* cut = plate->AttachAt(attach->m_pElm, attach->m_position, 0);
      if (cut == nullptr) continue;
      if (cut->CElement::IsAlive()) break;
      delete cut;
    }
  }
  return 1;
}

CAttach* CAttachHolder::HitTest(CPC* pc) {
  if (pc == nullptr || pc->camera == nullptr) return nullptr;
  const bool elements = (pc->pickMode & CPC::kPickAttachedParts) != 0;
  for (CAttach* attach : m_attaches) {
    // A placement still being made is not there to pick.
    if (attach->GetCarrierHolder() != this || !attach->IsAlive() || attach->m_pending != 0 || !IsElementShown(attach)) {
      continue;
    }
    CAttach* hit = elements ? HitElement(pc, attach) : HitOutline(pc, attach);
    if (hit != nullptr) return hit;
  }
  return nullptr;
}

CAttach* CAttachHolder::HitOutline(CPC* pc, CAttach* attach) const {
  const CLoop3D* outline = attach->GetLinkLoop(attach->GetCarrier());
  if (outline == nullptr || outline->GetSize() == 0) return nullptr;
  if (attach->IsNotBeam()) {
    if (const CVector3D* vertex = outline->HitVertex(pc); vertex != nullptr) {
      pc->hitObject = vertex;
      return attach;
    }
  }
  if (outline->HitTest(pc) == 0) return nullptr;
  pc->hitObject = outline;
  return attach;
}

CAttach* CAttachHolder::HitElement(CPC* pc, CAttach* attach) const {
  if (attach->m_outline != 0) return nullptr;
  CAttachElm* elm = attach->m_pElm;
  if (pc->refSnap == 0 && elm->m_type == kTypePrt) {
    // The attachments that the part carries, each under both placements.
    CAttach* inner = nullptr;
    if (const CAttachHolder* part = Of(elm); part != nullptr) {
      for (CAttach* child : part->m_attaches) {
        if (child->m_outline != 0 || child->m_pending != 0 || !child->CElement::IsAlive() || child->m_pElm == nullptr ||
            !child->m_pElm->IsAlive()) {
          continue;
        }
        const CMatrix3D placement = child->m_placement * attach->m_placement;
        if (child->m_pElm->HitTest(pc, &placement) != nullptr) inner = child;
      }
    }
    if (inner != nullptr) return inner;
  }
  return elm->HitTest(pc, &attach->m_placement) != nullptr ? attach : nullptr;
}
