#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "player/core/scene/KvvMaterial.h"

namespace kvv {

class CKvvRC;
class CSurface;
class CSceneRenderer;

// One mirror plane: the coplanar mirror surfaces that share one stencil
// value and one reflected drawing of the scene.
class CMirror {
 public:
  CMirror(CSurface& surface, int number);

  // Whether the surface's plane is this mirror's (within 0.001 and 0.1 on the offset).
  bool Matches(const std::array<double, 4>& other) const;
  void Add(CSurface& surface);
  // Sets the mirror-in-use byte of every surface.
  void MarkSurfaces(uint8_t flag);
  // Marks the mirror's pixels in the stencil buffer with id when it faces the
  // camera and is on screen; 1 when marked.
  int MarkStencil(CKvvRC& rc, int id);
  // Draws the scene reflected within the mirror's stencil pixels.
  void DrawReflection(CKvvRC& rc, CSceneRenderer& scene);
  // Culls the scene for the reflected view, then runs draw with the
  // reflection, its clip plane and the mirror's stencil value set.
  void Reflect(CKvvRC& rc, CSceneRenderer& scene, const std::function<void()>& draw);
  // Blends the mirror surfaces over their reflection.
  void DrawSurfaces(CKvvRC& rc, int detail);

  // The plane a x + b y + c z + d = 0 of a surface; >= 0 behind it.
  static std::array<double, 4> PlaneOf(const CVector3D& point, const CVector3D& normal);

  uint8_t stencilId;
  uint8_t marked = 1;
  uint8_t seeThrough = 0;
  const CMaterial* material;
  CVector3D point;
  CVector3D normal;
  CMatrix3D reflection;  // world to reflected world
  CMatrix3D local;       // world to mirror-local, z along the normal
  std::array<double, 4> plane{};
  CBox3D box;
  std::vector<CSurface*> surfaces;
};

// The mirrors of a scene, at most 255, built once after reading.
class CMirrorList {
 public:
  static constexpr int kMaxMirrors = 255;

  // Groups the mirror surfaces by plane; 1.
  int Build(const std::vector<std::unique_ptr<CSurface>>& surfaces);
  // Adds a mirror surface to its mirror; 1 when it was one.
  int AddSurface(CSurface& surface);
  void SetActive(uint8_t flag);
  // The reflections of the normal frame; 1 when drawn.
  int Draw(CKvvRC& rc, CSceneRenderer& scene);
  // The reflections of the composite frame, each through its colour, flag
  // and light passes; 1 when drawn.
  int Render(CKvvRC& rc, CSceneRenderer& scene);
  size_t Count() const { return m_mirrors.size(); }
  CMirror& operator[](size_t i) { return *m_mirrors[i]; }

 private:
  // Whether reflections can be drawn with the context's switches.
  bool CanReflect(const CKvvRC& rc) const;
  // Gives the marked mirrors the stencil values 1, 2, 3 ...
  void MarkStencils(CKvvRC& rc);
  // Runs draw in every marked mirror's reflection.
  void ReflectAll(CKvvRC& rc, CSceneRenderer& scene, const std::function<void()>& draw);

  std::vector<std::unique_ptr<CMirror>> m_mirrors;
  int m_next = 1;
};

// Whether a surface reflects: its material's extra flag with a factor above 0
// and, for a mesh, one plane.
bool IsMirrorSurface(CSurface& surface);

}  // namespace kvv
