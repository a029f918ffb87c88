/*
 * Turns pointer events into zooming, panning and edits of the trim rectangle, axes, north symbol,
 * measure line and area outline. A tool starts with kToolBegin, which ends the previous one
 * through EndTool before taking over m_tool. For the figures, moving stores the part under the
 * pointer in m_grip, pressing finds it again, and dragging changes that part and redraws.
 * Releasing the button does nothing by itself; the next move finds the grip afresh. ToPicture
 * needs a render context, so the figure tools ignore pointer events without one.
 */
#include <algorithm>
#include <cmath>

#include "core/geometry/primitives/SnapGrid.h"
#include "core/geometry/primitives/Tolerance.h"
#include "model/elements/underlay/underlay/ImageFigures.h"
#include "model/elements/underlay/underlay/ImageView.h"

using orv::CursorShape;

namespace {

// Pick tolerance as a fraction of the view extent.
constexpr double kToleranceRatio = 0.1;
// A pixel of vertical drag changes the zoom value by this fraction.
constexpr double kZoomPerPixel = 0.01;
// Area outline points lie on whole picture units.
constexpr double kAreaSnap = 1.0;
// An outline closes on its first point once it has this many.
constexpr int kClosingPoints = 3;
constexpr int kQuarterRight = -1;

// Trim grips: corners 0 to 3, then the edges 1-0, 2-1, 3-2 and 0-3.
constexpr int kTrimEdgeFirst = 4;
constexpr int kTrimOppositeCorner = 2;
// Axis grips.
constexpr int kAxisBody = 0;
constexpr int kAxisXHead = 1;
constexpr int kAxisYHead = 2;
// North grips.
constexpr int kNorthTip = 0;
constexpr int kNorthBody = 1;
// Measure grips.
constexpr int kMeasureBody = 0;
constexpr int kMeasureStart = 1;
constexpr int kMeasureEnd = 2;

bool IsNearPoint(const CVector2D& p, const CVector2D& q, double tol) { return (p - q).GetLength() < tol; }

// A trim edge grip moves y (edges 1-0 and 3-2) or x (edges 2-1 and 0-3).
bool IsHorizontalEdge(int grip) { return (grip - kTrimEdgeFirst) % 2 == 0; }

CursorShape TrimCursor(int grip) {
  // kNoGrip is negative and has to be sorted out before the comparison with the corner range.
  if (grip < 0) return CursorShape::arrow;
  if (grip < kTrimEdgeFirst) return CursorShape::grab;
  return IsHorizontalEdge(grip) ? CursorShape::sizeUpDown : CursorShape::sizeLeftRight;
}

// A turning grip let go on its centre gives no direction: the line keeps its
// own, rather than shrinking to a point that no head can turn again.
bool GivesDirection(const CVector2D& centre, const CVector2D& p) { return (p - centre).GetLength() >= kTolerance; }

CVector2D Snapped(CVector2D p) {
  CSnapGrid(kAreaSnap).Snap(p);
  return p;
}

}  // namespace

double CImageView::GetTolerance() const { return kToleranceRatio * GetViewExtent(); }

void CImageView::ZoomTool(int event, CPoint point) {
  switch (event) {
    case kToolBegin:
      EndTool();
      m_tool = kToolZoom;
      SetCursor(CursorShape::zoom);
      break;
    case kToolDown:
      m_lastPoint = point;
      break;
    case kToolDrag: {
      if (!m_pRC) break;
      const int dy = point.y - m_lastPoint.y;
      const double step = 1.0 + kZoomPerPixel * std::abs(dy);
      // Starting at 100, 10 pixels towards larger y give 110 and 10 the other way about 90.9; the
      // limits hold the value between 10 and 1000.
      m_zoom = std::clamp(dy > 0 ? m_zoom * step : m_zoom / step, kMinZoom, kMaxZoom);
      CCamera& camera = m_pRC->camera;
      camera.m_halfHeight = m_baseExtent * m_zoom;
      int width = -1;
      int height = -1;
      camera.SetSize(&width, &height);
      m_pRC->SetProjection();
      m_pRC->LookAt();
      // Each drag counts from the previous one; without this, distance already covered would be
      // applied again.
      m_lastPoint = point;
      Draw();
      break;
    }
    case kToolEnd:
      m_tool = kToolNone;
      break;
    default:
      break;
  }
}

