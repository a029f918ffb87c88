/*
 * Compares the panels an undo record added with those it removed and names each wall or column
 * where a designed finish was lost. An added live panel counts when a removed dead one lay on the
 * same plate, overlapped it and wore a different designed finish.
 */
#include "model/document/doc/JoinedFacesText.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/element/StructElm.h"
#include "model/document/undo/UndoRec.h"
#include "model/elements/faces/panels/SidePlt.h"
#include "model/elements/faces/panels/WalPnl.h"

namespace {

constexpr char kJoinedFaces[] = "つながった壁面の仕上げを外しました: ";
constexpr char kUndoBringsBack[] = "。元に戻すと戻ります。";

const CWalPnl* AsSidePanel(const CTreeElm* element) {
  return element != nullptr && element->m_type == kTypeWalPnl ? static_cast<const CWalPnl*>(element) : nullptr;
}

// Each interval may run either way, so its ends are sorted first. (3, 0) and (2, 5) share 2 to 3
// and overlap; (0, 2) and (2, 5) only touch, leave a length of 0 and do not.
bool Overlaps(const CVector2D& a, const CVector2D& b) {
  const double from = std::max(std::min(a.x, a.y), std::min(b.x, b.y));
  const double to = std::min(std::max(a.x, a.y), std::max(b.x, b.y));
  return to - from > kTolerance;
}

}  // namespace

std::string JoinedFacesText(const CUndoRec& rec) {
  std::vector<std::string> names;
  for (const CTreeElm* element : rec.m_added) {
    const CWalPnl* made = AsSidePanel(element);
    if (made == nullptr || !made->IsAlive()) continue;
    const bool lost = std::any_of(rec.m_removed.begin(), rec.m_removed.end(), [made](const CTreeElm* other) {
      const CWalPnl* old = AsSidePanel(other);
      return old != nullptr && !old->IsAlive() && old->m_pPlate == made->m_pPlate &&
             Overlaps(old->m_interval, made->m_interval) && old->WearsDesignedFinish() && !old->WearsSameFinish(*made);
    });
    const CStructElm* owner = made->m_pPlate->m_pOwner;
    if (!lost || owner == nullptr) continue;
    const std::string name = owner->GetTreeInfo()->GetName();
    // Several joined panels can belong to one owner, so a name is listed once, in the order first
    // met.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  if (names.empty()) return "";
  std::string text = kJoinedFaces;
  for (size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ", ") + names[i];
  return text + kUndoBringsBack;
}
