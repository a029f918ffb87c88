#pragma once

#include <QRectF>
#include <QString>
#include <vector>

// The multi-view layouts of a document window: which of its four views a
// layout shows and the cell each takes in the client area.

// A view's cell: index 0 to 3 for views 1 to 4, in twips of the client area.
struct ViewCell {
  int view;
  QRectF cell;
};

inline constexpr int kFrameViews = 4;
// The gap between a view and the border of its cell, in twips.
inline constexpr double kViewInset = 5.0;

// The cells of the layout "MltViw1" to "MltViw6" in a client area of
// width x height twips; none for another name.
std::vector<ViewCell> LayoutCells(const QString& layout, float width, float height);
// Whether the layout shows the view (0 to 3); false for another name.
bool LayoutShows(const QString& layout, int view);
// The cell shrunk by the inset on every side when the client area has a
// size, else the cell itself.
QRectF InsetCell(const QRectF& cell, float width, float height);
