#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a drawing import did with the entities of one kind, named by its
// group 0 value: how many were read (gave faces, or placed a block), how
// many gave lines only (curves without faces, which a part does not show),
// and how many were left out (a kind the import does not read, or one too
// small to give anything).
struct DxfKindCount {
  std::string kind;
  int read = 0;
  int lines = 0;
  int left = 0;
};

// The kinds in the order they first appear in the drawing.
using DxfCounts = std::vector<DxfKindCount>;

// The count of a kind, added at the end when it is new.
inline DxfKindCount& CountOf(DxfCounts& counts, std::string_view kind) {
  for (DxfKindCount& c : counts) {
    if (c.kind == kind) return c;
  }
  counts.push_back(DxfKindCount{std::string(kind)});
  return counts.back();
}
