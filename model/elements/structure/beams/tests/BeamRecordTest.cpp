/*
 * Pins the byte layout of a beam stored inside its carrier panel's record and checks that reading
 * it back gives the same beam. Panels are written through Store and read through Load into empty
 * panels that share the fixture's document. A loaded beam therefore joins doc->m_beams beside
 * those already there, so tests compare the count before and after. The refusal test derives its
 * offsets from the same layout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/geometry/ArcVersion.h"
#include "core/scene/attach/AtcLink.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/PgnAttr.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/tests/RoomBoxFixture.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"
#include "testing/FileBytes.h"

namespace {

class BeamRecordTest : public RoomBoxTest {
 protected:
  void SetUp() override {
    RoomBoxTest::SetUp();
    AddBox(4000, 3000);
    carrier = FindFace({0, 0}, {4000, 0});
    ASSERT_NE(carrier, nullptr);
    carrier->GetTreeInfo()->SetName("P");
  }

  // A perpendicular beam with ASCII names, so that the layout is plain bytes.
  CBeam* AddBeam() {
    CVector3D point(1000, 0, 2000);
    // The constructor may shift point to keep the beam inside the panel, so the attachment below
    // must use the same variable. Here nothing moves: 2000 + 150 stays under the ceiling at 2500.
    auto* beam = new CBeam(carrier, point, 0);
    CAttach* attach = carrier->AttachAt(beam, point, 0);
    // The ASSERT macros of gtest return void, so a function that returns a pointer has to use
    // EXPECT.
    EXPECT_TRUE(attach != nullptr && attach->CElement::IsAlive());
    beam->GetTreeInfo()->SetName("B");
    attach->GetTreeInfo()->SetName("B");
    for (int i = 0; i < CBeam::kFaceCount; ++i) beam->GetFace(i)->GetTreeInfo()->SetName("F");
    return beam;
  }

  std::vector<uint8_t> Store(const CPanelBase& panel) {
    return StoreBytes([&](CArchive& ar) { panel.WriteRecord(ar, *doc); });
  }
  void Load(const std::vector<uint8_t>& bytes, CPanelBase& panel) {
    LoadBytes(bytes, [&](CArchive& ar) { panel.ReadRecord(ar, *doc); });
  }

  // A default attribute record outside a document: tag, -1, three bytes, tag.
  static std::vector<uint8_t> AttrBytes() {
    // Nine bytes: 1 + 4 + 3 + 1.
    return Concat({{CPgnAttr::kRecordTag}, LeBytes<int32_t>(-1), {0, 0, 0, CPgnAttr::kRecordTag}});
  }
  // The record of a beam face without material, plane or attachments.
  static std::vector<uint8_t> FaceBytes() {
    // Twenty-five bytes: 3 for name and display state, 4 + 4 for material and plane, 9 for the
    // attributes, 1, and 4 for the attachment count.
    return Concat(
        {{1, 'F', kDisplayShown}, LeBytes<int32_t>(-1), LeBytes<int32_t>(-1), AttrBytes(), {0}, LeBytes<int32_t>(0)});
  }

  CWalPnl* carrier = nullptr;
};

TEST_F(BeamRecordTest, BeamTravelsInItsCarriersRecord) {
  CBeam* beam = AddBeam();
  // The placement is captured from its own writer, so this test fixes where it sits in the record
  // but not its inner layout.
  const std::vector<uint8_t> attachBytes = StoreBytes([&](CArchive& ar) { ar << *beam->m_pAttach; });
  const std::vector<uint8_t> plain = Concat({{1, 'P', kDisplayShown},
                                             LeBytes<int32_t>(doc->m_materials.GetIndex(carrier->m_pMaterial)),
                                             LeBytes<int32_t>(-1),
                                             AttrBytes(),
                                             {0}});
  // After the plain part come the attachment count, the type byte and -1 where a part's index
  // would stand, then the placement and the beam's own data, ending in its four faces.
  const std::vector<uint8_t> expected = Concat({plain,
                                                LeBytes<int32_t>(1),
                                                {kTypeBem},
                                                LeBytes<int32_t>(-1),
                                                attachBytes,
                                                {1, 'B', kDisplayShown},
                                                LeBytes(300.0),
                                                LeBytes(300.0),
                                                LeBytes(0.0),
                                                LeBytes(0.0),
                                                LeBytes<int32_t>(CBeam::kPerpendicular),
                                                LeBytes(beam->m_pos.x),
                                                LeBytes(beam->m_pos.y),
                                                {1, 1, 1, 1},
                                                FaceBytes(),
                                                FaceBytes(),
                                                FaceBytes(),
                                                FaceBytes()});
  const std::vector<uint8_t> bytes = Store(*carrier);
  ASSERT_EQ(bytes, expected);

  // Read into the reader's placeholder: the beam joins the document, knows
  // the placeholder as its carrier and keeps its stored name.
  const size_t beams = doc->m_beams.size();
  CLinPnl placeholder;
  Load(bytes, placeholder);
  ASSERT_EQ(doc->m_beams.size(), beams + 1);
  CBeam* read = doc->m_beams.back();
  EXPECT_EQ(read->GetTreeInfo()->GetName(), "B");
  EXPECT_EQ(read->m_kind, CBeam::kPerpendicular);
  EXPECT_EQ(read->m_pCarrier, &placeholder);
  ASSERT_NE(read->m_pAttach, nullptr);
  EXPECT_EQ(read->m_pAttach->m_pElm, read);
  EXPECT_EQ(read->m_pAttach->m_kind, kAttachKindBeam);
  EXPECT_EQ(read->GetFace(0)->GetTreeInfo()->GetName(), "F");
  EXPECT_EQ(Store(placeholder), bytes);

  // The rebuilt panel takes the beam over and sets it up again.
  CWalPnl* fresh = FindFace({0, 3000}, {4000, 3000});
  fresh->TakeStored(placeholder);
  EXPECT_EQ(read->m_pCarrier, fresh);
  EXPECT_TRUE(read->m_pAttach->CElement::IsAlive());
  EXPECT_EQ(read->m_pAttach->GetLinks()[0]->GetTarget(), fresh);
}

TEST_F(BeamRecordTest, FixtureRecordReadsAndWritesBackByteForByte) {
  std::vector<uint8_t> bytes = ReadFile(std::string(ORV_TEST_DATA) + "/beam.rec");
  // Erasing the first element of an empty vector is undefined, so an empty file must stop the test
  // here.
  ASSERT_FALSE(bytes.empty());
  bytes.erase(bytes.begin());  // the fuzz target's record selector
  CLinPnl placeholder;
  Load(bytes, placeholder);
  ASSERT_EQ(placeholder.GetSize(), 1);
  EXPECT_EQ(placeholder.GetAttaches()[0]->m_pElm->m_type, kTypeBem);
  EXPECT_EQ(Store(placeholder), bytes);
}

TEST_F(BeamRecordTest, DamagedBeamEntriesAreRefusedAndLeaveNoBeam) {
  AddBeam();
  const std::vector<uint8_t> bytes = Store(*carrier);
  // Offsets in the record: the attachment count follows the plain panel part.
  const size_t plain = 3 + 4 + 4 + AttrBytes().size() + 1;
  // Skips the 4-byte count and the type byte: 21 + 4 + 1 = 26.
  const size_t index = plain + 4 + 1;
  const size_t attachSize = StoreBytes([&](CArchive& ar) { ar << *carrier->GetAttaches()[0]; }).size();
  // Skips 4 bytes of index, the placement, 3 of name and display state and four 8-byte doubles,
  // which gives 65 + attachSize.
  const size_t kind = index + 4 + attachSize + 3 + 32;
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> value;
  };
  // Each value is as long as the field it overwrites, so the rest of the record keeps its offsets
  // and only one field is wrong.
  const Case cases[] = {
      {"a part index in a beam entry", index, LeBytes<int32_t>(0)},
      {"a kind that is neither horizontal nor perpendicular", kind, LeBytes<int32_t>(7)},
  };
  // The beam from AddBeam is already counted, so a refused load must come back to this number, not
  // to zero.
  const size_t beams = doc->m_beams.size();
  for (const Case& c : cases) {
    std::vector<uint8_t> damaged = bytes;
    std::copy(c.value.begin(), c.value.end(), damaged.begin() + static_cast<std::ptrdiff_t>(c.at));
    CLinPnl placeholder;
    EXPECT_THROW(Load(damaged, placeholder), CArchiveException) << c.what;
    EXPECT_EQ(placeholder.GetSize(), 0) << c.what;
    EXPECT_EQ(doc->m_beams.size(), beams) << c.what;
  }
  // Cut short inside a face record.
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 5);
  CLinPnl shortPanel;
  EXPECT_THROW(Load(cut, shortPanel), CArchiveException);
  EXPECT_EQ(doc->m_beams.size(), beams);
  // Only a wall surface carries beams: a floor surface with a beam entry is damaged.
  CRomPnl floor(nullptr, CRomPlt::kFloor);
  EXPECT_THROW(Load(bytes, floor), CArchiveException);
  EXPECT_EQ(doc->m_beams.size(), beams);
}

}  // namespace
