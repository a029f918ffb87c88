/*
 * Projects an image rectangle along the frame's z axis onto vertices, and keeps that rectangle as
 * one quad for picking and drawing. CalcTexCoords works per vertex and ignores the faces; the
 * depth and facing limits matter only when the texture is clamped. Update rebuilds the quad from
 * the extents and the frame and must follow any change to them, since GetBox, HitTest and Draw use
 * the stored quad.
 */
#include "core/scene/projection/PrjPlane.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Box.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "platform/io/Archive.h"

namespace {

constexpr double kImageCentre = 0.5;
// A normal whose local z does not exceed this faces away from the projector.
constexpr double kFrontLimit = 0.01;
// The z of a unit normal is never below -1, so this limit turns no vertex away.
constexpr double kBothSidesLimit = -1e10;
constexpr float kEdgeLineWidth = 3.0f;
constexpr float kPlainLineWidth = 1.0f;
constexpr int kOutlineMode = 0;
constexpr int kMarkerMode = kDrawFilled | kDrawNoCulling;

}  // namespace

// The shape is kept in step with the parameters from the start.
CPrjPlane::CPrjPlane() : CProjection(kPrjKindPlane) { Update(); }

std::unique_ptr<CProjection> CPrjPlane::Clone() const { return std::make_unique<CPrjPlane>(*this); }

std::vector<CTexCoord> CPrjPlane::CalcTexCoords(const CVtxAry* vertices, const CFaceAry* /*faces*/) const {
  if (!m_texture || !CanMapVertices(vertices)) return {};
  std::vector<CTexCoord> coords(static_cast<size_t>(vertices->vertexCount));
  const bool clipping = IsClamped();
  const bool facing = vertices->HasVertexNormals();
  const double limit = m_frontOnly == 1 ? kFrontLimit : kBothSidesLimit;
  const auto rotation = GetImageRotation(kImageCentre);
  for (int32_t i = 0; i < vertices->vertexCount; ++i) {
    CVector3D p;
    GetLocalPosition(*vertices, i, p);
    if (clipping) {
      bool away = false;
      // Without normals of its own a vertex counts as facing the projector.
      if (facing) {
        // The stride counts floats, not bytes. Widening the index first keeps the product from
        // overflowing 32 bits.
        const float* n = vertices->normals + static_cast<size_t>(i) * vertices->stride;
        // The normal is only turned into the frame, and must have unit length before its z can be
        // held against the limit.
        CVector3D normal = CVector3D(n[0], n[1], n[2]).Rotated(m_inverse);
        normal.Normalize();
        away = normal.z <= limit;
      }
      if (away || std::fabs(p.z) >= m_depth) {
        coords[i] = {kPrjOutside, kPrjOutside};
        continue;
      }
    }
    // The frame's origin lands on 0.5, 0.5. With a width of 4, a local x of 1 gives (1 + 2) / 4 =
    // 0.75 before rotation.
    coords[i] = Rotated((p.x + m_width / 2.0) / m_width, (p.y + m_height / 2.0) / m_height, rotation);
  }
  return coords;
}

int CPrjPlane::SetParams(double a, double b) {
  constexpr double kNoMax = std::numeric_limits<double>::infinity();
  const double width = ClampParam(a, kMinExtent, kNoMax);
  const double height = ClampParam(b, kMinExtent, kNoMax);
  // A new plane has extents of 0, below the minimum, so its first call always takes effect. Later,
  // repeating the current size returns 0 and leaves a depth that was set or read separately
  // untouched.
  if (width == m_width && height == m_height) return 0;
  m_width = width;
  m_height = height;
  // A size of 300 x 200 gives a depth of 150, replacing any earlier value.
  m_depth = std::max(m_width, m_height) / 2.0;
  Update();
  return 1;
}

int CPrjPlane::GetParams(double& a, double& b) const {
  a = m_width;
  b = m_height;
  return 1;
}

void CPrjPlane::GetBox(CVector3D& min, CVector3D& max) const {
  CBox3D box;
  for (const CVector3D& corner : m_quad.corners) box.Extend(corner);
  min = box.min;
  max = box.max;
}

int CPrjPlane::Update() {
  const double hw = m_width / 2.0;
  const double hh = m_height / 2.0;
  // Counterclockwise seen from local +z; the outward drag direction in HitTest relies on this
  // order.
  m_quad.Set(CVector3D(-hw, -hh, 0.0) * m_frame, CVector3D(hw, -hh, 0.0) * m_frame, CVector3D(hw, hh, 0.0) * m_frame,
             CVector3D(-hw, hh, 0.0) * m_frame);
  return 1;
}

