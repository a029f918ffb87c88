/*
 * Checks that elements made while a FakeContext lives enter its lists, and that walls join and
 * enclose rooms with no document present. Both tests set the wall thickness first, make walls, run
 * the join passes through JoinWalls and then compare coordinates worked out by hand from half the
 * thickness.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/geometry/primitives/Line.h"
#include "model/context/tests/FakeContext.h"
#include "model/elements/structure/rooms/RomLop.h"
#include "model/elements/structure/rooms/RoomFormation.h"
#include "model/elements/structure/walls/WallJoin.h"

namespace {

// The caller need not keep or delete the result: the new wall enters the current context, which
// frees it at the end. A FakeContext must exist before the call.
CWall* AddWall(double x0, double y0, double x1, double y1) { return new CWall(CLine2D({x0, y0}, {x1, y1})); }

// The wall steps of the document's structure rebuild, run on the new walls.
void JoinWalls(const std::vector<CWall*>& walls) {
  // Each pass covers all the walls before the next starts, so that a wall looks for its neighbours
  // only after every wall has been updated, and faces are built after every join has been sought.
  // Walls already marked joined skip the searches but still get their faces.
  for (CWall* wall : walls) wall->UpdateJoins();
  for (CWall* wall : walls) {
    if (wall->m_joined) continue;
    wall->SetLine(wall->m_line);
    wall->FindJoins();
  }
  for (CWall* wall : walls) {
    if (!wall->m_joined) wall->FindAllCrossings();
    wall->BuildFaces();
  }
}

// Compares the ends in order, so a segment running the opposite way fails even when it covers the
// same points.
void ExpectSegment(const CLine2D& line, double x0, double y0, double x1, double y1) {
  EXPECT_NEAR(line.start.x, x0, 1e-9);
  EXPECT_NEAR(line.start.y, y0, 1e-9);
  EXPECT_NEAR(line.end.x, x1, 1e-9);
  EXPECT_NEAR(line.end.y, y1, 1e-9);
}

}  // namespace

TEST(FakeContextTest, WallsJoinTheContextAndMeetAtTheirCorner) {
  FakeContext context;
  // Set before the walls are made. Half of it, 75, is the distance of each face from its wall's
  // line in the segments below.
  context.m_wallDef.m_thickness = 150.0;
  CWall* w1 = AddWall(0, 0, 4000, 0);
  CWall* w2 = AddWall(0, 0, 0, 3000);
  EXPECT_EQ(context.GetWalls(), (std::vector<CWall*>{w1, w2}));
  EXPECT_EQ(w1->m_pDoc, &context);

  JoinWalls({w1, w2});
  // With one other wall at the corner, that wall is the neighbour on both sides.
  EXPECT_EQ(w1->m_startJoin.m_pRight, w2);
  EXPECT_EQ(w1->m_startJoin.m_pLeft, w2);
  EXPECT_TRUE(w1->m_endJoin.IsFree());
  // The right face lies at y = -75 and reaches out to x = -75 around the outer corner; the left
  // face at y = 75 stops at x = 75, where it meets w2. Left faces run against the wall's
  // direction, hence from 4000 back to 75.
  ExpectSegment(w1->m_right.m_line, -75, -75, 4000, -75);
  ExpectSegment(w1->m_left.m_line, 4000, 75, 75, 75);
  ExpectSegment(w2->m_right.m_line, 75, 75, 75, 3000);
  ExpectSegment(w2->m_left.m_line, -75, 3000, -75, -75);

  w1->AssignName();
  w2->AssignName();
  EXPECT_EQ(context.m_counters[CModelContext::kCountWall], 2);

  // A wall leaves its context's list when it goes.
  delete w1;
  EXPECT_EQ(context.GetWalls(), (std::vector<CWall*>{w2}));
}

TEST(FakeContextTest, FourWallsFormOneRoomWithTheirInsideAsOutline) {
  FakeContext context;
  context.m_wallDef.m_thickness = 150.0;
  // The lines lie 75 outside a rectangle of 3600 by 2700: from -75 to 3675 is 3750, less half a
  // thickness at both ends gives 3600, and likewise 2850 gives 2700.
  const std::vector<CWall*> walls = {AddWall(-75, -75, 3675, -75), AddWall(3675, -75, 3675, 2775),
                                     AddWall(3675, 2775, -75, 2775), AddWall(-75, 2775, -75, -75)};
  JoinWalls(walls);

  std::vector<CTreeElm*> changed;
  ASSERT_EQ(CRoomFormer(context).Run(changed), 1);
  std::vector<CRoom*> inner;
  for (CRoom* room : context.GetRooms()) {
    EXPECT_EQ(room->m_pDoc, &context);
    if (!room->IsOuter()) inner.push_back(room);
  }
  EXPECT_EQ(context.GetRooms().size(), 2u);  // and the outer room
  ASSERT_EQ(inner.size(), 1u);
  // A single loop means the room has an outline and no inner boundary.
  ASSERT_EQ(inner[0]->GetLoopCount(), 1);
  const CRomLop& loop = *inner[0]->GetLoop(0);
  EXPECT_EQ(loop.GetCount(), 4);
  EXPECT_DOUBLE_EQ(loop.GetArea(), 3600.0 * 2700.0);
}
