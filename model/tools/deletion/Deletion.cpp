/*
 * Deletes elements of one kind as a single undoable record, taken from a given list or from the
 * selection. DeleteElements builds the record, applies it at once and then commits it; Undo and
 * Redo go through the same Apply in another mode. The element type picks the branch in each of
 * them. For walls, columns and section edit lines the first deletion hands the record's removed
 * and added lists to the rebuild, and undo and redo work from those lists afterwards.
 */
#include "model/tools/deletion/Deletion.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "model/document/doc/FloorStands.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/tools/common/RecordSupport.h"
#include "model/tools/sections/SectionRecords.h"
#include "model/tools/walls/WallRecords.h"

namespace {

// Doubles as the list of kinds that can be deleted: DeleteElements refuses a type for which this
// gives null.
const char* OperationOf(int type) {
  switch (type) {
    case kTypeWal:
      return "壁の削除";
    case kTypeClm:
      return "柱の削除";
    case kTypeBem:
      return "梁の削除";
    case kTypeAxsX:
    case kTypeAxsY:
    case kTypeAxsFre:
      return "基準線の削除";
    case kTypeSlpEdg:
      return "断面の編集線の削除";
    case kTypePnlAtc:
      return "設置部品の削除";
    default:
      return nullptr;
  }
}

CTreeElm* AsTreeElm(CElement* element) { return dynamic_cast<CTreeElm*>(element); }

// The placement of a beam or part re-cuts the panels it stands in.
void UpdatePlacement(CAttach* attach) {
  if (attach != nullptr) attach->UpdatePanels(1);
}

}  // namespace

std::string CDelRec::GetOperationName() const {
  const char* name = OperationOf(m_elementType);
  return name != nullptr ? name : std::string();
}

// Queues the changes without touching the elements themselves; DeleteElements has already run
// Apply when it commits the record.
void CDelRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  switch (m_elementType) {
    case kTypeWal:
    case kTypeClm:
    case kTypeBem:
    case kTypePnlAtc:
      for (CElement* element : m_elements) doc->m_state.QueueDelete(AsTreeElm(element), 0);
      break;
    case kTypeSlpEdg:
      for (CTreeElm* element : m_removed) doc->m_state.QueueDelete(element, 0);
      for (CTreeElm* element : m_added) doc->m_state.QueueAdd(element, 0);
      break;
    default:
      break;
  }
}

int CDelRec::Undo(CModelDoc* doc) {
  std::optional<CFloorStands> stands;
  if (m_elementType == kTypeSlpEdg) stands.emplace(*doc, DroppedPlacements(m_removed));
  CUndoRec::Undo(doc);
  doc->m_state.m_info = 1;
  // For the other kinds the pointer is null, and their branches of Apply do not read it.
  Apply(doc, Mode::kUndo, stands ? &*stands : nullptr);
  return 1;
}

int CDelRec::Redo(CModelDoc* doc) {
  std::optional<CFloorStands> stands;
  if (m_elementType == kTypeSlpEdg) stands.emplace(*doc);
  CUndoRec::Redo(doc);
  doc->m_state.m_info = 1;
  Apply(doc, Mode::kRedo, stands ? &*stands : nullptr);
  return 1;
}

