/*
 * Checks the column record and the numbering of names. Columns are written to bytes and read into
 * empty ones, once with a context so that numbers are handed out and otherwise with null. The
 * expected layout is spelled out byte by byte, and a stored record must come back unchanged when
 * written again.
 */
#include <gtest/gtest.h>

#include "core/geometry/ArcVersion.h"
#include "model/elements/structure/walls/tests/WallFixture.h"
#include "platform/io/Archive.h"
#include "testing/ArchiveBytes.h"
#include "testing/FileBytes.h"

namespace {

using ColumnRecordTest = WallContextTest;

}  // namespace

TEST_F(ColumnRecordTest, NamesCountPerDocumentAndReadColumnsKeepTheirNames) {
  CColumn* columns[3] = {AddColumn(0, 0), AddColumn(2000, 0), AddColumn(4000, 0)};
  for (CColumn* column : columns) column->SetDefName();
  // Numbers count from 0 and names from 1, so the third column has number 2 and the name ending in
  // 3.
  EXPECT_EQ(columns[2]->m_number, 2);
  EXPECT_EQ(columns[2]->GetTreeInfo()->GetName(), "柱-3");

  const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { columns[0]->Write(ar); });
  auto* read = new CColumn();
  // The empty constructor joins no document list, so the test adds the column itself.
  context.m_columns.push_back(read);
  LoadBytes(bytes, [&](CArchive& ar) { read->Read(ar, &context); });
  EXPECT_EQ(read->GetTreeInfo()->GetName(), "柱-1");
  // Reading keeps the stored name but still uses up the next number, 3; the column named after it
  // therefore gets number 4 and the name ending in 5.
  EXPECT_EQ(read->m_number, 3);
  CColumn* later = AddColumn(6000, 0);
  later->SetDefName();
  EXPECT_EQ(later->GetTreeInfo()->GetName(), "柱-5");
}

TEST_F(ColumnRecordTest, RecordLayoutAndRoundTrip) {
  CColumn* column = AddColumn(1000, 2000, 0.5);
  column->m_def.m_marks = {1, 0, 2, 0};
  column->m_def.m_sides = {100, 200, 300, 400};
  column->SetPos(column->m_center, column->m_angle);
  column->GetTreeInfo()->SetName("C");
  const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { column->Write(ar); });
  // The name's length, its one letter and the display byte come first, then four mark and distance
  // pairs of 9 bytes, then centre and angle: 3 + 36 + 24 = 63 bytes.
  const std::vector<uint8_t> expected = Concat({{1, 'C', 1},
                                                LeBytes<uint8_t>(1),
                                                LeBytes(100.0),
                                                LeBytes<uint8_t>(0),
                                                LeBytes(200.0),
                                                LeBytes<uint8_t>(2),
                                                LeBytes(300.0),
                                                LeBytes<uint8_t>(0),
                                                LeBytes(400.0),
                                                LeBytes(1000.0),
                                                LeBytes(2000.0),
                                                LeBytes(0.5)});
  EXPECT_EQ(bytes, expected);

  CColumn read;
  LoadBytes(bytes, [&](CArchive& ar) { read.Read(ar, nullptr); });
  EXPECT_TRUE(read.m_def.IsEqual(column->m_def));
  // Assigning settings leaves the owner alone, so the reading column has to be the owner of its
  // own copy.
  EXPECT_EQ(read.m_def.m_pOwner, &read);
  // The record holds no corners; they are rebuilt from the settings, centre and angle, and must
  // match exactly.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(read.m_outline.points[i], column->m_outline.points[i]);

  // Format version 1 has no name and display byte: the column keeps "柱".
  CArcVersion old = MakeArcVersion(kArcKindModelDocument, 1, kArcDocumentLevel);
  const std::vector<uint8_t> oldBytes(bytes.begin() + 3, bytes.end());
  CColumn oldColumn;
  LoadBytes(oldBytes, [&](CArchive& ar) {
    ar.m_pDocument = &old;
    oldColumn.Read(ar, nullptr);
  });
  EXPECT_EQ(oldColumn.GetTreeInfo()->GetName(), "柱");
  EXPECT_EQ(oldColumn.m_center, CVector2D(1000, 2000));
}

TEST_F(ColumnRecordTest, FixtureRecordReadsAndWritesBackByteForByte) {
  std::vector<uint8_t> bytes = ReadFile(std::string(ORV_TEST_DATA) + "/column.rec");
  // Erasing the first byte of an empty vector is undefined, so the test stops here if nothing was
  // read.
  ASSERT_FALSE(bytes.empty());
  bytes.erase(bytes.begin());  // the fuzz target's record selector
  CColumn read;
  LoadBytes(bytes, [&](CArchive& ar) { read.Read(ar, nullptr); });
  EXPECT_EQ(read.GetTreeInfo()->GetName(), "柱-1");
  // A mark of 2 has to survive as it is, not be reduced to set or unset.
  EXPECT_EQ(read.m_def.m_marks[3], 2);
  EXPECT_EQ(read.m_angle, 0.25);
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.Write(ar); }), bytes);
}
