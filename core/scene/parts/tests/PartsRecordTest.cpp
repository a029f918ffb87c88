/*
 * Checks that a part written as a record reads back the same, by its bytes and by its links, and
 * that damaged records end in an archive error. The records come from two sources: parts from the
 * fixture builders run through the writer, and byte strings put together here field by field,
 * which pin the layout of each format version. PackTest covers the packed form, for which unused
 * items leave the part during the write and return afterwards. The damage tests cut or patch good
 * records and look at the error that reading them raises.
 */
#include "core/scene/parts/PartsRecord.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/parts/PartsPack.h"
#include "core/scene/parts/tests/PartsRecordFixtures.h"
#include "platform/io/ArchiveException.h"
#include "platform/os/Clipboard.h"
#include "testing/ArchiveBytes.h"
#include "testing/FileBytes.h"
#include "testing/TempFolder.h"

namespace fs = std::filesystem;
namespace prt_rec_test {
namespace {

// The size of what TaggedBlock builds: 1 + 4 + 4 + 1 + 4 + 1 bytes.
constexpr size_t kTaggedBlockSize = 15;
constexpr uint8_t kSizeBoxMode = 2;

fs::path PartFixture(const std::string& name) { return fs::path(ORV_TEST_DATA) / "parts" / name; }

// The part is not const because writing can change it for a while: with m_pack set, the unused
// items are taken out and put back, and the flag is cleared.
std::vector<uint8_t> PartBytes(CParts& part) {
  return StoreBytes([&](CArchive& ar) { WritePartsRecord(ar, part); });
}

// Besides reading, this expects that no byte is left over, so a reader that takes too little fails
// here even if all the fields look right.
std::unique_ptr<CParts> ReadPart(const std::vector<uint8_t>& bytes) {
  auto part = std::make_unique<CParts>();
  LoadBytes(bytes, [&](CArchive& ar) {
    ReadPartsRecord(ar, *part);
    EXPECT_EQ(ar.Remaining(), 0u) << "the record is read to its end";
  });
  return part;
}

// Unlike ReadPart it does not look at what remains, so the archive error is the one outcome under
// test. The half-read part is dropped.
void ReadDamaged(const std::vector<uint8_t>& bytes) {
  CParts part;
  LoadBytes(bytes, [&](CArchive& ar) { ReadPartsRecord(ar, part); });
}

// Gives the cause of the archive error, or none when the bytes read without one. Other exceptions
// pass through and fail the test.
int ReadCause(const std::vector<uint8_t>& bytes) {
  try {
    ReadDamaged(bytes);
  } catch (const CArchiveException& e) {
    return e.m_cause;
  }
  return CArchiveException::none;
}

// Overwrites as many bytes as the value's type has, so the type of the argument matters: an int8_t
// changes one byte, an int32_t four. The copy works at unaligned offsets; the caller keeps offset
// plus size within the bytes.
template <typename T>
void Patch(std::vector<uint8_t>& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// A part without items whose every header field is away from its default.
void SetUpBox(CParts& part) {
  part.GetTreeInfo()->SetName("Box");
  part.m_time = CTime(kStamp);
  part.m_number = 7;
  part.GetTreeInfo()->SetDisplay(kDisplayState2);
  part.GetTreeInfo()->SetFlag(4);
  part.m_box.Extend(CVector3D(-1.0, -2.0, 0.0));
  part.m_box.Extend(CVector3D(1.0, 2.0, 3.0));
  part.m_carrierKind = CParts::kCarrierWall;
  part.m_wallSide = CParts::kWallSideLeft;
  part.m_fixing = CParts::kFixEmbedded;
  // BoxHeader writes these two flags together as the literal 0x0A, so the two places have to
  // change together.
  part.m_placeFlags = CParts::kPlaceHanging | CParts::kPlaceNoSkyLight;
  part.m_contact = CParts::kContactBoth;
  part.m_reference = CVector3D(0.0, -2.0, 0.0);
  part.m_direction = CVector3D(0.0, 1.0, 0.0);
  part.m_sizeBoxMode = kSizeBoxMode;
  part.m_view.m_viewNumber = 3;
}

// The record of SetUpBox up to the direction, as format version `version`
// has it.
std::vector<uint8_t> BoxHeader(uint8_t version) {
  // The sixth byte is the version. Fields that came later are put in below from their version on,
  // in file order, so an older record is shorter and everything after the gap moves up.
  std::vector<uint8_t> bytes = Concat({
      {1, 1, 0, 1, 5, version, 0, 0},
      LeBytes<int32_t>(0),
      LeBytes<int32_t>(0),
      LeBytes<int32_t>(-1),
      LeBytes<int32_t>(0),  // no thumbnail
      {0},                  // attachable-element byte
      LeBytes<int32_t>(7),
  });
  if (version >= kPartsVersionMarker) bytes = Concat({bytes, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01}});
  // A string is a length byte followed by its characters, here 3 and then Box.
  bytes = Concat({bytes, {3, 'B', 'o', 'x'}});
  // The time takes four bytes in the record, whatever the width of time_t.
  if (version >= kPartsVersionTimeStamp) bytes = Concat({bytes, LeBytes(static_cast<uint32_t>(kStamp))});
  if (version >= kPartsVersionDisplayState) bytes = Concat({bytes, {kDisplayState2, 4}});
  return Concat({
      bytes,
      LeBytes(-1.0),
      LeBytes(-2.0),
      LeBytes(0.0),
      LeBytes(1.0),
      LeBytes(2.0),
      LeBytes(3.0),
      {CParts::kCarrierWall, CParts::kWallSideLeft, CParts::kFixEmbedded, 0x0A, CParts::kContactBoth},
      LeBytes(0.0),
      LeBytes(-2.0),
      LeBytes(0.0),
      LeBytes(0.0),
      LeBytes(1.0),
      LeBytes(0.0),
  });
}

// Depth offsets, attach loops, hole outlines, the reserved byte and the
// three fixed-range lists, all empty.
std::vector<uint8_t> EmptyPlacement() {
  // These 25 bytes are counted on elsewhere: the reserved byte is at offset 12, the range lists
  // are at 13, 17 and 21, and the materials follow at 25.
  return Concat({LeBytes<int32_t>(0),
                 LeBytes<int32_t>(0),
                 LeBytes<int32_t>(0),
                 {0},
                 LeBytes<int32_t>(0),
                 LeBytes<int32_t>(0),
                 LeBytes<int32_t>(0)});
}

std::vector<uint8_t> TaggedBlock(uint8_t mode) {
  // The mode is at offset 9, after the opening byte and two four-byte numbers. The closing tag
  // follows at 10 and the closing byte at 14; the tests that damage the block use these places.
  return Concat({{0x85}, LeBytes<int32_t>(9), LeBytes<int32_t>(1), {mode}, LeBytes<int32_t>(9), {5}});
}

// The view's bytes come from its own writer, so these tests pin where the view stands in the
// record but not how it is laid out inside.
std::vector<uint8_t> ViewBytes(const CParts& part) {
  return StoreBytes([&](CArchive& ar) { part.m_view.Write(ar); });
}

// A whole record of SetUpBox without items, as format version `version` has it.
std::vector<uint8_t> BoxRecord(uint8_t version, const std::vector<uint8_t>& placement,
                               const std::vector<uint8_t>& tail) {
  // The box serves just to supply the view's bytes; the other fields come from BoxHeader. The
  // placement and the tail are put in as given, so a test can replace or damage either one.
  CParts box;
  SetUpBox(box);
  const bool hasProjections = version >= kPartsVersionProjections;
  // The view has no version constant of its own: it arrives together with the display state.
  const bool hasView = version >= kPartsVersionDisplayState;
  return Concat({
      BoxHeader(version),
      placement,
      LeBytes<int32_t>(0),  // materials
      LeBytes<int32_t>(0),  // textures
      hasProjections ? LeBytes<int32_t>(0) : std::vector<uint8_t>(),
      LeBytes<int32_t>(0),  // groups
      LeBytes<int32_t>(0),  // shapes
      LeBytes<int32_t>(0),  // child parts
      LeBytes<int32_t>(0),  // lamps
      LeBytes<int32_t>(0),  // attachments
      hasView ? ViewBytes(box) : std::vector<uint8_t>(),
      tail,
  });
}

void ExpectShelfLayers(const CParts& part) {
  const CMultiTxtAry* layers = part.m_shapes[0]->GetLayers();
  ASSERT_NE(layers, nullptr);
  ASSERT_EQ(layers->GetSize(), 3);
  // Layers point at the projections of the part that was read, so comparing pointers shows that
  // the link was resolved and not that an equal copy was made.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(layers->GetAt(i)->GetProjection(), part.m_projections[i]);
  const CShapeGrp* group = part.m_groups[0];
  ASSERT_EQ(group->m_polygons.GetSize(), 1);
  ASSERT_EQ(group->m_children.GetSize(), 1);
  const CMultiTxtAry* grouped = group->m_polygons[0]->GetLayers();
  ASSERT_NE(grouped, nullptr);
  ASSERT_EQ(grouped->GetSize(), 2);
  EXPECT_EQ(grouped->GetAt(0)->GetProjection(), part.m_projections[3]);
  EXPECT_EQ(grouped->GetAt(1)->GetProjection(), part.m_projections[4]);
  const uint8_t kinds[] = {kPrjKindPlane, kPrjKindCube, kPrjKindCylinder, kPrjKindSphere, kPrjKindFixed};
  // Index of the texture that each projection shows. The five projections share three textures, so
  // the links cannot simply be counted up.
  const int textures[] = {0, 1, 2, 1, 2};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(part.m_projections[i]->GetKind(), kinds[i]);
    EXPECT_EQ(part.m_projections[i]->GetTexture(), part.m_textures[textures[i]]);
  }
}

// What MakeShelf built, every link found again by index.
void ExpectShelf(const CParts& part) {
  // The thumbnail is left to the callers, because the file keeps it and the clipboard does not.
  EXPECT_EQ(part.GetTreeInfo()->GetName(), "棚-A");
  EXPECT_EQ(part.m_time, CTime(kStamp));
  EXPECT_EQ(part.GetTreeInfo()->GetDisplay(), kDisplayState2);
  EXPECT_EQ(part.m_sizeBoxMode, 2);
  EXPECT_EQ(part.m_depthOffsets, (std::vector<double>{10.0, 20.0, 30.0}));
  ASSERT_EQ(part.m_attachLoops.size(), 2u);
  ASSERT_NE(part.m_attachLoops[0], nullptr);
  EXPECT_EQ(part.m_attachLoops[0]->points.size(), 4u);
  // A missing loop is written as the count 0, which has to come back as a null slot and not as a
  // loop without points.
  EXPECT_EQ(part.m_attachLoops[1], nullptr);
  ASSERT_EQ(part.m_holeOutlines.GetSize(), 2);
  EXPECT_NE(part.m_holeOutlines[0], nullptr);
  EXPECT_EQ(part.m_holeOutlines[1], nullptr);
  ASSERT_NE(part.GetFixedRanges(0), nullptr);
  EXPECT_EQ(part.GetFixedRanges(0)->size(), 2u);
  EXPECT_EQ(part.GetFixedRanges(1), nullptr);
  ASSERT_NE(part.GetFixedRanges(2), nullptr);

  ASSERT_EQ(part.m_materials.GetSize(), 2);
  ASSERT_EQ(part.m_textures.GetSize(), 3);
  ASSERT_EQ(part.m_projections.GetSize(), 5);
  ASSERT_EQ(part.m_shapes.GetSize(), 2);
  ASSERT_EQ(part.m_groups.GetSize(), 1);
  EXPECT_EQ(part.m_shapes[0]->m_pMaterial, part.m_materials[0]);
  EXPECT_EQ(part.m_shapes[0]->m_pTexture, part.m_textures[0]);
  EXPECT_EQ(part.m_shapes[0]->m_pOwner, &part);
  EXPECT_NE(part.m_textures[1]->GetPicture(), nullptr);
  // A failed ASSERT in there leaves just that helper, and the checks below still run.
  ExpectShelfLayers(part);

  ASSERT_EQ(part.m_children.GetSize(), 2);
  ASSERT_EQ(part.m_lamps.GetSize(), 2);
  const CParts* drawer = part.m_children[0];
  EXPECT_EQ(drawer->GetTreeInfo()->GetName(), "drawer");
  EXPECT_EQ(drawer->m_children.GetSize(), 1);
  EXPECT_EQ(drawer->m_lamps.GetSize(), 1);
  // Counts the attachments of the drawer, its knob and its led, and not its children.
  EXPECT_EQ(drawer->GetSize(), 2);
  const std::vector<CAttach*>& attaches = part.GetAttaches();
  ASSERT_EQ(attaches.size(), 3u);
  EXPECT_EQ(attaches[0]->m_pElm, part.m_children[0]);
  EXPECT_EQ(attaches[1]->m_pElm, part.m_lamps[1]) << "a lamp is named by its index in the part's lamps";
  EXPECT_EQ(attaches[2]->m_pElm, part.m_children[1]);
  for (const CAttach* attach : attaches) EXPECT_EQ(attach->GetCarrier(), &part);
  // Own faces 4, the drawer with its knob 2, the handle 1.
  EXPECT_EQ(part.m_nPolygon, 7);
  EXPECT_EQ(part.m_view.m_viewNumber, 2);
}

TEST(PartsRecordTest, ShelfSurvivesThePartFileUnchanged) {
  TempFolder folder;
  std::unique_ptr<CParts> shelf = MakeShelf();
  const fs::path first = folder.Path() / "shelf.kve";
  ASSERT_EQ(SavePartsFile(first.string(), *shelf), 1);

  std::unique_ptr<CParts> read = LoadPartsFile((folder.Path() / "SHELF.KVE").string());
  ASSERT_NE(read, nullptr) << "the file is found without regard to case";
  EXPECT_NE(read->GetThumbnail(), nullptr);
  ExpectShelf(*read);
  const fs::path second = folder.Path() / "again.kve";
  ASSERT_EQ(SavePartsFile(second.string(), *read), 1);
  // Comparing the bytes of both files also covers the fields that ExpectShelf does not look at.
  EXPECT_EQ(ReadFile(second), ReadFile(first));
  // A missing file gives null, whereas a damaged one throws, as the truncation test shows.
  EXPECT_EQ(LoadPartsFile((folder.Path() / "missing.kve").string()), nullptr);
}

TEST(PartsRecordTest, ShelfSurvivesTheClipboardUnchanged) {
  std::unique_ptr<CParts> shelf = MakeShelf();
  const CLIPFORMAT format = orv::RegisterClipboardFormat(kPartsClipFormat);
  COleDataSource source;
  source.CacheGlobalData(format, GetPartsGlobalData(*shelf));
  // Making the block removes the thumbnail from the source part itself and not just from the
  // copied bytes.
  EXPECT_EQ(shelf->GetThumbnail(), nullptr) << "a part copied to the clipboard has no thumbnail";
  source.SetClipboard();

  COleDataObject data;
  data.AttachClipboard();
  const HGLOBAL block = data.GetGlobalData(format);
  ASSERT_NE(block, nullptr);
  // Copied before pasting, to have something to compare the block with once it has been read.
  const std::vector<uint8_t> copied = *block;
  CParts pasted;
  EXPECT_EQ(SetPartsGlobalData(pasted, block), 1);
  EXPECT_EQ(*block, copied) << "the block stays the clipboard's";
  ExpectShelf(pasted);
  EXPECT_EQ(pasted.GetThumbnail(), nullptr);
  EXPECT_EQ(*GetPartsGlobalData(pasted), copied);
  EXPECT_EQ(SetPartsGlobalData(pasted, nullptr), 0);
  // The clipboard is shared by the whole process, so it is emptied for the tests that run after
  // this one.
  orv::Clipboard().Clear();
}

TEST(PartsRecordTest, CommittedPartFileReadsAndWritesBackUnchanged) {
  const std::vector<uint8_t> file = ReadFile(PartFixture("small.kve"));
  std::unique_ptr<CParts> part = LoadPartsFile(PartFixture("small.kve").string());
  ASSERT_NE(part, nullptr);
  // Two separate promises: reading loses nothing that the file holds, and the writer still gives
  // these bytes for a part built in memory.
  EXPECT_EQ(PartBytes(*part), file);
  EXPECT_EQ(PartBytes(*MakeSmall()), file) << "the writer still writes what the file holds";
}

TEST(PartsRecordTest, RecordHasTheDocumentedLayout) {
  CParts part;
  SetUpBox(part);
  EXPECT_EQ(PartBytes(part), BoxRecord(kArcVersionPart, EmptyPlacement(), TaggedBlock(kSizeBoxMode)));

  // Loops are bare point lists; a missing loop or range list is the count 0.
  part.m_depthOffsets = {5.0};
  auto loop = std::make_unique<CLoop3D>();
  loop->points = {CVector3D(1.0, 2.0, 3.0)};
  part.m_attachLoops.push_back(std::move(loop));
  part.m_attachLoops.push_back(nullptr);
  part.SetFixedRanges(1, std::make_unique<CFixedRangeList>(CFixedRangeList{{1.0, 2.0}}));
  // In order: one depth offset of 5; two loops, the first with one point and the second missing;
  // no hole outlines; the reserved byte; and range lists for X, Y and Z, of which Y alone has an
  // entry, 1 to 2.
  const std::vector<uint8_t> placement = Concat({
      LeBytes<int32_t>(1),
      LeBytes(5.0),
      LeBytes<int32_t>(2),
      LeBytes<int32_t>(1),
      LeBytes(1.0),
      LeBytes(2.0),
      LeBytes(3.0),
      LeBytes<int32_t>(0),
      LeBytes<int32_t>(0),
      {0},
      LeBytes<int32_t>(0),
      LeBytes<int32_t>(1),
      LeBytes(1.0),
      LeBytes(2.0),
      LeBytes<int32_t>(0),
  });
  EXPECT_EQ(PartBytes(part), BoxRecord(kArcVersionPart, placement, TaggedBlock(kSizeBoxMode)));
}

TEST(PartsRecordTest, PlaceholderIsTheReservedBlock) {
  // The parts add up to 8 + 4 × 4 + 1 + 4 + 3 + 4 = 36 bytes, which kPartsPlaceholderSize has to
  // match.
  const std::vector<uint8_t> expected = Concat({
      {1, 1, 0, 0, 5, 2, 0, 0},
      LeBytes<int32_t>(0),
      LeBytes<int32_t>(0),
      LeBytes<int32_t>(-1),
      LeBytes<int32_t>(0),
      {0},
      LeBytes<int32_t>(0),
      {0xFF, 0xFF, 0xFF},
      LeBytes<int32_t>(0x02000000),
  });
  ASSERT_EQ(expected.size(), kPartsPlaceholderSize);
  int written = 0;
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { written = WritePartsPlaceholder(ar); }), expected);
  EXPECT_EQ(written, 1);

  std::vector<uint8_t> followed = expected;
  // A marker byte after the block: it is read next only if the skip takes neither a byte too few
  // nor one too many.
  followed.push_back(0x5A);
  LoadBytes(followed, [](CArchive& ar) {
    EXPECT_EQ(SkipPartsPlaceholder(ar), 1);
    uint8_t next = 0;
    ar >> next;
    EXPECT_EQ(next, 0x5A) << "exactly the block is skipped";
  });
  const std::vector<uint8_t> cut(expected.begin(), expected.end() - 1);
  EXPECT_THROW(LoadBytes(cut, [](CArchive& ar) { SkipPartsPlaceholder(ar); }), CArchiveException);
}

