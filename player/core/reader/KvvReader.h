#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/viewerfile/KvvBlock.h"
#include "player/core/scene/KvvAnimation.h"
#include "player/core/scene/KvvScene.h"

class CArchive;
class CFile;

namespace kvv {

struct KvvPanelEdges;

// Messages of a load that fails after the header.
inline constexpr char kKvvMessageUnreadable[] = "ﾌｧｲﾙを開くことができませんでした。";

// The view that a load fits the file's cameras to: the viewer's view angle
// (degrees) and the view window's size in pixels.
struct KvvViewFit {
  double fovy = 0.0;
  int width = 0;
  int height = 0;
};

// A record that the viewer can write again, as the reader met it: where it
// lay in the archive it was read from, and what it was read into. Materials
// (of the scene, of parts and of material keys), the values of the other
// key kinds, and triggers with the set they belong to.
struct KvvRecordRead {
  enum class Kind { kMaterial, kValue, kTrigger };
  Kind kind = Kind::kMaterial;
  uint64_t begin = 0;
  uint64_t end = 0;
  const CMaterial* material = nullptr;
  const CAnimKey* key = nullptr;
  int32_t animationKind = 0;  // of the key's animation
  const CAnimEvent* trigger = nullptr;
  const CAnimSet* set = nullptr;
  uint8_t setVersion = 0;  // the animation block's format version
};

// How a load reports and yields: the progress position 0..kProgressRange,
// and the pump that runs between chunks (false stops the load). With a view
// the cameras are fitted to it and, from the scene box, given their clip
// planes; without one they stay as recorded. The file's blocks may make the
// reader allocate at most blockLimit bytes in all.
struct KvvLoadHooks {
  static constexpr int kProgressRange = 256;
  // Detail indices of the meshes shown while they are read: a polygon mesh
  // at its coarse level, panels and the nodes of newer files at their finest.
  static constexpr int kShownCoarse = 0;
  static constexpr int kShownFine = 8;
  std::function<void(int position)> progress;
  std::function<bool()> pump;
  // A mesh just read, to be shown at once at a detail index with its override
  // material (null: its own colour), so that the scene builds up in the view
  // while it loads. The mesh stays while the load runs.
  std::function<void(const CMeshElm& mesh, int detail, CMaterial* material)> shown;
  std::optional<KvvViewFit> view;
  uint64_t blockLimit = KvvBlockBudget::kDefaultLimit;
  // Each record the viewer can write again, as it is read.
  std::function<void(const KvvRecordRead& record)> recordRead;
};

enum class KvvLoadResult { kLoaded, kRefused, kStopped, kDamaged };

// Thrown by a file whose bytes were still arriving when the load was
// stopped: the load ends as stopped, with the objects read whole before.
struct KvvLoadStopped {};

struct KvvLoad {
  KvvLoadResult result = KvvLoadResult::kDamaged;
  std::string message;  // the refusal or failure text; empty when loaded or stopped
};

// Reads a whole viewer file into the scene. A refused or damaged file, and one
// whose records ask for more memory than there is, leaves the scene empty; a
// stopped load keeps the objects read before the stop, without textures, and
// finishes the scene with them as a whole load does.
KvvLoad ReadKvvScene(std::span<const uint8_t> bytes, CKvvScene& scene, const KvvLoadHooks& hooks = {});
// The same from a file whose length is known; its reads may wait for bytes
// still arriving (and throw KvvLoadStopped when the load was stopped meanwhile).
KvvLoad ReadKvvScene(CFile& file, CKvvScene& scene, const KvvLoadHooks& hooks = {});

// The head of a file that is still arriving: its display flags and style,
// background picture and colour, read into `head` once the bytes hold them;
// false (and an empty head) before that and for a file refused or damaged.
bool ReadKvvHead(std::span<const uint8_t> bytes, CKvvScene& head);
// The cameras of a file as recorded, the opening one first, once the bytes
// hold them; nothing before that and for a file refused or damaged.
std::optional<std::vector<std::unique_ptr<CCamera>>> ReadKvvCameras(std::span<const uint8_t> bytes);

// The reader's state for one load; the record readers are its members.
class CKvvReader {
 public:
  static constexpr int kMaxDepth = 32;  // of nested parts, groups and nodes
  // The smallest part record: five counts and the animation byte.
  static constexpr uint64_t kPartMinBytes = 5 * sizeof(uint32_t) + 1;
  CKvvReader(CKvvScene& scene, const KvvLoadHooks& hooks)
      : m_scene(scene), m_hooks(hooks), m_materials(&scene.materials), m_references(&scene.references) {
    m_budget.limit = hooks.blockLimit;
  }

