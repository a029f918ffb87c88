/*
 * Stores a part with what it owns in an archive and rebuilds it, both sides walking one fixed
 * sequence: version, thumbnail, header, placement, items, shapes, child parts with lamps and
 * attachments, view, tagged block. Up to the tagged block nothing in the stream names a field, so
 * a change to a writer needs the same change in its reader. Materials, textures and projections
 * come before the shapes, and child parts and lamps before the attachments, because the later
 * records refer to them by position. Child parts are full records of their own, so writing and
 * reading both recurse.
 */
#include "core/scene/parts/PartsRecord.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "core/scene/attach/AttachList.h"
#include "core/scene/layers/MultiTxtCopyContext.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsPack.h"
#include "core/scene/projection/Projection.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/ArchiveRecord.h"

namespace {

constexpr int32_t kFlagClear = 0;
constexpr int32_t kFlagSet = 1;

// The marker after the number: three bytes 0xFF and an int32.
constexpr std::array<uint8_t, 3> kMarkerBytes = {0xFF, 0xFF, 0xFF};
constexpr int32_t kMarkerValue = 0x01000000;
constexpr size_t kMarkerSize = kMarkerBytes.size() + sizeof(int32_t);

// Has to stay in the stream although ReadPlacement drops its value: the fixed ranges follow it
// directly.
constexpr uint8_t kReservedByte = 0;
// The presence byte of a projection slot that holds none.
constexpr uint8_t kNoProjection = 0;

// The tagged block that closes the record: an opening byte with the tag bit,
// the size-box tag and value, the mode, the tag again and a closing byte.
constexpr uint8_t kTaggedBit = 0x80;
constexpr uint8_t kTaggedOpen = 0x85;
// Stands before and after the payload; ReadTaggedBlock goes on only if the first one matches.
constexpr int32_t kSizeBoxTag = 9;
constexpr int32_t kSizeBoxValue = 1;
constexpr uint8_t kTaggedClose = 5;

// Carrier kind, wall side, fixing, place flags and contact, one byte each, in the order
// WriteHeader puts them out.
constexpr size_t kPlacementByteCount = 5;

// Least bytes of one entry of each list: bounds for the counts before
// anything is made.
constexpr size_t kVersionedRecordBytes = sizeof(CArcVersion) + sizeof(int32_t);
// A loop without points takes just its count, 4 bytes.
constexpr size_t kPointListBytes = sizeof(int32_t);
constexpr size_t kPointBytes = 3 * sizeof(double);
constexpr size_t kRangeBytes = 2 * sizeof(double);
// 1 + 2 * 4 = 9 bytes. A bound above the smallest record that can really occur would make
// ReadCount refuse intact data.
constexpr size_t kPolygonRecordBytes = sizeof(uint8_t) + 2 * sizeof(int32_t);
// An empty slot is the presence byte alone, so the bound cannot be higher.
constexpr size_t kProjectionRecordBytes = sizeof(uint8_t);
constexpr size_t kGroupRecordBytes = 6 * sizeof(double) + 2 * sizeof(int32_t);

// Deepest nesting of child parts a record may have; deeper ones are damaged,
// and reading them would exhaust the stack.
constexpr int kMaxPartsDepth = 256;

// WriteHoleOutlines stores an empty slot as a default polygon; ReadHoleOutlines recognises it by
// none of these bits being set.
constexpr int32_t kArrayFlags = CPolygon::kPositions | CPolygon::kVertexNormals | CPolygon::kVertexColors |
                                CPolygon::kTexCoords;

// Narrows to int32 because ReadCount takes the count back in that width.
void WriteCount(CArchive& ar, size_t count) { ar << static_cast<int32_t>(count); }

// The flag is a whole int32, and the picture follows only when it is set.
void WriteThumbnail(CArchive& ar, const CParts& part) {
  const CBMP* thumbnail = part.GetThumbnail();
  ar << (thumbnail != nullptr ? kFlagSet : kFlagClear);
  if (thumbnail != nullptr) CBMP::Write(ar, *thumbnail);
}

// Writes the marker, time and tree state unconditionally, while ReadHeader takes them by version.
// The five placement bytes must stay adjacent, since the reader fetches them as one block.
void WriteHeader(CArchive& ar, const CParts& part) {
  ar << part.m_lamp << part.m_number;
  ar.Write(kMarkerBytes.data(), kMarkerBytes.size());
  ar << kMarkerValue;
  ar << part.GetTreeInfo()->GetName() << part.m_time;
  part.GetTreeInfo()->WriteState(ar);
  ar << part.m_box;
  ar << part.m_carrierKind << part.m_wallSide << part.m_fixing << part.m_placeFlags << part.m_contact;
  ar << part.m_reference << part.m_direction;
}

// Each loop as its bare point list; a missing loop is an empty list.
void WriteAttachLoops(CArchive& ar, const CParts& part) {
  WriteCount(ar, part.m_attachLoops.size());
  for (const auto& loop : part.m_attachLoops) {
    WriteCount(ar, loop != nullptr ? loop->points.size() : 0);
    if (loop == nullptr) continue;
    for (const CVector3D& point : loop->points) ar << point;
  }
}

// Hole outlines come before the projections in the record, so their layers
// cannot name any: they are written without projection, as they are read.
void WriteHoleOutlines(CArchive& ar, const CParts& part) {
  const CMultiTxtCopyScope noProjections(nullptr, nullptr);
  WriteCount(ar, part.m_holeOutlines.GetSize());
  // Stands in for null slots, so the count and the positions of the other outlines stay the same.
  const CPolygon empty;
  for (int i = 0; i < part.m_holeOutlines.GetSize(); ++i) {
    const CPolygon* outline = part.m_holeOutlines[i];
    CPolygon::Write(ar, outline != nullptr ? *outline : empty);
  }
}

// A missing list and an empty one both become a count of 0, and ReadRanges returns null for
// either.
void WriteRanges(CArchive& ar, const CFixedRangeList* ranges) {
  WriteCount(ar, ranges != nullptr ? ranges->size() : 0);
  if (ranges == nullptr) return;
  for (const CVector2D& range : *ranges) ar << range;
}

void WritePlacement(CArchive& ar, const CParts& part) {
  WriteCount(ar, part.m_depthOffsets.size());
  for (double offset : part.m_depthOffsets) ar << offset;
  WriteAttachLoops(ar, part);
  WriteHoleOutlines(ar, part);
  ar << kReservedByte;
  // No axis number is stored: each axis has its list, even an empty one, and the reader relies on
  // their order.
  for (int axis = 0; axis < CStretchMap::kAxisCount; ++axis) WriteRanges(ar, part.GetFixedRanges(axis));
}

// Shapes and layers refer to materials, textures, projections, child parts
// and lamps by position, so an empty slot of those lists is written as a
// default item and every position stays what it was.
void WriteItems(CArchive& ar, const CParts& part) {
  const CMaterial defaultMaterial;
  WriteCount(ar, part.m_materials.GetSize());
  for (int i = 0; i < part.m_materials.GetSize(); ++i) {
    const CMaterial* material = part.m_materials[i];
    CMaterial::Write(ar, material != nullptr ? *material : defaultMaterial);
  }
  const CTexture defaultTexture;
  WriteCount(ar, part.m_textures.GetSize());
  for (int i = 0; i < part.m_textures.GetSize(); ++i) {
    const CTexture* texture = part.m_textures[i];
    CTexture::Write(ar, texture != nullptr ? *texture : defaultTexture);
  }
  WriteCount(ar, part.m_projections.GetSize());
  for (int i = 0; i < part.m_projections.GetSize(); ++i) {
    const CProjection* projection = part.m_projections[i];
    if (projection != nullptr) {
      // The projection gets the texture list to refer to its texture by position, so the list must
      // be the one written just above.
      projection->Write(ar, &part.m_textures);
    } else {
      ar << kNoProjection;
    }
  }
}

// Groups and shapes are not referred to by position: empty slots are left out.
void WriteShapes(CArchive& ar, CParts& part) {
  // While this scope lives, layers name their projections by position in this part's list. It
  // covers the shapes inside groups as well as the part's own.
  const CMultiTxtCopyScope layers(&part.m_projections, &part.m_projections);
  int32_t groups = 0;
  // The count precedes the entries, so the filled slots are counted first: slots A, null, B give 2
  // and then A and B. This test must match the one in the writing loop.
  for (int i = 0; i < part.m_groups.GetSize(); ++i) groups += part.m_groups[i] != nullptr ? 1 : 0;
  ar << groups;
  for (int i = 0; i < part.m_groups.GetSize(); ++i) {
    if (const CShapeGrp* group = part.m_groups[i]) CShapeGrp::Write(ar, *group);
  }
  int32_t shapes = 0;
  for (int i = 0; i < part.m_shapes.GetSize(); ++i) shapes += part.m_shapes[i] != nullptr ? 1 : 0;
  ar << shapes;
  for (int i = 0; i < part.m_shapes.GetSize(); ++i) {
    if (const CPolygon* shape = part.m_shapes[i]) CPolygon::Write(ar, *shape);
  }
}

void WriteChildren(CArchive& ar, CParts& part) {
  WriteCount(ar, part.m_children.GetSize());
  for (int i = 0; i < part.m_children.GetSize(); ++i) {
    CParts* child = part.m_children[i];
    if (child == nullptr) {
      CParts empty;
      WritePartsRecord(ar, empty);
      continue;
    }
    // Overwrites the child's own flag, so a whole tree is written either packed or in full. The
    // part's flag is still set here because its pack scope clears it only at the end of
    // WritePartsRecord; the child's own scope then clears the child's.
    child->m_pack = part.m_pack;
    WritePartsRecord(ar, *child);
  }
  const CLamp defaultLamp;
  WriteCount(ar, part.m_lamps.GetSize());
  for (int i = 0; i < part.m_lamps.GetSize(); ++i) {
    const CLamp* lamp = part.m_lamps[i];
    (lamp != nullptr ? *lamp : defaultLamp).Write(ar);
  }
  // The index is built from the child and lamp lists as they were just written, so its numbers
  // match the positions the reader will rebuild.
  WriteAttachList(ar, part, CPartsElmIndex(part));
}

// Comes to 1 + 4 + 4 + 1 + 4 + 1 = 15 bytes, the mode being the only one that varies with the
// part.
void WriteTaggedBlock(CArchive& ar, const CParts& part) {
  ar << kTaggedOpen << kSizeBoxTag << kSizeBoxValue << part.m_sizeBoxMode << kSizeBoxTag << kTaggedClose;
}

void ReadThumbnail(CArchive& ar, CParts& part) {
  int32_t flag = kFlagClear;
  ar >> flag;
  // Any nonzero flag counts as set.
  if (flag == kFlagClear) return;
  auto thumbnail = std::make_unique<CBMP>();
  CBMP::Read(ar, thumbnail.get());
  part.SetThumbnail(std::move(thumbnail));
}

// Reads everything into locals and assigns at the end, so a read that throws midway leaves these
// fields of the part untouched.
void ReadHeader(CArchive& ar, CParts& part, const CArcVersion& version) {
  uint8_t lamp = 0;
  int32_t number = 0;
  ar >> lamp >> number;
  // Steps over the 3 + 4 = 7 marker bytes. An older record has none, and skipping there would eat
  // into the name.
  if (version.HasVersion(kPartsVersionMarker)) {
    std::array<uint8_t, kMarkerSize> marker{};
    ar.ReadExact(marker.data(), marker.size());
  }
  std::string name;
  ar >> name;
  // Has to come before the name is moved into the tree info below.
  ArchiveRecordScope::NameCurrent(name);
  // Records older than the time stamp keep the time the part already has.
  CTime time = part.m_time;
  if (version.HasVersion(kPartsVersionTimeStamp)) ar >> time;
  // Works on a copy, which also carries over the tree state when the record is too old to hold
  // one.
  CTreeInfo info = *part.GetTreeInfo();
  info.SetName(std::move(name));
  if (version.HasVersion(kPartsVersionDisplayState)) info.ReadState(ar);
  CBox3D box;
  ar >> box;
  std::array<uint8_t, kPlacementByteCount> placement{};
  ar.ReadExact(placement.data(), placement.size());
  CVector3D reference;
  CVector3D direction;
  ar >> reference >> direction;

  part.m_lamp = lamp;
  part.m_number = number;
  part.m_time = time;
  *part.GetTreeInfo() = info;
  part.m_box = box;
  part.m_carrierKind = placement[0];
  part.m_wallSide = placement[1];
  part.m_fixing = placement[2];
  part.m_placeFlags = placement[3];
  part.m_contact = placement[4];
  part.m_reference = reference;
  part.m_direction = direction;
}

std::vector<double> ReadDepthOffsets(CArchive& ar) {
  // ReadCount checks the count against 8 bytes per entry before the vector is sized, so a damaged
  // count cannot cause a huge allocation.
  std::vector<double> offsets(static_cast<size_t>(ar.ReadCount(sizeof(double))));
  for (double& offset : offsets) ar >> offset;
  return offsets;
}

// A loop without points leaves its slot empty.
std::vector<std::unique_ptr<CLoop3D>> ReadAttachLoops(CArchive& ar) {
  const int32_t count = ar.ReadCount(kPointListBytes);
  std::vector<std::unique_ptr<CLoop3D>> loops;
  loops.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    // At 24 bytes per point, a count of 3 needs 72 more bytes in the archive.
    const int32_t points = ar.ReadCount(kPointBytes);
    if (points == 0) {
      loops.push_back(nullptr);
      continue;
    }
    auto loop = std::make_unique<CLoop3D>();
    loop->points.resize(static_cast<size_t>(points));
    for (CVector3D& point : loop->points) ar >> point;
    // The record keeps the points only.
    loop->CalcNormal();
    loops.push_back(std::move(loop));
  }
  return loops;
}

