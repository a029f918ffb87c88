/*
 * Computes texture coordinates by moving a mesh into a projection's own frame and mapping it there
 * as a plane, box, cylinder or sphere. ComputeTexCoords picks the mapping by the record's kind and
 * hands it a Projector, which holds the combined transform and reads the record's parameters. The
 * plane gives one pair per vertex. The other kinds walk the faces and give one pair per corner,
 * because a vertex shared by two faces may need different coordinates in each. Cylinder and sphere
 * share AroundAxis, which keeps a face from being torn at the seam.
 */
#include "player/core/texture/KvvProjection.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "core/scene/projection/Projection.h"
#include "player/core/scene/KvvScene.h"

namespace kvv {

namespace {

// Compared with lengths in the projection's frame and also with the record's angle in radians.
constexpr double kTolerance = 0.001;
constexpr double kPi = std::numbers::pi;
constexpr double kFrontLimit = 0.01;  // a normal's z at or below this faces away
constexpr double kBothSides = -1e10;
constexpr double kCentre = 0.5;
// Positions of the parameters of each kind in the record.
constexpr size_t kWidth = 0;
// The same position means different things by kind: position 1 is a height for the plane and box
// but an angular span for the cylinder and sphere.
constexpr size_t kHeight = 1;
constexpr size_t kFrontOnly = 3;
constexpr size_t kDepth = 4;
constexpr size_t kThreshold = 2;
constexpr size_t kCylinderHeight = 0;
constexpr size_t kSpan = 1;
constexpr size_t kLatitudeSpan = 0;
constexpr size_t kLongitudeSpan = 1;

// The angle about the y axis, from +z toward +x.
double Longitude(double x, double z) {
  // Near z = 0 the quotient x / z would blow up, so the angle is set to a quarter turn on the side
  // of x.
  if (std::fabs(z) <= kTolerance) return x > 0.0 ? kPi / 2.0 : -kPi / 2.0;
  const double g = std::atan(x / z);
  // atan only covers the front half, so points behind are moved by half a turn. For z = -1000, x =
  // 10 gives about 3.13 and x = -10 about -3.13, the two sides of the seam.
  return z < -kTolerance ? g + (x > 0.0 ? kPi : -kPi) : g;
}

// Moves u by whole periods next to the previous corner's, so a face does not straddle the seam.
float FollowSeam(float u, float previous, double period) {
  // Shifts by one period at most. With period 1, a corner at 0.002 after one at 0.998 becomes
  // 1.002.
  if (std::fabs(u - previous) > period / 2.0) u += static_cast<float>(u < previous ? period : -period);
  return u;
}

class Projector {
 public:
  // Keeps references to the record and the mesh, so both must outlive the projector.
  Projector(const KvvProjectionRecord& record, const CMeshElm& mesh, const CMatrix3D* placement)
      : m_record(record), m_mesh(mesh) {
    CMatrix3D toLocal;
    record.placement.Inverse(toLocal);
    // Vectors multiply from the left, so the product applies placement first and then the step
    // into the projection's frame.
    m_map = placement != nullptr ? *placement * toLocal : toLocal;
  }

  // A parameter the record lacks reads as 0. A plane without its depth, for instance, puts each
  // vertex of a clamped texture outside.
  double Param(size_t i) const { return i < m_record.params.size() ? m_record.params[i] : 0.0; }
  CVector3D Position(size_t vertex) const { return CVector3D(m_mesh.positions[vertex]) * m_map; }
  CVector3D Normal(size_t vertex) const {
    // A vertex without a normal counts as facing the projection, and this default is not rotated
    // by the map.
    if (vertex >= m_mesh.normals.size()) return CVector3D(0, 0, 1);
    CVector3D n = CVector3D(m_mesh.normals[vertex]).Rotated(m_map);
    // Plane and Cube compare single components with fixed limits, which needs unit length.
    n.Normalize();
    return n;
  }
  // The pair turned by minus the record's angle about the centre.
  CTexCoord Turned(double u, double v, double centre) const {
    if (std::fabs(m_record.angle) <= kTolerance) return {static_cast<float>(u), static_cast<float>(v)};
    const double c = std::cos(-m_record.angle);
    const double s = std::sin(-m_record.angle);
    const double x = u - centre;
    const double y = v - centre;
    return {static_cast<float>(x * c - y * s + centre), static_cast<float>(x * s + y * c + centre)};
  }
  // Visits each face's corner indices, first corner first.
  template <typename Visit>
  void ForEachFace(Visit visit) const {
    size_t corner = 0;
    for (uint8_t size : m_mesh.faceSizes) {
      // A zero size or a face running past the indices ends the whole walk, since later faces
      // could no longer be located. Their corners keep their initial coordinates.
      if (size == 0 || corner + size > m_mesh.indices.size()) return;
      visit(corner, static_cast<size_t>(size));
      corner += size;
    }
  }
  size_t Vertex(size_t corner) const { return static_cast<size_t>(m_mesh.indices[corner]); }

