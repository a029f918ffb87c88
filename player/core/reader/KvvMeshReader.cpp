/*
 * Turns the blocks of an object into meshes of m_scene. ReadObject opens a block as its own
 * archive, ReadElementBlock takes its panel group and nodes, and ReadMesh reads a group's head and
 * hands the rest to ReadPanels and ReadPolygons. These append to m_scene.meshes and pass the new
 * indexes back through added. Members hold the current group's instance, matrices, projections and
 * volume, so groups must be read one after another in file order; m_instances and m_subIdsSeen
 * carry over from group to group. The format number in m_scene.version decides which fields exist
 * and must be set first.
 */
#include <algorithm>

#include "core/scene/viewerfile/KvvCodes.h"
#include "core/scene/viewerfile/KvvMatrix.h"
#include "core/scene/viewerfile/KvvVector.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"
#include "player/core/mesh/KvvNormals.h"
#include "player/core/mesh/KvvPanel.h"
#include "player/core/mesh/KvvPatchGrid.h"
#include "player/core/reader/KvvFields.h"
#include "player/core/reader/KvvReader.h"
#include "player/core/texture/KvvRampTexture.h"

namespace kvv {

namespace {

// Thresholds: a feature is present from its format on. kVersionWideTexCoords is the exception,
// compared for equality, so its rule holds for format 4 alone.
constexpr uint8_t kVersionGrid = 2;
constexpr uint8_t kVersionWideTexCoords = 4;
constexpr uint8_t kVersionInstances = 5;
constexpr uint8_t kVersionMatrices = 6;
constexpr uint8_t kVersionLayers = 7;
constexpr uint8_t kVersionSubIds = 8;
constexpr uint8_t kVersionMeshFlags = 9;
constexpr uint8_t kVersionParts = 10;
constexpr uint8_t kVersionMaterials = 11;
constexpr uint8_t kVersionOutline = 13;
// The first format whose nodes are shown whole once read, rather than mesh by mesh.
constexpr uint8_t kVersionNodeShown = 12;
constexpr uint8_t kMatrixTable = kKvvMatrixProjection;
constexpr uint16_t kNoTexture = 0x8000;
constexpr int32_t kSubIdVolumeBit = 0x40000000;
constexpr uint8_t kNoSubId = 255;
constexpr uint8_t kPatchPanel = 1;
constexpr int kCorners = 4;
constexpr int kCountBits = 2;
constexpr uint8_t kCountMask = 3;
// As a count's width code, this stores no bytes and keeps the same count of the mesh before.
constexpr uint8_t kCountRepeat = 3;
constexpr uint8_t kShareModeMask = 3;
constexpr int kBitsPerByte = 8;
constexpr uint8_t kQuad = 4;
constexpr uint8_t kTriangle = 3;
constexpr uint64_t kFloatVector = 3 * sizeof(float);
constexpr int32_t kByteIndexLimit = 256;  // older files index up to 256 vertices by byte
constexpr uint64_t kGridPoint16 = 3 * sizeof(uint16_t);
constexpr float kPercent = 0.01f;

CVector3F ReadGrid16(CArchive& ar, const CBox3F& box) {
  uint32_t code[3];
  for (uint32_t& c : code) {
    uint16_t u = 0;
    ar >> u;
    c = u;
  }
  return box.Decode(code, kKvvCode16Steps);
}

CVector3F ReadGrid8(CArchive& ar, const CBox3F& box) {
  uint32_t code[3];
  for (uint32_t& c : code) c = Byte(ar);
  return box.Decode(code, kKvvCode8Steps);
}

// A delta-coded 16-bit code: its stream carries the upper 15 bits.
uint32_t ReadDeltaCode(CArchive& ar, int32_t& previous) {
  constexpr uint32_t kCodeMask = 0xFFFF;
  // previous holds the running 15-bit value between calls, so codes must be read in order and the
  // caller must zero it at the start of a mesh.
  previous = ReadShortDelta(ar, previous);
  // A running value of 0x1234 gives the code 0x2468, and -1 gives 0xFFFE. The shift is done
  // unsigned so that negative values wrap within 16 bits.
  return (static_cast<uint32_t>(previous) << 1) & kCodeMask;
}

// Without delta a point is three bytes and previous stays untouched; with it, each axis runs on
// from the last point read this way.
CVector3F ReadPosition(CArchive& ar, const CBox3F& box, bool delta, int32_t previous[3]) {
  if (!delta) return ReadGrid8(ar, box);
  uint32_t code[3];
  for (int axis = 0; axis < 3; ++axis) code[axis] = ReadDeltaCode(ar, previous[axis]);
  return box.Decode(code, kKvvCode16Steps);
}

// The mesh's box is itself stored as two grid points within the list's box. The size is computed
// once both corners are in, before any point is decoded with it.
CBox3F LocalBox(CArchive& ar, const CBox3F& list) {
  CBox3F box;
  box.min = ReadGrid16(ar, list);
  box.max = ReadGrid16(ar, list);
  box.CalcSize();
  return box;
}

CBox3F FloatBox(CArchive& ar) {
  CBox3F box;
  box.min = CVector3F(ReadKvvVector(ar));
  box.max = CVector3F(ReadKvvVector(ar));
  box.CalcSize();
  return box;
}

// faceSizes and indices go together: the sizes say how many entries of indices each face takes, so
// both must grow at once.
void AddFace(CMeshElm& mesh, std::initializer_list<int32_t> corners) {
  mesh.faceSizes.push_back(static_cast<uint8_t>(corners.size()));
  mesh.indices.insert(mesh.indices.end(), corners);
}

}  // namespace

// Returns false as soon as Pump does, leaving the object with the blocks read so far. An empty
// block adds nothing but is still followed by a Pump.
bool CKvvReader::ReadObject(CArchive& ar, CKvvObject& object) {
  const int16_t blocks = ReadField<int16_t>(ar);
  for (int i = 0; i < blocks; ++i) {
    const std::vector<uint8_t> bytes = ReadBlock(ar);
    if (!bytes.empty()) {
      CMemFile file(bytes.data(), bytes.size());
      CArchive block(&file, CArchive::load);
      object.blocks.emplace_back();
      // Each block collects its cells in a fresh panel, which ClosePanel then lists or drops.
      m_panel = std::make_shared<CKvvPanel>();
      ReadElementBlock(block, object.blocks.back());
      ClosePanel();
    }
    if (!Pump()) return false;
  }
  const std::vector<uint8_t> own = ReadBlock(ar);
  if (!own.empty()) {
    CMemFile file(own.data(), own.size());
    CArchive block(&file, CArchive::load);
    // The object's own meshes come as two groups, either of which may be empty. Kind 0 with id -1
    // means they belong to no volume.
    for (int group = 0; group < 2; ++group) ReadMesh(block, false, false, 0, -1, object.meshes);
  }
  return Pump();
}

// Cells already carry the index m_scene.panels had when they were added, so nothing else may add a
// panel before this push. A panel without cells is dropped and uses no index.
void CKvvReader::ClosePanel() {
  if (m_panel && !m_panel->cells.empty()) {
    m_panel->Finish();
    m_scene.panels.push_back(std::move(m_panel));
  }
  m_panel.reset();
}

void CKvvReader::ReadElementBlock(CArchive& ar, CElementBlock& block) {
  const uint8_t v = m_scene.version;
  ReadMesh(ar, true, false, 0, -1, block.meshes);
  if (v >= kVersionOutline && Byte(ar) != 0) {
    const int16_t points = ReadField<int16_t>(ar);
    CheckCount(ar, points, kFloatVector);
    for (int i = 0; i < points; ++i) block.outline.emplace_back(ReadKvvVector(ar));
  }
  const int16_t slots = ReadField<int16_t>(ar);
  // An empty slot is a single zero byte, hence the minimum of one byte each; a negative count
  // throws.
  CheckCount(ar, slots, 1);
  for (int i = 0; i < slots; ++i) {
    const uint8_t kind = Byte(ar);
    if (kind == 0) continue;
    CNode node;
    node.volumeKind = kind;
    if (v >= kVersionParts && Byte(ar) != 0) ReadNodeReference(ar, node);
    // A false result ends the slot list: this node is dropped and the ones before it are kept.
    if (!ReadNode(ar, node, 0)) break;
    // From format 12 a node's meshes lie where its groups put them once it is read whole.
    if (v >= kVersionNodeShown) ShowNode(node);
    block.nodes.push_back(std::move(node));
  }
}

// Formats 8 and 9 give sub-identifiers just to volumes whose id has the bit, so 0x40000005 has
// them and 5 does not; from format 10 node groups have them too. The test for a negative id comes
// first because -1 has that bit set as well.
bool CKvvReader::HasSubId(bool node, int32_t volumeId) const {
  const uint8_t v = m_scene.version;
  return v >= kVersionSubIds && ((v >= kVersionParts && node) || (volumeId >= 0 && (volumeId & kSubIdVolumeBit) != 0));
}

bool CKvvReader::ReadMesh(CArchive& ar, bool panel, bool node, uint8_t volumeKind, int32_t volumeId,
                          std::vector<size_t>& added) {
  const uint8_t v = m_scene.version;
  uint16_t panels = 0;
  uint16_t polygons = 0;
  ar >> panels >> polygons;
  // An empty group is these four bytes and nothing more. It returns before the members are reset
  // and is the one case that returns false.
  if (panels == 0 && polygons == 0) return false;
  m_defining = nullptr;
  m_using = nullptr;
  m_placed = false;
  m_instanceMesh = 0;
  m_nodeGroup = node;
  m_panelGroup = panel;
  if (v >= kVersionInstances) {
    // The sign tells the role and the size the number plus one: -3 defines instance 2, 3 uses it,
    // 0 does neither. Defining a number again discards what it held.
    const int16_t instancing = ReadField<int16_t>(ar);
    if (instancing < 0) {
      m_defining = &m_instances[-instancing - 1];
      *m_defining = Instance();
    } else if (instancing > 0) {
      // Looked up with find, since indexing would quietly create an empty instance for a number
      // never defined.
      const auto found = m_instances.find(instancing - 1);
      if (found == m_instances.end()) throw CArchiveException(CArchiveException::badIndex);
      m_using = &found->second;
      // A placed instance supplies the positions too, moved by the matrix. Otherwise the group
      // stores its own positions and takes faces and texture coordinates from the instance.
      m_placed = Byte(ar) != 0;
      if (m_placed) m_placement = ReadKvvMatrix(ar, kKvvMatrixPlacement);
    }
  }
  // In a panel group, two counts that are both negative as signed numbers are no counts at all:
  // the group holds the panel's frame and no meshes. The test must follow the instancing fields,
  // which lie before the frame.
  if (panel && static_cast<int16_t>(panels) < 0 && static_cast<int16_t>(polygons) < 0) {
    const CVector3D point = ReadKvvVector(ar);
    const CVector3D direction = ReadKvvVector(ar);
    if (m_panel) m_panel->SetFrame(point, direction);
    return true;
  }
  // Emptied per group, so an index cannot reach an earlier group's matrices. Meshes that took one
  // share its ownership and keep it.
  m_matrixTable.clear();
  if (v >= kVersionMatrices) {
    const int16_t matrices = ReadField<int16_t>(ar);
    if (matrices > 0) {
      CheckCount(ar, matrices, kFloatVector);
      for (int i = 0; i < matrices; ++i)
        m_matrixTable.push_back(std::make_shared<const CMatrix3D>(ReadKvvMatrix(ar, kMatrixTable)));
    }
  }
  m_projections = 0;
  if (v >= kVersionLayers) {
    // A table is added for each such group, even an empty one, so the last table in the scene
    // belongs to the group being read.
    m_scene.projectionTables.push_back(ReadKvvProjections(ar, m_scene.version));
    m_projections = m_scene.projectionTables.back().size();
  }
  m_volume = nullptr;
  if (volumeKind > 1 || volumeId >= 0) {
    // A panel takes its frame from the file or its first cell; without either it has none yet.
    const bool framed = m_panel && (m_panel->framed || !m_panel->cells.empty());
    // The current volume is filled by both readers below, then finished, and only then does
    // Advance step on.
    m_volume = &m_scene.volumes.Current();
    m_volume->Init(framed ? &m_panel->frame : nullptr, volumeKind, volumeId);
  }
  // Marks where this group's meshes start in added, which may already hold those of earlier
  // groups.
  const size_t before = added.size();
  if (panels > 0) ReadPanels(ar, panels, panel, node, volumeId, added);
  // Counts the panels that became meshes; those of kind 0 and patches that could not be built are
  // not among them.
  m_panelMeshes = added.size() - before;
  if (polygons > 0) ReadPolygons(ar, polygons, node, volumeId, added);
  if (m_volume) {
    m_volume->Finish();
    m_scene.volumes.Advance();
    m_volume = nullptr;
  }
  // Once meshes carry sub-identifiers, or are lit, those without one are picked by nothing else.
  if (m_subIdsSeen || m_scene.litMeshes != 0)
    for (size_t k = before; k < added.size(); ++k)
      if (CMeshElm& mesh = *m_scene.meshes[added[k]]; mesh.subId == kNoSubId) mesh.pickId = -1;
  return true;
}

void CKvvReader::ReadLayers(CArchive& ar, CMeshElm& mesh) {
  const uint8_t count = Byte(ar);
  if (count == 0) return;
  mesh.layers.resize(count);
  ar.ReadExact(mesh.layers.data(), count);
  // With no projections to point at, the layers are dropped, but only after their bytes were read,
  // so the next field is still found.
  if (m_projections == 0) {
    mesh.layers.clear();
    return;
  }
  for (uint8_t layer : mesh.layers) CheckIndex(layer, m_projections);
  // The group's table is the last one added, so with three tables in the scene the mesh gets 2.
  mesh.projectionTable = static_cast<int32_t>(m_scene.projectionTables.size()) - 1;
}

void CKvvReader::ReadMeshFields(CArchive& ar, CMeshElm& mesh, bool edgeFlags) {
  const uint8_t v = m_scene.version;
  if (v >= kVersionMaterials) {
    ar >> mesh.materialIndex;
    // A negative index means no material of its own. Others must lie in the list m_materials
    // points to at this moment.
    if (mesh.materialIndex >= 0) CheckIndex(mesh.materialIndex, m_materials->size());
  }
  if (edgeFlags && v >= kVersionOutline && Byte(ar) != 0) ar.ReadExact(mesh.edgeFlags.data(), mesh.edgeFlags.size());
  uint16_t texture = 0;
  ar >> texture;
  // Any value with the top bit set means no texture: 0x7FFF is texture 32767, 0x8000 and above
  // become -1.
  mesh.textureIndex = (texture & kNoTexture) != 0 ? int16_t{-1} : static_cast<int16_t>(texture);
  // The matrix index is stored for textured meshes only; reading it for others would shift all
  // that follows.
  if (v >= kVersionMatrices && mesh.textureIndex >= 0) {
    ar >> mesh.matrixIndex;
    if (mesh.matrixIndex >= 0) {
      CheckIndex(mesh.matrixIndex, m_matrixTable.size());
      mesh.mappingFrame = m_matrixTable[static_cast<size_t>(mesh.matrixIndex)];
    }
  }
  if (v >= kVersionLayers) ReadLayers(ar, mesh);
}

void CKvvReader::ReadPanels(CArchive& ar, int count, bool panel, bool node, int32_t volumeId,
                            std::vector<size_t>& added) {
  const uint8_t v = m_scene.version;
  std::vector<CVector3F> vertices;
  std::vector<std::array<int16_t, 2>> edges;
  // A placed list has no vertices or edges in the file; both come from the instance, with the
  // vertices moved.
  if (m_placed) {
    if (!m_using->hasPanels) throw CArchiveException(CArchiveException::badIndex);
    for (const CVector3F& p : m_using->vertices) vertices.push_back(m_placement.Transform(p));
    edges = m_using->edges;
  } else {
    const int16_t vertexCount = ReadField<int16_t>(ar);
    // Checked before the resize, so a damaged count cannot cause a large allocation. The vertices
    // come before the edges, whose ends are checked against them.
    CheckCount(ar, vertexCount, v >= kVersionGrid ? kGridPoint16 : kFloatVector);
    vertices.resize(static_cast<size_t>(std::max<int16_t>(vertexCount, 0)));
    for (CVector3F& p : vertices) p = v >= kVersionGrid ? ReadGrid16(ar, m_scene.box) : CVector3F(ReadKvvVector(ar));
    const int16_t edgeCount = ReadField<int16_t>(ar);
    CheckCount(ar, edgeCount, 2 * sizeof(int16_t));
    edges.resize(static_cast<size_t>(std::max<int16_t>(edgeCount, 0)));
    for (auto& edge : edges) {
      ar >> edge[0] >> edge[1];
      CheckIndex(edge[0], vertices.size());
      CheckIndex(edge[1], vertices.size());
    }
    // The instance keeps the vertices as read, so each later use applies its own placement to
    // unmoved points.
    if (m_defining != nullptr && !m_defining->hasPanels) {
      m_defining->hasPanels = true;
      m_defining->vertices = vertices;
      m_defining->edges = edges;
    }
  }
  for (const CVector3F& p : vertices) m_scene.bounds.AddPnt(p);
  KvvPanelEdges table;
  if (Byte(ar) != 0) ReadPanelEdges(ar, vertices, edges, table);
  // One mapping frame for every panel of the list, before their own.
  std::shared_ptr<const CMatrix3D> listFrame;
  if (Byte(ar) != 0) listFrame = std::make_shared<const CMatrix3D>(ReadKvvMatrix(ar, kMatrixTable));
  for (int i = 0; i < count; ++i) {
    auto mesh = std::make_unique<CMeshElm>();
    ar.ReadExact(mesh->color.data(), mesh->color.size());
    if (HasSubId(node, volumeId)) mesh->subId = Byte(ar);
    m_subIdsSeen = m_subIdsSeen || mesh->subId != kNoSubId;
    if (v >= kVersionLayers) mesh->extra = Byte(ar);
    ReadMeshFields(ar, *mesh, true);
    // Replaces the frame ReadMeshFields may have taken from the matrix table; panels without a
    // texture are left alone.
    if (listFrame && mesh->textureIndex >= 0) mesh->mappingFrame = listFrame;
    std::array<int16_t, kCorners> sides{};
    for (int16_t& side : sides) {
      ar >> side;
      CheckIndex(side, edges.size());
    }
    const uint8_t directions = Byte(ar);
    const uint8_t kind = Byte(ar);
    // Kind 0 ends the record here: its fields were read to keep the place in the file, and the
    // mesh is discarded.
    if (kind == 0) continue;
    if (kind == kPatchPanel) {
      std::array<CVector3F, kCorners> corners;
      // A patch that cannot be built is left out. Its bytes have been read by then, so the next
      // panel still starts at the right place.
      if (ReadPatchPanel(ar, *mesh, table, edges, sides, directions, corners))
        AddPanelMesh(std::move(mesh), panel, {corners[0], corners[1], corners[3], corners[2]}, sides, added);
      continue;
    }
    // Corner 0 starts side 0 when its bit is set, else ends it; corners 3 and 2 likewise on side 1.
    const auto& side0 = edges[static_cast<size_t>(sides[0])];
    const auto& side1 = edges[static_cast<size_t>(sides[1])];
    const int first0 = (directions & 1u) != 0 ? 0 : 1;
    const int first1 = (directions & 2u) != 0 ? 0 : 1;
    // With edges {7, 9} and {4, 6}, directions 1 gives the corners 7, 9, 4, 6 and directions 3
    // gives 7, 9, 6, 4. Sides 2 and 3 do not affect the corners; they are passed on to the panel's
    // cell.
    const int16_t corners[kCorners] = {side0[first0], side0[1 - first0], side1[1 - first1], side1[first1]};
    for (int16_t c : corners) mesh->positions.push_back(vertices[static_cast<size_t>(c)]);
    mesh->rawColors.resize(kCorners);
    for (Rgb& rgb : mesh->rawColors) ar.ReadExact(rgb.data(), rgb.size());
    // The stored colours of a plain panel are shown as they are, without the mapping Colorize
    // does.
    mesh->shadedColors = mesh->rawColors;
    AddFace(*mesh, {0, 1, 2, 3});
    // Copied out first, because the mesh is moved away in the same call that takes the corners.
    const std::array<CVector3F, kCorners> quad{mesh->positions[0], mesh->positions[1], mesh->positions[2],
                                               mesh->positions[3]};
    AddPanelMesh(std::move(mesh), panel, quad, sides, added);
  }
}

// Takes ownership of a finished panel mesh. Panel cells go to the block's panel, other panels to
// the current volume if there is one, and both end up in the scene's list.
void CKvvReader::AddPanelMesh(std::unique_ptr<CMeshElm> mesh, bool panel, const std::array<CVector3F, 4>& quad,
                              const std::array<int16_t, 4>& sides, std::vector<size_t>& added) {
  GiveRamp(*mesh);
  mesh->quad = quad;
  mesh->panelCell = panel;
  if (panel) {
    mesh->flatQuad = true;
    if (m_panel) {
      // The block's panel is listed once it has cells, at the next place in the scene's list.
      mesh->panel = static_cast<int32_t>(m_scene.panels.size());
      // The cell stores the index this mesh will get at the push below, so no other mesh may be
      // added in between.
      m_panel->AddCell({m_scene.meshes.size(), quad, sides});
    }
  } else {
    mesh->flatQuad = IsFlatQuad(quad);
    // The volume takes a flat quad by its four corners and a bent one by its faces.
    if (m_volume && mesh->flatQuad) {
      m_volume->AddQuad(*mesh, m_scene.zones);
    } else if (m_volume) {
      m_volume->AddMesh(*mesh, m_scene.zones);
    }
  }
  mesh->lit = m_scene.litMeshes != 0;
  m_scene.polygonCount += static_cast<int64_t>(mesh->faceSizes.size());
  added.push_back(m_scene.meshes.size());
  m_scene.meshes.push_back(std::move(mesh));
  // Node groups from format 12 on stay silent here, since ShowNode reports them once the node is
  // whole; showing them here too would report them twice.
  if (m_scene.version < kVersionNodeShown || !m_nodeGroup || m_panelGroup)
    Show(*m_scene.meshes.back(), KvvLoadHooks::kShownFine);
}

void CKvvReader::Show(const CMeshElm& mesh, int detail) const {
  if (!m_hooks.shown) return;
  // Without a valid material index the hook gets a null material.
  const bool overridden = mesh.materialIndex >= 0 && static_cast<size_t>(mesh.materialIndex) < m_materials->size();
  m_hooks.shown(mesh, detail, overridden ? (*m_materials)[static_cast<size_t>(mesh.materialIndex)].get() : nullptr);
}

void CKvvReader::ShowNode(const CNode& node) const {
  if (!m_hooks.shown) return;
  for (const CNode& child : node.children) ShowNode(child);
  const CParts* part = node.hasReference ? node.reference.part : nullptr;
  // Show relies on the list m_materials points to while reading, but here the node is already
  // complete, so the list is picked from the node itself: its part's materials, else the scene's.
  // Children choose by their own reference, not by their parent's.
  const std::vector<std::unique_ptr<CMaterial>>& materials = part != nullptr ? part->materials : m_scene.materials;
  for (size_t i : node.meshes) {
    const CMeshElm& mesh = *m_scene.meshes[i];
    const bool overridden = mesh.materialIndex >= 0 && static_cast<size_t>(mesh.materialIndex) < materials.size();
    m_hooks.shown(mesh, KvvLoadHooks::kShownFine,
                  overridden ? materials[static_cast<size_t>(mesh.materialIndex)].get() : nullptr);
  }
}

void CKvvReader::ReadPanelEdges(CArchive& ar, const std::vector<CVector3F>& vertices,
                                const std::vector<std::array<int16_t, 2>>& edges, KvvPanelEdges& table) {
  constexpr uint64_t kCornerBytes = 2 * sizeof(int16_t) + sizeof(Rgb);
  constexpr uint64_t kListBytes = 3 * sizeof(int16_t);
  constexpr int32_t kZeroStep = CPatchGrid::kCellSteps;  // a step byte 0 means a whole cell
  const int16_t corners = ReadField<int16_t>(ar);
  CheckCount(ar, corners, kCornerBytes);
  for (int i = 0; i < corners; ++i) {
    const int16_t vertex = ReadField<int16_t>(ar);
    const int16_t key = ReadField<int16_t>(ar);
    CheckIndex(vertex, vertices.size());
    // Entries are keyed by vertex and key together, so one vertex can have several colours. A
    // repeated pair overwrites the earlier entry.
    KvvPanelEdges::Corner& corner = table.corners[{vertex, key}];
    corner.position = vertices[static_cast<size_t>(vertex)];
    ar.ReadExact(corner.color.data(), corner.color.size());
  }
  const int16_t lists = ReadField<int16_t>(ar);
  CheckCount(ar, lists, kListBytes);
  for (int i = 0; i < lists; ++i) {
    const int16_t edge = ReadField<int16_t>(ar);
    const int16_t key = ReadField<int16_t>(ar);
    CheckIndex(edge, edges.size());
    KvvPanelEdges::Points& list = table.lists[{edge, key}];
    // Starts the list afresh if the pair came before; otherwise new points would be appended to
    // the old ones.
    list = KvvPanelEdges::Points();
    const int16_t count = ReadField<int16_t>(ar);
    // An empty list ends after its count, which is why the smallest list is three shorts. Its
    // entry stays in the table without points.
    if (count <= 0) continue;
    CheckCount(ar, count, 1 + sizeof(Rgb));
    // The scale, the base cells along the edge, places the points at sum / (scale x 256) of
    // the way; the patch's grid, over the same cells, places them the same way here.
    Byte(ar);
    int32_t sum = 0;
    for (int k = 0; k < count; ++k) {
      const uint8_t step = Byte(ar);
      // Steps are added up, so 64, 64, 0 are kept as 64, 128 and 128 plus a whole cell.
      sum += step == 0 ? kZeroStep : step;
      list.sums.push_back(sum);
    }
    // The colours follow all the steps in one run and are not interleaved with them.
    list.colors.resize(static_cast<size_t>(count));
    for (Rgb& rgb : list.colors) ar.ReadExact(rgb.data(), rgb.size());
  }
}

bool CKvvReader::ReadPatchPanel(CArchive& ar, CMeshElm& mesh, const KvvPanelEdges& table,
                                const std::vector<std::array<int16_t, 2>>& edges, const std::array<int16_t, 4>& sides,
                                uint8_t directions, std::array<CVector3F, 4>& corners) {
  constexpr uint8_t kEndCell = 255;
  constexpr uint8_t kCornerOnly = 0;
  constexpr int32_t kStep = CPatchGrid::kCellSteps;
  const int rows = Byte(ar);
  const int columns = Byte(ar);
  // The number of points the runs below must yield, known in advance so that a damaged stream is
  // noticed.
  const int16_t interior = ReadField<int16_t>(ar);
  const int16_t key = ReadField<int16_t>(ar);
  std::vector<PatchPoint> points;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      // Cells off the first row and column add their own corner before their first run.
      bool cornerDue = i > 0 && j > 0;
      for (;;) {
        // A cell is a series of runs: 255 ends it, 0 adds the cell's corner and ends it, and any
        // other value is how many points share the next byte's row offset, each with a column
        // offset of its own.
        const uint8_t run = Byte(ar);
        if (run == kEndCell) break;
        // In cell (1, 2) the bytes 2, 10, 5, 9, 255 give three points: the corner at (1, 2) cells,
        // then offsets (10, 5) and (10, 9) from it. In the first row or column the same bytes give
        // just the last two. A lone 255 adds nothing anywhere.
        if (run == kCornerOnly || cornerDue) {
          points.push_back({i * kStep, j * kStep, {}});
          cornerDue = false;
          if (run == kCornerOnly) break;
        }
        const int32_t u = i * kStep + Byte(ar);
        for (int k = 0; k < run; ++k) points.push_back({u, j * kStep + Byte(ar), {}});
        // Tested after each run as well as at the end, so a stream that never closes its cell
        // cannot pile up points without limit.
        if (points.size() > static_cast<size_t>(std::max<int16_t>(interior, 0)))
          throw CArchiveException(CArchiveException::badIndex);
      }
    }
  }
  if (points.size() != static_cast<size_t>(std::max<int16_t>(interior, 0)))
    throw CArchiveException(CArchiveException::badIndex);
  // Colours are stored after all positions, in the same order, so they must be read before
  // AddPatchSides extends the list.
  for (PatchPoint& p : points) ar.ReadExact(p.color.data(), p.color.size());
  // A negative key names no entry in the edge table. The return comes after the last of the
  // panel's bytes, so the caller can simply go on.
  if (key < 0 || !AddPatchSides(table, edges, sides, directions, rows, columns, key, points, corners)) return false;
  const CPatchGrid grid(rows, columns, std::move(points));
  // The fine geometry is the mesh's own; the coarse one shows while moving.
  auto coarse = std::make_shared<CMeshElm>(mesh);
  // Both levels come from one grid, at full depth and at depth 0. The copy was taken before either
  // was built, so it shares colour, texture and other fields but no geometry.
  grid.Build(grid.Depth(), corners, mesh);
  grid.Build(0, corners, *coarse);
  // Colorize goes first so that the shaded colours exist for the steps after it. Normals are
  // computed just for scenes with lit meshes.
  for (CMeshElm* level : {&mesh, coarse.get()}) {
    Colorize(*level);
    TurnQuadsToSmootherDiagonal(*level);
    if (m_scene.litMeshes != 0) ComputeNormals(*level);
  }
  mesh.coarse = std::move(coarse);
  return true;
}

