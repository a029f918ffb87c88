/*
 * Writes a lit document to a viewer file: settings, cameras, scene box, rooms and textures go in
 * turn into an archive in memory, which the file frame then finishes on disk. CLightWriter holds
 * what the steps share. Texture numbers, the scene box and the part groups must be ready before
 * the first room, because mesh records refer to them. Each room becomes a list of items, and their
 * meshes pass through WriteMesh to WritePatches and WriteRecords. The calculated light arrives
 * through the callbacks of KvvLight, and a callback that is not set leaves its colours out.
 */
#include "light/export/LightViewer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "core/scene/element/ElementType.h"
#include "core/scene/projection/PrjAry.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "core/scene/viewerfile/KvvBlock.h"
#include "core/scene/viewerfile/KvvBox.h"
#include "core/scene/viewerfile/KvvCamera.h"
#include "core/scene/viewerfile/KvvHeader.h"
#include "core/scene/viewerfile/KvvMatrix.h"
#include "core/scene/viewerfile/KvvProjection.h"
#include "core/scene/viewerfile/KvvState.h"
#include "core/scene/viewerfile/KvvVector.h"
#include "light/doc/LightDoc.h"
#include "light/export/KvvColor.h"
#include "light/export/KvvFile.h"
#include "light/export/KvvLayers.h"
#include "light/export/KvvObjects.h"
#include "light/export/KvvQuad.h"
#include "light/export/KvvReport.h"
#include "light/export/KvvTextures.h"
#include "light/export/PartInstances.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/solver/exchange/LgtQuad.h"
#include "platform/io/Archive.h"
#include "platform/io/FormatText.h"
#include "platform/io/MemFile.h"
#include "platform/os/MessagePump.h"

namespace {

constexpr char kLightWhich[] = "lighting";
constexpr char kLightApplication[] = "Vessaro Ver.1.0.0";
constexpr char kLightTableHeader[] = " 部品番号  識別番号  ﾎﾟﾘｺﾞﾝ    共有      形状設定  判定  高精度  名前\n";
constexpr uint8_t kHiddenMesh = 3;
constexpr uint8_t kVersionInstances = 5;
constexpr uint8_t kVersionReservedValue = 6;
constexpr uint8_t kVersionPatchLayers = 7;
constexpr uint8_t kVersionNumbers = 8;
constexpr int32_t kPolygonTestBit = 0x40000000;
// Clears just the test bit: a shapeId of 0x40000005 is reported as number 5 with the mark 'P'.
constexpr int32_t kShapeNumberMask = static_cast<int32_t>(0xBFFFFFFF);
constexpr uint8_t kColorTailNone = 0;
constexpr uint8_t kColorTailCorners = 2;
constexpr int kCornerCount = 4;
constexpr double kMinPrecision = 0.001;
constexpr float kMergeFineBelow = 0.005f;
constexpr float kHalfProgress = 0.5f;
constexpr float kFirstStep = 0.05f;  // of a section's share, before its vertices merge
// The walk modes whose parts get boundary items of their own in beam and floor panels.
constexpr uint8_t kWalkNoEmbedding = 3;
constexpr uint8_t kWalkPassable = 5;
constexpr int8_t kTypeBoundaryItem = kTypePrt;
constexpr char kFrontBoundary[] = "DFP";
constexpr char kBackBoundary[] = "DBP";
// Texts of the walk modes in the report.
constexpr const char* kWalkTexts[] = {
    "", "  　　　　　　", "  　　部分判定", "  埋め込み禁止", "  　　貫通禁止", "  　通り抜け可", "  　高さ判定可"};

bool HasGeometry(const CLgtMsh* mesh) { return mesh != nullptr && (mesh->PatchCount() > 0 || mesh->PgnCount() > 0); }

// A hidden mesh still has geometry. WriteItem therefore makes a block for it, in which WriteMesh
// puts an empty record.
bool IsShown(const CLgtMsh* mesh) { return HasGeometry(mesh) && mesh->dspState != kHiddenMesh; }

// One item of a room: a panel, or a boundary item made for a walk-through part.
struct Item {
  const CLgtPanel* panel = nullptr;
  std::string name;
  const CLgtMsh* mesh = nullptr;
  // Not owned. The part of a back boundary item belongs to the empties list in WriteRoom, which
  // has to outlive the items.
  std::vector<const CLgtAtc*> parts;
  // When set, mesh stays null, and point and normal are written in its place.
  bool boundary = false;
  CVector3D point;
  CVector3D normal;
};

// The state of one export.
class CLightWriter {
 public:
  CLightWriter(CLightDoc& doc, const CKvvState& settings, const KvvLight& light, CKvvReport& report)
      : m_doc(doc), m_settings(settings), m_light(light), m_report(report) {}

