#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/scene/mesh/Polygon.h"
#include "core/scene/surface/Texture.h"
#include "model/document/undo/UndoRec.h"
#include "model/elements/structure/walls/WallJoin.h"
#include "model/tests/WallDocFixture.h"

TEST_F(WallTest, FaceLinesLieHalfTheThicknessBesideTheCentreLine) {
  CWall* wall = AddWall(0, 0, 4000, 0);
  ExpectSegment(wall->m_right.m_line, 0, -75, 4000, -75);
  ExpectSegment(wall->m_left.m_line, 4000, 75, 0, 75);

  CWallDef thick;
  thick.m_thickness = 300.0;
  wall->SetThickness(thick);
  ExpectSegment(wall->m_right.m_line, 0, -150, 4000, -150);
  ExpectSegment(wall->m_left.m_line, 4000, 150, 0, 150);
}

TEST_F(WallTest, LJoinTrimsBothWallsToTheirCorners) {
  CWall* w1 = AddWall(0, 0, 4000, 0);
  CWall* w2 = AddWall(0, 0, 0, 3000);
  RebuildAll({w1, w2});

  EXPECT_EQ(w1->m_startJoin.m_pRight, w2);
  EXPECT_EQ(w1->m_startJoin.m_dir[CWallJoin::kSlotRight], 0);
  EXPECT_EQ(w1->m_startJoin.m_pLeft, w2);
  EXPECT_EQ(w1->m_startJoin.m_dir[CWallJoin::kSlotLeft], 1);
  EXPECT_TRUE(w1->m_endJoin.IsFree());

  ExpectSegment(w1->m_right.m_line, -75, -75, 4000, -75);
  ExpectSegment(w1->m_left.m_line, 4000, 75, 75, 75);
  ExpectSegment(w2->m_right.m_line, 75, 75, 75, 3000);
  ExpectSegment(w2->m_left.m_line, -75, 3000, -75, -75);

  // Only the free ends keep a face across them.
  EXPECT_FALSE(w1->m_startFace.IsAlive());
  EXPECT_TRUE(w1->m_endFace.IsAlive());
  ExpectSegment(w1->m_endFace.m_segment, 4000, -75, 4000, 75);
  EXPECT_FALSE(w2->m_startFace.IsAlive());
  EXPECT_TRUE(w2->m_endFace.IsAlive());
}

TEST_F(WallTest, TJoinEndsOnTheFaceAndCutsItIntoTwoPanels) {
  CWall* w1 = AddWall(0, 0, 4000, 0);
  CWall* w3 = AddWall(2000, 0, 2000, 3000);
  RebuildAll({w1, w3});

  EXPECT_EQ(w3->m_startJoin.m_pRight, w1);
  EXPECT_EQ(w3->m_startJoin.m_pLeft, w1);
  EXPECT_EQ(w3->m_startJoin.m_dir[CWallJoin::kSlotRight], 0);
  EXPECT_EQ(w3->m_startJoin.m_dir[CWallJoin::kSlotLeft], 0);
  ExpectSegment(w3->m_right.m_line, 2075, 75, 2075, 3000);
  ExpectSegment(w3->m_left.m_line, 1925, 3000, 1925, 75);

  ASSERT_EQ(w1->m_leftCross.GetSize(), 1);
  EXPECT_EQ(w1->m_leftCross[0].m_t, 0.5);
  EXPECT_EQ(w1->m_leftCross[0].m_pCross, w3);
  EXPECT_EQ(w1->m_rightCross.GetSize(), 0);

  const auto left = LivePanels(w1->m_left);
  ASSERT_EQ(left.size(), 2u);
  ExpectSegment(left[0]->m_segment, 4000, 75, 2075, 75);
  ExpectSegment(left[1]->m_segment, 1925, 75, 0, 75);
  const auto right = LivePanels(w1->m_right);
  ASSERT_EQ(right.size(), 1u);
  ExpectSegment(right[0]->m_segment, 0, -75, 4000, -75);
}

