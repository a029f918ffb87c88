#include "model/tools/columns/ColumnRecords.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/scene/attach/Attach.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/elements/faces/panels/CarriedElm.h"
#include "model/elements/faces/panels/WalPnl.h"
#include "model/elements/structure/columns/Column.h"
#include "model/tools/common/RecordSupport.h"
#include "model/tools/common/ToolSupport.h"
#include "model/tools/walls/WallRecords.h"

CClmAddRec::~CClmAddRec() {
  FreeDeadAdded();
  FreeDeadElements(m_columns);
}

void CClmAddRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  for (CColumn* column : m_columns) {
    column->SetDefName();
    doc->m_state.QueueAdd(column, 0);
  }
}

int CClmAddRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  for (CColumn* column : m_columns) {
    SetWithdrawn(column, true);
    doc->m_state.QueueDelete(column, 0);
  }
  doc->RebuildAfterEdit(AsElements(m_columns));
  ShowOperation(doc, *this, kToolTextUndone);
  doc->UpdateActive(0);
  return 1;
}

int CClmAddRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  for (CColumn* column : m_columns) {
    SetWithdrawn(column, false);
    doc->m_state.QueueAdd(column, 0);
  }
  doc->RebuildAfterEdit(AsElements(m_columns));
  return 1;
}

namespace {

void SetPlanPosition(CAttach* attach, const CVector2D& at) {
  attach->SetPosition({at.x, at.y, attach->GetPosition().z});
}

// Records what the column's faces carry with the place `placeOf` gives it
// and puts it there.
template <typename PlaceOf>
void CarryPlacements(const CColumn& column, std::vector<CClmCarried>& carried, std::vector<CClmFaceList>& lists,
                     PlaceOf placeOf) {
  std::vector<CAttach*> attaches;
  column.CollectCarried(attaches);
  for (CAttach* attach : attaches) {
    auto* face = dynamic_cast<CWalPnl*>(attach->GetCarrier());
    if (face != nullptr &&
        std::none_of(lists.begin(), lists.end(), [face](const CClmFaceList& l) { return l.face == face; })) {
      lists.push_back({face, face->GetAttaches()});
    }
    const CVector2D oldAt(attach->GetPosition().x, attach->GetPosition().y);
    carried.push_back({attach, oldAt, placeOf(*attach), face});
    SetPlanPosition(attach, carried.back().newAt);
  }
}

// Puts the carried placements at the state's places. A part left on a face
// that undo or redo took away goes back onto the face it stood on in that
// state: the rebuild re-homes only a beam from a face that is gone.
void PlaceCarried(const std::vector<CClmCarried>& carried, bool newPlace) {
  for (const CClmCarried& c : carried) {
    SetPlanPosition(c.attach, newPlace ? c.newAt : c.oldAt);
    CWalPnl* face = newPlace ? c.newFace : c.oldFace;
    const CTreeElm* carrier = c.attach->GetCarrier();
    if (c.attach->IsNotBeam() && face != nullptr && face->IsAlive() && carrier != nullptr && !carrier->IsAlive()) {
      face->MoveAttachmentHere(*c.attach);
    }
  }
}

// Keeps the faces the carried placements stand on as the change left them.
void KeepFaces(std::vector<CClmCarried>& carried) {
  for (CClmCarried& c : carried) c.newFace = dynamic_cast<CWalPnl*>(c.attach->GetCarrier());
}

// The carried placements that place beams.
std::vector<CAttach*> CarriedBeams(const std::vector<CClmCarried>& carried) {
  std::vector<CAttach*> beams;
  for (const CClmCarried& c : carried) {
    if (c.attach->m_pElm != nullptr && !c.attach->IsNotBeam()) beams.push_back(c.attach);
  }
  return beams;
}

// After the rebuild of an undo or redo: the faces that stand again list
// their placements in the order they had.
void RestoreLists(const std::vector<CClmFaceList>& lists) {
  for (const CClmFaceList& list : lists) {
    if (list.face->IsAlive()) list.face->RestoreOrder(list.listed);
  }
}

// The lists of the column's live faces as they stand.
void KeepLists(const CColumn& column, std::vector<CClmFaceList>& lists) {
  for (const CClmPlt& plate : column.m_plates) {
    for (const auto& panel : plate.GetPanels()) {
      if (panel->IsAlive()) lists.push_back({panel.get(), panel->GetAttaches()});
    }
  }
}

// The turn that what a column's face carries makes when the column turns by
// `turn`. Whole quarter turns only pass the sides on to one another (a move
// onto a wall turns the column to the wall's direction): what stood on the
// side facing south stays on the side that now faces south, so only the turn
// beyond the nearest quarter turn carries it round.
double CarriedTurn(double turn) {
  constexpr double kQuarter = std::numbers::pi / 2.0;
  return turn - kQuarter * std::round(turn / kQuarter);
}

// The placement's plan place after the column moved to `center` and turned
// to `angle`: turned with its face by the carried turn; on a side of another
// depth (a column that is not square, passed on by a quarter turn) it goes
// out or in to that side's line.
CVector2D CarriedPlace(const CColumn& column, const CAttach& attach, const CVector2D& center, double angle) {
  const CVector2D at(attach.GetPosition().x, attach.GetPosition().y);
  const double turn = angle - column.m_angle;
  const double carried = CarriedTurn(turn);
  CVector2D offset = at - column.m_center;
  offset.Rotate(carried);
  const auto* face = dynamic_cast<const CWalPnl*>(attach.GetCarrier());
  if (face == nullptr || face->m_pPlate == nullptr) return center + offset;
  constexpr int kSides = 4;
  const int side = face->m_pPlate->m_index;
  const int quarters = static_cast<int>(std::lround((turn - carried) / (std::numbers::pi / 2.0)));
  const int facing = ((side - quarters) % kSides + kSides) % kSides;
  const double deeper = column.m_def.m_sides[facing] - column.m_def.m_sides[side];
  if (deeper == 0.0) return center + offset;
  // Side A faces -y of the column, B +x, C +y, D -x.
  const double outward = column.m_angle + carried + (side - 1) * (std::numbers::pi / 2.0);
  return center + offset + CVector2D(std::cos(outward), std::sin(outward)) * deeper;
}

}  // namespace

