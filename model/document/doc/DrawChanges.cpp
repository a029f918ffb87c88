#include "model/document/doc/DrawChanges.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/scene/attach/AtcLink.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/element/TreeInfo.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/ModelState.h"
#include "model/document/state/PickedBox.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"

namespace {

// The snap marks reach this many shown grid spacings from the cursor (the
// axes two, the cross and the direction one and a quarter).
constexpr double kMarkReach = 2.5;
// How far the handles of a highlight reach beyond its element, in handle
// lengths (arrow heads and axis handles are one long, markers half of one).
constexpr double kHandleReach = 2.0;
// A reference line's arrow heads have their tips at the line's ends and
// their bases on the line: they reach across it by half their base, a third
// of their length, and not along it.
constexpr double kLineHandleReach = 1.0 / 3.0;
constexpr std::size_t kFirstSlots = 64;
// Fibonacci hashing: the high bits of the product mix every bit of an address.
constexpr uint64_t kHashFactor = 0x9E3779B97F4A7C15ULL;

uint8_t DisplayOf(const CElement& element) {
  const CTreeInfo* info = element.GetTreeInfo();
  return info != nullptr ? info->GetDisplay() : 0;
}

bool SameBox(const CBox3D& a, const CBox3D& b) {
  if (!a.IsValid() || !b.IsValid()) return a.IsValid() == b.IsValid();
  return a.min.x == b.min.x && a.min.y == b.min.y && a.min.z == b.min.z && a.max.x == b.max.x && a.max.y == b.max.y &&
         a.max.z == b.max.z;
}

void AddBox(std::vector<CBox3D>& boxes, const CBox3D& box) {
  if (box.IsValid()) boxes.push_back(box);
}

// How far the handles of the picked elements' highlight reach beyond their
// box, in handle lengths along each world axis.
CVector3D HandleReach(int type, const std::vector<CElement*>& elements) {
  if (type != kTypeAxsX && type != kTypeAxsY && type != kTypeAxsFre) {
    return {kHandleReach, kHandleReach, kHandleReach};
  }
  const auto* line = static_cast<const CAxs*>(elements.front());
  CVector2D across = line->GetLine().GetDirection(kLineHandleReach);
  across.RotateQuarter(1);
  // Into the world by the plane's turn alone.
  const CVector3D world = line->m_pOwner->ToWorld(across) - line->m_pOwner->ToWorld(CVector2D());
  return {std::fabs(world.x), std::fabs(world.y), std::fabs(world.z)};
}

CVector3D Larger(const CVector3D& a, const CVector3D& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

std::vector<const void*> Pointers(const std::vector<CElement*>& elements) { return {elements.begin(), elements.end()}; }

}  // namespace

CBox3D DrawnBox(const CWall& wall) {
  CBox3D box = wall.GetFaceBox();
  box.Extend(wall.m_box);
  return box;
}

CBox3D DrawnBox(const CColumn& column) {
  CBox3D box = column.GetSideBox();
  box.Extend(column.m_box);
  return box;
}

CBox3D DrawnBox(const CRoom& room) { return room.GetBox(); }

CDrawChangeList CDrawChanges::Take(const CModelDoc& doc) {
  DrawnElements& elements = m_nextElements;
  ElementsOf(doc, elements);
  Settings settings = SettingsOf(doc);
  const CBox3D marks = MarksOf(doc);
  CBox3D highlights;
  CVector3D highlightReach;
  const bool highlightsBounded = HighlightsOf(doc, highlights, highlightReach);
  CDrawChangeList changes;
  changes.generation = ++m_generation;
  changes.bounded = m_taken && settings == m_settings && highlightsBounded;
  DrawnLines lines = LinesOf(doc);
  if (changes.bounded) {
    // The region holds the boxes in any order.
    bool elementsChanged = false;
    m_elements.ForEach([&](const void* element, const Drawn& was) {
      const Drawn* now = elements.Find(element);
      if (now != nullptr && SameBox(now->box, was.box) && now->display == was.display) return;
      elementsChanged = true;
      AddBox(changes.boxes, was.box);
      if (now != nullptr) AddBox(changes.boxes, now->box);
    });
    elements.ForEach([&](const void* element, const Drawn& now) {
      if (m_elements.Find(element) != nullptr) return;
      elementsChanged = true;
      AddBox(changes.boxes, now.box);
    });
    changes.lineAlone = LineAlone(doc, lines, elementsChanged);
    if (!SameBox(marks, m_marks)) {
      AddBox(changes.boxes, m_marks);
      AddBox(changes.boxes, marks);
    }
    if (!SameBox(highlights, m_highlights)) {
      AddBox(changes.highlights, m_highlights);
      AddBox(changes.highlights, highlights);
      // A free line turned by an end may reach further before or after.
      changes.highlightReach = Larger(highlightReach, m_highlightReach);
    }
  }
  m_taken = true;
  std::swap(m_elements, m_nextElements);
  m_lines = std::move(lines);
  m_settings = std::move(settings);
  m_marks = marks;
  m_highlights = highlights;
  m_highlightReach = highlightReach;
  return changes;
}

const CBox3D* CDrawChanges::TakenBox(const void* element) const {
  const Drawn* taken = m_elements.Find(element);
  return taken != nullptr ? &taken->box : nullptr;
}

void CDrawChanges::DrawnElements::Clear(std::size_t count) {
  // At most half the slots taken keeps the probes short.
  std::size_t size = std::max<std::size_t>(m_slots.size(), kFirstSlots);
  while (size < 2 * count) size *= 2;
  if (size != m_slots.size()) {
    m_slots.assign(size, Slot{});
  } else {
    for (Slot& slot : m_slots) slot.element = nullptr;
  }
  m_count = 0;
}

void CDrawChanges::DrawnElements::Add(const void* element, const Drawn& drawn) {
  if (2 * (m_count + 1) > m_slots.size()) Grow();
  Slot& slot = m_slots[SlotOf(element)];
  if (slot.element != nullptr) return;
  slot = {element, drawn};
  ++m_count;
}

const CDrawChanges::Drawn* CDrawChanges::DrawnElements::Find(const void* element) const {
  if (m_slots.empty()) return nullptr;
  const Slot& slot = m_slots[SlotOf(element)];
  return slot.element != nullptr ? &slot.drawn : nullptr;
}

std::size_t CDrawChanges::DrawnElements::SlotOf(const void* element) const {
  const std::size_t mask = m_slots.size() - 1;
  std::size_t at = static_cast<std::size_t>((reinterpret_cast<uintptr_t>(element) * kHashFactor) >> 32) & mask;
  while (m_slots[at].element != nullptr && m_slots[at].element != element) at = (at + 1) & mask;
  return at;
}

void CDrawChanges::DrawnElements::Grow() {
  const std::size_t size = std::max<std::size_t>(kFirstSlots, 2 * m_slots.size());
  const std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
  for (const Slot& slot : old) {
    if (slot.element != nullptr) m_slots[SlotOf(slot.element)] = slot;
  }
}

void CDrawChanges::ElementsOf(const CModelDoc& doc, DrawnElements& elements) {
  elements.Clear(doc.m_walls.size() + doc.m_columns.size() + doc.m_rooms.size());
  const auto add = [&elements](const auto* element) {
    if (element->IsAlive()) elements.Add(element, Drawn{DrawnBox(*element), DisplayOf(*element)});
  };
  for (const CWall* wall : doc.m_walls) add(wall);
  for (const CColumn* column : doc.m_columns) add(column);
  for (const CRoom* room : doc.m_rooms) {
    if (!room->IsOuter()) {
      add(room);
      continue;
    }
    // The outer room draws only its faces, the walls' outer sides. It is
    // formed anew whenever a wall moves, though most of its faces stay as
    // they were: each face counts on its own, so that a moved wall changes
    // the picture around that wall and not over the whole plan.
    if (!room->IsAlive()) continue;
    const uint8_t display = DisplayOf(*room);
    for (int l = 0; l < room->GetLoopCount(); ++l) {
      const CRomLop* loop = room->GetLoop(l);
      for (int i = 0; i < loop->GetCount(); ++i) {
        CLinPnl* face = loop->GetPnl(i);
        const CLoop3D* outline = face != nullptr ? face->GetOutline() : nullptr;
        if (outline == nullptr) continue;
        CBox3D box;
        outline->ExtendBox(box);
        elements.Add(face, Drawn{box, display});
      }
    }
  }
}

CDrawChanges::DrawnLines CDrawChanges::LinesOf(const CModelDoc& doc) {
  DrawnLines lines;
  lines.reserve(doc.m_basPln.m_lines.size());
  for (const auto& line : doc.m_basPln.m_lines) {
    const CLine2D& segment = line->GetLine();
    lines.emplace_back(line.get(),
                       std::array<double, 4>{segment.start.x, segment.start.y, segment.end.x, segment.end.y});
  }
  return lines;
}

const CAxs* CDrawChanges::LineAlone(const CModelDoc& doc, const DrawnLines& lines, bool elementsChanged) const {
  const CModelState& state = doc.m_state;
  const bool lineSelected =
      (state.m_selType == kTypeAxsX || state.m_selType == kTypeAxsY || state.m_selType == kTypeAxsFre) &&
      !state.m_selection.empty();
  // The settings hold the number of lines: the lists pair up.
  if (elementsChanged || !lineSelected || lines.size() != m_lines.size()) return nullptr;
  const CAxs* moved = nullptr;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == m_lines[i]) continue;
    if (moved != nullptr || lines[i].first != m_lines[i].first) return nullptr;
    moved = lines[i].first;
  }
  if (moved == nullptr || moved != state.m_selection.front() || moved == doc.m_basPln.m_pMsrAxis) return nullptr;
  return moved->IsAlive() ? moved : nullptr;
}

