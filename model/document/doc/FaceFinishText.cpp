#include "model/document/doc/FaceFinishText.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/element/StructElm.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/undo/UndoRec.h"
#include "model/elements/faces/panels/SidePlt.h"
#include "model/elements/faces/panels/WalPnl.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/TrmPnl.h"
#include "model/elements/structure/walls/Wall.h"

namespace {

constexpr char kJoinedFaces[] = "つながった壁面の仕上げを外しました: ";
constexpr char kCoveredEnds[] = "ふさがった壁の端の面の仕上げを外しました: ";
constexpr char kUndoBringsBack[] = "。元に戻すと戻ります。";

const CWalPnl* AsSidePanel(const CTreeElm* element) {
  return element != nullptr && element->m_type == kTypeWalPnl ? static_cast<const CWalPnl*>(element) : nullptr;
}

bool Overlaps(const CVector2D& a, const CVector2D& b) {
  const double from = std::max(std::min(a.x, a.y), std::min(b.x, b.y));
  const double to = std::min(std::max(a.x, a.y), std::max(b.x, b.y));
  return to - from > kTolerance;
}

void AddName(std::vector<std::string>& names, const CTreeElm& owner) {
  const std::string name = owner.GetTreeInfo()->GetName();
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// The opening, the names and the word that undo brings them back; "" without names.
std::string Told(const char* opening, const std::vector<std::string>& names) {
  if (names.empty()) return "";
  std::string text = opening;
  for (size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ", ") + names[i];
  return text + kUndoBringsBack;
}

}  // namespace

std::string JoinedFacesText(const CUndoRec& rec) {
  std::vector<std::string> names;
  for (const CTreeElm* element : rec.m_added) {
    const CWalPnl* made = AsSidePanel(element);
    if (made == nullptr || !made->IsAlive() || made->m_pPlate->m_pOwner == nullptr) continue;
    const bool lost = std::any_of(rec.m_removed.begin(), rec.m_removed.end(), [made](const CTreeElm* other) {
      const CWalPnl* old = AsSidePanel(other);
      return old != nullptr && !old->IsAlive() && old->m_pPlate == made->m_pPlate &&
             Overlaps(old->m_interval, made->m_interval) && old->WearsDesignedFinish() && !old->WearsSameFinish(*made);
    });
    if (lost) AddName(names, *made->m_pPlate->m_pOwner);
  }
  // A finished piece that no panel of its side stands on any longer: the
  // side now ends where another wall's body covers it (a wall moved onto
  // the stub past its crossing), and no piece took the finish over.
  for (const CTreeElm* element : rec.m_removed) {
    const CWalPnl* old = AsSidePanel(element);
    if (old == nullptr || old->IsAlive() || !old->WearsDesignedFinish()) continue;
    const CStructElm* owner = old->m_pPlate->m_pOwner;
    if (owner == nullptr || !owner->IsAlive()) continue;
    const auto& panels = old->m_pPlate->GetPanels();
    const bool covered = std::none_of(panels.begin(), panels.end(), [old](const auto& panel) {
      return panel->IsAlive() && Overlaps(panel->m_interval, old->m_interval);
    });
    if (covered) AddName(names, *owner);
  }
  // A finished piece that still stands, which a room the edit removed held
  // and no room holds now: no loop of the rebuild runs along it (a wall laid
  // over its own leaves its loop inside that wall's body), so nothing shows
  // the finish until the piece bounds a room again.
  for (const CTreeElm* element : rec.m_removed) {
    if (element == nullptr || element->m_category != kCategoryRom || element->IsAlive()) continue;
    for (const CLinPnl* face : static_cast<const CRoom*>(element)->FacesWithLostFinish()) {
      const CWalPnl* piece = AsSidePanel(face);
      if (piece == nullptr || !piece->IsAlive()) continue;
      const CStructElm* owner = piece->m_pPlate->m_pOwner;
      if (owner != nullptr && owner->IsAlive()) AddName(names, *owner);
    }
  }
  return Told(kJoinedFaces, names);
}

std::vector<const CTrmPnl*> FinishedEnds(const CModelDoc& doc) {
  std::vector<const CTrmPnl*> ends;
  for (const CWall* wall : doc.GetWalls()) {
    if (!wall->IsAlive()) continue;
    for (const CTrmPnl* face : {&wall->m_startFace, &wall->m_endFace}) {
      if (face->IsAlive() && face->WearsDesignedFinish()) ends.push_back(face);
    }
  }
  return ends;
}

std::string CoveredEndsText(const std::vector<const CTrmPnl*>& before) {
  std::vector<std::string> names;
  for (const CTrmPnl* face : before) {
    const CWall* wall = face->m_pWall;
    if (!face->IsAlive() && wall != nullptr && wall->IsAlive()) AddName(names, *wall);
  }
  return Told(kCoveredEnds, names);
}
