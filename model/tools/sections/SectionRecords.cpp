/*
 * Carries out undo and redo for section changes: lines and frames added, lines moved, and sections
 * replaced, raised or turned. Undo and Redo of these records keep one order: CFloorStands notes
 * where parts stand, the CSlpRec step runs, the section itself changes, and RebuildAfterSection
 * brings the document after it. An added line or frame is marked dead when undone, not freed, so
 * that redo can bring back the same object; the record's destructor frees it if it is still dead.
 */
#include "model/tools/sections/SectionRecords.h"

#include <algorithm>
#include <string>
#include <utility>

#include "model/document/doc/FloorStands.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/RoomRecut.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/sections/sections/SlpFrm.h"
#include "model/elements/sections/sections/UneSlp.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "model/elements/structure/rooms/Room.h"

namespace {

// The place of the document's common section of a role, or null.
std::unique_ptr<CSlp>* CommonSlot(CModelDoc* doc, int which) {
  switch (which) {
    case CModelDoc::kSlpGround:
      return &doc->m_groundSlp;
    case CModelDoc::kSlpFloor:
      return &doc->m_floorSlp;
    case CModelDoc::kSlpCeiling:
      return &doc->m_ceilingSlp;
    default:
      return nullptr;
  }
}

// The list of its section that holds the line.
CSlpEdgAry& LinesOf(const CSlpEdg* line) {
  // An owner that is not a CUneSlp is cast to CZigSlp unchecked, so the line must belong to one of
  // these two.
  if (line->m_pOwner->m_type == kTypeUneSlp) return static_cast<CUneSlp*>(line->m_pOwner)->LinesOf(line);
  return static_cast<CZigSlp*>(line->m_pOwner)->m_lines;
}

void SetFrameAlive(CSlpFrm* frame, bool alive) {
  frame->SetAlive(alive);
  for (CSlpEdg* line : frame->m_lines) {
    if (line != nullptr) line->SetAlive(alive);
  }
}

}  // namespace

void RebuildAfterSection(CModelDoc* doc, const CFloorStands& stands) {
  doc->RebuildSections();
  // The stands follow only after RebuildSections, so that the parts go to the floors as the
  // section in place now shapes them.
  stands.Follow();
  doc->FinishRebuild(1);
}

std::string RemeshRooms(CModelDoc* doc, const std::vector<const CSlp*>& sections, std::vector<CTreeElm*>& removed,
                        std::vector<CTreeElm*>& added) {
  // Sections are matched by pointer, not by shape: GetSlope(0) must return the very object in the
  // list.
  const auto follows = [&sections](const CRomPlt& plate) {
    return std::find(sections.begin(), sections.end(), plate.GetSlope(0)) != sections.end();
  };
  std::vector<CRoom*> rooms;
  for (CRoom* room : doc->m_rooms) {
    // Dead rooms stay in m_rooms and are skipped; a room whose floor and ceiling both match is
    // still listed once.
    if (room->IsAlive() && (follows(room->m_floor) || follows(room->m_ceiling))) rooms.push_back(room);
  }
  return RecutRooms(doc, rooms, removed, added, &sections);
}

void TakeOutLine(CModelDoc* doc, CSlpEdg* line) {
  // A line of a frame stands for the whole frame: its sides die and leave the mesh together, and
  // whichever of them is selected leaves the selection.
  if (CSlpFrm* frame = line->m_pFrame) {
    SetFrameAlive(frame, false);
    static_cast<CUneSlp*>(line->m_pOwner)->RemoveFrame(frame);
    for (CSlpEdg* side : frame->m_lines) ForgetSelectedLine(doc, side);
    return;
  }
  line->SetAlive(false);
  static_cast<CZigSlp*>(line->m_pOwner)->RemoveLine(line);
  ForgetSelectedLine(doc, line);
}

void PutBackLine(CSlpEdg* line) {
  if (CSlpFrm* frame = line->m_pFrame) {
    static_cast<CUneSlp*>(line->m_pOwner)->InsertFrame(frame, 0);
    SetFrameAlive(frame, true);
    return;
  }
  // The line must be dead while its place is checked against the live ones.
  static_cast<CZigSlp*>(line->m_pOwner)->InsertLine(line, 1);
  line->SetAlive(true);
}

