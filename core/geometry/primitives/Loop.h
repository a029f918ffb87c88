#pragma once

#include <memory>
#include <span>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Vector.h"

class CArchive;
class CBox3D;
class CLoop3D;
class CMatrix3D;
class CPC;
class CQuad3D;
class CRC;

// A closed outline in the plane: the last point connects back to the first.
class CLoop2D {
 public:
  CLoop2D() = default;
  // x and y of the loop's points, each placed by matrix first when one is given.
  explicit CLoop2D(const CLoop3D& loop, const CMatrix3D* matrix = nullptr);

  int GetSize() const { return static_cast<int>(points.size()); }
  // Edge from point i to the next, indices wrapping around; a null segment
  // for an empty loop.
  CLine2D GetEdge(int i) const;
  // Point in loop by the sum of the angles the loop turns around p. Points on
  // a vertex or an edge count as inside only when onEdge is set.
  bool IsInside(const CVector2D& p, bool onEdge) const;
  // Every point of other lies strictly inside this loop.
  bool IsInside(const CLoop2D& other) const;
  // The loop turns clockwise in a y-up frame; false for fewer than three points.
  bool IsClockwise() const;
  // Average of the points; (0, 0) for an empty loop.
  CVector2D GetCenter() const;

  std::vector<CVector2D> points;
};

// A closed outline in space with the unit normal of its plane: surfaces,
// openings and attachment outlines.
class CLoop3D {
 public:
  CLoop3D() = default;
  // The quad's corners 0, 1, 2, 3, or 0, 3, 2, 1 when reversed; normal computed.
  explicit CLoop3D(const CQuad3D& quad, bool reverse = false);
  // Points (x, y, 0) placed by matrix when one is given; normal +z turned by it.
  explicit CLoop3D(const CLoop2D& loop, const CMatrix3D* matrix = nullptr);
  // A copy with the points in reverse order when reverse is set; the normal
  // is copied unchanged either way.
  CLoop3D(const CLoop3D& loop, bool reverse);

  int GetSize() const { return static_cast<int>(points.size()); }
  // The unit normal from the turns at the corners. 0 (normal zero) for fewer
  // than three points, else 1; a loop without turns gets the zero normal.
  int CalcNormal();
  // The loop's frame: z along the normal, origin at the first point. Null for
  // an empty loop.
  std::unique_ptr<CMatrix3D> CreateMatrix() const;
  // Average of the points; (0, 0, 0) for an empty loop.
  CVector3D GetCenter() const;
  // Height of the loop's plane above (p.x, p.y). For a vertical loop the
  // middle of its height range; 0 for an empty loop.
  double GetZ(const CVector2D& p) const;
  double GetZ(const CVector3D& p) const { return GetZ(CVector2D(p.x, p.y)); }
  void ExtendBox(CBox3D& box) const;
  // point addresses one of this loop's own points.
  bool Contains(const CVector3D* point) const;
  // Every point of other, mapped with this loop by matrix into this loop's
  // plane frame, lies inside or on this loop.
  bool ContainsLoop(const CMatrix3D& matrix, const CLoop3D& other) const;
  // Every point lies inside or on the loop seen from above and within
  // tolerance of its plane.
  bool ContainsPoints(std::span<const CVector3D> list) const;
  // Drops consecutive repeats (the last of a run stays) and closing repeats
  // of the first point, then recomputes the normal.
  void RemoveDuplicates();

  // One line loop through the points, under the placement when one is given.
  void DrawOutline(CRC* rc, const CMatrix3D* matrix = nullptr) const;
  // The line loop and, unless noDiagonals is set, the lines from each point
  // to the point two further on: the crossed frame of an opening.
  void DrawFrame(CRC* rc, bool noDiagonals, const CMatrix3D* matrix = nullptr) const;
  // The point marker at every point, or only at `point` when one is given,
  // lying in the loop's plane; filled, without culling. Defined with the
  // markers.
  void DrawVertices(CRC* rc, const CVector3D* point = nullptr, const CMatrix3D* matrix = nullptr) const;

  // Pick tests, defined with the primitive picks; an empty loop is never hit.
  // 1 when the pointer lies on an edge (with the context's edge bit: kind
  // kHitKindPoint, object the edge's start point) or inside the projected
  // loop on an accepted face side (kind kHitKindLoopFace, object the loop),
  // and the hit is not farther than the context's best.
  int HitTest(CPC* pc) const;
  // The first point within a handle unit of where the pick ray meets the
  // loop's plane, or null; sets hitPoint and hitKind but not hit or best.
  const CVector3D* HitVertex(CPC* pc) const;

  std::vector<CVector3D> points;
  CVector3D normal;
};

// An outline with its holes: the outline first, the holes after it. The list
// owns its loops.
class CLoop3DAry {
 public:
  CLoop3DAry() = default;
  CLoop3DAry(const CLoop3DAry& other);
  CLoop3DAry(CLoop3DAry&&) noexcept = default;
  // Deletes its own loops, then holds copies of the other list's loops.
  CLoop3DAry& operator=(const CLoop3DAry& other);
  CLoop3DAry& operator=(CLoop3DAry&&) noexcept = default;
  ~CLoop3DAry() = default;

  int GetSize() const { return static_cast<int>(m_loops.size()); }
  bool IsEmpty() const { return m_loops.empty(); }
  CLoop3D* GetAt(int i) const { return m_loops[static_cast<size_t>(i)].get(); }
  CLoop3D* operator[](int i) const { return GetAt(i); }

  // Appends a loop and returns it; the list owns it.
  CLoop3D* Add(const CLoop3D& loop);
  CLoop3D* Add(std::unique_ptr<CLoop3D> loop);
  // Deletes every loop and empties the list.
  void DeleteAll() { m_loops.clear(); }

 private:
  std::vector<std::unique_ptr<CLoop3D>> m_loops;
};

// Archive form: int32 count; when above 0, the points and then the normal.
// An empty loop is the count 0 alone and reads back keeping its normal.
CArchive& operator<<(CArchive& ar, const CLoop3D& loop);
// A damaged count throws CArchiveException before anything is allocated; the
// loop is left as it was when reading fails.
CArchive& operator>>(CArchive& ar, CLoop3D& loop);