// An outline without any vertex array leaves its slot empty.
void ReadHoleOutlines(CArchive& ar, CParts& part) {
  const CMultiTxtCopyScope noProjections(nullptr, nullptr);
  const int32_t count = ar.ReadCount(kPolygonRecordBytes);
  for (int32_t i = 0; i < count; ++i) {
    auto outline = std::make_unique<CPolygon>();
    CPolygon::Read(ar, *outline);
    // The polygon has to be read in full before it is discarded, or the next outline would start
    // in the middle of it. The null is still added, which keeps the slot.
    if ((outline->m_flags & kArrayFlags) == 0) outline.reset();
    part.m_holeOutlines.Add(std::move(outline));
  }
}

std::unique_ptr<CFixedRangeList> ReadRanges(CArchive& ar) {
  const int32_t count = ar.ReadCount(kRangeBytes);
  if (count == 0) return nullptr;
  auto ranges = std::make_unique<CFixedRangeList>(static_cast<size_t>(count));
  for (CVector2D& range : *ranges) ar >> range;
  return ranges;
}

void ReadPlacement(CArchive& ar, CParts& part) {
  part.m_depthOffsets = ReadDepthOffsets(ar);
  part.m_attachLoops = ReadAttachLoops(ar);
  ReadHoleOutlines(ar, part);
  uint8_t reserved = 0;
  ar >> reserved;
  for (int axis = 0; axis < CStretchMap::kAxisCount; ++axis) {
    // An axis with no ranges is left as the part was constructed.
    if (auto ranges = ReadRanges(ar)) part.SetFixedRanges(axis, std::move(ranges));
  }
}

