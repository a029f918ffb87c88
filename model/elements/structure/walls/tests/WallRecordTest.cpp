/*
 * Writes walls, wall settings and column settings to byte buffers, reads them back, and compares
 * both the bytes and the resulting objects. Stores and loads go through a lambda that receives the
 * archive, so a test picks the context, or the document version, that the read sees. Two tests
 * spell out the expected bytes, so a change in field order or width fails here.
 */
#include <gtest/gtest.h>

#include "core/geometry/ArcVersion.h"
#include "model/elements/structure/walls/tests/WallFixture.h"
#include "platform/io/Archive.h"
#include "testing/ArchiveBytes.h"
#include "testing/FileBytes.h"

namespace {

using WallRecordTest = WallContextTest;

}  // namespace

TEST_F(WallRecordTest, NamesCountPerDocumentAndReadWallsKeepTheirNames) {
  CWall* walls[3] = {AddWall(0, 0, 1000, 0), AddWall(0, 1000, 1000, 1000), AddWall(0, 2000, 1000, 2000)};
  for (CWall* wall : walls) wall->AssignName();
  // Numbers count from zero and names from one, so the third wall has number 2 and the name suffix
  // 3.
  EXPECT_EQ(walls[2]->m_number, 2);
  EXPECT_EQ(walls[2]->GetTreeInfo()->GetName(), "壁-3");

  const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { walls[0]->Write(ar); });
  auto* read = new CWall();
  context.m_walls.push_back(read);
  LoadBytes(bytes, [&](CArchive& ar) { read->Read(ar, &context); });
  EXPECT_EQ(read->GetTreeInfo()->GetName(), "壁-1");
  // The read wall takes the next free number, 3, and moves the counter to 4, although its stored
  // name still ends in 1.
  EXPECT_EQ(read->m_number, 3);
  EXPECT_EQ(context.m_counters[CModelContext::kCountWall], 4);
}

TEST_F(WallRecordTest, RecordLayoutAndRoundTrip) {
  CWall* wall = AddWall(100, 200, 4100, 200);
  CWallDef def;
  def.m_thickness = 120.0;
  wall->SetThickness(def);
  wall->GetTreeInfo()->SetName("W");
  wall->GetTreeInfo()->SetDisplay(kDisplayHidden);
  const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { wall->Write(ar); });
  // The name's length and letter, the display byte and five doubles: the thickness, then the start
  // and end points of the wall line.
  EXPECT_EQ(
      bytes,
      Concat(
          {{1, 'W', kDisplayHidden}, LeBytes(120.0), LeBytes(100.0), LeBytes(200.0), LeBytes(4100.0), LeBytes(200.0)}));

  CWall read;
  LoadBytes(bytes, [&](CArchive& ar) { read.Read(ar, nullptr); });
  EXPECT_EQ(read.GetTreeInfo()->GetName(), "W");
  EXPECT_TRUE(read.GetTreeInfo()->IsHidden());
  EXPECT_EQ(read.GetThickness(), 120.0);
  EXPECT_EQ(read.m_def.m_pOwner, &read);
  // The line runs towards +x, so its right side lies at lower y: 200 less half of 120 is 140.
  ExpectSegment(read.m_right.m_line, 100, 140, 4100, 140);

  // Format version 1 stores neither name nor display byte.
  CArcVersion old = MakeArcVersion(kArcKindModelDocument, 1, kArcDocumentLevel);
  const std::vector<uint8_t> oldBytes(bytes.begin() + 3, bytes.end());
  CWall oldWall;
  LoadBytes(oldBytes, [&](CArchive& ar) {
    ar.m_pDocument = &old;
    oldWall.Read(ar, nullptr);
  });
  EXPECT_EQ(oldWall.GetTreeInfo()->GetName(), "壁");
  EXPECT_EQ(oldWall.GetThickness(), 120.0);
}

TEST_F(WallRecordTest, SettingsCompareTheThicknessAlone) {
  CWallDef a;
  CWallDef b;
  // The reserved fields take no part in the comparison, so settings that differ only there count
  // as equal.
  b.m_reservedLength = 5.0;
  b.m_reservedBytes = {0, 0, 0, 0};
  EXPECT_TRUE(a.IsEqual(b));
  b.m_thickness = 150.0 + 1e-9;
  EXPECT_FALSE(a.IsEqual(b));
}

TEST_F(WallRecordTest, FixtureRecordReadsAndWritesBackByteForByte) {
  std::vector<uint8_t> bytes = ReadFile(std::string(ORV_TEST_DATA) + "/wall.rec");
  ASSERT_FALSE(bytes.empty());
  bytes.erase(bytes.begin());  // the fuzz target's record selector
  CWall read;
  LoadBytes(bytes, [&](CArchive& ar) { read.Read(ar, nullptr); });
  EXPECT_EQ(read.GetTreeInfo()->GetName(), "壁-1");
  ExpectSegment(read.m_line, 100, 200, 4100, 200);
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.Write(ar); }), bytes);
}

TEST_F(WallRecordTest, DefaultsRecordsHoldTheThicknessAndTheColumnSides) {
  CWallDef wallDef;
  wallDef.m_thickness = 180.0;
  const std::vector<uint8_t> wallBytes = StoreBytes([&](CArchive& ar) { wallDef.Write(ar); });
  EXPECT_EQ(wallBytes, LeBytes(180.0));
  CWallDef readWall;
  readWall.m_reservedLength = 7.0;
  LoadBytes(wallBytes, [&](CArchive& ar) { readWall.Read(ar); });
  EXPECT_EQ(readWall.m_thickness, 180.0);
  // The record carries no reserved length, so the value set before the read stays.
  EXPECT_EQ(readWall.m_reservedLength, 7.0);

  CColumnDef columnDef;
  columnDef.m_marks = {0, 1, 0, 1};
  columnDef.m_sides = {250, 300, 350, 400};
  const std::vector<uint8_t> columnBytes = StoreBytes([&](CArchive& ar) { columnDef.Write(ar); });
  // Four one-byte marks and four eight-byte sides: 4 + 32 = 36.
  EXPECT_EQ(columnBytes.size(), 36u);
  CColumnDef readColumn;
  LoadBytes(columnBytes, [&](CArchive& ar) { readColumn.Read(ar); });
  EXPECT_TRUE(readColumn.IsEqual(columnDef));
  // A cut record changes nothing.
  const std::vector<uint8_t> cut(columnBytes.begin(), columnBytes.end() - 1);
  CColumnDef untouched;
  // The last side lacks one byte. The marks and the earlier sides are complete, yet they must not
  // reach the object when the record as a whole fails.
  EXPECT_ANY_THROW(LoadBytes(cut, [&](CArchive& ar) { untouched.Read(ar); }));
  EXPECT_TRUE(untouched.IsEqual(CColumnDef()));
}
