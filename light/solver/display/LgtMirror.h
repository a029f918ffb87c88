#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"

class CLgtMsh;
class CLgtPat;
class CLgtPgn;
class CLgtScene;
class CMaterial;
class CRC;

// The reflective surfaces of one plane, drawn as a planar mirror: the scene
// reflected in the plane where the stencil holds the group's id, then the
// surfaces blended over it by their reflection value.
class CLgtMirror {
 public:
  virtual ~CLgtMirror() = default;

  void SetMark(uint8_t mark);
  // Draws the members into the stencil buffer with the id; 0, and no id used,
  // when the mirror faces away from the viewer or every member's mesh is hidden.
  int32_t MarkStencil(CRC* rc, int32_t id);
  void DrawReflection(CRC* rc, CLgtScene* scene);
  void DrawSurface(CRC* rc);
  // Whether the plane a, b, c, d is this group's.
  bool SamePlane(const std::array<double, 4>& other) const;

  uint8_t number = 0;
  uint8_t marked = 0;
  uint8_t isMesh = 0;
  uint8_t transparent = 0;
  CMaterial* material = nullptr;
  CVector3F normal;
  CVector3F point;
  CMatrix3D mirror;
  std::array<double, 4> plane{};
  CBox3D box;
  std::vector<CLgtPat*> patches;
  std::vector<CLgtPgn*> pgns;
};

// The mirror groups of a light scene, by plane; at most kMaxGroups.
class CLgtMirrorAry {
 public:
  static constexpr int32_t kMaxGroups = 255;

  virtual ~CLgtMirrorAry() = default;

  // Groups the mirror surfaces of the objects anew: a room panel's mesh of a
  // mirror material whole, unless it is hidden, the surfaces of other meshes
  // by plane; 0 without a scene.
  int32_t Rebuild(const std::vector<CLgtMsh*>& objects);
  void SetMarks(uint8_t mark);
  // The three stencil passes: marking, reflections, surfaces.
  void Draw(CRC* rc);
  int32_t GetSize() const { return static_cast<int32_t>(groups.size()); }

  std::vector<std::unique_ptr<CLgtMirror>> groups;
  CLgtScene* owner = nullptr;  // the scene the reflections show
  int32_t nextNumber = 1;

 private:
  // A group of the whole mesh, its plane from the first patch's first vertex.
  void AddMesh(CLgtMsh& mesh);
  CLgtMirror& NewGroup(const CVector3F& position, const CVector3F& normal, CMaterial* material);
  void Offer(const CVector3F& position, const CVector3F& normal, CMaterial* material, CLgtPat* patch, CLgtPgn* record,
             const std::vector<CVector3F>& vertices);
};

// A material shows as a mirror when its reflection switch is on and its value positive.
bool IsMirror(const CMaterial* material);
