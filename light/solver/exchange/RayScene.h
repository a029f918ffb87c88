#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/geometry/primitives/Vector.h"

// Where the segment a..b crosses the quadrilateral: the parameter in (0, 1), or -1.
double CrossQuad(const std::array<CVector3D, 4>& q, const CVector3D& a, const CVector3D& b);

// The occluders of a calculation, patches and polygon faces as quadrilaterals
// (a triangle repeats its first corner), in a bounding-volume hierarchy. A ray
// test reports every occluder it crosses; which of them shade is the
// caller's choice, so the hierarchy only saves the occluders a ray misses.
class CRayScene {
 public:
  struct Occluder {
    std::array<CVector3D, 4> corners;
    int32_t mesh = 0;     // index in the calculation's objects
    int32_t element = 0;  // patch index, or polygon record index
    uint8_t isPgn = 0;
    uint8_t flags = 0;   // attribute bits of the element
    uint8_t hidden = 0;  // of a hidden mesh: occludes in sun passes only
    uint8_t filter = 0;  // translucent: lets through `transmission`
    std::array<float, 3> transmission{};
  };

  void Clear();
  void Add(const Occluder& occluder) { m_occluders.push_back(occluder); }
  // Builds the hierarchy over the occluders added; pump, when given, is
  // called now and then so that a long build does not hold the host's messages.
  void Build(const std::function<void()>& pump = {});
  // Calls visit for every occluder the segment from `from` to `to` crosses
  // strictly between its ends; visit returns false to stop the search.
  template <typename Visit>
  void Cross(const CVector3D& from, const CVector3D& to, Visit&& visit) const {
    if (m_nodes.empty()) return;
    const Ray ray(from, to);
    int32_t stack[kStackDepth];
    int top = 0;
    if (Entry(m_nodes[0], ray) < 0.0) return;
    stack[top++] = 0;
    while (top > 0) {
      const auto self = stack[--top];
      const Node& node = m_nodes[static_cast<size_t>(self)];
      if (node.count > 0) {
        for (int32_t i = node.first; i < node.first + node.count; ++i) {
          const Occluder& o = m_occluders[static_cast<size_t>(m_order[static_cast<size_t>(i)])];
          if (CrossQuad(o.corners, from, to) > 0.0 && !visit(o)) return;
        }
        continue;
      }
      // The nearer child is searched first, so that a blocked ray ends sooner.
      const int32_t left = self + 1;
      const int32_t right = node.first;
      const double tl = Entry(m_nodes[static_cast<size_t>(left)], ray);
      const double tr = Entry(m_nodes[static_cast<size_t>(right)], ray);
      if (top + 2 > kStackDepth) continue;
      if (tl >= 0.0 && tr >= 0.0) {
        stack[top++] = tl <= tr ? right : left;
        stack[top++] = tl <= tr ? left : right;
      } else if (tl >= 0.0) {
        stack[top++] = left;
      } else if (tr >= 0.0) {
        stack[top++] = right;
      }
    }
  }
  size_t Size() const { return m_occluders.size(); }

 private:
  struct Node {
    std::array<double, 3> lo{};
    std::array<double, 3> hi{};
    int32_t first = 0;  // leaf: first index in m_order; inner: right child
    int32_t count = 0;  // leaf: occluders; inner: 0
  };
  static constexpr int kStackDepth = 128;
  int32_t BuildNode(int32_t first, int32_t count, const std::function<void()>& pump);
  // A segment with its inverse direction, for the box tests.
  struct Ray {
    Ray(const CVector3D& from, const CVector3D& to);
    std::array<double, 3> origin{};
    std::array<double, 3> inverse{};
    std::array<uint8_t, 3> flat{};  // no extent along the axis
  };
  // Where the segment enters the node's box, 0..1; -1 when it misses.
  static double Entry(const Node& node, const Ray& ray);

  std::vector<Occluder> m_occluders;
  std::vector<int32_t> m_order;
  std::vector<Node> m_nodes;
  std::vector<std::array<double, 6>> m_boxes;
};
