#include "model/document/doc/DrawChanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tests/ModelFixture.h"

namespace {

class DrawChangesTest : public ModelTest {};

bool SameBox(const CBox3D& a, const CBox3D& b) {
  return a.min.x == b.min.x && a.min.y == b.min.y && a.min.z == b.min.z && a.max.x == b.max.x && a.max.y == b.max.y &&
         a.max.z == b.max.z;
}

// A row of `count` rooms `cell` wide, rebuilt.
void AddRoomRow(CModelDoc& doc, int count, double cell) {
  std::vector<CElement*> walls{new CWall(CLine2D({0.0, 0.0}, {count * cell, 0.0})),
                               new CWall(CLine2D({count * cell, cell}, {0.0, cell}))};
  for (int i = 0; i <= count; ++i) walls.push_back(new CWall(CLine2D({i * cell, 0.0}, {i * cell, cell})));
  std::vector<CTreeElm*> removed;
  std::vector<CTreeElm*> added;
  doc.RebuildStructure(walls, removed, added);
  doc.FinishRebuild(1);
}

// What the picture showed is kept for every element of a plan with more of
// them than the first table holds, the outer room's faces among them: a take
// answers each wall's and room's box as drawn, and the next take holds the
// boxes of the wall that moved, before and after, and of the one that went,
// and no other.
TEST_F(DrawChangesTest, ATakeHoldsTheBoxesOfWhatMovedOrWentAlone) {
  CModelDoc* doc = NewPlanDoc();
  AddRoomRow(*doc, 40, 2000.0);
  ASSERT_GT(doc->m_rooms.size(), 40u);
  CDrawChanges changes;
  EXPECT_FALSE(changes.Take(*doc).bounded);
  const CDrawChangeList still = changes.Take(*doc);
  EXPECT_TRUE(still.bounded);
  EXPECT_TRUE(still.boxes.empty());
  for (const CWall* wall : doc->m_walls) {
    const CBox3D* taken = changes.TakenBox(wall);
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(SameBox(*taken, DrawnBox(*wall)));
  }
  for (const CRoom* room : doc->m_rooms) {
    const CBox3D* taken = changes.TakenBox(room);
    if (room->IsOuter()) {
      EXPECT_EQ(taken, nullptr);
      continue;
    }
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(SameBox(*taken, DrawnBox(*room)));
  }

  CWall* moved = doc->m_walls[10];
  CWall* gone = doc->m_walls[20];
  const CBox3D movedWas = DrawnBox(*moved);
  const CBox3D goneWas = DrawnBox(*gone);
  moved->m_box.Extend(moved->m_box.max + CVector3D(0.0, 0.0, 100.0));
  gone->SetAlive(false);
  const CDrawChangeList after = changes.Take(*doc);
  EXPECT_TRUE(after.bounded);
  ASSERT_EQ(after.boxes.size(), 3u);
  for (const CBox3D& box : {movedWas, DrawnBox(*moved), goneWas}) {
    EXPECT_TRUE(std::any_of(after.boxes.begin(), after.boxes.end(), [&](const CBox3D& b) { return SameBox(b, box); }));
  }
  EXPECT_EQ(changes.TakenBox(gone), nullptr);
  EXPECT_TRUE(SameBox(*changes.TakenBox(moved), DrawnBox(*moved)));
}

}  // namespace
