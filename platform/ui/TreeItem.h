#pragma once

// The handle of an item in the host's tree view; elements only store it.
struct TreeItem;
using HTREEITEM = TreeItem*;
