#include "model/io/ModelFile.h"

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/parts/PartsRecord.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/render/camera/ViewState.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/doc/LightCalcState.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/ModelModule.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpRecord.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/io/DefaultsRecord.h"
#include "model/io/ModelSettings.h"
#include "model/io/PackUsed.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/ArchiveRecord.h"

namespace {

// Format versions that introduced fields of the document level.
constexpr int kDefaultsVersion = 1;
constexpr int kStageFieldsVersion = 4;  // placeholder, underlay and floor bytes
// The int32 before the placeholder block.
constexpr int32_t kPlaceholderMarker = 1;
// Tagged blocks after the rooms: a byte with this bit, the tag, -1, the
// payload and the tag again. The byte that ends the file has the bit clear.
constexpr uint8_t kTaggedBlock = 0x82;
constexpr uint8_t kTaggedBit = 0x80;
constexpr int32_t kTagIcons = 9;
constexpr int32_t kTagLightCalc = 10;
constexpr uint8_t kEndByte = 2;
// The least bytes of one list entry, so that a damaged count is refused
// before anything is made: a part or material record opens with its 16-byte
// version record, a texture with its record, a picture with its tag.
constexpr size_t kVersionedRecordMin = 16;
constexpr size_t kCameraRecordMin = 1;
constexpr size_t kPictureRecordMin = 4;
constexpr size_t kWallRecordMin = 8 + 4 * 8;
constexpr size_t kColumnRecordMin = 4 * 9 + 3 * 8;

// Plan coordinates and sizes beyond 1000 km, and subnormal ones, come only
// from a damaged file: beyond, the millimetres of a wall's thickness or a
// column's sides vanish in the doubles and the structure rebuilt from them
// degenerates; below, the rebuild's arithmetic loses its precision and the
// document no longer reads back as it was written.
constexpr double kMaxPlanExtent = 1e9;
// A column's distances from its centre to its sides, in the order stored.
constexpr size_t kSideA = 0;
constexpr size_t kSideB = 1;
constexpr size_t kSideC = 2;
constexpr size_t kSideD = 3;

bool InPlan(double value) {
  const int kind = std::fpclassify(value);
  return (kind == FP_ZERO || kind == FP_NORMAL) && std::abs(value) <= kMaxPlanExtent;
}

void CheckWall(const CWall& wall) {
  const CLine2D& line = wall.m_line;
  if (!InPlan(line.start.x) || !InPlan(line.start.y) || !InPlan(line.end.x) || !InPlan(line.end.y)) {
    throw CArchiveException::Refusal(CArchiveException::badSchema, "壁の中心線が平面図の範囲外です");
  }
  if (!InPlan(wall.m_def.m_thickness)) {
    throw CArchiveException::Refusal(CArchiveException::badSchema, "壁の厚さが正しい寸法ではありません");
  }
  // A wall thinner than the geometry's tolerance has faces that coincide.
  if (!(wall.m_def.m_thickness >= kTolerance)) {
    throw CArchiveException::Refusal(CArchiveException::badSchema, "壁の厚さが許容誤差より小さいです");
  }
}

void CheckColumn(const CColumn& column) {
  if (!InPlan(column.m_center.x) || !InPlan(column.m_center.y) || !std::isfinite(column.m_angle)) {
    throw CArchiveException::Refusal(CArchiveException::badSchema, "柱の位置か角度が平面図の範囲外です");
  }
  const auto& sides = column.m_def.m_sides;
  for (double side : sides) {
    if (!InPlan(side))
      throw CArchiveException::Refusal(CArchiveException::badSchema, "柱の辺の寸法が正しい寸法ではありません");
  }
  // A column narrower than the geometry's tolerance has opposite faces that
  // coincide and faces across it without length, which close into rooms of
  // nothing; a negative width turns its faces into its body.
  if (!(sides[kSideA] + sides[kSideC] >= kTolerance && sides[kSideB] + sides[kSideD] >= kTolerance)) {
    throw CArchiveException::Refusal(CArchiveException::badSchema, "柱の幅が許容誤差より小さいです");
  }
}

bool Has(const CArchive& ar, int version) { return ar.m_pDocument->HasVersion(version); }

// Marks the document busy and makes it the one elements are made for, for
// the time of a load; both are undone also when the load throws.
class LoadScope {
 public:
  explicit LoadScope(CModelDoc& doc)
      : m_doc(doc), m_building(std::exchange(ModelModule().building, &doc)), m_busy(doc.m_busy) {
    doc.m_busy = CModelDoc::kBusyLoading;
  }
  ~LoadScope() {
    ModelModule().building = m_building;
    m_doc.m_busy = m_busy;
  }
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;