void CClmMovRec::Add(CColumn* column, const CVector2D& center, double angle) {
  CarryPlacements(*column, m_carried, m_oldLists,
                  [&](const CAttach& attach) { return CarriedPlace(*column, attach, center, angle); });
  m_columns.push_back(column);
  m_oldCenters.push_back(column->m_center);
  m_oldAngles.push_back(column->m_angle);
  m_newCenters.push_back(center);
  m_newAngles.push_back(angle);
  column->SetPos(center, angle);
}

int CClmMovRec::Place(CModelDoc* doc, bool newPlace) {
  const std::vector<CVector2D>& centers = newPlace ? m_newCenters : m_oldCenters;
  const std::vector<double>& angles = newPlace ? m_newAngles : m_oldAngles;
  PlaceCarried(m_carried, newPlace);
  for (size_t i = 0; i < m_columns.size(); ++i) m_columns[i]->SetPos(centers[i], angles[i]);
  doc->RebuildAfterEdit(AsElements(m_columns));
  RestoreLists(newPlace ? m_newLists : m_oldLists);
  if (!centers.empty()) doc->m_state.m_start = SetPoint(centers.front());
  doc->UpdateActive(0);
  return 1;
}

int CClmMovRec::Undo(CModelDoc* doc) {
  KeepFaces(m_carried);
  m_newLists.clear();
  for (const CColumn* column : m_columns) KeepLists(*column, m_newLists);
  CUndoRec::Undo(doc);
  return Place(doc, false);
}

int CClmMovRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  return Place(doc, true);
}

CClmTurning::CClmTurning(CColumn* column) : m_column(column), m_was(column->m_turning) { column->m_turning = true; }

CClmTurning::~CClmTurning() { m_column->m_turning = m_was; }

CClmRotRec::CClmRotRec(CColumn* column, double angle)
    : m_column(column), m_oldAngle(column->m_angle), m_newAngle(angle) {
  // Carried round by the turn, the place lies on its side's new line also
  // where the side is cut anew and its face replaced.
  CarryPlacements(*column, m_carried, m_oldLists, [column, angle](const CAttach& attach) {
    CVector2D offset = CVector2D(attach.GetPosition().x, attach.GetPosition().y) - column->m_center;
    offset.Rotate(angle - column->m_angle);
    return column->m_center + offset;
  });
  column->SetPos(column->m_center, angle);
}

int CClmRotRec::Turn(CModelDoc* doc, bool newAngle) {
  const double angle = newAngle ? m_newAngle : m_oldAngle;
  PlaceCarried(m_carried, newAngle);
  // Each beam stands by the placement of the state given back before the
  // rebuild: the rebuild re-homes a beam's own placement from a face that is
  // gone, so the one left on the face the turn made would otherwise go onto
  // the face that now holds its place, a second placement of the beam.
  const std::vector<CAttach*> placed = newAngle ? m_newPlaced : CarriedBeams(m_carried);
  for (CAttach* attach : placed) attach->m_pElm->SetAttach(attach);
  m_column->SetPos(m_column->m_center, angle);
  const CClmTurning turning(m_column);
  doc->RebuildAfterEdit({m_column});
  RestoreLists(newAngle ? m_newLists : m_oldLists);
  doc->UpdateActive(0);
  doc->m_state.m_angleValue.Set(ToDegrees(angle));
  return 1;
}

int CClmRotRec::Undo(CModelDoc* doc) {
  m_newPlaced.clear();
  for (CAttach* attach : CarriedBeams(m_carried)) {
    CAttach* placed = static_cast<CCarriedElm*>(attach->m_pElm)->m_pAttach;
    if (placed != nullptr) m_newPlaced.push_back(placed);
  }
  KeepFaces(m_carried);
  m_newLists.clear();
  KeepLists(*m_column, m_newLists);
  CUndoRec::Undo(doc);
  return Turn(doc, false);
}

int CClmRotRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  return Turn(doc, true);
}
