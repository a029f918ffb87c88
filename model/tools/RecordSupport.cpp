/*
 * Marks dirty the panels of each live room among the given elements, passing over dead rooms and
 * elements of other categories.
 */
#include "model/tools/RecordSupport.h"

#include "core/scene/element/Container.h"
#include "model/rooms/Room.h"

void MarkRoomPanels(const std::vector<CTreeElm*>& elements) {
  for (CTreeElm* element : elements) {
    if (element->m_category != kCategoryRom || !element->IsAlive()) continue;
    std::vector<CContainer*> panels;
    static_cast<CRoom*>(element)->GetPanelAry(panels, 0);
    for (CContainer* panel : panels) panel->SetDirty(1);
  }
}