CDrawChanges::Settings CDrawChanges::SettingsOf(const CModelDoc& doc) {
  const CModelState& state = doc.m_state;
  const CBasPln& plane = doc.m_basPln;
  Settings settings;
  settings.selection = Pointers(state.m_selection);
  settings.preselection = Pointers(state.m_preselection);
  settings.picks = {state.m_selType, state.m_selSubKind, state.m_preType, state.m_preSubKind, state.m_pickedHandle};
  settings.undoCount = doc.m_undo.size();
  settings.undoIndex = doc.m_undoIndex;
  settings.planeExtents = {plane.m_xmin, plane.m_xmax, plane.m_ymin, plane.m_ymax};
  std::copy(plane.m_matrix.m.begin(), plane.m_matrix.m.end(), settings.planeMatrix.begin());
  settings.planeLines = plane.m_lines.size();
  settings.planeMeasure = plane.m_pMsrAxis;
  settings.planeImage = plane.GetImage();
  settings.sizes = {state.m_dispGridSpacing, state.m_handleSize};
  settings.switches = {state.m_showImage, state.m_hasImage, state.m_floorTransparent, state.m_sectionMode};
  settings.libraries = {doc.m_materials.GetSize(), doc.m_textures.GetSize(), doc.m_parts.GetSize()};
  return settings;
}

