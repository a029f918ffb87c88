/*
 * Ties the picture pane to its window: it creates and releases the GL side, keeps the view in
 * between, and turns mouse messages into tool events. The mouse handlers go through RunTool, which
 * forwards to the tool in m_tool. Between OnDestroy and the next OnCreate the camera waits in
 * m_camera, and the texture has to be built again.
 */
#include "model/elements/underlay/underlay/ImageView.h"

#include <algorithm>

#include "core/geometry/primitives/Box.h"
#include "core/scene/surface/Bmp.h"

namespace {

// The view mode of the pane's render context: the top view.
constexpr int kTopView = kViewTop;
constexpr CColor kBackground{0.5f, 0.5f, 0.5f};
// Fitting leaves this fraction of the picture's largest extent free around it.
constexpr double kFitMargin = 0.04;

const CLine2D kDefaultAxis{{0.0, 0.0}, {1.0, 0.0}};
const CLine2D kDefaultMeasure{{-100.0, 0.0}, {100.0, 0.0}};
const CLine2D kDefaultNorth{{0.0, 0.0}, {0.0, 1.0}};

}  // namespace

CImageView::CImageView() {
  m_solidOn = 1;
  m_textureOn = 1;
  Reset();
}

CImageView::~CImageView() = default;

void CImageView::Reset() {
  m_trimOn = 0;
  m_measureOn = 0;
  m_axis = kDefaultAxis;
  m_measure = kDefaultMeasure;
  m_north = kDefaultNorth;
  m_area.points.clear();
  m_areaClosed = 0;
}

void CImageView::OnCreate(orv::GlWindow& window) {
  COpenGLWnd::OnCreate(window);
  // A page begins its tool before it makes the window: the new window shows
  // that tool's cursor.
  SetCursor(m_cursor);
  CRC* rc = CreateGL(kTopView);
  if (rc == nullptr) {
    return;
  }
  rc->viewNumber = 0;
  rc->SetBackColor(kBackground);
  // The texture belongs to the context, so a new window needs it built anew even when the picture
  // is unchanged.
  m_picture.CreateGL(rc->camera.m_perspective);
  if (m_firstShow) {
    Fit(0);
    m_firstShow = 0;
  } else {
    rc->camera.Copy(m_camera);
    rc->SetProjection();
    rc->LookAt();
  }
}

void CImageView::OnDestroy() {
  if (m_pRC) {
    // Copied before the base class tears the window down; OnCreate puts it back, and GetViewExtent
    // reads it meanwhile.
    m_camera.Copy(m_pRC->camera);
    // The texture goes while its context is still current.
    if (m_pRC->MakeCurrent(1)) {
      m_picture.DeleteGL();
    }
  }
  COpenGLWnd::OnDestroy();
}

void CImageView::OnPaint() { Draw(); }

void CImageView::OnLButtonDown(unsigned, int x, int y) {
  m_downPoint = {x, y};
  RunTool(kToolDown, {x, y});
}

void CImageView::OnLButtonUp(unsigned, int x, int y) { RunTool(kToolUp, {x, y}); }

void CImageView::OnMouseMove(unsigned flags, int x, int y) {
  RunTool((flags & orv::MK_LBUTTON) ? kToolDrag : kToolMove, {x, y});
}

void CImageView::RunTool(int event, CPoint point) {
  switch (m_tool) {
    case kToolZoom:
      ZoomTool(event, point);
      break;
    case kToolPan:
      PanTool(event, point);
      break;
    case kToolTrim:
      TrimTool(event, point);
      break;
    case kToolAxis:
      AxisTool(event, point);
      break;
    case kToolNorth:
      NorthTool(event, point);
      break;
    case kToolMeasure:
      MeasureTool(event, point);
      break;
    case kToolArea:
      AreaTool(event, point);
      break;
    default:
      break;
  }
}

// The tools call this at the start of kToolBegin, before they set m_tool. It resets m_tool to
// kToolNone, so a later call would switch off the new tool.
void CImageView::EndTool() { RunTool(kToolEnd, {}); }

void CImageView::SetCursor(orv::CursorShape shape) {
  // Kept even without a window, so that OnCreate can apply it later.
  m_cursor = shape;
  if (orv::GlWindow* window = GetWindow()) {
    window->SetCursor(shape);
  }
}

void CImageView::Fit(int redraw) {
  if (!m_pRC) {
    return;
  }
  CBox3D box;
  for (const CVector2D& corner : m_square.corners) {
    box.Extend(CVector3D(corner.x, corner.y, 0.0));
  }
  // For a 1000 by 500 picture the margin is 40 on each side, which gives a box of 1080 by 580.
  const double margin = kFitMargin * box.GetMaxSize();
  box.min.x -= margin;
  box.min.y -= margin;
  box.max.x += margin;
  box.max.y += margin;
  CCamera& camera = m_pRC->camera;
  camera.Fit(box);
  m_zoom = kFitZoom;
  // The extent per zoom unit: a fitted half height of 300 gives 3, and a zoom value of 200 then
  // means a half height of 600, so larger values show more of the picture.
  m_baseExtent = camera.m_halfHeight / kFitZoom;
  m_pRC->SetProjection();
  m_pRC->LookAt();
  if (redraw) {
    Draw();
  }
}

double CImageView::GetViewExtent() const { return m_pRC ? m_pRC->camera.m_halfHeight : m_camera.m_halfHeight; }

CVector2D CImageView::ToPicture(CPoint point) const {
  const CVector3D world = m_pRC->camera.ViewToWorld(CVector3D(point.x, point.y, 0.0));
  return {world.x, world.y};
}

void CImageView::ClearArea() {
  m_area.points.clear();
  m_areaClosed = 0;
  // The area tool draws a new outline from here on, and shows it.
  if (m_tool == kToolArea) SetCursor(orv::CursorShape::drawArea);
  Draw();
}

void CImageView::RenewTexture() {
  // Without a context there is nothing to renew, since OnCreate builds the texture.
  if (m_pRC && m_pRC->MakeCurrent(1)) {
    m_picture.DeleteGL();
    m_picture.CreateGL(m_pRC->camera.m_perspective);
  }
}
