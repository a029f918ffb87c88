#include <gtest/gtest.h>

#include <numbers>

#include "core/geometry/ArcVersion.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/Polygon.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"
#include "model/tests/WallDocFixture.h"
#include "platform/io/Archive.h"
#include "testing/ArchiveBytes.h"
#include "testing/FileBytes.h"

using ColumnTest = WallTest;

namespace {

void ExpectCorner(const CVector3D& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_EQ(p.z, 0.0);
}

}  // namespace

TEST_F(ColumnTest, PlacingBuildsCornersSidesAndMidpoints) {
  CColumn* column = AddColumn(1000, 2000);
  const double corners[4][2] = {{600, 1600}, {1400, 1600}, {1400, 2400}, {600, 2400}};
  const double mids[4][2] = {{1000, 1600}, {1400, 2000}, {1000, 2400}, {600, 2000}};
  for (int i = 0; i < 4; ++i) {
    ExpectCorner(column->m_outline.points[i], corners[i][0], corners[i][1]);
    ExpectPoint(column->m_plates[i].m_line.start, corners[i][0], corners[i][1]);
    ExpectPoint(column->m_plates[i].m_ref, mids[i][0], mids[i][1]);
  }
  EXPECT_EQ(column->m_outline.normal, CVector3D(0, 0, 1));

  // A quarter turn brings side A round to face +x.
  column->SetPos({0, 0}, std::numbers::pi / 2);
  ExpectCorner(column->m_outline.points[0], 400, -400);
  ExpectCorner(column->m_outline.points[1], 400, 400);

  // The settings change rebuilds the side lines unturned and leaves the
  // outline to the next SetPos.
  CColumnDef wide;
  wide.m_sides = {100, 200, 300, 400};
  column->BuildOutline(wide);
  ExpectSegment(column->m_plates[0].m_line, -400, -100, 200, -100);
  ExpectSegment(column->m_plates[1].m_line, 200, -100, 200, 300);
  ExpectCorner(column->m_outline.points[0], 400, -400);
  column->SetPos(column->m_center, column->m_angle);
  ExpectCorner(column->m_outline.points[0], 100, -400);
}

TEST_F(ColumnTest, ColumnAtAWallEndTrimsTheWallAndCutsTheSideItMeets) {
  CWall* wall = AddWall(-2000, 0, 0, 0);
  CColumn* column = AddColumn(0, 0);
  RebuildAll({wall, column});

  EXPECT_EQ(wall->m_endJoin.m_pColumn, column);
  EXPECT_FALSE(wall->m_endFace.IsAlive());
  ExpectSegment(wall->m_right.m_line, -2000, -75, -400, -75);
  ExpectSegment(wall->m_left.m_line, -400, 75, -2000, 75);

  const auto sideD = LivePanels(column->m_plates[3]);
  ASSERT_EQ(sideD.size(), 2u);
  ExpectSegment(sideD[0]->m_segment, -400, 400, -400, 75);
  ExpectSegment(sideD[1]->m_segment, -400, -75, -400, -400);
  for (int side = 0; side < 3; ++side) EXPECT_EQ(LivePanels(column->m_plates[side]).size(), 1u) << side;
}

