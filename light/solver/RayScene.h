#pragma once

#include <array>
#include <cstdint>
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
  // Builds the hierarchy over the occluders added.
  void Build();
  // Calls visit for every occluder the segment from `from` to `to` crosses
  // strictly between its ends; visit returns false to stop the search.
  template <typename Visit>
  void Cross(const CVector3D& from, const CVector3D& to, Visit&& visit) const {
    if (m_nodes.empty()) return;
    const CVector3D d = to - from;
    int32_t stack[kStackDepth];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const auto self = stack[--top];
      const Node& node = m_nodes[static_cast<size_t>(self)];
      if (!HitsBox(node, from, d)) continue;
      if (node.count > 0) {
        for (int32_t i = node.first; i < node.first + node.count; ++i) {
          const Occluder& o = m_occluders[static_cast<size_t>(m_order[static_cast<size_t>(i)])];
          if (CrossQuad(o.corners, from, to) > 0.0 && !visit(o)) return;
        }
        continue;
      }
      if (top + 2 > kStackDepth) continue;
      stack[top++] = node.first;
      stack[top++] = self + 1;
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
  int32_t BuildNode(int32_t first, int32_t count);
  static bool HitsBox(const Node& node, const CVector3D& a, const CVector3D& d);

  std::vector<Occluder> m_occluders;
  std::vector<int32_t> m_order;
  std::vector<Node> m_nodes;
  std::vector<std::array<double, 6>> m_boxes;
};
