// Drawing, picking and the top cap of a column.
#include <GL/gl.h>

#include <array>

#include "core/geometry/primitives/Quad.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/context/ModelContext.h"
#include "model/elements/faces/panels/WalPnl.h"
#include "model/elements/structure/columns/Column.h"

namespace {

constexpr int kDrawMarker = kDrawFilled | kDrawNoCulling;
constexpr float kSelectedLineWidth = 3.0f;
constexpr float kHighlightLineWidth = 2.0f;
constexpr float kPlainLineWidth = 1.0f;
constexpr int kTriangleCorners = 3;
// Sides A and B split a segment's quadrilateral along one diagonal, C and D
// along the other.
constexpr int kFirstOtherSplit = 2;

CVector3D TriangleNormal(const CVector3D& a, const CVector3D& b, const CVector3D& c) {
  return (b - a).Cross(c - a).GetUnit();
}

}  // namespace

void CColumn::Draw(CRC* rc) {
  // The view test needs a valid box, so a column whose cap has no triangles skips it and is still
  // drawn when highlighted.
  if (!IsAlive() || (m_box.IsValid() && !IsInView(rc))) return;
  rc->displayState = GetTreeInfo()->GetDisplay();
  if ((rc->highlightMode & kHighlightAny) == 0) {
    if (CPolygon* cap = GetMesh()) cap->Draw(rc, nullptr);
    return;
  }
  // The front marker: a strip along side A reaching halfway to the centre.
  const CLine2D& front = m_plates[0].m_line;
  // Side A runs with the column on its left, so the quarter turn points inwards; a distance of 400
  // makes the strip 200 deep, from y -400 to -200 on an unturned column about the origin.
  CVector2D v = front.GetDirection() * (m_def.m_sides[0] / 2.0);
  v.RotateQuarter(1);
  const CQuad3D marker(CVector3D(front.start), CVector3D(front.end), CVector3D(front.end + v),
                       CVector3D(front.start + v));
  glColor3fv(rc->highlightColor);
  const int mode = rc->SetDrawMode(kDrawMarker);
  marker.Draw(rc);
  rc->SetDrawMode(0);
  // A corner under the pointer shows in the highlight over an outline in the
  // second colour; the selection shows the whole outline in the highlight.
  const bool selected = (rc->highlightMode & kHighlightSelected) != 0;
  const CVector3D* corner = selected ? nullptr : CurrentCorner(rc);
  glColor3fv(corner != nullptr ? rc->dimColor : rc->highlightColor);
  glLineWidth(selected ? kSelectedLineWidth : kHighlightLineWidth);
  m_outline.DrawOutline(rc);
  m_outline.DrawVertices(rc);
  if (corner != nullptr) {
    glColor3fv(rc->highlightColor);
    m_outline.DrawVertices(rc, corner);
  }
  // Line width is OpenGL state that outlives this call, so later drawing would inherit the thick
  // lines.
  glLineWidth(kPlainLineWidth);
  rc->SetDrawMode(mode);
}

const CVector3D* CColumn::CurrentCorner(const CRC* rc) const {
  for (const CVector3D& corner : m_outline.points) {
    // The match is by address, not by coordinates, so a corner of another column at the same place
    // does not count.
    if (rc->selectedPart == &corner) return &corner;
  }
  return nullptr;
}

CDspObj* CColumn::HitTest(CPC* pc, const CMatrix3D* /*placement*/) {
  if (!IsAlive() || pc == nullptr || pc->camera == nullptr) return nullptr;
  // Corners are tried first, since the area test could otherwise claim a pick on a corner; only a
  // pick on the area sets hitKind.
  if (const CVector3D* corner = m_outline.HitVertex(pc)) {
    pc->hitItem = corner;
    pc->hitType = m_type;
    pc->hitElement = static_cast<CTreeElm*>(this);
    return this;
  }
  if (!m_outline.HitTest(pc)) return nullptr;
  pc->hitKind = kHitBody;
  pc->hitType = m_type;
  pc->hitElement = static_cast<CTreeElm*>(this);
  return this;
}

void CColumn::Update(int /*force*/) {
  if (!IsAlive()) return;
  BuildCap();
}

// Fans the cap out from the centre: each ceiling segment of a panel gives two triangles, built
// from p0, p1 and the centre at their two heights. On a level ceiling c0 equals c1, so one of the
// two has no area; four whole sides with one segment each give 8 triangles, 4 of them real.
void CColumn::BuildCap() {
  std::vector<std::array<CVector3D, kTriangleCorners>> triangles;
  for (int side = 0; side < kSideCount; ++side) {
    std::vector<const CLoop3D*> outlines;
    std::vector<int> tops;
    m_plates[static_cast<size_t>(side)].GetOutlines(outlines, tops);
    for (size_t i = 0; i < outlines.size(); ++i) {
      const std::vector<CVector3D>& points = outlines[i]->points;
      // The ceiling points stand at the end of the outline and are walked backwards; a count of 2
      // gives one segment, from the last point to the one before it, and a smaller count gives
      // none.
      const size_t last = points.size() - 1;
      for (int j = 0; j + 1 < tops[i]; ++j) {
        const CVector3D& p1 = points[last - static_cast<size_t>(j)];
        const CVector3D& p0 = points[last - static_cast<size_t>(j) - 1];
        const CVector3D c0(m_center.x, m_center.y, p0.z);
        const CVector3D c1(m_center.x, m_center.y, p1.z);
        if (side < kFirstOtherSplit) {
          triangles.push_back({p1, p0, c1});
          triangles.push_back({p0, c0, c1});
        } else {
          triangles.push_back({p1, c0, c1});
          triangles.push_back({p0, c0, p1});
        }
      }
    }
  }

  CPolygon* cap = GetMesh();
  if (cap == nullptr) {
    SetMesh(std::make_unique<CPolygon>());
    cap = GetMesh();
  } else {
    cap->FreeBuffers();
  }
  if (m_pDoc != nullptr) cap->m_pMaterial = DefaultMaterialOf(m_pDoc, CModelContext::kMtlSection);
  cap->m_colors.assign(1, CColor::White);
  const int n = static_cast<int>(triangles.size());
  // Box and dirty mark are reset before the early return, so a column without ceiling segments
  // does not keep the box of its former cap.
  m_box.Reset();
  m_dirty = 0;
  if (n == 0) return;
  cap->AllocVertex(n * kTriangleCorners, CPolygon::kPositions | CPolygon::kVertexNormals);
  cap->AllocIndex(n * kTriangleCorners);
  cap->AllocFace(n);
  for (size_t i = 0; i < triangles.size(); ++i) {
    const auto& t = triangles[i];
    const CVector3F normal(TriangleNormal(t[0], t[1], t[2]));
    for (size_t j = 0; j < kTriangleCorners; ++j) {
      // Triangles share no vertices, so each can carry its own flat normal; corner 1 of triangle 2
      // is vertex 7.
      const size_t v = i * kTriangleCorners + j;
      cap->m_positions[v] = CVector3F(t[j]);
      cap->m_normals[v] = normal;
      cap->m_indices[v] = static_cast<int32_t>(v);
    }
    cap->m_corners[i] = kTriangleCorners;
  }
  m_box.Extend(cap->GetBox());
}
