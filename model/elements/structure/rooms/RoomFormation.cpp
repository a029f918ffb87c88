// Forming rooms: after walls or columns changed, the faces of walls and
// columns are traced into closed loops on the plan, the loops are told apart
// into room insides, islands and outer boundaries, and a room is made for
// every loop that has none.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/PreparedLoop.h"
#include "core/geometry/primitives/Tolerance.h"
#include "model/context/ModelContext.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/WalPnl.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/rooms/RoomFormation.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/elements/structure/walls/WallIndex.h"

namespace {

// The direction limits of a continuing face: |d| up to this.
constexpr double kDirectionLimit = 0.999;
// Enclosing loops are searched from this area down.
constexpr double kNoArea = 1e10;
// The fewest faces that close a loop around an area.
constexpr int kMinLoopFaces = 3;
// How far inside a loop, off a point of a side, the point lies that
// tells whether the loop closes open space.
constexpr double kProbeDistance = 0.01;
// How many points along each side of a loop are probed so.
constexpr int kProbesPerSide = 5;

bool IsUsable(const CLinPnl* face) {
  return face->IsAlive() && !face->m_visited && face->m_state != CPanelBase::kStateRemoved;
}

CVector2D UnitOf(const CLine2D& line) { return line.GetDirection(); }

CBox2D BoxOfLoop(const CRomLop& loop) {
  CBox2D box;
  for (int i = 0; i < loop.GetCount(); ++i) box.Extend(*loop.GetPoint(i));
  return box;
}

// A loop may lie inside another only when its box lies within the other's
// grown by a millimetre: a point farther out lies clear of the other's
// sides, where the turning angles surely find it outside. Boxes that are not
// numbers tell nothing.
bool MayLieWithin(const CBox2D& inner, const CBox2D& outer) {
  constexpr double kClear = 1.0;
  const bool outside = inner.min.x < outer.min.x - kClear || inner.min.y < outer.min.y - kClear ||
                       inner.max.x > outer.max.x + kClear || inner.max.y > outer.max.y + kClear;
  return !outside;
}

// Calls f on every face of the room's loops.
template <typename F>
void ForEachLoopFace(const CRoom& room, F f) {
  for (int l = 0; l < room.GetLoopCount(); ++l) {
    const CRomLop& loop = *room.GetLoop(l);
    for (int i = 0; i < loop.GetCount(); ++i) {
      if (CLinPnl* face = loop.GetPnl(i)) f(face);
    }
  }
}

// Calls f on every face of every wall and column of the document, live or dead.
template <typename F>
void ForEachStructureFace(const CModelContext& doc, F f) {
  for (CWall* wall : doc.GetWalls()) {
    for (const CWalPlt* plate : {&wall->m_right, &wall->m_left}) {
      for (const auto& panel : plate->GetPanels()) f(panel.get());
    }
    f(&wall->m_startFace);
    f(&wall->m_endFace);
  }
  for (CColumn* column : doc.GetColumns()) {
    for (const CClmPlt& plate : column->m_plates) {
      for (const auto& panel : plate.GetPanels()) f(panel.get());
    }
  }
}

// The plan box of the room's live floor and ceiling surfaces.
CBox2D SurfacesBoxOf(const CRoom& room) {
  CBox2D box;
  for (const CRomPlt* plate : {&room.m_floor, &room.m_ceiling}) {
    for (const CContainer* surface : plate->m_surfaces) {
      const CLoop3D* outline = static_cast<const CPanelBase*>(surface)->m_pOutline.get();
      if (!surface->IsAlive() || outline == nullptr) continue;
      for (const CVector3D& p : outline->points) box.Extend(CVector2D(p.x, p.y));
    }
  }
  return box;
}

// The plan box of the room's loops, as traced.
CBox2D LoopsBoxOf(const CRoom& room) {
  CBox2D box;
  ForEachLoopFace(room, [&](const CLinPnl* face) {
    box.Extend(face->GetStart());
    box.Extend(face->GetEnd());
  });
  return box;
}

// The area two plan boxes have in common; 0 when they do not overlap.
double OverlapOf(const CBox2D& a, const CBox2D& b) {
  const double width = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
  const double depth = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
  return width > 0.0 && depth > 0.0 ? width * depth : 0.0;
}

// Whether two sides of the loop that do not follow each other cross.
bool CrossesItself(const CRomLop& loop) {
  const int n = loop.GetCount();
  const auto side = [&loop, n](int i) { return CLine2D(*loop.GetPoint(i), *loop.GetPoint((i + 1) % n)); };
  // Where q lies off the side: beyond the tolerance to either hand, or 0 on its line.
  const auto hand = [](const CLine2D& s, const CVector2D& q) {
    const double length = s.GetLength();
    if (length < kTolerance) return 0;
    const double off = (s.end - s.start).Cross(q - s.start) / length;
    return off > kTolerance ? 1 : off < -kTolerance ? -1 : 0;
  };
  for (int i = 0; i < n; ++i) {
    const CLine2D a = side(i);
    for (int j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      const CLine2D b = side(j);
      if (hand(a, b.start) * hand(a, b.end) < 0 && hand(b, a.start) * hand(b, a.end) < 0) return true;
    }
  }
  return false;
}

// The first room of the pass's dropped ones, of the same kind, that shares
// a face with the new room's boundary. Of the same kind: an outer room cuts
// no floor or ceiling surfaces, so sections neither come from it nor to it.
const CRoom* FirstReplacedNeighbour(const CRoom& room, const std::vector<CTreeElm*>& changed) {
  if (room.GetLoopCount() == 0) return nullptr;
  std::unordered_set<const CLinPnl*> boundary;
  const CRomLop& first = *room.GetLoop(0);
  for (int i = 0; i < first.GetCount(); ++i) boundary.insert(first.GetPnl(i));
  for (const CTreeElm* element : changed) {
    if (element->m_category != kCategoryRom || element == &room) continue;
    const auto* old = static_cast<const CRoom*>(element);
    if (old->IsOuter() != room.IsOuter()) continue;
    bool shares = false;
    ForEachLoopFace(*old, [&](const CLinPnl* face) { shares = shares || boundary.count(face) != 0; });
    if (shares) return old;
  }
  return nullptr;
}

// A face is taken exactly when a live room's loop holds it. The marks are
// set anew at each pass rather than trusted from the last one: a wall
// rebuilt beside a kept room clears the marks of its end faces that the room
// still holds, and rooms that undo or redo took away leave theirs set. A
// trace run into either ends open or misses its loop, and no room forms
// where reading the file, which starts from fresh marks, forms one.
void MarkTakenFaces(const CModelContext& doc) {
  ForEachStructureFace(doc, [](CLinPnl* face) { face->m_visited = 0; });
  for (const CRoom* room : doc.GetRooms()) {
    if (room->IsAlive()) ForEachLoopFace(*room, [](CLinPnl* face) { face->m_visited = 1; });
  }
}

}  // namespace

