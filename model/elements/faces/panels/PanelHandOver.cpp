#include "model/elements/faces/panels/PanelHandOver.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/PanelHolder.h"
#include "model/elements/faces/panels/RomPnl.h"

namespace {

// Which panels may stand in for one another.
enum class PanelKind { kNone, kSide, kFloor, kCeiling };

PanelKind KindOf(const CTreeElm* element) {
  if (dynamic_cast<const CLinPnl*>(element) != nullptr) return PanelKind::kSide;
  if (const auto* surface = dynamic_cast<const CRomPnl*>(element)) {
    if (surface->IsFloor()) return PanelKind::kFloor;
    if (surface->IsCeiling()) return PanelKind::kCeiling;
  }
  return PanelKind::kNone;
}

// The live panels of the kind among the elements, rooms opened up into their
// panels, in order; `like` left out.
std::vector<CPanelBase*> Candidates(const std::vector<CTreeElm*>& elements, const CPanelBase& like) {
  const PanelKind kind = KindOf(&like);
  std::vector<CPanelBase*> found;
  if (kind == PanelKind::kNone) return found;
  const auto take = [&](CTreeElm* element) {
    auto* panel = dynamic_cast<CPanelBase*>(element);
    if (panel == nullptr || panel == &like || !panel->IsAlive() || KindOf(panel) != kind) return;
    if (std::find(found.begin(), found.end(), panel) == found.end()) found.push_back(panel);
  };
  for (CTreeElm* element : elements) {
    if (element == nullptr) continue;
    if (element->m_category != kCategoryRom) {
      take(element);
      continue;
    }
    std::vector<CContainer*> panels;
    if (const auto* room = dynamic_cast<const CPanelHolder*>(element)) room->GetHeldPanels(panels);
    for (CContainer* panel : panels) take(panel);
  }
  return found;
}

// The attachment is the panel's to hand over: its own byte and its element
// alive, whatever the panel's state. Beams leave with the face they hang on.
bool IsHandedOver(const CAttach* attach, const CPanelBase& from) {
  return attach->GetCarrier() == &from && attach->CElement::IsAlive() && attach->m_pElm != nullptr &&
         attach->m_pElm->IsAlive() && attach->IsNotBeam();
}

}  // namespace

bool CoversPlace(const CPanelBase& panel, const CVector3D& place) {
  const CVector2D plan(place.x, place.y);
  if (const auto* side = dynamic_cast<const CLinPnl*>(&panel)) return side->m_segment.IsNear(plan);
  const CLoop3D* outline = panel.m_pOutline.get();
  return outline != nullptr && outline->GetSize() > 0 && CLoop2D(*outline).IsInside(plan, true);
}

CPanelBase* FindCoveringPanel(const std::vector<CTreeElm*>& elements, const CPanelBase& like, const CVector3D& place) {
  for (CPanelBase* panel : Candidates(elements, like)) {
    if (CoversPlace(*panel, place)) return panel;
  }
  return nullptr;
}

const CPanelBase* FindReplacedSurface(const CPanelBase& made, const std::vector<const CPanelBase*>& replaced) {
  const auto* surface = dynamic_cast<const CRomPnl*>(&made);
  const PanelKind kind = KindOf(&made);
  if (surface == nullptr || kind == PanelKind::kNone || made.m_pOutline == nullptr) return nullptr;
  std::vector<const CPanelBase*> candidates;
  for (const CPanelBase* old : replaced) {
    if (old != nullptr && old != &made && KindOf(old) == kind && old->m_pOutline != nullptr) candidates.push_back(old);
  }
  if (candidates.empty()) return nullptr;
  // The place is sampled on a grid over the outline's box: the candidate that
  // holds the most samples covers the most of it. A place too thin for the
  // grid is stood for by its outline's centre.
  const CLoop2D outline(*made.m_pOutline);
  std::vector<CLoop2D> holes;
  for (const auto& hole : surface->m_holes) {
    if (hole != nullptr) holes.emplace_back(*hole);
  }
  CBox2D box;
  for (const CVector2D& p : outline.points) box.Extend(p);
  constexpr int kSamples = 16;
  std::vector<CVector2D> samples;
  for (int i = 0; i < kSamples; ++i) {
    for (int j = 0; j < kSamples; ++j) {
      const CVector2D p(box.min.x + (box.max.x - box.min.x) * (i + 0.5) / kSamples,
                        box.min.y + (box.max.y - box.min.y) * (j + 0.5) / kSamples);
      if (!outline.IsInside(p, false)) continue;
      if (std::any_of(holes.begin(), holes.end(), [&](const CLoop2D& hole) { return hole.IsInside(p, true); })) {
        continue;
      }
      samples.push_back(p);
    }
  }
  if (samples.empty()) samples.push_back(outline.GetCenter());
  const CPanelBase* best = nullptr;
  int most = 0;
  for (const CPanelBase* old : candidates) {
    const int held = static_cast<int>(std::count_if(samples.begin(), samples.end(), [&](const CVector2D& p) {
      return CoversPlace(*old, CVector3D(p.x, p.y, 0.0));
    }));
    if (held > most) {
      best = old;
      most = held;
    }
  }
  return best;
}

int HandOverAttachments(CPanelBase& from, const std::vector<CTreeElm*>& elements, bool keepOld) {
  // Most panels carry nothing: the new panels are not opened up for them.
  const auto& carried = from.GetAttaches();
  if (std::none_of(carried.begin(), carried.end(), [&](const CAttach* a) { return IsHandedOver(a, from); })) return 0;
  const std::vector<CPanelBase*> targets = Candidates(elements, from);
  if (targets.empty()) return 0;
  int moved = 0;
  // A copy: new attachments join lists, refused ones leave them.
  const std::vector<CAttach*> attaches = from.GetAttaches();
  for (CAttach* attach : attaches) {
    if (!IsHandedOver(attach, from)) continue;
    for (CPanelBase* target : targets) {
      if (!CoversPlace(*target, attach->m_position)) continue;
      CAttach* made = target->TakeOverAttachment(*attach);
      if (made == nullptr) continue;
      if (made->CElement::IsAlive()) {
        ++moved;
        if (!keepOld) delete attach;
        break;
      }
      delete made;
    }
  }
  return moved;
}