// Each item is held by its own pointer until it has been read and is then appended, so a throw
// loses only the item in progress and the part owns the rest.
void ReadItems(CArchive& ar, CParts& part, const CArcVersion& version) {
  const int32_t materials = ar.ReadCount(kVersionedRecordBytes);
  for (int32_t i = 0; i < materials; ++i) {
    auto material = std::make_unique<CMaterial>();
    CMaterial::Read(ar, *material);
    part.m_materials.Append(std::move(material));
  }
  const int32_t textures = ar.ReadCount(kVersionedRecordBytes);
  for (int32_t i = 0; i < textures; ++i) {
    auto texture = std::make_unique<CTexture>();
    CTexture::Read(ar, *texture);
    // The picture is a separate step after the texture's own fields and must be read even if it
    // yields nothing, to reach the next texture.
    std::unique_ptr<CBMP> picture = CTexture::ReadTexturePicture(ar);
    if (picture) texture->SetPictureWithColor(std::move(picture));
    part.m_textures.Append(std::move(texture));
  }
  // Older records have not even a count here; the next bytes already belong to the groups.
  if (!version.HasVersion(kPartsVersionProjections)) return;
  const int32_t projections = ar.ReadCount(kProjectionRecordBytes);
  for (int32_t i = 0; i < projections; ++i) part.m_projections.Append(ReadProjection(ar, &part.m_textures));
}

