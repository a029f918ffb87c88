/*
 * Checks the byte layout of a stored panel by writing records and reading them back. The fixture
 * builds one wall panel with known values, Store and Load run WriteRecord and ReadRecord over byte
 * vectors, and the static builders spell out the bytes expected for that panel. Tests read into a
 * bare CLinPnl, then compare its fields or write it out again. Materials, textures and parts are
 * stored as list indices, so a test has to fill the document's lists before it loads a record that
 * refers to them.
 */
#include <gtest/gtest.h>

#include "core/geometry/ArcVersion.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/surface/Material.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"
#include "model/elements/reference/planes/SurfacePln.h"
#include "model/tests/WallDocFixture.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"
#include "testing/FileBytes.h"

// SetUp and the byte builders must agree: a changed name, material or level here has to change in
// Head or AttrBytes too.
class PanelRecordTest : public WallTest {
 protected:
  void SetUp() override {
    WallTest::SetUp();
    // Three materials give the valid indices 0 to 2. The panel takes the last, so a reader that
    // fell back to the first would be caught.
    for (const char* name : {"a", "b", "c"}) {
      CMaterial material;
      material.GetTreeInfo()->SetName(name);
      doc->m_materials.Add(&material);
    }
    wall = AddWall(0, 0, 4000, 0);
    RebuildAll({wall});
    panel = LivePanels(wall->m_right)[0];
    panel->GetTreeInfo()->SetName("P");
    panel->m_pMaterial = doc->m_materials[2];
    panel->m_attr.flags = CPgnAttr::kMeshDivision;
    // -3 goes into a single byte as 0xFD, so the tests also show that the sign survives the read.
    panel->m_attr.level = -3;
  }

  // As in a model document of the format (5, level 1), or outside any
  // document with kNoDocument (the fuzz target's records).
  static constexpr int kNoDocument = -1;
  // Writes p under a document stamp of the given version. For kNoDocument the archive gets a null
  // stamp, and the one built from -1, cast to 255, stays unused. The archive just points to the
  // local stamp, so the stamp has to outlive the write.
  std::vector<uint8_t> Store(const CPanelBase& p, int version = kArcVersionModelDocument) {
    CArcVersion document = MakeArcVersion(kArcKindModelDocument, static_cast<uint8_t>(version), kArcDocumentLevel);
    return StoreBytes([&](CArchive& ar) {
      ar.m_pDocument = version == kNoDocument ? nullptr : &document;
      p.WriteRecord(ar, *doc);
    });
  }
  // Counterpart of Store. The version decides which fields ReadRecord expects, so it must match
  // the layout of the bytes. Exceptions from the read pass through to the test.
  void Load(const std::vector<uint8_t>& bytes, CPanelBase& p, int version = kArcVersionModelDocument) {
    CArcVersion document = MakeArcVersion(kArcKindModelDocument, static_cast<uint8_t>(version), kArcDocumentLevel);
    LoadBytes(bytes, [&](CArchive& ar) {
      ar.m_pDocument = version == kNoDocument ? nullptr : &document;
      p.ReadRecord(ar, *doc);
    });
  }