void CImageView::PanTool(int event, CPoint point) {
  switch (event) {
    case kToolBegin:
      EndTool();
      m_tool = kToolPan;
      SetCursor(CursorShape::pan);
      break;
    case kToolDown:
      m_lastPoint = point;
      break;
    case kToolDrag:
      if (!m_pRC) break;
      m_pRC->camera.Pan(point.x - m_lastPoint.x, point.y - m_lastPoint.y, 0);
      m_pRC->LookAt();
      m_lastPoint = point;
      Draw();
      break;
    case kToolEnd:
      m_tool = kToolNone;
      break;
    default:
      break;
  }
}

int CImageView::FindTrimGrip(const CVector2D& p) const {
  const double tol = GetTolerance();
  // Corners go first: close to one, the two edges that meet there are within tolerance as well.
  for (int k = 0; k < CQuad2D::kCornerCount; ++k) {
    if (IsNearPoint(p, m_trim.corners[k], tol)) return k;
  }
  for (int k = 0; k < CQuad2D::kCornerCount; ++k) {
    // Edge k runs from corner k+1 back to corner k.
    const CLine2D edge(m_trim.corners[(k + 1) % CQuad2D::kCornerCount], m_trim.corners[k]);
    if (edge.IsNear(p, tol)) return kTrimEdgeFirst + k;
  }
  return kNoGrip;
}

void CImageView::DragTrim(const CVector2D& p) {
  auto& c = m_trim.corners;
  if (m_grip < kTrimEdgeFirst) {
    const int k = m_grip;
    // With k = 2, corner 3 takes the new y (2 ^ 1) and corner 1 the new x (3 - 2), while corner 0
    // stays fixed.
    c[k] = p;
    // Corners 0-1 and 2-3 share y, corners 0-3 and 1-2 share x.
    c[k ^ 1].y = p.y;
    c[3 - k].x = p.x;
  } else {
    const int k = m_grip - kTrimEdgeFirst;
    const int next = (k + 1) % CQuad2D::kCornerCount;
    if (IsHorizontalEdge(m_grip)) {
      c[k].y = c[next].y = p.y;
    } else {
      c[k].x = c[next].x = p.x;
    }
  }
  // Corners 0 and 2 are opposite ends of a diagonal; min and max make it irrelevant which of them
  // holds the smaller values.
  const double xMin = std::min(m_square.corners[0].x, m_square.corners[2].x);
  const double xMax = std::max(m_square.corners[0].x, m_square.corners[2].x);
  const double yMin = std::min(m_square.corners[0].y, m_square.corners[2].y);
  const double yMax = std::max(m_square.corners[0].y, m_square.corners[2].y);
  // Corners that share a coordinate are clamped to the same value, so the shape stays a rectangle.
  for (CVector2D& corner : c) {
    corner.x = std::clamp(corner.x, xMin, xMax);
    corner.y = std::clamp(corner.y, yMin, yMax);
  }
}

void CImageView::TrimTool(int event, CPoint point) {
  if (event == kToolBegin) {
    EndTool();
    m_tool = kToolTrim;
    SetCursor(CursorShape::arrow);
    return;
  }
  if (event == kToolEnd) {
    m_tool = kToolNone;
    return;
  }
  if (!m_pRC) return;
  const CVector2D p = ToPicture(point);
  switch (event) {
    case kToolDown:
      if (!m_trimOn) {
        // The first press makes an empty rectangle and holds corner 2, so the drag that follows
        // stretches it away from corner 0.
        m_trim.corners.fill(p);
        m_grip = kTrimOppositeCorner;
        m_trimOn = 1;
        SetCursor(CursorShape::grab);
        break;
      }
      [[fallthrough]];
    case kToolMove:
      m_grip = FindTrimGrip(p);
      SetCursor(TrimCursor(m_grip));
      break;
    case kToolDrag:
      if (m_grip == kNoGrip) break;
      DragTrim(p);
      Draw();
      break;
    default:
      break;
  }
  m_lastPos = p;
}

