#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry/Box.h"

class CMatrix3D;
class CPC;
class CPolygon;
class CRC;

// Deletes an owned mesh through the function that its creator supplied, so
// that the display part owns a polygon set without needing its definition.
struct CMeshDeleter {
  void (*destroy)(CPolygon*) = nullptr;
  void operator()(CPolygon* mesh) const {
    if (destroy != nullptr) destroy(mesh);
  }
};
using CMeshPtr = std::unique_ptr<CPolygon, CMeshDeleter>;

// The drawable part of an element: a bounding box and an owned mesh that is
// rebuilt lazily once the object is marked dirty.
class CDspObj {
 public:
  CDspObj() = default;
  // Copies the dirty byte and the box; the copy has no mesh until it rebuilds.
  CDspObj(const CDspObj& other) : m_dirty(other.m_dirty), m_box(other.m_box) {}
  // Takes the dirty byte and the box and drops the mesh, which no longer fits.
  CDspObj& operator=(const CDspObj& other);
  virtual ~CDspObj() = default;

  // Draws nothing: the derived classes that build a mesh draw it.
  virtual void Draw(CRC* rc);
  // The object hit by the pick, or null. The base hits nothing: the derived
  // classes test their own geometry, under the placement when one is given.
  virtual CDspObj* HitTest(CPC* pc, const CMatrix3D* placement);
  // With force 0 and a clean object nothing happens; otherwise the box is
  // emptied, the mesh dropped and the object marked clean. Derived classes
  // rebuild their mesh and box here.
  virtual void Update(int force);
  virtual void SetDirty(char dirty) { m_dirty = static_cast<uint8_t>(dirty); }
  // Empties the box; the derived classes that build a mesh take the box from it.
  virtual void UpdateBox();

  bool IsDirty() const { return m_dirty != 0; }
  CPolygon* GetMesh() const { return m_mesh.get(); }
  // Takes over a new mesh; instantiated where the polygon set is complete.
  template <typename Polygon>
  void SetMesh(std::unique_ptr<Polygon> mesh) {
    m_mesh = CMeshPtr(mesh.release(), CMeshDeleter{[](CPolygon* p) { delete static_cast<Polygon*>(p); }});
  }
  void DeleteMesh() { m_mesh.reset(); }

  uint8_t m_dirty = 0;  // 1 asks the next Update to rebuild
  CBox3D m_box;

 private:
  CMeshPtr m_mesh;
};
