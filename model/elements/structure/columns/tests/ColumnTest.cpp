#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/Polygon.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"
#include "model/tests/WallDocFixture.h"

// Columns in the document's structure rebuild: with walls, rooms and parts.
using ColumnTest = WallTest;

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

// A wall crossing the column's wall inside the column, off its centre: the
// column hides the crossing. Each wall's faces end at the column's sides,
// which are cut around both walls; none of it stays once the column or the
// crossing wall goes.
TEST_F(ColumnTest, AWallCrossingTheColumnsWallInsideItEndsAtItsSides) {
  CWall* wall = AddWall(-2000, 0, 2000, 0);
  CColumn* column = AddColumn(0, 0);
  RebuildAll({wall, column});
  CWall* crossing = AddWall(100, -2000, 100, 2000);
  RebuildAll({crossing});

  const auto expectPanels = [](const CSidePlt& side, const std::vector<CLine2D>& segments) {
    const auto panels = LivePanels(side);
    ASSERT_EQ(panels.size(), segments.size());
    for (size_t i = 0; i < panels.size(); ++i) {
      const CLine2D& s = segments[i];
      ExpectSegment(panels[i]->m_segment, s.start.x, s.start.y, s.end.x, s.end.y);
    }
  };
  // The column's wall is cut at the column alone.
  expectPanels(wall->m_right, {{{-2000, -75}, {-400, -75}}, {{400, -75}, {2000, -75}}});
  expectPanels(wall->m_left, {{{2000, 75}, {400, 75}}, {{-400, 75}, {-2000, 75}}});
  // The crossing wall runs up to the column's sides A and C.
  expectPanels(crossing->m_right, {{{175, -2000}, {175, -400}}, {{175, 400}, {175, 2000}}});
  expectPanels(crossing->m_left, {{{25, 2000}, {25, 400}}, {{25, -400}, {25, -2000}}});
  expectPanels(column->m_plates[0], {{{-400, -400}, {25, -400}}, {{175, -400}, {400, -400}}});
  expectPanels(column->m_plates[2], {{{400, 400}, {175, 400}}, {{25, 400}, {-400, 400}}});
  expectPanels(column->m_plates[1], {{{400, -400}, {400, -75}}, {{400, 75}, {400, 400}}});

  // Moved off along its wall, the column leaves the walls crossing as walls do; moved back, it hides it again.
  column->SetPos({-1000, 0}, 0.0);
  RebuildAll({column});
  expectPanels(crossing->m_right, {{{175, -2000}, {175, -75}}, {{175, 75}, {175, 2000}}});
  EXPECT_EQ(LivePanels(column->m_plates[0]).size(), 1u);
  column->SetPos({0, 0}, 0.0);
  RebuildAll({column});
  expectPanels(crossing->m_right, {{{175, -2000}, {175, -400}}, {{175, 400}, {175, 2000}}});
  expectPanels(column->m_plates[0], {{{-400, -400}, {25, -400}}, {{175, -400}, {400, -400}}});

  crossing->m_removed = 1;
  RebuildAll({crossing});
  EXPECT_EQ(LivePanels(column->m_plates[0]).size(), 1u);
  EXPECT_EQ(LivePanels(column->m_plates[2]).size(), 1u);
  EXPECT_EQ(LivePanels(wall->m_right).size(), 2u);
}