 private:
  CModelDoc& m_doc;
  CModelDoc* m_building;
  uint8_t m_busy;
};

// The live entries of an element list, in order.
template <typename List>
auto LiveOf(const List& list) {
  List live;
  for (auto* element : list) {
    if (element != nullptr && element->IsAlive()) live.push_back(element);
  }
  return live;
}

void WriteTagged(CArchive& ar, int32_t tag, const auto& payload) {
  ar << kTaggedBlock << tag << kArcRecordEnd;
  payload();
  ar << tag;
}

// Only the system's own document records can be read: application 1, kind
// 2, format versions up to the one written.
void CheckVersion(const CArcVersion& version) {
  if (version.appMajor != kArcAppMajor || version.fileKind != kArcKindModelDocument) {
    throw CArchiveException::Refusal(CArchiveException::badSchema, "ﾓﾃﾞﾙﾃﾞｰﾀのﾌｧｲﾙではありません");
  }
  if (version.fileVersion > kArcVersionModelDocument) {
    throw CArchiveException::Refusal(CArchiveException::badSchema, "このﾌﾟﾛｸﾞﾗﾑより新しい形式のﾌｧｲﾙです");
  }
}

void ReadLightCalcBlock(CArchive& ar, CModelDoc& doc) {
  int32_t ignored = 0;
  ar >> ignored;
  if (doc.m_lightCalcState == nullptr) doc.m_lightCalcState = std::make_unique<CLightCalcState>();
  doc.m_lightCalcState->Read(ar);
  uint8_t end = 0;
  ar >> ignored >> end;
}

// The view icons may come first, the light-calculation settings first or
// after them; any other tag ends the reading where it stands.
void ReadTaggedBlocks(CArchive& ar, CModelDoc& doc) {
  uint8_t mark = 0;
  int32_t tag = 0;
  int32_t ignored = 0;
  ar >> mark;
  if ((mark & kTaggedBit) == 0) return;
  ar >> tag;
  if (tag == kTagIcons) {
    ar >> ignored;
    const int32_t count = ar.ReadCount(kPictureRecordMin);
    if (doc.m_icons == nullptr) doc.m_icons = std::make_unique<std::vector<std::unique_ptr<CBMP>>>();
    for (int32_t i = 0; i < count; ++i) {
      auto icon = std::make_unique<CBMP>();
      CBMP::Read(ar, icon.get());
      doc.m_icons->push_back(std::move(icon));
    }
    ar >> ignored >> mark;
    if ((mark & kTaggedBit) == 0) return;
    ar >> tag;
  }
  if (tag == kTagLightCalc) ReadLightCalcBlock(ar, doc);
}

}  // namespace