void ForgetSelectedLine(CModelDoc* doc, const CSlpEdg* line) {
  CModelState& state = doc->m_state;
  // Entry 0 is the section and entry 1 the line picked in it, so cutting the list to one entry
  // keeps the section selected.
  if (state.m_selection.size() < 2 || state.m_selection[1] != line) return;
  state.m_selection.resize(1);
  state.m_selSubKind = 0;
}

void CSlpRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  // The flag gives the direction: true when the change is applied, false when it is undone.
  QueueReplaced(doc, true);
}

// A pending record's surfaces never reached the tree: they are freed with it
// once it is undone and dropped, and must not be left in the tree's lists.
int CSlpRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  if (IsDone()) QueueReplaced(doc, false);
  return 1;
}

int CSlpRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  if (IsDone()) QueueReplaced(doc, true);
  return 1;
}

CSlpEdgAddRec::~CSlpEdgAddRec() {
  // A live line belongs to the section and outlasts the record. A dead one could come back only
  // through this record's Redo, so it is freed here.
  if (!m_line->IsAlive()) static_cast<CZigSlp*>(m_section)->m_lines.Delete(m_line);
}

int CSlpEdgAddRec::Undo(CModelDoc* doc) {
  // The stands must be noted before CSlpRec::Undo, while the parts still stand on the floors of
  // the changed section.
  const CFloorStands stands(*doc, DroppedPlacements(m_removed));
  CSlpRec::Undo(doc);
  TakeOutLine(doc, m_line);
  RebuildAfterSection(doc, stands);
  return 1;
}

int CSlpEdgAddRec::Redo(CModelDoc* doc) {
  const CFloorStands stands(*doc);
  CSlpRec::Redo(doc);
  PutBackLine(m_line);
  RebuildAfterSection(doc, stands);
  return 1;
}

CSlpFrmAddRec::~CSlpFrmAddRec() {
  if (m_frame->IsAlive()) return;
  auto* section = static_cast<CUneSlp*>(m_section);
  // The lines go before the frame, because the loop reads them from the frame. LinesOf finds the
  // list that holds each one.
  for (CSlpEdg* line : m_frame->m_lines) {
    if (line != nullptr) section->LinesOf(line).Delete(line);
  }
  section->m_frames.Delete(m_frame);
}

int CSlpFrmAddRec::Undo(CModelDoc* doc) {
  const CFloorStands stands(*doc, DroppedPlacements(m_removed));
  CSlpRec::Undo(doc);
  // Slot 0 is enough, since TakeOutLine reaches the whole frame through the line's m_pFrame; that
  // slot must not be empty.
  TakeOutLine(doc, m_frame->m_lines[0]);
  RebuildAfterSection(doc, stands);
  return 1;
}

int CSlpFrmAddRec::Redo(CModelDoc* doc) {
  const CFloorStands stands(*doc);
  CSlpRec::Redo(doc);
  PutBackLine(m_frame->m_lines[0]);
  RebuildAfterSection(doc, stands);
  return 1;
}

// Members are set in the order they are declared, so m_newSection takes the raw pointer before
// m_out moves the section away. Declaring m_out first would leave m_newSection null.
CSlpChgRec::CSlpChgRec(CRomPlt* plate, CSlp* oldSection, std::unique_ptr<CSlp> section)
    : m_plate(plate), m_oldSection(oldSection), m_newSection(section.get()), m_out(std::move(section)) {}

CSlpChgRec::~CSlpChgRec() = default;

void CSlpChgRec::HandOverSections(std::vector<std::unique_ptr<CSlp>>& kept) {
  // Nothing is handed over when m_out is null, as after a plate with no section of its own was
  // given one.
  if (m_out != nullptr) kept.push_back(std::move(m_out));
}

