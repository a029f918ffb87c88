/*
 * Adds, moves and deletes the fixed areas of a part's axes as commands that can be undone. The
 * edit is carried out on the document's area set when the command is made, by Make or by the
 * constructor of a delete, and SyncFixedAxis then brings the part's ranges into line with the set.
 * A command keeps values instead of pointers: adding and deleting find their area again by its
 * range, moving by its index in the set. A refused add or move leaves a status text and gives no
 * command.
 */
#include "edit/size/StcCmd.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/element/ElementType.h"
#include "edit/doc/EditMng.h"
#include "edit/marker/StcBox.h"

namespace {

constexpr std::array<const char*, 3> kInfoFixedAdd = {"【幅の固定領域の追加】 ", "【奥行の固定領域の追加】 ",
                                                      "【高さの固定領域の追加】 "};
constexpr std::array<const char*, 3> kInfoFixedMove = {"【幅の固定領域の移動】 ", "【奥行の固定領域の移動】 ",
                                                       "【高さの固定領域の移動】 "};
constexpr char kInfoFixedAddUndo[] = "【固定領域の追加の取り消し】";
constexpr char kInfoFixedAddRedo[] = "【固定領域の追加のやり直し】";
constexpr char kInfoFixedMoveUndo[] = "【固定領域の移動の取り消し】";
constexpr char kInfoFixedMoveRedo[] = "【固定領域の移動のやり直し】";
constexpr char kInfoFixedDelete[] = "【固定領域の削除】";
constexpr char kInfoFixedDeleteUndo[] = "【固定領域の削除の取り消し】";
constexpr char kInfoFixedDeleteRedo[] = "【固定領域の削除のやり直し】";

// The codes run on from kTypeStcBX, so 46, 47 and 48 become 0, 1 and 2, the index of the header
// tables and of the area sets.
int AxisOfCode(uint8_t axisCode) { return axisCode - kTypeStcBX; }

// Adds an area of the range to its set and the part's ranges; null when the
// set refuses it.
CStcBox* AddFixedArea(CEditMng* doc, uint8_t axisCode, const CVector2D& range) {
  CStcBox* area = doc->FixedSet(AxisOfCode(axisCode)).Add(static_cast<int8_t>(axisCode), range);
  if (area != nullptr) doc->SyncFixedAxis(axisCode, true);
  return area;
}

// The area of the axis's set with this range. Commands find their area by
// its range, never by its address: undoing a delete adds a new area in place
// of the one deleted, and the commands before it in the list must reach that
// one. Areas never touch, so a range names at most one.
CStcBox* FindFixedArea(CEditMng* doc, uint8_t axisCode, const CVector2D& range) {
  for (const std::unique_ptr<CStcBox>& area : doc->FixedSet(AxisOfCode(axisCode)).m_areas) {
    if (std::fabs(area->m_start - range.x) < kTolerance && std::fabs(area->m_end - range.y) < kTolerance) {
      return area.get();
    }
  }
  return nullptr;
}

}  // namespace

namespace edt {

// A code outside the three axes makes at() throw std::out_of_range instead of reading past the
// table.
const char* FixedAddHeader(uint8_t axisCode) { return kInfoFixedAdd.at(static_cast<size_t>(AxisOfCode(axisCode))); }

const char* FixedMoveHeader(uint8_t axisCode) { return kInfoFixedMove.at(static_cast<size_t>(AxisOfCode(axisCode))); }

void RemoveFixedArea(CEditMng* doc, CStcBox* area) {
  const auto axisCode = static_cast<uint8_t>(area->m_type);
  // Marked dead first, so that UpdateStatus drops a selection or hover holding the area while it
  // is still in its set. Removing it before that would leave the lists with a pointer to an area
  // the set no longer owns.
  area->SetAlive(false);
  doc->UpdateStatus();
  doc->FixedSet(AxisOfCode(axisCode)).Remove(area);
  doc->SyncFixedAxis(axisCode, true);
}

}  // namespace edt

std::unique_ptr<CStcAddCmd> CStcAddCmd::Make(CEditMng* doc, uint8_t axisCode, double v) {
  const char* header = edt::FixedAddHeader(axisCode);
  // The area starts without width: v = 300 gives [300, 300], and moving an edge widens it.
  CStcBox* area = AddFixedArea(doc, axisCode, CVector2D(v, v));
  if (area == nullptr) {
    doc->m_state.SetInfo(std::string(header) + edt::kInfoFixedAddRefused);
    return nullptr;
  }
  doc->m_state.m_value.Set(v);
  doc->UpdateStatus();
  // Comes after UpdateStatus, which writes a status text of its own and would replace the header.
  doc->m_state.SetInfo(header);
  return std::make_unique<CStcAddCmd>(axisCode, v);
}

