#include "light/file/KvrFile.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/geometry/ArcVersion.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/render/Camera.h"
#include "core/scene/render/ViewState.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/doc/LampStub.h"
#include "light/doc/LightDoc.h"
#include "light/file/KvrMesh.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/scene/SceneCopy.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/File.h"
#include "platform/io/ReplaceFile.h"
#include "platform/os/MessagePump.h"

namespace {

constexpr uint8_t kKvrKind = 4;
constexpr uint8_t kKvrVersion = 12;
constexpr int32_t kMarker = -1;
constexpr int32_t kLampMarker = 1;
constexpr uint8_t kEndTag = 4;
constexpr uint8_t kIconTag = 0x84;
constexpr uint8_t kTagBit = 0x80;
constexpr int32_t kIconWord = 9;
constexpr size_t kSkippedLampBytes = 4 + 31;
constexpr int kVersionState = 2;
constexpr int kVersionGroups = 3;
constexpr int kVersionSkyIndex = 4;
constexpr int kVersionOwners = 4;
constexpr int kVersionStateTail = 5;
constexpr int kVersionDisplayState = 6;
constexpr int kVersionSettings = 10;
constexpr int kVersionMeshAttr = 12;
constexpr int kVersionMoldings = 1;
constexpr int kMinPrecision = 1;
constexpr int kMaxPrecision = 100;
constexpr uint8_t kWalkBits = 0x0F;
constexpr int kLevelShift = 4;
constexpr char kPictureSuffix[] = ".bmp";
constexpr float kFullDimming = 1.0f;

[[noreturn]] void Damaged() { throw CArchiveException(CArchiveException::badIndex); }

template <typename T>
T Get(CArchive& ar) {
  T value{};
  ar >> value;
  return value;
}

// The alive entries of an array, in order, as the archive numbers them.
template <typename Ary>
auto Alive(const Ary& all) {
  std::vector<decltype(all.GetAt(0))> alive;
  for (int i = 0; i < all.GetSize(); ++i)
    if (auto* item = all.GetAt(i); item != nullptr && item->IsAlive()) alive.push_back(item);
  return alive;
}

template <typename Item>
int32_t Position(const std::vector<Item*>& list, const Item* item) {
  const auto at = std::find(list.begin(), list.end(), item);
  return at != list.end() ? static_cast<int32_t>(at - list.begin()) : -1;
}

template <typename Item>
Item* At(const std::vector<Item*>& list, int32_t index) {
  if (index < 0) return nullptr;
  if (index >= static_cast<int32_t>(list.size())) Damaged();
  return list[static_cast<size_t>(index)];
}

void StoreSettings(CArchive& ar, const CKvvState& s) {
  int32_t flags = 0;
  if (s.vertexOptimize == 0) flags |= CKvvState::kVertexOptimizeOff;
  if (s.partsOptimize == 0) flags |= CKvvState::kPartsOptimizeOff;
  ar << s.leadValue1 << flags << s.leadValue2 << s.leadValue3 << s.textureQuality << s.textureMaxSize
     << s.geometryPrecision << s.uvPrecision << s.autoTextureSize << s.useGeometryPrecision << s.mergeFine << s.viewIcon
     << s.leadValue4 << s.normalVector << s.colorOptimize << s.vertexOptimize;
}

void LoadSettings(CArchive& ar, CKvvState& s, int version) {
  ar >> s.leadValue1 >> s.optimizeOffFlags >> s.leadValue2 >> s.leadValue3 >> s.textureQuality >> s.textureMaxSize >>
      s.geometryPrecision >> s.uvPrecision >> s.autoTextureSize >> s.useGeometryPrecision >> s.mergeFine >>
      s.viewIcon >> s.leadValue4;
  if (version >= kVersionMeshAttr) ar >> s.normalVector >> s.colorOptimize >> s.vertexOptimize;
  if ((s.optimizeOffFlags & CKvvState::kVertexOptimizeOff) != 0) s.vertexOptimize = 0;
  if ((s.optimizeOffFlags & CKvvState::kPartsOptimizeOff) != 0) s.partsOptimize = 0;
}

// The calculation settings as the state block holds them: the scene box and
// the set-up of the document, the rest from its settings record.
CLightCalcState StateBlock(const CLightDoc& doc) {
  CLightCalcState block = doc.calcState != nullptr ? *doc.calcState : CLightCalcState();
  block.box = doc.state.sceneBox;
  block.quality = doc.state.setup.quality;
  block.useDaylight = doc.state.setup.useDaylight;
  block.useDimming = doc.state.setup.useDimming;
  block.dateTime = doc.state.setup.dateTime;
  block.northAngle = doc.state.setup.northAngle;
  return block;
}

void LoadStateBlock(CArchive& ar, CLightDoc& doc, int version) {
  CLightCalcState block;
  if (version >= kVersionStateTail) {
    block.Read(ar);
  } else {
    ar >> block.box >> block.quality >> block.useDaylight >> block.useDimming >> block.dateTime >> block.northAngle;
    ar >> block.directPrecision >> block.indirectPrecision >> block.skyPrecision >> block.sunOn >> block.skyOn;
    ar >> block.sunColor.r >> block.sunColor.g >> block.sunColor.b >> block.skyColor.r >> block.skyColor.g >>
        block.skyColor.b;
    ar >> block.exposure >> block.gamma >> block.subdivByBrightness >> block.patchSize >> block.refineThreshold >>
        block.refineFactor >> block.minSpacing >> block.uniformSpacing >> block.subdivThreshold;
    ar >> block.skyIlluminance >> block.sunIlluminance >> block.clearness;
  }
  for (int32_t* precision : {&block.directPrecision, &block.indirectPrecision, &block.skyPrecision})
    if (*precision < kMinPrecision || *precision > kMaxPrecision) *precision = kMinPrecision;
  doc.state.sceneBox = block.box;
  doc.state.setup.quality = block.quality;
  doc.state.setup.useDaylight = block.useDaylight;
  doc.state.setup.useDimming = block.useDimming;
  doc.state.setup.dateTime = block.dateTime;
  doc.state.setup.northAngle = block.northAngle;
  doc.calcState = std::make_unique<CLightCalcState>(block);
}

// Stores and loads the scene records with the document's written lists.
class CKvrScene {
 public:
  CKvrScene(CLightDoc& doc, int version) : m_doc(doc) {
    m_lists.materials = &materials;
    m_lists.textures = &textures;
    m_lists.documentTextures = &doc.textures;
    m_lists.version = version;
  }