int CImageView::FindAxisGrip(const CVector2D& p) const {
  const AxisFigure figure = MakeAxisFigure(m_axis, GetSymbolSize());
  // The heads are tested first, because the shafts end at their bases and the line tolerance
  // reaches into them.
  if (figure.xHead.IsInside(p)) return kAxisXHead;
  if (figure.yHead.IsInside(p)) return kAxisYHead;
  const double tol = GetTolerance();
  if (figure.xLine.IsNear(p, tol) || figure.yLine.IsNear(p, tol)) return kAxisBody;
  return kNoGrip;
}

void CImageView::AxisTool(int event, CPoint point) {
  if (event == kToolBegin) {
    EndTool();
    m_tool = kToolAxis;
    SetCursor(CursorShape::arrow);
    return;
  }
  if (event == kToolEnd) {
    m_tool = kToolNone;
    return;
  }
  if (!m_pRC) return;
  const CVector2D p = ToPicture(point);
  switch (event) {
    case kToolMove:
    case kToolDown:
      m_grip = FindAxisGrip(p);
      SetCursor(m_grip == kAxisBody ? CursorShape::grab : m_grip == kNoGrip ? CursorShape::arrow : CursorShape::turn);
      break;
    case kToolDrag: {
      if (m_grip == kNoGrip) break;
      const CVector2D origin = m_axis.start;
      if (m_grip == kAxisBody) {
        // Moves by the step since the last event, so the pointer keeps its place on the figure and
        // the direction is unchanged.
        m_axis.Move(p - m_lastPos);
      } else if (GivesDirection(origin, p)) {
        CVector2D direction = (p - origin).GetNormalized();
        // The Y arrow follows the pointer: x lies a quarter turn to its right.
        if (m_grip == kAxisYHead) direction.RotateQuarter(kQuarterRight);
        // With the Y head pulled straight up, (0, 1) turned right gives (1, 0) as the x direction.
        m_axis.end = origin + direction;
      }
      Draw();
      break;
    }
    default:
      break;
  }
  // Renewed on moves and presses too; otherwise the first drag would jump by the distance covered
  // since the previous one.
  m_lastPos = p;
}

int CImageView::FindNorthGrip(const CVector2D& p) const {
  const NorthFigure figure = MakeNorthFigure(m_north, GetSymbolSize());
  // At an extent of 400 the tip lies 60 from the centre and has a pick radius of 40, so its zone
  // overlaps the disc and has to be tested first.
  if (IsNearPoint(p, figure.triangle.corners[0], GetTolerance())) return kNorthTip;
  if ((p - figure.centre).GetLength() < figure.radius) return kNorthBody;
  return kNoGrip;
}

void CImageView::NorthTool(int event, CPoint point) {
  if (event == kToolBegin) {
    EndTool();
    m_tool = kToolNorth;
    SetCursor(CursorShape::arrow);
    return;
  }
  if (event == kToolEnd) {
    m_tool = kToolNone;
    return;
  }
  if (!m_pRC) return;
  const CVector2D p = ToPicture(point);
  switch (event) {
    case kToolMove:
    case kToolDown:
      m_grip = FindNorthGrip(p);
      SetCursor(m_grip == kNorthTip    ? CursorShape::turn
                : m_grip == kNorthBody ? CursorShape::grab
                                       : CursorShape::arrow);
      break;
    case kToolDrag:
      if (m_grip == kNoGrip) break;
      if (m_grip == kNorthBody) {
        m_north.Move(p - m_lastPos);
      } else if (GivesDirection(m_north.start, p)) {
        m_north.end = m_north.start + (p - m_north.start).GetNormalized();
      }
      Draw();
      break;
    default:
      break;
  }
  m_lastPos = p;
}

