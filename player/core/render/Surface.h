#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Vector.h"
#include "player/core/KvvMaterial.h"
#include "player/core/KvvScene.h"
#include "player/core/KvvTexture.h"
#include "player/core/render/TextureLayers.h"

namespace kvv {

class CRC;
class CPanel;

// One drawable surface of the scene: a mesh read from the file with its
// materials, texture, pick identifier, bounds and the state culling and the
// mirror passes give it. The unit of drawing, culling, picking and reflection.
class CSurface {
 public:
  static constexpr int kQuadCorners = 4;

  // A surface drawing the mesh; its own material takes the mesh's colour.
  CSurface(const CMeshElm& mesh, CMaterial* overrideMaterial, CTexture* texture, int32_t id);

  // Draws the surface in the current pass; the number of faces drawn.
  int Draw(CRC& rc, int detail);
  // The colour pass of the composite frame: the surface's own colour, less
  // its mirror strength, under its texture.
  void DrawColourPass(CRC& rc);
  // The flag pass of the composite frame: the pixel flag bytes as colour.
  void DrawFlagPass(CRC& rc, const CKvvSceneParam& param);
  // Draws the faces with the current GL state and arrays of positions only.
  void DrawFaces() const;
  // The material drawn: the override material, else the surface's own.
  CMaterial* DrawMaterial() { return overrideMaterial != nullptr ? overrideMaterial : &own; }
  // A panel cell or a flat quad: culled and hidden as one quad.
  bool IsQuad() const { return mesh->panelCell || mesh->flatQuad; }
  // The overlay of the highlight pass; 1 when drawn.
  int DrawHighlight(CRC& rc) const;
  // Marks the boundary edges of the faces (1), shared ones stay 0; once.
  void BuildEdgeFlags();
  // Whether every face lies in one plane with one normal (within 0.001).
  bool IsFlat() const;

  const CMeshElm* mesh;
  CMaterial own;
  CMaterial* overrideMaterial;
  CTexture* texture;
  int32_t id;
  uint8_t subId;
  uint8_t visible = 1;
  uint8_t mirrorInUse = 0;
  // The fade zone's material for the one drawn, while the surface has a zone.
  std::function<const CMaterial&(const CMaterial&)> fade;
  uint8_t faded = 0;   // its fade zone is active: it hides nothing
  uint8_t hidden = 0;  // under a node whose part is hidden: never drawn
  CPanel* panel = nullptr;
  CBox3D box;
  std::array<CVector3D, kQuadCorners> quad{};
  CVector3D centre;
  CVector3D normal;                      // of a quad, or of the first vertex of the first face
  std::vector<uint32_t> triangles;       // the faces as fans of triangles
  std::vector<uint8_t> edgeFlags;        // per face corner: 1 for a boundary edge
  std::vector<uint32_t> edgeLines;       // index pairs of the boundary edges
  std::vector<uint32_t> allLines;        // index pairs of every face edge
  std::unique_ptr<CMultiTxtAry> layers;  // textures laid over the faces, or null

 private:
  void DrawOutline(CRC& rc, bool colorArray) const;
  void DrawEdges(CRC& rc) const;
  // Makes the texture and the own material current for a composite pass;
  // false when the surface is not drawn.
  bool BeginCompositePass(CRC& rc);
  void EndCompositePass(CRC& rc) const;
};

}  // namespace kvv