  void StoreRoom(CArchive& ar, const CLgtRoom& room);
  std::unique_ptr<CLgtRoom> LoadRoom(CArchive& ar);

  std::vector<CMaterial*> materials;
  std::vector<CTexture*> textures;
  CMaterial* sky = nullptr;

 private:
  void StorePanel(CArchive& ar, const CLgtPanel& panel);
  void LoadPanel(CArchive& ar, CLgtRoom& room);
  void StorePart(CArchive& ar, const CLgtAtc& part);
  void LoadPart(CArchive& ar, CLgtPanel& panel);
  void StoreName(CArchive& ar, const CTreeElm& element);
  void LoadName(CArchive& ar, CTreeElm& element);

  CLightDoc& m_doc;
  KvrLists m_lists;
};

void CKvrScene::StoreName(CArchive& ar, const CTreeElm& element) {
  ar << element.GetTreeInfo()->GetName() << element.GetTreeInfo()->GetDisplay();
}

void CKvrScene::LoadName(CArchive& ar, CTreeElm& element) {
  element.GetTreeInfo()->SetName(Get<std::string>(ar));
  if (m_lists.version >= kVersionDisplayState) element.GetTreeInfo()->SetDisplay(Get<uint8_t>(ar));
}

void CKvrScene::StorePart(CArchive& ar, const CLgtAtc& part) {
  ar << part.m_category << part.m_type;
  StoreName(ar, part);
  const uint8_t packed =
      part.mesh != nullptr ? static_cast<uint8_t>(part.walkMode | (part.precisionLevel << kLevelShift)) : 0;
  ar << packed << part.identify << part.shapeId;
  if (part.mesh != nullptr) {
    StoreKvrMesh(ar, *part.mesh, m_lists);
  } else {
    const CLgtMsh empty;
    StoreKvrMesh(ar, empty, m_lists);
  }
}

void CKvrScene::LoadPart(CArchive& ar, CLgtPanel& panel) {
  const auto category = Get<int8_t>(ar);
  const auto type = Get<int8_t>(ar);
  auto part = std::make_unique<CLgtAtc>(category, type);
  LoadName(ar, *part);
  const auto packed = Get<uint8_t>(ar);
  if (m_lists.version >= kVersionSettings) ar >> part->identify >> part->shapeId;
  std::unique_ptr<CLgtMsh> mesh = LoadKvrMesh(ar, m_lists);
  if (packed != 0) {
    part->walkMode = packed & kWalkBits;
    part->precisionLevel = static_cast<uint8_t>(packed >> kLevelShift);
    if (m_lists.version >= kVersionOwners) mesh->room = panel.room;
    part->mesh = std::move(mesh);
  }
  part->parent = &panel;
  part->SetAlive(true);
  panel.parts.Append(std::move(part));
}

void CKvrScene::StorePanel(CArchive& ar, const CLgtPanel& panel) {
  ar << panel.m_type;
  StoreName(ar, panel);
  ar << Position(materials, panel.material) << Position(textures, panel.texture);
  CPgnAttr::Write(ar, panel.meshAttr);
  ar << static_cast<int32_t>(panel.loops.GetSize());
  for (int i = 0; i < panel.loops.GetSize(); ++i) ar << *panel.loops[i];
  ar << static_cast<uint8_t>(panel.mesh != nullptr ? 1 : 0);
  if (panel.mesh != nullptr) StoreKvrMesh(ar, *panel.mesh, m_lists);
  ar << static_cast<int32_t>(panel.parts.size());
  for (size_t i = 0; i < panel.parts.size(); ++i) StorePart(ar, *panel.parts[i]);
  ar << panel.matrix;
}

void CKvrScene::LoadPanel(CArchive& ar, CLgtRoom& room) {
  auto panel = std::make_unique<CLgtPanel>(Get<int8_t>(ar));
  panel->room = &room;
  LoadName(ar, *panel);
  const auto materialIndex = Get<int32_t>(ar);
  const auto textureIndex = Get<int32_t>(ar);
  panel->material = materialIndex < 0 ? &m_doc.sunMaterial : At(materials, materialIndex);
  panel->texture = At(textures, textureIndex);
  if (m_lists.version >= kVersionMeshAttr) CPgnAttr::Read(ar, panel->meshAttr);
  const int32_t loops = ar.ReadCount(sizeof(int32_t));
  for (int32_t i = 0; i < loops; ++i) {
    auto loop = std::make_unique<CLoop3D>();
    ar >> *loop;
    panel->loops.Add(std::move(loop));
  }
  if (Get<uint8_t>(ar) != 0) panel->mesh = LoadKvrMesh(ar, m_lists);
  const int32_t parts = ar.ReadCount(2);
  for (int32_t i = 0; i < parts; ++i) LoadPart(ar, *panel);
  ar >> panel->matrix;
  if (panel->mesh != nullptr) {
    panel->mesh->mtl = panel->material;
    panel->mesh->txt = panel->texture;
    panel->mesh->placement = &panel->matrix;
    if (m_lists.version >= kVersionOwners && panel->material != sky) panel->mesh->room = &room;
  }
  panel->SetAlive(true);
  room.panels.Append(std::move(panel));
}

void CKvrScene::StoreRoom(CArchive& ar, const CLgtRoom& room) {
  ar << room.m_type;
  StoreName(ar, room);
  ar << room.outerRoom << static_cast<int32_t>(room.panels.size());
  for (size_t i = 0; i < room.panels.size(); ++i) StorePanel(ar, *room.panels[i]);
  ar << static_cast<uint8_t>(room.molding1 != nullptr ? 1 : 0)
     << static_cast<uint8_t>(room.molding2 != nullptr ? 1 : 0);
  if (room.molding1 != nullptr) StoreKvrMesh(ar, *room.molding1, m_lists);
  if (room.molding2 != nullptr) StoreKvrMesh(ar, *room.molding2, m_lists);
}

std::unique_ptr<CLgtRoom> CKvrScene::LoadRoom(CArchive& ar) {
  const auto type = Get<int8_t>(ar);
  auto room = std::make_unique<CLgtRoom>(&m_doc, 0);
  room->m_type = type;
  LoadName(ar, *room);
  ar >> room->outerRoom;
  const int32_t panels = ar.ReadCount(2);
  for (int32_t i = 0; i < panels; ++i) LoadPanel(ar, *room);
  if (m_lists.version >= kVersionMoldings) {
    const bool first = Get<uint8_t>(ar) != 0;
    const bool second = Get<uint8_t>(ar) != 0;
    if (first) room->molding1 = LoadKvrMesh(ar, m_lists);
    if (second) room->molding2 = LoadKvrMesh(ar, m_lists);
    for (CLgtMsh* mesh : {room->molding1.get(), room->molding2.get()})
      if (mesh != nullptr && m_lists.version >= kVersionOwners) mesh->room = room.get();
  }
  return room;
}

void StoreLampItem(CArchive& ar, const CLampItem& item, const CLightDoc& doc) {
  int32_t room = -1;
  for (size_t i = 0; i < doc.rooms.size(); ++i)
    if (doc.rooms[i] == item.room) room = static_cast<int32_t>(i);
  ar << item.serial << item.reserved << doc.lamps.GetIndex(item.lamp) << item.position << item.direction
     << item.placement << room << int32_t{-1};
}

CLampItem LoadLampItem(CArchive& ar, const CLightDoc& doc) {
  CLampItem item;
  int32_t lamp = -1;
  int32_t room = -1;
  int32_t object = -1;
  ar >> item.serial >> item.reserved >> lamp >> item.position >> item.direction >> item.placement >> room >> object;
  if (lamp >= doc.lamps.GetSize() || room >= static_cast<int32_t>(doc.rooms.size()) || object < -1) Damaged();
  item.lamp = lamp >= 0 ? doc.lamps.GetAt(lamp) : nullptr;
  item.room = room >= 0 ? doc.rooms[static_cast<size_t>(room)] : nullptr;
  return item;
}

// One dimming group per lamp: its name, on, undimmed, full power.
void StoreGroups(CArchive& ar, const CLightDoc& doc) {
  for (int i = 0; i < doc.lamps.GetSize(); ++i) {
    ar << doc.lamps.GetAt(i)->GetTreeInfo()->GetName() << uint8_t{1} << kFullDimming;
    ar << CVector3F(1.0f, 1.0f, 1.0f);
  }
}

void SkipGroups(CArchive& ar, const CLightDoc& doc) {
  for (int i = 0; i < doc.lamps.GetSize(); ++i) {
    Get<std::string>(ar);
    Get<uint8_t>(ar);
    Get<float>(ar);
    Get<CVector3F>(ar);
  }
}

// Empties the scene a load fills, rooms first: they refer to the rest.
void DiscardScene(CLightDoc& doc) {
  doc.rooms.Clear();
  doc.lampItems.clear();
  doc.lampSources.clear();
  doc.sunLamp = nullptr;
  doc.viewStates.DeleteAll();
  doc.cameras.DeleteAll();
  doc.textures.DeleteAll();
  doc.materials.DeleteAll();
  doc.lamps.DeleteAll();
  doc.iconAry.reset();
  doc.picture.reset();
}

void StoreKvrTo(CLightDoc& doc, CArchive& ar, const std::string& path) {
  // The version record closes with the marker -1.
  StoreArcVersion(ar, MakeArcVersion(kKvrKind, kKvrVersion, kArcDocumentLevel));
  auto sidePicture = std::make_unique<CBMP>();
  const bool fromFile = !path.empty() && std::filesystem::exists(path + kPictureSuffix) &&
                        sidePicture->Read(path + kPictureSuffix) != 0;
  const CBMP* picture = fromFile ? sidePicture.get() : doc.picture.get();
  ar << static_cast<int32_t>(picture != nullptr ? 1 : 0);
  if (picture != nullptr) CBMP::Write(ar, *picture);
  StateBlock(doc).Write(ar);
  ar << kLampMarker;
  lgt::WriteLampStub(ar);
  doc.display.Write(ar);
  StoreSettings(ar, doc.kvvState);

  ar << static_cast<int32_t>(doc.lamps.GetSize());
  for (int i = 0; i < doc.lamps.GetSize(); ++i) doc.lamps.GetAt(i)->Write(ar);
  CKvrScene scene(doc, kKvrVersion);
  scene.materials = Alive(doc.materials);
  scene.textures = Alive(doc.textures);
  ar << static_cast<int32_t>(scene.materials.size());
  for (const CMaterial* material : scene.materials) CMaterial::Write(ar, *material);
  ar << Position(scene.materials, SkyMaterial(doc));
  ar << static_cast<int32_t>(scene.textures.size());
  for (const CTexture* texture : scene.textures) CTexture::Write(ar, *texture);
  const auto cameras = Alive(doc.cameras);
  ar << static_cast<int32_t>(cameras.size());
  for (const CCamera* camera : cameras) camera->Write(ar);
  ar << static_cast<int32_t>(doc.viewStates.GetSize());
  for (int i = 0; i < doc.viewStates.GetSize(); ++i) doc.viewStates.GetAt(i)->Write(ar);
  ar << static_cast<int32_t>(doc.rooms.size());
  for (size_t i = 0; i < doc.rooms.size(); ++i) scene.StoreRoom(ar, *doc.rooms[i]);
  ar << static_cast<int32_t>(doc.lampItems.size());
  for (const CLampItem& item : doc.lampItems) StoreLampItem(ar, item, doc);
  StoreGroups(ar, doc);
  if (doc.iconAry != nullptr) {
    ar << kIconTag << kIconWord << kMarker << static_cast<int32_t>(doc.iconAry->size());
    for (const auto& icon : *doc.iconAry) CBMP::Write(ar, *icon);
    ar << kIconWord;
  }
  ar << kEndTag;
}

void LoadKvrFrom(CLightDoc& doc, CArchive& ar) {
  doc.state.ratioChanged = 1;
  doc.state.progress = 0.0f;
  orv::PumpMessages();
  const CArcVersion record = LoadArcVersion(ar);
  if (record.fileKind != kKvrKind || record.fileVersion > kKvrVersion)
    throw CArchiveException(CArchiveException::badSchema);
  const int version = record.fileVersion;
  if (Get<int32_t>(ar) != 0) {
    doc.picture = std::make_unique<CBMP>();
    CBMP::Read(ar, doc.picture.get());
  }
  if (version >= kVersionState) LoadStateBlock(ar, doc, version);
  if (version >= kVersionSettings) {
    for (size_t i = 0; i < kSkippedLampBytes; ++i) Get<uint8_t>(ar);
    doc.display.Read(ar);
    LoadSettings(ar, doc.kvvState, version);
  }
  const int32_t lamps = ar.ReadCount(1);
  for (int32_t i = 0; i < lamps; ++i) {
    auto lamp = std::make_unique<CLamp>();
    lamp->Read(ar);
    doc.lamps.Add(std::move(lamp));
  }
  doc.sunLamp = doc.lamps.GetSize() > 0 ? doc.lamps.GetAt(0) : nullptr;
  CKvrScene scene(doc, version);
  const int32_t materials = ar.ReadCount(1);
  for (int32_t i = 0; i < materials; ++i) {
    auto material = std::make_unique<CMaterial>();
    CMaterial::Read(ar, *material);
    material->SetAlive(true);
    scene.materials.push_back(material.get());
    doc.materials.Append(std::move(material));
  }
  scene.sky = version >= kVersionSkyIndex ? At(scene.materials, Get<int32_t>(ar))
                                          : doc.materials.FindByName(kSkyMaterialName);
  const int32_t textures = ar.ReadCount(1);
  for (int32_t i = 0; i < textures; ++i) {
    std::unique_ptr<CTexture> texture = LoadKvrTexture(ar);
    texture->SetAlive(true);
    scene.textures.push_back(texture.get());
    doc.textures.Append(std::move(texture));
  }
  const int32_t cameras = ar.ReadCount(1);
  for (int32_t i = 0; i < cameras; ++i) {
    auto camera = std::make_unique<CCamera>();
    camera->Read(ar);
    camera->SetAlive(true);
    doc.cameras.Add(std::move(camera));
  }
  const int32_t views = ar.ReadCount(1);
  for (int32_t i = 0; i < views; ++i) {
    auto view = std::make_unique<CViewState>();
    view->Read(ar);
    doc.viewStates.Add(std::move(view));
  }
  const int32_t rooms = ar.ReadCount(1);
  for (int32_t i = 0; i < rooms; ++i) {
    doc.rooms.Append(scene.LoadRoom(ar));
    doc.state.progress = ar.GetFile() != nullptr && ar.GetFile()->GetLength() > 0
                             ? static_cast<float>(ar.GetPosition()) / static_cast<float>(ar.GetFile()->GetLength())
                             : 0.0f;
    doc.state.ratioChanged = 1;
    orv::PumpMessages();
  }
  const int32_t items = ar.ReadCount(1);
  for (int32_t i = 0; i < items; ++i) doc.lampItems.push_back(LoadLampItem(ar, doc));
  if (version >= kVersionGroups) SkipGroups(ar, doc);
  uint8_t tag = Get<uint8_t>(ar);
  if ((tag & kTagBit) != 0) {
    Get<int32_t>(ar);
    Get<int32_t>(ar);
    const int32_t icons = ar.ReadCount(1);
    doc.iconAry = std::make_unique<std::vector<std::unique_ptr<CBMP>>>();
    for (int32_t i = 0; i < icons; ++i) {
      auto icon = std::make_unique<CBMP>();
      CBMP::Read(ar, icon.get());
      doc.iconAry->push_back(std::move(icon));
    }
    Get<int32_t>(ar);
    tag = Get<uint8_t>(ar);
  }
  if (tag != kEndTag) Damaged();
  doc.state.progress = 0.0f;
  doc.state.ratioChanged = 1;
  orv::PumpMessages();
}

}  // namespace

void StoreKvr(CLightDoc& doc, CArchive& ar) {
  const CFile* file = ar.GetFile();
  StoreKvrTo(doc, ar, file != nullptr ? file->GetFilePath() : std::string());
}

void LoadKvr(CLightDoc& doc, CArchive& ar) {
  DiscardScene(doc);
  try {
    LoadKvrFrom(doc, ar);
  } catch (...) {
    DiscardScene(doc);
    throw;
  }
}

bool SaveKvrFile(CLightDoc& doc, const std::string& path) {
  return orv::SaveArchiveReplacing(path, [&](CArchive& ar) { StoreKvrTo(doc, ar, path); });
}

bool LoadKvrFile(CLightDoc& doc, const std::string& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return false;
  CArchive ar(&file, CArchive::load);
  try {
    LoadKvr(doc, ar);
  } catch (const CArchiveException&) {
    return false;
  }
  return true;
}
