/*
 * Writes and reads one mesh: its own materials, textures and projections, then the counts, points,
 * edges, patches and polygon records, with the calculated light after each element. Elements name
 * their material and texture by position, in the mesh's own list when it has one and otherwise in
 * the document's, so the lists are read before the elements. When storing, light comes from the
 * calculation's records of the mesh. When loading, it is handed out through lists.records and
 * lists.quads under the mesh's address, for the caller to apply once a calculation exists.
 */
#include "light/file/KvrMesh.h"

#include <algorithm>
#include <numeric>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/PgnAttr.h"
#include "core/scene/projection/PrjAry.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/file/KvrRead.h"
#include "light/mesh/LgtMsh.h"
#include "light/mesh/PlacedLayers.h"
#include "light/solver/driver/LgtClc.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/ArchiveRecord.h"

namespace {

using kvr::Damaged;
using kvr::Get;

// The kVersion constants give the lowest format version that holds a field. From an older file
// nothing is read for it, and the member stays as it was constructed.
constexpr int kVersionTextures = 9;
constexpr int kVersionFrames = 10;
constexpr int kVersionProjections = 11;
constexpr int kVersionDistinct = 5;
constexpr int kVersionActive = 7;
constexpr int kEnergySums = 3;
// These sizes weigh a count against the bytes left before memory is taken, so they must not exceed
// what a record really occupies. A vertex is eight floats, 32 bytes.
constexpr size_t kVertexBytes = 8 * sizeof(float);
constexpr size_t kPointBytes = 3 * sizeof(double);
constexpr size_t kMatrixBytes = 16 * sizeof(double);
constexpr size_t kEdgeBytes = 2 * sizeof(int32_t);
// The least a polygon record takes in any format: its material index, its
// face and vertex counts and the flag of its light record.
constexpr size_t kPgnRecordMinBytes = 3 * sizeof(int32_t) + sizeof(uint8_t);
constexpr int kCornerCount = 4;
constexpr int kVersionReceived = 8;
// This value stands in the byte that holds the sides in the grid form, so a grid record must not
// have sides of 8.
constexpr uint8_t kQuadtreeForm = 8;
constexpr uint8_t kGridSide = 2;
constexpr uint8_t kNoCellCodes = 1;
constexpr size_t kChannels = 3;
constexpr size_t kContributionBytes = sizeof(uint8_t) + sizeof(float);

// The position of an entry, -1 for none: in the mesh's own list when it has
// one, else among the document's written entries.
template <typename Ary, typename T>
int32_t IndexIn(const Ary* own, const std::vector<T*>* document, const T* item) {
  // When the mesh has its own list the document's is not searched. EntryOf chooses in the same
  // way, so an index is resolved in the list it was counted in.
  if (item == nullptr) return -1;
  if (own != nullptr) return own->GetIndex(item);
  if (document == nullptr) return -1;
  const auto at = std::find(document->begin(), document->end(), item);
  return at != document->end() ? static_cast<int32_t>(at - document->begin()) : -1;
}

template <typename Ary, typename T>
T* EntryOf(const Ary* own, const std::vector<T*>* document, int32_t index) {
  // Any negative index means none. One at or past the end, or one with no list to look in, is
  // damage.
  if (index < 0) return nullptr;
  if (own != nullptr) {
    if (index >= own->GetSize()) Damaged();
    return own->GetAt(index);
  }
  if (document == nullptr || index >= static_cast<int32_t>(document->size())) Damaged();
  return (*document)[static_cast<size_t>(index)];
}

void StoreVertex(CArchive& ar, const CLgtVtx& v) { ar << v.pos << v.normal << v.u << v.v; }

CLgtVtx LoadVertex(CArchive& ar) {
  CLgtVtx v;
  ar >> v.pos >> v.normal >> v.u >> v.v;
  return v;
}

void StoreLeading(CArchive& ar, const CLgtElement& element, const CLgtMsh& mesh, const KvrLists& lists) {
  ar << element.active;
  ar << IndexIn(mesh.mtlList.get(), lists.materials, element.mtl);
  ar << IndexIn(mesh.txtList.get(), lists.textures, element.txt);
  // Without a texture the frame index has no use and goes out as -1, whatever the element holds.
  // LoadLeading applies the same rule.
  ar << (element.txt != nullptr ? element.prjIndex : int32_t{-1});
  lgt::WriteLayers(ar, element.layers.get(), mesh.prjList.get());
}

void LoadLeading(CArchive& ar, CLgtElement& element, CLgtMsh& mesh, const KvrLists& lists) {
  if (lists.version >= kVersionActive) ar >> element.active;
  int32_t index = -1;
  ar >> index;
  element.mtl = EntryOf(mesh.mtlList.get(), lists.materials, index);
  if (lists.version >= kVersionTextures) {
    ar >> index;
    element.txt = EntryOf(mesh.txtList.get(), lists.textures, index);
  }
  if (lists.version >= kVersionFrames) {
    ar >> element.prjIndex;
    const int32_t frames = mesh.prjMats != nullptr ? static_cast<int32_t>(mesh.prjMats->size()) : 0;
    // The frames are already loaded, so the index can be checked here: with two frames, -1, 0 and
    // 1 pass. The check comes before the reset below, so a bad index is caught even on an element
    // without a texture.
    if (element.prjIndex < -1 || element.prjIndex >= frames) Damaged();
    if (element.txt == nullptr) element.prjIndex = -1;
  }
  if (lists.version >= kVersionProjections) element.layers = lgt::ReadLayers(ar, mesh.prjList.get());
  // The mesh is on the heap, so this address stays good when LoadKvrMesh returns it.
  element.owner = &mesh;
}

void StoreRgb(CArchive& ar, const std::array<float, 3>& rgb) { ar << rgb[0] << rgb[1] << rgb[2]; }
void LoadRgb(CArchive& ar, std::array<float, 3>& rgb) { ar >> rgb[0] >> rgb[1] >> rgb[2]; }

// The grid form of a patch's record: its optics and the light of its four
// receiving points, in point order.
void StorePatchRecord(CArchive& ar, const CElmClc* rec) {
  ar << static_cast<uint8_t>(rec != nullptr ? 1 : 0);
  if (rec == nullptr) return;
  ar << rec->sides << kGridSide << kGridSide << kNoCellCodes;
  StoreRgb(ar, rec->reflect);
  StoreRgb(ar, rec->unshot);
  StoreRgb(ar, rec->received);
  // No count is written with the points. LoadPatchRecord expects kCornerCount of them, so a record
  // has to hold exactly four.
  for (const CRecvPoint& p : rec->points) StoreRgb(ar, p.light);
}

// A polygon record's record: sides, area, what is left to shoot, whether it
// emits and what it received, then each vertex's light and dimming contributions.
void StorePgnRecord(CArchive& ar, const CElmClc* rec) {
  ar << static_cast<uint8_t>(rec != nullptr ? 1 : 0);
  if (rec == nullptr) return;
  ar << static_cast<int32_t>(rec->sides) << rec->area;
  StoreRgb(ar, rec->unshot);
  // The flag is stored as a float, and LoadPgnRecord turns any value other than 0 into 1.
  ar << static_cast<float>(rec->luminous);
  StoreRgb(ar, rec->received);
  for (const CRecvPoint& p : rec->points) {
    StoreRgb(ar, p.light);
    // The reader takes as many pairs as this count says, so Count() must agree with the length of
    // ids.
    ar << p.groups.Count();
    for (size_t i = 0; i < p.groups.ids.size(); ++i) ar << p.groups.ids[i] << p.groups.weights[i];
  }
}

// Reads a patch's record into rec; false when the flag says there is none
// or it is in the quadtree form, which goes to quad.
bool LoadPatchRecord(CArchive& ar, CElmClc& rec, const KvrLists& lists, KvrQuadMesh& quad, int32_t patch) {
  const int version = lists.version;
  if (Get<uint8_t>(ar) == 0) return false;
  ar >> rec.sides;
  if (rec.sides == kQuadtreeForm) {
    quad.patches.push_back(LoadKvrQuadPatch(ar, version));
    quad.patches.back().patch = patch;
    return false;
  }
  const auto cols = Get<uint8_t>(ar);
  const auto rows = Get<uint8_t>(ar);
  const auto noCodes = Get<uint8_t>(ar);
  // Only the 2 by 2 grid without cell codes is understood. The data of another shape would differ
  // in length, so the record is refused here, before the reads fall out of step.
  if (cols != kGridSide || rows != kGridSide || noCodes != kNoCellCodes)
    throw CArchiveException(CArchiveException::badSchema);
  LoadRgb(ar, rec.reflect);
  LoadRgb(ar, rec.unshot);
  if (version >= kVersionReceived) LoadRgb(ar, rec.received);
  rec.points.assign(static_cast<size_t>(kCornerCount), CRecvPoint());
  for (CRecvPoint& p : rec.points) LoadRgb(ar, p.light);
  return true;
}

bool LoadPgnRecord(CArchive& ar, CElmClc& rec, size_t vertices, int version) {
  if (Get<uint8_t>(ar) == 0) return false;
  rec.sides = static_cast<uint8_t>(Get<int32_t>(ar));
  ar >> rec.area;
  LoadRgb(ar, rec.unshot);
  rec.luminous = static_cast<uint8_t>(Get<float>(ar) != 0.0f ? 1 : 0);
  if (version >= kVersionReceived) LoadRgb(ar, rec.received);
  // Each vertex takes at least three floats and a count, 16 bytes, so 1000 vertices need 16000
  // bytes left. Testing this first keeps a short file from causing a large allocation.
  if (vertices * (kChannels * sizeof(float) + sizeof(int32_t)) > ar.Remaining())
    throw CArchiveException(CArchiveException::endOfFile);
  rec.points.assign(vertices, CRecvPoint());
  for (CRecvPoint& p : rec.points) {
    LoadRgb(ar, p.light);
    const int32_t n = ar.ReadCount(kContributionBytes);
    for (int32_t i = 0; i < n; ++i) {
      const auto id = Get<uint8_t>(ar);
      const auto weight = Get<float>(ar);
      if (p.groups.Add(id, weight) == 0) Damaged();
    }
  }
  return true;
}

}  // namespace