void CModelFile::Write(CArchive& ar, const CLightCalcState* calcState, const CBMP* picture) {
  CModelDoc& doc = m_doc;
  const CPackUsedScope packed(doc);
  CArcVersion version = MakeArcVersion(
      kArcKindModelDocument, picture != nullptr ? kArcVersionStage : kArcVersionModelDocument, kArcDocumentLevel);
  StoreArcVersion(ar, version);
  const ScopedDocumentRecord scope(ar, &version);

  const CBMP* thumbnail = picture != nullptr ? picture : doc.m_thumbnail.get();
  ar << static_cast<int32_t>(thumbnail != nullptr ? 1 : 0);
  if (thumbnail != nullptr) CBMP::Write(ar, *thumbnail);

  WriteModelSettings(ar, doc.m_state);
  ar << kPlaceholderMarker;
  WritePartsPlaceholder(ar);
  ar << doc.m_state.m_showImage << doc.m_state.m_floorTransparent;

  // The lists hold only items in use now, so their positions are the indices
  // the element records write.
  ar << static_cast<int32_t>(doc.m_parts.GetSize());
  for (int i = 0; i < doc.m_parts.GetSize(); ++i) {
    CParts* part = doc.m_parts.GetAt(i);
    part->m_pack = 1;
    WritePartsRecord(ar, *part);
  }
  ar << static_cast<int32_t>(doc.m_materials.GetSize());
  for (int i = 0; i < doc.m_materials.GetSize(); ++i) CMaterial::Write(ar, *doc.m_materials.GetAt(i));
  ar << static_cast<int32_t>(doc.m_textures.GetSize());
  for (int i = 0; i < doc.m_textures.GetSize(); ++i) CTexture::Write(ar, *doc.m_textures.GetAt(i));

  std::vector<const CCameraElm*> cameras;
  for (int i = 0; i < doc.m_cameras.GetSize(); ++i) {
    if (doc.m_cameras.GetAt(i)->IsAlive()) cameras.push_back(doc.m_cameras.GetAt(i));
  }
  ar << static_cast<int32_t>(cameras.size());
  for (const CCameraElm* camera : cameras) camera->Write(ar);
  ar << static_cast<int32_t>(doc.m_viewStates.GetSize());
  for (int i = 0; i < doc.m_viewStates.GetSize(); ++i) doc.m_viewStates.GetAt(i)->Write(ar);

  doc.m_basPln.Write(ar);
  WriteOptionalSlp(ar, doc.m_groundSlp.get());
  WriteOptionalSlp(ar, doc.m_floorSlp.get());
  WriteOptionalSlp(ar, doc.m_ceilingSlp.get());
  WriteDocDefaults(ar, doc);

  const std::vector<CWall*> walls = LiveOf(doc.m_walls);
  ar << static_cast<int32_t>(walls.size());
  for (const CWall* wall : walls) wall->Write(ar);
  const std::vector<CColumn*> columns = LiveOf(doc.m_columns);
  ar << static_cast<int32_t>(columns.size());
  for (const CColumn* column : columns) column->Write(ar);
  const std::vector<CRoom*> rooms = LiveOf(doc.m_rooms);
  ar << static_cast<int32_t>(rooms.size());
  for (const CRoom* room : rooms) room->Write(ar, doc);

  if (doc.m_icons != nullptr) {
    WriteTagged(ar, kTagIcons, [&] {
      ar << static_cast<int32_t>(doc.m_icons->size());
      for (const auto& icon : *doc.m_icons) CBMP::Write(ar, *icon);
    });
  }
  if (calcState != nullptr) {
    if (doc.m_lightCalcState == nullptr) doc.m_lightCalcState = std::make_unique<CLightCalcState>();
    *doc.m_lightCalcState = *calcState;
  }
  if (doc.m_lightCalcState != nullptr) WriteTagged(ar, kTagLightCalc, [&] { doc.m_lightCalcState->Write(ar); });
  ar << kEndByte;
}

void CModelFile::Read(CArchive& ar) {
  CModelDoc& doc = m_doc;
  const LoadScope loading(doc);
  const ArchiveRecordScope reading(ar, "ﾓﾃﾞﾙﾃﾞｰﾀ");
  doc.PublishProgress(0.0f);
  const uint64_t start = ar.GetPosition();
  const float length = static_cast<float>(start + ar.Remaining());
  const std::function<void()> publishPosition = [&] {
    doc.PublishProgress(length > 0.0f ? static_cast<float>(ar.GetPosition()) / length : 0.0f);
  };

  CArcVersion version = LoadArcVersion(ar);
  CheckVersion(version);
  const ScopedDocumentRecord scope(ar, &version);
  int32_t hasThumbnail = 0;
  ar >> hasThumbnail;
  if (hasThumbnail != 0) {
    auto thumbnail = std::make_unique<CBMP>();
    CBMP::Read(ar, thumbnail.get());
    doc.m_thumbnail = std::move(thumbnail);
  }

  ReadModelSettings(ar, doc.m_state);
  if (Has(ar, kStageFieldsVersion)) {
    int32_t marker = 0;
    ar >> marker;
    SkipPartsPlaceholder(ar);
    ar >> doc.m_state.m_showImage >> doc.m_state.m_floorTransparent;
  }

  ReadLibraries(ar, publishPosition);
  const int32_t cameraCount = ar.ReadCount(kCameraRecordMin);
  for (int32_t i = 0; i < cameraCount; ++i) {
    const ArchiveRecordScope cameraRecord(ar, "ｶﾒﾗ");
    auto camera = std::make_unique<CCameraElm>();
    camera->Read(ar);
    doc.m_cameras.Add(std::move(camera));
  }
  const int32_t viewCount = ar.ReadCount(kCameraRecordMin);
  for (int32_t i = 0; i < viewCount; ++i) {
    const ArchiveRecordScope viewRecord(ar, "視点");
    auto view = std::make_unique<CViewState>();
    view->Read(ar);
    doc.m_viewStates.Add(std::move(view));
  }
  ReadPlanes(ar);
  ReadStructure(ar, publishPosition);

  ReadTaggedBlocks(ar, doc);
  FinishLoad();
  doc.PublishProgress(0.0f);
}

