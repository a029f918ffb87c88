// The room record of the model document: name and display byte, settings,
// the outer-room byte, the loops with each face's point and panel record,
// and per plate its own section and its surfaces' panel records.
#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "model/context/ModelContext.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpRecord.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/rooms/RoomFormation.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/ArchiveRecord.h"

namespace {

// Files of this format version and later hold the name and display byte.
constexpr int kNameVersion = 2;
// The least bytes of a stored loop (orientation, count), of a stored face
// (its point and the fixed part of a panel record) and of a stored surface.
constexpr size_t kLoopMin = 1 + 4;
constexpr size_t kPanelMin = 4 + 4 + 1 + 4;
constexpr size_t kFaceMin = 2 * sizeof(double) + kPanelMin;

bool HasNames(const CArchive& ar) { return ar.m_pDocument == nullptr || ar.m_pDocument->HasVersion(kNameVersion); }

std::vector<const CContainer*> LiveOf(const std::vector<CContainer*>& surfaces) {
  std::vector<const CContainer*> live;
  for (const CContainer* surface : surfaces) {
    if (surface->IsAlive()) live.push_back(surface);
  }
  return live;
}

void WritePlate(CArchive& ar, const CRomPlt& plate, const CModelContext& doc) {
  WriteOptionalSlp(ar, plate.GetSlope(1));
  const std::vector<const CContainer*> surfaces = LiveOf(plate.m_surfaces);
  ar << static_cast<int32_t>(surfaces.size());
  for (const CContainer* surface : surfaces) static_cast<const CPanelBase*>(surface)->WriteRecord(ar, doc);
}

void ReadPlate(CArchive& ar, CRomPlt& plate, CModelContext& doc, std::vector<std::unique_ptr<CPanelBase>>& stored,
               const std::function<void()>& panelRead) {
  plate.m_pSlp = ReadOptionalSlp(ar);
  const int32_t count = ar.ReadCount(kPanelMin);
  for (int32_t i = 0; i < count; ++i) {
    auto surface = std::make_unique<CRomPnl>(nullptr, plate.m_subKind);
    surface->ReadRecord(ar, doc);
    stored.push_back(std::move(surface));
    if (panelRead) panelRead();
  }
}

// The live surfaces of the plate take over the stored ones in order; those
// left over stay in stored.
void TakeStoredSurfaces(CRomPlt& plate, std::vector<std::unique_ptr<CPanelBase>>& stored) {
  size_t next = 0;
  for (CContainer* surface : plate.m_surfaces) {
    if (!surface->IsAlive() || next == stored.size()) continue;
    static_cast<CPanelBase*>(surface)->TakeStored(*stored[next++]);
  }
  stored.erase(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(next));
}

}  // namespace

void CRoom::Write(CArchive& ar, const CModelContext& doc) const {
  const CTreeInfo* info = GetTreeInfo();
  ar << info->GetName() << info->GetDisplay();
  m_def.Write(ar);
  ar << m_outer;
  ar << static_cast<int32_t>(m_loops.size());
  for (const auto& loop : m_loops) {
    ar << loop->m_orientation << static_cast<int32_t>(loop->GetCount());
    for (int i = 0; i < loop->GetCount(); ++i) {
      const CVector2D& point = *loop->GetPoint(i);
      ar << point.x << point.y;
      loop->GetPnl(i)->WriteRecord(ar, doc);
    }
  }
  WritePlate(ar, m_floor, doc);
  WritePlate(ar, m_ceiling, doc);
}

void CRoom::Read(CArchive& ar, CModelContext& doc, const std::function<void()>& panelRead) {
  if (HasNames(ar)) {
    std::string name;
    uint8_t display = 0;
    ar >> name >> display;
    ArchiveRecordScope::NameCurrent(name);
    GetTreeInfo()->SetName(std::move(name));
    GetTreeInfo()->SetDisplay(display);
  }
  m_def.Read(ar);
  ar >> m_outer;
  m_def.m_kind = m_outer ? CRoomDef::kKindOuter : CRoomDef::kKindRoom;
  m_loopsOuter = m_outer;
  const int32_t loops = ar.ReadCount(kLoopMin);
  for (int32_t l = 0; l < loops; ++l) {
    auto loop = std::make_unique<CRomLop>();
    ar >> loop->m_orientation;
    const int32_t count = ar.ReadCount(kFaceMin);
    for (int32_t i = 0; i < count; ++i) {
      CVector2D point;
      ar >> point.x >> point.y;
      auto face = std::make_unique<CLinPnl>();
      face->ReadRecord(ar, doc);
      loop->Append(point, face.get());
      m_storedFaces.push_back(std::move(face));
      if (panelRead) panelRead();
    }
    AddLoop(std::move(loop));
  }
  ReadPlate(ar, m_floor, doc, m_storedFloor, panelRead);
  ReadPlate(ar, m_ceiling, doc, m_storedCeiling, panelRead);
}