void CKvvReader::ReadPolygons(CArchive& ar, int count, bool node, int32_t volumeId, std::vector<size_t>& added) {
  const uint8_t v = m_scene.version;
  CBox3F list = m_scene.box;
  if (v >= kVersionGrid) list = FloatBox(ar);
  uint8_t sharing = 0;
  if (v >= kVersionInstances && !m_placed) sharing = Byte(ar);
  const auto shareMode = static_cast<uint8_t>(sharing & kShareModeMask);
  // Shared vertices are looked up within one polygon list; a reference cannot reach a mesh of
  // another group.
  m_sharedTable.clear();
  // Kept outside the loop because a mesh can repeat the counts of the one before it.
  int32_t counts[3] = {0, 0, 0};
  for (int i = 0; i < count; ++i) {
    // A zero byte is an absent mesh. It takes no mesh from the instance and leaves the counts
    // alone.
    if (Byte(ar) == 0) continue;
    auto mesh = std::make_unique<CMeshElm>();
    ar.ReadExact(mesh->color.data(), mesh->color.size());
    if (v >= kVersionMeshFlags) {
      const uint8_t flags = Byte(ar);
      // Bit 0 brings two percent bytes, so 50 becomes 0.5; bit 1 brings the emission. A clear bit
      // leaves those fields unstored and at their defaults.
      if ((flags & 1u) != 0) {
        mesh->highlight = true;
        mesh->specular = Byte(ar) * kPercent;
        mesh->gloss = Byte(ar) * kPercent;
      }
      if ((flags & 2u) != 0) ar >> mesh->emission;
    }
    if (HasSubId(node, volumeId)) mesh->subId = Byte(ar);
    m_subIdsSeen = m_subIdsSeen || mesh->subId != kNoSubId;
    if (v >= kVersionLayers) mesh->extra = Byte(ar);
    // Formats before the flags byte store the lighting fields for any scene with lit meshes. All
    // of them are present then, and a zero strength switches the highlight off.
    if (v < kVersionMeshFlags && m_scene.litMeshes != 0) {
      const uint8_t strength = Byte(ar);
      mesh->highlight = strength != 0;
      mesh->specular = strength * kPercent;
      mesh->gloss = Byte(ar) * kPercent;
      ar >> mesh->emission;
      mesh->lit = true;
    }
    ReadMeshFields(ar, *mesh, false);
    const CMeshElm* definition = nullptr;
    if (m_using != nullptr) {
      // Instance meshes are handed out in order, one to each mesh present here. A list longer than
      // its instance is damage.
      if (m_instanceMesh >= m_using->meshes.size()) throw CArchiveException(CArchiveException::badIndex);
      definition = &m_using->meshes[m_instanceMesh++];
    }
    if (m_placed) {
      counts[0] = static_cast<int32_t>(definition->positions.size());
      counts[1] = static_cast<int32_t>(definition->faceSizes.size());
      counts[2] = static_cast<int32_t>(definition->indices.size());
    } else if (v < kVersionInstances) {
      for (int32_t& c : counts) {
        uint16_t u = 0;
        ar >> u;
        c = u;
      }
    } else {
      const uint8_t format = Byte(ar);
      for (int c = 0; c < 3; ++c) {
        // Two bits per count, lowest first: the byte 0x34 reads the vertex count with width code 0
        // and the face count with 1, and keeps the previous index count.
        const auto width = static_cast<uint8_t>((format >> (c * kCountBits)) & kCountMask);
        if (width != kCountRepeat) counts[c] = ReadKvvCount(ar, width);
      }
    }
    const int32_t vertexCount = counts[0];
    const int32_t faceCount = counts[1];
    const int32_t indexCount = counts[2];
    if (definition == nullptr) {
      // A repeated vertex may cost a single bit, and so does a face, so 800 of them need at least
      // 100 bytes. An index takes at least one byte. The check precedes the allocations below.
      CheckCount(ar, vertexCount, 1, kBitsPerByte);
      CheckCount(ar, faceCount, 1, kBitsPerByte);
      CheckCount(ar, indexCount, 1);
    } else if (!m_placed) {
      // The faces come from the instance, so the other two counts are not used to read anything.
      CheckCount(ar, vertexCount, 1, kBitsPerByte);
    }
    mesh->positions.resize(static_cast<size_t>(vertexCount));
    if (m_placed) {
      mesh->positions = definition->positions;
      mesh->normals = definition->normals;
      mesh->normalsPresent = definition->normalsPresent;
      // Works on the copies just taken; the instance stays unmoved for its next use.
      PlaceMesh(*mesh, m_placement);
    } else if (v < kVersionGrid) {
      const CBox3F box = FloatBox(ar);
      for (CVector3F& p : mesh->positions) p = ReadGrid8(ar, box);
    } else if (v < kVersionInstances) {
      const CBox3F box = LocalBox(ar, list);
      // In formats 2 to 4 one byte per mesh chooses between six and three bytes a point.
      const bool wide = Byte(ar) != 0;
      for (CVector3F& p : mesh->positions) p = wide ? ReadGrid16(ar, box) : ReadGrid8(ar, box);
    } else {
      const CBox3F box = LocalBox(ar, list);
      // The box corners count towards the scene's bounds as well as the vertices.
      m_scene.bounds.AddPnt(box.min);
      m_scene.bounds.AddPnt(box.max);
      const bool delta = Byte(ar) != 0;
      // Deltas start from zero in each mesh, even though the shared table runs on through the
      // list.
      int32_t previous[3] = {0, 0, 0};
      if (sharing != 0) {
        const std::vector<bool> fresh = ReadKvvBits(ar, mesh->positions.size());
        int32_t previousIndex = 0;
        // With fresh bits 1, 1, 0, 1 and a reference to 0, the table becomes p0, p1, p0, p2, so p2
        // is number 3 for later references. A repeat does not touch previous: the next fresh
        // point's delta starts from the last fresh one.
        for (size_t k = 0; k < fresh.size(); ++k) {
          if (fresh[k]) {
            mesh->positions[k] = ReadPosition(ar, box, delta, previous);
            m_sharedTable.push_back(mesh->positions[k]);
            continue;
          }
          if (shareMode != kCountRepeat) ReadKvvValue(ar, static_cast<KvvWidth>(shareMode), previousIndex);
          // Checked against the table as it stands, so a reference reaches back but never ahead.
          CheckIndex(previousIndex, m_sharedTable.size());
          mesh->positions[k] = m_sharedTable[static_cast<size_t>(previousIndex)];
          // A reference counts every vertex of the list before it, repeats too.
          m_sharedTable.push_back(mesh->positions[k]);
        }
      } else {
        for (CVector3F& p : mesh->positions) p = ReadPosition(ar, box, delta, previous);
      }
    }
    for (const CVector3F& p : mesh->positions) m_scene.bounds.AddPnt(p);
    // The flag byte exists only for a mesh that is not placed; the order of the conditions keeps
    // it unread otherwise.
    if (v >= kVersionLayers && !m_placed && Byte(ar) != 0) {
      mesh->normalsPresent = true;
      CheckCount(ar, vertexCount, 2);
      mesh->normals.resize(mesh->positions.size());
      for (CVector3F& n : mesh->normals) {
        uint8_t code[2];
        ar >> code[0] >> code[1];
        n = KvvNormalDecode(code);
      }
    }
    // A mesh with a matrix is mapped through it and stores no coordinates, not even the byte that
    // would say so.
    if (mesh->textureIndex >= 0 && mesh->matrixIndex < 0) ReadTexCoords(ar, *mesh, definition);
    if ((m_scene.displayFlags & CKvvScene::kFlagNoVertexColors) == 0) {
      // Before format 5 each vertex has its colour; later a zero flag gives one colour for the
      // whole mesh, copied to all vertices so that Colorize needs no second case.
      const bool perVertex = v < kVersionInstances || Byte(ar) != 0;
      Rgb single{};
      if (!perVertex) ar.ReadExact(single.data(), single.size());
      CheckCount(ar, perVertex ? vertexCount : 0, sizeof(Rgb));
      mesh->rawColors.assign(mesh->positions.size(), single);
      if (perVertex)
        for (Rgb& rgb : mesh->rawColors) ar.ReadExact(rgb.data(), rgb.size());
      Colorize(*mesh);
    }
    if (definition != nullptr) {
      // The faces come from the definition; its indices must fit this mesh's vertices.
      if (definition->positions.size() != mesh->positions.size()) throw CArchiveException(CArchiveException::badIndex);
      mesh->faceSizes = definition->faceSizes;
      mesh->indices = definition->indices;
      mesh->faceFlags = definition->faceFlags;
      // Skips the face bits, indices and face flags below, which a mesh with an instance does not
      // store.
      FinishPolygonMesh(std::move(mesh), added);
      continue;
    }
    const std::vector<bool> quads = ReadKvvBits(ar, static_cast<size_t>(faceCount));
    int64_t corners = 0;
    for (bool quad : quads) {
      mesh->faceSizes.push_back(quad ? kQuad : kTriangle);
      corners += quad ? kQuad : kTriangle;
    }
    // Each face is stored as one bit, quad or triangle, so two quads and a triangle make 11
    // corners, and the index count must say the same.
    if (corners != indexCount) throw CArchiveException(CArchiveException::badIndex);
    // Old formats decide by vertex count alone: 256 vertices are indexed by byte, 257 by two
    // bytes.
    const KvvWidth width = v < kVersionInstances ? (vertexCount <= kByteIndexLimit ? KvvWidth::kByte : KvvWidth::kShort)
                                                 : KvvIndexWidth(vertexCount);
    mesh->indices.resize(static_cast<size_t>(indexCount));
    int32_t running = 0;
    for (int32_t& index : mesh->indices) {
      // Two-byte indices of old formats are plain values; all others go through ReadKvvValue, with
      // running carried from one index to the next.
      if (v < kVersionInstances && width != KvvWidth::kByte) {
        uint16_t u = 0;
        ar >> u;
        index = u;
      } else {
        index = ReadKvvValue(ar, width, running);
      }
      // Later steps use the indices without checking, so none may pass the end of the positions.
      CheckIndex(index, mesh->positions.size());
    }
    if (v >= kVersionMeshFlags && Byte(ar) != 0) mesh->faceFlags = ReadKvvBits(ar, static_cast<size_t>(faceCount));
    FinishPolygonMesh(std::move(mesh), added);
  }
}

