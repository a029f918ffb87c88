/*
 * Writes a light document to an archive and rebuilds it from one, section by section in a fixed
 * order, so the writer and the reader must change together. Records refer to each other by
 * position in lists written earlier: panels to materials and textures, lamp entries to lamps,
 * rooms and the calculation's objects. The reader therefore fills those lists first, builds a
 * fresh calculation over the finished rooms and then lays the stored light over its records. The
 * format version at the head decides which optional fields are read. A failed read empties the
 * scene, and a file of the current version gets one second attempt in the earlier builds' layout.
 */
#include "light/file/KvrFile.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>

#include "core/geometry/ArcVersion.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/render/camera/ViewState.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/doc/LampStub.h"
#include "light/doc/LightDoc.h"
#include "light/file/KvrMesh.h"
#include "light/file/KvrRead.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/scene/SceneCopy.h"
#include "light/solver/display/LgtDsp.h"
#include "light/solver/driver/LgtClc.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/ArchiveRecord.h"
#include "platform/io/File.h"
#include "platform/io/ReplaceFile.h"
#include "platform/os/MessagePump.h"

namespace {

using kvr::Damaged;
using kvr::Get;

constexpr uint8_t kKvrKind = 4;
constexpr uint8_t kKvrVersion = 12;
constexpr int32_t kMarker = -1;
constexpr int32_t kLampMarker = 1;
constexpr uint8_t kEndTag = 4;
// The icon tag is the end tag with the top bit set, 0x80 | 4 = 0x84, so the reader tests that bit
// alone to learn whether icons come before the end tag.
constexpr uint8_t kIconTag = 0x84;
constexpr uint8_t kTagBit = 0x80;
constexpr int32_t kIconWord = 9;
// The four bytes of the lamp marker and the 31 after it, read past as one run of 35. The sum must
// match what StoreKvrTo writes between the state block and the display settings.
constexpr size_t kSkippedLampBytes = 4 + 31;
// The kVersion constants give the lowest format version at which a field is read or a rule
// applies. Testing a field against the wrong one would shift the reads that follow it.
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
// One byte holds two values of a part: the low four bits the walk mode, the high four the
// precision level. 0x23 gives walk mode 3 and level 2.
constexpr uint8_t kWalkBits = 0x0F;
constexpr int kLevelShift = 4;
constexpr char kPictureSuffix[] = ".bmp";

// The alive entries of an array, in order, as the archive numbers them.
template <typename Ary>
auto Alive(const Ary& all) {
  // Dead and null entries take no number, so a position in this list can be lower than the entry's
  // position in the array.
  std::vector<decltype(all.GetAt(0))> alive;
  for (int i = 0; i < all.GetSize(); ++i)
    if (auto* item = all.GetAt(i); item != nullptr && item->IsAlive()) alive.push_back(item);
  return alive;
}

// A linear search by address. Both a null item and one that is not in the list give -1, so a panel
// whose material is no longer alive is stored as having none.
template <typename Item>
int32_t Position(const std::vector<Item*>& list, const Item* item) {
  const auto at = std::find(list.begin(), list.end(), item);
  return at != list.end() ? static_cast<int32_t>(at - list.begin()) : -1;
}

// The inverse of Position: any negative index gives null and one at or past the end is damage.
// With three entries, 2 gives the last and 3 fails.
template <typename Item>
Item* At(const std::vector<Item*>& list, int32_t index) {
  if (index < 0) return nullptr;
  if (index >= static_cast<int32_t>(list.size())) Damaged();
  return list[static_cast<size_t>(index)];
}

// The flag word holds the two optimize switches inverted: a bit is set when its switch is 0.
// partsOptimize is stored in that word alone, while vertexOptimize is written once more as the
// last field.
void StoreSettings(CArchive& ar, const CKvvState& s) {
  int32_t flags = 0;
  if (s.vertexOptimize == 0) flags |= CKvvState::kVertexOptimizeOff;
  if (s.partsOptimize == 0) flags |= CKvvState::kPartsOptimizeOff;
  ar << s.leadValue1 << flags << s.leadValue2 << s.leadValue3 << s.textureQuality << s.textureMaxSize
     << s.geometryPrecision << s.uvPrecision << s.autoTextureSize << s.useGeometryPrecision << s.mergeFine << s.viewIcon
     << s.leadValue4 << s.normalVector << s.colorOptimize << s.vertexOptimize;
}

// Files before version 12 lack the last three fields, which then keep the values s came with. The
// flag word is applied after them, so a set off bit wins over the vertexOptimize just read. A
// clear bit changes nothing: partsOptimize then keeps its earlier value.
void LoadSettings(CArchive& ar, CKvvState& s, int version) {
  ar >> s.leadValue1 >> s.optimizeOffFlags >> s.leadValue2 >> s.leadValue3 >> s.textureQuality >> s.textureMaxSize >>
      s.geometryPrecision >> s.uvPrecision >> s.autoTextureSize >> s.useGeometryPrecision >> s.mergeFine >>
      s.viewIcon >> s.leadValue4;
  if (version >= kVersionMeshAttr) ar >> s.normalVector >> s.colorOptimize >> s.vertexOptimize;
  if ((s.optimizeOffFlags & CKvvState::kVertexOptimizeOff) != 0) s.vertexOptimize = 0;
  if ((s.optimizeOffFlags & CKvvState::kPartsOptimizeOff) != 0) s.partsOptimize = 0;
}

// The calculation settings as the state block holds them: the scene box and
// the set-up of the document and the settings the calculation runs by, which
// the user may have changed since the settings record was filled; without a
// calculation, the record's.
CLightCalcState StateBlock(const CLightDoc& doc) {
  CLightCalcState block = doc.calcState != nullptr ? *doc.calcState : CLightCalcState();
  doc.CaptureCalcState(block);
  return block;
}

// Versions 2 to 4 are read field by field, and what they lack keeps the defaults of a new block.
// The result goes to two places: the scene box and set-up into doc.state, over which the
// calculation is built, and the whole block into doc.calcState, from which LoadedCalculation takes
// the solver settings.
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
  // A precision outside 1 to 100 becomes 1, not the nearest bound: 0 and 250 both give 1, while
  // 100 stays. This must come before the block is copied into doc.calcState.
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

// A fresh calculation over the scene read, with the settings it was saved
// with over the quality's presets; files before the state block's tail keep
// the presets' ambient term and stop rules.
std::unique_ptr<CLgtClc> LoadedCalculation(CLightDoc& doc, int version) {
  auto clc = std::make_unique<CLgtClc>(&doc, &doc.state);
  clc->ResetSubdivision();
  clc->LoadSettings();
  // Version 1 files hold no state block. The version is tested as well as the pointer since
  // DiscardScene leaves doc.calcState alone, and settings from an earlier document must not reach
  // this calculation.
  if (version >= kVersionState && doc.calcState != nullptr)
    TakeSolverSettings(*clc, *doc.calcState, version >= kVersionStateTail);
  return clc;
}

// The calculation when some source has shot in it: its light is worth keeping.
CLgtClc* ComputedClc(const CLightDoc& doc) {
  // A calculation with neither a shot lamp nor a record with sides set gives null, just like no
  // calculation at all. StoreKvrMesh then writes zero energies and flags that say there is no
  // record.
  CLgtClc* clc = doc.clc.get();
  if (clc == nullptr) return nullptr;
  for (const CLampEntry& entry : clc->lamps)
    if (entry.shot != 0) return clc;
  for (const CMeshClc& mc : clc->records) {
    for (const auto* list : {&mc.pats, &mc.pgns})
      for (const CElmClc& rec : *list)
        if (rec.sides != 0) return clc;
  }
  return nullptr;
}

// Stores and loads the scene records with the document's written lists.
class CKvrScene {
 public:
  // m_lists points at this object's own members, so the object must not be copied or moved: a copy
  // would still use the first one's lists. The lists may be filled after construction, as
  // StoreKvrTo and LoadKvrFrom do, but the calculation to store from is settled here.
  CKvrScene(CLightDoc& doc, int version) : m_doc(doc) {
    m_lists.materials = &materials;
    m_lists.textures = &textures;
    m_lists.documentTextures = &doc.textures;
    m_lists.version = version;
    m_lists.clc = ComputedClc(doc);
    m_lists.records = &records;
    m_lists.quads = &quads;
  }