int CRoom::BindStored(const CFaceIndex& faces, std::unordered_set<const CLinPnl*>& bound) {
  // Every face is found before any takes its stored settings: a room that
  // does not bind keeps all it read, for the room formed in its place.
  struct Found {
    CRomLop* loop;
    int at;
    CLinPnl* face;
    bool forward;
  };
  std::vector<Found> found;
  std::unordered_set<const CLinPnl*> taken;
  for (const auto& loop : m_loops) {
    const int n = loop->GetCount();
    // The faces between each segment's points that no room took before.
    std::vector<std::vector<CFaceIndex::FaceBetween>> candidates(static_cast<size_t>(n));
    int along = 0;
    int against = 0;
    for (int i = 0; i < n; ++i) {
      std::vector<CFaceIndex::FaceBetween>& here = candidates[static_cast<size_t>(i)];
      for (const CFaceIndex::FaceBetween& candidate :
           faces.FacesBetween(*loop->GetPoint(i), *loop->GetPoint((i + 1) % n))) {
        if (bound.count(candidate.face) == 0) here.push_back(candidate);
      }
      if (here.empty()) return 0;
      if (here.size() == 1) ++(here.front().forward ? along : against);
    }
    // A loop meets its faces one way round: the segments with one face tell
    // which, and where two faces lie between the same points (touching
    // columns) the loop takes the one it meets that way, not its
    // neighbour's. Failing that, the first one free.
    for (int i = 0; i < n; ++i) {
      const CFaceIndex::FaceBetween* pick = nullptr;
      for (const CFaceIndex::FaceBetween& candidate : candidates[static_cast<size_t>(i)]) {
        if (taken.count(candidate.face) != 0) continue;
        if (pick == nullptr) pick = &candidate;
        if (along != against && candidate.forward == (along > against)) {
          pick = &candidate;
          break;
        }
      }
      if (pick == nullptr) return 0;
      taken.insert(pick->face);
      found.push_back({loop.get(), i, pick->face, pick->forward});
    }
  }
  bound.insert(taken.begin(), taken.end());
  for (const Found& entry : found) {
    entry.face->TakeStored(*entry.loop->GetPnl(entry.at));
    entry.face->m_forward = entry.forward ? 1 : 0;
    entry.loop->SetItem(entry.at, nullptr, entry.face);
  }
  m_storedFaces.clear();
  AttachRoom();
  BuildSurfaces(nullptr);
  TakeStoredSurfaces(m_floor, m_storedFloor);
  TakeStoredSurfaces(m_ceiling, m_storedCeiling);
  SetState(kStateNew);
  m_dirty = 1;
  return 1;
}

void CRoom::DropStored() {
  if (HasStored()) m_loops.clear();
  m_storedFaces.clear();
  m_storedFloor.clear();
  m_storedCeiling.clear();
}

int CRoom::TakeStoredRoom(CRoom& stored) {
  GetTreeInfo()->SetName(stored.GetTreeInfo()->GetName());
  GetTreeInfo()->SetDisplay(stored.GetTreeInfo()->GetDisplay());
  SetDef(stored.m_def);
  bool ownSection = false;
  for (auto [plate, from] : {std::pair{&m_floor, &stored.m_floor}, std::pair{&m_ceiling, &stored.m_ceiling}}) {
    if (from->m_pSlp == nullptr) continue;
    plate->m_pSlp = std::move(from->m_pSlp);
    ownSection = true;
  }
  if (ownSection) BuildSurfaces(nullptr);
  TakeStoredSurfaces(m_floor, stored.m_storedFloor);
  TakeStoredSurfaces(m_ceiling, stored.m_storedCeiling);
  m_dirty = 1;
  return static_cast<int>(stored.m_storedFloor.size() + stored.m_storedCeiling.size());
}
