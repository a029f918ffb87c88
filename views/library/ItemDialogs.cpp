/*
 * Holds the program's single set of item dialogs, empty until SetItemDialogs swaps one in.
 */
#include "views/library/ItemDialogs.h"

#include <utility>

namespace {

ItemDialogs& Installed() {
  static ItemDialogs dialogs;
  return dialogs;
}

}  // namespace

ItemDialogs SetItemDialogs(ItemDialogs dialogs) { return std::exchange(Installed(), std::move(dialogs)); }

const ItemDialogs& GetItemDialogs() { return Installed(); }
