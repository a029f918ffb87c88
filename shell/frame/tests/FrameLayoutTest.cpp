/*
 * Checks the layout table, the inset of a view in its cell and the choice of the cursor picture,
 * all as plain functions without a window. The layout cases run on one area whose sides divide
 * evenly by 2 and 3, so the expected numbers are whole. Unknown and empty layout names are cases
 * too and expect no cells.
 */
#include "shell/frame/FrameLayout.h"

#include <gtest/gtest.h>

#include "shell/frame/CommandCursor.h"

namespace {

// Each layout's cells in a client area of 1200 x 900 twips: view (0-based),
// left, top, width, height.
struct LayoutCase {
  const char* layout;
  // The view index shares a float array with the coordinates, hence the cast back to int in the
  // comparison.
  std::vector<std::array<float, 5>> cells;
};

TEST(FrameLayoutTest, EachLayoutPlacesItsViewsInTheirCells) {
  const LayoutCase cases[] = {
      {"MltViw1", {{0, 0, 0, 1200, 900}}},
      {"MltViw2", {{1, 0, 0, 600, 900}, {0, 600, 0, 600, 900}}},
      {"MltViw3", {{0, 0, 0, 1200, 450}, {1, 0, 450, 1200, 450}}},
      {"MltViw4", {{0, 400, 0, 800, 900}, {1, 0, 0, 400, 450}, {2, 0, 450, 400, 450}}},
      {"MltViw5", {{0, 0, 0, 1200, 600}, {1, 0, 600, 600, 300}, {2, 600, 600, 600, 300}}},
      {"MltViw6", {{1, 0, 0, 600, 450}, {0, 600, 0, 600, 450}, {2, 0, 450, 600, 450}, {3, 600, 450, 600, 450}}},
      {"MltViw7", {}},
      {"", {}},
  };
  for (const LayoutCase& c : cases) {
    const std::vector<ViewCell> cells = LayoutCells(c.layout, 1200, 900);
    // Stops at a wrong count, since the loop below indexes the expected cells by the actual ones.
    ASSERT_EQ(cells.size(), c.cells.size()) << c.layout;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const auto& [view, left, top, width, height] = c.cells[i];
      EXPECT_EQ(cells[i].view, static_cast<int>(view)) << c.layout << " " << i;
      EXPECT_EQ(cells[i].cell, QRectF(left, top, width, height)) << c.layout << " " << i;
    }
    // Asks about each of the four views, so the ones a layout leaves out are checked as well.
    for (int view = 0; view < kFrameViews; ++view) {
      const bool listed =
          std::any_of(c.cells.begin(), c.cells.end(), [view](const auto& cell) { return cell[0] == view; });
      EXPECT_EQ(LayoutShows(c.layout, view), listed) << c.layout << " view " << view;
    }
  }
}

TEST(FrameLayoutTest, ViewsSitFiveTwipsInsideTheirCellsOnlyInAnAreaWithASize) {
  const QRectF cell(100, 200, 300, 400);
  EXPECT_EQ(InsetCell(cell, 1200, 900), QRectF(105, 205, 290, 390));
  // One side of zero is enough to leave the cell as it is.
  EXPECT_EQ(InsetCell(cell, 0, 900), cell);
  EXPECT_EQ(InsetCell(cell, 1200, 0), cell);
}

// "CamRot" gives 10 although "CamRotObt" and "CamRotWlk" give 2 and 3, so a shared beginning is
// not enough to get a picture.
TEST(FrameLayoutTest, TheRunningCommandChoosesTheCursorPicture) {
  const std::pair<const char*, int> cases[] = {
      {"", 1},          {"MdlMsrBgn", 1}, {"MdlAglBgn", 1},  {"CamRotObt", 2}, {"CamRotWlk", 3},
      {"CamMovSft", 4}, {"CamMovGo", 5},  {"CamZomIn", 6},   {"CamZomOut", 7}, {"Select", 8},
      {"MsrTgtSel", 8}, {"MdlWalSel", 8}, {"MdlWalDrw", 10}, {"CamRot", 10},
  };
  for (const auto& [command, image] : cases) EXPECT_EQ(CursorImage(command), image) << command;
}

}  // namespace
