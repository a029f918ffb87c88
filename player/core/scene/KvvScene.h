#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/viewerfile/KvvBox.h"
#include "core/scene/viewerfile/KvvProjection.h"
#include "core/scene/viewerfile/KvvState.h"
#include "player/core/scene/KvvAnimation.h"
#include "player/core/scene/KvvDisplayStyle.h"
#include "player/core/scene/KvvMaterial.h"
#include "player/core/scene/KvvParts.h"
#include "player/core/scene/KvvSceneParam.h"
#include "player/core/scene/KvvTexture.h"
#include "player/core/scene/Volume.h"
#include "player/core/scene/Zone.h"

namespace kvv {

class CKvvPanel;

using Rgb = std::array<uint8_t, 3>;

// The coordinates that one texture layer of a mesh takes from its projection.
struct CLayerCoords {
  // The coordinate of a vertex outside the volume of a clamped cut-out picture.
  static constexpr float kOutside = -2e10f;
  bool perVertex = true;          // planes: one per vertex; the other kinds one per face corner
  std::vector<CTexCoord> coords;  // empty: none computed
};

// The data of one drawable surface of the viewer: a panel cell or a polygon mesh.
struct CMeshElm {
  std::array<uint8_t, 4> color{255, 255, 255, 255};
  uint8_t extra = 0;      // extra flag and factor of the colour
  uint8_t subId = 255;    // pick sub-identifier, 255 none
  int32_t pickId = -1;    // pick identifier, -1 none; see CKvvPC::kOwnQuadBit
  CZone* zone = nullptr;  // the fade zone that the surface belongs to
  int16_t materialIndex = -1;
  int16_t textureIndex = -1;
  int16_t matrixIndex = -1;  // into the group's matrix table; its mapping kind
  bool panelCell = false;
  bool flatQuad = false;
  bool lit = false;  // drawn with GL lighting from its normals
  bool normalsPresent = false;
  bool sphereMapped = false;  // its texture is a sphere map: coordinates are generated
  std::vector<CVector3F> positions;
  std::vector<CVector3F> normals;
  std::vector<CTexCoord> texCoords;
  std::vector<Rgb> rawColors;
  std::vector<Rgb> shadedColors;
  std::vector<Rgb> layerColors;    // with texture layers: the light mapped against white
  std::vector<uint8_t> faceSizes;  // 3 or 4
  std::vector<int32_t> indices;
  std::vector<bool> faceFlags;
  std::array<uint8_t, 4> edgeFlags{};
  std::vector<uint8_t> layers;            // positions in its projection table
  int32_t projectionTable = -1;           // the table of the scene's list that its layers index
  std::vector<CLayerCoords> layerCoords;  // one per layer once the textures are read
  // The frame that maps positions to texture coordinates (its elements 3 and 7
  // the face's width and height): planar with matrixIndex -1, else by box.
  std::shared_ptr<const CMatrix3D> mappingFrame;
  int32_t panel = -1;                // a panel cell's grid panel in the scene's list
  std::shared_ptr<CMeshElm> coarse;  // patch panels: the geometry of the coarse level
  // A panel's four corners in turn: the quad that walls, floors and picks
  // meet, whatever grid of vertices a patch panel is drawn with.
  std::optional<std::array<CVector3F, 4>> quad;
  // The mesh's own material beside its colour: highlight, specular strength, gloss, emission, ramp.
  bool highlight = false;
  float specular = 0.0f;
  float gloss = 0.0f;
  float emission = 0.0f;
  std::shared_ptr<const CRampTexture> ramp;
};

// Meshes of a node gathered under one shape group of its part, moved by its axes.
struct CMeshGroup {
  int32_t number = -1;                   // from 0 under each node, depth first
  const CShapeGroup* element = nullptr;  // the part's group it mirrors, null past the part's groups
  bool visible = true;
  std::vector<size_t> meshes;
  bool moved = false;
  CMatrix3D axes;
  // The inverse of the group's world matrix when the scene was read, where its meshes' positions lie.
  CMatrix3D restInverse;
  // How far its meshes moved since the scene was read, as the last placement left them (UpdatePlacement).
  CMatrix3D move;
  bool placedAway = false;  // the move is no identity
  std::vector<CMeshGroup> children;
};

// A node of an element block: a part placed with its own meshes.
struct CNode {
  int32_t number = -1;  // in tree order over all objects
  bool visible = true;
  uint8_t volumeKind = 0;
  int32_t volumeId = -1;
  std::vector<size_t> meshes;  // into the scene's mesh list
  bool hasReference = false;
  CPartsRef reference;  // the placed part, when hasReference
  // The reference of a part that this node places a copy of; null for the scene's own references.
  const CPartsRef* source = nullptr;
  std::vector<CNode> children;
  std::vector<CMeshGroup> groups;  // over the meshes, one per shape group of the part
  // The inverse of the matrix that placed the node's own meshes when the scene was read.
  CMatrix3D restInverse;
  CMatrix3D move;  // of its own meshes since the scene was read (UpdatePlacement)
  bool placedAway = false;
};

// One element block of an object: its panel meshes, its nodes and the
// outline of its panel, drawn as an edge line.
struct CElementBlock {
  bool visible = true;
  std::vector<size_t> meshes;
  std::vector<CNode> nodes;
  std::vector<CVector3F> outline;
};

// One object of the file (a room): its element blocks and its own meshes.
struct CKvvObject {
  bool visible = true;
  std::vector<CElementBlock> blocks;
  std::vector<size_t> meshes;
};

// The scene of one viewer file.
class CKvvScene {
 public:
  static constexpr uint8_t kFlagNoVertexColors = 0x02;
  static constexpr uint8_t kFlagComputedLight = 0x04;
  static constexpr uint8_t kVersionHead = 9;          // the first with display flags and style in its head
  static constexpr uint8_t kVersionViewDistance = 5;  // the first whose cameras see as far as its box
  static constexpr double kNoViewDistance = -1.0;