  void CollectTextures(const CRC& rc);
  CBox3F SceneBox() const;
  void WriteRoom(CArchive& ar, CLgtRoom& room);
  std::vector<const CTexture*> Textures() const { return m_textures; }
  // Keyed by mesh address. A mesh not found here, as when parts optimisation is off, is written as
  // an ordinary one.
  std::unordered_map<const CLgtMsh*, PartInstance> instances;
  // The state's progress, with a pump of the waiting messages.
  void ShowProgress(float progress);
  // Shown meshes with polygon records: each takes an equal share of the second half.
  int RecordMeshes() const;
  // The share of the progress bar for one mesh with polygon records; WriteRecords advances by it.
  float progressStep = 0.0f;
  uint8_t version = kKvvWriterVersion;
  CBox3F sceneBox;
  int32_t coarser = 0;  // patches written coarser than calculated

 private:
  int16_t TextureIndex(const CTexture* texture) const;
  void Note(const CTexture* texture);
  void WriteItem(CArchive& ar, const CLgtRoom& room, const Item& item);
  void WriteMesh(CArchive& ar, const CLgtMsh* mesh, double tolerance);
  void WritePatches(CArchive& ar, const CLgtMsh& mesh, KvvInstance instance, CKvvQuadWriter* refined);
  void WriteRecords(CArchive& ar, const CLgtMsh& mesh, double tolerance, KvvInstance instance);
  KvvInstance InstanceOf(const CLgtMsh& mesh) const;
  void ReportSubItem(const CLgtRoom& room, const Item& item, const CLgtAtc& part);

