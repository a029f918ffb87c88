/*
 * Keeps the points as separately owned heap objects, so the vector can grow or shift while a point
 * stays at its address. Copying and reading both fill a list through Add; Delete and MoveTo look a
 * point up by identity through Find and change nothing when it returns -1.
 */
#include "core/geometry/primitives/VectorAry.h"

#include <utility>

#include "platform/io/Archive.h"

namespace {

// Archive size of one point: three doubles.
constexpr size_t kStoredPointBytes = 3 * sizeof(double);

}  // namespace

CVector3DAry::CVector3DAry(const CVector3DAry& other) {
  m_points.reserve(other.m_points.size());
  for (const auto& point : other.m_points) Add(*point);
}

CVector3DAry& CVector3DAry::operator=(const CVector3DAry& other) {
  if (this == &other) return *this;
  // Copied before the old points are released, so an allocation that throws leaves this list as it
  // was.
  CVector3DAry copy(other);
  m_points = std::move(copy.m_points);
  return *this;
}

CVector3D* CVector3DAry::Add(const CVector3D& point) { return Add(std::make_unique<CVector3D>(point)); }

CVector3D* CVector3DAry::Add(std::unique_ptr<CVector3D> point) {
  m_points.push_back(std::move(point));
  return m_points.back().get();
}

int CVector3DAry::Find(const CVector3D* point) const {
  for (size_t i = 0; i < m_points.size(); ++i) {
    if (m_points[i].get() == point) return static_cast<int>(i);
  }
  return -1;
}

int CVector3DAry::Delete(const CVector3D* point) {
  const int i = Find(point);
  if (i < 0) return 0;
  m_points.erase(m_points.begin() + i);
  return 1;
}

int CVector3DAry::MoveTo(const CVector3D* point, int i) {
  const int from = Find(point);
  if (from < 0 || i < 0 || i >= GetSize()) return 0;
  std::unique_ptr<CVector3D> held = std::move(m_points[static_cast<size_t>(from)]);
  m_points.erase(m_points.begin() + from);
  // After the erase, i counts in the shortened list, which makes it the final index: moving A to 2
  // in A B C D gives B C A D.
  m_points.insert(m_points.begin() + i, std::move(held));
  return 1;
}

CArchive& operator<<(CArchive& ar, const CVector3DAry& points) {
  ar << static_cast<int32_t>(points.GetSize());
  for (int i = 0; i < points.GetSize(); ++i) ar << *points[i];
  return ar;
}

CArchive& operator>>(CArchive& ar, CVector3DAry& points) {
  int32_t count = ar.ReadCount(kStoredPointBytes);
  CVector3DAry read;
  for (int32_t i = 0; i < count; ++i) {
    CVector3D point;
    ar >> point;
    read.Add(point);
  }
  points = std::move(read);
  return ar;
}