int CImageView::FindMeasureGrip(const CVector2D& p) const {
  const MeasureFigure figure = MakeMeasureFigure(m_measure, GetSymbolSize());
  // The heads lie along the line with a half width of 0.05 of the extent, inside the line's
  // tolerance of 0.1, so testing the line first would hide them.
  if (figure.startHead.IsInside(p)) return kMeasureStart;
  if (figure.endHead.IsInside(p)) return kMeasureEnd;
  if (m_measure.IsNear(p, GetTolerance())) return kMeasureBody;
  return kNoGrip;
}

void CImageView::MeasureTool(int event, CPoint point) {
  if (event == kToolBegin) {
    EndTool();
    m_tool = kToolMeasure;
    SetCursor(CursorShape::arrow);
    return;
  }
  if (event == kToolEnd) {
    m_tool = kToolNone;
    return;
  }
  if (!m_pRC) return;
  const CVector2D p = ToPicture(point);
  switch (event) {
    case kToolDown:
      if (!m_measureOn) {
        // Both ends start at the pressed point and the end is held, so the drag draws the line out
        // from there.
        m_measure.Set(p, p);
        m_grip = kMeasureEnd;
        m_measureOn = 1;
        SetCursor(CursorShape::drawLine);
        break;
      }
      [[fallthrough]];
    case kToolMove:
      m_grip = FindMeasureGrip(p);
      SetCursor(m_grip == kMeasureBody ? CursorShape::grab
                : m_grip == kNoGrip    ? CursorShape::arrow
                                       : CursorShape::drawLine);
      break;
    case kToolDrag:
      if (m_grip == kNoGrip) break;
      if (m_grip == kMeasureBody) {
        m_measure.Move(p - m_lastPos);
      } else if (m_grip == kMeasureStart) {
        m_measure.start = p;
      } else {
        m_measure.end = p;
      }
      Draw();
      break;
    default:
      break;
  }
  m_lastPos = p;
}

int CImageView::FindAreaGrip(const CVector2D& p) const {
  const double tol = GetTolerance();
  // The lowest index within tolerance wins, even if a later point is nearer.
  for (int i = 0; i < m_area.GetSize(); ++i) {
    if (IsNearPoint(p, m_area.points[static_cast<size_t>(i)], tol)) return i;
  }
  return kNoGrip;
}

void CImageView::AreaTool(int event, CPoint point) {
  if (event == kToolBegin) {
    EndTool();
    m_tool = kToolArea;
    SetCursor(m_areaClosed ? CursorShape::arrow : CursorShape::drawArea);
    return;
  }
  if (event == kToolEnd) {
    m_tool = kToolNone;
    return;
  }
  if (!m_pRC) return;
  // Snapped at once, so that the stored points, the preview and the closing test work with the
  // same position.
  const CVector2D p = Snapped(ToPicture(point));
  // The size test also guards front(), which needs a non-empty outline.
  const bool closes = m_area.GetSize() >= kClosingPoints && IsNearPoint(p, m_area.points.front(), GetTolerance());
  if (!m_areaClosed) {
    if (event == kToolMove) {
      // Near enough to close, the preview jumps to the first point and shows the closed shape.
      const CVector2D shown = closes ? m_area.points.front() : p;
      m_rubberBand = &shown;
      Draw();
      // The pointer refers to a local, so it must be cleared before that goes out of scope; a
      // later Draw would read it otherwise.
      m_rubberBand = nullptr;
    } else if (event == kToolDown) {
      if (closes) {
        // The closing press adds no point: a triangle takes four presses and stores three points.
        m_areaClosed = 1;
        SetCursor(CursorShape::arrow);
      } else {
        m_area.points.push_back(p);
      }
      Draw();
    }
    return;
  }
  switch (event) {
    case kToolMove:
    case kToolDown:
      m_grip = FindAreaGrip(p);
      SetCursor(m_grip == kNoGrip ? CursorShape::arrow : CursorShape::grab);
      break;
    case kToolDrag:
      // ClearArea leaves m_grip alone, so the index may come from an earlier, longer outline and
      // is checked against the present size.
      if (m_grip == kNoGrip || m_grip >= m_area.GetSize()) break;
      m_area.points[static_cast<size_t>(m_grip)] = p;
      Draw();
      break;
    default:
      break;
  }
}
