/*
 * Finds the designed finishes that a change has taken off wall ends and words a notice about them.
 * FinishedEnds runs before the change and CoveredEndsText takes its result afterwards: a face that
 * has died since, on a wall still alive, counts as covered. The list holds bare pointers, so the
 * faces must stay allocated in between.
 */
#include "model/document/doc/CoveredEndsText.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/walls/TrmPnl.h"
#include "model/elements/structure/walls/Wall.h"

namespace {

constexpr char kCovered[] = "ふさがった壁の端の面の仕上げを外しました: ";
constexpr char kUndoBringsBack[] = "。元に戻すと戻ります。";

}  // namespace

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
    if (face->IsAlive() || wall == nullptr || !wall->IsAlive()) continue;
    const std::string name = wall->GetTreeInfo()->GetName();
    // A wall with both ends covered appears twice in the list but is named once; walls that share
    // a name are merged as well.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  if (names.empty()) return "";
  std::string text = kCovered;
  for (size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ", ") + names[i];
  return text + kUndoBringsBack;
}