  // The rows after the header up to the background colour.
  void ReadHead(CArchive& ar);
  // Rows up to the animation set; false when the pump stopped the load.
  bool Read(CArchive& ar);
  // The texture table, bound to the meshes and projections. A colour picture
  // that does not decode ends it: nothing is bound.
  enum class TextureStage { kBound, kStopped, kUndecodable };
  TextureStage ReadTextures(CArchive& ar);
  // Checks the texture indices of projections and meshes and marks the meshes of sphere maps.
  void BindTextures();
  // The opening camera and the further ones, each fitted to the view when there is one.
  void ReadCameras(CArchive& ar);
  // Gives every camera the scene's largest extent as its viewing distance,
  // so that its clip planes follow the scene, and fits it to the view again.
  void FitCamerasToBox();
  void ReadDisplayStyle(CArchive& ar);
  void ReadMaterial(CArchive& ar, CMaterial& material);
  // An animation set; animations whose target is missing are dropped with their triggers.
  void ReadAnimSet(CArchive& ar, CAnimSet& set);
  // An object record; false when the pump stopped the load.
  bool ReadObject(CArchive& ar, CKvvObject& object);
  void ReadElementBlock(CArchive& ar, CElementBlock& block);
  // A part record with its sub-records, nested parts at most kMaxDepth deep.
  void ReadParts(CArchive& ar, CParts& part, int depth);
  // A node record of a slot, with its child nodes; false when its mesh group is empty.
  bool ReadNode(CArchive& ar, CNode& node, int depth);
  // A mesh group; the indices of the meshes it added go to `added`.
  bool ReadMesh(CArchive& ar, bool panel, bool node, uint8_t volumeKind, int32_t volumeId, std::vector<size_t>& added);

 private:
  void ReadPanels(CArchive& ar, int count, bool panel, bool node, int32_t volumeId, std::vector<size_t>& added);
  void ReadPolygons(CArchive& ar, int count, bool node, int32_t volumeId, std::vector<size_t>& added);
  // The corner entries and edge-point lists of a panel list.
  void ReadPanelEdges(CArchive& ar, const std::vector<CVector3F>& vertices,
                      const std::vector<std::array<int16_t, 2>>& edges, KvvPanelEdges& table);
  // A patch panel's points and its fine and coarse geometries; false when the
  // panel makes no mesh (a negative key, a side without its list).
  bool ReadPatchPanel(CArchive& ar, CMeshElm& mesh, const KvvPanelEdges& table,
                      const std::vector<std::array<int16_t, 2>>& edges, const std::array<int16_t, 4>& sides,
                      uint8_t directions, std::array<CVector3F, 4>& corners);
  // A panel mesh into the scene; with the panel flag also a cell of the block's grid panel.
  void AddPanelMesh(std::unique_ptr<CMeshElm> mesh, bool panel, const std::array<CVector3F, 4>& quad,
                    const std::array<int16_t, 4>& sides, std::vector<size_t>& added);
  // Finishes the grid panel of the element block just read.
  void ClosePanel();
  // The ramp of a mesh's own material while the style shades in bands.
  void GiveRamp(CMeshElm& mesh) const;
  bool HasSubId(bool node, int32_t volumeId) const;
  void ReadLayers(CArchive& ar, CMeshElm& mesh);
  // Material, texture and matrix indices and the layers of a mesh record.
  void ReadMeshFields(CArchive& ar, CMeshElm& mesh, bool edgeFlags);
  // Coordinates, copied from a used instance's mesh when there is one.
  void ReadTexCoords(CArchive& ar, CMeshElm& mesh, const CMeshElm* definition);
  void FinishPolygonMesh(std::unique_ptr<CMeshElm> mesh, std::vector<size_t>& added);
  // The mesh to the load's shown hook with its override material from the materials being read.
  void Show(const CMeshElm& mesh, int detail) const;
  // A node of a block read whole, with the nodes inside it, each mesh with its part's material.
  void ShowNode(const CNode& node) const;
  void Colorize(CMeshElm& mesh);
  bool Pump();
  void Consume(int64_t bytes);
  std::vector<uint8_t> ReadBlock(CArchive& ar);

