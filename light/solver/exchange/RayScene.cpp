/*
 * Builds a bounding-volume hierarchy over quadrilaterals and supplies the tests a ray search runs
 * on it. Build boxes each occluder, then BuildNode halves the index list recursively until few
 * enough remain for a leaf. A search prunes nodes with Entry and settles the remaining occluders
 * with CrossQuad.
 */
#include "light/solver/exchange/RayScene.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr int32_t kLeafSize = 4;
// Nodes built between two pumps of the host's messages.
constexpr size_t kNodesPerPump = 4096;
constexpr double kParallel = 1e-14;
constexpr double kEdge = 1e-9;

// Solves a + d * t = p0 + e1 * u + e2 * v by Cramer's rule. The t returned is not limited to the
// segment, so the caller checks its range.
double CrossTriangle(const CVector3D& p0, const CVector3D& p1, const CVector3D& p2, const CVector3D& a,
                     const CVector3D& d) {
  const CVector3D e1 = p1 - p0;
  const CVector3D e2 = p2 - p0;
  const CVector3D h = d.Cross(e2);
  const double det = e1.Dot(h);
  // Also catches a triangle without area, such as the second half of a quadrilateral whose last
  // corner repeats its first.
  if (std::abs(det) < kParallel) return -1.0;
  const double inv = 1.0 / det;
  const CVector3D s = a - p0;
  const double u = s.Dot(h) * inv;
  // The slack lets both triangles accept the shared diagonal, so that rounding leaves no gap along
  // it.
  if (u < -kEdge || u > 1.0 + kEdge) return -1.0;
  const CVector3D q = s.Cross(e1);
  const double v = d.Dot(q) * inv;
  if (v < -kEdge || u + v > 1.0 + kEdge) return -1.0;
  return e2.Dot(q) * inv;
}

}  // namespace

double CrossQuad(const std::array<CVector3D, 4>& q, const CVector3D& a, const CVector3D& b) {
  const CVector3D d = b - a;
  double t = CrossTriangle(q[0], q[1], q[2], a, d);
  if (!(t > 0.0 && t < 1.0)) t = CrossTriangle(q[0], q[2], q[3], a, d);
  return t > 0.0 && t < 1.0 ? t : -1.0;
}

void CRayScene::Clear() {
  m_occluders.clear();
  m_order.clear();
  m_nodes.clear();
  m_boxes.clear();
}

void CRayScene::Build(const std::function<void()>& pump) {
  m_nodes.clear();
  m_boxes.resize(m_occluders.size());
  for (size_t i = 0; i < m_occluders.size(); ++i) {
    auto& b = m_boxes[i];
    b = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    for (const CVector3D& c : m_occluders[i].corners) {
      const double p[3] = {c.x, c.y, c.z};
      for (size_t k = 0; k < 3; ++k) {
        b[k] = std::min(b[k], p[k]);
        b[k + 3] = std::max(b[k + 3], p[k]);
      }
    }
  }
  m_order.resize(m_occluders.size());
  std::iota(m_order.begin(), m_order.end(), 0);
  if (!m_order.empty()) BuildNode(0, static_cast<int32_t>(m_order.size()), pump);
}

int32_t CRayScene::BuildNode(int32_t first, int32_t count, const std::function<void()>& pump) {
  const auto index = static_cast<int32_t>(m_nodes.size());
  m_nodes.emplace_back();
  if (pump && m_nodes.size() % kNodesPerPump == 0) pump();
  // Filled locally and stored at the end, because the recursion grows m_nodes and would invalidate
  // a reference into it.
  Node node;
  node.lo = {1e300, 1e300, 1e300};
  node.hi = {-1e300, -1e300, -1e300};
  for (int32_t i = first; i < first + count; ++i) {
    const auto& b = m_boxes[static_cast<size_t>(m_order[static_cast<size_t>(i)])];
    for (size_t k = 0; k < 3; ++k) {
      node.lo[k] = std::min(node.lo[k], b[k]);
      node.hi[k] = std::max(node.hi[k], b[k + 3]);
    }
  }
  if (count <= kLeafSize) {
    node.first = first;
    node.count = count;
    m_nodes[static_cast<size_t>(index)] = node;
    return index;
  }
  size_t axis = 0;
  for (size_t k = 1; k < 3; ++k) {
    if (node.hi[k] - node.lo[k] > node.hi[axis] - node.lo[axis]) axis = k;
  }
  const auto centre = [&](int32_t o) {
    const auto& b = m_boxes[static_cast<size_t>(o)];
    // Twice the centre, which sorts the same.
    return b[axis] + b[axis + 3];
  };
  // Halving by count, not by position, keeps the depth logarithmic even when centres coincide: 10
  // occluders give 5 and 5, then leaves of 2 and 3.
  const int32_t half = count / 2;
  std::nth_element(m_order.begin() + first, m_order.begin() + first + half, m_order.begin() + first + count,
                   [&](int32_t a, int32_t b) { return centre(a) < centre(b); });
  // The left half must be built first: its node then lands at index + 1, where Cross expects it,
  // and only the right child's index needs storing.
  BuildNode(first, half, pump);
  node.first = BuildNode(first + half, count - half, pump);
  node.count = 0;
  m_nodes[static_cast<size_t>(index)] = node;
  return index;
}

CRayScene::Ray::Ray(const CVector3D& from, const CVector3D& to) {
  const double o[3] = {from.x, from.y, from.z};
  const double d[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
  for (size_t k = 0; k < 3; ++k) {
    origin[k] = o[k];
    flat[k] = static_cast<uint8_t>(std::abs(d[k]) < kParallel);
    inverse[k] = flat[k] != 0 ? 0.0 : 1.0 / d[k];
  }
}

// Narrows the range 0..1 by the box's extent on each axis. From 0 to 10 along an axis, a box from
// 2 to 4 leaves 0.2..0.4; an origin inside the box gives 0.
double CRayScene::Entry(const Node& node, const Ray& ray) {
  double t0 = 0.0;
  double t1 = 1.0;
  for (size_t k = 0; k < 3; ++k) {
    // A flat axis has no usable inverse, so the origin alone decides whether the segment lies
    // between the planes.
    if (ray.flat[k] != 0) {
      if (ray.origin[k] < node.lo[k] || ray.origin[k] > node.hi[k]) return -1.0;
      continue;
    }
    double ta = (node.lo[k] - ray.origin[k]) * ray.inverse[k];
    double tb = (node.hi[k] - ray.origin[k]) * ray.inverse[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return -1.0;
  }
  return t0;
}
