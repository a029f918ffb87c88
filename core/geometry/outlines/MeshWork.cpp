#include "core/geometry/outlines/MeshWork.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/outlines/MeshRange.h"
#include "core/geometry/primitives/Matrix.h"

namespace {

// Opening corners this near another loop's edge are moved onto it (mm).
constexpr double kSnapDistance = 5.0;
// A traced loop needs this many points to enclose anything.
constexpr int kMinLoopPoints = 3;
// The sharpest right turn, the worst turn value a continuing segment can have.
constexpr double kMaxTurnValue = 3.0;
// Turn values above this are right turns: 2 minus the cosine of the turn.
constexpr double kRightTurnBase = 2.0;
// Side of the grid cells that index the segment ends (mm); wider than the
// tolerance, so the ends that can match a point lie in at most 2 x 2 cells.
constexpr double kCellSize = 1.0;
// Cells beyond this index are one cell; non-finite points get a cell of
// their own, and neither ever matches a point.
constexpr double kLastCell = 1e15;
constexpr int64_t kNonFiniteCell = static_cast<int64_t>(kLastCell) + 1;
constexpr int kCellShift = 32;
constexpr uint64_t kLowCellMask = 0xffffffffu;
// How far beyond its box a loop can still touch an edge: the tolerance of
// the on-boundary tests and room for the slack of crossing parameters.
constexpr double kReachTolerances = 2.0;
constexpr double kRelativeReach = 1e-9;

CBox2D BoxOf(const std::vector<CVector2D>& points) {
  CBox2D box;
  for (const CVector2D& p : points) box.Extend(p);
  return box;
}

bool Meets(const CBox2D& a, const CBox2D& b, double margin) {
  return a.min.x <= b.max.x + margin && b.min.x <= a.max.x + margin && a.min.y <= b.max.y + margin &&
         b.min.y <= a.max.y + margin;
}

bool Holds(const CBox2D& outer, const CBox2D& inner, double margin) {
  return inner.min.x >= outer.min.x - margin && inner.max.x <= outer.max.x + margin &&
         inner.min.y >= outer.min.y - margin && inner.max.y <= outer.max.y + margin;
}

bool Holds(const CBox2D& box, const CVector2D& p, double margin) {
  return p.x >= box.min.x - margin && p.x <= box.max.x + margin && p.y >= box.min.y - margin &&
         p.y <= box.max.y + margin;
}

double Diagonal(const CBox2D& box) { return (box.max - box.min).GetLength(); }

// Beyond this distance from a loop's box an edge is out of its reach.
double ClipReach(const CLine2D& edge, const CBox2D& loopBox) {
  return kReachTolerances * kTolerance + kRelativeReach * (edge.GetLength() + Diagonal(loopBox));
}

int64_t CellOf(double v) {
  if (!std::isfinite(v)) return kNonFiniteCell;
  return static_cast<int64_t>(std::clamp(std::floor(v / kCellSize), -kLastCell, kLastCell));
}

uint64_t CellKey(int64_t ix, int64_t iy) {
  return (static_cast<uint64_t>(ix) << kCellShift) ^ (static_cast<uint64_t>(iy) & kLowCellMask);
}

uint64_t CellKey(const CVector2D& p) { return CellKey(CellOf(p.x), CellOf(p.y)); }

// Boxes sorted into a grid of cells, to find the boxes around a point
// without looking at all of them.
class BoxGrid {
 public:
  // Each box goes into every cell it reaches within margin.
  BoxGrid(const std::vector<CBox2D>& boxes, double margin) {
    for (const CBox2D& box : boxes) {
      m_bounds.Extend(box.min);
      m_bounds.Extend(box.max);
    }
    const bool finite = std::isfinite(m_bounds.min.x) && std::isfinite(m_bounds.min.y) &&
                        std::isfinite(m_bounds.max.x) && std::isfinite(m_bounds.max.y);
    if (finite) {
      const int side =
          std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes.size())))), 1, kMaxGridSide);
      m_width = m_bounds.max.x - m_bounds.min.x;
      m_height = m_bounds.max.y - m_bounds.min.y;
      m_columns = m_width > 0.0 ? side : 1;
      m_rows = m_height > 0.0 ? side : 1;
    }
    m_cells.resize(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows));
    for (size_t i = 0; i < boxes.size(); ++i) {
      const CBox2D& box = boxes[i];
      const int x1 = Column(box.max.x + margin);
      const int y1 = Row(box.max.y + margin);
      for (int x = Column(box.min.x - margin); x <= x1; ++x) {
        for (int y = Row(box.min.y - margin); y <= y1; ++y) m_cells[Cell(x, y)].push_back(i);
      }
    }
  }

  // In ascending order: every box that reaches within margin of p, and maybe others.
  const std::vector<size_t>& Around(const CVector2D& p) const { return m_cells[Cell(Column(p.x), Row(p.y))]; }

 private:
  static constexpr int kMaxGridSide = 1024;

  // Cell columns and rows rise with the coordinate, so a point within a box
  // lies in a cell between those of the box's corners; out-of-range and
  // non-finite coordinates go to the outermost cells.
  int Column(double x) const { return Slot(x, m_bounds.min.x, m_width, m_columns); }
  int Row(double y) const { return Slot(y, m_bounds.min.y, m_height, m_rows); }
  static int Slot(double v, double start, double extent, int count) {
    if (count == 1) return 0;
    const double slot = std::floor((v - start) / extent * count);
    if (!(slot > 0.0)) return 0;
    return slot < count - 1 ? static_cast<int>(slot) : count - 1;
  }
  size_t Cell(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(m_columns) + static_cast<size_t>(x);
  }

  CBox2D m_bounds;
  double m_width = 0.0;
  double m_height = 0.0;
  int m_columns = 1;
  int m_rows = 1;
  std::vector<std::vector<size_t>> m_cells;
};

}  // namespace

