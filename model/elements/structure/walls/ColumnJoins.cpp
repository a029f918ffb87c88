// How a column finds the walls that meet its sides and cuts its sides into
// panels around them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/geometry/primitives/Tolerance.h"
#include "model/context/ModelContext.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"

namespace {

size_t Index(int i) { return static_cast<size_t>(i); }

}  // namespace

int CColumn::FindWall(int face) {
  const size_t f = Index(face);
  m_faceWalls[f] = nullptr;
  if (m_pDoc == nullptr) return 1;
  const CLine2D& side = m_plates[f].m_line;
  for (CWall* wall : m_pDoc->GetWalls()) {
    if (!wall->IsAlive() || !wall->m_line.IsOnLine(m_center)) continue;
    double crossing = 0.0;
    if (!wall->m_line.Intersect(&side) || !wall->m_line.IntersectLine(&side, nullptr, &crossing)) continue;
    // The wall meets the side only where its body fits the side, both faces
    // crossing it, as the wall itself takes a column it runs into or through:
    // along the column's diagonal it only touches two corners of each side,
    // and the sides stay whole beside it, however the rebuild came.
    const CLine2D right = wall->GetUntrimmedFace(CWall::kRightSide);
    const CLine2D left = wall->GetUntrimmedFace(CWall::kLeftSide);
    if (!right.Intersect(&side) || !left.Intersect(&side)) continue;
    if (!wall->m_right.m_line.IntersectLine(&side) || !wall->m_left.m_line.IntersectLine(&side)) return 0;
    double t = 0.0;
    wall->m_line.IsOnLine(m_center, &t);
    m_faceWalls[f] = wall;
    m_front[f] = t < crossing ? 1 : 0;
    m_through[f] = t >= kInsideLow && t <= kInsideHigh ? 1 : 0;
    return 1;
  }
  return 1;
}

int CColumn::FindWalls() {
  m_faceWalls.fill(nullptr);
  for (int face = 0; face < kSideCount; ++face) {
    if (!FindWall(face)) return 0;
  }
  return 1;
}

bool CColumn::IsMetBy(const CWall& wall) const {
  if (std::find(m_faceWalls.begin(), m_faceWalls.end(), &wall) != m_faceWalls.end()) return true;
  if (!IsAlive() || !wall.IsAlive() || !wall.m_line.IsOnLine(m_center)) return false;
  return std::any_of(m_plates.begin(), m_plates.end(),
                     [&wall](const CClmPlt& plate) { return wall.m_line.Intersect(&plate.m_line); });
}

bool CColumn::IsClosed(int side, bool forward) const {
  for (int step = 1; step < kSideCount; ++step) {
    const int corner = forward ? (side + step) % kSideCount : (side - step + 1 + kSideCount) % kSideCount;
    if (m_corners[Index(corner)] == 0) return false;
    const int next = forward ? (side + step) % kSideCount : (side - step + kSideCount) % kSideCount;
    if (m_faceWalls[Index(next)] != nullptr) return true;
  }
  return false;
}

int CColumn::CountSidesCrossedBy(const CWall& wall) const {
  int crossed = 0;
  for (const CClmPlt& plate : m_plates) {
    if (wall.m_right.m_line.Intersect(&plate.m_line) && wall.m_left.m_line.Intersect(&plate.m_line)) ++crossed;
  }
  return crossed;
}

bool CColumn::StandsIn(const CWall& wall) const {
  double t = 0.0;
  return wall.IsAlive() && wall.m_line.IsOnLine(m_center, &t) && t >= kInsideLow && t <= kInsideHigh &&
         CountSidesCrossedBy(wall) == kSidesCrossedInside;
}

bool CColumn::ClipToOutline(const CLine2D& line, double& from, double& to) const {
  from = -std::numeric_limits<double>::infinity();
  to = std::numeric_limits<double>::infinity();
  const CVector2D d = line.end - line.start;
  // The sides run anticlockwise with the column on their left: the line is
  // inside where it lies left of every side.
  for (const CClmPlt& plate : m_plates) {
    const CVector2D side = plate.m_line.end - plate.m_line.start;
    const double offset = side.Cross(line.start - plate.m_line.start);
    const double rate = side.Cross(d);
    if (std::fabs(rate) < kTolerance * kTolerance) {
      if (offset <= 0.0) return false;
      continue;
    }
    const double at = -offset / rate;
    if (rate > 0.0) {
      from = std::max(from, at);
    } else {
      to = std::min(to, at);
    }
  }
  return from < to;
}

bool CColumn::HidesCrossing(const CWall& wall, const CWall& other) const {
  // A wall through the centre meets the sides as the column's own wall.
  if (&wall == &other || !IsAlive() || !wall.IsAlive() || wall.m_line.IsOnLine(m_center) || !StandsIn(other)) {
    return false;
  }
  double t = 0.0;
  double u = 0.0;
  if (!wall.m_line.GetIntersectParam(&other.m_line, &t, &u) || t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) return false;
  double from = 0.0;
  double to = 0.0;
  // The crossing lies inside, and both faces, untrimmed, enter and leave the column.
  if (!ClipToOutline(wall.m_line, from, to) || t <= from || t >= to) return false;
  for (const CLine2D& face : {wall.GetUntrimmedFace(CWall::kRightSide), wall.GetUntrimmedFace(CWall::kLeftSide)}) {
    if (!ClipToOutline(face, from, to) || from <= 0.0 || to >= 1.0) return false;
  }
  return true;
}