  CLightDoc& m_doc;
  const CKvvState& m_settings;
  const KvvLight& m_light;
  CKvvReport& m_report;
  std::vector<const CTexture*> m_textures;
  // Several addresses may lead to one number, because equal textures are stored once.
  std::unordered_map<const CTexture*, int16_t> m_index;
  bool m_numbered = false;                   // the sub-item carries object numbers
  int32_t m_vertices16 = -1;                 // of the mesh written last; -1 without polygon records
  std::vector<const CProjection*> m_listed;  // the projection list of the mesh being written
};

void CLightWriter::Note(const CTexture* texture) {
  // A known address returns early, which spares the comparison with the whole list for textures
  // used by many meshes.
  if (texture == nullptr || m_index.contains(texture)) return;
  for (size_t i = 0; i < m_textures.size(); ++i) {
    // Textures with equal settings share the number of the first one met. If A, B and C are noted
    // and C equals A, the list is A, B and C maps to 0.
    if (m_textures[i]->IsEqual(texture) != 0) {
      m_index[texture] = static_cast<int16_t>(i);
      return;
    }
  }
  m_index[texture] = static_cast<int16_t>(m_textures.size());
  m_textures.push_back(texture);
}

int16_t CLightWriter::TextureIndex(const CTexture* texture) const {
  const auto found = texture != nullptr ? m_index.find(texture) : m_index.end();
  // -1 stands for no texture, and also for one that CollectTextures did not note. The record is
  // then written with its plain colour and no projection index.
  return found != m_index.end() ? found->second : int16_t{-1};
}

void CLightWriter::CollectTextures(const CRC& rc) {
  // With texturing off the list stays empty, so TextureIndex answers -1 throughout and the file
  // carries no textures.
  if (rc.texturing == 0) return;
  for (size_t r = 0; r < m_doc.rooms.size(); ++r) {
    const CLgtRoom& room = *m_doc.rooms[r];
    for (size_t p = 0; p < room.panels.size(); ++p) {
      const CLgtPanel& panel = *room.panels[p];
      if (panel.m_type == 0) continue;
      if (IsShown(panel.mesh.get())) Note(panel.texture);
      // The shown parts of a hidden panel (the openings in the hidden outer
      // walls) are written too, and need their textures.
      for (size_t a = 0; a < panel.parts.size(); ++a) {
        const CLgtMsh* mesh = panel.parts[a]->mesh.get();
        if (!IsShown(mesh)) continue;
        Note(mesh->txt);
        if (mesh->txtList != nullptr)
          for (int t = 0; t < mesh->txtList->GetSize(); ++t) Note(mesh->txtList->GetAt(t));
      }
    }
  }
}

CBox3F CLightWriter::SceneBox() const {
  // The box takes the first loop of each panel and the mesh points of its parts, hidden ones
  // included. WritePatches codes points as steps within this box, so it has to be complete before
  // a mesh is written.
  CBox3F box;
  box.Reset();
  for (size_t r = 0; r < m_doc.rooms.size(); ++r) {
    const CLgtRoom& room = *m_doc.rooms[r];
    if (!room.IsAlive()) continue;
    for (size_t p = 0; p < room.panels.size(); ++p) {
      const CLgtPanel& panel = *room.panels[p];
      if (!panel.loops.IsEmpty())
        for (const CVector3D& point : panel.loops[0]->points) box.AddPnt(CVector3F(point));
      for (size_t a = 0; a < panel.parts.size(); ++a)
        if (const CLgtMsh* mesh = panel.parts[a]->mesh.get())
          for (const CVector3D& point : mesh->points) box.AddPnt(CVector3F(point));
    }
  }
  box.CalcSize();
  return box;
}

void CLightWriter::ShowProgress(float progress) {
  // The value is stored before the pump, so that a handler run by it finds the new progress. Such
  // handlers run in the middle of the export.
  m_doc.state.progress = progress;
  m_doc.state.ratioChanged = 1;
  orv::PumpMessages();
}

int CLightWriter::RecordMeshes() const {
  int count = 0;
  // Null meshes may be passed: IsShown rejects them before PgnCount is read.
  const auto visit = [&count](const CLgtMsh* mesh) {
    if (IsShown(mesh) && mesh->PgnCount() > 0) ++count;
  };
  for (size_t r = 0; r < m_doc.rooms.size(); ++r) {
    const CLgtRoom& room = *m_doc.rooms[r];
    visit(room.molding1.get());
    visit(room.molding2.get());
    for (size_t p = 0; p < room.panels.size(); ++p) {
      visit(room.panels[p]->mesh.get());
      for (size_t a = 0; a < room.panels[p]->parts.size(); ++a) visit(room.panels[p]->parts[a]->mesh.get());
    }
  }
  return count;
}

KvvInstance CLightWriter::InstanceOf(const CLgtMsh& mesh) const {
  const auto found = instances.find(&mesh);
  // The sign of the number tells the role: in group 3 the defining mesh has -3 and its copies have
  // 3. Zero means no group.
  if (found == instances.end() || found->second.number == 0) return KvvInstance::kOrdinary;
  if (found->second.number < 0) return KvvInstance::kDefinition;
  // Only a copy with a matrix can do without points of its own, since the reader can place the
  // definition's points by that matrix.
  return found->second.matrix != nullptr ? KvvInstance::kCopyMoved : KvvInstance::kCopy;
}

void CLightWriter::WritePatches(CArchive& ar, const CLgtMsh& mesh, KvvInstance instance, CKvvQuadWriter* refined) {
  // A moved copy writes neither points nor edges. A copy without a matrix still writes both.
  if (instance != KvvInstance::kCopyMoved) {
    const std::vector<CVector3D> none;
    const std::vector<CVector3D>& added = refined != nullptr ? refined->AddedPoints() : none;
    // The added points follow the mesh's own, so the point numbers held by the existing edges stay
    // valid. The count has to cover both lists, as nothing separates them.
    ar << static_cast<int16_t>(mesh.points.size() + added.size());
    for (const std::vector<CVector3D>* points : {&mesh.points, &added}) {
      for (const CVector3D& point : *points) {
        uint32_t code[3];
        // Each coordinate becomes a 16-bit step within the scene box, so a point takes six bytes.
        // The box corners at the head of the file are needed to turn the steps back into
        // positions.
        sceneBox.Code(CVector3F(point), kKvvCode16Steps, code);
        for (uint32_t c : code) ar << static_cast<uint16_t>(c);
      }
    }
    const std::vector<CLgtEdg> noEdges;
    const std::vector<CLgtEdg>& addedEdges = refined != nullptr ? refined->AddedEdges() : noEdges;
    // Added edges come after the mesh's own for the same reason as the points: the edge numbers in
    // the patches must not shift.
    ar << static_cast<int16_t>(mesh.edges.size() + addedEdges.size());
    for (const std::vector<CLgtEdg>* edges : {&mesh.edges, &addedEdges})
      for (const CLgtEdg& edge : *edges) ar << static_cast<int16_t>(edge.from) << static_cast<int16_t>(edge.to);
  }
  if (refined != nullptr) {
    refined->WriteTable(ar);
  } else {
    ar << uint8_t{0};  // no quadtree vertex table
  }
  // The matrix needs both a texture and a placement; otherwise the single zero byte tells the
  // reader that none follows.
  const bool mapped = mesh.txt != nullptr && mesh.placement != nullptr;
  ar << static_cast<uint8_t>(mapped ? 1 : 0);
  if (mapped) WriteKvvMatrix(ar, *mesh.placement, kKvvMatrixProjection);
  for (const CLgtPat& patch : mesh.patches) {
    const int16_t texture = TextureIndex(patch.GetTxt());
    // The record up to its colour tail, with its sides.
    const auto head = [&](const std::array<int32_t, 4>& edges, const std::array<uint8_t, 4>& forward) {
      for (uint8_t c : KvvFaceColor(patch.GetMtl(), texture >= 0)) ar << c;
      // Object numbers are present only for a part whose shapeId has the test bit. WriteItem sets
      // m_numbered before it calls WriteMesh.
      if (version >= kVersionNumbers && m_numbered) ar << patch.attr.fourth;
      if (version >= kVersionPatchLayers) ar << KvvSelfIllumination(patch.GetMtl());
      ar << texture;
      // The projection index exists only after a texture number of 0 or more, so a reader must
      // look at that number first.
      if (texture >= 0) ar << static_cast<int16_t>(patch.prjIndex);
      if (version >= kVersionPatchLayers) WriteKvvLayerList(ar, KvvLayerList(patch.layers.get(), m_listed));
      for (int32_t edge : edges) ar << static_cast<int16_t>(edge);
      uint8_t directions = 0;
      for (int i = 0; i < kCornerCount; ++i)
        if (forward[static_cast<size_t>(i)] != 0) directions |= static_cast<uint8_t>(1u << i);
      ar << directions;
    };
    // The patch's position follows from its address, which works only while the loop takes patches
    // by reference from the vector itself.
    const auto index = static_cast<int32_t>(&patch - mesh.patches.data());
    const std::vector<KvvPatchPiece> pieces = refined != nullptr ? refined->PiecesOf(index)
                                                                 : std::vector<KvvPatchPiece>{};
    for (const KvvPatchPiece& piece : pieces) {
      // Each piece is a full record: it repeats the patch's colour, texture and layers and differs
      // in its sides and colour tail. The number of records written here has to agree with
      // PatchRecords, which WriteMesh has already written as the count.
      head(piece.edge, piece.edgeFwd);
      refined->WriteCellRecord(ar, piece);  // its colour tail
    }
    // The pieces stand in place of the patch, so the whole patch is not written as well.
    if (!pieces.empty()) continue;
    head(patch.edge, patch.edgeFwd);
    std::array<std::array<uint8_t, 3>, 4> corners{};
    if (refined != nullptr) {
      // A luminous patch of a refined mesh shows its emission.
      ar << kColorTailCorners;
      const std::array<uint8_t, 3> rgb = KvvEmissionColor(patch.GetMtl());
      // The corner form needs four colours, so the one emission colour is repeated for each
      // corner.
      for (int c = 0; c < kCornerCount; ++c) ar << rgb[0] << rgb[1] << rgb[2];
    } else if (m_light.patchColors && m_light.patchColors(patch, corners)) {
      ar << kColorTailCorners;
      for (const auto& rgb : corners) ar << rgb[0] << rgb[1] << rgb[2];
    } else {
      // Without colours the tail is this one byte; with them, twelve colour bytes follow it.
      ar << kColorTailNone;
    }
  }
  // Summed over the meshes, for the line WriteLightViewer adds to the report when the sum is above
  // zero.
  if (refined != nullptr) coarser += refined->Coarser();
}

void CLightWriter::WriteRecords(CArchive& ar, const CLgtMsh& mesh, double tolerance, KvvInstance instance) {
  // The records are first gathered as objects and written by one call at the end, because the
  // merge tolerance may depend on the extent of them together.
  std::vector<KvvObject> objects;
  objects.reserve(mesh.pgns.size());
  // Lit records are compacted only in a mesh with refined light, as readers of such meshes expect.
  const bool compacts = m_light.meshQuad && m_light.meshQuad(mesh) != nullptr;
  for (const CLgtPgn& record : mesh.pgns) {
    KvvObject object;
    object.writeColors = true;
    // Whether light exists is noted per record, so lit and unlit records can stand in one mesh.
    object.present = m_light.recordColors && m_light.recordColors(record, object.colors);
    object.textureIndex = TextureIndex(record.GetTxt());
    object.color = KvvFaceColor(record.GetMtl(), object.textureIndex >= 0);
    object.selfIllumination = KvvSelfIllumination(record.GetMtl());
    object.writeObjectNumber = m_numbered;
    object.objectNumber = record.attr.fourth;
    object.projectionIndex = static_cast<int16_t>(record.prjIndex);
    object.layers = KvvLayerList(record.layers.get(), m_listed);
    object.fitted = KvvTextureFitted(record.GetTxt());
    const CMaterial* material = record.GetMtl();
    // An emitting surface is one colour.
    object.singleColor = material != nullptr && material->m_emission > 0.0f;
    // This comes before the compaction below, which then leaves the colours alone: a single colour
    // belongs to the whole record and not to a vertex.
    if (object.singleColor && object.colors.size() > 1) object.colors.resize(1);
    // A lit record keeps only the vertices its faces use, renumbered in order of first use.
    CLgtPgn::Used used;
    if (object.present && compacts) used = record.UsedVertices();
    // Compaction is skipped when each vertex is in use, as renumbering would then save nothing.
    const bool compact = object.present && compacts && used.kept.size() < record.vtx.size();
    if (compact && !object.singleColor) {
      std::vector<std::array<uint8_t, 3>> colors;
      // Colours are taken in the order of used.kept, like the positions below, so that colour i
      // still belongs to vertex i. Vertices beyond the end of the colour list are passed over.
      for (const int32_t k : used.kept)
        if (static_cast<size_t>(k) < object.colors.size()) colors.push_back(object.colors[static_cast<size_t>(k)]);
      object.colors = std::move(colors);
    }
    const size_t count = compact ? used.kept.size() : record.vtx.size();
    for (size_t i = 0; i < count; ++i) {
      const CLgtVtx& v = record.vtx[compact ? static_cast<size_t>(used.kept[i]) : i];
      object.positions.push_back(v.pos);
      object.normals.push_back(v.normal);
      object.texCoords.push_back(CTexCoord{v.u, v.v});
    }
    object.faceSizes = record.faceSizes;
    object.indices = record.indices;
    if (compact) {
      // used(index) has to be the place of the vertex in used.kept, since the vertices were pushed
      // in that order. With kept = {5, 2, 7}, index 2 becomes 1.
      for (int32_t& index : object.indices) index = used(index);
    }
    objects.push_back(std::move(object));
  }
  KvvSectionSettings section;
  section.instance = instance;
  section.version = version;
  section.vertexOptimize = m_settings.vertexOptimize != 0;
  section.normalVector = m_settings.normalVector != 0;
  CBox3F box;
  box.Reset();
  for (const KvvObject& object : objects)
    for (const CVector3F& p : object.positions) box.AddPnt(p);
  box.CalcSize();
  // With geometry precision on, the tolerance grows with the mesh: a greatest length of 4000 and a
  // precision of 0.001 give 4. Otherwise the caller's value holds, which is the part's precision
  // factor, or 0 for panels and mouldings.
  section.tolerance = m_settings.useGeometryPrecision != 0
                          ? static_cast<double>(box.GetMaxLen()) * m_settings.geometryPrecision
                          : tolerance;
  section.uvPrecision = m_settings.uvPrecision;
  // Fine merging needs its switch and a precision below 0.005. The precision is compared here even
  // when useGeometryPrecision is off.
  section.fineMerge = m_settings.mergeFine != 0 && m_settings.geometryPrecision < kMergeFineBelow;
  // The starting point is read before ShowProgress changes it. Later positions are reckoned from
  // this copy, so a fraction of 1 lands exactly one step further on.
  const float base = m_doc.state.progress;
  ShowProgress(base + kFirstStep * progressStep);
  section.progress = [&](double fraction) { ShowProgress(base + static_cast<float>(fraction) * progressStep); };
  // Kept for ReportSubItem, which prints the number once the mesh is written.
  m_vertices16 = WriteKvvObjects(ar, objects, section).vertices16;
  // In these cases the mesh's share is completed here, whatever the callback has shown, so that
  // the next mesh starts from the right place.
  if (m_settings.vertexOptimize == 0 || instance == KvvInstance::kCopyMoved) ShowProgress(base + progressStep);
}

void CLightWriter::WriteMesh(CArchive& ar, const CLgtMsh* mesh, double tolerance) {
  // Reset first, so that a hidden mesh, or one with patches only, does not report the vertices of
  // the mesh before it.
  m_vertices16 = -1;
  if (!IsShown(mesh)) {
    // An empty record is just these two zero counts. No group number, matrices or projections
    // follow, in whatever version.
    ar << int16_t{0} << int16_t{0};
    return;
  }
  // Refined light needs patches, a quadtree for this mesh and a colour function. If one is
  // missing, quad is null and the patches are written whole.
  const CLgtQuad* quad = mesh->PatchCount() > 0 && m_light.meshQuad && m_light.quadColor ? m_light.meshQuad(*mesh)
                                                                                         : nullptr;
  std::optional<CKvvQuadWriter> refined;
  if (quad != nullptr) refined.emplace(*mesh, *quad, m_light.quadColor);
  // The count goes out before the patches, so the writer has to know beforehand how many pieces
  // the cut patches will make.
  const size_t patches = refined ? refined->PatchRecords() : mesh->patches.size();
  ar << static_cast<int16_t>(patches) << static_cast<int16_t>(mesh->PgnCount());
  const auto found = instances.find(mesh);
  const PartInstance* group = found != instances.end() ? &found->second : nullptr;
  if (version >= kVersionInstances) {
    // Only a positive number, a copy, is followed by the matrix byte. A definition or an ungrouped
    // mesh goes straight on to the next field.
    ar << (group != nullptr ? group->number : int16_t{0});
    if (group != nullptr && group->number > 0) {
      ar << static_cast<uint8_t>(group->matrix != nullptr ? 1 : 0);
      if (group->matrix != nullptr) WriteKvvMatrix(ar, *group->matrix, kKvvMatrixPlacement);
    }
  }
  if (version >= kVersionReservedValue) {
    const size_t count = mesh->prjMats != nullptr ? mesh->prjMats->size() : 0;
    ar << static_cast<int16_t>(count);
    for (size_t i = 0; i < count; ++i) WriteKvvMatrix(ar, (*mesh->prjMats)[i], kKvvMatrixProjection);
  }
  // Set before the patches and records are written, because their layer lists are built against
  // this list.
  m_listed = KvvLiveProjections(mesh->prjList.get());
  if (version >= kVersionPatchLayers)
    WriteKvvProjections(ar, m_listed, [&](const CTexture* t) { return TextureIndex(t); });
  const KvvInstance instance = InstanceOf(*mesh);
  if (mesh->PatchCount() > 0) WritePatches(ar, *mesh, instance, refined ? &*refined : nullptr);
  if (mesh->PgnCount() > 0) WriteRecords(ar, *mesh, tolerance, instance);
}

void CLightWriter::ReportSubItem(const CLgtRoom& room, const Item& item, const CLgtAtc& part) {
  // Call this straight after the part's WriteMesh: m_vertices16 still describes that mesh. The
  // counter runs on through the rooms, since only Begin resets it.
  ++m_report.partCounter;
  const int32_t polygons = part.mesh != nullptr ? part.mesh->GetPgnNum() : 0;
  std::string line;
  // Parts without an identification get ten blanks, the width of the number, colon and mark in the
  // other branch, so the polygon column stays in line.
  if (part.identify == 0 || part.shapeId < 0)
    line = FormatText(" %8d          %8d", m_report.partCounter, polygons);
  else
    line = FormatText(" %8d%8d:%c%8d", m_report.partCounter, part.shapeId & kShapeNumberMask,
                      (part.shapeId & kPolygonTestBit) != 0 ? 'P' : 'B', polygons);
  const auto group = part.mesh != nullptr ? instances.find(part.mesh.get()) : instances.end();
  if (group == instances.end() || group->second.number == 0)
    line += std::string(8, ' ');
  else
    line += FormatText("%6d:%c", std::abs(group->second.number),
                       group->second.number < 0 ? 'O' : (group->second.matrix != nullptr ? 'V' : 'E'));
  // A walk mode beyond the table adds no text, and the index stays within the table.
  line += part.walkMode < std::size(kWalkTexts) ? kWalkTexts[part.walkMode] : "";
  // The level is printed only when the part's precision factor has an effect, that is above 0.001;
  // six blanks hold its column otherwise.
  line += part.GetPrecisionFactor() > kMinPrecision ? FormatText("%6d", part.precisionLevel) : std::string(6, ' ');
  line += m_vertices16 >= 0 ? FormatText("%8d", m_vertices16) : std::string(8, ' ');
  line += FormatText("  %s/%s/%s\n", room.GetTreeInfo()->GetName().c_str(), item.name.c_str(),
                     part.GetTreeInfo()->GetName().c_str());
  m_report.Write(line);
}

void CLightWriter::WriteItem(CArchive& ar, const CLgtRoom& room, const Item& item) {
  // An item with nothing to write is an int32 zero where the packed block would stand. Boundary
  // items do not end up here, because each has a part.
  if (!HasGeometry(item.mesh) && item.parts.empty()) {
    ar << int32_t{0};
    return;
  }
  CMemFile file;
  CArchive block(&file, CArchive::store);
  if (item.boundary) {
    // The pair of -1 stands where a mesh has its patch and record counts, which are not negative,
    // and so marks the plane that follows.
    block << int16_t{-1} << int16_t{-1};
    if (version >= kVersionInstances) block << int16_t{0};
    WriteKvvVector(block, item.point);
    WriteKvvVector(block, item.normal);
  } else {
    // A panel's own mesh carries no object numbers; the flag may still be set for the part before
    // it.
    m_numbered = false;
    WriteMesh(block, item.mesh, 0.0);
  }
  // The count includes the parts skipped below. Each of those is written as one zero byte, so the
  // list keeps its length and order.
  block << static_cast<int16_t>(item.parts.size());
  for (const CLgtAtc* part : item.parts) {
    // The alive test applies to panel items only. WriteRoom marks a walk-through part as not alive
    // to drop it from its panel, yet the same part has to be written in its front boundary item.
    if (part == nullptr || !IsShown(part->mesh.get()) || (!item.boundary && !part->IsAlive())) {
      block << uint8_t{0};
      continue;
    }
    block << part->walkMode;
    // A negative shapeId cancels the identification, so no number follows the byte.
    const uint8_t identify = part->shapeId < 0 ? 0 : part->identify;
    if (version >= kVersionReservedValue) {
      block << identify;
      if (identify == 1) block << part->shapeId;
    }
    // Decided before WriteMesh, which passes the flag on to the patch and record writers.
    m_numbered = identify == 1 && (part->shapeId & kPolygonTestBit) != 0;
    WriteMesh(block, part->mesh.get(), part->GetPrecisionFactor());
    ReportSubItem(room, item, *part);
  }
  // The block is closed before its bytes are taken, so that nothing is left waiting in the
  // archive.
  block.Close();
  WriteZipBlock(ar, file.Detach());
  m_numbered = false;
}

// The boundary planes of a walk-through part: through the centre of its
// points, across the horizontal direction (0 or 90 degrees) in which the
// part is thinner.
void BoundaryPlanes(const CLgtMsh& mesh, Item& front, Item& back) {
  CVector3D centre;
  for (const CVector3D& p : mesh.points) centre = centre + p;
  // The test avoids a division by zero for a mesh without points.
  if (!mesh.points.empty()) centre = centre * (1.0 / static_cast<double>(mesh.points.size()));
  const CVector3D directions[2] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}};
  double low[2] = {0.0, 0.0};
  double high[2] = {0.0, 0.0};
  for (int d = 0; d < 2; ++d) {
    bool first = true;
    for (const CVector3D& p : mesh.points) {
      const double along = (p - centre).Dot(directions[d]);
      // The first point sets both ends. Extents are measured from the centre, so low is the
      // distance to the back plane with its sign, and high that to the front plane.
      low[d] = first ? along : std::min(low[d], along);
      high[d] = first ? along : std::max(high[d], along);
      first = false;
    }
  }
  // A part 0.2 wide in x and 3 in y gives 0, so its planes stand across x. Equal extents give 1.
  const int d = high[0] - low[0] < high[1] - low[1] ? 0 : 1;
  // With the centre at x = 5 and extents from -0.1 to 0.1, the front plane stands at 5.1 and faces
  // +x, and the back one at 4.9 and faces -x.
  front.point = centre + directions[d] * high[d];
  front.normal = directions[d];
  back.point = centre + directions[d] * low[d];
  back.normal = directions[d] * -1.0;
}

