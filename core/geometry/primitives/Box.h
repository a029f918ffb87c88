#pragma once

#include <array>
#include <cstdint>

#include "core/geometry/primitives/Vector.h"

class CArchive;
class CMatrix3D;
class CPC;
class CRC;

// Coordinate that an empty box starts from: every point extends it.
inline constexpr double kEmptyBoxExtent = 1e10;

// An axis-aligned bounding box in model space. An empty box has min above
// max, so it is invalid until the first point extends it.
class CBox3D {
 public:
  static constexpr int kCornerCount = 8;
  using CornerTable = std::array<CVector3D, kCornerCount>;

  CBox3D() = default;

  // Makes the box empty.
  void Reset();
  // min <= max on all three axes.
  bool IsValid() const;
  // Grows the box to contain p.
  void Extend(const CVector3D& p);
  // Grows the box to contain another box, or that box's eight corners mapped
  // by matrix when one is given. An invalid box adds nothing.
  void Extend(const CBox3D& box, const CMatrix3D* matrix = nullptr);

  CVector3D GetCenter() const;
  // The largest of the three extents.
  double GetMaxSize() const;
  // Corner i: min plus the extent on x for bit 0 of i, on y for bit 1, on z
  // for bit 2.
  CVector3D GetCorner(int i) const;
  // Fills the shared table Corners and returns it; the next call overwrites it.
  const CornerTable& GetCorners() const;

  // Window-space tests of the eight corners, placed by the matrix when one
  // is given, and projected with the context's camera; an empty box is
  // never hit nor in view. Defined with the primitive picks.
  // The pointer lies inside or on the window box of the corners; nothing is
  // written to the context.
  bool HitTest(const CPC* pc, const CMatrix3D* matrix = nullptr) const;
  // The window box of the corners overlaps the camera's viewport.
  bool IsInView(const CRC* rc, const CMatrix3D* matrix = nullptr) const;
  // HitTest first; with the context's faces set to front faces only, then
  // each of the six faces (Faces) as a quad's hit test, which records the
  // nearest hit in the context: 1 when a face was hit. With other face
  // settings the window box decides alone.
  int HitFaces(CPC* pc, const CMatrix3D* matrix = nullptr) const;
  // With the context drawing filled polygons the six faces, the first twice,
  // each as one polygon; otherwise the twelve edges as lines. Under the
  // placement when one is given; defined with the markers.
  void Draw(CRC* rc, const CMatrix3D* matrix = nullptr) const;

  // The corners of each face: bottom, front (minimum y), right, back, left, top.
  static constexpr std::array<std::array<int, 4>, 6> Faces{
      {{0, 1, 3, 2}, {0, 1, 5, 4}, {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}, {4, 5, 7, 6}}};

  // The one table that GetCorners fills for every box.
  static CornerTable Corners;

  CVector3D min{kEmptyBoxExtent, kEmptyBoxExtent, kEmptyBoxExtent};
  CVector3D max{-kEmptyBoxExtent, -kEmptyBoxExtent, -kEmptyBoxExtent};
};

// A box in window or plan coordinates.
class CBox2D {
 public:
  CBox2D() = default;

  void Reset();
  void Extend(const CVector2D& p);
  // The boxes overlap or come within tol of each other.
  bool Meets(const CBox2D& other, double tol) const;

  CVector2D min{kEmptyBoxExtent, kEmptyBoxExtent};
  CVector2D max{-kEmptyBoxExtent, -kEmptyBoxExtent};
};

// A box of texture coordinates in floats, as the viewer files quantise them.
class CBox2F {
 public:
  static constexpr float kEmptyExtent = static_cast<float>(kEmptyBoxExtent);

  CBox2F() = default;

  // Empties the box; the two integers keep their values.
  void Reset();
  void Extend(const CTexCoord& t);

  CTexCoord min{kEmptyExtent, kEmptyExtent};
  CTexCoord max{-kEmptyExtent, -kEmptyExtent};
  // Two integers kept with the box for the viewer-file writer; 0 when built.
  std::array<int32_t, 2> reserved{};
};

// Archive form: min, then max, three doubles each.
CArchive& operator<<(CArchive& ar, const CBox3D& box);
CArchive& operator>>(CArchive& ar, CBox3D& box);