CMeshWork::CMeshWork(const CLoop3DAry* loops) { Build(loops); }

CMeshWork::~CMeshWork() = default;

void CMeshWork::Reset() {
  m_regions.clear();
  m_pointCopies.clear();
  m_loops.clear();
  m_resultLoops.clear();
  m_segments.clear();
  m_segmentsByCell.clear();
}

int CMeshWork::Build(const CLoop3DAry* loops) {
  Reset();
  if (!loops || loops->IsEmpty() || !loops->GetAt(0)) return 0;
  // An outline without points has no plane to work in.
  std::unique_ptr<CMatrix3D> frame = loops->GetAt(0)->CreateMatrix();
  if (!frame) return 0;
  CMatrix3D toPlane;
  frame->Inverse(toPlane);

  for (int i = 0; i < loops->GetSize(); ++i) {
    const CLoop3D* loop = loops->GetAt(i);
    m_loops.push_back(loop ? std::make_unique<CMeshLoop>(*loop, toPlane) : std::make_unique<CMeshLoop>());
    m_pointCopies.push_back(m_loops.back()->points);
  }
  m_loops[0]->outline = 1;

  std::vector<CBox2D> boxes;
  for (const auto& loop : m_loops) boxes.push_back(BoxOf(loop->points));
  for (size_t i = 0; i < m_loops.size(); ++i) SnapLoop(i, boxes);
  DropNestedLoops(boxes);
  for (size_t i = 0; i < m_loops.size(); ++i) CutLoop(i, boxes);

  IndexSegmentEnds();
  for (size_t s = 0; s < m_segments.size(); ++s) TraceLoop(s);

  std::vector<CBox2D> resultBoxes;
  for (const auto& loop : m_resultLoops) resultBoxes.push_back(BoxOf(loop->points));
  const BoxGrid grid(resultBoxes, kTolerance);
  for (size_t i = 0; i < m_resultLoops.size(); ++i) FindParent(i, grid.Around(resultBoxes[i].min), resultBoxes);
  CollectRegions(*frame);
  return 1;
}