void ForgetDeadRooms(const CModelContext& doc) {
  ForEachStructureFace(doc, [](CLinPnl* face) {
    if (face->m_pRoom != nullptr && !face->m_pRoom->IsAlive()) face->m_pRoom = nullptr;
  });
}

void ForgetFreedFinish(const CModelContext& doc, const CMaterial* material, const CTexture* pattern) {
  ForEachStructureFace(doc, [material, pattern](CLinPnl* face) {
    if (face->IsAlive()) return;
    if (material != nullptr && face->m_pMaterial == material) face->m_pMaterial = nullptr;
    if (pattern != nullptr && face->m_pTexture == pattern) face->m_pTexture = nullptr;
  });
}

CFaceIndex::CFaceIndex(const CModelContext& doc) {
  // The index is made anew at every rebuild: its arrays are sized for the
  // faces first, so that it fills without growing.
  const auto forEachFace = [&doc](auto f) {
    for (CWall* wall : doc.GetWalls()) {
      if (!wall->IsAlive() || wall->m_right.GetLiveCount() == 0) continue;
      for (const CWalPlt* plate : {&wall->m_right, &wall->m_left}) {
        for (const auto& panel : plate->GetPanels()) f(panel.get());
      }
      f(&wall->m_startFace);
      f(&wall->m_endFace);
    }
    for (CColumn* column : doc.GetColumns()) {
      if (!column->IsAlive()) continue;
      for (const CClmPlt& plate : column->m_plates) {
        for (const auto& panel : plate.GetPanels()) f(panel.get());
      }
    }
  };
  size_t faces = 0;
  forEachFace([&faces](CLinPnl*) { ++faces; });
  m_entries.reserve(faces);
  m_links.reserve(2 * faces);
  // An open table at most half full: a cell is found in a probe or two.
  size_t slots = 1;
  while (slots < 4 * faces) slots *= 2;
  m_cells.assign(slots, CellSlot{});
  m_mask = slots - 1;
  forEachFace([this](CLinPnl* face) { Add(face); });
}

size_t CFaceIndex::SlotOf(const Cell& cell) const {
  size_t at = CellHash()(cell) & m_mask;
  while (m_cells[at].head != kNoLink && !(m_cells[at].cell == cell)) at = (at + 1) & m_mask;
  return at;
}