// Undo and redo both call this, since a second exchange reverses the first. For a plate with no
// section of its own, the first call puts the new one in the slot and leaves m_out null; the
// second empties the slot and gives the section back to m_out.
void CSlpChgRec::Swap(CModelDoc* doc) {
  std::unique_ptr<CSlp>* slot = m_plate != nullptr ? &m_plate->m_pSlp : CommonSlot(doc, m_newSection->GetWhich());
  if (slot == nullptr) return;
  std::swap(*slot, m_out);
  if (*slot != nullptr) (*slot)->SetAlive(true);
  if (m_out != nullptr) m_out->SetAlive(false);
  // An emptied slot means the plate has no section of its own again, so the one it now follows
  // comes from GetSlope(0).
  CSlp* in = *slot != nullptr ? slot->get() : m_plate->GetSlope(0);
  // A selected section is replaced by the one in place; a line picked in it goes.
  // A selected plate or main plane stays: it leads to the section in place,
  // and a section under the plane's selection type would be read as a plane.
  CModelState& state = doc->m_state;
  if (!state.m_selection.empty() && state.m_selection.front() == m_out.get() && in != nullptr) {
    state.m_selection.assign(1, in);
    state.m_selType = in->m_type;
    state.m_selSubKind = 0;
  }
  if (in != nullptr) state.m_command2 = in->GetKind();
}

int CSlpChgRec::Undo(CModelDoc* doc) {
  const CFloorStands stands(*doc, DroppedPlacements(m_removed));
  CSlpRec::Undo(doc);
  Swap(doc);
  RebuildAfterSection(doc, stands);
  doc->UpdateActive(0);
  return 1;
}

int CSlpChgRec::Redo(CModelDoc* doc) {
  const CFloorStands stands(*doc);
  CSlpRec::Redo(doc);
  Swap(doc);
  RebuildAfterSection(doc, stands);
  doc->UpdateActive(0);
  return 1;
}

int CSlpEdgMovRec::Place(double position, double height) const {
  // A refused place returns before the owner is told, so its lines are not updated for a move that
  // did not happen.
  if (!m_line->SetPos(position, height)) return 0;
  m_line->m_pOwner->OnLineChanged(m_line);
  m_line->m_pOwner->UpdateLines();
  return 1;
}

void CSlpEdgMovRec::PutBack(double position, double height) const {
  if (!m_line->IsAlive()) return;
  // The line takes its seat in the list for the position first, and only then moves there. Unlike
  // Place, this reports no refusal.
  LinesOf(m_line).Reseat(m_line, position);
  m_line->MoveTo(position, height);
  m_line->m_pOwner->OnLineChanged(m_line);
  m_line->m_pOwner->UpdateLines();
}

int CSlpEdgMovRec::Undo(CModelDoc* doc) {
  const CFloorStands stands(*doc, DroppedPlacements(m_removed));
  CSlpRec::Undo(doc);
  PutBack(m_oldPos, m_oldHeight);
  RebuildAfterSection(doc, stands);
  doc->UpdateActive(0);
  return 1;
}

int CSlpEdgMovRec::Redo(CModelDoc* doc) {
  const CFloorStands stands(*doc);
  CSlpRec::Redo(doc);
  PutBack(m_newPos, m_newHeight);
  RebuildAfterSection(doc, stands);
  doc->UpdateActive(0);
  return 1;
}

int CSlpHgtRec::Undo(CModelDoc* doc) {
  const CFloorStands stands(*doc, DroppedPlacements(m_removed));
  CSlpRec::Undo(doc);
  m_section->SetHeight(m_oldHeight);
  // Written after SetHeight so that the saved value is the one that stays: with m_oldHeight 0 and
  // m_oldStoredHeight 100, m_height ends at 100.
  m_section->m_height = m_oldStoredHeight;
  RebuildAfterSection(doc, stands);
  doc->UpdateActive(0);
  return 1;
}

int CSlpHgtRec::Redo(CModelDoc* doc) {
  const CFloorStands stands(*doc);
  CSlpRec::Redo(doc);
  m_section->SetHeight(m_newHeight);
  RebuildAfterSection(doc, stands);
  doc->UpdateActive(0);
  return 1;
}

int CSlpAglRec::Undo(CModelDoc* doc) {
  const CFloorStands stands(*doc, DroppedPlacements(m_removed));
  CSlpRec::Undo(doc);
  // The saved angle is set outright instead of turning back by a difference, so repeated undo and
  // redo gather no rounding error.
  m_section->SetAngle(m_oldAngle);
  RebuildAfterSection(doc, stands);
  doc->UpdateActive(0);
  return 1;
}

int CSlpAglRec::Redo(CModelDoc* doc) {
  const CFloorStands stands(*doc);
  CSlpRec::Redo(doc);
  m_section->SetAngle(m_newAngle);
  RebuildAfterSection(doc, stands);
  doc->UpdateActive(0);
  return 1;
}
