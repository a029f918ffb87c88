/*
 * Builds a dialog row by pairing each cell's place and kind with the item at the same index; the
 * shorter list ends the row.
 */
#include "platform/dialogs/SliderRows.h"

#include <algorithm>

namespace orv {

void AddRow(DialogTemplate& dialog, std::span<const RowCell> cells, int y, std::initializer_list<RowItem> items) {
  const size_t count = std::min(cells.size(), items.size());
  const RowItem* item = items.begin();
  for (size_t i = 0; i < count; ++i, ++item) {
    const RowCell& cell = cells[i];
    dialog.controls.push_back(
        {cell.kind, item->id, item->text, cell.x, y + cell.dy, cell.width, cell.height, cell.style});
  }
}

}  // namespace orv
