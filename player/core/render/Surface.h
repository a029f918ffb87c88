#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "player/core/render/SurfaceLevel.h"
#include "player/core/render/TextureLayers.h"
#include "player/core/scene/KvvMaterial.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/scene/KvvTexture.h"

namespace kvv {

class CKvvRC;
class CPanel;

// One drawable surface of the scene: a mesh read from the file with its
// materials, texture, pick identifier, bounds and the state culling and the
// mirror passes give it. The unit of drawing, culling, picking and reflection.
class CSurface {
 public:
  static constexpr int kQuadCorners = 4;

  // A surface drawing the mesh; its own material takes the mesh's colour.
  // Level 0 is the mesh's coarse geometry when it has one, and the mesh
  // itself the level above it.
  CSurface(const CMeshElm& mesh, CMaterial* overrideMaterial, CTexture* texture, int32_t id);
  ~CSurface();
  CSurface(const CSurface&) = delete;
  CSurface& operator=(const CSurface&) = delete;

  // Draws the surface's level for the detail index in the current pass; the
  // number of faces drawn.
  int Draw(CKvvRC& rc, int detail);
  // The level drawn at a detail index: the highest one at most.
  const CSurfaceLevel& Level(int detail) const;
  // The colour pass of the composite frame: the surface's own colour, less
  // its mirror strength, under its texture.
  void DrawColourPass(CKvvRC& rc);
  // The flag pass of the composite frame: the pixel flag bytes as colour.
  void DrawFlagPass(CKvvRC& rc, const CKvvSceneParam& param);
  // Draws the faces of level 0 where the surface is placed, with the current
  // GL state and arrays of positions only.
  void DrawFaces() const;
  // Places the surface by the move of its group since the scene was read
  // (null: where it was read). Its bounds, quad, centre and normal follow,
  // and every drawing of it multiplies the move onto the modelview.
  void Place(const CMatrix3D* move);
  // The move that places the surface; null where it was read.
  const CMatrix3D* Move() const { return moved ? &move : nullptr; }
  // The material drawn: the override material, else the surface's own.
  CMaterial* DrawMaterial() { return overrideMaterial != nullptr ? overrideMaterial : &own; }
  // A panel cell or a flat quad: culled and hidden as one quad.
  bool IsQuad() const { return mesh->panelCell || mesh->flatQuad; }
  // The overlay of the highlight pass over level 0; 1 when drawn.
  int DrawHighlight(CKvvRC& rc) const;
  // Marks the boundary edges of every level's faces; quads get none.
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
  uint8_t faded = 0;       // its fade zone is active: it hides nothing
  uint8_t hidden = 0;      // under a node whose part is hidden: never drawn
  uint8_t groupAlpha = 0;  // the fade of the part it lies in (0 none), for the render context's group alpha
  CPanel* panel = nullptr;
  CBox3D box;
  std::array<CVector3D, kQuadCorners> quad{};
  CVector3D centre;
  CVector3D normal;                      // of a quad, or of the first vertex of the first face
  std::vector<CSurfaceLevel> levels;     // coarse to fine
  std::unique_ptr<CMultiTxtAry> layers;  // textures laid over the faces, or null
  const CMeshGroup* group = nullptr;     // the group whose move places the surface, or null
  // The display style of the part placed at its node, which it is drawn in
  // while the quality switch is on; null for the one current.
  const COpenGLInfo* style = nullptr;

 private:
  bool moved = false;
  CMatrix3D move;
  // Where the surface was read: its bounds, quad, centre and normal before any move.
  CBox3D restBox;
  std::array<CVector3D, kQuadCorners> restQuad{};
  CVector3D restCentre;
  CVector3D restNormal;

  std::vector<uint8_t> translucent;             // colours with the pass's alpha
  std::vector<float> celCoords;                 // ramp coordinates of the vertices
  std::shared_ptr<const CRampTexture> ownRamp;  // of a material that has none

  // Lit, coloured and textured faces of a level with their outlines and edge lines.
  void DrawPlain(CKvvRC& rc, const CSurfaceLevel& level, const CMaterial* drawn, int a);
  // Faces of a level shaded in the bands of a ramp: by the light falling on
  // a lit level, by the colours of an unlit one; or in the style's fill colour.
  void DrawCel(CKvvRC& rc, const CSurfaceLevel& level, const std::shared_ptr<const CRampTexture>& materialRamp, int a);
  // The silhouette in the style's outline colour, once the level has its edge
  // flags; a level drawn with alpha a below 255 outlines its boundary edges only.
  void DrawOutline(CKvvRC& rc, const CSurfaceLevel& level, bool colorArray, int a) const;
  void DrawEdges(CKvvRC& rc, const CSurfaceLevel& level) const;
  void DrawLines(CKvvRC& rc, const std::vector<uint32_t>& lines) const;
  // A quad's fill moves back behind the edge lines drawn over it afterwards.
  void BeginOutline(CKvvRC& rc) const;
  // The quad's edges that its edge flags mark for the style.
  void DrawQuadEdges(CKvvRC& rc) const;
  // Texture layers lie over the mesh's own geometry only.
  const CMultiTxtAry* LevelLayers(const CSurfaceLevel& level) const {
    return level.mesh == mesh ? layers.get() : nullptr;
  }
  const CMultiTxtAry* BaseLayers() const { return LevelLayers(levels.front()); }
  // The ramp of the material drawn, else of the undimmed one, else one made for it.
  const std::shared_ptr<const CRampTexture>& MaterialRamp(const CKvvRC& rc, const CMaterial& drawn,
                                                          const CMaterial& undimmed);
  // The colour array of a level, with alpha a when below 255.
  void SetColourArray(const std::vector<Rgb>& colors, int a);
  static const std::vector<Rgb>& Colours(const CKvvRC& rc, const CMeshElm& m);
  // The colours under texture layers: the light mapped against white when the mesh has them.
  static const std::vector<Rgb>& LayerColours(const CKvvRC& rc, const CMeshElm& m);
  static void EndLevel();
  // A direction relative to the eye in the coordinates of the current modelview.
  static CVector3F LightInObject(const CVector3F& eyeLight);
  // Makes the texture and the own material current for a composite pass;
  // false when the surface is not drawn.
  bool BeginCompositePass(CKvvRC& rc);
  void EndCompositePass(CKvvRC& rc) const;
};

}  // namespace kvv