  // The viewing distance of the cameras and the walker's scale: the largest
  // extent of the scene box, or kNoViewDistance in files too old for it.
  double ViewDistance() const;
  // Inverts the eye-height flag; returns the new flag.
  int ToggleHeight();

  uint8_t format = 0;
  uint8_t version = 0;
  CKvvState lead;
  int32_t totalSize = 0;
  uint8_t displayFlags = 0;
  uint8_t litMeshes = 0;
  CKvvSceneParam param;
  bool hasStyle = false;
  COpenGLInfo style;
  std::unique_ptr<CTexture> background;
  CColor backColor;
  std::vector<std::unique_ptr<CCamera>> cameras;
  CBox3F box;
  std::vector<std::unique_ptr<CMaterial>> materials;
  std::vector<std::unique_ptr<CParts>> parts;
  // The part references of every node slot, in reading order.
  std::vector<CPartsRef> references;
  std::vector<CKvvObject> objects;
  std::vector<std::unique_ptr<CMeshElm>> meshes;
  std::vector<std::unique_ptr<CTexture>> textures;
  std::vector<std::shared_ptr<CKvvPanel>> panels;  // one per element block with panel cells
  CVolumeList volumes;                             // of the mesh groups that declare one
  CZoneList zones;                                 // of the fade-zone volumes
  // Every projection table of the mesh groups, for the texture stage.
  std::vector<std::vector<KvvProjectionRecord>> projectionTables;
  int64_t polygonCount = 0;
  CAnimSet animations;
  CBox3F bounds;  // of every position read
  uint8_t ready = 0;
  uint8_t pickOverlay = 0;
  uint8_t eyeHigh = 1;
  uint8_t keepCamera = 1;
};

// -1, 0 or 1 as the first int32 of a is below, equal to or above that of b.
int CompareInt32(const void* a, const void* b);

}  // namespace kvv