 private:
  const KvvProjectionRecord& m_record;
  const CMeshElm& m_mesh;
  CMatrix3D m_map;
};

std::vector<CTexCoord> Plane(const Projector& p, const CTexture& texture, size_t vertices) {
  const double width = p.Param(kWidth);
  const double height = p.Param(kHeight);
  const bool clamped = texture.alpha && !texture.repeat;
  // The low limit lies under any unit normal's z, so without the front-only parameter no vertex is
  // dropped for its direction.
  const double limit = p.Param(kFrontOnly) != 0.0 ? kFrontLimit : kBothSides;
  std::vector<CTexCoord> coords(vertices);
  for (size_t i = 0; i < vertices; ++i) {
    const CVector3D local = p.Position(i);
    if (clamped && (p.Normal(i).z <= limit || std::fabs(local.z) >= p.Param(kDepth))) {
      coords[i] = {CLayerCoords::kOutside, CLayerCoords::kOutside};
      continue;
    }
    // The origin lands on 0.5: with width 1000, x = 500 gives u = 1.
    coords[i] = p.Turned((local.x + width / 2.0) / width, (local.y + height / 2.0) / height, kCentre);
  }
  return coords;
}

std::vector<CTexCoord> Cube(const Projector& p, size_t corners) {
  const double width = p.Param(kWidth);
  const double height = p.Param(kHeight);
  const double threshold = p.Param(kThreshold);
  std::vector<CTexCoord> coords(corners);
  p.ForEachFace([&](size_t first, size_t size) {
    CVector3D n;
    // The side is chosen once per face from the summed corner normals, so all its corners use the
    // same formula even where the normals are smooth.
    for (size_t c = first; c < first + size; ++c) n += p.Normal(p.Vertex(c));
    n.Normalize();
    for (size_t c = first; c < first + size; ++c) {
      const CVector3D q = p.Position(p.Vertex(c));
      double u = 0.0;
      double v = 0.0;
      // The order matters when two components reach the threshold: z wins over x. The y formula is
      // the fallback and is not tested against the threshold. Opposite sides mirror u.
      if (std::fabs(n.z) >= threshold) {
        u = ((n.z < 0.0 ? -q.x : q.x) + width / 2.0) / width;
        v = (q.y + height / 2.0) / height;
      } else if (std::fabs(n.x) >= threshold) {
        u = (width / 2.0 - (n.x < 0.0 ? -q.z : q.z)) / width;
        v = (q.y + height / 2.0) / height;
      } else {
        u = ((n.y < 0.0 ? -q.x : q.x) + width / 2.0) / width;
        v = (height / 2.0 - q.z) / height;
      }
      coords[c] = p.Turned(u, v, kCentre);
    }
  });
  return coords;
}

// Projections round the y axis: `corner` gives each corner's longitude and
// second coordinate from its position and its face's centroid; the first
// coordinate follows the face's previous corner across the seam.
template <typename Corner>
std::vector<CTexCoord> AroundAxis(const Projector& p, size_t corners, double span, Corner corner) {
  // One full turn measured in u: 1 for a span of a whole turn, 2 for half a turn.
  const double period = 2.0 * kPi / span;
  std::vector<CTexCoord> coords(corners);
  p.ForEachFace([&](size_t first, size_t size) {
    CVector3D centroid;
    for (size_t c = first; c < first + size; ++c) centroid += p.Position(p.Vertex(c));
    centroid *= 1.0 / static_cast<double>(size);
    float previous = 0.0f;
    for (size_t c = first; c < first + size; ++c) {
      const auto [longitude, v] = corner(p.Position(p.Vertex(c)), centroid);
      float u = static_cast<float>((longitude + span / 2.0) / span);
      if (c > first) u = FollowSeam(u, previous, period);
      // Stored after the shift but before the turn, so a shift carries on to the next corners and
      // the comparison stays along the longitude.
      previous = u;
      coords[c] = p.Turned(u, v, 0.0);
    }
  });
  return coords;
}

std::vector<CTexCoord> Cylinder(const Projector& p, size_t corners) {
  const double height = p.Param(kCylinderHeight);
  return AroundAxis(p, corners, p.Param(kSpan), [&](const CVector3D& q, const CVector3D&) {
    return std::pair{Longitude(q.x, q.z), (q.y + height / 2.0) / height};
  });
}

std::vector<CTexCoord> Sphere(const Projector& p, size_t corners) {
  const double latitudeSpan = p.Param(kLatitudeSpan);
  return AroundAxis(p, corners, p.Param(kLongitudeSpan), [&](const CVector3D& q, const CVector3D& centroid) {
    const double r = q.Length();
    // A point at the centre has no direction; both angles stay 0, which is the middle of the
    // picture.
    double latitude = 0.0;
    double longitude = 0.0;
    if (r > kTolerance) {
      latitude = std::asin(q.y / r);
      // At the axis the face's centroid gives the direction round it.
      longitude = std::fabs(q.z) <= kTolerance ? Longitude(centroid.x, centroid.z) : Longitude(q.x, q.z);
    }
    return std::pair{longitude, (latitude + latitudeSpan / 2.0) / latitudeSpan};
  });
}

}  // namespace

CLayerCoords ComputeTexCoords(const KvvProjectionRecord& projection, const CTexture* texture, const CMeshElm& mesh,
                              const CMatrix3D* placement) {
  CLayerCoords layer;
  // Set before the early return, so a layer without coordinates still tells which layout its kind
  // has.
  layer.perVertex = projection.kind == kPrjKindPlane;
  if (texture == nullptr || mesh.positions.empty()) return layer;
  const Projector p(projection, mesh, placement);
  switch (projection.kind) {
    case kPrjKindPlane:
      layer.coords = Plane(p, *texture, mesh.positions.size());
      break;
    case kPrjKindCube:
      layer.coords = Cube(p, mesh.indices.size());
      break;
    case kPrjKindCylinder:
      layer.coords = Cylinder(p, mesh.indices.size());
      break;
    case kPrjKindSphere:
      layer.coords = Sphere(p, mesh.indices.size());
      break;
    default:
      break;
  }
  return layer;
}

}  // namespace kvv