void CFaceIndex::Add(CLinPnl* face) {
  const int entry = static_cast<int>(m_entries.size());
  // Every face runs with its element's body on its left: the chain is told
  // by the face's own direction whether it would turn straight back.
  m_entries.push_back({face, UnitOf(CLine2D(face->GetStart(), face->GetEnd()))});
  const auto link = [this, entry](const Cell& cell) {
    CellSlot& slot = m_cells[SlotOf(cell)];
    slot.cell = cell;
    m_links.push_back({entry, slot.head});
    slot.head = static_cast<int>(m_links.size()) - 1;
  };
  const Cell start = CellOf(face->GetStart());
  const Cell end = CellOf(face->GetEnd());
  link(start);
  if (!(end == start)) link(end);
}

CFaceIndex::Cell CFaceIndex::CellOf(const CVector2D& p) {
  // Coordinates beyond any plan (or not numbers at all) share the outermost cells.
  const auto cell = [](double v) {
    const double c = std::floor(v / kCellSize);
    return std::isnan(c) ? int64_t{0} : static_cast<int64_t>(std::clamp(c, -kFarCell, kFarCell));
  };
  return {cell(p.x), cell(p.y)};
}

size_t CFaceIndex::CellHash::operator()(const Cell& c) const {
  return std::hash<uint64_t>()(static_cast<uint64_t>(c.x) * 73856093ULL ^ static_cast<uint64_t>(c.y) * 19349663ULL);
}

std::vector<int> CFaceIndex::Near(const CVector2D& point) const {
  std::vector<int> candidates;
  const Cell centre = CellOf(point);
  for (int64_t dx = -1; dx <= 1; ++dx) {
    for (int64_t dy = -1; dy <= 1; ++dy) {
      const CellSlot& slot = m_cells[SlotOf(Cell{centre.x + dx, centre.y + dy})];
      for (int at = slot.head; at >= 0; at = m_links[static_cast<size_t>(at)].next) {
        candidates.push_back(m_links[static_cast<size_t>(at)].entry);
      }
    }
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  return candidates;
}

std::vector<CFaceIndex::FaceBetween> CFaceIndex::FacesBetween(const CVector2D& from, const CVector2D& to) const {
  std::vector<FaceBetween> found;
  for (const int i : Near(from)) {
    CLinPnl* face = m_entries[static_cast<size_t>(i)].face;
    if (!face->IsAlive()) continue;
    const bool forward = face->GetStart().IsEqual(from) && face->GetEnd().IsEqual(to);
    if (forward || (face->GetStart().IsEqual(to) && face->GetEnd().IsEqual(from))) found.push_back({face, forward});
  }
  return found;
}

CLinPnl* CFaceIndex::FindNextFace(const CVector2D& point, const CVector2D& direction, const CLinPnl* leaving,
                                  bool& forward) const {
  // Only a face with an end at the point can continue the chain: the faces
  // near it, tried in the document's order.
  for (const int i : Near(point)) {
    const Entry& entry = m_entries[static_cast<size_t>(i)];
    CLinPnl* face = entry.face;
    if (!IsUsable(face)) continue;
    const double d = direction.Dot(entry.direction);
    if (face->GetStart().IsEqual(point) && d > -kDirectionLimit) {
      forward = true;
      return face;
    }
    if (face != leaving && face->GetEnd().IsEqual(point) && d < kDirectionLimit) {
      forward = false;
      return face;
    }
  }
  return nullptr;
}

CRoomFormer::CRoomFormer(CModelContext& doc) : m_doc(doc), m_index(doc) {}

int CRoomFormer::TraceLoop(CLinPnl* start) {
  if (!IsUsable(start)) return 1;
  auto loop = std::make_unique<CRomLop>();
  loop->Append(start->GetStart(), start);
  CVector2D point = start->GetEnd();
  CVector2D direction = UnitOf(CLine2D(start->GetStart(), start->GetEnd()));
  const CLinPnl* leaving = start;
  for (;;) {
    bool forward = true;
    CLinPnl* next = m_index.FindNextFace(point, direction, leaving, forward);
    // Two straight faces between the same two points enclose nothing: such a
    // chain (the sides of a wall shorter than the tolerance) forms no loop.
    if (next == start && loop->GetCount() >= kMinLoopFaces) {
      start->m_forward = 1;
      start->m_visited = 1;
      m_loops.push_back(std::move(loop));
      return 1;
    }
    if (next == nullptr || next == start) break;
    next->m_forward = forward ? 1 : 0;
    next->m_visited = 1;
    loop->Append(point, next);
    const CVector2D& from = forward ? next->GetStart() : next->GetEnd();
    const CVector2D& to = forward ? next->GetEnd() : next->GetStart();
    direction = UnitOf(CLine2D(from, to));
    point = to;
    leaving = next;
  }
  // An open chain: its faces are free for other traces.
  for (int i = 0; i < loop->GetCount(); ++i) loop->GetPnl(i)->m_visited = 0;
  return 0;
}

bool CRoomFormer::InsideStructure(const CVector2D& p, const CElement* except) const {
  // A wall holds the point only where its centre line passes within half its
  // thickness of it: the walls near the point, from the rebuild's index.
  if (m_wallReach < 0.0) {
    m_wallReach = 0.0;
    for (const CWall* wall : m_doc.GetWalls()) {
      if (wall->IsAlive() && !wall->IsWithdrawn()) m_wallReach = std::max(m_wallReach, 0.5 * wall->GetThickness());
    }
  }
  CBox2D around;
  around.Extend(p - CVector2D(m_wallReach, m_wallReach));
  around.Extend(p + CVector2D(m_wallReach, m_wallReach));
  for (const CWall* wall : WallsNear(m_doc, {around}, m_nearWalls)) {
    if (!wall->IsAlive() || wall->IsWithdrawn() || wall == except) continue;
    const CLine2D& line = wall->m_line;
    const double length = line.GetLength();
    if (length < kTolerance) continue;
    const CVector2D d = line.GetDirection();
    const CVector2D v = p - line.start;
    const double along = v.Dot(d);
    const double across = std::fabs(v.Cross(d));
    if (along > kTolerance && along < length - kTolerance && across < 0.5 * wall->GetThickness() - kTolerance) {
      return true;
    }
  }
  for (const CColumn* column : m_doc.GetColumns()) {
    if (!column->IsAlive() || column->IsWithdrawn() || column == except) continue;
    const std::vector<CVector3D>& corners = column->m_outline.points;
    if (corners.size() < kMinLoopFaces) continue;
    // The outline runs round the column one way: inside, p is on the same
    // side of every side, clear of it.
    int left = 0;
    int right = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
      const CVector2D a(corners[i].x, corners[i].y);
      const CVector3D& next = corners[(i + 1) % corners.size()];
      const CVector2D side = CVector2D(next.x, next.y) - a;
      const double distance = side.Cross(p - a) / std::max(side.GetLength(), kTolerance);
      if (distance > kTolerance) ++left;
      if (distance < -kTolerance) ++right;
    }
    if (left == static_cast<int>(corners.size()) || right == static_cast<int>(corners.size())) return true;
  }
  return false;
}

