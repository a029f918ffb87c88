#pragma once

#include <array>
#include <span>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/mesh/FixedRange.h"
#include "core/scene/mesh/StretchAxis.h"

class CParts;

// Resizes a part to fitted lengths along X, Y and Z while its fixed ranges
// keep their size: the render context maps the part's positions through it
// while the part is drawn.
class CStretchMap {
 public:
  static constexpr int kAxisCount = 3;

  // Three identity axes and no owner.
  CStretchMap();
  // A map belongs to one part and is rebuilt, never copied.
  CStretchMap(const CStretchMap&) = delete;
  CStretchMap& operator=(const CStretchMap&) = delete;
  virtual ~CStretchMap();

  // Length and bounds of every axis from the part's box.
  void SetBox(const CBox3D& box);
  // The point that stays in place: the part's reference point.
  void SetOrigin(const CVector3D& point);
  // Builds axis 0, 1 or 2 from its fixed ranges (null for none), with the
  // extra ranges that the owner's placement adds; other axes are ignored.
  // Defined beside the parts (parts/PartsStretch.cpp), as it asks the owner.
  void Build(int axis, const CFixedRangeList* list);
  // Target lengths of the three axes, a negative one for an axis that keeps
  // its length. 1 when any axis maps.
  int SetLengths(const CVector3D& lengths);

  void Map(CVector3D& point) const;
  // The points mapped, in a new array; empty for none.
  std::vector<CVector3F> MapFloats(std::span<const CVector3F> points) const;

  const CStretchAxis& GetAxis(int axis) const { return m_axes[static_cast<size_t>(axis)]; }

  CParts* m_pOwner = nullptr;  // the part stretched; not owned

 private:
  std::array<CStretchAxis, kAxisCount> m_axes;
};