void CKvvReader::GiveRamp(CMeshElm& mesh) const {
  // A mesh drawn with a material of the scene shades by that material's ramp.
  if (mesh.materialIndex < 0 && CelShading(m_scene)) mesh.ramp = MakeRamp(mesh, m_scene.style, DoubledRamps(m_scene));
}

// Common end for meshes with stored and with instanced faces. Normals are computed only when none
// were read or copied, and before the volume and the instance receive the mesh.
void CKvvReader::FinishPolygonMesh(std::unique_ptr<CMeshElm> mesh, std::vector<size_t>& added) {
  if (mesh->normals.empty()) ComputeNormals(*mesh);
  GiveRamp(*mesh);
  if (m_volume) m_volume->AddMesh(*mesh, m_scene.zones);
  // A full copy, made before the move below empties the pointer; it already has its colours,
  // normals and ramp.
  if (m_defining != nullptr) m_defining->meshes.push_back(*mesh);
  m_scene.polygonCount += static_cast<int64_t>(mesh->faceSizes.size());
  added.push_back(m_scene.meshes.size());
  m_scene.meshes.push_back(std::move(mesh));
  if (m_scene.version < kVersionNodeShown || !m_nodeGroup) Show(*m_scene.meshes.back(), KvvLoadHooks::kShownCoarse);
}

