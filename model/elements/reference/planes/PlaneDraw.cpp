#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/Container.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/context/ColorWrites.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Texture.h"
#include "model/context/ModelContext.h"
#include "model/elements/reference/planes/AxsMsr.h"
#include "model/elements/reference/planes/BasPln.h"
#include "model/elements/reference/planes/SurfacePln.h"

namespace {

// Filled, both faces.
constexpr int kDrawFlat = kDrawFilled | kDrawNoCulling;
// More grid lines than this are not drawn: the extents of a damaged file
// must not make drawing hang.
constexpr double kMaxGridLines = 100000.0;

bool IsPickOrHighlight(const CRC* rc) { return (rc->highlightMode & kHighlightAny) != 0; }

float OutlineWidth(const CRC* rc) { return (rc->highlightMode & kHighlightSelected) ? 3.0f : 2.0f; }

void Vertex(double x, double y) { glVertex3d(x, y, 0.0); }

void Segment(double x0, double y0, double x1, double y1) {
  Vertex(x0, y0);
  Vertex(x1, y1);
}

// The highlight bits of the context are cleared while it lives.
class HighlightOff {
 public:
  explicit HighlightOff(CRC* rc) : m_rc(rc), m_saved(rc->highlightMode) {
    m_rc->highlightMode = static_cast<uint8_t>(m_saved & ~kHighlightAny);
  }
  ~HighlightOff() { m_rc->highlightMode = m_saved; }
  HighlightOff(const HighlightOff&) = delete;
  HighlightOff& operator=(const HighlightOff&) = delete;

 private:
  CRC* m_rc;
  uint8_t m_saved;
};

// The line in the GL state it leaves, with nothing to see.
void DrawLeftOut(CRC* rc, CAxs& line) {
  const CColorWritesOff writesOff;
  line.Draw(rc);
}

}  // namespace

void CPln::DrawExtents(CRC* rc, float width) const {
  glLineWidth(width);
  glBegin(GL_LINE_LOOP);
  Vertex(m_xmin, m_ymin);
  Vertex(m_xmax, m_ymin);
  Vertex(m_xmax, m_ymax);
  Vertex(m_xmin, m_ymax);
  glEnd();
  glLineWidth(1.0f);
  (void)rc;
}

void CPln::DrawGrid(CRC* rc, int flag) {
  const double g = m_pDoc->GetInputSettings().dispGridSpacing;
  if (g > kTolerance && (m_xmax - m_xmin) / g < kMaxGridLines && (m_ymax - m_ymin) / g < kMaxGridLines) {
    const double xs = g * std::trunc(m_xmin / g);
    const double xe = g * std::trunc(m_xmax / g);
    const double ys = g * std::trunc(m_ymin / g);
    const double ye = g * std::trunc(m_ymax / g);
    const int nx = static_cast<int>(std::trunc((m_xmax - m_xmin) / g)) + 1;
    const int ny = static_cast<int>(std::trunc((m_ymax - m_ymin) / g)) + 1;
    // Centred on the origin, but a plane whose y range starts at 0 (a wall
    // surface) has its first horizontal line on the floor.
    const double x0 = -(nx - 1) * g / 2;
    const double y0 = std::fabs(m_ymin) < kTolerance ? 0.0 : -(ny - 1) * g / 2;
    const auto gridLine = [&](double xa, double ya, double xb, double yb) {
      if (m_gridShownIn) {
        CBox3D box;
        box.Extend(m_matrix.Transform(CVector3D(xa, ya, 0.0)));
        box.Extend(m_matrix.Transform(CVector3D(xb, yb, 0.0)));
        if (!m_gridShownIn(box)) return;
      }
      Segment(xa, ya, xb, yb);
    };
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    for (int i = 0; i < nx; ++i) gridLine(x0 + i * g, ys, x0 + i * g, ye);
    for (int i = 0; i < ny; ++i) gridLine(xs, y0 + i * g, xe, y0 + i * g);
    glEnd();
  }
  if (flag == 0) DrawLines(rc);
}

void CPln::DrawLines(CRC* rc) {
  DrawUserLines(rc);
  DrawMeasure(rc);
}

void CPln::DrawUserLines(CRC* rc) {
  HighlightOff off(rc);
  // The user's lines go in one batch; the one left out draws nothing to see.
  std::vector<CAxs*> plain;
  CAxs* leftOut = nullptr;
  for (const auto& line : m_lines) {
    if (line.get() == m_pMsrAxis) continue;
    if (line.get() == m_lineLeftOut) {
      leftOut = line.get();
    } else {
      plain.push_back(line.get());
    }
  }
  CAxs::DrawPlain(rc, plain);
  if (leftOut != nullptr) DrawLeftOut(rc, *leftOut);
}

void CPln::DrawMeasure(CRC* rc) {
  if (m_pMsrAxis == nullptr) return;
  HighlightOff off(rc);
  if (m_pMsrAxis == m_lineLeftOut) {
    DrawLeftOut(rc, *m_pMsrAxis);
  } else {
    m_pMsrAxis->Draw(rc);
  }
}

void CPln::Draw(CRC* rc, int flag) {
  if (m_pDoc == nullptr) return;
  if (IsPickOrHighlight(rc)) {
    DrawLines(rc);
    return;
  }
  DrawGrid(rc, flag);
}

