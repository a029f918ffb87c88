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
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/PanelHolder.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/reference/planes/SurfacePln.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/sections/sections/SlpFrm.h"
#include "model/elements/structure/rooms/Room.h"

namespace {}  // namespace

void ShowOperation(CModelDoc* doc, const CUndoRec& rec, int kind) {
  const std::string name = rec.GetOperationName();
  if (rec.IsDone() && !name.empty()) SetToolText(doc, name, kind);
}

namespace {

// The room whose floor or ceiling has the section as its own, or null.
const CRoom* RoomOwning(const CModelDoc& doc, const CElement& section) {
  for (const CRoom* room : doc.m_rooms) {
    if (room->m_floor.m_pSlp.get() == &section || room->m_ceiling.m_pSlp.get() == &section) return room;
  }
  return nullptr;
}

// What holds the element and frees it along with itself, or null: a
// placement's carrier, a surface plane's surface, a reference line's plane,
// an edit line's or frame's section, a room's own section's room, a plate's
// room, a floor or ceiling surface's room, a beam face's beam, a wall or
// column face's wall or column.
const CElement* HolderOf(const CModelDoc& doc, const CElement& element) {
  switch (element.m_type) {
    case kTypeEvnSlp:
    case kTypeZigSlp:
    case kTypeUneSlp:
      return RoomOwning(doc, element);
    case kTypePnlAtc:
      return static_cast<const CAttach&>(element).GetCarrier();
    case kTypeWalPln:
    case kTypeRomPln:
      return static_cast<const CSurfacePln&>(element).GetSurface();
    case kTypeAxsX:
    case kTypeAxsY:
    case kTypeAxsFre:
      return static_cast<const CAxs&>(element).m_pOwner;
    case kTypeSlpEdg:
      return static_cast<const CSlpEdg&>(element).m_pOwner;
    case kTypeSlpFrm:
      return static_cast<const CSlpFrm&>(element).m_pOwner;
    case kTypeRomPlt:
      return static_cast<const CRomPlt&>(element).m_pRoom;
    default:
      break;
  }
  if (const auto* surface = dynamic_cast<const CRomPnl*>(&element)) return PanelHolder(*surface);
  if (const auto* face = dynamic_cast<const CLinPnl*>(&element)) {
    auto* owned = const_cast<CLinPnl*>(face);
    if (CTreeElm* wall = owned->GetOwner(CLinPnl::kOwnerWall)) return wall;
    return owned->GetOwner(CLinPnl::kOwnerColumn);
  }
  return nullptr;
}

// Records that go free the dead elements they keep, and with each what it
// holds: a selection or pre-selection that still names one of those (a part
// that an undo took away while it was chosen, a placement on a ceiling of a
// room that an undone column had made) lets go of it first.
bool IsGone(const CModelDoc& doc, const CElement* element) {
  if (element == nullptr) return false;
  return !element->IsAlive() || IsGone(doc, HolderOf(doc, *element));
}

void ForgetDeadPicks(CModelDoc& doc) {
  CModelState& state = doc.m_state;
  const auto holdsDead = [&doc](const std::vector<CElement*>& picked) {
    return std::any_of(picked.begin(), picked.end(), [&doc](const CElement* e) { return IsGone(doc, e); });
  };
  if (holdsDead(state.m_selection)) state.ClearSelection();
  if (holdsDead(state.m_preselection)) state.ClearPreselection();
}

// The redo tail goes, top first.
void DropRedoTail(CModelDoc& doc, std::vector<std::unique_ptr<CUndoRec>>& undo, int index) {
  if (static_cast<int>(undo.size()) > index) ForgetDeadPicks(doc);
  while (static_cast<int>(undo.size()) > index) undo.pop_back();
}

}  // namespace

int CModelDoc::PushUndo(std::unique_ptr<CUndoRec> rec, int apply) {
  DropRedoTail(*this, m_undo, m_undoIndex);
  CUndoRec* pushed = m_undo.emplace_back(std::move(rec)).get();
  if (apply) pushed->Redo(this);
  m_finishedEnds = FinishedEnds(*this);
  pushed->m_done = 1;
  ++m_undoIndex;
  m_state.m_canUndo = 1;
  m_state.m_canRedo = 0;
  return 1;
}

std::string CModelDoc::Commit(std::unique_ptr<CUndoRec> rec) {
  // Taken first: a record may give itself up to the one before it on Do.
  std::string rooms = RoomChangeText(*this, *rec);
  for (const std::string& faces : {JoinedFacesText(*rec), CoveredEndsText(m_finishedEnds)}) {
    if (!faces.empty()) rooms += (rooms.empty() ? "" : " ") + faces;
  }
  CUndoRec* committed = rec.get();
  PushUndo(std::move(rec), 0);
  committed->Do(this);
  // Said after what the tool wrote, a blank between.
  if (!rooms.empty()) m_state.AppendStatusText(rooms);
  return rooms;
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
  DropRedoTail(*this, m_undo, m_undoIndex);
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
  if (GetUndoCount() > firstDropped) ForgetDeadPicks(*this);
  while (GetUndoCount() > firstDropped) {
    // Only a dropped record that was applied moves the index; one of the
    // redo tail was already above it.
    if (GetUndoCount() <= m_undoIndex) --m_undoIndex;
    m_undo.pop_back();
  }
  return 1;
}
