/*
 * Draws the pane in immediate-mode OpenGL: first the textured picture, then the one figure that
 * m_display selects. Draw brackets the frame with BeginDraw and EndDraw, and the figure methods
 * rely on the context and modes it has set up. They take their shapes from ImageFigures or
 * directly from the marked corners and points, and they put back the point size and draw mode they
 * change.
 */
#include <GL/gl.h>

#include "core/geometry/pictures/Color.h"
#include "model/elements/underlay/underlay/ImageFigures.h"
#include "model/elements/underlay/underlay/ImageView.h"

namespace {

// Each figure is drawn twice: wide in grey, then narrow in its own colour.
constexpr GLfloat kOutlineWidth = 3.0f;
constexpr GLfloat kLineWidth = 1.0f;
constexpr GLfloat kPointSize = 5.0f;
constexpr GLfloat kNormalPointSize = 1.0f;
// Symbol size as a fraction of the view extent.
constexpr double kSymbolRatio = 0.15;

constexpr CColor kGrey{0.5f, 0.5f, 0.5f};
constexpr CColor kYellow{1.0f, 1.0f, 0.0f};
constexpr CColor kDarkGrey{0.3f, 0.3f, 0.3f};
constexpr CColor kRed{1.0f, 0.0f, 0.0f};
constexpr CColor kGreen{0.0f, 1.0f, 0.0f};
constexpr CColor kOrange{1.0f, 0.5f, 0.0f};

void SetColor(const CColor& color) { glColor3f(color.r, color.g, color.b); }

void Vertex(const CVector2D& p) { glVertex2d(p.x, p.y); }

void DrawLine(const CLine2D& line) {
  glBegin(GL_LINES);
  Vertex(line.start);
  Vertex(line.end);
  glEnd();
}

// Takes the fixed corner arrays as well as point vectors.
template <typename Points>
void DrawPoints(GLenum mode, const Points& points) {
  glBegin(mode);
  for (const CVector2D& p : points) Vertex(p);
  glEnd();
}

}  // namespace

// An extent of 400 gives 60 picture units. Picking uses the same size, so the figures are hit
// where they are drawn.
double CImageView::GetSymbolSize() const { return kSymbolRatio * GetViewExtent(); }

void CImageView::Draw() {
  if (!m_pRC) {
    return;
  }
  CRC* rc = m_pRC.get();
  // A failed BeginDraw ends the frame here, without a matching EndDraw.
  if (rc->BeginDraw() < 0) {
    return;
  }
  rc->SetDrawMode(kDrawFilled);
  glEnable(GL_TEXTURE_2D);
  rc->SetTexture(nullptr);
  rc->SetMaterial(nullptr);
  rc->SetTexture(&m_picture);
  SetColor(CColor::White);
  glNormal3d(0.0, 0.0, 1.0);
  glBegin(GL_POLYGON);
  for (int i = 0; i < CQuad2D::kCornerCount; ++i) {
    // glVertex takes the current texture coordinate, so this has to come first.
    glTexCoord2d(m_texCoords.corners[i].x, m_texCoords.corners[i].y);
    Vertex(m_square.corners[i]);
  }
  glEnd();
  // Left on, texturing would apply to the overlay's lines and heads too.
  glDisable(GL_TEXTURE_2D);
  DrawOverlay();
  rc->EndDraw();
}

void CImageView::DrawOverlay() const {
  // Follows the display mode, not the tool, so the figure stays visible while zooming or panning.
  switch (m_display) {
    case kShowTrim:
      DrawTrim();
      break;
    case kShowAxis:
      DrawAxes();
      break;
    case kShowNorth:
      DrawNorth();
      break;
    case kShowMeasure:
      DrawMeasure();
      break;
    case kShowArea:
      DrawArea();
      break;
    default:
      break;
  }
  glLineWidth(kLineWidth);
}

void CImageView::DrawTrim() const {
  if (!m_trimOn) {
    return;
  }
  glLineWidth(kOutlineWidth);
  SetColor(kGrey);
  DrawPoints(GL_LINE_LOOP, m_trim.corners);
  glLineWidth(kLineWidth);
  SetColor(kYellow);
  DrawPoints(GL_LINE_LOOP, m_trim.corners);
  glPointSize(kPointSize);
  SetColor(kDarkGrey);
  DrawPoints(GL_POINTS, m_trim.corners);
  glPointSize(kNormalPointSize);
}

void CImageView::DrawAxes() const {
  const AxisFigure figure = MakeAxisFigure(m_axis, GetSymbolSize());
  CRC* rc = m_pRC.get();
  // The grey pass runs without kDrawFilled and the coloured pass with it, which also restores the
  // mode that Draw set.
  rc->SetDrawMode(0);
  glLineWidth(kOutlineWidth);
  SetColor(kGrey);
  DrawLine(figure.xLine);
  DrawLine(figure.yLine);
  figure.xHead.Draw(rc, false);
  figure.yHead.Draw(rc, false);
  rc->SetDrawMode(kDrawFilled);
  glLineWidth(kLineWidth);
  SetColor(kRed);
  DrawLine(figure.xLine);
  figure.xHead.Draw(rc, false);
  SetColor(kGreen);
  DrawLine(figure.yLine);
  figure.yHead.Draw(rc, false);
}

void CImageView::DrawNorth() const {
  const NorthFigure figure = MakeNorthFigure(m_north, GetSymbolSize());
  const std::vector<CVector2D> circle = figure.CirclePoints();
  glLineWidth(kOutlineWidth);
  SetColor(kGrey);
  DrawPoints(GL_LINE_LOOP, figure.triangle.corners);
  DrawPoints(GL_LINE_LOOP, circle);
  glLineWidth(kLineWidth);
  SetColor(kYellow);
  DrawPoints(GL_LINE_LOOP, figure.triangle.corners);
  DrawPoints(GL_LINE_LOOP, circle);
  SetColor(kDarkGrey);
  DrawLine({figure.triangle.corners[0], figure.baseMiddle});
}

void CImageView::DrawMeasure() const {
  if (!m_measureOn) {
    return;
  }
  const MeasureFigure figure = MakeMeasureFigure(m_measure, GetSymbolSize());
  CRC* rc = m_pRC.get();
  rc->SetDrawMode(0);
  glLineWidth(kOutlineWidth);
  SetColor(kGrey);
  DrawLine(figure.shaft);
  figure.startHead.Draw(rc, false);
  figure.endHead.Draw(rc, false);
  rc->SetDrawMode(kDrawFilled);
  glLineWidth(kLineWidth);
  SetColor(kYellow);
  DrawLine(figure.shaft);
  figure.startHead.Draw(rc, false);
  figure.endHead.Draw(rc, false);
}

void CImageView::DrawArea() const {
  // A copy, so that the rubber-band point can be added without entering the stored outline.
  std::vector<CVector2D> points = m_area.points;
  if (m_rubberBand != nullptr) {
    points.push_back(*m_rubberBand);
  }
  // An open outline must not show an edge from its last point back to its first.
  const GLenum mode = m_areaClosed ? GL_LINE_LOOP : GL_LINE_STRIP;
  glLineWidth(kOutlineWidth);
  SetColor(kGrey);
  DrawPoints(mode, points);
  glLineWidth(kLineWidth);
  SetColor(m_areaClosed ? kYellow : kOrange);
  DrawPoints(mode, points);
  glPointSize(kPointSize);
  SetColor(kDarkGrey);
  DrawPoints(GL_POINTS, points);
  // DrawOverlay resets the line width alone, so the point size is put back here.
  glPointSize(kNormalPointSize);
}
