/*
 * Maps part vertices onto an image wrapped around the frame's y axis and keeps a mesh of that
 * surface for picking and drawing. CalcTexCoords works from the parameters and local positions,
 * while Update turns the parameters, m_size and m_frame into quads, two rings and two end edges.
 * GetBox, HitTest and Draw take their geometry from that stored mesh, so a changed field or frame
 * shows there only after Update. HitTest and Draw share one set of outline numbers.
 */
#include "core/scene/projection/PrjCylinder.h"

#include <GL/gl.h>

#include <cmath>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Box.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "platform/io/Archive.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kOutlineWidth = 3.0f;
constexpr float kPlainLineWidth = 1.0f;
constexpr int kOutlineMode = 0;

// Outline numbers of the hit codes and the handle-state word.
enum Outline { kTopRing = 1, kStartEdge = 2, kBottomRing = 3, kEndEdge = 4 };

// Local +x turned about local y: the direction across an end of the arc.
CVector3D TurnedX(double sign, double angle) {
  CMatrix3D turn;
  turn.RotateY(angle);
  return CVector3D(sign, 0.0, 0.0).Rotated(turn);
}

}  // namespace

// The shape is kept in step with the parameters from the start.
CPrjCylinder::CPrjCylinder() : CProjection(kPrjKindCylinder) { Update(); }

std::unique_ptr<CProjection> CPrjCylinder::Clone() const { return std::make_unique<CPrjCylinder>(*this); }

std::vector<CTexCoord> CPrjCylinder::CalcTexCoords(const CVtxAry* vertices, const CFaceAry* faces) const {
  if (!m_texture || !CanMapFaces(vertices, faces)) return {};
  std::vector<CTexCoord> coords(static_cast<size_t>(faces->indexCount));
  // One full turn, in u.
  const float period = static_cast<float>(2.0 * kPi / m_arc);
  const double halfArc = m_arc / 2.0;
  const double halfHeight = m_height / 2.0;
  const auto rotation = GetImageRotation(0.0);
  // Each vertex's place on the image before its faces correct the seam.
  std::vector<CTexCoord> mapped(static_cast<size_t>(vertices->vertexCount));
  ForEachLocalPosition(*vertices, [&](int32_t vertex, const CVector3D& p) {
    const double theta = GetLongitude(p.x, p.z);
    // The middle of the arc and of the height lands on 0.5. With an arc of pi, a longitude of pi/4
    // gives u = 0.75 and one of 3pi/4 gives 1.25: positions beyond the arc are not cut off here.
    mapped[vertex] = {static_cast<float>((theta + halfArc) / m_arc), static_cast<float>((p.y + halfHeight) / m_height)};
  });
  ForEachFace(*faces, [&](int32_t first, int32_t count) {
    float previous = 0.0f;
    for (int32_t k = first; k < first + count; ++k) {
      const int32_t vertex = faces->indices[k];
      if (!IsVertex(*vertices, vertex)) continue;
      float u = mapped[vertex].u;
      // The corner before serves as reference, so the shift depends on the face. That is why the
      // result is per index entry, although the unshifted place is computed once per vertex.
      if (k > first) u = CorrectSeam(u, previous, period);
      previous = u;
      // Rotation comes last because the period runs along the unrotated u; previous is kept
      // unrotated for the same reason.
      coords[k] = Rotated(u, mapped[vertex].v, rotation);
    }
  });
  return coords;
}

int CPrjCylinder::SetParams(double a, double b) {
  const double arc = ClampParam(a, kMinArc, kMaxArc);
  // The clamped arc is compared, so asking for more than a full turn when the arc is already full,
  // at the same height, returns 0 and rebuilds nothing.
  if (arc == m_arc && b == m_height) return 0;
  m_arc = arc;
  m_height = b;
  Update();
  return 1;
}

int CPrjCylinder::GetParams(double& a, double& b) const {
  a = m_arc;
  b = m_height;
  return 1;
}

void CPrjCylinder::GetBox(CVector3D& min, CVector3D& max) const {
  CBox3D box;
  for (const CVector3D& p : m_topRing) box.Extend(p);
  for (const CVector3D& p : m_bottomRing) box.Extend(p);
  min = box.min;
  max = box.max;
}