void CLightWriter::WriteRoom(CArchive& ar, CLgtRoom& room) {
  // The items are gathered first and written afterwards, because their count stands ahead of them
  // in the file.
  std::vector<Item> items;
  // Owns the made-up parts that the back items point to, so it must live until the last WriteItem
  // has returned.
  std::vector<std::unique_ptr<CLgtAtc>> empties;
  std::vector<CLgtAtc*> hidden;
  for (size_t p = 0; p < room.panels.size(); ++p) {
    CLgtPanel& panel = *room.panels[p];
    // Panels of type 0 are left out here and in CollectTextures alike, so the textures gathered
    // match what is written.
    if (panel.m_type == 0) continue;
    Item item;
    item.panel = &panel;
    item.name = panel.GetTreeInfo()->GetName();
    item.mesh = panel.mesh.get();
    // Parts that later move to boundary items are listed here too; in this item they come out as a
    // zero byte.
    for (size_t a = 0; a < panel.parts.size(); ++a) item.parts.push_back(panel.parts[a]);
    items.push_back(item);
    // Boundary items are made for beam and floor panels only. In other panels a part with the same
    // walk mode stays in its panel's item.
    if (panel.m_type != kTypeBemPnl && panel.m_type != kTypeFlrPnl) continue;
    for (size_t a = 0; a < panel.parts.size(); ++a) {
      CLgtAtc* part = panel.parts[a];
      if (part->walkMode < kWalkNoEmbedding || part->walkMode > kWalkPassable || part->mesh == nullptr) continue;
      // The part leaves the panel's item for a pair of boundary items of its own.
      part->SetAlive(false);
      hidden.push_back(part);
      Item front;
      front.name = kFrontBoundary;
      front.boundary = true;
      // The front item carries the real part with its mesh; the back one gets a part without a
      // mesh, for which WriteItem writes a single zero byte.
      front.parts = {part};
      Item back;
      back.name = kBackBoundary;
      back.boundary = true;
      empties.push_back(std::make_unique<CLgtAtc>(kCategoryAtc, kTypeBoundaryItem));
      empties.back()->walkMode = part->walkMode;
      back.parts = {empties.back().get()};
      BoundaryPlanes(*part->mesh, front, back);
      items.push_back(front);
      items.push_back(back);
    }
  }
  // Each moved part adds two items: six panels with one such part give 8.
  ar << static_cast<int16_t>(items.size());
  for (const Item& item : items) WriteItem(ar, room, item);
  for (CLgtAtc* part : hidden) part->SetAlive(true);
  // A room with moulding meshes writes both records, the cornice first and
  // then the skirting, a hidden or empty one as the empty record.
  if (room.molding1 == nullptr && room.molding2 == nullptr) {
    // The int32 zero again takes the place of a packed block, here for a room without mouldings.
    ar << int32_t{0};
    return;
  }
  CMemFile file;
  CArchive block(&file, CArchive::store);
  // Mouldings are not parts and carry no object numbers.
  m_numbered = false;
  WriteMesh(block, room.molding2.get(), 0.0);
  WriteMesh(block, room.molding1.get(), 0.0);
  block.Close();
  WriteZipBlock(ar, file.Detach());
}

