/*
 * Draws a rectangle of walls from two opposite corners and fits it into the walls already there.
 * Each pair of corners goes through BuildWallRectRecord, which cuts the sides where live walls
 * cross them, sorts the existing walls by how they lie to the rectangle, and rebuilds the
 * structure with the result. A valid rebuild leaves the change standing in the document and
 * returns its record; an invalid one is undone on the spot. The pieces must be computed before any
 * wall is cut back, since a shortened wall ends on the side and no longer crosses it.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/geometry/primitives/Tolerance.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tools/common/PointerSteps.h"
#include "model/tools/common/ToolSteps.h"
#include "model/tools/common/ToolSupport.h"
#include "model/tools/walls/WallRecords.h"
#include "model/tools/walls/WallTools.h"

namespace {

constexpr char kRectHeading[] = "矩形の壁の作成";
constexpr char kRectFailed[] = "矩形の壁が作成できない場所です";
constexpr int kSides = 4;

// The corners may come in any order: (4, 1) and (0, 3) give x from 0 to 4 and y from 1 to 3.
struct Rect {
  double xmin, xmax, ymin, ymax;

  explicit Rect(const CLine2D& diagonal)
      : xmin(std::min(diagonal.start.x, diagonal.end.x)),
        xmax(std::max(diagonal.start.x, diagonal.end.x)),
        ymin(std::min(diagonal.start.y, diagonal.end.y)),
        ymax(std::max(diagonal.start.y, diagonal.end.y)) {}

  // Strictly inside: a point on a side is not.
  bool Contains(const CVector2D& p) const {
    return p.x > xmin + kTolerance && p.x < xmax - kTolerance && p.y > ymin + kTolerance && p.y < ymax - kTolerance;
  }
};

// The sides from A round to A, always anticlockwise.
std::array<CLine2D, kSides> RectSides(const CLine2D& diagonal) {
  const CVector2D a = diagonal.start;
  const CVector2D b = diagonal.end;
  const CVector2D d = b - a;
  // The first step runs along x when both components have the same sign, otherwise along y; this
  // keeps the turn anticlockwise. From (0, 0), B at (4, 3) goes by way of (4, 0), while B at (-4,
  // 3) goes by way of (0, 3).
  const CVector2D f = (d.x > 0) == (d.y > 0) ? CVector2D(d.x, 0.0) : CVector2D(0.0, d.y);
  return {CLine2D(a, a + f), CLine2D(a + f, b), CLine2D(b, b - f), CLine2D(b - f, a)};
}

// Where the segment crosses the centre lines of the live walls, strictly
// inside both, as distances from its start in ascending order.
std::vector<double> Crossings(const CModelDoc* doc, const CLine2D& segment) {
  std::vector<double> at;
  for (const CWall* wall : doc->m_walls) {
    if (!wall->IsAlive()) continue;
    double dist = 0.0;
    if (wall->m_line.IntersectInside(&segment, nullptr, &dist)) at.push_back(dist);
  }
  std::sort(at.begin(), at.end());
  return at;
}

// The side cut at the crossings into pieces of at least the tolerance.
void CutSide(const CModelDoc* doc, const CLine2D& side, std::vector<CLine2D>& pieces) {
  // Used as a divisor below, so the side must not be empty; BuildWallRectRecord has already
  // refused rectangles narrower than the tolerance.
  const double length = side.GetLength();
  double from = 0.0;
  std::vector<double> cuts = Crossings(doc, side);
  // The end of the side counts as the last cut. A side of length 10 crossed at 4 and 7 gives the
  // pieces 0 to 4, 4 to 7 and 7 to 10.
  cuts.push_back(length);
  for (double to : cuts) {
    // A cut too close to the last one taken is dropped and from stays, so the next piece still
    // starts at the earlier cut.
    if (to - from < kTolerance) continue;
    pieces.emplace_back(side.GetPoint(from / length), side.GetPoint(to / length));
    from = to;
  }
}

// The points where the wall's line crosses the sides, by their parameter along the wall.
std::vector<std::pair<double, CVector2D>> SideCrossings(const CLine2D& line, const std::array<CLine2D, kSides>& sides) {
  std::vector<std::pair<double, CVector2D>> crossings;
  for (const CLine2D& side : sides) {
    CVector2D point;
    double dist = 0.0;
    // The wall is passed as the argument because the distance is measured along it; the first
    // crossing after sorting is then the one nearest the wall's start.
    if (!side.IntersectInside(&line, &point, &dist)) continue;
    crossings.emplace_back(dist, point);
  }
  std::sort(crossings.begin(), crossings.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return crossings;
}

}  // namespace

void WallRectStatus(CModelDoc* doc, int code, const CLine2D* diagonal) {
  switch (code) {
    case kToolTextValues: {
      std::string values;
      // Without a diagonal the heading is shown with no sizes.
      if (diagonal != nullptr) {
        const CVector2D d = diagonal->GetVector();
        values = FormatText("幅=%.3f : 奥行=%.3f ", ShownValue(d.x), ShownValue(d.y));
      }
      SetToolText(doc, kRectHeading, code, values);
      break;
    }
    case kToolTextEmpty:
    case kToolTextUndone:
    case kToolTextRedone:
      SetToolText(doc, kRectHeading, code);
      break;
    case kToolTextFailed:
      SetToolText(doc, kRectHeading, code, kRectFailed);
      break;
    default:
      SetToolText(doc, kRectHeading, kToolTextBegin);
      break;
  }
}

std::unique_ptr<CWallRectRec> BuildWallRectRecord(CModelDoc* doc, const CLine2D& diagonal) {
  const CVector2D d = diagonal.GetVector();
  if (std::fabs(d.x) < kTolerance || std::fabs(d.y) < kTolerance) return nullptr;
  const std::array<CLine2D, kSides> sides = RectSides(diagonal);
  std::vector<CLine2D> pieces;
  for (const CLine2D& side : sides) CutSide(doc, side, pieces);
  if (pieces.size() < 2) return nullptr;

  auto rec = std::make_unique<CWallRectRec>();
  const Rect rect(diagonal);
  std::vector<CLine2D> beyond;  // the far parts of walls cut through
  // Runs over a copy of the list, so the loop does not depend on the document's list staying as it
  // is while lines change.
  for (CWall* wall : std::vector<CWall*>(doc->m_walls)) {
    if (!wall->IsAlive()) continue;
    const CLine2D line = wall->m_line;
    const bool startIn = rect.Contains(line.start);
    const bool endIn = rect.Contains(line.end);
    if (startIn && endIn) {
      rec->m_replaced.push_back(wall);
      continue;
    }
    const auto crossings = SideCrossings(line, sides);
    // Walls clear of the rectangle, or only touching a side with an end, are left as they are.
    if (crossings.empty()) continue;
    if (startIn != endIn) {
      // Cut back to its part outside the rectangle.
      const CVector2D cut = startIn ? crossings.back().second : crossings.front().second;
      rec->m_changed.Add(*doc, wall, startIn ? CLine2D(cut, line.end) : CLine2D(line.start, cut));
    } else if (!startIn && crossings.size() >= 2) {
      // Through the rectangle: it keeps the part before it, the part beyond becomes a wall.
      rec->m_changed.Add(*doc, wall, CLine2D(line.start, crossings.front().second));
      // In the same rectangle a wall from (-1, 1) to (6, 1) keeps (-1, 1) to (0, 1), and (4, 1) to
      // (6, 1) becomes a new wall.
      beyond.emplace_back(crossings.back().second, line.end);
    }
  }
  for (CWall* wall : rec->m_replaced) SetWithdrawn(wall, true);
  // The record owns these walls and frees them in its destructor once they are dead, which is also
  // how a refused rectangle gets rid of them.
  for (const CLine2D& piece : pieces) rec->m_walls.push_back(new CWall(piece));
  for (const CLine2D& piece : beyond) rec->m_walls.push_back(new CWall(piece));

  const int valid = doc->RebuildStructure(rec->GetElements(), rec->m_removed, rec->m_added);
  doc->FinishRebuild(1);
  if (!valid) {
    // Undo writes its own text to the status, so the failure text has to follow it.
    rec->Undo(doc);
    WallRectStatus(doc, kToolTextFailed, nullptr);
    return nullptr;
  }
  WallRectStatus(doc, kToolTextValues, &diagonal);
  return rec;
}

int WallRectTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  ToolSteps steps;
  // The corners are read from the state each time the record is built, not when the tool is set
  // up.
  TwoCornerSteps(steps, doc, pc, [doc, &state]() -> std::unique_ptr<CUndoRec> {
    return BuildWallRectRecord(doc, CLine2D(CVector2D(state.m_start.point.x, state.m_start.point.y),
                                            CVector2D(state.m_end.point.x, state.m_end.point.y)));
  });
  // Set after TwoCornerSteps has filled the steps, so that this tool's own status and begin are
  // the ones that hold.
  steps.status = [doc](int code) { WallRectStatus(doc, code, nullptr); };
  steps.begin = [&] {
    ResetPointTool(doc, pc, kPlaneMain);
    state.ClearSelection();
    doc->UpdateActive(0);
    return 1;
  };
  return RunToolSteps(doc, event, steps);
}