namespace {

void StoreTextures(CArchive& ar, const CTextureAry& textures) {
  ar << static_cast<int32_t>(textures.GetSize());
  for (int i = 0; i < textures.GetSize(); ++i) CTexture::Write(ar, *textures.GetAt(i));
}

}  // namespace

// Reads a texture in two steps, its fields and then its picture. When no picture comes back the
// texture is returned without one. LoadKvrFrom uses this for the document's textures too.
std::unique_ptr<CTexture> LoadKvrTexture(CArchive& ar) {
  auto texture = std::make_unique<CTexture>();
  CTexture::Read(ar, *texture);
  if (std::unique_ptr<CBMP> picture = CTexture::ReadTexturePicture(ar))
    texture->SetPictureWithColor(std::move(picture));
  return texture;
}

void StoreKvrMesh(CArchive& ar, const CLgtMsh& mesh, const KvrLists& lists) {
  // A missing list and an empty one are both written as a count of 0, and LoadKvrMesh makes no
  // list for either.
  const int32_t materialCount = mesh.mtlList != nullptr ? mesh.mtlList->GetSize() : 0;
  ar << materialCount;
  for (int32_t i = 0; i < materialCount; ++i) CMaterial::Write(ar, *mesh.mtlList->GetAt(i));
  ar << IndexIn(mesh.mtlList.get(), lists.materials, mesh.mtl);
  if (mesh.txtList != nullptr)
    StoreTextures(ar, *mesh.txtList);
  else
    ar << int32_t{0};
  ar << IndexIn(mesh.txtList.get(), lists.textures, mesh.txt);
  const size_t frames = mesh.prjMats != nullptr ? mesh.prjMats->size() : 0;
  ar << static_cast<int32_t>(frames);
  for (size_t i = 0; i < frames; ++i) ar << (*mesh.prjMats)[i];
  const int32_t projections = mesh.prjList != nullptr ? mesh.prjList->GetSize() : 0;
  ar << projections;
  // A projection is written against the mesh's own textures when it has a list and against the
  // document's otherwise. LoadKvrMesh has to pick the same way.
  for (int32_t i = 0; i < projections; ++i)
    mesh.prjList->GetAt(i)->Write(ar, mesh.txtList != nullptr ? mesh.txtList.get() : lists.documentTextures);
  ar << mesh.panelMesh << mesh.dspState;
  // Null when there is no computed light or none for this mesh. The energies then go out as zeros
  // and the flags as 0, so the layout stays the same.
  CMeshClc* records = lists.clc != nullptr ? lists.clc->RecordsOf(&mesh) : nullptr;
  for (int i = 0; i < kEnergySums; ++i)
    ar << (records != nullptr ? static_cast<float>(records->refEnergy[static_cast<size_t>(i)]) : 0.0f);
  const bool refined = records != nullptr && KvrStoresQuad(mesh, records->quad);
  ar << static_cast<uint8_t>(refined ? 1 : 0);
  if (refined) StoreKvrRefinement(ar, mesh, records->quad);
  ar << mesh.PatchCount() << mesh.PgnCount() << static_cast<int32_t>(mesh.edges.size())
     << static_cast<int32_t>(mesh.points.size());
  for (const CVector3D& p : mesh.points) ar << p;
  for (const CLgtEdg& e : mesh.edges) ar << e.from << e.to << e.distinct;
  // An element's record, by its position in the mesh.
  const auto recordOf = [](const std::vector<CElmClc>* all, size_t i) {
    return all != nullptr && i < all->size() ? &(*all)[i] : nullptr;
  };
  for (const CLgtPat& patch : mesh.patches) {
    StoreLeading(ar, patch, mesh, lists);
    for (int c = 0; c < kCornerCount; ++c) {
      ar << patch.edge[static_cast<size_t>(c)] << patch.edgeFwd[static_cast<size_t>(c)];
      StoreVertex(ar, patch.vtx[static_cast<size_t>(c)]);
    }
    CPgnAttr::Write(ar, patch.attr);
    // The position is worked out from the element's address, so the loop must run over
    // mesh.patches by reference; a copy would give a meaningless number.
    const auto i = static_cast<size_t>(&patch - mesh.patches.data());
    const CElmClc* rec = recordOf(records != nullptr ? &records->pats : nullptr, i);
    // A negative key marks a patch outside the quadtree. It keeps the grid form, so one refined
    // mesh can hold patches in both forms.
    if (refined && rec != nullptr && records->quad.patchKey[i] >= 0) {
      // The 1 is the same presence flag StorePatchRecord writes, and the form number follows where
      // the sides would be.
      ar << uint8_t{1} << kQuadtreeForm;
      StoreKvrQuadPatch(ar, records->quad, *rec, static_cast<int32_t>(i));
    } else {
      StorePatchRecord(ar, rec);
    }
  }
  for (const CLgtPgn& record : mesh.pgns) {
    StoreLeading(ar, record, mesh, lists);
    ar << static_cast<int32_t>(record.faceSizes.size()) << static_cast<int32_t>(record.vtx.size());
    for (uint8_t size : record.faceSizes) ar << size;
    for (int32_t index : record.indices) ar << index;
    for (const CLgtVtx& v : record.vtx) StoreVertex(ar, v);
    CPgnAttr::Write(ar, record.attr);
    StorePgnRecord(
        ar, recordOf(records != nullptr ? &records->pgns : nullptr, static_cast<size_t>(&record - mesh.pgns.data())));
  }
}