CBox3D CDrawChanges::MarksOf(const CModelDoc& doc) {
  const CModelState& state = doc.m_state;
  CBox3D marks;
  if (!(state.m_cursor.kind & kMarkDraw)) return marks;
  const double reach = kMarkReach * state.m_dispGridSpacing;
  const CVector3D c = state.m_cursor.point;
  CBox3D around;
  around.Extend(c - CVector3D(reach, reach, reach));
  around.Extend(c + CVector3D(reach, reach, reach));
  marks.Extend(around, state.m_pSnapPlane);
  return marks;
}

bool CDrawChanges::HighlightsOf(const CModelDoc& doc, CBox3D& box, CVector3D& reach) {
  const CModelState& state = doc.m_state;
  const std::pair<int, const std::vector<CElement*>*> picks[] = {{state.m_selType, &state.m_selection},
                                                                 {state.m_preType, &state.m_preselection}};
  for (const auto& [type, elements] : picks) {
    if (type == 0 || elements->empty()) continue;
    const CBox3D picked = PickedBox(type, *elements);
    if (!picked.IsValid()) return false;
    box.Extend(picked);
    reach = Larger(reach, HandleReach(type, *elements));
    // A part's highlight is the frame of its place on its carrier.
    if (type == kTypePnlAtc) {
      for (const auto& link : static_cast<const CAttach*>(elements->front())->GetLinks()) {
        link->m_outline.ExtendBox(box);
      }
    }
  }
  return true;
}