CRoomFormer::OpenSpace CRoomFormer::FindOpenSpace(const CRomLop& loop) const {
  const int n = loop.GetCount();
  // The probes lie a hundredth of a millimetre off sides that may be metres
  // long: the turning angles of CLoop2D::IsInside take such a point for one
  // on the side and would pass over the side; the crossing count does not.
  const CPreparedLoop2D outline(loop.GetLoop2D());
  OpenSpace found = OpenSpace::kUnknown;
  for (int i = 0; i < n; ++i) {
    const CVector2D a = *loop.GetPoint(i);
    const CVector2D b = *loop.GetPoint((i + 1) % n);
    const CVector2D edge = b - a;
    const double length = edge.GetLength();
    if (length < kTolerance) continue;
    const CVector2D across = CVector2D(-edge.y, edge.x) * (kProbeDistance / length);
    CLinPnl* face = loop.GetPnl(i);
    const CElement* owner = face->GetOwner(CLinPnl::kOwnerWall);
    if (owner == nullptr) owner = face->GetOwner(CLinPnl::kOwnerColumn);
    // Probed along its length, not at its middle alone: another body may
    // cover the middle of a side that meets open space beside it (columns
    // standing over each other's sides).
    for (int k = 0; k < kProbesPerSide; ++k) {
      const CVector2D at = a + edge * ((k + 0.5) / kProbesPerSide);
      // The inside is found at each probe, not from the loop's turning: a
      // loop that crosses itself (a column standing through a wall's face)
      // runs round some of its space the other way.
      const bool left = outline.IsInside(at + across, false);
      if (left == outline.IsInside(at - across, false)) continue;
      const CVector2D inward = left ? across : across * -1.0;
      // A room has open space inside its sides, a boundary has it outside
      // them: a loop with a wall or column body on both sides of every side
      // has neither. One side buried is not enough: a column a wall was drawn
      // into still bounds open space with its other sides. A side that runs
      // within another wall's or column's body, up to its face, counts as
      // buried too: that face bounds the space beyond (a wall laid over
      // another).
      if (!InsideStructure(at + inward)) return OpenSpace::kWithin;
      if (!InsideStructure(at - inward) && (owner == nullptr || !InsideStructure(at + inward, owner))) {
        return OpenSpace::kBeyond;
      }
      found = OpenSpace::kBuried;
    }
  }
  return found;
}