  static std::vector<uint8_t> Head() {
    // Name length 1 and 'P', the display byte, material index 2, and -1 for no texture: 3 + 4 + 4
    // = 11 bytes, which is also the offset of the attributes.
    return Concat({{1, 'P', kDisplayShown}, LeBytes<int32_t>(2), LeBytes<int32_t>(-1)});
  }
  // The attribute record of the panel set up above: tag, -1, flags, second
  // byte, level, the fourth byte of a level-1 document, tag.
  static std::vector<uint8_t> AttrBytes() {
    // 1 + 4 + 4 + 1 = 10 bytes. The flags sit at offset 5, behind the tag and the -1; level -3 is
    // the 0xFD.
    return Concat({{CPgnAttr::kRecordTag}, LeBytes<int32_t>(-1), {CPgnAttr::kMeshDivision, 0, 0xFD, 0xFF}, {5}});
  }
  // The bytes of the panel set up above, without plane and attachments.
  static std::vector<uint8_t> PlainBytes() { return Concat({Head(), AttrBytes(), {0}, LeBytes<int32_t>(0)}); }
  // A wall-surface plane of its own: type, no lines, extents, quad and
  // placement; no underlay byte.
  static std::vector<uint8_t> PlaneBytes() {
    // A type byte and a line count of 0, then 4 + 15 + 16 = 35 doubles: 5 + 35 * 8 = 285 bytes.
    std::vector<uint8_t> bytes = Concat({{kTypeWalPln}, LeBytes<int32_t>(0)});
    for (double v : {-2000.0, 2000.0, 0.0, 2400.0}) bytes = Concat({bytes, LeBytes(v)});
    // Four corners of three coordinates, then the normal (0, -1, 0), which is the direction of the
    // first edge, x, crossed with the second, z.
    const double quad[15] = {-2000, 0, 0, 2000, 0, 0, 2000, 0, 2400, -2000, 0, 2400, 0, -1, 0};
    for (double v : quad) bytes = Concat({bytes, LeBytes(v)});
    // Rows with the translation last: own x runs along world x, own y along world z and own z
    // along -y, starting from (2000, 0, 0), the middle of the wall.
    const double matrix[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 2000, 0, 0, 1};
    for (double v : matrix) bytes = Concat({bytes, LeBytes(v)});
    return bytes;
  }

  CWall* wall = nullptr;
  CWalPnl* panel = nullptr;
};

TEST_F(PanelRecordTest, PlainPanelLayout) {
  EXPECT_EQ(Store(*panel), PlainBytes());

  // Reads the spelled-out bytes rather than the result of Store, so writer and reader are each
  // held to the layout and cannot agree on a common mistake.
  CLinPnl placeholder;
  Load(PlainBytes(), placeholder);
  EXPECT_EQ(placeholder.GetTreeInfo()->GetName(), "P");
  EXPECT_EQ(placeholder.m_pMaterial, doc->m_materials[2]);
  EXPECT_EQ(placeholder.m_pTexture, nullptr);
  EXPECT_EQ(placeholder.m_attr.IsEqual(panel->m_attr), 1);
}

TEST_F(PanelRecordTest, OwnPlaneLayoutHasNoUnderlayByte) {
  // The 1 announces an own plane, and the attachment count follows straight after it. Storing the
  // placeholder again must not put a byte between the two.
  const std::vector<uint8_t> bytes = Concat({Head(), AttrBytes(), {1}, PlaneBytes(), LeBytes<int32_t>(0)});
  CLinPnl placeholder;
  Load(bytes, placeholder);
  ASSERT_NE(placeholder.GetPlane(1), nullptr);
  EXPECT_EQ(placeholder.GetPlane(1)->m_type, kTypeWalPln);
  EXPECT_EQ(placeholder.GetPlane(1)->m_ymax, 2400.0);
  EXPECT_EQ(Store(placeholder), bytes);
}

TEST_F(PanelRecordTest, RecordsOfEarlierBuildsStillRead) {
  // Earlier builds wrote the four attribute bytes bare and an underlay byte
  // after the own plane; a first byte equal to the record's tag must not
  // make them look like a record.
  for (const uint8_t flags : {uint8_t{CPgnAttr::kMeshDivision}, uint8_t{CPgnAttr::kRecordTag}}) {
    // A bare first byte is followed by 00 FD FF and the plane flag 01, whereas a record has FF FF
    // FF FF after its tag. That is what tells them apart when the flags equal the tag.
    const std::vector<uint8_t> bare = {flags, 0, 0xFD, 0xFF};
    const std::vector<uint8_t> bytes = Concat({Head(), bare, {1}, PlaneBytes(), {0}, LeBytes<int32_t>(0)});
    CLinPnl placeholder;
    Load(bytes, placeholder);
    EXPECT_EQ(placeholder.m_attr.flags, flags);
    EXPECT_EQ(placeholder.m_attr.level, -3);
    ASSERT_NE(placeholder.GetPlane(1), nullptr) << int{flags};
    // Written again in today's layout.
    std::vector<uint8_t> expected = Concat({Head(), AttrBytes(), {1}, PlaneBytes(), LeBytes<int32_t>(0)});
    // The head takes 11 bytes and the flags lie 5 bytes into the record, so byte 16 is the one to
    // replace in the standard attributes.
    expected[Head().size() + 5] = flags;
    EXPECT_EQ(Store(placeholder), expected);
  }
}

