// How a column finds the walls that meet its sides and cuts its sides into
// panels around them.
#include "model/context/ModelContext.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"

namespace {

// A column stands inside a wall between these centre-line parameters.
constexpr double kInsideLow = 0.001;
constexpr double kInsideHigh = 0.999;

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

bool CColumn::IsClosed(int side, bool forward) const {
  for (int step = 1; step < kSideCount; ++step) {
    const int corner = forward ? (side + step) % kSideCount : (side - step + 1 + kSideCount) % kSideCount;
    if (m_corners[Index(corner)] == 0) return false;
    const int next = forward ? (side + step) % kSideCount : (side - step + kSideCount) % kSideCount;
    if (m_faceWalls[Index(next)] != nullptr) return true;
  }
  return false;
}

void CColumn::BuildFaces() {
  for (int i = 0; i < kSideCount; ++i) {
    CClmPlt& plate = m_plates[Index(i)];
    const CWall* wall = m_faceWalls[Index(i)];
    const bool closedBefore = IsClosed(i, false);
    const bool closedAfter = IsClosed(i, true);
    std::vector<CSideInterval> intervals;
    if (wall != nullptr) {
      const bool rightFirst = m_front[Index(i)] != 0;
      const CLine2D& first = rightFirst ? wall->m_right.m_line : wall->m_left.m_line;
      const CLine2D& second = rightFirst ? wall->m_left.m_line : wall->m_right.m_line;
      double t1 = 0.0;
      double t2 = 1.0;
      plate.m_line.IntersectLine(&first, nullptr, &t1);
      plate.m_line.IntersectLine(&second, nullptr, &t2);
      if (!closedBefore) intervals.push_back({0.0, t1});
      if (!closedAfter) intervals.push_back({t2, 1.0});
    } else if (!closedBefore || !closedAfter) {
      intervals.push_back({0.0, 1.0});
    }
    plate.SetSegments(intervals, m_joined);
  }
  m_dirty = 1;
}

int CColumn::UpdateJoins() {
  const auto markWalls = [this] {
    for (CWall* wall : m_faceWalls) {
      if (wall != nullptr) wall->m_changed = 1;
    }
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
