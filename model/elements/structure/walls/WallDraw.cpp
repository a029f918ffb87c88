// Drawing, picking and the cap of a wall.
#include <GL/gl.h>

#include <array>

#include "core/geometry/primitives/Quad.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/context/ModelContext.h"
#include "model/elements/structure/walls/Wall.h"

namespace {

constexpr int kDrawHandles = kDrawFilled | kDrawNoCulling;
constexpr float kSelectedLineWidth = 3.0f;
constexpr float kHighlightLineWidth = 2.0f;
constexpr float kPlainLineWidth = 1.0f;
constexpr int kQuadCorners = 4;

// The plan corners of the wall's body and the full-thickness squares at its
// ends that carry the handles.
struct WallCorners {
  CVector3D a, b, e, f;  // start and end on the right, end and start on the left
  CVector3D r;           // the thickness along the wall

  // Works from the centre line and thickness alone, so joins do not move the handles. For a wall
  // from (0, 0) to (1000, 0) of thickness 150, a is (0, -75), e is (1000, 75) and r is (150, 0);
  // the start square then covers x from 0 to 150 and the body 150 to 850.
  explicit WallCorners(const CWall& wall) {
    const CVector2D along = wall.m_line.GetDirection() * wall.GetThickness();
    CVector2D q = along * 0.5;
    q.RotateQuarter(-1);
    a = CVector3D(wall.m_line.start + q);
    b = CVector3D(wall.m_line.end + q);
    e = CVector3D(wall.m_line.end - q);
    f = CVector3D(wall.m_line.start - q);
    r = CVector3D(along);
  }
  CQuad3D Body() const { return {a + r, b - r, e - r, f + r}; }
  CQuad3D StartSquare() const { return {a, a + r, f + r, f}; }
  CQuad3D EndSquare() const { return {b - r, b, e, e - r}; }
};

}  // namespace

void CWall::Draw(CRC* rc) {
  // A wall whose box is not valid, as when its cap has no quads, skips the view test, so its
  // highlight can still be drawn.
  if (!IsAlive() || (m_box.IsValid() && !IsInView(rc))) return;
  rc->displayState = GetTreeInfo()->GetDisplay();
  if ((rc->highlightMode & kHighlightAny) == 0) {
    if (CPolygon* cap = GetMesh()) cap->Draw(rc, nullptr);
    return;
  }
  const WallCorners corners(*this);
  glColor3fv(rc->highlightColor);
  // The returned mode is kept and put back at the end, so that what is drawn next is not affected.
  const int mode = rc->SetDrawMode(kDrawHandles);
  corners.StartSquare().Draw(rc);
  corners.EndSquare().Draw(rc);
  rc->SetDrawMode(0);
  glLineWidth((rc->highlightMode & kHighlightSelected) ? kSelectedLineWidth : kHighlightLineWidth);
  const std::array<CVector3D, kQuadCorners> loop{corners.a, corners.b, corners.e, corners.f};
  glBegin(GL_LINES);
  for (size_t i = 0; i < loop.size(); ++i) {
    const CVector3D& p = loop[i];
    // The remainder closes the loop: at i = 3 the line runs from f back to a.
    const CVector3D& q = loop[(i + 1) % loop.size()];
    glVertex3d(p.x, p.y, p.z);
    glVertex3d(q.x, q.y, q.z);
  }
  glEnd();
  // The line width is OpenGL state that outlasts this call, so it is set back.
  glLineWidth(kPlainLineWidth);
  rc->SetDrawMode(mode);
}

CDspObj* CWall::HitTest(CPC* pc, const CMatrix3D* /*placement*/) {
  if (!IsAlive() || pc == nullptr || pc->camera == nullptr) return nullptr;
  const WallCorners corners(*this);
  // The first quad hit decides, so a pick that falls in both the body and a handle square reports
  // the body.
  const std::array<std::pair<CQuad3D, int>, 3> parts{std::pair{corners.Body(), kHitBody},
                                                     std::pair{corners.StartSquare(), kHitStart},
                                                     std::pair{corners.EndSquare(), kHitEnd}};
  for (const auto& [quad, code] : parts) {
    if (!quad.HitTest(pc)) continue;
    pc->hitKind = code;
    pc->hitType = m_type;
    // The wall has two bases; the cast hands over the tree element, while the return value is the
    // display object.
    pc->hitElement = static_cast<CTreeElm*>(this);
    return this;
  }
  return nullptr;
}