TEST(PartsRecordTest, OlderRecordsLackTheFieldsOfLaterVersions) {
  const CParts defaults;
  for (uint8_t version = 0; version <= kArcVersionPart; ++version) {
    SCOPED_TRACE(static_cast<int>(version));
    // If the reader took a field that this version lacks, all later fields would shift, so the
    // checks on the direction and the size-box mode, which come late, guard the earlier ones too.
    // The tagged block is read at each version, even 0.
    std::unique_ptr<CParts> part = ReadPart(BoxRecord(version, EmptyPlacement(), TaggedBlock(kSizeBoxMode)));
    EXPECT_EQ(part->GetTreeInfo()->GetName(), "Box");
    EXPECT_EQ(part->m_number, 7);
    EXPECT_EQ(part->m_contact, CParts::kContactBoth);
    EXPECT_EQ(part->m_direction, CVector3D(0.0, 1.0, 0.0));
    EXPECT_EQ(part->m_sizeBoxMode, kSizeBoxMode);
    const bool stamped = version >= kPartsVersionTimeStamp;
    // A field that the record lacks keeps the value that a new part has.
    EXPECT_EQ(part->m_time, stamped ? CTime(kStamp) : defaults.m_time);
    const bool hasState = version >= kPartsVersionDisplayState;
    EXPECT_EQ(part->GetTreeInfo()->GetDisplay(), hasState ? kDisplayState2 : kDisplayShown);
    EXPECT_EQ(part->GetTreeInfo()->GetFlag(), hasState ? 4 : 0);
    EXPECT_EQ(part->m_view.m_viewNumber, hasState ? 3 : CViewState::kNoView);
  }
}

