/*
 * Gathers the elements touched by a tree change into three lists through one shared filter, which
 * turns everything away while treeChanged is down.
 */
#include "light/doc/LightState.h"

#include "core/scene/element/TreeElm.h"

namespace {

template <typename Element>
int Note(const CLightState& state, std::vector<Element*>& list, Element* element, int category) {
  // The null test must come before the category test, which reads through the pointer.
  if (state.treeChanged == 0 || element == nullptr) return 0;
  if (category != 0 && category != element->m_category) return 0;
  // Stores the bare pointer without owning it; an element noted twice is listed twice.
  list.push_back(element);
  return 1;
}

}  // namespace

void CLightState::BeginTreeChanges() {
  treeChanged = 1;
  // Entries from an earlier set that nobody has read yet are lost here.
  treeRemoved.clear();
  treeAdded.clear();
  treeUpdated.clear();
}

int CLightState::NoteRemoved(CElement* element, int category) { return Note(*this, treeRemoved, element, category); }

int CLightState::NoteAdded(CElement* element, int category) { return Note(*this, treeAdded, element, category); }

int CLightState::NoteUpdated(CTreeElm* element, int category) { return Note(*this, treeUpdated, element, category); }