// An end on a slanting wall's centre line, 50 short of its end, lies
// beyond the end of the face it would meet: the slanting wall cuts no face
// for it, and it joins nothing there but keeps its end face, so that the
// faces round both still close.
TEST_F(WallTest, AnEndOnAWallsLineBeyondItsFaceStaysFree) {
  CWall* w1 = AddWall(0, 0, 4000, 4000);
  CWall* w5 = AddWall(3950, 3950, 3950, 7000);
  RebuildAll({w1, w5});

  EXPECT_TRUE(w5->m_startJoin.IsFree());
  EXPECT_TRUE(w5->m_startFace.IsAlive());
  ExpectSegment(w5->m_right.m_line, 4025, 3950, 4025, 7000);
  EXPECT_EQ(w1->m_leftCross.GetSize(), 0);
  EXPECT_EQ(w1->m_rightCross.GetSize(), 0);
}

TEST_F(WallTest, CrossingCutsBothWallsOnBothSides) {
  CWall* w1 = AddWall(0, 0, 4000, 0);
  CWall* w4 = AddWall(1000, -1000, 1000, 1000);
  RebuildAll({w1, w4});

  for (const CWallJoinList* list : {&w1->m_rightCross, &w1->m_leftCross}) {
    ASSERT_EQ(list->GetSize(), 1);
    EXPECT_EQ((*list)[0].m_t, 0.25);
    EXPECT_EQ((*list)[0].m_pCross, w4);
  }
  for (const CWallJoinList* list : {&w4->m_rightCross, &w4->m_leftCross}) {
    ASSERT_EQ(list->GetSize(), 1);
    EXPECT_EQ((*list)[0].m_t, 0.5);
    EXPECT_EQ((*list)[0].m_pCross, w1);
  }

  struct Expected {
    const CSidePlt* plate;
    double first[4];
    double second[4];
  };
  const Expected cases[] = {
      {&w1->m_right, {0, -75, 925, -75}, {1075, -75, 4000, -75}},
      {&w1->m_left, {4000, 75, 1075, 75}, {925, 75, 0, 75}},
      {&w4->m_right, {1075, -1000, 1075, -75}, {1075, 75, 1075, 1000}},
      {&w4->m_left, {925, 1000, 925, 75}, {925, -75, 925, -1000}},
  };
  for (const Expected& expected : cases) {
    const auto panels = LivePanels(*expected.plate);
    ASSERT_EQ(panels.size(), 2u);
    const double* a = expected.first;
    const double* b = expected.second;
    ExpectSegment(panels[0]->m_segment, a[0], a[1], a[2], a[3]);
    ExpectSegment(panels[1]->m_segment, b[0], b[1], b[2], b[3]);
  }
}

TEST_F(WallTest, CollinearWallsMeetEndToEndWithoutTrimming) {
  CWall* w5 = AddWall(0, 0, 2000, 0);
  CWall* w6 = AddWall(2000, 0, 4000, 0);
  RebuildAll({w5, w6});

  EXPECT_EQ(w5->m_endJoin.m_pRight, w6);
  EXPECT_EQ(w5->m_endJoin.m_pLeft, w6);
  EXPECT_EQ(w6->m_startJoin.m_pRight, w5);
  EXPECT_EQ(w6->m_startJoin.m_pLeft, w5);
  ExpectSegment(w5->m_right.m_line, 0, -75, 2000, -75);
  ExpectSegment(w6->m_right.m_line, 2000, -75, 4000, -75);
  EXPECT_FALSE(w5->m_endFace.IsAlive());
  EXPECT_FALSE(w6->m_startFace.IsAlive());
}