int CStcAddCmd::Undo(CEditMng* doc) {
  CStcBox* area = FindFixedArea(doc, m_axisCode, CVector2D(m_value, m_value));
  if (CEditCmd::Undo(doc) == 0 || area == nullptr) return 0;
  edt::RemoveFixedArea(doc, area);
  if (IsDone()) doc->m_state.SetInfo(kInfoFixedAddUndo);
  return 1;
}

int CStcAddCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  AddFixedArea(doc, m_axisCode, CVector2D(m_value, m_value));
  if (IsDone()) doc->m_state.SetInfo(kInfoFixedAddRedo);
  return 1;
}

std::unique_ptr<CStcMovCmd> CStcMovCmd::Make(CEditMng* doc, CStcBox* area, int32_t edge, double v) {
  const auto axisCode = static_cast<uint8_t>(area->m_type);
  const char* header = edt::FixedMoveHeader(axisCode);
  // Read before MoveEdge changes the edge, as Undo needs the old place.
  const double old = edge == kStartEdge ? area->m_start : area->m_end;
  // MoveEdge gets v by address and may change it to keep the edge inside the box. The status value
  // and the command below take the v it leaves, not the one asked for.
  if (area->MoveEdge(edge, &v) == 0) {
    doc->m_state.SetInfo(std::string(header) + edt::kInfoFixedMoveRefused);
    return nullptr;
  }
  // An index outlives the area's address, which changes when a delete is undone and a new area
  // takes its place.
  const int32_t index = doc->FixedSet(AxisOfCode(axisCode)).IndexOf(area);
  doc->m_state.m_value.Set(v);
  doc->UpdateStatus();
  // The part keeps the moved range, so that it is stored with the part.
  doc->SyncFixedAxis(axisCode, true);
  doc->m_state.SetInfo(header);
  return std::make_unique<CStcMovCmd>(axisCode, edge, index, old, v);
}

bool CStcMovCmd::Changes() const { return std::fabs(m_oldValue - m_newValue) >= kTolerance; }

// Serves both directions: for an end moved from 200 to 260, Undo passes 200 and Redo 260. An index
// outside the set changes nothing.
void CStcMovCmd::Apply(CEditMng* doc, double value, const char* text) {
  CStcBoxAry& set = doc->FixedSet(AxisOfCode(m_axisCode));
  if (m_index < 0 || m_index >= static_cast<int32_t>(set.m_areas.size())) return;
  set.m_areas[static_cast<size_t>(m_index)]->MoveEdge(m_edge, &value);
  doc->m_state.m_value.Set(value);
  doc->UpdateStatus();
  doc->SyncFixedAxis(m_axisCode, true);
  if (IsDone()) doc->m_state.SetInfo(text);
}

int CStcMovCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  Apply(doc, m_oldValue, kInfoFixedMoveUndo);
  return 1;
}

int CStcMovCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  Apply(doc, m_newValue, kInfoFixedMoveRedo);
  return 1;
}

// The axis code and range are copied before the body removes the area, since undoing builds the
// new area from them alone.
CStcDelCmd::CStcDelCmd(CEditMng* doc, CStcBox* area)
    : m_axisCode(static_cast<uint8_t>(area->m_type)), m_range(area->m_start, area->m_end) {
  edt::RemoveFixedArea(doc, area);
  doc->m_state.SetInfo(kInfoFixedDelete);
}

// The constructor has already removed the area, so this only carries out the base step and shows
// the text again.
int CStcDelCmd::Do(CEditMng* doc) {
  CEditCmd::Do(doc);
  doc->m_state.SetInfo(kInfoFixedDelete);
  return 1;
}

int CStcDelCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  AddFixedArea(doc, m_axisCode, m_range);
  doc->m_state.SetInfo(kInfoFixedDeleteUndo);
  return 1;
}

int CStcDelCmd::Redo(CEditMng* doc) {
  CStcBox* area = FindFixedArea(doc, m_axisCode, m_range);
  if (CEditCmd::Redo(doc) == 0 || area == nullptr) return 0;
  edt::RemoveFixedArea(doc, area);
  doc->m_state.SetInfo(kInfoFixedDeleteRedo);
  return 1;
}