void CPln::DrawFrame(CRC* rc) {
  HighlightOff off(rc);
  m_matrix.PushGL();
  const int mode = rc->SetDrawMode(kDrawFlat);
  glColor3fv(rc->GetDrawColor(0));
  DrawExtents(rc, 2.0f);
  for (const auto& line : m_lines) {
    if (line.get() != m_pMsrAxis) line->Draw(rc);
  }
  if (m_pMsrAxis != nullptr) m_pMsrAxis->Draw(rc);
  rc->SetDrawMode(mode);
  CMatrix3D::PopGL();
}

void CBasPln::Draw(CRC* rc, int /*flag*/) {
  if (IsPickOrHighlight(rc)) {
    m_matrix.PushGL();
    glColor3fv(rc->GetDrawColor(0));
    DrawExtents(rc, OutlineWidth(rc));
    CMatrix3D::PopGL();
    return;
  }
  // Flat colours on both faces, without lighting or depth: the model
  // drawn afterwards covers the plane.
  rc->SetDrawMode(kDrawFlat);
  glColor3f(0.8f, 0.8f, 0.8f);
  m_quad.Draw(rc);
  m_matrix.PushGL();
  glLineWidth(5.0f);
  glBegin(GL_LINES);
  glColor3f(1.0f, 0.0f, 0.0f);
  Segment(0.0, 0.0, m_xmax, 0.0);
  glColor3f(0.0f, 1.0f, 0.0f);
  Segment(0.0, 0.0, 0.0, m_ymax);
  glEnd();
  glLineWidth(1.0f);
  glBegin(GL_LINES);
  glColor3f(1.0f, 0.0f, 0.0f);
  Segment(0.0, 0.0, m_xmin, 0.0);
  glColor3f(0.0f, 1.0f, 0.0f);
  Segment(0.0, 0.0, 0.0, m_ymin);
  glEnd();
  glColor3f(0.9f, 0.9f, 0.9f);
  DrawExtents(rc, 5.0f);
  glColor3f(0.4f, 0.4f, 0.4f);
  if (m_pDoc != nullptr) DrawGrid(rc, 1);
  DrawImage(rc);
  // The measuring line is drawn over the model (DrawMeasureOver).
  DrawUserLines(rc);
  CMatrix3D::PopGL();
}

void CBasPln::DrawMeasureOver(CRC* rc) {
  // A pick or highlight shows the plane by its extents alone.
  if (m_pMsrAxis == nullptr || IsPickOrHighlight(rc)) return;
  m_matrix.PushGL();
  DrawMeasure(rc);
  CMatrix3D::PopGL();
}

void CBasPln::DrawImage(CRC* rc) {
  if (m_pImage == nullptr || m_pDoc == nullptr || !m_pDoc->GetInputSettings().showImage) return;
  const int solid = rc->EnableSolid(1);
  const int texturing = rc->EnableTexture(1);
  const int transparency = rc->EnableTransparency(1);
  rc->SetDrawMode(kDrawFilled);
  rc->SetBlendMode(kPassTransparent);
  glEnable(GL_TEXTURE_2D);
  // Contexts share no textures: each view draws the picture from its own
  // context's upload, which it keeps until the picture changes.
  m_pImage->SetGLName(rc->textureCache.Acquire(*m_pImage, 1));
  rc->SetTexture(m_pImage.get());
  glColor3f(1.0f, 1.0f, 1.0f);
  glNormal3d(0.0, 0.0, 1.0);
  glBegin(GL_POLYGON);
  for (int i = 0; i < CQuad2D::kCornerCount; ++i) {
    const CVector2D& t = m_imageTexCoords.corners[static_cast<size_t>(i)];
    const CVector2D& p = m_imageCorners.corners[static_cast<size_t>(i)];
    glTexCoord2d(t.x, t.y);
    Vertex(p.x, p.y);
  }
  glEnd();
  rc->SetTexture(nullptr);
  m_pImage->SetGLName(0);
  glDisable(GL_TEXTURE_2D);
  rc->SetBlendMode(kPassNone);
  // Switches that were off go off again.
  if (solid) rc->EnableSolid(0);
  if (texturing) rc->EnableTexture(0);
  if (transparency) rc->EnableTransparency(0);
}

int CBasPln::FitView(CRC* rc, int keepContext, int fit) {
  if (m_pImage == nullptr) return 0;
  if (fit) {
    CBox3D box;
    box.Extend(CVector3D(m_imageCorners.corners[0]));
    box.Extend(CVector3D(m_imageCorners.corners[2]));
    rc->camera.Fit(box);
    rc->SetProjection();
    rc->LookAt();
  }
  if (!keepContext) rc->MakeCurrent(1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glFlush();
  return 1;
}

void CSurfacePln::Draw(CRC* rc, int flag) {
  if (m_pSurface != nullptr && !m_pSurface->IsAlive()) return;
  if (IsPickOrHighlight(rc) && m_pSurface != nullptr) static_cast<CDspObj*>(m_pSurface)->Draw(rc);
  DrawOverSurface(rc, flag);
}

void CSurfacePln::DrawOverSurface(CRC* rc, int flag) {
  rc->SetDrawMode(kDrawFlat);
  m_matrix.PushGL();
  glColor3fv(rc->GetDrawColor(0));
  DrawExtents(rc, OutlineWidth(rc));
  glColor3f(0.4f, 0.4f, 0.4f);
  CPln::Draw(rc, flag);
  CMatrix3D::PopGL();
}