TEST_F(ColumnTest, ColumnInsideAWallCutsBothAndKeepsTheCrossingRecords) {
  CWall* wall = AddWall(-2000, 0, 2000, 0);
  CColumn* column = AddColumn(0, 0);
  RebuildAll({wall, column});

  for (const CWallJoinList* list : {&wall->m_rightCross, &wall->m_leftCross}) {
    ASSERT_EQ(list->GetSize(), 1);
    EXPECT_EQ((*list)[0].m_pColumn, column);
    EXPECT_EQ((*list)[0].m_t, 0.5);
  }
  const auto right = LivePanels(wall->m_right);
  ASSERT_EQ(right.size(), 2u);
  ExpectSegment(right[0]->m_segment, -2000, -75, -400, -75);
  ExpectSegment(right[1]->m_segment, 400, -75, 2000, -75);
  const auto left = LivePanels(wall->m_left);
  ASSERT_EQ(left.size(), 2u);
  ExpectSegment(left[0]->m_segment, 2000, 75, 400, 75);
  ExpectSegment(left[1]->m_segment, -400, 75, -2000, 75);

  const auto sideB = LivePanels(column->m_plates[1]);
  ASSERT_EQ(sideB.size(), 2u);
  ExpectSegment(sideB[0]->m_segment, 400, -400, 400, -75);
  ExpectSegment(sideB[1]->m_segment, 400, 75, 400, 400);
  EXPECT_EQ(LivePanels(column->m_plates[0]).size(), 1u);
  EXPECT_EQ(LivePanels(column->m_plates[3]).size(), 2u);

  // Taking the wall away leaves every side whole again.
  wall->m_removed = 1;
  RebuildAll({wall});
  for (int side = 0; side < 4; ++side) EXPECT_EQ(LivePanels(column->m_plates[side]).size(), 1u) << side;
}

TEST_F(ColumnTest, TopCapHasTwoTrianglesPerCeilingSegment) {
  CColumn* column = AddColumn(0, 0);
  RebuildAll({column});
  const CPolygon* cap = column->GetMesh();
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap->m_nFace, 8);
  EXPECT_EQ(cap->m_nVertex, 24);
  EXPECT_NEAR(column->m_box.min.x, -400, 1e-6);
  EXPECT_NEAR(column->m_box.max.y, 400, 1e-6);
  EXPECT_NEAR(column->m_box.max.z, CModelDoc::kCeilingHeight, 1e-6);
  // Every real triangle faces up.
  for (int f = 0; f < cap->m_nFace; ++f) {
    const CVector3F& n = cap->m_normals[static_cast<size_t>(f) * 3];
    EXPECT_TRUE(n.z > 0.99f || (n.x == 0 && n.y == 0 && n.z == 0)) << f;
  }
}

TEST_F(ColumnTest, MeasurePointIsTheNearestCornerOrTheMiddleOfAParallelSide) {
  CColumn* column = AddColumn(0, 0);
  struct Case {
    CLine2D line;
    int usePosition;
    CVector2D expected;
  };
  const Case cases[] = {
      {CLine2D({2000, -5000}, {2000, 5000}), 0, {400, 0}},
      {CLine2D({-5000, -1000}, {5000, -1000}), 0, {0, -400}},
      {CLine2D({-5000, -5000}, {5000, -4000}), 0, {400, -400}},
      {CLine2D({2000, -5000}, {2000, 5000}), 1, {0, 0}},
  };
  for (const Case& c : cases) {
    CVector2D point;
    EXPECT_EQ(column->GetMeasurePoint(c.line, c.usePosition, point), 1);
    ExpectPoint(point, c.expected.x, c.expected.y);
  }
}

TEST_F(ColumnTest, NamesCountPerDocumentAndReadColumnsKeepTheirNames) {
  CColumn* columns[3] = {AddColumn(0, 0), AddColumn(2000, 0), AddColumn(4000, 0)};
  for (CColumn* column : columns) column->SetDefName();
  EXPECT_EQ(columns[2]->m_number, 2);
  EXPECT_EQ(columns[2]->GetTreeInfo()->GetName(), "柱-3");

  const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { columns[0]->Write(ar); });
  auto* read = new CColumn();
  doc->m_columns.push_back(read);
  LoadBytes(bytes, [&](CArchive& ar) { read->Read(ar, doc); });
  EXPECT_EQ(read->GetTreeInfo()->GetName(), "柱-1");
  EXPECT_EQ(read->m_number, 3);
  CColumn* later = AddColumn(6000, 0);
  later->SetDefName();
  EXPECT_EQ(later->GetTreeInfo()->GetName(), "柱-5");
}