TEST(PartsRecordTest, TaggedBlockSetsTheSizeBoxModeOnlyUnderItsTag) {
  struct Case {
    const char* name;
    std::vector<uint8_t> tail;
    int mode;  // -1 when the record is damaged
  };
  std::vector<uint8_t> wrongClosingTag = TaggedBlock(1);
  // Offset 10 is the low byte of the closing tag, right after the mode, so the tag reads 8 instead
  // of 9.
  wrongClosingTag[10] = 8;
  std::vector<uint8_t> wrongClosingByte = TaggedBlock(1);
  wrongClosingByte.back() = 6;
  std::vector<uint8_t> cut = TaggedBlock(1);
  cut.pop_back();
  // The mode takes effect as soon as it is read under its own tag: a wrong closing tag or byte
  // does not undo it, but a missing byte is an error. Without the tag the mode stays 0.
  const Case cases[] = {
      {"size-box tag", TaggedBlock(1), 1},
      {"byte without the tag bit", {0x05}, 0},
      {"another tag ends the record", Concat({{0x85}, LeBytes<int32_t>(7)}), 0},
      {"another closing tag", wrongClosingTag, 1},
      {"another closing byte", wrongClosingByte, 1},
      {"cut before the closing byte", cut, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = BoxRecord(kArcVersionPart, EmptyPlacement(), c.tail);
    if (c.mode < 0) {
      EXPECT_THROW(ReadPart(bytes), CArchiveException);
    } else {
      // ReadPart also expects nothing to remain, so a block with a wrong ending still has to be
      // read through to its last byte.
      EXPECT_EQ(ReadPart(bytes)->m_sizeBoxMode, c.mode);
    }
  }
}

// Materials, textures, projections, child parts and lamps: one of each used,
// the others unused, dead or attached only by a dead attachment.
class PackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPartIdentity(part, "pack");
    AddMaterial(part, "spare", CColor::Gray50);
    CMaterial* used = AddMaterial(part, "used", CColor::Gray50);
    CMaterial* dead = AddMaterial(part, "dead", CColor::Gray50);
    // Dead although the second shape below uses it: packing has to drop it all the same.
    dead->m_alive = kElementDead;
    AddTexture(part, "spare", layer_test::Cover::opaque, 10);
    CTexture* wood = AddTexture(part, "wood", layer_test::Cover::opaque, 20);
    CTexture* decal = AddTexture(part, "decal", layer_test::Cover::decal, 30);
    auto bare = std::make_unique<CTexture>();
    bare->SetName("bare");
    CTexture* plain = bare.get();
    part.m_textures.Append(std::move(bare));
    // No layer uses this projection, so packing drops it, but its texture stays because the first
    // shape names wood directly.
    AddProjection<CPrjPlane>(part, wood, 100.0, 100.0);
    CProjection* cube = AddProjection<CPrjCube>(part, decal, 100.0, 100.0);
    CProjection* gone = AddProjection<CPrjCylinder>(part, decal, 1.0, 100.0);
    gone->m_alive = kElementDead;
    // The cube keeps decal in use. The cylinder is named by a layer too, but it is dead and is
    // left out.
    AddLayers(*AddShape(part, 0.0f, used, wood), {cube, gone});
    AddShape(part, 100.0f, dead, plain);

    CParts* kept = AddChild(part, "kept");
    AddMaterial(*kept, "unused", CColor::Gray50);
    AddShape(*kept, 0.0f, AddMaterial(*kept, "mine", CColor::Gray50));
    AddChild(part, "loose");
    CParts* deadChild = AddChild(part, "dead");
    // A dead child with a live attachment, the reverse of unhooked below, which is alive but whose
    // attachment is dead. Both have to go, and so does loose, which has no attachment.
    deadChild->m_alive = kElementDead;
    CParts* unhooked = AddChild(part, "unhooked");
    CLamp* hooked = AddLamp(part, "hooked", 10.0f);
    AddLamp(part, "loose", 10.0f);
    AttachInPart(part, kept, {0.0, 0.0, 0.0});
    AttachInPart(part, hooked, {0.0, 0.0, 10.0});
    AttachInPart(part, deadChild, {10.0, 0.0, 0.0});
    AttachInPart(part, unhooked, {20.0, 0.0, 0.0})->m_alive = kElementDead;
  }

  // The names in list order, so a comparison checks order as well as content. These lists must
  // have no empty slots, as each entry is read without a check.
  static std::vector<std::string> Names(const CMaterialAry& materials) {
    std::vector<std::string> names;
    for (int i = 0; i < materials.GetSize(); ++i) names.push_back(materials[i]->GetName());
    return names;
  }
  static std::vector<std::string> Names(const CTextureAry& textures) {
    std::vector<std::string> names;
    for (int i = 0; i < textures.GetSize(); ++i) names.push_back(textures[i]->GetName());
    return names;
  }
  static std::vector<std::string> Names(const CPartsAry& parts) {
    std::vector<std::string> names;
    for (int i = 0; i < parts.GetSize(); ++i) names.push_back(parts[i]->GetTreeInfo()->GetName());
    return names;
  }

  CParts part;
};

