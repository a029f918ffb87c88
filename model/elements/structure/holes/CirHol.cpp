/*
 * Turns an ellipse, given by two opposite corners, into display meshes. Rebuild passes the
 * bounding rectangle, not the ellipse, to BuildLoops, so the attach loops hold four corners; Place
 * then calls back into Update, which samples the ring and makes the plate, the frame and the fill
 * meshes. The ring is never stored: GetRing derives it from m_corners for both meshes and outline,
 * around the same origin as the loops.
 */
#include <cmath>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/mesh/PgnMesh.h"
#include "model/elements/structure/holes/Hol.h"

namespace {

// The frame polygon: each ring point twice, at the surface and at the offset.
constexpr int kFrameVertices = 2 * CCirHol::kRingPoints;
constexpr int kQuadCorners = 4;
// A penetration thinner than this takes the unit depth for its reveal.
constexpr double kUnitDepth = 1.0;

}  // namespace

CCirHol::CCirHol(CContainer* carrier) : CHol(kShapeEllipse, carrier) {
  // The ellipse stands only where the carrier lies level under it.
  m_placeFlags = kPlacePolygonHole;
}

int CCirHol::Rebuild(CAttach* attach, int flag) {
  const CVector2D& a = m_corners.start;
  const CVector2D& b = m_corners.end;
  // The corners may run either way round, since BuildLoops turns a clockwise outline. With null
  // end flags the back loop is not fitted to the panel edge.
  const CVector2D centre = BuildLoops({{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}, nullptr);
  return Place(attach, flag, centre);
}

std::vector<CVector3D> CCirHol::GetRing() const {
  const CMatrix3D frame = GetLocalFrame();
  // The absolute value lets the corners come in any order. Corners (0,0) and (400,200) give half
  // axes 200 and 100: point 0 is (200,0) and point 6, at 90 degrees, is (0,100), before the frame
  // turns them.
  const double a = std::fabs(m_corners.end.x - m_corners.start.x) / 2.0;
  const double b = std::fabs(m_corners.end.y - m_corners.start.y) / 2.0;
  std::vector<CVector3D> ring;
  double angle = 0.0;
  for (int k = 0; k < kRingPoints; ++k) {
    ring.push_back(frame.Transform(CVector3D(a * std::cos(angle), b * std::sin(angle), 0.0)));
    angle += kRingStep;
  }
  return ring;
}

void CCirHol::Update(int /*force*/) {
  m_shapes.DeleteAll();
  CLoop3D ring;
  ring.points = GetRing();
  ring.CalcNormal();
  const double d = GetOffset(kUnitDepth);
  const bool closed = m_def.m_kind == CHolDef::kRecess || m_def.m_kind == CHolDef::kProtrude;
  if (closed) {
    if (std::unique_ptr<CPolygon> plate = CreateLopMesh(&ring, ring.normal * d, 1)) {
      plate->m_pOwner = this;
      plate->m_pMaterial = GetProcessingMaterial();
      m_shapes.Add(std::move(plate));
    }
  }
  // A recess or protrusion of zero depth keeps its plate but gets no frame.
  if (m_def.m_kind == CHolDef::kPenetrate || std::fabs(d) > kTolerance) {
    std::unique_ptr<CPolygon> frame = NewShape();
    frame->AllocVertex(kFrameVertices, CPolygon::kPositions | CPolygon::kVertexNormals);
    frame->AllocIndex(kRingPoints * kQuadCorners);
    frame->AllocFace(kRingPoints);
    for (int k = 0; k < kRingPoints; ++k) {
      const CVector3D& p = ring.points[static_cast<size_t>(k)];
      // The ring surrounds the origin, so a point's own direction leads outwards; a negative
      // offset flips it to face into the hollow.
      CVector3D normal = p.GetUnit();
      if (d < 0.0) normal = -normal;
      frame->m_positions[static_cast<size_t>(k)] = CVector3F(p);
      frame->m_positions[static_cast<size_t>(kRingPoints + k)] = CVector3F(p + ring.normal * d);
      frame->m_normals[static_cast<size_t>(k)] = CVector3F(normal);
      frame->m_normals[static_cast<size_t>(kRingPoints + k)] = CVector3F(normal);
      const int next = (k + 1) % kRingPoints;
      // Surface points are 0 to 23 and their offset copies 24 to 47. The last face wraps round: k
      // = 23 gives 23, 0, 24, 47.
      const int corners[kQuadCorners] = {k, next, kRingPoints + next, kRingPoints + k};
      for (int c = 0; c < kQuadCorners; ++c) frame->m_indices[static_cast<size_t>(k * kQuadCorners + c)] = corners[c];
      frame->m_corners[static_cast<size_t>(k)] = kQuadCorners;
    }
    m_shapes.Add(std::move(frame));
  }
  // The fill meshes cover what the carrier's rectangular cut leaves outside
  // the ring, on each loop's surface.
  for (size_t i = 0; i < m_attachLoops.size() && static_cast<int>(i) < m_holeOutlines.GetSize(); ++i) {
    CLoop3DAry loops;
    loops.Add(*m_attachLoops[i]);
    loops.Add(ring);
    std::unique_ptr<CPolygon> fill = CreateRegionMesh(&loops);
    if (fill == nullptr) continue;
    fill->m_pOwner = this;
    m_holeOutlines.SetAt(static_cast<int>(i), std::move(fill));
  }
}

void CCirHol::DrawShapeOutline(CRC* rc, const CAttach* /*drawnFor*/) {
  // Loop 0 is the rectangle here, so the base version would not show the ellipse.
  CLoop3D ring;
  ring.points = GetRing();
  ring.DrawOutline(rc);
}