  void StoreRoom(CArchive& ar, const CLgtRoom& room);
  std::unique_ptr<CLgtRoom> LoadRoom(CArchive& ar);

  std::vector<CMaterial*> materials;
  std::vector<CTexture*> textures;
  // May be null. LoadPanel gives the mesh of a panel with this material no room, so it has to be
  // set before the first room is loaded.
  CMaterial* sky = nullptr;
  // The calculation records read, by mesh.
  std::vector<std::pair<const CLgtMsh*, CMeshClc>> records;
  // The refined light read, by mesh.
  std::vector<std::pair<const CLgtMsh*, KvrQuadMesh>> quads;

 private:
  void StorePanel(CArchive& ar, const CLgtPanel& panel);
  void LoadPanel(CArchive& ar, CLgtRoom& room);
  void StorePart(CArchive& ar, const CLgtAtc& part);
  void LoadPart(CArchive& ar, CLgtPanel& panel);
  void StoreName(CArchive& ar, const CTreeElm& element);
  void LoadName(CArchive& ar, CTreeElm& element);
  std::unique_ptr<CLgtMsh> LoadMesh(CArchive& ar);

  CLightDoc& m_doc;
  KvrLists m_lists;
};

void CKvrScene::StoreName(CArchive& ar, const CTreeElm& element) {
  ar << element.GetTreeInfo()->GetName() << element.GetTreeInfo()->GetDisplay();
}

// Files before version 6 hold no display state, and the element keeps the one it was built with.
void CKvrScene::LoadName(CArchive& ar, CTreeElm& element) {
  element.GetTreeInfo()->SetName(Get<std::string>(ar));
  if (m_lists.version >= kVersionDisplayState) element.GetTreeInfo()->SetDisplay(Get<uint8_t>(ar));
}

// A mesh read, then the share of the file read so far shown, with the
// messages pumped.
std::unique_ptr<CLgtMsh> CKvrScene::LoadMesh(CArchive& ar) {
  std::unique_ptr<CLgtMsh> mesh = LoadKvrMesh(ar, m_lists);
  const CFile* file = ar.GetFile();
  // An archive without a file, or with an empty one, shows 0 instead of dividing by zero.
  m_doc.state.progress = file != nullptr && file->GetLength() > 0
                             ? static_cast<float>(ar.GetPosition()) / static_cast<float>(file->GetLength())
                             : 0.0f;
  m_doc.state.ratioChanged = 1;
  orv::PumpMessages();
  return mesh;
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
    // A part has no separate flag for its mesh, and LoadPart reads a mesh record for each part, so
    // an empty one is written to keep the layout.
    const CLgtMsh empty;
    StoreKvrMesh(ar, empty, m_lists);
  }
}