// A wall through the column's centre whose body does not fit a side, both
// faces crossing it, meets no side: along the diagonal it only touches the
// corners, and a wall thicker than the column holds it whole. The wall takes
// no column there either, so the sides stay whole whether the rebuild takes
// up the wall alone (an edit) or everything (a file read).
TEST_F(ColumnTest, AWallWhoseBodyFitsNoSideLeavesTheSidesWhole) {
  const struct {
    const char* what;
    CLine2D line;
    double thickness;
  } cases[] = {{"along the diagonal", CLine2D({-2000, -2000}, {2000, 2000}), 150},
               {"thicker than the column", CLine2D({-2000, 0}, {2000, 0}), 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CWall* wall = AddWall(c.line.start.x, c.line.start.y, c.line.end.x, c.line.end.y);
    CWallDef thick = wall->m_def;
    thick.m_thickness = c.thickness;
    wall->SetThickness(thick);
    CColumn* column = AddColumn(0, 0);
    for (const std::vector<CElement*>& changed : {std::vector<CElement*>{wall, column}, {wall}}) {
      RebuildAll(changed);
      for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        EXPECT_EQ(column->m_faceWalls[static_cast<size_t>(side)], nullptr);
        const auto panels = LivePanels(column->m_plates[static_cast<size_t>(side)]);
        ASSERT_EQ(panels.size(), 1u);
        const CLine2D& whole = column->m_plates[static_cast<size_t>(side)].m_line;
        ExpectSegment(panels[0]->m_segment, whole.start.x, whole.start.y, whole.end.x, whole.end.y);
      }
    }
    wall->m_removed = 1;
    column->m_removed = 1;
    RebuildAll({wall, column});
  }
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

TEST_F(ColumnTest, TheCornerMarksOfTheSettingsCloseNoCorner) {
  // The dialogs' corner marks are kept and stored only: a column made with
  // every mark set cuts its sides as one without marks.
  doc->m_columnDef.m_marks = {1, 1, 1, 1};
  CWall* w1 = AddWall(-2000, 0, 0, 0);
  CWall* w2 = AddWall(0, -2000, 0, 0);
  CColumn* column = AddColumn(0, 0);
  EXPECT_EQ(column->m_def.m_marks, (std::array<uint8_t, 4>{1, 1, 1, 1}));
  RebuildAll({w1, w2, column});

  EXPECT_EQ(column->m_corners, (std::array<uint8_t, 4>{}));
  const auto sideD = LivePanels(column->m_plates[3]);
  ASSERT_EQ(sideD.size(), 2u);
  ExpectSegment(sideD[0]->m_segment, -400, 400, -400, 75);
  ExpectSegment(sideD[1]->m_segment, -400, -75, -400, -400);
  const auto sideA = LivePanels(column->m_plates[0]);
  ASSERT_EQ(sideA.size(), 2u);
  ExpectSegment(sideA[0]->m_segment, -400, -400, -75, -400);
  ExpectSegment(sideA[1]->m_segment, 75, -400, 400, -400);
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

// A rebuild of columns alone finds their wall's faces trimmed at the
// wall's corners by the last rebuild; a rebuild that takes up the wall too
// finds them untrimmed. The columns' sides are cut at the same points
// either way, to the last bit, or the faces would move by a rounding from
// an edit to its undo.
TEST_F(ColumnTest, SidesAreCutOnTheSamePointsWhetherOrNotTheRebuildTakesUpTheWall) {
  CWall* wall = AddWall(0, 0, 3000, 1100);
  CWall* west = AddWall(0, 0, -1300, 2900);
  CWall* east = AddWall(3000, 1100, 3700, -1900);
  const double along = std::atan2(1100.0, 3000.0);
  std::vector<CColumn*> columns;
  std::vector<CElement*> all = {wall, west, east};
  for (const double t : {0.1, 0.2, 0.3}) {
    columns.push_back(AddColumn(3000 * t, 1100 * t, along + t));
    all.push_back(columns.back());
  }
  const auto sides = [&columns] {
    std::vector<CLine2D> lines;
    for (const CColumn* column : columns) {
      for (const CClmPlt& plate : column->m_plates) {
        for (const CWalPnl* panel : LivePanels(plate)) lines.push_back(panel->m_segment);
      }
    }
    return lines;
  };
  RebuildAll(all);
  const std::vector<CLine2D> built = sides();
  for (const CColumn* column : columns) {
    ASSERT_NE(std::find(column->m_faceWalls.begin(), column->m_faceWalls.end(), wall), column->m_faceWalls.end());
  }

  RebuildAll({columns.begin(), columns.end()});
  const std::vector<CLine2D> alone = sides();
  ExpectSameLines(alone, built);
}
