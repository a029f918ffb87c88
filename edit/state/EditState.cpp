/*
 * Keeps what the view reads from an edit document: selection, hover, status text and the tree
 * change lists. Changes raise a flag byte here and the view clears it. Tree elements are taken
 * only after BeginTreeStep has opened a batch, which also empties the lists of the one before.
 */
#include "edit/state/EditState.h"

#include <algorithm>
#include <utility>

#include "core/scene/element/Element.h"

namespace {

// Duplicates are not looked for: an element queued twice is listed twice.
int Queue(std::vector<CElement*>& list, bool open, CElement* element, int8_t category) {
  if (!open || element == nullptr) return 0;
  if (category != 0 && category != element->m_category) return 0;
  list.push_back(element);
  return 1;
}

bool AnyDead(const std::vector<CElement*>& list) {
  // Null entries are passed over, as SetSelection stores a null element too.
  return std::any_of(list.begin(), list.end(), [](const CElement* e) { return e != nullptr && !e->IsAlive(); });
}

CElement* FirstOfKind(const std::vector<CElement*>& list, int listKind, int kind) {
  return listKind == kind && !list.empty() ? list.front() : nullptr;
}

}  // namespace

void CEditState::BeginTreeStep() {
  m_treeRemoved.clear();
  m_treeAdded.clear();
  m_treeChanged.clear();
  m_treeValid = 1;
}

int CEditState::AddTreeRemoved(CElement* element, int8_t category) {
  return Queue(m_treeRemoved, m_treeValid != 0, element, category);
}

int CEditState::AddTreeAdded(CElement* element, int8_t category) {
  return Queue(m_treeAdded, m_treeValid != 0, element, category);
}

int CEditState::AddTreeChanged(CElement* element, int8_t category) {
  return Queue(m_treeChanged, m_treeValid != 0, element, category);
}

void CEditState::SetSelection(int kind, int sub, CElement* element) {
  // Has to come first, as it sets the kind and sub-index to 0; it also raises m_selChanged.
  ClearSelection();
  m_selKind = kind;
  m_selSub = sub;
  m_selList.push_back(element);
}

void CEditState::ClearSelection() {
  m_selKind = 0;
  m_selSub = 0;
  m_hoverKind = 0;
  m_hoverSub = 0;
  m_selList.clear();
  m_selPolys.clear();
  m_hoverList.clear();
  m_selChanged = 1;
}

void CEditState::DropDead() {
  // One dead element empties both lists, live elements included.
  if (AnyDead(m_selList) || AnyDead(m_hoverList)) ClearSelection();
}

CElement* CEditState::GetSelected(int kind) const { return FirstOfKind(m_selList, m_selKind, kind); }

CElement* CEditState::GetHovered(int kind) const { return FirstOfKind(m_hoverList, m_hoverKind, kind); }

void CEditState::SetInfo(std::string text) {
  m_info = std::move(text);
  m_infoChanged = 1;
}