void ReadShapes(CArchive& ar, CParts& part) {
  const CMultiTxtCopyScope layers(&part.m_projections, &part.m_projections);
  const int32_t groups = ar.ReadCount(kGroupRecordBytes);
  for (int32_t i = 0; i < groups; ++i) {
    auto group = std::make_unique<CShapeGrp>();
    // Set before the read, as is the owner of each shape below, so that the part's lists filled by
    // ReadItems can be reached while the links are read.
    group->SetParent(&part);
    CShapeGrp::Read(ar, *group);
    part.m_groups.Add(std::move(group));
  }
  const int32_t shapes = ar.ReadCount(kPolygonRecordBytes);
  for (int32_t i = 0; i < shapes; ++i) {
    auto shape = std::make_unique<CPolygon>();
    shape->m_pOwner = &part;
    CPolygon::Read(ar, *shape);
    part.m_shapes.Add(std::move(shape));
  }
}

// Declared ahead because ReadRecord and ReadChildren call each other, once per level of nesting.
void ReadRecord(CArchive& ar, CParts& part, int depth);

void ReadChildren(CArchive& ar, CParts& part, int depth) {
  const int32_t children = ar.ReadCount(kVersionedRecordBytes);
  for (int32_t i = 0; i < children; ++i) {
    auto child = std::make_unique<CParts>();
    // The child loads its own version, so its fields are judged by that and not by the parent's.
    ReadRecord(ar, *child, depth + 1);
    part.m_children.Append(std::move(child));
  }
  const int32_t lamps = ar.ReadCount(kVersionedRecordBytes);
  for (int32_t i = 0; i < lamps; ++i) {
    auto lamp = std::make_unique<CLamp>();
    lamp->Read(ar);
    part.m_lamps.Add(std::move(lamp));
  }
  // Entries whose type or index names no child part or lamp make the record
  // unreadable.
  ReadAttachList(ar, part, CPartsElmIndex(part));
}