void CRoomFormer::ClassifyLoops() {
  int rooms = 0;
  std::vector<const CRomLop*> hollow;
  for (const auto& loop : m_loops) {
    CLinPnl* first = loop->GetPnl(0);
    CVector2D reference;
    if (auto* wall = dynamic_cast<CWall*>(first->GetOwner(1))) {
      reference = wall->m_line.GetPoint(0.5);
    } else if (auto* column = dynamic_cast<CColumn*>(first->GetOwner(2))) {
      reference = column->m_center;
    } else {
      continue;  // no owner: taken as a boundary loop
    }
    // A loop traced between the faces of walls or columns that overlap (a
    // wall drawn a few millimetres beside another) lies inside their bodies:
    // it closes no space and forms neither a room nor a boundary.
    const OpenSpace open = FindOpenSpace(*loop);
    if (open == OpenSpace::kBuried) {
      hollow.push_back(loop.get());
      continue;
    }
    // A loop that crosses itself (a column standing through a wall's face)
    // may hold the element's own point in a part it runs round within the
    // bodies: the open space along its sides tells a room from a boundary.
    // The crossing search runs over pairs of sides, so only where the two
    // answers differ.
    bool isRoom = !loop->IsInside(reference);
    if (open != OpenSpace::kUnknown && (open == OpenSpace::kWithin) != isRoom && CrossesItself(*loop)) {
      isRoom = open == OpenSpace::kWithin;
    }
    if (isRoom) {
      loop->m_isRoom = 1;
      loop->m_index = rooms++;
    }
    const double area = loop->GetArea();
    if ((loop->m_isRoom && area < 0.0) || (!loop->m_isRoom && area > 0.0)) loop->Reverse();
    loop->m_orientation = loop->m_isRoom || area == 0.0 ? 1 : 0;
    loop->m_area = std::fabs(area);
  }
  // Its faces are traced again by the next pass, as those of an open chain.
  std::erase_if(m_loops, [&hollow](const std::unique_ptr<CRomLop>& loop) {
    if (std::find(hollow.begin(), hollow.end(), loop.get()) == hollow.end()) return false;
    for (int i = 0; i < loop->GetCount(); ++i) loop->GetPnl(i)->m_visited = 0;
    return true;
  });
  // Every boundary loop is an island of the smallest loop around it: a room
  // loop of this pass, or the boundary of a live room; ties go to the later one.
  for (const auto& loop : m_loops) {
    if (loop->m_index >= 0) continue;
    const CLoop2D points = loop->GetLoop2D();
    const CBox2D box = BoxOfLoop(*loop);
    // Most loops are told to lie outside by their boxes, without the turning angles.
    const auto encloses = [&](const CRomLop& outer) {
      if (!MayLieWithin(box, BoxOfLoop(outer))) return false;
      return std::all_of(points.points.begin(), points.points.end(),
                         [&](const CVector2D& p) { return outer.IsInside(p); });
    };
    double best = kNoArea;
    int32_t index = -1;
    CRoom* room = nullptr;
    for (const auto& candidate : m_loops) {
      if (!candidate->m_isRoom || candidate.get() == loop.get()) continue;
      if (candidate->m_area <= best && encloses(*candidate)) {
        best = candidate->m_area;
        index = candidate->m_index;
      }
    }
    for (CRoom* live : m_doc.GetRooms()) {
      if (!live->IsAlive() || live->IsOuter() || live->GetLoopCount() == 0) continue;
      const CRomLop& boundary = *live->GetLoop(0);
      if (boundary.m_area <= best && encloses(boundary)) {
        best = boundary.m_area;
        index = 0;
        room = live;
      }
    }
    loop->m_index = index;
    loop->m_pRoom = room;
  }
}

void CRoomFormer::IndexRoom(const CRoom& room) {
  if (room.GetLoopCount() > 0 && room.GetLoop(0)->GetCount() > 0) {
    m_roomsByFirstFace.emplace(room.GetLoop(0)->GetPnl(0), &room);
  }
}

bool CRoomFormer::HasRoom(const CRomLop& loop) const {
  // Only a room whose boundary starts at the loop's first face can match.
  std::vector<const CRoom*> candidates;
  if (loop.GetCount() > 0) {
    const auto [first, last] = m_roomsByFirstFace.equal_range(loop.GetPnl(0));
    for (auto at = first; at != last; ++at) candidates.push_back(at->second);
  } else {
    candidates.assign(m_doc.GetRooms().begin(), m_doc.GetRooms().end());
  }
  for (const CRoom* room : candidates) {
    if (!room->IsAlive() || room->GetLoopCount() == 0) continue;
    const CRomLop& first = *room->GetLoop(0);
    if (first.GetCount() != loop.GetCount()) continue;
    bool same = true;
    for (int i = 0; i < first.GetCount() && same; ++i) {
      same = first.GetPnl(i) == loop.GetPnl(i) && first.GetPoint(i)->IsEqual(*loop.GetPoint(i));
    }
    if (same) return true;
  }
  return false;
}