TEST_F(PackTest, PackedRecordHoldsOnlyTheItemsInUse) {
  // A copy and not a reference, since packing changes the list that it is later compared with.
  const std::vector<CAttach*> attaches = part.GetAttaches();
  const CMaterial* firstMaterial = part.m_materials[0];
  const CProjection* lastProjection = part.m_projections[2];
  // Asks for a packed record; the write itself clears the flag again, as checked below.
  part.m_pack = 1;
  std::unique_ptr<CParts> read = ReadPart(PartBytes(part));

  EXPECT_EQ(Names(read->m_materials), (std::vector<std::string>{"used"}));
  EXPECT_EQ(Names(read->m_textures), (std::vector<std::string>{"wood", "decal", "bare"}));
  ASSERT_EQ(read->m_projections.GetSize(), 1);
  EXPECT_EQ(read->m_projections[0]->GetKind(), kPrjKindCube);
  // Links count by the packed lists: decal was texture 2 in the part and is texture 1 once spare
  // is gone.
  EXPECT_EQ(read->m_projections[0]->GetTexture(), read->m_textures[1]);
  EXPECT_EQ(Names(read->m_children), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(Names(read->m_children[0]->m_materials), (std::vector<std::string>{"mine"})) << "a child part packs itself";
  ASSERT_EQ(read->m_lamps.GetSize(), 1);
  EXPECT_EQ(read->m_lamps[0]->GetTreeInfo()->GetName(), "hooked");
  // Two of the four attachments remain, as the other two involve a dead child or are dead
  // themselves.
  ASSERT_EQ(read->GetSize(), 2);
  EXPECT_EQ(read->GetAttaches()[0]->m_pElm, read->m_children[0]);
  EXPECT_EQ(read->GetAttaches()[1]->m_pElm, read->m_lamps[0]);

  // The part has everything back, in order, and its flag and its child's are clear.
  EXPECT_EQ(part.m_pack, 0);
  EXPECT_EQ(part.m_children[0]->m_pack, 0);
  EXPECT_EQ(part.GetAttaches(), attaches);
  // Comparing addresses shows that the very same objects came back, which equal names alone would
  // not.
  EXPECT_EQ(part.m_materials[0], firstMaterial);
  EXPECT_EQ(part.m_projections[2], lastProjection);
  EXPECT_EQ(Names(part.m_materials), (std::vector<std::string>{"spare", "used", "dead"}));
  EXPECT_EQ(Names(part.m_textures), (std::vector<std::string>{"spare", "wood", "decal", "bare"}));
  EXPECT_EQ(Names(part.m_children), (std::vector<std::string>{"kept", "loose", "dead", "unhooked"}));
  EXPECT_EQ(Names(part.m_children[0]->m_materials), (std::vector<std::string>{"unused", "mine"}));
  EXPECT_EQ(part.m_lamps.GetSize(), 2);
}

TEST_F(PackTest, AWriteThatFailsLeavesThePartWhole) {
  const std::vector<CAttach*> attaches = part.GetAttaches();
  // The last shape's counts disagree with its arrays: its record is refused
  // after the part was packed and the lists were written.
  part.m_shapes[part.m_shapes.GetSize() - 1]->m_nVertex += 1;
  part.m_pack = 1;
  EXPECT_THROW(PartBytes(part), CArchiveException);

  // The exception must not skip the restoring: the flag is clear and each list has its full length
  // again, just as after a write that succeeds.
  EXPECT_EQ(part.m_pack, 0);
  EXPECT_EQ(part.GetAttaches(), attaches);
  EXPECT_EQ(Names(part.m_materials), (std::vector<std::string>{"spare", "used", "dead"}));
  EXPECT_EQ(Names(part.m_textures), (std::vector<std::string>{"spare", "wood", "decal", "bare"}));
  EXPECT_EQ(part.m_projections.GetSize(), 3);
  EXPECT_EQ(Names(part.m_children), (std::vector<std::string>{"kept", "loose", "dead", "unhooked"}));
  EXPECT_EQ(part.m_lamps.GetSize(), 2);
}

TEST_F(PackTest, UnpackedRecordKeepsEverything) {
  // With m_pack not set, dead and unattached items are written as well, so packing is the step
  // that drops them and not the writer as such.
  std::unique_ptr<CParts> read = ReadPart(PartBytes(part));
  EXPECT_EQ(Names(read->m_materials), (std::vector<std::string>{"spare", "used", "dead"}));
  EXPECT_EQ(Names(read->m_textures), (std::vector<std::string>{"spare", "wood", "decal", "bare"}));
  EXPECT_EQ(read->m_textures[3]->GetPicture(), nullptr) << "a texture without picture reads back without";
  EXPECT_EQ(read->m_projections.GetSize(), 3);
  EXPECT_EQ(Names(read->m_children), (std::vector<std::string>{"kept", "loose", "dead", "unhooked"}));
  EXPECT_EQ(Names(read->m_children[0]->m_materials), (std::vector<std::string>{"unused", "mine"}));
  EXPECT_EQ(read->m_lamps.GetSize(), 2);
  EXPECT_EQ(read->GetSize(), 4);
}

TEST_F(PackTest, PackAndUnpackRestoreTheListsInOrder) {
  const std::vector<CAttach*> attaches = part.GetAttaches();
  std::vector<const CTexture*> textures;
  for (int i = 0; i < part.m_textures.GetSize(); ++i) textures.push_back(part.m_textures[i]);
  // The lists returned here hold what the part has lost, so they have to be kept and handed to
  // UnpackPartsUsed to make the part whole again.
  CPartsUsedLists saved = PackPartsUsed(part);
  EXPECT_EQ(part.m_textures.GetSize(), 3);
  // Of kept, loose, dead and unhooked just the first stays.
  EXPECT_EQ(part.m_children.GetSize(), 1);
  UnpackPartsUsed(part, saved);
  EXPECT_EQ(part.GetAttaches(), attaches);
  ASSERT_EQ(part.m_textures.GetSize(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(part.m_textures[i], textures[static_cast<size_t>(i)]);
  // Unpacking moves the items back out of the saved lists and leaves these empty.
  EXPECT_TRUE(saved.attaches.empty());
  EXPECT_TRUE(saved.textures.dropped.empty());
}

// Elements placed on a part that its lists do not hold.
class Beam : public CAttachElm {
 public:
  // Alive, so that its attachment is left out because of what it is and not because it is dead.
  Beam() {
    m_type = kTypeBem;
    m_alive = kElementAlive;
  }
};

TEST(PartsRecordTest, AttachmentsThatNameNoChildPartOrLampAreLeftOut) {
  // Declared before the part and so destroyed after it, because the part's attachments point at
  // them.
  Beam beam;
  CParts stranger;
  CParts part;
  SetPartIdentity(part, "carrier");
  CParts* cup = AddChild(part, "cup");
  AttachInPart(part, &beam, {0.0, 0.0, 0.0});
  AttachInPart(part, cup, {10.0, 0.0, 0.0});
  // A part by type, but not among the carrier's children, so there is no index that could name it.
  AttachInPart(part, &stranger, {20.0, 0.0, 0.0});
  std::unique_ptr<CParts> read = ReadPart(PartBytes(part));
  // The cup was the second attachment and is now the first: those left out leave no empty slot
  // behind.
  ASSERT_EQ(read->GetSize(), 1);
  EXPECT_EQ(read->GetAttaches()[0]->m_pElm, read->m_children[0]);
  EXPECT_EQ(part.GetSize(), 3) << "writing leaves the part's attachments alone";
}

TEST(PartsRecordTest, EmptySlotsKeepThePositionsOfTheItemsAfterThem) {
  CParts part;
  SetPartIdentity(part, "slots");
  // Had the writer dropped the null slot, red would become material 0 and the shape's index 1
  // would name nothing. The children and lamps below are set up in the same way.
  part.m_materials.Append(nullptr);
  AddShape(part, 0.0f, AddMaterial(part, "red", CColor(1.0f, 0.0f, 0.0f)));
  part.m_children.Append(nullptr);
  AttachInPart(part, AddChild(part, "cup"), {0.0, 0.0, 0.0});
  part.m_lamps.Add(nullptr);
  AttachInPart(part, AddLamp(part, "bulb", 10.0f), {0.0, 0.0, 10.0});
  std::unique_ptr<CParts> read = ReadPart(PartBytes(part));
  ASSERT_EQ(read->m_materials.GetSize(), 2);
  EXPECT_EQ(read->m_shapes[0]->m_pMaterial, read->m_materials[1]);
  EXPECT_EQ(read->m_materials[1]->GetName(), "red");
  ASSERT_EQ(read->GetSize(), 2);
  EXPECT_EQ(read->GetAttaches()[0]->m_pElm, read->m_children[1]);
  EXPECT_EQ(read->GetAttaches()[1]->m_pElm, read->m_lamps[1]);
}

TEST(PartsRecordDamageTest, EveryTruncationOfThePartFileFailsWithTheArchiveError) {
  const std::vector<uint8_t> file = ReadFile(PartFixture("small.kve"));
  // The file has to be longer than the tagged block, so the cuts fall inside that block as well as
  // before it.
  ASSERT_GT(file.size(), kTaggedBlockSize);
  // Each length from 0 to one byte short of the whole. The cut just before the tagged block fails
  // as well, so a record may not end without it.
  for (size_t size = 0; size < file.size(); ++size) {
    const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_THROW(ReadDamaged(cut), CArchiveException) << "cut at " << size;
  }
  TempFolder folder;
  const fs::path half = folder.Path() / "half.kve";
  WriteFile(half, std::vector<uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2)));
  EXPECT_THROW(LoadPartsFile(half.string()), CArchiveException);
}

TEST(PartsRecordDamageTest, CountsTheRestCannotHoldFail) {
  const std::vector<uint8_t> record = BoxRecord(kArcVersionPart, EmptyPlacement(), TaggedBlock(kSizeBoxMode));
  // The placement starts where the header ends, and the offsets below count from there.
  const size_t counts = BoxHeader(kArcVersionPart).size();
  struct Case {
    const char* list;
    size_t offset;
  };
  // The first five lie in the 25 placement bytes. The eight item counts follow at 25, each four
  // bytes after the last, because an empty list is nothing but its count.
  const Case cases[] = {
      {"depth offsets", 0}, {"attach loops", 4}, {"hole outlines", 8}, {"fixed ranges X", 13}, {"fixed ranges Z", 21},
      {"materials", 25},    {"textures", 29},    {"projections", 33},  {"groups", 37},         {"shapes", 41},
      {"child parts", 45},  {"lamps", 49},       {"attachments", 53},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    // A negative count, one larger than the remaining bytes can hold, and the largest int32, which
    // overflows 32 bits as soon as it is multiplied by an item size.
    for (int32_t count : {-1, 1000, 0x7FFFFFFF}) {
      std::vector<uint8_t> damaged = record;
      Patch(damaged, counts + c.offset, count);
      // Any cause will do here, as long as it is an archive error.
      EXPECT_NE(ReadCause(damaged), CArchiveException::none) << count;
    }
  }
}

TEST(PartsRecordDamageTest, AttachmentsNamingNoChildPartOrLampFail) {
  CParts part;
  SetUpBox(part);
  CAttach* attach = AttachInPart(part, AddChild(part, "cup"), {0.0, 0.0, 0.0});
  AddLamp(part, "bulb", 10.0f);
  const std::vector<uint8_t> record = PartBytes(part);
  const std::vector<uint8_t> attachRecord = StoreBytes([&](CArchive& ar) { ar << *attach; });
  // The entry is found by counting back from the end: tagged block, view, the attachment itself,
  // and before it 5 bytes, one for the type and four for the index.
  const size_t entry = record.size() - kTaggedBlockSize - ViewBytes(part).size() - attachRecord.size() - 5;
  ASSERT_EQ(record[entry], kTypePrt);
  struct Case {
    int8_t type;
    int32_t index;
  };
  // The part has one child and one lamp, so index 1 is the first past the end of either list. The
  // last two cases have a valid index but a type that names neither list.
  const Case cases[] = {{kTypePrt, 1}, {kTypePrt, -1}, {kTypeLmp, 1}, {kTypeLmp, 0x7FFFFFFF}, {0, 0}, {kTypeGrp, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.index);
    std::vector<uint8_t> damaged = record;
    Patch(damaged, entry, c.type);
    Patch(damaged, entry + 1, c.index);
    EXPECT_EQ(ReadCause(damaged), CArchiveException::badIndex);
  }
  // The same entry naming the part's lamp reads.
  std::vector<uint8_t> lamp = record;
  // The index stays 0, so changing the type alone turns the link from the cup to the bulb.
  Patch(lamp, entry, kTypeLmp);
  std::unique_ptr<CParts> read = ReadPart(lamp);
  ASSERT_EQ(read->GetSize(), 1);
  EXPECT_EQ(read->GetAttaches()[0]->m_pElm, read->m_lamps[0]);
}

// Each part places its one child twice, so the attached face counts double
// at every level: forty levels count far beyond what an int32 holds.
TEST(PartsRecordTest, AttachedFaceCountsOfRepeatedPlacementsStopAtTheLargestCount) {
  constexpr int kLevels = 40;
  CParts top;
  CParts* current = &top;
  for (int level = 0; level < kLevels; ++level) {
    CParts* child = AddChild(*current, "placed twice");
    AttachInPart(*current, child, {0.0, 0.0, 0.0});
    AttachInPart(*current, child, {10.0, 0.0, 0.0});
    current = child;
  }
  AddShape(*current, 0.0f, nullptr);
  const std::unique_ptr<CParts> read = ReadPart(PartBytes(top));
  EXPECT_EQ(read->m_nPolygon, std::numeric_limits<int32_t>::max());
  // Two levels down the count would be 2 to the 38th, still far over the limit of 2,147,483,647,
  // so the limit has to hold at inner levels too and not just at the top.
  EXPECT_EQ(read->m_children[0]->m_children[0]->m_nPolygon, std::numeric_limits<int32_t>::max());
  // Counting on the part in memory has to stop at the same limit as the count made while reading.
  EXPECT_EQ(top.CountPolygonEx(0), std::numeric_limits<int32_t>::max());
  // Where the counts still fit they are exact: the deepest part has its one
  // face, each level above it twice the faces of the level below.
  const CParts* level = read.get();
  // The deepest part is 40 steps down; 36 steps leave four doublings below this one, which gives
  // 16 faces.
  for (int i = 0; i < kLevels - 4; ++i) level = level->m_children[0];
  EXPECT_EQ(level->m_nPolygon, 2 * 2 * 2 * 2);
}

TEST(PartsRecordDamageTest, NestingTooDeepFails) {
  CParts top;
  CParts* current = &top;
  // The writer puts no such limit on depth: an error from it would arise outside ReadCause and
  // fail the test. The 40 levels of the test above still read, so the limit lies between the two.
  for (int depth = 0; depth < 300; ++depth) current = AddChild(*current, "nested");
  EXPECT_EQ(ReadCause(PartBytes(top)), CArchiveException::badSchema);
}

}  // namespace
}  // namespace prt_rec_test