// A byte without the tag bit, or a tag other than the size box's, ends the
// record with nothing more read.
void ReadTaggedBlock(CArchive& ar, CParts& part) {
  uint8_t open = 0;
  ar >> open;
  // The opening byte 0x85 that WriteTaggedBlock writes has the bit 0x80 set, so it passes.
  if ((open & kTaggedBit) == 0) return;
  int32_t tag = 0;
  ar >> tag;
  if (tag != kSizeBoxTag) return;
  int32_t ignored = 0;
  uint8_t mode = 0;
  // The first ignored value is the size-box value, the second the repeated tag.
  ar >> ignored >> mode >> ignored;
  SkipRecordClose(ar);
  // Stored only once the whole block has been consumed; a record that ends early leaves the mode
  // alone.
  part.m_sizeBoxMode = mode;
}

void ReadRecord(CArchive& ar, CParts& part, int depth) {
  const ArchiveRecordScope reading(ar, "部品");
  // The outermost part has depth 0, so a child at depth 256 is still read and one at 257 is
  // refused before its version is loaded.
  if (depth > kMaxPartsDepth) {
    throw CArchiveException::Refusal(CArchiveException::badSchema, "部品の入れ子が深すぎます");
  }
  CArcVersion version = LoadArcVersion(ar);
  // Holds a pointer to `version`, so it must be declared after it and be destroyed first.
  const ScopedDocumentRecord document(ar, &version);
  ReadThumbnail(ar, part);
  ReadHeader(ar, part, version);
  ReadPlacement(ar, part);
  ReadItems(ar, part, version);
  ReadShapes(ar, part);
  ReadChildren(ar, part, depth);
  if (version.HasVersion(kPartsVersionDisplayState)) part.m_view.Read(ar);
  // Runs after the shapes and child parts are in place. A part that brought materials keeps its
  // list, whose order the stored indices depend on.
  if (part.m_materials.GetSize() == 0) part.CollectMaterials();
  ReadTaggedBlock(ar, part);
  // Comes last, when the shapes and child parts to count are complete.
  part.CountPolygonEx(0);
}

}  // namespace

CArchive& WritePartsRecord(CArchive& ar, CParts& part) {
  // Must precede all output: counts and indices have to come from the reduced lists. Being
  // declared first it is destroyed last, so the full lists return only after the writing is over.
  const CPartsPackScope pack(part);
  // The writers have no version tests, so this version must be at least kPartsVersionProjections
  // for the reader to take up all they write.
  CArcVersion version = MakeArcVersion(kArcKindPart, kArcVersionPart, kArcDocumentLevel);
  const ScopedDocumentRecord document(ar, &version);
  StoreArcVersion(ar, version);
  WriteThumbnail(ar, part);
  WriteHeader(ar, part);
  WritePlacement(ar, part);
  WriteItems(ar, part);
  WriteShapes(ar, part);
  WriteChildren(ar, part);
  part.m_view.Write(ar);
  WriteTaggedBlock(ar, part);
  return ar;
}

// The lists are appended to and never cleared, so a part that already had materials or child parts
// would shift every index in the record.
CArchive& ReadPartsRecord(CArchive& ar, CParts& part) {
  ReadRecord(ar, part, 0);
  return ar;
}