TEST_F(ColumnTest, RecordLayoutAndRoundTrip) {
  CColumn* column = AddColumn(1000, 2000, 0.5);
  column->m_def.m_marks = {1, 0, 2, 0};
  column->m_def.m_sides = {100, 200, 300, 400};
  column->SetPos(column->m_center, column->m_angle);
  column->GetTreeInfo()->SetName("C");
  const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { column->Write(ar); });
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
  EXPECT_EQ(read.m_def.m_pOwner, &read);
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

TEST_F(ColumnTest, FixtureRecordReadsAndWritesBackByteForByte) {
  std::vector<uint8_t> bytes = ReadFile(std::string(ORV_TEST_DATA) + "/column.rec");
  ASSERT_FALSE(bytes.empty());
  bytes.erase(bytes.begin());  // the fuzz target's record selector
  CColumn read;
  LoadBytes(bytes, [&](CArchive& ar) { read.Read(ar, nullptr); });
  EXPECT_EQ(read.GetTreeInfo()->GetName(), "柱-1");
  EXPECT_EQ(read.m_def.m_marks[3], 2);
  EXPECT_EQ(read.m_angle, 0.25);
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.Write(ar); }), bytes);
}

TEST_F(ColumnTest, AJoinedCornerClosesTheSidesBetweenTwoWalls) {
  CWall* w1 = AddWall(-2000, 0, 0, 0);
  CWall* w2 = AddWall(0, -2000, 0, 0);
  CColumn* column = AddColumn(0, 0);
  column->m_corners[0] = 1;  // the corner between sides D and A
  RebuildAll({w1, w2, column});

  // Sides D and A keep only their pieces away from the joined corner.
  const auto sideD = LivePanels(column->m_plates[3]);
  ASSERT_EQ(sideD.size(), 1u);
  ExpectSegment(sideD[0]->m_segment, -400, 400, -400, 75);
  const auto sideA = LivePanels(column->m_plates[0]);
  ASSERT_EQ(sideA.size(), 1u);
  ExpectSegment(sideA[0]->m_segment, 75, -400, 400, -400);
  // Across the corner the walls' outer faces meet each other.
  ExpectSegment(w1->m_right.m_line, -2000, -75, -75, -75);
  ExpectSegment(w2->m_left.m_line, -75, -75, -75, -2000);
  ExpectSegment(w1->m_left.m_line, -400, 75, -2000, 75);
  ExpectSegment(w2->m_right.m_line, 75, -2000, 75, -400);
}

TEST_F(ColumnTest, PartOnASideMovesToThePieceThatCoversItWhenAWallMeetsTheSide) {
  CColumn* column = AddColumn(0, 0);
  RebuildAll({column});
  const auto whole = LivePanels(column->m_plates[3]);
  ASSERT_EQ(whole.size(), 1u);
  CParts* opening = AddOpening(*doc, 200, 300);
  CAttach* placed = whole[0]->AttachAt(opening, {-400, 250, 900}, 0);
  ASSERT_TRUE(placed != nullptr && placed->CElement::IsAlive());
  placed->m_angle = 0.1;
  whole[0]->UpdateAttachPositions();

  RebuildAll({AddWall(-2000, 0, 0, 0)});
  const auto pieces = LivePanels(column->m_plates[3]);
  ASSERT_EQ(pieces.size(), 2u);
  ASSERT_EQ(pieces[0]->GetSize(), 1);
  CAttach* moved = pieces[0]->GetAttaches()[0];
  EXPECT_TRUE(moved->IsAlive());
  EXPECT_EQ(moved->m_pElm, opening);
  EXPECT_EQ(moved->m_position, CVector3D(-400, 250, 900));
  EXPECT_EQ(moved->m_angle, 0.1);  // turned as it was
  const CVector3D corner(100, 300, 0);
  EXPECT_NEAR((moved->m_placement.Transform(corner) - placed->m_placement.Transform(corner)).Length(), 0.0, 1e-9);
  EXPECT_EQ(pieces[1]->GetSize(), 0);
  // The replaced side keeps its own for the record that can bring it back.
  EXPECT_FALSE(whole[0]->IsAlive());
  EXPECT_EQ(whole[0]->FindByElement(opening), placed);
}