TEST_F(PanelRecordTest, TagsOfTheAttributeRecordAreNotChecked) {
  std::vector<uint8_t> bytes = PlainBytes();
  // Byte 11 + 10 - 1 = 20. With this value changed the attributes must still read the same.
  bytes[Head().size() + AttrBytes().size() - 1] = 0x77;  // the closing tag
  CLinPnl placeholder;
  Load(bytes, placeholder);
  EXPECT_EQ(placeholder.m_attr.IsEqual(panel->m_attr), 1);
}

TEST_F(PanelRecordTest, OlderFormatsLackTheNameAndTheAttributes) {
  // The 26 bytes are cut down in two steps: 16 remain without the attributes, and 13 without the
  // name and display byte as well.
  std::vector<uint8_t> bytes = PlainBytes();
  // Format 4: no attribute record.
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(Head().size()),
              bytes.begin() + static_cast<std::ptrdiff_t>(Head().size() + AttrBytes().size()));
  CLinPnl fourPanel;
  Load(bytes, fourPanel, 4);
  EXPECT_EQ(fourPanel.GetTreeInfo()->GetName(), "P");
  // Attributes that the format lacks keep the values of a default CPgnAttr.
  EXPECT_EQ(fourPanel.m_attr.IsEqual(CPgnAttr()), 1);

  // Format 1: no name and display byte either.
  bytes.erase(bytes.begin(), bytes.begin() + 3);
  CLinPnl onePanel;
  Load(bytes, onePanel, 1);
  EXPECT_EQ(onePanel.m_pMaterial, doc->m_materials[2]);
  EXPECT_EQ(onePanel.GetTreeInfo()->GetName(), "");
}

TEST_F(PanelRecordTest, PlaneAndAttachmentsRoundTripAndMoveToTheRealPanel) {
  panel->SetOwnPlane(new CWalPln(panel));
  // Added ahead of the door, so a reader that took the first part instead of the stored one would
  // fail the m_pElm check.
  CParts* other = AddOpening(*doc, 100, 100);
  CParts* door = AddOpening(*doc, 800, 2000);
  ASSERT_NE(other, nullptr);
  CAttach* attach = panel->AttachAt(door, {2000, -75, 0}, 0);
  ASSERT_TRUE(attach != nullptr && attach->CElement::IsAlive());
  const std::vector<uint8_t> bytes = Store(*panel);

  CLinPnl placeholder;
  Load(bytes, placeholder);
  ASSERT_NE(placeholder.GetPlane(1), nullptr);
  EXPECT_EQ(placeholder.GetPlane(1)->m_type, kTypeWalPln);
  ASSERT_EQ(placeholder.GetSize(), 1);
  const CAttach* read = placeholder.GetAttaches()[0];
  EXPECT_EQ(read->m_pElm, door);
  EXPECT_EQ(read->GetCarrier(), &placeholder);
  EXPECT_EQ(read->m_position, attach->m_position);
  EXPECT_EQ(Store(placeholder), bytes);

  // The rebuilt document's panel takes what was read.
  CWall* again = AddWall(0, 1000, 4000, 1000);
  RebuildAll({again});
  CWalPnl* real = LivePanels(again->m_right)[0];
  // TakeStored moves rather than copies: the placeholder must end up without plane and
  // attachments, or both panels would hold the same objects. What is moved points back to its
  // holder, so the carrier and m_pSurface have to switch to the real panel.
  real->TakeStored(placeholder);
  EXPECT_EQ(placeholder.GetSize(), 0);
  EXPECT_EQ(placeholder.GetPlane(1), nullptr);
  ASSERT_EQ(real->GetSize(), 1);
  EXPECT_EQ(real->GetAttaches()[0]->GetCarrier(), real);
  EXPECT_EQ(static_cast<CSurfacePln*>(real->GetPlane(1))->m_pSurface, real);
  EXPECT_EQ(real->GetTreeInfo()->GetName(), "P");
}

