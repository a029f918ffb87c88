#pragma once

#include <string>
#include <string_view>

// The order of a library folder's sub-folders, from the folder's order file
// (<folder>/<folder name>.kvf): lines "ChildFolder:" order ":" case ":" name.

// The sort key of a sub-folder: a group byte, a rank byte and the caption
// (the name, maybe turned to lower or upper case by its entry). Keys sort with
// CompareFolderKeys; the caption is the key without its first two bytes.
std::string FolderSortKey(std::string_view orderText, const std::string& name);
// Byte by byte as unsigned values, ASCII letters folded to lower case; <0, 0, >0.
int CompareFolderKeys(std::string_view a, std::string_view b);
// Equal when ASCII letters are folded to lower case, as Windows compares names.
inline bool EqualNoCase(std::string_view a, std::string_view b) { return CompareFolderKeys(a, b) == 0; }
// The order file of `folder` (a path ending in a separator) read as text up
// to its first NUL; "" when there is none.
std::string ReadFolderOrder(const std::string& folder);
