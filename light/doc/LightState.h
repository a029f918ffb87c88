#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/mesh/PgnAttr.h"
#include "light/solver/driver/ClcState.h"

class CElement;
class CLightDoc;
class CTreeElm;

// What a light document tells its host and what the host writes back: flag
// bytes the view polls and clears, the status text, selection and highlight,
// the tree change lists, the set-up and progress (what the calculation shares
// with the document is its base). The modelling engine writes the attribute
// slot before each panel it hands over.
class CLightState : public CClcState {
 public:
  // Starts a new set of tree changes: raises treeChanged and empties the lists.
  void BeginTreeChanges();
  // Append the element to a list while treeChanged is raised and category is
  // 0 or the element's own; 1 when appended.
  int NoteRemoved(CElement* element, int category);
  int NoteAdded(CElement* element, int category);
  int NoteUpdated(CTreeElm* element, int category);

  CLightDoc* document = nullptr;
  uint8_t canUndo = 0;
  uint8_t canRedo = 0;
  uint8_t treeChanged = 0;
  uint8_t calcChanged = 0;
  uint8_t visibleChanged = 0;
  uint8_t calcFinished = 0;
  std::string endText;    // what the view tells when calcFinished is raised
  int32_t pickFlags = 0;  // bit 0 pick enabled, bit 16 highlight only
  int32_t highlightType = 0;
  int32_t highlightPart = 0;
  std::vector<CElement*> highlight;
  int32_t selectType = 0;
  int32_t selectPart = 0;
  CVector3D pickPoint;
  int32_t toolId = -1;
  std::vector<CElement*> treeRemoved;
  std::vector<CElement*> treeAdded;
  std::vector<CTreeElm*> treeUpdated;
  double patchSize = 0.0;
  CPgnAttr panelMeshAttr;  // mesh setting of the panel being added
  uint8_t modified = 0;
  uint8_t calculating = 0;  // 0 idle, 1 a calculation runs, 3 a long operation of the view
  uint8_t displayType = 0;
  uint8_t colorType = 0;
};