  // Repeated geometry: a defining group's panel vertices and edges and its polygon meshes.
  struct Instance {
    bool hasPanels = false;
    std::vector<CVector3F> vertices;
    std::vector<std::array<int16_t, 2>> edges;
    std::vector<CMeshElm> meshes;
  };
  // Moves a mesh's positions, normals and quad corners, and its coarse geometry, by the placement.
  static void PlaceMesh(CMeshElm& mesh, const CMatrix3D& placement);
  void ReadShapeGroup(CArchive& ar, CShapeGroup& group, int depth);
  void ReadPartTexture(CArchive& ar, CTexture& texture);
  void ReadPartStyle(CArchive& ar, COpenGLInfo& style);
  void ReadNodeReference(CArchive& ar, CNode& node);
  // A group tree over a node's meshes: panel meshes from panelNext, polygon meshes from polygonNext.
  void ReadGroupTree(CArchive& ar, const std::vector<size_t>& meshes, CMeshGroup& group, size_t& panelNext,
                     size_t& polygonNext, int depth);

  CKvvScene& m_scene;
  const KvvLoadHooks& m_hooks;
  KvvBlockBudget m_budget;
  int64_t m_consumed = 0;
  std::vector<std::shared_ptr<const CMatrix3D>> m_matrixTable;
  std::shared_ptr<CKvvPanel> m_panel;  // the grid panel of the element block being read
  CVolume* m_volume = nullptr;         // of the mesh group being read, when it declares one
  bool m_subIdsSeen = false;           // a mesh had a pick sub-identifier  // of the current mesh group
  bool m_nodeGroup = false;            // the mesh group being read is a node's
  bool m_panelGroup = false;           // the mesh group being read is an element block's panels
  size_t m_projections = 0;            // entries of the current projection table
  std::vector<CVector3F> m_sharedTable;
  std::map<int32_t, Instance> m_instances;
  Instance* m_defining = nullptr;     // the instance the current group defines
  const Instance* m_using = nullptr;  // the instance the current group uses
  bool m_placed = false;              // the using group reuses positions through a placement
  CMatrix3D m_placement;
  size_t m_instanceMesh = 0;
  size_t m_panelMeshes = 0;  // of the last mesh group
  // The group of a number in the part whose animation set is being read; null outside parts.
  CShapeGroup* FindGroupTarget(int32_t number) const;
  // The reference of a number of the part whose animation set is being read;
  // null outside parts, where nodes are looked up by number when bound.
  CPartsRef* FindPartReference(int32_t number) const;
  CParts* m_partNode = nullptr;  // the part whose records are being read
  // The materials and part references that indices of the records being read refer to.
  const std::vector<std::unique_ptr<CMaterial>>* m_materials;
  const std::vector<CPartsRef>* m_references;
  // Shaded colours by channel and light byte for the last mesh colour and light scales.
  static constexpr int16_t kUnmapped = -1;
  static constexpr size_t kLightBytes = 256;
  std::array<std::array<int16_t, kLightBytes>, 3> m_mapped{};
  std::array<uint8_t, 4> m_mapColor{};
  std::array<float, 3> m_mapLevels{-1.0f, -1.0f, -1.0f};  // none yet  // the next polygon mesh of the used instance
};

}  // namespace kvv
