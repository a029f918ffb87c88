#include "model/elements/structure/columns/Column.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "model/context/ModelContext.h"
#include "model/elements/faces/panels/CarriedElm.h"
#include "model/elements/faces/panels/WalPnl.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveRecord.h"

namespace {

constexpr char kColumnName[] = "柱";
constexpr char kColumnNameFormat[] = "柱-%d";
constexpr double kFar = 1e10;
// Files of this format version and later store the name and display byte.
constexpr int kNameVersion = 2;

enum Side { kSideA, kSideB, kSideC, kSideD };

}  // namespace

CColumn::CColumn()
    : m_plates{CClmPlt(this, kSideA), CClmPlt(this, kSideB), CClmPlt(this, kSideC), CClmPlt(this, kSideD)} {
  m_category = kCategoryStr;
  m_type = kTypeClm;
  SetAlive(true);
  GetTreeInfo()->SetName(kColumnName);
  m_def.m_pOwner = this;
  m_outline.points.assign(kSideCount, CVector3D());
}

CColumn::CColumn(const CVector2D& center, const double* angle) : CColumn() {
  if (CModelContext* doc = CurrentModelContext()) {
    doc->AddElement(this);
    m_def = doc->GetColumnDefaults();
    m_pDoc = doc;
  }
  SetPos(center, angle != nullptr ? *angle : 0.0);
}

CColumn::~CColumn() {
  if (m_pDoc != nullptr) m_pDoc->RemoveElement(this);
}

void CColumn::SetPos(const CVector2D& center, double angle) {
  m_center = center;
  m_angle = angle;
  const auto& sides = m_def.m_sides;
  CVector2D a(0.0, -sides[kSideA]);
  CVector2D b(sides[kSideB], 0.0);
  CVector2D c(0.0, sides[kSideC]);
  CVector2D d(-sides[kSideD], 0.0);
  for (CVector2D* v : {&a, &b, &c, &d}) {
    const double x = v->x * std::cos(angle) - v->y * std::sin(angle);
    const double y = v->x * std::sin(angle) + v->y * std::cos(angle);
    v->Set(x, y);
  }
  const std::array<CVector2D, kSideCount> corners{center + d + a, center + a + b, center + b + c, center + c + d};
  for (int i = 0; i < kSideCount; ++i) {
    CClmPlt& plate = m_plates[static_cast<size_t>(i)];
    plate.m_line = {corners[static_cast<size_t>(i)], corners[static_cast<size_t>((i + 1) % kSideCount)]};
    plate.m_ref = plate.m_line.GetPoint(0.5);
    m_outline.points[static_cast<size_t>(i)] = CVector3D(corners[static_cast<size_t>(i)]);
  }
  m_outline.normal = CVector3D(0.0, 0.0, 1.0);
  m_dirty = 1;
}

void CColumn::BuildOutline(const CColumnDef& def) {
  m_def = def;
  const auto& sides = m_def.m_sides;
  const double x = m_center.x;
  const double y = m_center.y;
  const std::array<CVector2D, kSideCount> corners{
      CVector2D(x - sides[kSideD], y - sides[kSideA]), CVector2D(x + sides[kSideB], y - sides[kSideA]),
      CVector2D(x + sides[kSideB], y + sides[kSideC]), CVector2D(x - sides[kSideD], y + sides[kSideC])};
  for (int i = 0; i < kSideCount; ++i) {
    m_plates[static_cast<size_t>(i)].m_line = {corners[static_cast<size_t>(i)],
                                               corners[static_cast<size_t>((i + 1) % kSideCount)]};
  }
}

void CColumn::SetDefName() {
  if (m_pDoc == nullptr) return;
  int32_t& counter = m_pDoc->GetNameCounter(CModelContext::kCountColumn);
  m_number = counter++;
  char name[32];
  std::snprintf(name, sizeof(name), kColumnNameFormat, counter);
  GetTreeInfo()->SetName(name);
}

CBox3D CColumn::GetSideBox() const {
  CBox3D box;
  for (const CClmPlt& plate : m_plates) box.Extend(plate.GetBox());
  return box;
}