// A mesh whose refined patches are cut adds points and edges of its own,
// which a copy placed by a transform does not write: every group holding
// such a mesh is written as ordinary meshes.
void UngroupCutMeshes(std::unordered_map<const CLgtMsh*, PartInstance>& instances, const KvvLight& light) {
  // Without quadtrees no patch is cut, so the groups can stay as they are.
  if (!light.meshQuad) return;
  std::set<int> cut;
  // Two passes are needed: a cut may turn up in one member of a group after others have been
  // visited, and the group has to be dissolved as a whole.
  for (const auto& [mesh, instance] : instances) {
    const CLgtQuad* quad = instance.number != 0 ? light.meshQuad(*mesh) : nullptr;
    if (quad != nullptr && CKvvQuadWriter::CutsPatches(*mesh, *quad)) cut.insert(std::abs(instance.number));
  }
  for (auto& [mesh, instance] : instances) {
    // A definition and its copies differ only in sign, so the absolute number finds them together.
    // Zero is not in the set, because ungrouped meshes are not tested above.
    if (!cut.contains(std::abs(instance.number))) continue;
    instance.number = 0;
    instance.matrix.reset();
  }
}

}  // namespace

int WriteLightViewer(CLightDoc& doc, const std::string& path, CRC* rc, std::vector<CBMP*>* icons,
                     const CKvvState& settings, const KvvLight& light, const KvvReductionQuestion& ask) {
  CKvvFileFrame frame(icons);
  if (rc == nullptr) return 0;
  CKvvReport report;
  CLightWriter writer(doc, settings, light, report);
  const uint8_t version = writer.version;
  report.Begin(path, kLightWhich, kLightApplication, version, settings, kLightTableHeader);

  CMemFile file;
  CArchive ar(&file, CArchive::store);
  frame.Begin(ar, settings, version);
  ar << light.gamma;
  if (version >= kVersionReservedValue) {
    const bool optimize = version > kVersionReservedValue && settings.colorOptimize != 0;
    // The sign carries the colour optimisation: a contrast of 1.5 goes out as -1.5 when it is on.
    // Version 6 gets the plain value, as the switch counts only above it.
    ar << (optimize ? -light.contrast : light.contrast);
    for (uint8_t b : light.balance) ar << b;
  }
  ar << KvvChannel(rc->backColor.r) << KvvChannel(rc->backColor.g) << KvvChannel(rc->backColor.b);
  const CCamera& current = rc->camera;
  // The view the file opens on, then every viewpoint of the document in its
  // order, so that the viewers list them as the lighting window does. The
  // view carries the name of the last viewpoint chosen, also once it has
  // moved away: it is written with the name of the viewpoint it shows, or
  // none, and the viewers list it apart only when it shows none.
  std::vector<const CCameraElm*> viewpoints;
  std::string currentName;
  for (int i = 0; i < doc.cameras.GetSize(); ++i) {
    const CCameraElm* camera = doc.cameras.GetAt(i);
    // Empty entries are dropped before the count is written, so the count matches the cameras that
    // follow.
    if (camera == nullptr) continue;
    viewpoints.push_back(camera);
    // The search for a name stops at the first named viewpoint that shows the current view; later
    // matches do not replace it.
    if (currentName.empty() && camera->m_camera.IsSameView(current)) currentName = camera->GetTreeInfo()->GetName();
  }
  WriteKvvCamera(ar, current, currentName);
  ar << static_cast<uint8_t>(viewpoints.size());
  for (const CCameraElm* camera : viewpoints) WriteKvvCamera(ar, camera->m_camera, camera->GetTreeInfo()->GetName());
  if (version >= kVersionReservedValue) ar << settings.reservedValue;

  writer.CollectTextures(*rc);
  writer.sceneBox = writer.SceneBox();
  if (version >= kVersionInstances && settings.partsOptimize != 0) {
    // The groups must be found and the cut ones dissolved before the rooms are written, since
    // WriteMesh writes the group numbers straight from this map.
    writer.instances = IdentifyParts(doc, settings.vertexOptimize != 0);
    UngroupCutMeshes(writer.instances, light);
  }
  WriteKvvVector(ar, writer.sceneBox.min);
  WriteKvvVector(ar, writer.sceneBox.max);
  // The rooms fill the bar from one half to the end.
  writer.ShowProgress(kHalfProgress);
  // Four meshes with records get 0.125 each. With none the step is 0, which also avoids the
  // division by zero.
  writer.progressStep = writer.RecordMeshes() > 0 ? kHalfProgress / static_cast<float>(writer.RecordMeshes()) : 0.0f;

  ar << static_cast<int16_t>(doc.rooms.size());
  for (size_t r = 0; r < doc.rooms.size(); ++r) writer.WriteRoom(ar, *doc.rooms[r]);
  if (version >= kVersionReservedValue) ar << settings.reservedValue;
  // The sum is complete only once the rooms are written; the line comes between the parts and the
  // texture section.
  if (writer.coarser > 0) report.Write(FormatText("patches written coarser than calculated: %d\n", writer.coarser));
  // The list comes after the rooms that refer to it by number, so its order has to be the one
  // CollectTextures fixed.
  WriteKvvTextures(ar, writer.Textures(), settings, version, &report, ask);
  ar.Close();

  std::vector<uint8_t> bytes = file.Detach();
  // When the viewer file fails, no report is written either.
  if (!frame.Finish(bytes, path)) return 0;
  // The result is not looked at: the export counts as done once the viewer file is finished.
  report.Close(frame.IconBytes(), static_cast<int64_t>(bytes.size()));
  return 1;
}