void CRoomFormer::Claim(CRoom& room, CRomLop& loop) const {
  CMaterial* outer = m_doc.GetDefaultMaterial(CModelContext::kMtlOuterWall);
  CMaterial* inner = m_doc.GetDefaultMaterial(CModelContext::kMtlInnerWall);
  // A face's mesh is made of its outline and holes alone: a face whose
  // outline the room's sections change is marked for a new mesh when the
  // outlines are built again, and the others keep theirs (a room formed
  // anew around faces that stayed, as the outer room at every wall move).
  for (int i = 0; i < loop.GetCount(); ++i) {
    CLinPnl* face = loop.GetPnl(i);
    face->m_pRoom = &room;
    if (!room.IsOuter()) face->TakeRoomDefault(false, outer, inner);
  }
}

CRoom* CRoomFormer::CreateRoom(size_t at, std::vector<CTreeElm*>& changed) {
  CRomLop& loop = *m_loops[at];
  CRoom* enclosing = loop.m_pRoom;
  const int32_t index = loop.m_index;
  if (enclosing == nullptr && !loop.m_isRoom && index >= 0) return nullptr;  // an island of a new room
  if (HasRoom(loop)) return nullptr;
  auto* room = new CRoom();
  room->SetOuter(index < 0);
  if (enclosing != nullptr) {
    // A new island in a live room: the room is made again around it.
    for (int l = 0; l < enclosing->GetLoopCount(); ++l) {
      room->AddLoop(std::make_unique<CRomLop>(*enclosing->GetLoop(l)));
    }
    changed.push_back(enclosing);
    enclosing->SetAlive(false);
  }
  room->AddLoop(std::move(m_loops[at]));
  if (index >= 0) {
    for (auto& other : m_loops) {
      if (other == nullptr || other->m_isRoom || other->m_index != index || other->m_pRoom != enclosing) continue;
      room->AddLoop(std::move(other));
    }
  }
  // The copied loops of the enclosing room are claimed too: their faces
  // would otherwise go on pointing to the room that just died.
  for (int l = 0; l < room->GetLoopCount(); ++l) {
    Claim(*room, *room->GetLoop(l));
    // A traced corner may be the end of the other face at it, a rounding
    // away from the corner the room keeps: the surfaces are cut on the kept one.
    room->GetLoop(l)->UpdatePoints();
  }
  return room;
}

void CRoomFormer::FinishRoom(CRoom& room, const CRoom* before, const std::vector<CTreeElm*>& changed,
                             const std::vector<DroppedRoom>& dropped) {
  // What the user gave the room it replaces carries over; a room that does
  // not go on in it, as the other half of a room a wall divides, still keeps
  // the shape of its floor and ceiling.
  if (before != nullptr) {
    room.InheritFrom(*before);
  } else if (const CRoom* replaced = FirstReplacedNeighbour(room, changed)) {
    room.InheritSections(*replaced);
  }
  room.BuildSurfaces(nullptr);
  TakeReplacedFinishes(room, dropped);
  room.SetState(CRoom::kStateNew);
  room.m_dirty = 1;
}