int CColumn::GetMeasurePoint(const CLine2D& line, int usePosition, CVector2D& point) const {
  if (usePosition) {
    point = m_center;
    return 1;
  }
  double best = kFar;
  point = m_center;
  for (const CClmPlt& plate : m_plates) {
    const CLine2D& edge = plate.m_line;
    const double first = std::fabs(line.GetDistance(edge.start));
    if (edge.IsNotParallel(line)) {
      const double second = std::fabs(line.GetDistance(edge.end));
      if (first < best - kTolerance) {
        best = first;
        point = edge.start;
      } else if (second < best - kTolerance) {
        best = second;
        point = edge.end;
      }
    } else if (first < best + kTolerance) {
      best = first;
      point = edge.GetPoint(0.5);
    }
  }
  return 1;
}

int CColumn::TraceFaces(const std::function<int(CLinPnl*)>& trace) {
  if (!IsAlive()) return 1;
  for (CClmPlt& plate : m_plates) {
    for (const auto& panel : plate.GetPanels()) {
      if (!trace(panel.get())) return 0;
    }
  }
  return 1;
}

int CColumn::BuildOutlines() {
  if (!IsAlive()) return 0;
  for (CClmPlt& plate : m_plates) {
    for (const auto& panel : plate.GetPanels()) {
      if (panel->IsAlive()) panel->BuildOutline();
    }
  }
  return 1;
}

void CColumn::CollectRemoved(std::vector<CTreeElm*>& removed) {
  for (CClmPlt& plate : m_plates) plate.CollectRemoved(removed);
}

void CColumn::CollectAdded(std::vector<CTreeElm*>& added) {
  for (CClmPlt& plate : m_plates) plate.CollectAdded(added);
}

void CColumn::ClearFaceStates() {
  for (CClmPlt& plate : m_plates) plate.ClearStates();
  m_joined = 0;
}

CWalPnl* CColumn::FindFaceAt(CVector2D& place, int side, NearestEnd nearestEnd, double reach) const {
  // The placement's own side comes first: a corner lies on the panels of
  // both its sides, and on a turned column the carried place is one.
  std::array<const CClmPlt*, kSideCount> sides{};
  for (int i = 0; i < kSideCount; ++i) {
    sides[static_cast<size_t>(i)] = &m_plates[static_cast<size_t>((side + i) % kSideCount)];
  }
  for (const CClmPlt* plate : sides) {
    for (const auto& panel : plate->GetPanels()) {
      if (panel->IsAlive() && panel->m_segment.IsNear(place)) return panel.get();
    }
  }
  if (nearestEnd == NearestEnd::kNone) return nullptr;
  CWalPnl* nearest = nullptr;
  CVector2D onNearest;
  double shortest = 0.0;
  for (const CClmPlt* plate : sides) {
    const bool alongLine = nearestEnd == NearestEnd::kAlongLine;
    if (!(alongLine ? plate->m_line.IsNearLine(place) : plate->m_line.IsNear(place))) continue;
    for (const auto& panel : plate->GetPanels()) {
      if (!panel->IsAlive()) continue;
      const CLine2D& segment = panel->m_segment;
      const CVector2D end = (place - segment.start).GetLength() < (place - segment.end).GetLength() ? segment.start
                                                                                                    : segment.end;
      if (nearest == nullptr || (place - end).GetLength() < shortest) {
        nearest = panel.get();
        onNearest = end;
        shortest = (place - end).GetLength();
      }
    }
  }
  if (nearest == nullptr) return nullptr;
  const CLine2D& segment = nearest->m_segment;
  const CVector2D inward = onNearest == segment.start ? segment.GetDirection() : segment.GetDirection() * -1.0;
  place = onNearest + inward * std::min(reach, segment.GetLength() / 2.0);
  return nearest;
}

namespace {

// Whether the panel carries a live placement of the element.
bool CarriesElement(const CWalPnl& panel, const CAttachElm* elm) {
  const std::vector<CAttach*>& listed = panel.GetAttaches();
  return std::any_of(listed.begin(), listed.end(), [&](const CAttach* attach) {
    return attach->GetCarrier() == &panel && attach->m_pElm == elm && attach->CElement::IsAlive();
  });
}

}  // namespace