TEST_F(WallTest, SecondCrossingAtTheSameParameterIsRefused) {
  CWall* a = AddWall(0, 0, 1, 1);
  CWall* b = AddWall(0, 0, 1, 2);
  CWallJoinList list;
  CWallJoin first = CWallJoin::Crossing(1, 0.5);
  first.m_pCross = a;
  CWallJoin second = first;
  second.m_pCross = b;

  EXPECT_NE(list.Add(first, true), nullptr);
  EXPECT_EQ(list.Add(second, true), nullptr);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0].m_pCross, a);

  // Without refusing, the records merge and the later wall wins.
  EXPECT_NE(list.Add(second, false), nullptr);
  EXPECT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0].m_pCross, b);

  // Other parameters keep the list in ascending order, equal ones in
  // insertion order.
  list.Add(CWallJoin::Crossing(1, 0.75), true);
  list.Add(CWallJoin::Crossing(1, 0.25), true);
  list.Add(CWallJoin::Crossing(0, 0.5), true);
  ASSERT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list[0].m_t, 0.25);
  EXPECT_EQ(list[1].m_pCross, b);
  EXPECT_EQ(list[2].m_end, 0);
  EXPECT_EQ(list[3].m_t, 0.75);
}

TEST_F(WallTest, MovingAJunctionKeepsThePanelsAndMovesTheirEnds) {
  CWall* w1 = AddWall(0, 0, 4000, 0);
  CWall* w3 = AddWall(2000, 0, 2000, 3000);
  RebuildAll({w1, w3});
  const auto before = LivePanels(w1->m_left);
  ASSERT_EQ(before.size(), 2u);

  w3->SetLine(CLine2D({3000, 0}, {3000, 3000}));
  Rebuild({w3});
  const auto after = LivePanels(w1->m_left);
  ASSERT_EQ(after, before);
  EXPECT_EQ(after[0]->m_state, CPanelBase::kStateEndMoved);
  EXPECT_EQ(after[1]->m_state, CPanelBase::kStateStartMoved);
  ExpectSegment(after[0]->m_segment, 4000, 75, 3075, 75);
  ExpectSegment(after[1]->m_segment, 2925, 75, 0, 75);
  EXPECT_EQ(LivePanels(w1->m_right)[0]->m_state, CPanelBase::kStateUnchanged);
  EXPECT_TRUE(WithoutRooms(removed).empty());
  EXPECT_TRUE(WithoutRooms(added).empty());
  doc->FinishRebuild(1);
  EXPECT_EQ(after[0]->m_state, CPanelBase::kStateCleared);
}

// A column standing in the wall and a wall crossing it just beyond the
// column's east side, its west face inside the column: on the wall's north
// side the piece between the crossing wall's face and the column's side runs
// backwards, starting after the piece beyond it. Rebuilt again, every panel
// keeps its piece.
TEST_F(WallTest, APieceRunningBackwardsKeepsItsPanelWhenTheWallIsRebuilt) {
  CWall* w1 = AddWall(0, 0, 4000, 0);
  CColumn* column = AddColumn(2000, 0);
  CWall* w3 = AddWall(2450, -1500, 2450, 1500);
  RebuildAll({w1, column, w3});
  const auto north = LivePanels(w1->m_left);
  ASSERT_EQ(north.size(), 3u);
  // The north side runs west; the backwards piece runs east.
  ASSERT_TRUE(std::any_of(north.begin(), north.end(),
                          [](const CWalPnl* p) { return p->m_segment.end.x > p->m_segment.start.x; }));
  std::vector<CLine2D> pieces;
  for (CWalPnl* panel : north) pieces.push_back(panel->m_segment);

  RebuildAll({w3});
  ASSERT_EQ(LivePanels(w1->m_left), north);
  for (size_t i = 0; i < north.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSegment(north[i]->m_segment, pieces[i].start.x, pieces[i].start.y, pieces[i].end.x, pieces[i].end.y);
  }
}