std::vector<const CRoom*> CRoomFormer::FindPredecessors(const std::vector<CRoom*>& made,
                                                        const std::vector<CTreeElm*>& changed) {
  // Which new room holds each face: a face runs in one loop of a kind.
  std::unordered_map<const CLinPnl*, std::vector<size_t>> holders;
  for (size_t m = 0; m < made.size(); ++m) {
    ForEachLoopFace(*made[m], [&](const CLinPnl* face) { holders[face].push_back(m); });
  }
  std::vector<const CRoom*> before(made.size(), nullptr);
  std::vector<double> mostTaken(made.size(), 0.0);
  for (const CTreeElm* element : changed) {
    if (element->m_category != kCategoryRom) continue;
    const auto* old = static_cast<const CRoom*>(element);
    // Weighed by length, as the status bar finds the heir of a room: the
    // short sides of a column left standing in the room beside it outnumber
    // the few long wall faces the room goes on between.
    std::vector<double> shared(made.size(), 0.0);
    ForEachLoopFace(*old, [&](const CLinPnl* face) {
      const auto found = holders.find(face);
      if (found == holders.end()) return;
      for (const size_t m : found->second) {
        if (made[m]->IsOuter() == old->IsOuter()) shared[m] += face->m_segment.GetLength();
      }
    });
    // The old room goes on in the new room it stood in that shares most of
    // its faces' length; of equals the larger (a wall across a room leaves
    // each half one whole face, and the name stays with the larger part,
    // where most of what the room held stands); the other new rooms in its
    // place are new rooms. A moved wall carries the room's face into rooms
    // it never stood in, which do not take after it; the status bar finds a
    // dropped room's heir by the same rule.
    size_t successor = made.size();
    double most = 0.0;
    for (size_t m = 0; m < made.size(); ++m) {
      if (shared[m] < kTolerance || !StoodWhere(*old, *made[m])) continue;
      const bool equal = std::fabs(shared[m] - most) < kTolerance;
      if ((shared[m] > most && !equal) || (equal && made[m]->GetArea() > made[successor]->GetArea())) {
        successor = m;
        most = shared[m];
      }
    }
    // A new room in the place of several takes after the one it shares most
    // faces' length with; of equals the one that stood most where it stands.
    if (successor == made.size()) continue;
    const CRoom* rival = before[successor];
    bool takes = rival == nullptr;
    if (!takes) {
      const CBox2D place = LoopsBoxOf(*made[successor]);
      const double stood = OverlapOf(SurfacesBoxOf(*old), place);
      const double rivalStood = OverlapOf(SurfacesBoxOf(*rival), place);
      const bool equal = std::fabs(most - mostTaken[successor]) < kTolerance;
      takes = (most > mostTaken[successor] && !equal) || (equal && stood > rivalStood + kTolerance);
    }
    if (takes) {
      before[successor] = old;
      mostTaken[successor] = most;
    }
  }
  return before;
}

void CRoomFormer::TakeReplacedFinishes(CRoom& room, const std::vector<DroppedRoom>& dropped) {
  std::vector<const CPanelBase*> floors;
  std::vector<const CPanelBase*> ceilings;
  // A dropped room none of whose surfaces' boxes meets the new room's
  // surfaces' box has no surface that covers any of their places.
  const CBox2D reach = SurfacesBoxOf(room);
  for (const auto& [old, surfaces] : dropped) {
    if (old == &room || old->IsOuter() != room.IsOuter()) continue;
    if (!reach.Meets(surfaces, kTolerance)) continue;
    for (const auto& [plate, into] : {std::pair{&old->m_floor, &floors}, std::pair{&old->m_ceiling, &ceilings}}) {
      for (const CContainer* surface : plate->m_surfaces) {
        if (surface->IsAlive()) into->push_back(static_cast<const CPanelBase*>(surface));
      }
    }
  }
  room.m_floor.TakeFinishes(floors);
  room.m_ceiling.TakeFinishes(ceilings);
}

bool StoodWhere(const CRoom& old, const CRoom& made) {
  const CBox2D stood = SurfacesBoxOf(old);
  return stood.min.x > stood.max.x || OverlapOf(stood, LoopsBoxOf(made)) > 0.0;
}

std::vector<std::vector<std::string>> FindJoinedRooms(const std::vector<CTreeElm*>& removed,
                                                      const std::vector<CTreeElm*>& added) {
  std::vector<const CRoom*> made;
  for (const CTreeElm* element : added) {
    if (element == nullptr || element->m_category != kCategoryRom || !element->IsAlive()) continue;
    const auto* room = static_cast<const CRoom*>(element);
    if (!room->IsOuter()) made.push_back(room);
  }
  std::vector<std::vector<std::string>> names(made.size());
  for (const CTreeElm* element : removed) {
    if (element == nullptr || element->m_category != kCategoryRom || element->IsAlive()) continue;
    const auto* old = static_cast<const CRoom*>(element);
    if (old->IsOuter()) continue;
    // As a new room takes after a dropped one: of the new rooms it stood
    // in, the one that took over the longest run of its faces; of equals
    // the larger.
    size_t heir = made.size();
    double longest = 0.0;
    for (size_t m = 0; m < made.size(); ++m) {
      const double shared = made[m]->MeasureSharedFaces(*old);
      if (shared < kTolerance || !StoodWhere(*old, *made[m])) continue;
      const bool equal = std::fabs(shared - longest) < kTolerance;
      if ((shared > longest && !equal) || (equal && made[m]->GetArea() > made[heir]->GetArea())) {
        heir = m;
        longest = shared;
      }
    }
    if (heir < made.size()) names[heir].push_back(old->GetTreeInfo()->GetName());
  }
  std::vector<std::vector<std::string>> joined;
  for (std::vector<std::string>& heirNames : names) {
    if (heirNames.size() >= 2) joined.push_back(std::move(heirNames));
  }
  return joined;
}

