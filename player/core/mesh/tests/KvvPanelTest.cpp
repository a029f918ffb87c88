/*
 * Builds small panels out of square cells and checks the size, the centre and the rectangles that
 * Finish leaves. Grid supplies the cells and their keys, and Extent reduces a rectangle to its
 * bounds, so that most checks do not depend on the order of its corners.
 */
#include "player/core/mesh/KvvPanel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvv_panel_test {

using namespace kvv;

// A panel of 100 mm cells (i, j) at x i, y j; the keys of sides 0 and 1 are the
// lines along x below and above, those of sides 2 and 3 the lines along y left and right.
CKvvPanel Grid(int columns, int rows, std::pair<int, int> missing = {-1, -1}) {
  CKvvPanel panel;
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < rows; ++j) {
      if (std::make_pair(i, j) == missing) continue;
      const float x0 = 100.0f * i;
      const float y0 = 100.0f * j;
      CKvvPanel::Cell cell;
      cell.quad = {CVector3F(x0, y0, 0), CVector3F(x0 + 100, y0, 0), CVector3F(x0 + 100, y0 + 100, 0),
                   CVector3F(x0, y0 + 100, 0)};
      // Neighbours get equal keys on the side they share: cell (0, 0) has 100, 110, 500, 510 and
      // cell (0, 1) above it has 110, 120, 501, 511. This holds for up to ten rows and columns; at
      // i = 10 the key 110 would come up twice in different places.
      cell.keys = {static_cast<int16_t>(100 + j * 10 + i), static_cast<int16_t>(100 + (j + 1) * 10 + i),
                   static_cast<int16_t>(500 + i * 10 + j), static_cast<int16_t>(500 + (i + 1) * 10 + j)};
      panel.AddCell(cell);
    }
  panel.Finish();
  return panel;
}

// The rectangle's x and y extent.
std::array<float, 4> Extent(const CMeshElm& rectangle) {
  // The bounds start inverted, so the first position replaces all four.
  std::array<float, 4> e{1e9f, 1e9f, -1e9f, -1e9f};
  for (const CVector3F& p : rectangle.positions) {
    e[0] = std::min(e[0], p.x);
    e[1] = std::min(e[1], p.y);
    e[2] = std::max(e[2], p.x);
    e[3] = std::max(e[3], p.y);
  }
  return e;
}

TEST(KvvPanelTest, AGridOfCellsMergesIntoOneRectangleAndAGapSplitsIt) {
  const CKvvPanel whole = Grid(2, 3);
  EXPECT_FLOAT_EQ(whole.width, 200.0f);
  EXPECT_FLOAT_EQ(whole.height, 300.0f);
  EXPECT_NEAR(whole.frame.GetOrigin().x, 100.0, 1e-9) << "centred on its cells";
  EXPECT_NEAR(whole.normal.z, 1.0, 1e-9);
  EXPECT_TRUE(whole.cells.empty());
  ASSERT_EQ(whole.rectangles.size(), 1u);
  EXPECT_TRUE(whole.rectangles[0].flatQuad);
  const std::array<float, 4> all = Extent(whole.rectangles[0]);
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(all[k], (std::array<float, 4>{0, 0, 200, 300})[k], 1e-3) << k;

  // The top right cell is missing. The left column is expected whole, 100 by 300, and the right
  // one as 100 by 200; a split into a 200 by 200 block and a single cell would cover the same area
  // but fail.
  const CKvvPanel gap = Grid(2, 3, {1, 2});
  ASSERT_EQ(gap.rectangles.size(), 2u);
  const std::array<float, 4> first = Extent(gap.rectangles[0]);
  const std::array<float, 4> second = Extent(gap.rectangles[1]);
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(first[k], (std::array<float, 4>{0, 0, 100, 300})[k], 1e-3) << k;
    EXPECT_NEAR(second[k], (std::array<float, 4>{100, 0, 200, 200})[k], 1e-3) << k;
  }
  const CKvvPanel one = Grid(1, 1);
  ASSERT_EQ(one.rectangles.size(), 1u);
  // Index 2 is the corner opposite the first, in the order Grid wrote it.
  EXPECT_EQ(one.rectangles[0].positions[2], CVector3F(100, 100, 0)) << "a single cell is its own quad";
}

}  // namespace kvv_panel_test