void CWall::Update(int force) {
  if (!IsAlive()) return;
  if (!m_dirty && !force && GetMesh() != nullptr) return;
  BuildCap();
}

void CWall::BuildCap() {
  // Each panel's cap runs in to the centre line at the crossings that bound
  // it, or at the wall's ends.
  const CVector2D c = GetRightOffset();

  std::vector<std::array<CVector3D, kQuadCorners>> quads;
  for (int side : {kRightSide, kLeftSide}) {
    std::vector<CVector2D> centre;
    GetSideIntervals(side, &centre);
    // The offset points from the centre line to the right face, so it is reversed to lead inward
    // from the right side.
    const CVector2D inward = side == kRightSide ? c * -1.0 : c;
    std::vector<const CLoop3D*> outlines;
    std::vector<int> tops;
    GetPlate(side).GetOutlines(outlines, tops);
    // Outline i belongs to interval i, so both lists must keep the side's order; the shorter one
    // ends the loop.
    for (size_t i = 0; i < outlines.size() && i < centre.size(); ++i) {
      const CVector2D from = m_line.GetPoint(centre[i].x);
      const CVector2D to = m_line.GetPoint(centre[i].y);
      const std::vector<CVector3D>& points = outlines[i]->points;
      const int k = tops[i];
      // An outline needs two ceiling points to give an edge.
      if (k < 2) continue;
      const size_t last = points.size() - 1;
      for (int j = 0; j + 1 < k; ++j) {
        // The ceiling line is taken from the back of the outline, which follows the side's
        // direction. With 8 points and k = 3, j = 0 takes points 7 and 6, and j = 1 takes 6 and 5.
        const CVector3D& p = points[last - static_cast<size_t>(j)];
        const CVector3D& q = points[last - static_cast<size_t>(j) - 1];
        CVector3D pInner = p + inward;
        CVector3D qInner = q + inward;
        // The first and last inner points go to the centre-line points of the interval instead of
        // straight across, so the cap follows the joins. With k = 2 the single quad gets both.
        if (j == 0) pInner = CVector3D(from.x, from.y, p.z);
        if (j + 2 == k) qInner = CVector3D(to.x, to.y, q.z);
        quads.push_back({p, q, qInner, pInner});
      }
    }
  }

  CPolygon* cap = GetMesh();
  if (cap == nullptr) {
    SetMesh(std::make_unique<CPolygon>());
    cap = GetMesh();
  } else {
    // Done even when no quads follow, so that the old cap does not stay.
    cap->FreeBuffers();
  }
  if (m_pDoc != nullptr) cap->m_pMaterial = DefaultMaterialOf(m_pDoc, CModelContext::kMtlSection);
  const int n = static_cast<int>(quads.size());
  if (n > 0) {
    cap->AllocVertex(n * kQuadCorners, CPolygon::kPositions | CPolygon::kVertexColors);
    cap->AllocIndex(n * kQuadCorners);
    cap->AllocFace(n);
    for (size_t i = 0; i < quads.size(); ++i) {
      for (size_t j = 0; j < kQuadCorners; ++j) {
        // Quads share no vertices, so each index equals its vertex number: corner 1 of quad 2 is 2
        // * 4 + 1 = 9.
        const size_t v = i * kQuadCorners + j;
        cap->m_positions[v] = CVector3F(quads[i][j]);
        cap->m_colors[v] = CColor::White;
        cap->m_indices[v] = static_cast<int32_t>(v);
      }
      cap->m_corners[i] = kQuadCorners;
      const CQuad3D quad(quads[i][0], quads[i][1], quads[i][2], quads[i][3]);
      cap->m_normals[i] = CVector3F(quad.normal);
    }
  }
  m_box.Reset();
  if (n > 0) m_box.Extend(cap->GetBox());
  // Clears the mark left by SetLine or BuildOutlines; Update then keeps this cap until the next
  // change or a forced call.
  m_dirty = 0;
}