int CPrjPlane::HitTest(CPC* pc) const {
  if (!TakesPart(pc)) return 0;
  if (PicksOwnHandles(pc)) {
    // The small handles are tried before the edges and the body, which would otherwise take the
    // pick wherever they overlap.
    if (CVector2D().PickMark(pc, &m_frame)) {
      pc->hitKind = kPrjHitCentre;
      return 1;
    }
    if (PickFrameHandles(pc)) return 1;
    for (int i = 0; i < CQuad3D::kCornerCount; ++i) {
      const CLine3D edge = m_quad.GetEdge(i);
      if (!edge.HitTest(pc)) continue;
      pc->hitObject = nullptr;  // the edge was a temporary
      pc->hitKind = kPrjHitEdge | (i + 1);
      // Edge vector cross normal points out of the rectangle: for the lower edge, +x cross +z
      // gives -y.
      SetDragData(pc, edge, edge.GetVector().Cross(m_quad.normal).GetUnit());
      return 1;
    }
  }
  if (!m_quad.HitTest(pc)) return 0;
  pc->hitKind = kPrjHitBody;
  return 1;
}

void CPrjPlane::DrawCentre(CRC* rc) const { CVector2D().DrawMark(rc, &m_frame); }

void CPrjPlane::Draw(CRC* rc) const {
  if (!BeginDraw(rc)) return;
  const int state = GetHandleState(rc);
  // Edge a - 1; for 0 the degenerate edge, which shows nothing.
  const CLine3D highlighted = m_quad.GetEdge((state & kPrjStateEdgeMask) - 1);
  m_quad.Draw(rc);
  glDisable(GL_BLEND);
  DrawFrameHandles(rc);
  glLineWidth(kEdgeLineWidth);
  if (IsSelected(rc)) {
    rc->SetDrawMode(kOutlineMode);
    glColor4fv(CColor::Gray90);
    for (int i = 0; i < CQuad3D::kCornerCount; ++i) m_quad.GetEdge(i).Draw(rc);
    // The highlighted edge is drawn over its grey version. This colour then stays set for the
    // centre marker unless the next check returns it to grey.
    glColor4fv(rc->highlightColor);
    highlighted.Draw(rc);
    rc->SetDrawMode(kMarkerMode);
    if (!(state & kPrjStateCentre)) glColor4fv(CColor::Gray90);
    DrawCentre(rc);
  } else {
    glColor4fv(rc->highlightColor);
    if (state & kPrjStateEdge) {
      rc->SetDrawMode(kOutlineMode);
      highlighted.Draw(rc);
    } else if (state & kPrjStateCentre) {
      rc->SetDrawMode(kMarkerMode);
      DrawCentre(rc);
    }
  }
  glLineWidth(kPlainLineWidth);
}

int CPrjPlane::Read(CArchive& ar) {
  CPrjPlane read(*this);
  const int result = read.ReadFields(ar);
  *this = read;
  return result;
}

int CPrjPlane::ReadFields(CArchive& ar) {
  const bool bracketed = HasDocumentLevel(ar);
  int result = ReadBase(ar, bracketed);
  if (result) {
    m_kind = kPrjKindPlane;
    SkipKindMarker(ar, bracketed);
    ar >> m_width >> m_height;
    // Only a bracketed record carries the two flags, the depth and an end; otherwise the flags
    // keep their values and the depth is derived from the extents as in SetParams.
    if (bracketed) {
      ar >> m_reserved >> m_frontOnly >> m_depth;
      result = ReadKindEnd(ar, bracketed);
    } else {
      m_depth = std::max(m_width, m_height) / 2.0;
    }
  }
  Update();
  return result;
}

int CPrjPlane::Write(CArchive& ar, const CTextureAry* textures) const {
  CProjection::Write(ar, textures);
  WriteKindMarker(ar);
  // The field order must match the bracketed branch of ReadFields.
  ar << m_width << m_height << m_reserved << m_frontOnly << m_depth << kRecordMarker;
  return 1;
}

bool CPrjPlane::HasEqualParams(const CProjection& other) const {
  const auto& plane = static_cast<const CPrjPlane&>(other);
  return m_width == plane.m_width && m_height == plane.m_height && m_depth == plane.m_depth &&
         m_reserved == plane.m_reserved && m_frontOnly == plane.m_frontOnly;
}