void CKvrScene::LoadPart(CArchive& ar, CLgtPanel& panel) {
  const ArchiveRecordScope reading(ar, "設置部品");
  const auto category = Get<int8_t>(ar);
  const auto type = Get<int8_t>(ar);
  auto part = std::make_unique<CLgtAtc>(category, type);
  LoadName(ar, *part);
  const auto packed = Get<uint8_t>(ar);
  if (m_lists.version >= kVersionSettings) ar >> part->identify >> part->shapeId;
  std::unique_ptr<CLgtMsh> mesh = LoadMesh(ar);
  // A zero byte stands for a part without a mesh, so the mesh just read is dropped. It had to be
  // read all the same to reach the next record.
  if (packed != 0) {
    part->walkMode = packed & kWalkBits;
    part->precisionLevel = static_cast<uint8_t>(packed >> kLevelShift);
    // The room comes from the panel, so LoadPanel must set panel->room before it reads the parts.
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
  // These are positions in the alive lists, not in the document's arrays, so StoreKvrTo has to
  // fill both lists before it stores the first room.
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
  const ArchiveRecordScope reading(ar, "照明の面");
  auto panel = std::make_unique<CLgtPanel>(Get<int8_t>(ar));
  panel->room = &room;
  LoadName(ar, *panel);
  const auto materialIndex = Get<int32_t>(ar);
  const auto textureIndex = Get<int32_t>(ar);
  // A panel stored without a material takes the document's sun material, while a missing texture
  // stays null.
  panel->material = materialIndex < 0 ? &m_doc.sunMaterial : At(materials, materialIndex);
  panel->texture = At(textures, textureIndex);
  if (m_lists.version >= kVersionMeshAttr) CPgnAttr::Read(ar, panel->meshAttr);
  const int32_t loops = ar.ReadCount(sizeof(int32_t));
  for (int32_t i = 0; i < loops; ++i) {
    auto loop = std::make_unique<CLoop3D>();
    ar >> *loop;
    panel->loops.Add(std::move(loop));
  }
  if (Get<uint8_t>(ar) != 0) panel->mesh = LoadMesh(ar);
  const int32_t parts = ar.ReadCount(2);
  for (int32_t i = 0; i < parts; ++i) LoadPart(ar, *panel);
  ar >> panel->matrix;
  if (panel->mesh != nullptr) {
    panel->mesh->mtl = panel->material;
    panel->mesh->txt = panel->texture;
    // The mesh points at the panel's own matrix and holds no copy. The panel is on the heap and
    // just its pointer is handed to the room, so the address stays good for as long as the panel
    // lives.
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
  // Both flags go out ahead of either mesh, so the reader must take the two flags before it loads
  // the first molding.
  ar << static_cast<uint8_t>(room.molding1 != nullptr ? 1 : 0)
     << static_cast<uint8_t>(room.molding2 != nullptr ? 1 : 0);
  if (room.molding1 != nullptr) StoreKvrMesh(ar, *room.molding1, m_lists);
  if (room.molding2 != nullptr) StoreKvrMesh(ar, *room.molding2, m_lists);
}

std::unique_ptr<CLgtRoom> CKvrScene::LoadRoom(CArchive& ar) {
  const ArchiveRecordScope reading(ar, "照明の部屋");
  const auto type = Get<int8_t>(ar);
  auto room = std::make_unique<CLgtRoom>(&m_doc, 0);
  room->m_type = type;
  LoadName(ar, *room);
  ar >> room->outerRoom;
  const int32_t panels = ar.ReadCount(2);
  // Panels and their meshes keep the address of the room. It is made on the heap, so returning the
  // pointer to it does not move it.
  for (int32_t i = 0; i < panels; ++i) LoadPanel(ar, *room);
  if (m_lists.version >= kVersionMoldings) {
    const bool first = Get<uint8_t>(ar) != 0;
    const bool second = Get<uint8_t>(ar) != 0;
    if (first) room->molding1 = LoadMesh(ar);
    if (second) room->molding2 = LoadMesh(ar);
    for (CLgtMsh* mesh : {room->molding1.get(), room->molding2.get()})
      if (mesh != nullptr && m_lists.version >= kVersionOwners) mesh->room = room.get();
  }
  return room;
}

// The unnamed int32 of an entry carries whether the lamp has shot, the
// object index the mesh that carries the lamp among the calculation's objects.
// The mesh is written whether or not anything has shot yet: without it the
// reopened lamp would be shadowed by its own fitting.
void StoreLampItem(CArchive& ar, const CLampItem& item, size_t index, const CLightDoc& doc) {
  int32_t room = -1;
  for (size_t i = 0; i < doc.rooms.size(); ++i)
    if (doc.rooms[i] == item.room) room = static_cast<int32_t>(i);
  // The reserved field holds the value LoadLampItem read from this same slot, and it is written
  // back unless computed light exists. The entry at this index must also still belong to the same
  // lamp, in case lampItems has changed since the calculation collected its lamps.
  int32_t shot = item.reserved;
  if (const CLgtClc* clc = ComputedClc(doc); clc != nullptr) {
    if (index < clc->lamps.size() && clc->lamps[index].item.lamp == item.lamp) shot = clc->lamps[index].shot;
  }
  int32_t object = -1;
  if (const CLgtClc* clc = doc.clc.get(); clc != nullptr && item.mesh != nullptr) {
    const auto at = std::find(clc->objects.begin(), clc->objects.end(), item.mesh);
    if (at != clc->objects.end()) object = static_cast<int32_t>(at - clc->objects.begin());
  }
  ar << item.serial << shot << doc.lamps.GetIndex(item.lamp) << item.position << item.direction << item.placement
     << room << object;
}

// The object index counts in clc.objects, so CollectObjects must have run over the loaded rooms
// and must list the meshes in the order they had when the file was written.
CLampItem LoadLampItem(CArchive& ar, const CLightDoc& doc, const CLgtClc& clc) {
  const ArchiveRecordScope reading(ar, "照明器具");
  CLampItem item;
  int32_t lamp = -1;
  int32_t room = -1;
  int32_t object = -1;
  ar >> item.serial >> item.reserved >> lamp >> item.position >> item.direction >> item.placement >> room >> object;
  // All three are checked before one is used as an index. For lamp and room any negative value
  // means none, while for object only -1 does: with three objects, -1 to 2 pass.
  if (lamp >= doc.lamps.GetSize() || room >= static_cast<int32_t>(doc.rooms.size()) || object < -1 ||
      object >= static_cast<int32_t>(clc.objects.size()))
    Damaged();
  item.lamp = lamp >= 0 ? doc.lamps.GetAt(lamp) : nullptr;
  item.room = room >= 0 ? doc.rooms[static_cast<size_t>(room)] : nullptr;
  item.mesh = object >= 0 ? clc.objects[static_cast<size_t>(object)] : nullptr;
  return item;
}

// The calculation's dimming groups in table order: name, switch, level and
// power. A document not yet prepared has the table its loading will build.
void StoreGroups(CArchive& ar, CLightDoc& doc) {
  // The temporary calculation lives just long enough to supply the table and is not kept in the
  // document. It collects objects before lamps, the same order LoadKvrFrom uses, so that both
  // arrive at the same table.
  std::unique_ptr<CLgtClc> unprepared;
  const CLgtClc* clc = doc.clc.get();
  if (clc == nullptr) {
    unprepared = std::make_unique<CLgtClc>(&doc, &doc.state);
    unprepared->CollectObjects();
    unprepared->CollectLamps();
    clc = unprepared.get();
  }
  // No count goes ahead of the records. LoadGroups reads as many as the table rebuilt from the
  // same scene has, so a change in how groups are collected would shift the tag read after them.
  for (const CEmtEnt& entry : clc->groups.entries)
    ar << entry.name << entry.on << entry.value << CVector3F(entry.power.r, entry.power.g, entry.power.b);
}

// Reads the group records into the rebuilt table. Earlier builds wrote one
// undimmed record per lamp for a document without computed light: those are
// read past.
void LoadGroups(CArchive& ar, const CLightDoc& doc, CLgtClc& clc, bool computed, bool earlierBuild) {
  // The file does not say which layout it has, so it is inferred. With five lamps in two groups,
  // an earlier build's file without stored light gives five records to pass over; otherwise two
  // are read into the table.
  const bool perLamp = earlierBuild && !computed;
  const int32_t count = perLamp ? doc.lamps.GetSize() : clc.groups.GetSize();
  for (int32_t i = 0; i < count; ++i) {
    const auto name = Get<std::string>(ar);
    const auto on = Get<uint8_t>(ar);
    const auto value = Get<float>(ar);
    const auto power = Get<CVector3F>(ar);
    // The fields are read even when they are dropped, because the name varies in length and the
    // record has no fixed size to skip by.
    if (perLamp) continue;
    CEmtEnt& entry = clc.groups.GetAt(i);
    entry.name = name;
    entry.on = on;
    entry.value = value;
    entry.power = CColor(power.x, power.y, power.z);
  }
}

// The stored light over the records a fresh calculation made from the scene:
// what the file does not hold (positions, weights, the patches' dimming
// contributions) stays as the calculation set it up.
void ApplyRecords(CLgtClc& clc, std::vector<std::pair<const CLgtMsh*, CMeshClc>>& stored) {
  // Records are matched by position: record i of the file goes to element i of the mesh. Elements
  // without a partner keep what the calculation gave them.
  const auto apply = [](std::vector<CElmClc>& into, std::vector<CElmClc>& from) {
    for (size_t i = 0; i < into.size() && i < from.size(); ++i) {
      CElmClc& rec = into[i];
      CElmClc& read = from[i];
      // An element without a stored record has no points and is passed over here. The sizes must
      // also agree, since the loop below indexes both lists with one counter.
      if (read.points.empty() || read.points.size() != rec.points.size()) continue;
      rec.sides = read.sides;
      rec.unshot = read.unshot;
      rec.received = read.received;
      // The patch form holds no area. A polygon record's area replaces the calculated one when it
      // is positive.
      if (read.area > 0.0f) rec.area = read.area;
      for (size_t p = 0; p < rec.points.size(); ++p) {
        rec.points[p].light = read.points[p].light;
        // The contributions are moved out, so the stored records are used up by this call. An
        // empty set leaves the calculation's own in place, which is the case for patches, whose
        // form has none.
        if (read.points[p].groups.Count() > 0) rec.points[p].groups = std::move(read.points[p].groups);
      }
    }
  };
  for (auto& [mesh, records] : stored) {
    CMeshClc* into = clc.RecordsOf(mesh);
    if (into == nullptr) continue;
    into->refEnergy = records.refEnergy;
    apply(into->pats, records.pats);
    apply(into->pgns, records.pgns);
    // Patches stored at their corners only: their refined vertices start from that light.
    const bool corners =
        std::any_of(records.pats.begin(), records.pats.end(), [](const CElmClc& rec) { return !rec.points.empty(); });
    // LoadKvrFrom calls RestoreKvrQuad after this function, so the seeding cannot overwrite
    // refined light taken from the file.
    if (corners && !into->quad.Empty()) into->quad.SeedFromCorners(into->pats);
  }
}

// Empties the scene a load fills, rooms first: they refer to the rest.
void DiscardScene(CLightDoc& doc) {
  // The calculation and the mirrors work on meshes that the rooms own, so both let go of them
  // before the rooms are cleared.
  doc.clc.reset();
  doc.mirrors.Rebuild({});
  doc.rooms.Clear();
  doc.lampItems.clear();
  doc.lampSources.clear();
  // This points at an entry of doc.lamps and is cleared before the lamps are deleted. The
  // calculation, viewer and display settings are not part of the scene and stay as they are.
  doc.sunLamp = nullptr;
  doc.viewStates.DeleteAll();
  doc.cameras.DeleteAll();
  doc.textures.DeleteAll();
  doc.materials.DeleteAll();
  doc.lamps.DeleteAll();
  doc.iconAry.reset();
  doc.picture.reset();
}

// The path is the document's final name and serves only to find the picture beside it. It is
// passed separately because SaveKvrFile writes the archive under another name until it is whole.
void StoreKvrTo(CLightDoc& doc, CArchive& ar, const std::string& path) {
  // The version record closes with the marker -1; the records inside write
  // their level-dependent fields by it.
  CArcVersion record = MakeArcVersion(kKvrKind, kKvrVersion, kArcDocumentLevel);
  StoreArcVersion(ar, record);
  // The archive is given the address of record, which is declared first and therefore outlives
  // this scope.
  const ScopedDocumentRecord document(ar, &record);
  auto sidePicture = std::make_unique<CBMP>();
  // For "room.kvr" the file "room.kvr.bmp" is tried first. If it is absent or does not read, the
  // picture held in the document is used, and with neither a 0 is written.
  const bool fromFile = !path.empty() && std::filesystem::exists(path + kPictureSuffix) &&
                        sidePicture->Read(path + kPictureSuffix) != 0;
  const CBMP* picture = fromFile ? sidePicture.get() : doc.picture.get();
  ar << static_cast<int32_t>(picture != nullptr ? 1 : 0);
  if (picture != nullptr) CBMP::Write(ar, *picture);
  StateBlock(doc).Write(ar);
  ar << kLampMarker;
  lgt::WriteLampStub(ar);
  (doc.clc != nullptr ? KvrDisplay::Of(doc.clc->display) : doc.display).Write(ar);
  StoreSettings(ar, doc.kvvState);

  ar << static_cast<int32_t>(doc.lamps.GetSize());
  for (int i = 0; i < doc.lamps.GetSize(); ++i) doc.lamps.GetAt(i)->Write(ar);
  CKvrScene scene(doc, kKvrVersion);
  // These lists fix the numbers that the sky index, panels and meshes are written with, so they
  // are filled before the first index goes out and must not change until the last room is stored.
  scene.materials = Alive(doc.materials);
  scene.textures = Alive(doc.textures);
  ar << static_cast<int32_t>(scene.materials.size());
  for (const CMaterial* material : scene.materials) CMaterial::Write(ar, *material);
  ar << Position(scene.materials, SkyMaterial(doc));
  ar << static_cast<int32_t>(scene.textures.size());
  for (const CTexture* texture : scene.textures) CTexture::Write(ar, *texture);
  const auto cameras = Alive(doc.cameras);
  ar << static_cast<int32_t>(cameras.size());
  for (const CCameraElm* camera : cameras) camera->Write(ar);
  ar << static_cast<int32_t>(doc.viewStates.GetSize());
  for (int i = 0; i < doc.viewStates.GetSize(); ++i) doc.viewStates.GetAt(i)->Write(ar);
  ar << static_cast<int32_t>(doc.rooms.size());
  for (size_t i = 0; i < doc.rooms.size(); ++i) scene.StoreRoom(ar, *doc.rooms[i]);
  ar << static_cast<int32_t>(doc.lampItems.size());
  for (size_t i = 0; i < doc.lampItems.size(); ++i) StoreLampItem(ar, doc.lampItems[i], i, doc);
  StoreGroups(ar, doc);
  if (doc.iconAry != nullptr) {
    // The section runs: tag, two words, count, icons, one word. LoadKvrFrom reads past the three
    // words without looking at them, but each must be there to keep the reads in step.
    ar << kIconTag << kIconWord << kMarker << static_cast<int32_t>(doc.iconAry->size());
    for (const auto& icon : *doc.iconAry) CBMP::Write(ar, *icon);
    ar << kIconWord;
  }
  ar << kEndTag;
}

// Earlier builds wrote format 12 without the document's record in the
// archive: their attribute records lack the fourth byte and their projection
// records the bracketed fields.
void LoadKvrFrom(CLightDoc& doc, CArchive& ar, bool earlierBuild) {
  const ArchiveRecordScope reading(ar, "照明ﾃﾞｰﾀ");
  doc.state.ratioChanged = 1;
  doc.state.progress = 0.0f;
  orv::PumpMessages();
  CArcVersion record = LoadArcVersion(ar);
  // Older versions are accepted and newer ones refused before more is read: 12 passes, 13 throws.
  if (record.fileKind != kKvrKind || record.fileVersion > kKvrVersion)
    throw CArchiveException(CArchiveException::badSchema);
  const ScopedDocumentRecord document(ar, earlierBuild ? nullptr : &record);
  const int version = record.fileVersion;
  if (Get<int32_t>(ar) != 0) {
    doc.picture = std::make_unique<CBMP>();
    CBMP::Read(ar, doc.picture.get());
  }
  if (version >= kVersionState) LoadStateBlock(ar, doc, version);
  // Before version 10 the file has none of these. The display settings then come from a default
  // CLgtDsp, and the viewer settings stay as the document has them.
  if (version >= kVersionSettings) {
    for (size_t i = 0; i < kSkippedLampBytes; ++i) Get<uint8_t>(ar);
    doc.display.Read(ar);
    LoadSettings(ar, doc.kvvState, version);
  } else {
    doc.display = KvrDisplay::Of(CLgtDsp());
  }
  const int32_t lamps = ar.ReadCount(1);
  for (int32_t i = 0; i < lamps; ++i) {
    auto lamp = std::make_unique<CLamp>();
    lamp->Read(ar);
    doc.lamps.Add(std::move(lamp));
  }
  // The first lamp is taken as the sun lamp, so the order of doc.lamps carries meaning and must
  // survive a save.
  doc.sunLamp = doc.lamps.GetSize() > 0 ? doc.lamps.GetAt(0) : nullptr;
  CKvrScene scene(doc, version);
  const int32_t materials = ar.ReadCount(1);
  for (int32_t i = 0; i < materials; ++i) {
    auto material = std::make_unique<CMaterial>();
    CMaterial::Read(ar, *material);
    material->SetAlive(true);
    // Indexes in the file count the materials in stored order. This list keeps that order for At,
    // while doc.materials owns the objects.
    scene.materials.push_back(material.get());
    doc.materials.Append(std::move(material));
  }
  // Files before version 4 hold no index to read, so the sky material is looked up by name.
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
    auto camera = std::make_unique<CCameraElm>();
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
  for (int32_t i = 0; i < rooms; ++i) doc.rooms.Append(scene.LoadRoom(ar));
  // A fresh calculation over the scene read, its records then given the stored light.
  std::unique_ptr<CLgtClc> clc = LoadedCalculation(doc, version);
  // Objects are collected before the lamp entries, whose object indexes point into clc->objects.
  // Lamps are collected after the entries are read, because their reserved values are needed from
  // clc->lamps further down.
  clc->CollectObjects();
  const int32_t items = ar.ReadCount(1);
  for (int32_t i = 0; i < items; ++i) doc.lampItems.push_back(LoadLampItem(ar, doc, *clc));
  clc->CollectLamps();
  // Refined light that does not fit its mesh is taken over as near as it
  // goes for that mesh alone; the rest keeps the light it was stored with.
  const bool computed = !scene.records.empty() || !scene.quads.empty();
  // This sets up the records that ApplyRecords and RestoreKvrQuad then fill with stored light. Run
  // after them, it would work over the light just restored.
  clc->InitRadiosity(true);
  ApplyRecords(*clc, scene.records);
  for (const auto& [mesh, quad] : scene.quads) RestoreKvrQuad(*clc, *mesh, quad);
  // The stored value counts just when the file also holds light. Otherwise a lamp would be marked
  // as having shot while its light is nowhere in the scene.
  for (CLampEntry& entry : clc->lamps) entry.shot = computed ? entry.item.reserved : 0;
  // The table to fill exists only once CollectLamps has run.
  if (version >= kVersionGroups) LoadGroups(ar, doc, *clc, computed, earlierBuild);
  doc.display.ApplyTo(clc->display);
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
  // A slip in the layout need not fail where it happens, so this closing tag is the last check
  // that the reads stayed in step.
  if (tag != kEndTag) Damaged();
  // An earlier build's file is taken only when read to its very end.
  if (earlierBuild && ar.Remaining() != 0) Damaged();
  // The objects are used before the move on the next line, after which clc is null.
  doc.mirrors.Rebuild(clc->objects);
  doc.clc = std::move(clc);
  int32_t unshot = 0;
  doc.clc->BuildActiveList(0);
  // A document saved before any source shot starts over.
  if (doc.clc->RemainingEnergy(unshot) < -1.0f) {
    doc.clc->Calc(0, -1);
  } else {
    doc.clc->InitAmbient(0);
  }
  doc.state.progress = 0.0f;
  doc.state.ratioChanged = 1;
  orv::PumpMessages();
}

// Whether the archive from start opens as a format-12 lighting document, the
// one format earlier builds wrote.
bool WrittenByEarlierBuild(CArchive& ar, uint64_t start) {
  // Only the head is read, so a damaged file of the current version also gives true: the answer
  // allows a second attempt and does not prove the layout. Any failure here means no, which lets
  // LoadKvr report its first error.
  try {
    ar.Seek(start);
    const CArcVersion record = LoadArcVersion(ar);
    return record.fileKind == kKvrKind && record.fileVersion == kKvrVersion;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// An archive without a file gives an empty path, and the picture is then the one held in the
// document.
void StoreKvr(CLightDoc& doc, CArchive& ar) {
  const CFile* file = ar.GetFile();
  StoreKvrTo(doc, ar, file != nullptr ? file->GetFilePath() : std::string());
}

void LoadKvr(CLightDoc& doc, CArchive& ar) {
  DiscardScene(doc);
  const uint64_t start = ar.GetPosition();
  try {
    LoadKvrFrom(doc, ar, false);
    return;
  } catch (const CArchiveException&) {
    DiscardScene(doc);
    // Only a format-12 file that does not read as this build writes it may be
    // an earlier build's; it must then read whole in that build's layout.
    std::exception_ptr failure = std::current_exception();
    if (!WrittenByEarlierBuild(ar, start)) std::rethrow_exception(failure);
    try {
      // The archive stands just past the version record after the test above, so it must go back
      // to the start. Whatever fails in this attempt, the caller is given the error of the first
      // one.
      ar.Seek(start);
      LoadKvrFrom(doc, ar, true);
    } catch (...) {
      DiscardScene(doc);
      std::rethrow_exception(failure);
    }
  } catch (...) {
    // Exceptions of other types, such as a failed allocation, get no second attempt and pass on
    // unchanged.
    DiscardScene(doc);
    throw;
  }
}

bool SaveKvrFile(CLightDoc& doc, const std::string& path) {
  return orv::SaveArchiveReplacing(path, [&](CArchive& ar) { StoreKvrTo(doc, ar, path); });
}

// If the file does not open, the document is left untouched; once reading has begun, its old scene
// is gone even when false is returned. Exceptions other than the archive's pass through to the
// caller.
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