void CDelRec::Apply(CModelDoc* doc, Mode mode, const CFloorStands* stands) {
  CModelState& state = doc->m_state;
  // True for the first deletion and for redo, false for undo, so one branch can serve both
  // directions.
  const bool out = mode != Mode::kUndo;
  const auto queue = [&state, out](CElement* element) {
    if (out) {
      state.QueueDelete(AsTreeElm(element), 0);
    } else {
      state.QueueAdd(AsTreeElm(element), 0);
    }
  };
  switch (m_elementType) {
    case kTypeWal:
    case kTypeClm:
      // Has to run before the loop below withdraws the elements, while the structure still stands
      // as it was.
      if (mode == Mode::kDelete) m_carried.KeepLive(doc->m_walls, doc->m_columns);
      if (mode == Mode::kUndo) m_carried.PutBack();
      for (CElement* element : m_elements) SetWithdrawn(element, out);
      if (mode == Mode::kDelete) {
        doc->RebuildStructure(m_elements, m_removed, m_added);
        // Returns without queueing, since Do queues the deleted walls and columns.
        doc->FinishRebuild(1);
        return;
      }
      // The rooms to refresh are those that stand after the change: the added ones on redo, the
      // removed ones on undo.
      MarkRoomPanels(out ? m_added : m_removed);
      doc->RebuildAfterEdit(m_elements);
      for (CElement* element : m_elements) queue(element);
      return;
    case kTypeBem:
      for (CElement* element : m_elements) {
        auto* beam = static_cast<CBeam*>(element);
        beam->SetAlive(!out);
        UpdatePlacement(beam->m_pAttach);
        // The first deletion is left out here because Do queues the beams for it.
        if (mode != Mode::kDelete) queue(beam);
      }
      // Runs once after the loop, when the placements of the whole list have been updated.
      doc->UpdateRooms(0);
      return;
    case kTypePnlAtc:
      for (CElement* element : m_elements) {
        auto* attach = static_cast<CAttach*>(element);
        attach->SetAlive(!out);
        UpdatePlacement(attach);
        queue(attach);
      }
      doc->UpdateRooms(0);
      return;
    case kTypeAxsX:
    case kTypeAxsY:
    case kTypeAxsFre:
      // Reference lines need just the flag: no panel is cut, no room updated and nothing queued,
      // here or in Do.
      for (CElement* element : m_elements) element->SetAlive(!out);
      return;
    case kTypeSlpEdg:
      for (CElement* element : m_elements) {
        auto* line = static_cast<CSlpEdg*>(element);
        if (out) {
          TakeOutLine(doc, line);
        } else {
          PutBackLine(line);
        }
      }
      if (mode == Mode::kDelete) {
        std::vector<const CSlp*> sections;
        for (CElement* element : m_elements) {
          const CSlp* section = static_cast<CSlpEdg*>(element)->m_pOwner;
          // Each section is listed once however many of its lines go: three lines from two
          // sections give two entries.
          if (std::find(sections.begin(), sections.end(), section) == sections.end()) sections.push_back(section);
        }
        // The answer is kept in the record so that DeleteElements can add it to the status text.
        m_told = RemeshRooms(doc, sections, m_removed, m_added);
        return;
      }
      RebuildAfterSection(doc, stands != nullptr ? *stands : CFloorStands(*doc));
      // Redo queues the same additions and deletions as Do; undo queues the opposite for both
      // lists.
      for (CTreeElm* element : m_added) out ? state.QueueAdd(element, 0) : state.QueueDelete(element, 0);
      for (CTreeElm* element : m_removed) out ? state.QueueDelete(element, 0) : state.QueueAdd(element, 0);
      return;
    default:
      return;
  }
}

int DeleteElements(CModelDoc* doc, const std::vector<CElement*>& elements) {
  // The first element sets the kind, so a null in front ends the call even when live elements
  // follow.
  if (elements.empty() || elements.front() == nullptr) return 0;
  const int type = elements.front()->m_type;
  const char* operation = OperationOf(type);
  if (operation == nullptr) return 0;
  std::vector<CElement*> live;
  for (CElement* element : elements) {
    // Null, dead and differing entries are passed over: a wall, a beam, a dead wall and another
    // wall make a record of two walls.
    if (element != nullptr && element->IsAlive() && element->m_type == type) live.push_back(element);
  }
  if (live.empty()) return 0;
  auto rec = std::make_unique<CDelRec>(type, std::move(live));
  CModelState& state = doc->m_state;
  state.m_info = 1;
  rec->Apply(doc, CDelRec::Mode::kDelete);
  // What the recut of the rooms said of the parts no new surface took; the
  // heading replaces it.
  const std::string recut = rec->m_told;
  // A deleted edit line leaves its section selected.
  if (type != kTypeSlpEdg) state.ClearSelection();
  const std::string heading = std::string("【") + operation + "】";
  state.SetStatusText(heading);
  // What the deletion took out, then what the recut left out, said after
  // the heading.
  std::string told = doc->Commit(std::move(rec));
  if (!recut.empty()) {
    state.AppendStatusText(recut);
    // Joined with a space only when the commit had something to say; told is the text looked for
    // in the status after UpdateActive.
    told += (told.empty() ? "" : " ") + recut;
  }
  doc->UpdateActive(1);
  // The section of a deleted edit line stays chosen and the selection
  // update writes its text: what left is still said after it.
  if (!told.empty() && state.m_statusText.find(told) == std::string::npos) state.AppendStatusText(told);
  return 1;
}

int DeleteSelected(CModelDoc* doc) {
  const CModelState& state = doc->m_state;
  // Of a larger selection one element at most is deleted: the first, or the edit line that stands
  // second.
  if (state.m_selType == 0 || state.m_selection.empty()) return 0;
  CElement* element = state.m_selection.front();
  // An edit line picked in the selected plate's or section's cross-section.
  if (state.m_selSubKind == kSubKindSlpEdg && state.m_selection.size() > 1) {
    bool hasSection = false;
    if (state.m_selType == kTypeRomPlt) hasSection = static_cast<CRomPlt*>(element)->GetSlope(0) != nullptr;
    if (state.m_selType == kTypeBasPln) hasSection = doc->m_groundSlp != nullptr;
    // Compared as a range, so this relies on the type codes between these two belonging to
    // sections.
    if (state.m_selType >= kTypeEvnSlp && state.m_selType <= kTypeUneSlp) hasSection = true;
    // Without a section to edit, the first selected element stays the one to delete.
    if (hasSection) element = state.m_selection[1];
  }
  return DeleteElements(doc, {element});
}
