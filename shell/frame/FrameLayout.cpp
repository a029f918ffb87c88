/*
 * Turns a layout name into cells by taking halves and thirds of the client area, worked out once
 * before the names are compared. The check for a visible view reads the same table instead of
 * keeping a second list, so the two cannot disagree. An unknown name yields an empty list, and so
 * no view.
 */
#include "shell/frame/FrameLayout.h"

#include <algorithm>

std::vector<ViewCell> LayoutCells(const QString& layout, float width, float height) {
  // Fractions in single precision, as the window computes them.
  const float w = width;
  const float h = height;
  const float halfW = w / 2;
  const float halfH = h / 2;
  const float thirdW = w / 3;
  const float thirdH = h / 3;
  const float twoThirdsW = (w + w) / 3;
  const float twoThirdsH = (h + h) / 3;
  if (layout == "MltViw1") return {{0, {0, 0, w, h}}};
  if (layout == "MltViw2") return {{1, {0, 0, halfW, h}}, {0, {halfW, 0, halfW, h}}};
  if (layout == "MltViw3") return {{0, {0, 0, w, halfH}}, {1, {0, halfH, w, halfH}}};
  // On 1200 x 900 view 1 takes the right two thirds, 800 x 900 at x 400, and views 2 and 3 stack
  // in the left third, 400 x 450 each.
  if (layout == "MltViw4") {
    return {{0, {thirdW, 0, twoThirdsW, h}}, {1, {0, 0, thirdW, halfH}}, {2, {0, halfH, thirdW, halfH}}};
  }
  if (layout == "MltViw5") {
    return {{0, {0, 0, w, twoThirdsH}}, {1, {0, twoThirdsH, halfW, thirdH}}, {2, {halfW, twoThirdsH, halfW, thirdH}}};
  }
  if (layout == "MltViw6") {
    return {{1, {0, 0, halfW, halfH}},
            {0, {halfW, 0, halfW, halfH}},
            {2, {0, halfH, halfW, halfH}},
            {3, {halfW, halfH, halfW, halfH}}};
  }
  return {};
}

bool LayoutShows(const QString& layout, int view) {
  // The size does not matter here, only which views are listed, so a 1 x 1 area will do.
  const std::vector<ViewCell> cells = LayoutCells(layout, 1, 1);
  return std::any_of(cells.begin(), cells.end(), [view](const ViewCell& cell) { return cell.view == view; });
}

// Width and height are the client area's, not the cell's; each side of the cell loses twice the
// inset, 10 twips.
QRectF InsetCell(const QRectF& cell, float width, float height) {
  if (width <= 0 || height <= 0) return cell;
  return {cell.left() + kViewInset, cell.top() + kViewInset, cell.width() - 2 * kViewInset,
          cell.height() - 2 * kViewInset};
}
