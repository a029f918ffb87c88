#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Vector.h"

class CArchive;

// An owning list of points. Other objects link to the points by pointer, so
// every point keeps its address for as long as the list holds it.
class CVector3DAry {
 public:
  CVector3DAry() = default;
  CVector3DAry(const CVector3DAry& other);
  CVector3DAry(CVector3DAry&&) noexcept = default;
  // Deletes its own points, then holds copies of the other list's points in order.
  CVector3DAry& operator=(const CVector3DAry& other);
  CVector3DAry& operator=(CVector3DAry&&) noexcept = default;
  ~CVector3DAry() = default;

  int GetSize() const { return static_cast<int>(m_points.size()); }
  bool IsEmpty() const { return m_points.empty(); }
  CVector3D* GetAt(int i) const { return m_points[static_cast<size_t>(i)].get(); }
  CVector3D* operator[](int i) const { return GetAt(i); }

  // Appends a new point and returns it; the list owns it.
  CVector3D* Add(const CVector3D& point);
  CVector3D* Add(std::unique_ptr<CVector3D> point);
  // Deletes every point and empties the list.
  void DeleteAll() { m_points.clear(); }
  // Index of that very point object, or -1.
  int Find(const CVector3D* point) const;
  // Frees that very point and closes the gap; 1 when the list held it, else 0.
  int Delete(const CVector3D* point);
  // Moves that very point to position i of the list, the point counted in;
  // 1 when the list held it and i lies in it, else 0 and nothing moves.
  int MoveTo(const CVector3D* point, int i);

 private:
  std::vector<std::unique_ptr<CVector3D>> m_points;
};

// An int32 count, then each point's three doubles.
CArchive& operator<<(CArchive& ar, const CVector3DAry& points);
// Replaces the list's points by the stored ones; a damaged count throws
// CArchiveException before anything is allocated, and the list keeps its
// points when reading fails.
CArchive& operator>>(CArchive& ar, CVector3DAry& points);