void CMeshWork::SnapLoop(size_t index, std::vector<CBox2D>& boxes) {
  CMeshLoop& loop = *m_loops[index];
  if (loop.outline) return;
  const double reach = kSnapDistance + kReachTolerances * kTolerance;
  for (CVector2D& p : loop.points) {
    for (size_t j = 0; j < m_loops.size(); ++j) {
      if (j == index || !Holds(boxes[j], p, reach)) continue;
      CVector2D move;
      if (!m_loops[j]->FindNearEdge(p, kSnapDistance, move)) continue;
      p += move;
      break;
    }
  }
  boxes[index] = BoxOf(loop.points);
}

void CMeshWork::DropNestedLoops(const std::vector<CBox2D>& boxes) {
  const double reach = kReachTolerances * kTolerance;
  for (size_t i = 0; i < m_loops.size(); ++i) {
    CMeshLoop& loop = *m_loops[i];
    if (loop.outline) continue;
    if (loop.points.empty()) {
      loop.active = 0;
      continue;
    }
    for (size_t j = 0; j < m_loops.size(); ++j) {
      const CMeshLoop& other = *m_loops[j];
      if (j == i || !other.active || other.outline || !Holds(boxes[j], boxes[i], reach)) continue;
      const bool inside = std::all_of(loop.points.begin(), loop.points.end(),
                                      [&other](const CVector2D& p) { return other.IsInside(p); });
      if (!inside) continue;
      loop.active = 0;
      break;
    }
  }
}

void CMeshWork::CutLoop(size_t index, const std::vector<CBox2D>& boxes) {
  CMeshLoop& loop = *m_loops[index];
  if (!loop.active) return;
  const double loopReach = kReachTolerances * kTolerance + kRelativeReach * Diagonal(boxes[index]);
  std::vector<size_t> nearLoops;
  for (size_t j = 0; j < m_loops.size(); ++j) {
    if (j == index || !m_loops[j]->active) continue;
    // Only the outline covers what lies away from it.
    if (m_loops[j]->outline || Meets(boxes[index], boxes[j], loopReach + kRelativeReach * Diagonal(boxes[j]))) {
      nearLoops.push_back(j);
    }
  }
  for (int a = 0; a < loop.GetSize(); ++a) {
    const CLine2D edge = loop.GetEdge(a);
    // An edge without length bounds nothing.
    if (edge.GetLength() < kTolerance) continue;
    const CBox2D edgeBox = BoxOf({edge.start, edge.end});
    CMeshRange range;
    bool touched = false;
    bool covered = false;
    for (size_t j : nearLoops) {
      const CMeshLoop& other = *m_loops[j];
      if (!other.outline && !Meets(edgeBox, boxes[j], ClipReach(edge, boxes[j]))) continue;
      const int result = other.Clip(edge, loop, index < j, range);
      if (result == CMeshLoop::kUntouched) continue;
      loop.modified = 1;
      touched = true;
      if (result == CMeshLoop::kAllCovered) {
        covered = true;
        break;
      }
    }
    if (covered) continue;
    if (!touched || range.IsEmpty()) {
      m_segments.emplace_back(edge);
    } else {
      range.Split(edge, m_segments);
    }
  }
}

void CMeshWork::IndexSegmentEnds() {
  for (size_t s = 0; s < m_segments.size(); ++s) {
    const uint64_t startKey = CellKey(m_segments[s].start);
    const uint64_t endKey = CellKey(m_segments[s].end);
    m_segmentsByCell[startKey].push_back(s);
    if (endKey != startKey) m_segmentsByCell[endKey].push_back(s);
  }
}

