/*
 * Undo records for adding and moving reference lines. An added line stays on its plane and is
 * switched between alive and dead, while a move writes the old or new coordinates back. Moving a
 * vertical or horizontal line also places the elements bound to it again, and Continue folds the
 * later steps of a drag into one record, so that a single undo leads back to its start.
 */
#include "model/tools/axes/AxisRecords.h"

#include <algorithm>

#include "core/scene/element/TreeElm.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/measuring/axes/LineElements.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/tools/common/RecordSupport.h"
#include "model/tools/common/ToolSupport.h"

CAxsAddRec::~CAxsAddRec() {
  if (m_line != nullptr && !m_line->IsAlive() && m_line->m_pOwner != nullptr) m_line->m_pOwner->RemoveAxis(m_line);
}

int CAxsAddRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  m_line->SetAlive(false);
  return 1;
}

int CAxsAddRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  m_line->SetAlive(true);
  return 1;
}

void CAxsAddRec::Hide(int hide) {
  if (m_line->m_type == kTypeAxsFre) HideElements(std::vector<CAxs*>{m_line}, hide, m_hidden);
}

std::string CAxsAddRec::GetOperationName() const {
  switch (m_line->m_type) {
    case kTypeAxsX:
      return "縦の基準線の追加";
    case kTypeAxsY:
      return "横の基準線の追加";
    default:
      return "斜めの基準線の追加";
  }
}

std::string CAxsMovRec::GetOperationName() const {
  return m_line->m_type == kTypeAxsX ? "縦の基準線の移動" : "横の基準線の移動";
}

void CAxsMovRec::MoveTo(double position) const {
  const bool vertical = m_line->m_type == kTypeAxsX;
  // A vertical line moved to 500 sets x to 500 in each bound point and leaves y alone.
  for (CVector2D* point : m_points) (vertical ? point->x : point->y) = position;
  m_line->m_value = position;
  m_line->Update();
}

bool CAxsMovRec::ReplacedOnlyRooms() const {
  const auto room = [](const CTreeElm* element) { return element->m_category == kCategoryRom; };
  // Also true when nothing was replaced, as all_of holds for an empty list.
  return std::all_of(m_removed.begin(), m_removed.end(), room) && std::all_of(m_added.begin(), m_added.end(), room);
}

// Say this record removed room A and made B, and the step removes B and makes C: B is dropped,
// leaving A removed and C added. m_oldPos keeps the start of the drag.
void CAxsMovRec::Continue(CAxsMovRec& step) {
  std::vector<CTreeElm*> dropped;
  for (CTreeElm* element : step.m_removed) {
    const auto made = std::find(m_added.begin(), m_added.end(), element);
    if (made == m_added.end()) {
      m_removed.push_back(element);
    } else {
      // Made by this drag and gone again: nothing brings it back.
      m_added.erase(made);
      dropped.push_back(element);
    }
  }
  m_added.insert(m_added.end(), step.m_added.begin(), step.m_added.end());
  m_newPos = step.m_newPos;
  step.m_removed.clear();
  step.m_added.clear();
  // Runs last, when neither record lists these rooms any more.
  FreeDead(dropped);
}

int CAxsMovRec::Restore(CModelDoc* doc, double position) {
  MoveTo(position);
  if (!m_elements.empty()) MoveOnLine(*m_line->m_pOwner, doc, m_elements);
  // A pending step leaves the typed value alone, so taking it back does not overwrite an entry
  // being typed.
  if (IsDone()) {
    doc->UpdateActive(0);
    doc->m_state.m_typedValue.Set(m_line->m_value);
    doc->m_state.m_info = 1;
  }
  return 1;
}

int CAxsMovRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  return Restore(doc, m_oldPos);
}

int CAxsMovRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  return Restore(doc, m_newPos);
}

void CAxsMovFreRec::Place(CModelDoc* doc, const CLine2D& segment) const {
  m_line->SetLine(segment);
  m_line->Update();
  // Written for pending steps too: a caller that needs the typed ends must copy them before
  // undoing one.
  doc->m_state.m_start = SetPoint(segment.start);
  doc->m_state.m_end = SetPoint(segment.end);
}

int CAxsMovFreRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  Place(doc, m_oldLine);
  if (IsDone()) doc->UpdateActive(0);
  return 1;
}

int CAxsMovFreRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  Place(doc, m_newLine);
  if (IsDone()) doc->UpdateActive(0);
  return 1;
}

// Needs no type test as in CAxsAddRec, since AxisMoveFreeTool selects diagonal lines only.
void CAxsMovFreRec::Hide(int hide) { HideElements(std::vector<CAxs*>{m_line}, hide, m_hidden); }
