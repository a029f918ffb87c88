#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry/primitives/Box.h"

class CElement;
class CMatrix3D;
class CPC;
class CPolygon;
class CRC;

// The drawable part of an element: a bounding box and an owned mesh that is
// rebuilt lazily once the object is marked dirty.
class CDspObj {
 public:
  CDspObj();
  // Copies the dirty byte and the box; the copy has no mesh until it rebuilds.
  CDspObj(const CDspObj& other);
  // Takes the dirty byte and the box and drops the mesh, which no longer fits.
  CDspObj& operator=(const CDspObj& other);
  virtual ~CDspObj();

  // The display part of an element that has one (panels, parts, attachable
  // elements), or null.
  static CDspObj* Of(CElement* element);

  // Draws the mesh when there is one and the box is in the context's view.
  virtual void Draw(CRC* rc);
  // The object itself when the pointer lies inside the box as the pick
  // context's view projects it, else null. The base ignores the placement:
  // the derived classes apply it to their own geometry.
  virtual CDspObj* HitTest(CPC* pc, const CMatrix3D* placement);
  // With force 0 and a clean object nothing happens; otherwise the box is
  // emptied, the mesh dropped and the object marked clean. Derived classes
  // rebuild their mesh and box here.
  virtual void Update(int force);
  virtual void SetDirty(char dirty) { m_dirty = static_cast<uint8_t>(dirty); }
  // The box of the mesh, or an empty box without one.
  virtual void UpdateBox();

  // The box, placed by the matrix when one is given, overlaps the view.
  bool IsInView(const CRC* rc, const CMatrix3D* matrix = nullptr) const;
  // The pointer lies inside the box, placed by the matrix when one is given.
  bool IsHit(const CPC* pc, const CMatrix3D* matrix = nullptr) const;

  bool IsDirty() const { return m_dirty != 0; }
  CPolygon* GetMesh() const { return m_mesh.get(); }
  // Takes over a new mesh, deleting the previous one.
  void SetMesh(std::unique_ptr<CPolygon> mesh);
  void DeleteMesh();

  uint8_t m_dirty = 0;  // 1 asks the next Update to rebuild
  CBox3D m_box;

 private:
  std::unique_ptr<CPolygon> m_mesh;
};