void CRoomFormer::Release(CRoom& room) {
  for (int l = 0; l < room.GetLoopCount(); ++l) {
    const CRomLop& loop = *room.GetLoop(l);
    for (int i = 0; i < loop.GetCount(); ++i) {
      CLinPnl* face = loop.GetPnl(i);
      face->m_visited = 0;
      if (face->m_pRoom == &room) face->m_pRoom = nullptr;
    }
  }
}

int CRoomFormer::Run(std::vector<CTreeElm*>& changed) {
  ForgetDeadRooms(m_doc);
  MarkTakenFaces(m_doc);
  for (CRoom* room : std::vector<CRoom*>(m_doc.GetRooms())) {
    if (!room->IsAlive()) continue;
    const int state = CheckState(*room);
    if (state != CRoom::kStateInvalid && state != CRoom::kStateChanged) continue;
    Release(*room);
    changed.push_back(room);
    room->SetAlive(false);
  }
  m_loops.clear();
  bool traced = true;
  const auto trace = [this](CLinPnl* face) { return TraceLoop(face); };
  for (CWall* wall : m_doc.GetWalls()) traced = wall->TraceFaces(trace) != 0 && traced;
  for (CColumn* column : m_doc.GetColumns()) traced = column->TraceFaces(trace) != 0 && traced;
  if (!traced) {
    // No room this pass; the faces of the loops that did close are traced
    // again by the next one.
    for (const auto& loop : m_loops) {
      for (int i = 0; i < loop->GetCount(); ++i) loop->GetPnl(i)->m_visited = 0;
    }
    m_loops.clear();
    return 0;
  }
  ClassifyLoops();
  m_roomsByFirstFace.clear();
  for (const CRoom* room : m_doc.GetRooms()) {
    if (room->IsAlive()) IndexRoom(*room);
  }
  std::vector<CRoom*> made;
  for (size_t i = 0; i < m_loops.size(); ++i) {
    if (m_loops[i] == nullptr) continue;
    if (CRoom* room = CreateRoom(i, changed)) {
      made.push_back(room);
      IndexRoom(*room);
    }
  }
  m_loops.clear();
  // Only once every new room stands is it known which one each dropped room
  // goes on in.
  const std::vector<const CRoom*> before = FindPredecessors(made, changed);
  std::vector<DroppedRoom> dropped;
  for (const CTreeElm* element : changed) {
    if (element->m_category != kCategoryRom) continue;
    const auto* old = static_cast<const CRoom*>(element);
    dropped.push_back({old, SurfacesBoxOf(*old)});
  }
  for (size_t i = 0; i < made.size(); ++i) FinishRoom(*made[i], before[i], changed, dropped);
  return 1;
}

bool CRoomFormer::StillJoins(const CRomLop& loop, int i) const {
  const int n = loop.GetCount();
  const CLinPnl* face = loop.GetPnl(i);
  const CLinPnl* previous = loop.GetPnl((i + n - 1) % n);
  const CLinPnl* next = loop.GetPnl((i + 1) % n);
  const CVector2D& entry = face->m_forward ? face->GetStart() : face->GetEnd();
  const CVector2D& exit = face->m_forward ? face->GetEnd() : face->GetStart();
  const CVector2D ahead = UnitOf(CLine2D(entry, exit));
  bool forward = true;
  if (m_index.FindNextFace(exit, ahead, face, forward) != next) return false;
  return m_index.FindNextFace(entry, -ahead, face, forward) == previous;
}

int CRoomFormer::CheckState(CRoom& room) const {
  room.SetState(CRoom::kStateUnchanged);
  for (int l = 0; l < room.GetLoopCount(); ++l) {
    const CRomLop& loop = *room.GetLoop(l);
    std::vector<uint8_t> marks;
    for (int i = 0; i < loop.GetCount(); ++i) marks.push_back(std::exchange(loop.GetPnl(i)->m_visited, 0));
    const auto restore = [&] {
      for (int i = 0; i < loop.GetCount(); ++i) loop.GetPnl(i)->m_visited = marks[static_cast<size_t>(i)];
    };
    for (int i = 0; i < loop.GetCount(); ++i) {
      const CLinPnl* face = loop.GetPnl(i);
      const uint8_t state = face->m_state;
      if (!face->IsAlive() || state == CPanelBase::kStateRemoved) {
        room.SetState(CRoom::kStateInvalid);
        restore();
        return CRoom::kStateInvalid;
      }
      if (state <= CPanelBase::kStateNew || state >= CPanelBase::kStateIgnored) continue;
      if (!StillJoins(loop, i)) {
        room.SetState(CRoom::kStateInvalid);
        restore();
        return CRoom::kStateInvalid;
      }
      room.SetState(CRoom::kStateChanged);
    }
    restore();
  }
  return room.GetState();
}