std::vector<size_t> CMeshWork::SegmentsNear(const CVector2D& p) const {
  // Twice the tolerance, so that rounding cannot hide a cell.
  const double reach = kReachTolerances * kTolerance;
  std::vector<size_t> found;
  const int64_t x1 = CellOf(p.x + reach);
  const int64_t y1 = CellOf(p.y + reach);
  for (int64_t ix = CellOf(p.x - reach); ix <= x1; ++ix) {
    for (int64_t iy = CellOf(p.y - reach); iy <= y1; ++iy) {
      auto it = m_segmentsByCell.find(CellKey(ix, iy));
      if (it != m_segmentsByCell.end()) found.insert(found.end(), it->second.begin(), it->second.end());
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

void CMeshWork::TraceLoop(size_t segment) {
  CMeshSeg& first = m_segments[segment];
  if (first.used) return;
  auto loop = std::make_unique<CMeshLoop>();
  loop->points.push_back(first.start);
  first.used = 1;
  Step step{segment, true};
  while (std::optional<Step> next = FindNext(step.segment, step.forward)) {
    const CMeshSeg& current = m_segments[step.segment];
    loop->points.push_back(step.forward ? current.end : current.start);
    CMeshSeg& taken = m_segments[next->segment];
    taken.used = 1;
    step = *next;
    const CVector2D& farEnd = step.forward ? taken.end : taken.start;
    if (farEnd.IsEqual(loop->points.front(), kTolerance)) break;
  }
  // A loop that encloses nothing (a slit, a line of points) is no region or hole.
  if (loop->GetSize() >= kMinLoopPoints && loop->HasArea()) m_resultLoops.push_back(std::move(loop));
}

std::optional<CMeshWork::Step> CMeshWork::FindNext(size_t current, bool forward) const {
  const CMeshSeg& from = m_segments[current];
  const CVector2D p = forward ? from.end : from.start;
  const CVector2D travel = (forward ? from.GetVector() : -from.GetVector()).GetNormalized();
  std::optional<Step> best;
  double bestValue = kMaxTurnValue;
  for (size_t s : SegmentsNear(p)) {
    const CMeshSeg& seg = m_segments[s];
    if (s == current || seg.used) continue;
    Step step{s, true};
    CVector2D v;
    if (seg.start.IsEqual(p, kTolerance)) {
      v = seg.end - seg.start;
    } else if (seg.end.IsEqual(p, kTolerance)) {
      v = seg.start - seg.end;
      step.forward = false;
    } else {
      continue;
    }
    if (v.GetLength() < kTolerance) continue;
    v.Normalize();
    const double cosine = travel.Dot(v);
    // Left turns and straight on rate by their cosine, right turns above
    // them: the chain takes the sharpest left turn, a later segment on ties.
    const double value = travel.Cross(v) >= 0.0 ? cosine : kRightTurnBase - cosine;
    if (value > bestValue) continue;
    best = step;
    bestValue = value;
  }
  return best;
}

void CMeshWork::FindParent(size_t index, const std::vector<size_t>& candidates, const std::vector<CBox2D>& boxes) {
  CMeshLoop& loop = *m_resultLoops[index];
  if (loop.outline || loop.modified) return;
  for (size_t j : candidates) {
    if (j == index || !Holds(boxes[j], boxes[index], kTolerance)) continue;
    const CLoop2D& points = loop;
    if (!m_resultLoops[j]->IsInside(points)) continue;
    loop.parent = m_resultLoops[j].get();
    return;
  }
}

void CMeshWork::CollectRegions(const CMatrix3D& frame) {
  std::unordered_map<const CMeshLoop*, std::vector<const CMeshLoop*>> children;
  for (const auto& loop : m_resultLoops) {
    if (loop->parent) children[loop->parent].push_back(loop.get());
  }
  for (const auto& loop : m_resultLoops) {
    if (loop->parent) continue;
    auto region = std::make_unique<CLoop3DAry>();
    region->Add(CLoop3D(*loop, &frame));
    auto it = children.find(loop.get());
    if (it != children.end()) {
      for (const CMeshLoop* hole : it->second) region->Add(CLoop3D(*hole, &frame));
    }
    m_regions.push_back(std::move(region));
  }
}
