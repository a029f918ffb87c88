/*
 * Checks the order in which TraceFaces visits a wall's faces and how the callback's result ends
 * the walk.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/tests/WallDocFixture.h"

TEST_F(WallTest, TraceVisitsEndFacesThenRightThenLeftPanels) {
  CWall* w1 = AddWall(0, 0, 4000, 0);
  // Meets the first wall midway on its left side, which splits that side into two panels.
  CWall* w3 = AddWall(2000, 0, 2000, 3000);
  RebuildAll({w1, w3});
  std::vector<CLinPnl*> order;
  EXPECT_EQ(w1->TraceFaces([&order](CLinPnl* face) {
    order.push_back(face);
    return 1;
  }),
            1);
  const auto left = LivePanels(w1->m_left);
  const std::vector<CLinPnl*> expected{&w1->m_startFace, &w1->m_endFace, LivePanels(w1->m_right)[0], left[0], left[1]};
  EXPECT_EQ(order, expected);

  int calls = 0;
  EXPECT_EQ(w1->TraceFaces([&calls](CLinPnl*) { return ++calls < 3 ? 1 : 0; }), 0);
  EXPECT_EQ(calls, 3);
}