void CModelFile::ReadLibraries(CArchive& ar, const std::function<void()>& publishPosition) {
  CModelDoc& doc = m_doc;
  doc.m_parts.TakeAll();
  const int32_t partCount = ar.ReadCount(kVersionedRecordMin);
  for (int32_t i = 0; i < partCount; ++i) {
    const ArchiveRecordScope partRecord(ar, "部品");
    auto part = std::make_unique<CParts>();
    ReadPartsRecord(ar, *part);
    part->m_pDoc = &doc;
    part->UpdateStretchBox();
    doc.m_parts.Append(std::move(part));
    publishPosition();
  }

  doc.m_materials.TakeAll();
  doc.m_defMtl.fill(nullptr);
  const int32_t materialCount = ar.ReadCount(kVersionedRecordMin);
  // The first ten are the default materials, which the rest of the reader
  // and every later rebuild take for granted.
  if (materialCount < CModelDoc::kDefaultMaterialCount) {
    throw CArchiveException::Refusal(CArchiveException::badIndex, "材質が初期値の10個より少ないです");
  }
  for (int32_t i = 0; i < materialCount; ++i) {
    const ArchiveRecordScope materialRecord(ar, "材質");
    auto material = std::make_unique<CMaterial>();
    CMaterial::Read(ar, *material);
    material->m_pDoc = &doc;
    doc.m_materials.Append(std::move(material));
  }
  for (int i = 0; i < CModelDoc::kDefaultMaterialCount; ++i) {
    doc.m_defMtl[static_cast<size_t>(i)] = doc.m_materials.GetAt(i);
  }

  doc.m_textures.TakeAll();
  const int32_t textureCount = ar.ReadCount(kVersionedRecordMin);
  for (int32_t i = 0; i < textureCount; ++i) {
    const ArchiveRecordScope textureRecord(ar, "ﾃｸｽﾁｬ");
    auto texture = std::make_unique<CTexture>();
    CTexture::Read(ar, *texture);
    texture->SetPictureWithColor(CTexture::ReadTexturePicture(ar));
    texture->m_pDoc = &doc;
    doc.m_textures.Append(std::move(texture));
  }
}

void CModelFile::ReadPlanes(CArchive& ar) {
  CModelDoc& doc = m_doc;
  {
    const ArchiveRecordScope planeRecord(ar, "作業平面");
    uint8_t planeType = 0;
    ar >> planeType;
    doc.m_basPln.Read(ar, &doc);
  }
  if (!doc.m_state.m_floorTransparent) {
    CMaterial* floor = doc.GetDefaultMaterial(CModelDoc::kMtlFloor);
    floor->m_transparencyOn = 0;
    floor->m_transparency = 0.0f;
  }

  for (std::unique_ptr<CSlp>* slot : {&doc.m_groundSlp, &doc.m_floorSlp, &doc.m_ceilingSlp}) {
    const ArchiveRecordScope sectionRecord(ar, "断面");
    std::unique_ptr<CSlp> section = ReadOptionalSlp(ar);
    // One absent or of an unknown type keeps the new document's own: without
    // it the rooms that follow it would stand without floors or ceilings.
    if (section == nullptr) continue;
    section->m_pOwner = &doc.m_basPln;
    *slot = std::move(section);
  }
  if (Has(ar, kDefaultsVersion)) ReadDocDefaults(ar, doc);
}

void CModelFile::ReadStructure(CArchive& ar, const std::function<void()>& publishPosition) {
  CModelDoc& doc = m_doc;
  const int32_t wallCount = ar.ReadCount(kWallRecordMin);
  for (int32_t i = 0; i < wallCount; ++i) {
    const ArchiveRecordScope wallRecord(ar, "壁");
    auto wall = std::make_unique<CWall>();
    wall->Read(ar, &doc);
    CheckWall(*wall);
    doc.m_walls.push_back(wall.release());
  }
  const int32_t columnCount = ar.ReadCount(kColumnRecordMin);
  for (int32_t i = 0; i < columnCount; ++i) {
    const ArchiveRecordScope columnRecord(ar, "柱");
    auto column = std::make_unique<CColumn>();
    column->Read(ar, &doc);
    CheckColumn(*column);
    doc.m_columns.push_back(column.release());
  }
  // A count of 0 or less reads no room; a room made here joins this
  // document, which the module builds for while it loads.
  int32_t roomCount = 0;
  ar >> roomCount;
  if (roomCount > 0 && static_cast<uint64_t>(roomCount) > ar.Remaining()) {
    throw CArchiveException(CArchiveException::endOfFile);
  }
  // Progress follows every panel read: panels are where rooms spend their bytes.
  for (int32_t i = 0; i < roomCount; ++i) {
    const ArchiveRecordScope roomRecord(ar, "部屋");
    auto room = std::make_unique<CRoom>();
    room->Read(ar, doc, publishPosition);
    room.release();
  }
}