void CColumn::UpdateAttachPositions() {
  // What a face carries at a place that another face now holds (the column
  // was turned under it, a move carried it round to the side facing the way
  // its side faced, or undo took away the face it went onto) goes onto that
  // face; the rest moves with its face. Of a removed face only a beam's own
  // placement goes: the placements left there for undo stay. Where a wall
  // meets the side that holds a beam's place, the beam goes beside the wall
  // onto the nearest face of that side. Beyond a side's corners only a beam
  // whose face is gone looks for the nearest end: a face that stays keeps
  // what it carries though the place lie on the line of another side (the
  // column made thinner by as much as a beam stood off its face's middle),
  // as the change's undo would not take it back. A part keeps to its face
  // unless another face holds its place: brought onto the end of a face it
  // does not fit, it would be taken out under the record that dropped it,
  // whose undo then reaches a freed placement.
  std::vector<std::pair<CAttach*, CWalPnl*>> moving;
  for (CClmPlt& plate : m_plates) {
    for (const auto& panel : plate.GetPanels()) {
      for (CAttach* attach : panel->GetAttaches()) {
        CAttachElm* elm = attach->m_pElm;
        if (attach->GetCarrier() != panel.get() || !attach->CElement::IsAlive() || elm == nullptr || !elm->IsAlive()) {
          continue;
        }
        if (!panel->IsAlive() && (attach->IsNotBeam() || static_cast<CCarriedElm*>(elm)->m_pAttach != attach)) continue;
        CVector2D place(attach->m_position.x, attach->m_position.y);
        if (panel->IsAlive() && panel->m_segment.IsNearLine(place)) continue;
        const NearestEnd nearest = !panel->IsAlive()     ? NearestEnd::kAlongLine
                                   : attach->IsNotBeam() ? NearestEnd::kNone
                                                         : NearestEnd::kBetweenCorners;
        const double reach = attach->IsNotBeam() ? 0.0 : static_cast<CCarriedElm*>(elm)->GetReachAlongPanel();
        CWalPnl* face = FindFaceAt(place, plate.m_index, nearest, reach);
        if (face == nullptr || face == panel.get() || CarriesElement(*face, elm)) continue;
        attach->SetPosition({place.x, place.y, attach->m_position.z});
        moving.emplace_back(attach, face);
      }
    }
  }
  for (const auto& [attach, face] : moving) face->MoveAttachmentHere(*attach);
  for (CClmPlt& plate : m_plates) {
    for (const auto& panel : plate.GetPanels()) panel->UpdateAttachPositions();
  }
}

void CColumn::CollectCarried(std::vector<CAttach*>& carried) const {
  for (const CClmPlt& plate : m_plates) {
    for (const auto& panel : plate.GetPanels()) {
      if (!panel->IsAlive()) continue;
      for (CAttach* attach : panel->GetAttaches()) {
        if (attach->GetCarrier() == panel.get() && attach->IsAlive()) carried.push_back(attach);
      }
    }
  }
}

void CColumn::Write(CArchive& ar) const {
  const CTreeInfo* info = GetTreeInfo();
  ar << info->GetName() << info->GetDisplay();
  m_def.Write(ar);
  ar << m_center.x << m_center.y << m_angle;
}

void CColumn::Read(CArchive& ar, CModelContext* doc) {
  std::string name = GetTreeInfo()->GetName();
  uint8_t display = GetTreeInfo()->GetDisplay();
  const CArcVersion* version = ar.m_pDocument;
  if (version == nullptr || version->HasVersion(kNameVersion)) ar >> name >> display;
  ArchiveRecordScope::NameCurrent(name);
  CColumnDef def;
  def.Read(ar);
  CVector2D center;
  double angle = 0.0;
  ar >> center.x >> center.y >> angle;
  GetTreeInfo()->SetName(std::move(name));
  GetTreeInfo()->SetDisplay(display);
  m_def = def;
  m_def.m_pOwner = this;
  m_pDoc = doc;
  if (doc != nullptr) m_number = doc->GetNameCounter(CModelContext::kCountColumn)++;
  SetPos(center, angle);
}