// A wall that a rebuild takes up for a wall ending on it trims its faces at
// a corner whose other wall the rebuild leaves alone, trimmed as it was: the
// faces end where they ended when both walls were rebuilt, to the last bit,
// or a beam reaching to such a face would move by a rounding from one
// rebuild (an edit and its undo) to the next.
TEST_F(WallTest, FacesEndOnTheSamePointWhicheverWallsTheRebuildTakesUp) {
  CWall* wall = AddWall(0, 0, 4000, 0);
  CWall* corner = AddWall(0, 0, -1300, 2900);
  CWall* tee = AddWall(2000, 0, 2000, 3000);
  RebuildAll({wall, corner, tee});
  const auto pieces = [](const CWall* w) {
    std::vector<CLine2D> lines = {w->m_right.m_line, w->m_left.m_line};
    for (const CSidePlt* plate : {&w->m_right, &w->m_left}) {
      for (const CWalPnl* panel : LivePanels(*plate)) lines.push_back(panel->m_segment);
    }
    return lines;
  };
  const std::vector<CLine2D> built = pieces(wall);
  ASSERT_EQ(built.size(), 5u);

  RebuildAll({tee});
  const std::vector<CLine2D> rebuilt = pieces(wall);
  ExpectSameLines(rebuilt, built);
}

TEST_F(WallTest, RemovingTheJoiningWallReplacesThePiecesByOnePanel) {
  CWall* w1 = AddWall(0, 0, 4000, 0);
  CWall* w3 = AddWall(2000, 0, 2000, 3000);
  RebuildAll({w1, w3});
  const auto pieces = LivePanels(w1->m_left);
  const auto w3Panels = LivePanels(w3->m_right);

  w3->m_removed = 1;
  Rebuild({w3});
  EXPECT_FALSE(w3->IsAlive());
  const auto whole = LivePanels(w1->m_left);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0]->m_state, CPanelBase::kStateNew);
  ExpectSegment(whole[0]->m_segment, 4000, 75, 0, 75);
  EXPECT_EQ(WithoutRooms(added), std::vector<CTreeElm*>{whole[0]});
  for (CWalPnl* piece : pieces) {
    EXPECT_FALSE(piece->IsAlive());
    EXPECT_NE(std::find(removed.begin(), removed.end(), piece), removed.end());
  }
  EXPECT_NE(std::find(removed.begin(), removed.end(), w3Panels[0]), removed.end());
  EXPECT_TRUE(w1->m_leftCross.GetSize() == 0);
}

TEST_F(WallTest, EditedWallsPanelsAreMatchedAgainAndNewPanelsReported) {
  CWall* w1 = AddWall(0, 0, 4000, 0);
  Rebuild({w1});
  ASSERT_EQ(WithoutRooms(added).size(), 2u);  // one panel per side
  EXPECT_EQ(LivePanels(w1->m_right)[0]->m_state, CPanelBase::kStateNew);
  doc->FinishRebuild(1);

  // The edited wall itself: unchanged panels are marked as matched again.
  Rebuild({w1});
  EXPECT_EQ(LivePanels(w1->m_right)[0]->m_state, CPanelBase::kStateMatched);
  EXPECT_TRUE(WithoutRooms(added).empty());
}

TEST_F(WallTest, DiscardedRecordFreesADeadWallAndItsNewPanelsOnce) {
  CWall* w1 = AddWall(0, 0, 4000, 0);
  Rebuild({w1});
  {
    CUndoRec rec;
    rec.m_added.push_back(w1);
    const std::vector<CTreeElm*> panels = WithoutRooms(added);
    rec.m_added.insert(rec.m_added.end(), panels.begin(), panels.end());
    for (CTreeElm* element : rec.m_added) element->SetAlive(false);
  }
  EXPECT_TRUE(doc->m_walls.empty());
}