std::vector<CWall*> CColumn::FindCrossingWalls() const {
  std::vector<CWall*> walls;
  if (m_pDoc == nullptr || !IsAlive()) return walls;
  std::vector<const CWall*> standsIn;
  for (const CWall* wall : m_pDoc->GetWalls()) {
    if (StandsIn(*wall)) standsIn.push_back(wall);
  }
  if (standsIn.empty()) return walls;
  for (CWall* wall : m_pDoc->GetWalls()) {
    const auto hidden = [&](const CWall* other) { return HidesCrossing(*wall, *other); };
    if (std::any_of(standsIn.begin(), standsIn.end(), hidden)) walls.push_back(wall);
  }
  return walls;
}

std::vector<CSideInterval> CColumn::CrossingCuts(const CLine2D& side) const {
  std::vector<CSideInterval> cuts;
  for (const CWall* wall : m_crossingWalls) {
    const CVector2D c = wall->GetRightOffset();
    const CLine2D right = wall->m_line + c;
    const CLine2D left = wall->m_line - c;
    double a = 0.0;
    double b = 0.0;
    if (side.IntersectLine(&right, nullptr, &a) && side.IntersectLine(&left, nullptr, &b)) cuts.push_back({a, b});
  }
  return cuts;
}

void CColumn::BuildFaces() {
  // Walls that came or went through the column cut their faces anew at its sides.
  std::vector<CWall*> crossing = FindCrossingWalls();
  for (CWall* wall : m_crossingWalls) {
    if (std::find(crossing.begin(), crossing.end(), wall) == crossing.end()) wall->m_changed = 1;
  }
  for (CWall* wall : crossing) {
    if (std::find(m_crossingWalls.begin(), m_crossingWalls.end(), wall) == m_crossingWalls.end()) wall->m_changed = 1;
  }
  m_crossingWalls = std::move(crossing);
  for (int i = 0; i < kSideCount; ++i) {
    CClmPlt& plate = m_plates[Index(i)];
    const CWall* wall = m_faceWalls[Index(i)];
    const bool closedBefore = IsClosed(i, false);
    const bool closedAfter = IsClosed(i, true);
    std::vector<CSideInterval> intervals;
    if (wall != nullptr) {
      // The wall's faces as the wall lays them, not as its last rebuild
      // trimmed them at its corners: whether the wall is rebuilt before the
      // column depends on what the edit took up, and the trimmed line
      // crosses the side a rounding away.
      const bool rightFirst = m_front[Index(i)] != 0;
      const CLine2D first = wall->GetUntrimmedFace(rightFirst ? CWall::kRightSide : CWall::kLeftSide);
      const CLine2D second = wall->GetUntrimmedFace(rightFirst ? CWall::kLeftSide : CWall::kRightSide);
      double t1 = 0.0;
      double t2 = 1.0;
      plate.m_line.IntersectLine(&first, nullptr, &t1);
      plate.m_line.IntersectLine(&second, nullptr, &t2);
      if (!closedBefore) intervals.push_back({0.0, t1});
      if (!closedAfter) intervals.push_back({t2, 1.0});
    } else if (!closedBefore || !closedAfter) {
      intervals.push_back({0.0, 1.0});
    }
    plate.SetSegments(CutOut(intervals, CrossingCuts(plate.m_line)), m_joined);
  }
  m_dirty = 1;
}

int CColumn::UpdateJoins() {
  const auto markWalls = [this] {
    for (CWall* wall : m_faceWalls) {
      if (wall != nullptr) wall->m_changed = 1;
    }
    for (CWall* wall : m_crossingWalls) wall->m_changed = 1;
  };
  markWalls();
  // A column that an undo took out directly still frees its walls.
  if (!IsAlive()) return 0;
  if (!m_removed) {
    FindWalls();
    markWalls();
  }
  m_changed = 1;
  m_joined = 1;
  if (m_removed) {
    for (CClmPlt& plate : m_plates) plate.SetStates(CWalPnl::kStateRemoved);
    markWalls();
    SetAlive(false);
  }
  return 1;
}

const CLine2D* CColumn::GetFaceForWall(const CWall* wall, const CWallJoin& join, int which) const {
  const bool endJoin = join.m_kind == CWallJoin::kEndJoin;
  const uint8_t wantThrough = endJoin ? 0 : 1;
  const int wantFront = endJoin ? join.m_dir[CWallJoin::kSlotColumn] : (join.m_end == 0 ? which : !which);
  for (int f = 0; f < kSideCount; ++f) {
    if (m_faceWalls[Index(f)] != wall || m_through[Index(f)] != wantThrough || m_front[Index(f)] != wantFront) continue;
    const bool forward = endJoin ? ((which ^ join.m_end) != 0) : which != 0;
    if (IsClosed(f, forward)) return nullptr;
    return &m_plates[Index(f)].m_line;
  }
  return nullptr;
}