int CPrjCylinder::Update() {
  m_quads.clear();
  m_topRing.clear();
  m_bottomRing.clear();
  const double radius = m_size;
  const double halfHeight = m_height / 2.0;
  // The mesh angle a runs from local +x towards +z; the image's angle is pi/2 - a.
  const double start = kPi / 2.0 - m_arc / 2.0;
  const int segments = GetSegmentCount(m_arc, kMaxArc);
  // An arc of pi starts at 0 and ends at pi; cut into 12 segments, it steps by pi/12 and gives
  // each ring 13 points.
  const double step = m_arc / segments;
  const auto at = [&](double a, double y) {
    return CVector3D(radius * std::cos(a), y, radius * std::sin(a)) * m_frame;
  };
  m_quads.reserve(static_cast<size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    const double a0 = start + i * step;
    const double a1 = a0 + step;
    CQuad3D& quad = m_quads.emplace_back();
    // Up the near side and down the far one: seen from outside this runs counterclockwise,
    // provided the frame does not mirror.
    quad.Set(at(a0, -halfHeight), at(a0, halfHeight), at(a1, halfHeight), at(a1, -halfHeight));
    if (i == 0) {
      m_topRing.push_back(quad.corners[1]);
      m_bottomRing.push_back(quad.corners[0]);
    }
    m_topRing.push_back(quad.corners[2]);
    m_bottomRing.push_back(quad.corners[3]);
  }
  // Taking front and back needs at least one segment. The mesh angle runs against the image angle,
  // so the start edge lies at u = 1 and the end edge at u = 0.
  m_startEdge = CLine3D(m_bottomRing.front(), m_topRing.front());
  m_endEdge = CLine3D(m_topRing.back(), m_bottomRing.back());
  return 1;
}

int CPrjCylinder::HitTest(CPC* pc) const {
  if (!TakesPart(pc)) return 0;
  if (PicksOwnHandles(pc)) {
    if (PickFrameHandles(pc)) return 1;
    const double halfArc = m_arc / 2.0;
    const CVector3D up(0.0, 1.0, 0.0);
    const auto hitOutline = [&](int outline, const CLine3D& drag, const CVector3D& outwards) {
      pc->hitKind = kPrjHitEdge | outline;
      SetDragData(pc, drag, outwards.Rotated(m_frame));
      return 1;
    };
    // The rings are tried before the straight edges, so a pick at a shared corner reports the
    // ring.
    if (PickPointList(pc, m_topRing)) return hitOutline(kTopRing, {m_topRing.front(), m_topRing.back()}, up);
    if (PickPointList(pc, m_bottomRing)) {
      return hitOutline(kBottomRing, {m_bottomRing.back(), m_bottomRing.front()}, -up);
    }
    if (m_startEdge.HitTest(pc)) return hitOutline(kStartEdge, m_startEdge, TurnedX(1.0, halfArc));
    if (m_endEdge.HitTest(pc)) return hitOutline(kEndEdge, m_endEdge, TurnedX(-1.0, -halfArc));
  }
  for (const CQuad3D& quad : m_quads) {
    if (!quad.HitTest(pc)) continue;
    pc->hitKind = kPrjHitBody;
    return 1;
  }
  return 0;
}

void CPrjCylinder::Draw(CRC* rc) const {
  if (!BeginDraw(rc)) return;
  for (const CQuad3D& quad : m_quads) quad.Draw(rc);
  glDisable(GL_BLEND);
  DrawFrameHandles(rc);
  glLineWidth(kOutlineWidth);
  if (IsSelected(rc)) {
    rc->SetDrawMode(kOutlineMode);
    glColor4fv(CColor::Gray90);
    DrawLineStrip(m_topRing);
    DrawLineStrip(m_bottomRing);
    m_startEdge.Draw(rc);
    m_endEdge.Draw(rc);
  } else if (const int outline = GetHandleState(rc) & kPrjStateEdgeMask) {
    glColor4fv(rc->highlightColor);
    rc->SetDrawMode(kOutlineMode);
    switch (outline) {
      case kTopRing:
        DrawLineStrip(m_topRing);
        break;
      case kStartEdge:
        m_startEdge.Draw(rc);
        break;
      case kBottomRing:
        DrawLineStrip(m_bottomRing);
        break;
      case kEndEdge:
        m_endEdge.Draw(rc);
        break;
      default:
        break;
    }
  }
  glLineWidth(kPlainLineWidth);
}

int CPrjCylinder::Read(CArchive& ar) {
  // Fields are read into a copy, so an exception on the way would leave this object as it was. A
  // zero result does not: the copy is assigned back either way.
  CPrjCylinder read(*this);
  const int result = read.ReadFields(ar);
  *this = read;
  return result;
}

int CPrjCylinder::ReadFields(CArchive& ar) {
  const bool bracketed = HasDocumentLevel(ar);
  int result = ReadBase(ar, bracketed);
  if (result) {
    m_kind = kPrjKindCylinder;
    SkipKindMarker(ar, bracketed);
    ar >> m_height >> m_arc;
    result = ReadKindEnd(ar, bracketed);
    // Without a document level the radius follows the height, replacing what ReadBase left: a
    // height of 10 gives a radius of 5.
    if (!bracketed) m_size = m_height / 2.0;
  }
  // Runs after a failed read too, so the mesh matches whatever the fields now hold.
  Update();
  return result;
}

int CPrjCylinder::Write(CArchive& ar, const CTextureAry* textures) const {
  CProjection::Write(ar, textures);
  WriteKindMarker(ar);
  ar << m_height << m_arc << kRecordMarker;
  return 1;
}

bool CPrjCylinder::HasEqualParams(const CProjection& other) const {
  // The cast is unchecked: the caller must pass a projection of this same class.
  const auto& cylinder = static_cast<const CPrjCylinder&>(other);
  return m_height == cylinder.m_height && m_arc == cylinder.m_arc;
}
