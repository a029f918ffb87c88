#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "model/document/doc/FaceFinishText.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/RoomChangeText.h"
#include "model/document/state/StatusText.h"
#include "model/document/undo/UndoRec.h"
#include "model/elements/structure/rooms/Room.h"

namespace {}  // namespace

void ShowOperation(CModelDoc* doc, const CUndoRec& rec, int kind) {
  const std::string name = rec.GetOperationName();
  if (rec.IsDone() && !name.empty()) SetToolText(doc, name, kind);
}

namespace {

// Records that go free the dead elements they keep, and a dead panel what
// it carries: a selection or pre-selection that still names one (a part that
// an undo took away while it was chosen, with the surface a change had set it
// on) lets go of it first.
bool IsGone(const CElement* element) {
  if (element == nullptr) return false;
  if (!element->IsAlive()) return true;
  // A room's floor or ceiling lives inside the room and goes with it.
  if (element->m_type == kTypeRomPlt) {
    const CRoom* room = static_cast<const CRomPlt*>(element)->m_pRoom;
    return room != nullptr && !room->IsAlive();
  }
  if (element->m_type != kTypePnlAtc) return false;
  const CTreeElm* carrier = static_cast<const CAttach*>(element)->GetCarrier();
  return carrier != nullptr && !carrier->IsAlive();
}

void ForgetDeadPicks(CModelState& state) {
  const auto holdsDead = [](const std::vector<CElement*>& picked) {
    return std::any_of(picked.begin(), picked.end(), IsGone);
  };
  if (holdsDead(state.m_selection)) state.ClearSelection();
  if (holdsDead(state.m_preselection)) state.ClearPreselection();
}

// The redo tail goes, top first.
void DropRedoTail(CModelState& state, std::vector<std::unique_ptr<CUndoRec>>& undo, int index) {
  if (static_cast<int>(undo.size()) > index) ForgetDeadPicks(state);
  while (static_cast<int>(undo.size()) > index) undo.pop_back();
}

}  // namespace

int CModelDoc::PushUndo(std::unique_ptr<CUndoRec> rec, int apply) {
  DropRedoTail(m_state, m_undo, m_undoIndex);
  CUndoRec* pushed = m_undo.emplace_back(std::move(rec)).get();
  if (apply) pushed->Redo(this);
  m_finishedEnds = FinishedEnds(*this);
  pushed->m_done = 1;
  ++m_undoIndex;
  m_state.m_canUndo = 1;
  m_state.m_canRedo = 0;
  return 1;
}

void CModelDoc::Commit(std::unique_ptr<CUndoRec> rec) {
  // Taken first: a record may give itself up to the one before it on Do.
  std::string rooms = RoomChangeText(*this, *rec);
  for (const std::string& faces : {JoinedFacesText(*rec), CoveredEndsText(m_finishedEnds)}) {
    if (!faces.empty()) rooms += (rooms.empty() ? "" : " ") + faces;
  }
  CUndoRec* committed = rec.get();
  PushUndo(std::move(rec), 0);
  committed->Do(this);
  // Said after what the tool wrote, a blank between.
  if (!rooms.empty()) {
    const std::string& shown = m_state.m_statusText;
    m_state.SetStatusText(shown.empty() || shown.back() == ' ' ? shown + rooms : shown + " " + rooms);
  }
}

int CModelDoc::Undo() {
  if (m_undoIndex < 1) return 0;
  m_state.ResetTreeLists();
  --m_undoIndex;
  CUndoRec& rec = *m_undo[static_cast<size_t>(m_undoIndex)];
  rec.Undo(this);
  m_finishedEnds = FinishedEnds(*this);
  if (!rec.WritesUndoText()) ShowOperation(this, rec, kToolTextUndone);
  // The document no longer holds what was saved, even when the undone step
  // came before the save.
  m_state.m_modified = 1;
  m_state.m_canUndo = m_undoIndex > 0;
  m_state.m_canRedo = m_undoIndex < GetUndoCount();
  return 1;
}

int CModelDoc::Redo() {
  if (m_undoIndex >= GetUndoCount()) return 0;
  m_state.ResetTreeLists();
  CUndoRec& rec = *m_undo[static_cast<size_t>(m_undoIndex)];
  rec.Redo(this);
  m_finishedEnds = FinishedEnds(*this);
  ShowOperation(this, rec, kToolTextRedone);
  m_state.m_modified = 1;
  ++m_undoIndex;
  m_state.m_canUndo = m_undoIndex > 0;
  m_state.m_canRedo = m_undoIndex < GetUndoCount();
  return 1;
}

void CModelDoc::NoteUnrecordedChange() {
  DropRedoTail(m_state, m_undo, m_undoIndex);
  m_state.m_canRedo = 0;
  m_state.m_modified = 1;
}

int CModelDoc::DropUndo(const CUndoRec* rec, int keep) {
  int found = -1;
  for (int i = GetUndoCount() - 1; i >= 0; --i) {
    if (m_undo[static_cast<size_t>(i)].get() == rec) {
      found = i;
      break;
    }
  }
  if (found < 0) return 0;
  const int firstDropped = keep ? found + 1 : found;
  if (GetUndoCount() > firstDropped) ForgetDeadPicks(m_state);
  while (GetUndoCount() > firstDropped) {
    // Only a dropped record that was applied moves the index; one of the
    // redo tail was already above it.
    if (GetUndoCount() <= m_undoIndex) --m_undoIndex;
    m_undo.pop_back();
  }
  return 1;
}
