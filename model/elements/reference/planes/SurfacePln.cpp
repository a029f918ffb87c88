/*
 * Fits work planes to the outlines of surfaces and moves the attachments that stand on their
 * lines. Both Fit methods derive a matrix from the outline, set it, then set the extents and
 * rebuild the outline lines; the later steps convert points with that matrix, so the order
 * matters. CollectAttachments stores each matching attachment's plane position in its m_offset and
 * hands out pointers to it. Once the caller has changed those points, MoveAttachments places the
 * attachments from them.
 */
#include "model/elements/reference/planes/SurfacePln.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/attach/Container.h"
#include "model/elements/reference/planes/Axs.h"

namespace {

constexpr double kFar = 1e10;
constexpr char kBadSubscript[] = "invalid vector<T> subscript";

// Throws for a missing surface, a missing outline or too few points, so the callers may use the
// first minPoints points without a check.
const CLoop3D& OutlineOf(CContainer* surface, size_t minPoints) {
  const CLoop3D* loop = surface != nullptr ? surface->GetLoop() : nullptr;
  if (loop == nullptr || loop->points.size() < minPoints) throw std::out_of_range(kBadSubscript);
  return *loop;
}

}  // namespace

CSurfacePln::~CSurfacePln() {
  // The surface is told to forget its plane only if that is still this one; a plane it has been
  // given since stays.
  if (m_pSurface != nullptr && m_pSurface->GetPlane(1) == this) m_pSurface->SetOwnPlane(nullptr);
}

CWalPln::CWalPln() { m_type = kTypeWalPln; }

// The delegated constructor has finished before Fit runs, so the destructor still runs if Fit
// throws.
CWalPln::CWalPln(CContainer* panel) : CWalPln() { Fit(panel); }

void CWalPln::Fit(CContainer* panel) {
  const CLoop3D& loop = OutlineOf(panel, 1);
  double zmin = kFar;
  double zmax = -kFar;
  for (const CVector3D& p : loop.points) {
    zmin = std::min(zmin, p.z);
    zmax = std::max(zmax, p.z);
  }
  CMatrix3D matrix;
  matrix.SetZAxis(loop.normal);
  // The plan segment is the span of the outline along the wall: its points
  // all stand on it, its ends among them.
  const CVector3D along = matrix.GetAxis(0);
  double smin = kFar;
  double smax = -kFar;
  for (const CVector3D& p : loop.points) {
    const double s = p.x * along.x + p.y * along.y;
    smin = std::min(smin, s);
    smax = std::max(smax, s);
  }
  const CVector3D& first = loop.points.front();
  // The dot product says nothing about where the wall stands across its own direction. The middle
  // is therefore reached by a shift from the first point, which keeps it on the wall.
  const double s0 = first.x * along.x + first.y * along.y;
  const CVector2D firstPlan(first.x, first.y);
  const CVector2D alongPlan(along.x, along.y);
  const CVector2D mid = firstPlan + alongPlan * ((smin + smax) / 2 - s0);
  // The origin is the middle of the bottom edge. An outline from (0, 0) to (4000, 0) with z from 0
  // to 2500 gets its origin at (2000, 0, 0) and extents of -2000 to 2000 by 0 to 2500.
  matrix.SetOrigin({mid.x, mid.y, zmin});
  SetMatrix(matrix);
  m_pSurface = panel;
  const double half = (smax - smin) / 2;
  SetExtents(-half, half, 0.0, zmax - zmin);
  RebuildLines(loop);
}

CRomPln::CRomPln() { m_type = kTypeRomPln; }

CRomPln::CRomPln(CContainer* surface) : CRomPln() { Fit(surface); }

void CRomPln::Fit(CContainer* surface) {
  const bool beamFace = surface != nullptr && surface->m_type == kTypeBemPnl;
  // A beam face needs two points because its X axis follows the first edge.
  const CLoop3D& loop = OutlineOf(surface, beamFace ? 2 : 1);
  CVector3D low(kFar, kFar, kFar);
  CVector3D high(-kFar, -kFar, -kFar);
  for (const CVector3D& p : loop.points) {
    low.Set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
    high.Set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
  }
  CVector3D center((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
  // The middle of the box need not lie on a sloping surface, so its height is taken from the
  // outline there. An outline without extent in y keeps the middle of the box.
  if (high.y - low.y >= kTolerance) center.z = loop.GetZ(CVector2D(center.x, center.y));
  CMatrix3D matrix;
  if (beamFace) {
    matrix.SetZXAxes(loop.normal, (loop.points[1] - loop.points[0]).GetUnit());
  } else {
    matrix.SetZAxis(loop.normal);
  }
  matrix.SetOrigin(center);
  SetMatrix(matrix);
  m_pSurface = surface;
  double xmin = kFar;
  double xmax = -kFar;
  double ymin = kFar;
  double ymax = -kFar;
  for (const CVector3D& p : loop.points) {
    // The extents are measured in plane coordinates, since the plane's axes may be turned against
    // the world's.
    const CVector2D q = ToPlane(p);
    xmin = std::min(xmin, q.x);
    xmax = std::max(xmax, q.x);
    ymin = std::min(ymin, q.y);
    ymax = std::max(ymax, q.y);
  }
  SetExtents(xmin, xmax, ymin, ymax);
  RebuildLines(loop);
}

int CPln::CollectAttachments(const CAxs* line, std::vector<CElement*>& elements, std::vector<CVector2D*>& points) {
  CContainer* surface = GetSurface();
  if (surface == nullptr || line == nullptr) return 0;
  const bool horizontal = m_type == kTypeRomPln;
  for (CAttach* attach : surface->GetAttaches()) {
    if (!attach->IsAlive() || attach->GetCarrier() != surface) continue;
    CVector3D world = attach->GetPosition();
    // A point on a horizontal surface is first dropped onto the plane of the surface.
    if (horizontal) world.z = m_quad.GetZ(CVector2D(world.x, world.y));
    const CVector2D p = ToPlane(world);
    if (!line->IsOnAxis(p)) continue;
    // The pointer handed out below refers to this member, so it is valid only as long as the
    // attachment exists.
    attach->m_offset = p;
    elements.push_back(attach);
    points.push_back(&attach->m_offset);
  }
  return !elements.empty() && !points.empty() ? 1 : 0;
}

int CPln::MoveAttachments(const std::vector<CElement*>& elements) {
  int result = 1;
  const CVector3D normal = GetNormal();
  std::vector<CAttach*> moved;
  for (CElement* element : elements) {
    if (element == nullptr || element->m_type != kTypePnlAtc) continue;
    auto* attach = static_cast<CAttach*>(element);
    // Kept so that a refused move can be undone.
    const CVector3D old = attach->GetPosition();
    attach->SetMatrix(normal, ToWorld(attach->m_offset));
    if (attach->m_pElm != nullptr) attach->m_pElm->SetupAttach(attach, 0);
    // A refused attachment goes back to its old position and makes the result 0, but the remaining
    // ones are still moved.
    if (!attach->IsAlive() || !attach->CheckLinks()) {
      attach->SetMatrix(normal, old);
      if (attach->m_pElm != nullptr) attach->m_pElm->SetupAttach(attach, 0);
      result = 0;
    }
    moved.push_back(attach);
  }
  // The panels are updated after all attachments have been placed, so no update runs with only
  // some of them moved.
  for (CAttach* attach : moved) attach->UpdatePanels(1);
  return result;
}