TEST_F(WallTest, FreeEndFacesCloseTheLoopAroundALoneWall) {
  CWall* wall = AddWall(0, 0, 4000, 0);
  RebuildAll({wall});
  ASSERT_TRUE(wall->m_startFace.IsAlive());
  ASSERT_TRUE(wall->m_endFace.IsAlive());
  const std::vector<const CLine2D*> chain{&wall->m_startFace.m_segment, &LivePanels(wall->m_right)[0]->m_segment,
                                          &wall->m_endFace.m_segment, &LivePanels(wall->m_left)[0]->m_segment};
  for (size_t i = 0; i < chain.size(); ++i) {
    EXPECT_TRUE(chain[i]->end.IsEqual(chain[(i + 1) % chain.size()]->start)) << i;
  }
  ExpectSegment(wall->m_startFace.m_segment, 0, 75, 0, -75);

  // Joining the end to another wall takes its face away; freeing it brings
  // the face back as a new one.
  CWall* other = AddWall(4000, 0, 4000, 3000);
  Rebuild({other});
  EXPECT_FALSE(wall->m_endFace.IsAlive());
  EXPECT_EQ(wall->m_endFace.m_state, CPanelBase::kStateRemoved);
  doc->FinishRebuild(1);
  other->m_removed = 1;
  Rebuild({other});
  EXPECT_TRUE(wall->m_endFace.IsAlive());
  EXPECT_EQ(wall->m_endFace.m_state, CPanelBase::kStateNew);
}

TEST_F(WallTest, CapJoinsEachPanelsCeilingLineToTheCentreLineBetweenCrossings) {
  CWall* w1 = AddWall(0, 0, 4000, 0);
  CWall* w4 = AddWall(1000, -1000, 1000, 1000);
  RebuildAll({w1, w4});
  const CPolygon* cap = w1->GetMesh();
  ASSERT_NE(cap, nullptr);
  ASSERT_EQ(cap->m_nFace, 4);  // two panels a side
  // The first right panel: its ceiling line from (0, -75) to (925, -75),
  // then the centre line from the crossing back to the start.
  const std::vector<CVector3F> first(cap->m_positions.begin(), cap->m_positions.begin() + 4);
  const std::vector<CVector3F> expected{{0, -75, 2500}, {925, -75, 2500}, {1000, 0, 2500}, {0, 0, 2500}};
  EXPECT_EQ(first, expected);
  EXPECT_GT(cap->m_normals[0].z, 0.99f);
  EXPECT_NEAR(w1->m_box.max.z, 2500.0, 1e-9);
}