void CKvvReader::PlaceMesh(CMeshElm& mesh, const CMatrix3D& placement) {
  // The image of the zero point is the placement's translation. Subtracting it leaves a normal
  // turned but not shifted: for a move by (5, 0, 0), the normal (0, 0, 1) becomes (5, 0, 1) and
  // then (0, 0, 1) again.
  const CVector3F origin = placement.Transform(CVector3F());
  for (CVector3F& p : mesh.positions) p = placement.Transform(p);
  if (mesh.quad) {
    for (CVector3F& corner : *mesh.quad) corner = placement.Transform(corner);
  }
  for (CVector3F& n : mesh.normals) {
    const CVector3F moved = placement.Transform(n);
    n = CVector3F(moved.x - origin.x, moved.y - origin.y, moved.z - origin.z);
  }
  // A patch panel's coarse geometry moves with it, as a copy of its own.
  if (mesh.coarse) {
    // The coarse mesh is held by a shared pointer, so moving it in place would also move it for
    // the instance it came from.
    mesh.coarse = std::make_shared<CMeshElm>(*mesh.coarse);
    PlaceMesh(*mesh.coarse, placement);
  }
}

void CKvvReader::ReadTexCoords(CArchive& ar, CMeshElm& mesh, const CMeshElm* definition) {
  const uint8_t v = m_scene.version;
  // A zero byte means the mesh has no coordinates, and texCoords stays empty.
  if (Byte(ar) == 0) return;
  if (definition != nullptr) {
    // Coordinates go with vertices one to one, so an instance with another number of them cannot
    // be used.
    if (definition->texCoords.size() != mesh.positions.size()) throw CArchiveException(CArchiveException::badIndex);
    mesh.texCoords = definition->texCoords;
    return;
  }
  CBox2F box;
  ar >> box.min.u >> box.min.v >> box.max.u >> box.max.v;
  const bool delta = v >= kVersionInstances && Byte(ar) != 0;
  mesh.texCoords.resize(mesh.positions.size());
  int32_t previous[2] = {0, 0};
  for (CTexCoord& t : mesh.texCoords) {
    uint32_t code[2];
    int steps = kKvvCode8Steps;
    // Format 4 always stores 16-bit codes, formats from 5 on do so when the delta flag is set, and
    // the rest use one byte per axis. steps must match the code's width, or the coordinates would
    // land at the wrong place in the box.
    if (v == kVersionWideTexCoords) {
      for (uint32_t& c : code) {
        uint16_t u = 0;
        ar >> u;
        c = u;
      }
      steps = kKvvCode16Steps;
    } else if (delta) {
      for (int axis = 0; axis < 2; ++axis) code[axis] = ReadDeltaCode(ar, previous[axis]);
      steps = kKvvCode16Steps;
    } else {
      for (uint32_t& c : code) c = Byte(ar);
    }
    t = KvvTexDecode(box, code, steps);
  }
}