TEST_F(PanelRecordTest, StoredIndicesOutsideTheirListsAreDamagedRecords) {
  // With one part added, 1 is the first index past the list and -1 lies before it.
  AddOpening(*doc, 100, 100);
  const std::vector<uint8_t> head = {1, 'Q', kDisplayShown};
  const std::vector<uint8_t> attr = Concat({{CPgnAttr::kRecordTag}, LeBytes<int32_t>(-1), {0, 0, 0, 0xFF, 5}});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Each record is well formed up to its damaged value: material 3 against the indices 0 to 2,
  // texture 0 where SetUp adds no texture, a count of 1000 with no attachments behind it. The 64
  // zero bytes in three of the cases keep the data from simply ending at the index.
  const Case cases[] = {
      {"material", Concat({head, LeBytes<int32_t>(3), LeBytes<int32_t>(-1), attr, {0}, LeBytes<int32_t>(0)})},
      {"texture", Concat({head, LeBytes<int32_t>(-1), LeBytes<int32_t>(0), attr, {0}, LeBytes<int32_t>(0)})},
      {"plane type", Concat({head, LeBytes<int32_t>(-1), LeBytes<int32_t>(-1), attr, {1, 15}})},
      {"part", Concat({head,
                       LeBytes<int32_t>(-1),
                       LeBytes<int32_t>(-1),
                       attr,
                       {0},
                       LeBytes<int32_t>(1),
                       {kTypePrt},
                       LeBytes<int32_t>(1),
                       std::vector<uint8_t>(64, 0)})},
      {"negative part", Concat({head,
                                LeBytes<int32_t>(-1),
                                LeBytes<int32_t>(-1),
                                attr,
                                {0},
                                LeBytes<int32_t>(1),
                                {kTypePrt},
                                LeBytes<int32_t>(-1),
                                std::vector<uint8_t>(64, 0)})},
      {"beam with a damaged placement", Concat({head,
                                                LeBytes<int32_t>(-1),
                                                LeBytes<int32_t>(-1),
                                                attr,
                                                {0},
                                                LeBytes<int32_t>(1),
                                                {kTypeBem},
                                                LeBytes<int32_t>(-1),
                                                std::vector<uint8_t>(64, 0)})},
      {"count", Concat({head, LeBytes<int32_t>(-1), LeBytes<int32_t>(-1), attr, {0}, LeBytes<int32_t>(1000)})},
  };
  for (const Case& c : cases) {
    CLinPnl placeholder;
    EXPECT_THROW(Load(c.bytes, placeholder), CArchiveException) << c.what;
    // The name 'Q' stands at the front of every record, so it comes before the value that throws.
    // It must still not show on the panel: a failed read leaves the name and the attachments as
    // they were.
    EXPECT_EQ(placeholder.GetTreeInfo()->GetName(), "") << c.what;
    EXPECT_EQ(placeholder.GetSize(), 0) << c.what;
  }
}

TEST_F(PanelRecordTest, FixtureRecordReadsAndWritesBackByteForByte) {
  std::vector<uint8_t> bytes = ReadFile(std::string(ORV_TEST_DATA) + "/panel.rec");
  ASSERT_FALSE(bytes.empty());
  bytes.erase(bytes.begin());  // the fuzz target's record selector
  // The record refers to parts by index, so both openings must exist before the load, and in this
  // order, for the door to be found.
  AddOpening(*doc, 100, 100);
  CParts* door = AddOpening(*doc, 800, 2000);
  CLinPnl placeholder;
  Load(bytes, placeholder, kNoDocument);
  EXPECT_EQ(placeholder.m_pMaterial, doc->m_materials[1]);
  ASSERT_NE(placeholder.GetPlane(1), nullptr);
  ASSERT_EQ(placeholder.GetSize(), 1);
  EXPECT_EQ(placeholder.GetAttaches()[0]->m_pElm, door);
  // Both directions run with kNoDocument, since the layout depends on the document's version.
  EXPECT_EQ(Store(placeholder, kNoDocument), bytes);
}
