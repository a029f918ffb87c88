/*
 * Keeps what is picked and the batch of tree changes, and tells which work plane a pick stands
 * for. The queue calls share one gate that refuses elements until ResetTreeLists has raised
 * m_treeUpdate, so a batch must be opened before its first change. Status texts go through
 * SetStatusText, which raises the info flag along with them.
 */
#include "model/document/state/ModelState.h"

#include <utility>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/element/TreeElm.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/structure/beams/Beam.h"

void CModelState::ClearPreselection() {
  m_preType = 0;
  m_preSubKind = 0;
  m_preselection.clear();
  m_preItem = nullptr;
}

CElement* CModelState::GetSelected(int type) const {
  if (m_selType != type || m_selection.empty()) return nullptr;
  return m_selection.front();
}

CPln* CModelState::GetSelectedSurfacePlane() const {
  if (m_selection.empty()) return nullptr;
  CElement* first = m_selection.front();
  switch (m_selType) {
    case kTypeWalPnl:
      return static_cast<CContainer*>(static_cast<CTreeElm*>(first))->GetWalPln();
    case kTypeBemPnl:
    case kTypeFlrPnl:
    case kTypeCelPnl:
      return static_cast<CContainer*>(static_cast<CTreeElm*>(first))->GetRomPln();
    case kTypeBasPln:
    case kTypeWalPln:
    case kTypeRomPln:
      return static_cast<CPln*>(first);
    default:
      return nullptr;
  }
}

void CModelState::ResetTreeLists() {
  // Read before the flag is set below: otherwise a joining call would take a batch whose flag was
  // cleared for an open one and keep its old entries.
  const bool join = m_joinTreeBatch != 0 && m_treeUpdate != 0;
  m_treeUpdate = 1;
  if (join) return;
  m_treeDelete.clear();
  m_treeAdd.clear();
  m_treeUpdateList.clear();
}

namespace {

int Queue(std::vector<CTreeElm*>& list, uint8_t batchOpen, CTreeElm* element, int category) {
  if (!batchOpen || element == nullptr) return 0;
  if (category != 0 && category != element->m_category) return 0;
  list.push_back(element);
  return 1;
}

}  // namespace

int CModelState::QueueDelete(CTreeElm* element, int category) {
  if (!Queue(m_treeDelete, m_treeUpdate, element, category)) return 0;
  // Reached only when the deletion was accepted. Every copy goes, since Queue lets the same
  // element in more than once.
  std::erase(m_treeAdd, element);
  std::erase(m_treeUpdateList, element);
  return 1;
}

int CModelState::QueueAdd(CTreeElm* element, int category) { return Queue(m_treeAdd, m_treeUpdate, element, category); }

int CModelState::QueueUpdate(CTreeElm* element, int category) {
  return Queue(m_treeUpdateList, m_treeUpdate, element, category);
}

void CModelState::SetStatusText(std::string text) {
  m_statusText = std::move(text);
  m_info = 1;
}

void CModelState::AppendStatusText(const std::string& text) {
  const std::string& shown = m_statusText;
  // "Ready" and "3 walls" give "Ready 3 walls"; after an empty text or a trailing blank no further
  // blank is put in.
  SetStatusText(shown.empty() || shown.back() == ' ' ? shown + text : shown + " " + text);
}