// Each panel's part of the cap reaches in to the stretch of centre line
// beside it, whatever cuts the side: a crossing that a column standing in
// the wall hides cuts nothing, so it must not take a centre-line point.
TEST_F(WallTest, CapPairsEachPanelWithTheCentreLineBesideIt) {
  struct Case {
    const char* name;
    std::vector<CLine2D> walls;
    std::vector<CVector2D> columns;
  };
  const std::vector<Case> cases{
      {"crossing", {{{0, 0}, {4000, 0}}, {{1000, -1000}, {1000, 1000}}}, {}},
      {"column in the wall", {{{-2000, 0}, {2000, 0}}}, {{0, 0}}},
      {"crossing hidden in the column", {{{-2000, 0}, {2000, 0}}, {{100, -2000}, {100, 2000}}}, {{0, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<CElement*> made;
    for (const CLine2D& line : c.walls) made.push_back(AddWall(line.start.x, line.start.y, line.end.x, line.end.y));
    for (const CVector2D& centre : c.columns) made.push_back(AddColumn(centre.x, centre.y));
    RebuildAll(made);
    for (CElement* element : made) {
      if (element->m_type != kTypeWal) continue;
      const auto* wall = static_cast<const CWall*>(element);
      const CPolygon* cap = wall->GetMesh();
      ASSERT_NE(cap, nullptr) << c.name;
      const CVector2D along = wall->m_line.GetDirection();
      const auto at = [&](size_t v) { return CVector2D(cap->m_positions[v].x, cap->m_positions[v].y).Dot(along); };
      for (int f = 0; f < cap->m_nFace; ++f) {
        // The quad's outer edge along the panel's ceiling line, its inner edge on the centre line.
        const size_t v = static_cast<size_t>(f) * 4;
        const double overlap = std::min(std::max(at(v), at(v + 1)), std::max(at(v + 2), at(v + 3))) -
                               std::max(std::min(at(v), at(v + 1)), std::min(at(v + 2), at(v + 3)));
        EXPECT_GT(overlap, 0.0) << c.name << ", " << wall->GetTreeInfo()->GetName() << ", quad " << f;
      }
    }
    for (CElement* element : made) {
      if (element->m_type == kTypeWal) static_cast<CWall*>(element)->m_removed = 1;
      if (element->m_type == kTypeClm) static_cast<CColumn*>(element)->m_removed = 1;
    }
    RebuildAll(made);
  }
}

namespace {

// What a panel's mesh shows, to compare with the mesh of a forced rebuild.
struct MeshPicture {
  int32_t flags = 0;
  std::vector<CVector3F> positions;
  std::vector<CVector3F> normals;
  std::vector<CColor> colors;
  std::vector<CTexCoord> texCoords;
  std::vector<int8_t> corners;
  std::vector<int32_t> indices;
  CBox3D box;

  explicit MeshPicture(const CPanelBase& panel) : box(panel.m_box) {
    if (const CPolygon* mesh = panel.GetMesh()) {
      flags = mesh->m_flags;
      positions = mesh->m_positions;
      normals = mesh->m_normals;
      colors = mesh->m_colors;
      texCoords = mesh->m_texCoords;
      corners = mesh->m_corners;
      indices = mesh->m_indices;
    }
  }
  bool operator==(const MeshPicture& other) const {
    return flags == other.flags && positions == other.positions && normals == other.normals && colors == other.colors &&
           texCoords == other.texCoords && corners == other.corners && indices == other.indices &&
           box.min == other.box.min && box.max == other.box.max;
  }
};

}  // namespace

TEST_F(WallTest, APanelThatStaysWhereItWasKeepsTheMeshARebuildWouldMake) {
  // A row of three rooms; the second cross wall is dragged along the row.
  std::vector<CElement*> all = {AddWall(0, 0, 6000, 0), AddWall(6000, 3000, 0, 3000)};
  for (const double x : {0.0, 2000.0, 4000.0, 6000.0}) all.push_back(AddWall(x, 0, x, 3000));
  RebuildAll(all);
  // A patterned panel far from the drag: its texture coordinates are kept too.
  CTexture texture;
  texture.m_sizeOn = 1;
  texture.m_width = 1000.0;
  texture.m_height = 500.0;
  auto* lower = static_cast<CWall*>(all[0]);
  CWalPnl* patterned = LivePanels(lower->m_right).back();
  patterned->m_pTexture = &texture;
  patterned->Update(1);

  auto* dragged = static_cast<CWall*>(all[3]);
  dragged->SetLine(CLine2D({2500, 0}, {2500, 3000}));
  Rebuild({dragged});
  // The panels beside the dragged wall follow it; those beyond the next
  // cross wall, on the long walls the drag changed, stay.
  std::vector<const CWalPnl*> kept;
  for (const CWall* wall : doc->m_walls) {
    for (const CWalPlt* plate : {&wall->m_right, &wall->m_left}) {
      for (const CWalPnl* panel : LivePanels(*plate)) {
        if (!panel->IsDirty()) kept.push_back(panel);
      }
    }
  }
  EXPECT_NE(std::find(kept.begin(), kept.end(), patterned), kept.end());
  doc->FinishRebuild(1);

  int compared = 0;
  for (CWall* wall : doc->m_walls) {
    for (CWalPlt* plate : {&wall->m_right, &wall->m_left}) {
      for (CWalPnl* panel : LivePanels(*plate)) {
        // The states went back to cleared when the rebuild finished: the
        // colour follows without a rebuild.
        panel->Update(0);
        const MeshPicture shown(*panel);
        panel->Update(1);
        EXPECT_TRUE(shown == MeshPicture(*panel))
            << wall->GetTreeInfo()->GetName() << " " << panel->m_segment.start.x << "," << panel->m_segment.start.y;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, static_cast<int>(kept.size()));
  patterned->m_pTexture = nullptr;
}
