/*
 * Picks the rooms out of a mixed element list by category, which is what makes the cast valid.
 */
#include "model/tools/common/RecordSupport.h"

#include "model/elements/structure/rooms/Room.h"

void MarkRoomPanels(const std::vector<CTreeElm*>& elements) {
  for (CTreeElm* element : elements) {
    if (element->m_category == kCategoryRom && element->IsAlive()) static_cast<CRoom*>(element)->SetPanelFlag(1);
  }
}