std::unique_ptr<CLgtMsh> LoadKvrMesh(CArchive& ar, const KvrLists& lists) {
  const ArchiveRecordScope reading(ar, "ﾒｯｼｭ");
  auto mesh = std::make_unique<CLgtMsh>();
  const int32_t materialCount = ar.ReadCount();
  if (materialCount > 0) {
    mesh->mtlList = std::make_unique<CMaterialAry>();
    for (int32_t i = 0; i < materialCount; ++i) {
      auto material = std::make_unique<CMaterial>();
      CMaterial::Read(ar, *material);
      mesh->mtlList->Append(std::move(material));
    }
  }
  int32_t index = -1;
  ar >> index;
  // The index refers to the list read just before it, so the list must already be complete.
  mesh->mtl = EntryOf(mesh->mtlList.get(), lists.materials, index);
  if (lists.version >= kVersionTextures) {
    const int32_t textureCount = ar.ReadCount();
    if (textureCount > 0) {
      mesh->txtList = std::make_unique<CTextureAry>();
      for (int32_t i = 0; i < textureCount; ++i) mesh->txtList->Append(LoadKvrTexture(ar));
    }
    ar >> index;
    mesh->txt = EntryOf(mesh->txtList.get(), lists.textures, index);
  }
  if (lists.version >= kVersionFrames) {
    const int32_t frames = ar.ReadCount(kMatrixBytes);
    if (frames > 0) {
      mesh->prjMats = std::make_unique<std::vector<CMatrix3D>>(static_cast<size_t>(frames));
      for (CMatrix3D& m : *mesh->prjMats) ar >> m;
    }
  }
  if (lists.version >= kVersionProjections) {
    const int32_t projections = ar.ReadCount();
    if (projections > 0) {
      mesh->prjList = std::make_unique<CPrjAry>();
      CTextureAry* textures = mesh->txtList != nullptr ? mesh->txtList.get() : lists.documentTextures;
      for (int32_t i = 0; i < projections; ++i) {
        std::unique_ptr<CProjection> projection = ReadProjection(ar, textures);
        if (projection == nullptr) Damaged();
        mesh->prjList->Append(std::move(projection));
      }
    }
  }
  ar >> mesh->panelMesh >> mesh->dspState;
  // Light is gathered here and handed out at the end, so a read that throws leaves lists.records
  // and lists.quads without an entry for this mesh.
  CMeshClc computed;
  for (int i = 0; i < kEnergySums; ++i) computed.refEnergy[static_cast<size_t>(i)] = Get<float>(ar);
  KvrQuadMesh quad;
  const bool refined = Get<uint8_t>(ar) != 0;
  if (refined) LoadKvrRefinement(ar, quad);
  int32_t patches = 0, records = 0, edges = 0, points = 0;
  ar >> patches >> records >> edges >> points;
  // Negative counts go first, because the casts below would turn them into huge values.
  if (patches < 0 || records < 0 || edges < 0 || points < 0) Damaged();
  // The least the counts call for, in 64 bits: 10 points, 12 edges and 6 patches need 240 + 96 +
  // 768 = 1104 bytes. Too large a count fails here, before the resizes.
  if (static_cast<uint64_t>(points) * kPointBytes + static_cast<uint64_t>(edges) * kEdgeBytes +
          static_cast<uint64_t>(patches) * kCornerCount * kVertexBytes +
          static_cast<uint64_t>(records) * kPgnRecordMinBytes >
      ar.Remaining())
    throw CArchiveException(CArchiveException::endOfFile);
  mesh->points.resize(static_cast<size_t>(points));
  for (CVector3D& p : mesh->points) ar >> p;
  mesh->edges.resize(static_cast<size_t>(edges));
  for (CLgtEdg& e : mesh->edges) {
    ar >> e.from >> e.to;
    if (e.from < 0 || e.from >= points || e.to < 0 || e.to >= points) Damaged();
    if (lists.version >= kVersionDistinct) ar >> e.distinct;
  }
  mesh->patches.resize(static_cast<size_t>(patches));
  for (CLgtPat& patch : mesh->patches) {
    LoadLeading(ar, patch, *mesh, lists);
    for (int c = 0; c < kCornerCount; ++c) {
      ar >> patch.edge[static_cast<size_t>(c)] >> patch.edgeFwd[static_cast<size_t>(c)];
      // A corner may have no edge, stored as -1: with 12 edges, -1 to 11 pass.
      if (patch.edge[static_cast<size_t>(c)] < -1 || patch.edge[static_cast<size_t>(c)] >= edges) Damaged();
      patch.vtx[static_cast<size_t>(c)] = LoadVertex(ar);
    }
    CPgnAttr::Read(ar, patch.attr);
    CElmClc rec;
    const bool read = LoadPatchRecord(ar, rec, lists, quad, static_cast<int32_t>(&patch - mesh->patches.data()));
    // The list gets its full length at the first record, so records keep the positions of their
    // patches. Patches without a record hold an empty one, which ApplyRecords passes over, and a
    // mesh without any leaves the list empty.
    if (read && computed.pats.empty()) computed.pats.resize(mesh->patches.size());
    if (read) computed.pats[static_cast<size_t>(&patch - mesh->patches.data())] = std::move(rec);
  }
  mesh->pgns.resize(static_cast<size_t>(records));
  for (CLgtPgn& record : mesh->pgns) {
    LoadLeading(ar, record, *mesh, lists);
    record.faceCount = ar.ReadCount();
    const int32_t vertices = ar.ReadCount(kVertexBytes);
    record.faceSizes.resize(static_cast<size_t>(record.faceCount));
    for (uint8_t& size : record.faceSizes) ar >> size;
    // The index count is not stored but follows from the faces: sizes 3, 4 and 3 give 10 indices.
    // It must be known before the indices can be read.
    const int64_t indices = std::accumulate(record.faceSizes.begin(), record.faceSizes.end(), int64_t{0});
    if (static_cast<uint64_t>(indices) * sizeof(int32_t) > ar.Remaining())
      throw CArchiveException(CArchiveException::endOfFile);
    record.indices.resize(static_cast<size_t>(indices));
    for (int32_t& i : record.indices) {
      ar >> i;
      if (i < 0 || i >= vertices) Damaged();
    }
    record.vtx.resize(static_cast<size_t>(vertices));
    for (CLgtVtx& v : record.vtx) v = LoadVertex(ar);
    CPgnAttr::Read(ar, record.attr);
    CElmClc rec;
    const bool read = LoadPgnRecord(ar, rec, record.vtx.size(), lists.version);
    if (read && computed.pgns.empty()) computed.pgns.resize(mesh->pgns.size());
    if (read) computed.pgns[static_cast<size_t>(&record - mesh->pgns.data())] = std::move(rec);
  }
  mesh->UpdateLayers();
  const bool refinedLight = refined || !quad.patches.empty();
  // A refined mesh is listed even when no grid or polygon record was read, so that its reference
  // energies still reach the calculation. The entry is keyed by address, and the caller must keep
  // the mesh alive until the light is applied.
  if (lists.records != nullptr && (!computed.pats.empty() || !computed.pgns.empty() || refinedLight))
    lists.records->emplace_back(mesh.get(), std::move(computed));
  if (lists.quads != nullptr && refinedLight) lists.quads->emplace_back(mesh.get(), std::move(quad));
  return mesh;
}