void CKvvReader::Colorize(CMeshElm& mesh) {
  CKvvSceneParam& param = m_scene.param;
  // Must precede the comparison below, which looks at the levels it sets for this mesh's colour.
  param.SetLevels(mesh.color.data());
  // Each light byte of a channel maps once per mesh colour and light scales.
  if (mesh.color != m_mapColor || param.levels != m_mapLevels) {
    m_mapColor = mesh.color;
    m_mapLevels = param.levels;
    for (auto& channel : m_mapped) channel.fill(kUnmapped);
  }
  mesh.shadedColors.resize(mesh.rawColors.size());
  for (size_t i = 0; i < mesh.rawColors.size(); ++i) {
    for (int c = 0; c < 3; ++c) {
      const uint8_t light = mesh.rawColors[i][static_cast<size_t>(c)];
      // A channel has 256 possible light bytes, so a mesh of 10000 vertices calls MapChannel at
      // most 768 times in this loop. The entries are wider than a byte, which leaves room for the
      // unmapped mark.
      int16_t& mapped = m_mapped[static_cast<size_t>(c)][light];
      if (mapped == kUnmapped)
        mapped = static_cast<int16_t>(param.MapChannel(c, light, mesh.color[static_cast<size_t>(c)]));
      mesh.shadedColors[i][static_cast<size_t>(c)] = static_cast<uint8_t>(mapped);
    }
  }
  // Texture layers colour white surfaces: their light is mapped against white.
  if (mesh.layers.empty()) return;
  constexpr uint8_t kWhite = 255;
  // Mapped directly, without the table above, whose entries hold for the mesh's own colour and not
  // for white.
  mesh.layerColors.resize(mesh.rawColors.size());
  for (size_t i = 0; i < mesh.rawColors.size(); ++i)
    for (size_t c = 0; c < 3; ++c)
      mesh.layerColors[i][c] =
          static_cast<uint8_t>(param.MapChannel(static_cast<int>(c), mesh.rawColors[i][c], kWhite));
}

}  // namespace kvv
